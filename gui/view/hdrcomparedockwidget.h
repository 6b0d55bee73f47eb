#pragma once
// The compare window: two stages of the current picture in one view, split
// by a movable divider (vertical, horizontal or along either diagonal), with
// a flip button that swaps the sides, and a luminance bar under the view
// whose band is hatched in both pictures. While the exposure panel is shown
// the stages are the master picture and the merged HDR picture, otherwise the
// HDR picture and the post-processed result. A dock that floats beside the
// main window; it keeps no state in projects or settings.

#include <QDockWidget>

class CCompareLabel;
class CLuminanceLabel;
class QButtonGroup;
class QPushButton;
class QVBoxLayout;

class CCompareDockWidget : public QDockWidget
{
    Q_OBJECT

public:
    // The docked size, and the least size while floating.
    static constexpr int DEFAULT_SIDE = 312;

    CCompareDockWidget(const QString &title, QWidget *parent, Qt::WindowFlags flags = Qt::WindowFlags());

    // Renders the view and the bar while the dock is visible; whether it did.
    bool Refresh();
    // A vertical divider in the middle, no flip, the band off in mode 0,
    // the thresholds at 0 and 1.
    void Reset();
    // Docked: the fixed default size. Floating: at least the default size,
    // adjusted to its contents when asked.
    void SetDefaultSizing(bool adjust);
    void Update();
    void EnableControls();

    // ---- State, for the window's tests ----
    bool IsFlipped() const { return m_bFlip; }
    bool IsLuminanceSelected() const { return m_bLuminanceSelection; }
    unsigned int LuminanceMode() const { return m_uiLuminanceMode; }
    // 0 while the band is off, else the mode + 1.
    unsigned int EffectiveMode() const;
    CCompareLabel *CompareLabel() const { return m_pCompareLabel; }
    CLuminanceLabel *LuminanceLabel() const { return m_pLuminanceLabel; }
    QPushButton *OrientationButton(int index) const { return m_apOrientationButtons[index]; }
    QPushButton *FlipButton() const { return m_pFlipButton; }
    QPushButton *LuminanceToggleButton() const { return m_pLuminanceToggleButton; }
    QPushButton *LuminanceModeButton() const { return m_pLuminanceModeButton; }

signals:
    void SigClosed();

public slots:
    void OnUpdate();
    void OnOrientationChanged(int iOrientationId);
    void OnFlipSide(bool bChecked);
    void OnLuminanceEnable(bool bChecked);
    void OnLuminanceMode();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    static constexpr int ORIENTATIONS = 4;

    void CreateUpperControls(QVBoxLayout *layout);
    void CreateImage(QVBoxLayout *layout);
    void CreateLowerControls(QVBoxLayout *layout);
    void SetFixedSize();
    void SetDynamicSize();
    void RefreshOrientationIcons();
    void RefreshModeIcon();

    bool m_bFlip = false;
    bool m_bLuminanceSelection = false;
    unsigned int m_uiLuminanceMode = 0;
    CCompareLabel *m_pCompareLabel = nullptr;
    QPushButton *m_apOrientationButtons[ORIENTATIONS] = {};
    QPushButton *m_pFlipButton = nullptr;
    QPushButton *m_pLuminanceToggleButton = nullptr;
    QPushButton *m_pLuminanceModeButton = nullptr;
    CLuminanceLabel *m_pLuminanceLabel = nullptr;
    QButtonGroup *m_pOrientationGroup = nullptr;
};
