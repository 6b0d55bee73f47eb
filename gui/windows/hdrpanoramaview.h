#pragma once
// The panorama viewer: the result picture taken as a 360-degree
// equirectangular panorama, seen through a perspective view the user turns by
// dragging (the offset from the press point sets the turning speed, damped
// after release), zooms with the wheel or leaves to an automatic tour. A timer
// whose interval follows the render time measured at each showing redraws it.

#include "gui/base/AK_Global.h"
#include "gui/base/hdrdialogs.h"

#include <QLabel>
#include <QPoint>
#include <QScrollArea>

class QPushButton;
class QTimer;

class panoviewQLabel : public QLabel
{
    Q_OBJECT

public:
    explicit panoviewQLabel(QWidget *parent);

    // Milliseconds of the last tick that rendered or tried to.
    float m_fRenderTime = 1000.0f;

protected:
    void paintEvent(QPaintEvent *event) override;
};

class panoviewQScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit panoviewQScrollArea(QWidget *parent);

    QPoint m_ptPress;

signals:
    void wheelZoom(qint32 iDelta);
    void cursorDrag(qint32 iDeltaX, qint32 iDeltaY);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};

class HDRPanoramaView : public HDRInfoDialog
{
    Q_OBJECT

public:
    static constexpr float PITCH_LIMIT = 1.5707963f;
    static constexpr float ZOOM_MIN = 0.33333334f;
    static constexpr float ZOOM_MAX = 10.0f;
    static constexpr int WIDE_BUTTON_WIDTH = 106;
    static constexpr int BUTTON_HEIGHT = 34;

    explicit HDRPanoramaView(QWidget *parent);

    void MouseInvertFromSettings();
    void MouseInvertToSettings();
    void SetPixmap(const QPixmap &pixmap);
    // The view size for a screen: 0.8 of its width and half that, in
    // multiples of 16, lowered by 0.05 steps until the height fits.
    static QSize ViewSizeForScreen(const QRect &screen);

    panoviewQScrollArea *m_pScrollArea = nullptr;
    panoviewQLabel *m_pViewLabel = nullptr;
    QPushButton *m_pResetButton = nullptr;
    QPushButton *m_pMouseVertikalInvertButton = nullptr;
    QPushButton *m_pMouseHorizontalInvertButton = nullptr;
    QPushButton *m_pAutomaticButton = nullptr;
    QPushButton *m_pExitButton = nullptr;
    QTimer *m_pTimer = nullptr; // of the current showing; none while hidden
    int m_iViewWidth = 0;
    int m_iViewHeight = 0;
    float m_fYaw = -1.57f;
    float m_fPitch = 0.0f;
    float m_fYawSpeed = 0.003f; // radians per 30 ms
    float m_fPitchSpeed = 0.0f;
    float m_fZoom = 1.3f;
    float m_fZoomTarget = 1.0f;
    bool m_bForceRedraw = true;
    bool m_bAutomatic = false;
    int m_iAutomaticCounter = 0;
    bool m_bMouseVertikalInvert = false;
    bool m_bMouseHorizontalInvert = false;
    float m_fFrameTime = 1.0f; // ms: timer interval and motion step of the showing

public slots:
    void calcView();
    void resetClicked();
    void mouseVertikalInvertClicked();
    void mouseHorizontalInvertClicked();
    void autoClicked();
    void exitClicked();
    void wheelZoom(qint32 iDelta);
    void cursorDrag(qint32 iDeltaX, qint32 iDeltaY);
    void done(int r) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPushButton *addButton(QLayout *row, const QString &text, const QString &tooltip, int width, bool checkable,
                           Qt::Alignment alignment);
    bool isIdle() const;
    void tourStep();
    void stopTour();
    void render();

    _hlp::CGrowingBuffer<unsigned int> m_ViewBuffer;
};
