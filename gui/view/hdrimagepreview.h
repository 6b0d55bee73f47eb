#pragma once
// The central picture view. The main window makes it its central widget,
// hands it every computed picture as a pixmap and the image tool bar, on
// which it places its own buttons: preview and real-time modes, refresh,
// border pixels, zoom and the geometry buttons. The view scrolls by hand,
// zooms by buttons, slider and wheel, and shows what lies under the mouse in
// a status row.

#include "gui/base/hdrglobalpointer.h"

#include <QPixmap>
#include <QPoint>
#include <QRgb>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <functional>

class CExposureSeries;
class HDRSlider;
class QAction;
class QLabel;
class QToolBar;
class QToolButton;
class _QPreviewLabel;

// The scroll area of the view: dragging with the mouse scrolls the picture.
class _QScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit _QScrollArea(QWidget *parent = nullptr);
    ~_QScrollArea() override;

    // Set between a press and its release; the label draws the navigator then.
    bool IsDragging() const { return m_bDragging; }

signals:
    // Press position minus the mouse position, and the scroll values at the press.
    void cursorDrag(qint32 iDeltaX, qint32 iDeltaY, quint32 uiScrollStartX, quint32 uiScrollStartY);
    void sizeUpdated();
    void doubleClick();
    // Connected by the main window; nothing emits it.
    void drawQuit();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPoint m_PressPosition;
    int m_iScrollStartX = 0;
    int m_iScrollStartY = 0;
    bool m_bDragging = false;
};

class HDRImagePreview;
// The central preview while it exists, else null.
extern HDRImagePreview *g_pHDRImagePreview;
// The preview's picture label while it exists, else null; the position
// picker reads colours from it.
extern _QPreviewLabel *g_pPreviewImage;

class HDRImagePreview : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MIN_ZOOM = 5;
    static constexpr int MAX_ZOOM = 1000;
    static constexpr int ZOOM_STEP = 25;
    static constexpr int BUTTON_SIZE = 34;

    // The second tool bar is not used; the main window passes none. Without a
    // tool bar the controls go on one of the view's own, kept hidden.
    HDRImagePreview(QWidget *parent, QToolBar *imageToolBar, QToolBar *second);
    ~HDRImagePreview() override;

    // Shows a picture: same-sized pictures keep the scroll position, others
    // are centred. Clear() shows nothing.
    void SetPixmap(const QPixmap &pixmap);
    void Clear();
    QPixmap Pixmap() const;

    // Marks a change in the main window when enabling; the button follows
    // unless the ignore flag is set, which every call clears.
    void SetRefreshButtonEnabled(bool enable);
    bool GetRefreshButtonEnabled() const;
    void SetNextRefreshButtonEnabledIgnore(bool ignore) { m_bIgnoreNextRefresh = ignore; }

    void SetInitialButtonState();
    void SetPreviewButtonVisible(bool visible);
    bool IsPreviewButtonVisible() const;
    void EnableShowLimits();
    void DisableShowLimits();
    void SetIsHistogram(bool histogram);
    bool IsHistogram() const { return m_bHistogram; }
    bool IsEmpty() const { return m_bEmpty; }
    void FitToScreen();

    // Drawn by the label while an animation plays.
    void SetDisplayText(const QString &text) { m_sDisplayText = text; }
    QString DisplayText() const { return m_sDisplayText; }
    // The name of the radius slider being painted; nothing shows it.
    void SetRadiusText(const QString &text) { m_sRadiusText = text; }
    QString RadiusText() const { return m_sRadiusText; }

    // The frame mode of the last updateFrameColor: true the stored background
    // colour, false the style's.
    bool FrameColorMode() const { return m_bFrameColorAmbient; }
    QToolBar *ImageToolBar() const { return m_pImageToolBar; }

    // The zoom in percent (100: one picture pixel per screen pixel).
    int Zoom() const;

    void EnableShowHeatmap() {}
    void DisableShowHeatmap() {}
    int GetWeightSliderValue() const { return 0; }
    int GetBrushSliderValue() const { return 0; }

    _QScrollArea *ScrollArea() const { return m_pScrollArea; }
    _QPreviewLabel *PreviewLabel() const { return m_pPreviewLabel; }
    HDRSlider *ZoomSlider() const { return m_pZoomSlider; }
    QToolButton *PreviewModeButton() const { return m_pPreviewModeButton; }
    QToolButton *RealTimeButton() const { return m_pRealTimeButton; }
    QToolButton *RefreshButton() const { return m_pRefreshButton; }
    QToolButton *BorderPixelButton() const { return m_pBorderPixelButton; }
    QToolButton *ActualSizeButton() const { return m_pActualSizeButton; }
    QToolButton *FitButton() const { return m_pFitButton; }
    QToolButton *ExtraFunctionsButton() const { return m_pExtraButton; }
    QToolButton *MirrorButton() const { return m_pMirrorButton; }
    QToolButton *FlipButton() const { return m_pFlipButton; }
    QToolButton *RotateLeftButton() const { return m_pRotateLeftButton; }
    QToolButton *RotateRightButton() const { return m_pRotateRightButton; }
    QAction *PlaceholderAction() const { return m_pPlaceholderAction; }
    QAction *MirrorAction() const { return m_pMirrorAction; }

    // The status row: picture, camera, position caption, position, red,
    // green, blue and the colour swatch.
    enum EStatus
    {
        STATUS_PICTURE,
        STATUS_CAMERA,
        STATUS_POSITION_CAPTION,
        STATUS_POSITION,
        STATUS_RED,
        STATUS_GREEN,
        STATUS_BLUE,
        STATUS_SWATCH,
        STATUS_COUNT
    };
    QLabel *StatusLabel(EStatus which) const { return m_pStatus[which]; }

