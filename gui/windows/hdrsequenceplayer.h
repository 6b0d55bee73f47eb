#pragma once
// The sequence player: plays the pictures of the current series as a
// cross-blended sequence, with the blended picture at half the screen size, a
// film-strip timeline whose position marker can be dragged, and controls for
// blending, the weight share, the play mode, play and pause and the speed.
// The play model is SPlayParam / SSequenceMetric (model/sequenceplay.h).

#include "gui/base/AK_Global.h"
#include "gui/base/AK_GlobalGui.h"
#include "model/sequenceplay.h"

#include <QDialog>

#include <array>

class CExposureSeries;
class HDRSlider;
class QBoxLayout;
class QButtonGroup;
class QPushButton;
class QTimer;
class QVBoxLayout;

class CSequenceImageLabel : public _gui::CBaseLabel
{
    Q_OBJECT

public:
    static constexpr float fBORDER_SIZE = 3.0f;

    explicit CSequenceImageLabel(QWidget *parent);
    void Update();
    void Reset();
    void DrawBorder(QPainter &painter);
    void DrawFileName(QPainter &painter);

    bool m_bShowFileName = false;
    QRectF m_rcImage;
    _hlp::CGrowingBuffer<unsigned int> m_Buffer;

public slots:
    void OnShowFileName(bool bState);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

class CSequenceTimelineLabel : public _gui::CBaseLabel
{
    Q_OBJECT

public:
    static constexpr float fBORDER_SIZE = 3.0f;

    explicit CSequenceTimelineLabel(QWidget *parent);
    void Update();
    void Reset();
    void DrawBorder(QPainter &painter);
    void DrawTimePos(QPainter &painter);
    float GetTimelinePos() const;
    float GetTimelinePosRel(QPoint p) const;
    bool IsHitting(QPoint p) const;

    bool m_bUpdateTimeline = false;
    bool m_bDragging = false;
    QRectF m_rcTimeline;
    _hlp::CGrowingBuffer<unsigned int> m_Buffer;

signals:
    void SigShowFileName(bool);
    void SigSequencePosRel(float);

public slots:
    void OnUpdateTimeline();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

class CSequencePlayer : public QDialog
{
    Q_OBJECT

public:
    static constexpr float fWINDOW_SCALE = 0.5f;

    explicit CSequencePlayer(QWidget *parent);

    // Runs the player modally.
    void Show();
    // Factory parameters, paused.
    void Clear();
    void Reset();
    bool IsEnabled() const;
    void InitSequence();
    void Update(bool bControls, bool bImage);
    void UpdateControls();
    void CreateTimer();
    void StartTimer();
    void StopTimer();

    // The current series of the main window, or null.
    static CExposureSeries *Series();
    // Picture size of the current mode (preview size in preview mode).
    static QSize SourceSize();

    int m_iWidth = 0;
    int m_iHeight = 0;
    bool m_bPlaying = false;
    double m_dLastTime = 0.0;
    float m_fImageTime = 0.0f;
    SPlayParam m_PlayParam;
    SSequenceMetric m_Metric;
    QTimer *m_pTimer = nullptr;
    CSequenceImageLabel *m_pImageLabel = nullptr;
    CSequenceTimelineLabel *m_pTimelineLabel = nullptr;
    QButtonGroup *m_pModeGroup = nullptr;
    QPushButton *m_pBlendButton = nullptr;
    QPushButton *m_pPlayButton = nullptr;
    QPushButton *m_pDefaultButton = nullptr;
    QPushButton *m_pCloseButton = nullptr;
    std::array<QPushButton *, 3> m_apModeButtons{};
    HDRSlider *m_pWeightSlider = nullptr;
    HDRSlider *m_pSpeedSlider = nullptr;

signals:
    void SigUpdateTimeline();

public slots:
    void OnTimer();
    void OnDefault();
    void OnFinish();
    void OnPlay();
    void OnEnableImageBlend(bool bState);
    void OnWeightBlendUpdated();
    void OnModeChanged(int iButtonIdx);
    void OnSpeedUpdated();
    void OnSequencePosRel(float fPosRel);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void CreateUppderControls(QVBoxLayout *layout);
    void CreateImage(QVBoxLayout *layout);
    void CreatePlayControls(QVBoxLayout *layout);
    void CreateTimeline(QVBoxLayout *layout);
    void CreatePageControls(QVBoxLayout *layout);
    QPushButton *iconButton(const char *icon, const QString &tooltip, int width, bool checkable);
    HDRSlider *percentSlider(const QString &name, const QString &tooltip);
};
