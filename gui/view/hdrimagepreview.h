#pragma once
// The central picture view. The main window makes it its central widget and
// hands it the image tool bar, on which it places its own buttons.

#include "gui/base/hdrglobalpointer.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

class QToolBar;

class HDRImagePreview;
// The central preview while it exists, else null.
extern HDRImagePreview *g_pHDRImagePreview;

class HDRImagePreview : public QWidget
{
    Q_OBJECT

public:
    // The second tool bar is not used; the main window passes none.
    HDRImagePreview(QWidget *parent, QToolBar *imageToolBar, QToolBar *second);

    // Shows a picture; Clear() shows nothing.
    void SetPixmap(const QPixmap &pixmap);
    void Clear();
    QPixmap Pixmap() const { return m_Pixmap; }

    void SetRefreshButtonEnabled(bool enabled);
    bool GetRefreshButtonEnabled() const { return m_bRefreshButtonEnabled; }

    // The name of the radius slider being painted; nothing shows it.
    void SetRadiusText(const QString &text) { m_sRadiusText = text; }
    QString RadiusText() const { return m_sRadiusText; }

    // The frame mode of the last updateFrameColor: true the stored background
    // colour, false the style's.
    bool FrameColorMode() const { return m_bFrameColorAmbient; }
    QToolBar *ImageToolBar() const { return m_pImageToolBar; }

public slots:
    void updateFrameColor(bool ambient);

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

private:
    QToolBar *m_pImageToolBar = nullptr;
    QPixmap m_Pixmap;
    QString m_sRadiusText;
    bool m_bRefreshButtonEnabled = false;
    bool m_bFrameColorAmbient = false;
    CGlobalPointer<HDRImagePreview> m_GlobalPointer{g_pHDRImagePreview, this};
};
