#pragma once
// The geometry-mask editor of one operator: the picture on screen large with
// the operator's shaped masks over it. Shapes are added, moved, resized,
// inverted, duplicated and deleted with the mouse and a row of buttons;
// three sliders set the selected shape's roundness, edge sharpness and
// strength. Every finished change is written into the operator's geometry
// picker, whose value update stores the sets in the operator and
// recalculates the chain; the new result comes back through Refresh().
// Built once by the main window and shown modally with Show().

#include <QDialog>
#include <QString>

#include <functional>

class CGeometryLabel;
class HDRPositionPicker;
class HDRSlider;
class QButtonGroup;
class QLabel;
class QPushButton;
class QTimer;

class CGeometryPainter : public QDialog
{
    Q_OBJECT

public:
    static constexpr float fWINDOW_SCALE = 0.7f;
    static constexpr float fSLIDER_SPACER_SCALE = 0.026f;
    // The veil over the mask (the view never gets brighter than half white).
    static constexpr float fDISPLAY_INTENSITY = 0.5f;
    static constexpr int TIMER_INTERVAL_MS = 100;
    enum EDisplayMode { DISPLAY_NONE = 0, DISPLAY_SINGLE = 1, DISPLAY_ALL = 2 };

    // The RGB16 picture the view shows, with its size; null when there is none.
    using PictureSource = const unsigned short *(*)(int *width, int *height);

    explicit CGeometryPainter(QWidget *parent);

    // Opens the window modally on the picker's 32 sets, titled with the
    // operator's name, and returns when it closes. Without a picker or a
    // picture on screen it opens nothing.
    void Show(HDRPositionPicker *picker, const QString &title);
    // Renders the new result while the window is open: true; false while it is hidden.
    bool Refresh();
    // Renders the view and enables the commands that apply.
    void Update();

    bool ShowGeometries() const { return m_bShowGeometries; }
    unsigned int DisplayGeometriesMode() const { return m_uDisplayMode; }
    float DisplayGeometriesIntensity() const { return m_fDisplayIntensity; }
    HDRPositionPicker *Picker() const { return m_pPicker; }

    // The picture on screen: the main window's result, or what a test set.
    static const unsigned short *PictureOnScreen(int *width, int *height);
    static void SetPictureSource(PictureSource source);

    CGeometryLabel *Label() const { return m_pLabel; }
    QLabel *TitleLabel() const { return m_pTitle; }
    HDRSlider *Slider(int i) const { return m_apSliders[i]; }
    QPushButton *ResetButton() const { return m_pResetButton; }
    QPushButton *FinishButton() const { return m_pFinishButton; }
    QPushButton *AddPositiveButton() const { return m_pAddPositiveButton; }
    QPushButton *AddNegativeButton() const { return m_pAddNegativeButton; }
    QPushButton *InvertButton() const { return m_pInvertButton; }
    QPushButton *DuplicateButton() const { return m_pDuplicateButton; }
    QPushButton *DeleteButton() const { return m_pDeleteButton; }
    QPushButton *DisplayButton(int id) const { return m_apDisplayButtons[id]; }

public slots:
    void OnUpdate();
    void OnUpdateGeometry();
    void OnSelectionChanged();
    void OnSliderControlUpdated();
    void OnSliderControlFinished();
    void OnAddPos();
    void OnAddNeg();
    void OnInvertSelected();
    void OnDuplicateSelected();
    void OnDeleteSelected();
    void OnReset();
    void OnFinish();
    void OnDisplayGeometriesChanged(int iButtonId);
    void OnTimer();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void CreateTitleRow();
    void CreateSliderRow();
    void CreatePictureRow();
    void CreateButtonRow();
    QPushButton *IconButton(const char *icon, const char *tooltip);
    void ResetsDialogControls();
    // The sliders show the selected shape's values, or the shape takes theirs.
    void SyncSliderControls(bool toSliders);
    // Writes all sets into the picker and announces them; one asked for
    // while another is being written (its recalculation processes events)
    // follows it instead of running inside it.
    void WriteBack();
    // A command on the shapes, then the write-back.
    void Command(const std::function<void()> &command);

    HDRPositionPicker *m_pPicker = nullptr;
    CGeometryLabel *m_pLabel = nullptr;
    QLabel *m_pTitle = nullptr;
    HDRSlider *m_apSliders[3] = {};
    QPushButton *m_pResetButton = nullptr;
    QPushButton *m_pFinishButton = nullptr;
    QPushButton *m_pAddPositiveButton = nullptr;
    QPushButton *m_pAddNegativeButton = nullptr;
    QPushButton *m_pInvertButton = nullptr;
    QPushButton *m_pDuplicateButton = nullptr;
    QPushButton *m_pDeleteButton = nullptr;
    QPushButton *m_apDisplayButtons[3] = {};
    QButtonGroup *m_pDisplayGroup = nullptr;
    unsigned int m_uDisplayMode = DISPLAY_NONE;
    float m_fDisplayIntensity = fDISPLAY_INTENSITY;
    bool m_bShowGeometries = false;
    QTimer *m_pTimer = nullptr;
    double m_dLastTick = 0.0;
    int m_iLabelWidth = 0;
    int m_iLabelHeight = 0;
    bool m_bWritingBack = false;
    bool m_bWriteBackPending = false;
};