public slots:
    void updateFrameColor(bool bAmbient);
    void zoomInClicked();
    void zoomOutClicked();
    void actualSizeClicked();
    void fitToScreenClicked();
    void fitToScreenResize();
    void wheelZoom(qint32 iDelta, QPoint iPos);
    void doubleClick();
    void sliderValueUpdated();
    void cursorDrag(qint32 iDeltaX, qint32 iDeltaY, quint32 uiScrollStartX, quint32 uiScrollStartY);
    void previewModeToggled(bool on);
    void realTimeModeToggled(bool on);
    void updateShowLimits();
    void additionalButtonToggled(bool bChecked);
    void updateMirror();
    void updateFlip();
    void updateRotateLeft();
    void updateRotateRight();
    void updateStatusBar(QPoint pos, QRgb rgb);
    void clearStatusBar();

    // Without effect.
    void updateShowHeatmap() {}
    void updateAlignScroll() {}
    void updateAlignRotate() {}
    void updateAlignZoom() {}
    void updateAlignDetail() {}
    void updateAlignMikro() {}
    void weightZeroClicked() {}
    void weightFullClicked() {}
    void brushTypeIndexChanged() {}
    void weightSliderValueUpdated() {}
    void brushSliderValueUpdated() {}

signals:
    void showLimitsClicked();
    void geometryClicked();
    // Declared for the main window's connections; the preview emits none of these.
    void showHeatmapClicked();
    void alignScrollClicked();
    void alignRotateClicked();
    void alignZoomClicked();
    void alignDetailClicked();
    void alignMikroClicked();
    void weightSliderUpdated();
    void brushSliderUpdated();

private:
    void CreateToolBarControls();
    QToolButton *AddButton(const char *icon, const QString &tooltip, bool checkable, QAction **action = nullptr);
    QWidget *AddSpacer();
    void CreateStatusRow(QLayout *parentLayout);
    void ConnectControls(QWidget *parent);
    // Sizes the label to picture x zoom; keeps the relative scroll position
    // or centres.
    void resizeLabel(bool bKeepScrollBarPos = true);
    // A new zoom from a button, the wheel or 1:1: the fit button is cleared.
    void ApplyZoom(int zoom);
    // The geometry buttons: the operation on a series with pictures, then
    // the main window recomputes.
    void ApplyToSeries(const std::function<void(CExposureSeries &)> &operation);
    // Counts a use in the main window's statistics, when they exist.
    static void CountUsage(const char *key);

    QToolBar *m_pImageToolBar = nullptr;
    QToolButton *m_pPreviewModeButton = nullptr;
    QAction *m_pPreviewModeAction = nullptr;
    QToolButton *m_pRealTimeButton = nullptr;
    QToolButton *m_pRefreshButton = nullptr;
    bool m_bIgnoreNextRefresh = false;
    unsigned char m_ucFrameColor[3] = {46, 46, 46};
    QToolButton *m_pBorderPixelButton = nullptr;
    QAction *m_pBorderPixelAction = nullptr;
    HDRSlider *m_pZoomSlider = nullptr;
    QToolButton *m_pActualSizeButton = nullptr;
    QToolButton *m_pFitButton = nullptr;
    QToolButton *m_pExtraButton = nullptr;
    QWidget *m_pPlaceholder = nullptr;
    QAction *m_pPlaceholderAction = nullptr;
    QToolButton *m_pMirrorButton = nullptr;
    QToolButton *m_pFlipButton = nullptr;
    QToolButton *m_pRotateLeftButton = nullptr;
    QToolButton *m_pRotateRightButton = nullptr;
    QAction *m_pMirrorAction = nullptr;
    QAction *m_pFlipAction = nullptr;
    QAction *m_pRotateLeftAction = nullptr;
    QAction *m_pRotateRightAction = nullptr;
    _QScrollArea *m_pScrollArea = nullptr;
    _QPreviewLabel *m_pPreviewLabel = nullptr;
    int m_iPictureWidth = -1;
    int m_iPictureHeight = -1;
    bool m_bEmpty = true;
    bool m_bHistogram = false;
    bool m_bFrameColorAmbient = false;
    QLabel *m_pStatus[STATUS_COUNT] = {};
    QString m_sDisplayText;
    QString m_sRadiusText;
    CGlobalPointer<HDRImagePreview> m_GlobalPointer{g_pHDRImagePreview, this};
};
