// Main window: the default layout and the command that restores it.
#include "gui/main/hdrmainwindow.h"

#include "gui/base/hdrinfodockwidget.h"
#include "gui/main/hdrexifdockwidget.h"
#include "gui/main/hdrhistogramdockwidget.h"
#include "gui/main/hdroperatordockwidget.h"
#include "gui/postprocessing/hdrpostprocessingdockwidget.h"
#include "gui/postprocessing/hdrpresetsdockwidget.h"
#include "gui/view/hdrcomparedockwidget.h"
#include "gui/view/hdrexposuredockwidget.h"
#include "gui/view/hdrimagepreview.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

namespace {

// Share of the screen the window covers after a reset.
constexpr double DEFAULT_SCREEN_SHARE = 0.8;
// Where the floating docks sit, from the window's corners.
constexpr int FLOAT_MARGIN_X = 40;
// Vertical offset from the window's top edge for the Exif dock and the compare dock.
constexpr int FLOAT_TOP = 120;
// Vertical space between the bottom of the Exif dock and the top of the histogram dock.
constexpr int FLOAT_GAP = 50;

// The dock is first added to the left area, so the main window manages it, and is then set
// floating; the caller decides whether it is visible.
void FloatIn(QMainWindow *window, QDockWidget *dock, bool visible)
{
    window->addDockWidget(Qt::LeftDockWidgetArea, dock);
    dock->setFloating(true);
    dock->setVisible(visible);
}

} // namespace

// Order matters: the docks are placed first, then the window is resized and centred, and only then
// are the floating docks moved, because their positions are computed from the window's new
// position and width.
void HDRMainWindow::restoreDefaultWindowState()
{
    CountUsage("m_iWindowsResetted");
    toolBar->show();
    addToolBar(Qt::TopToolBarArea, toolBar);
    addToolBar(Qt::TopToolBarArea, toolBarImage);

    for (QDockWidget *dock :
         {static_cast<QDockWidget *>(m_pHDROperatorDock), static_cast<QDockWidget *>(m_pExposureSeriesDock),
          static_cast<QDockWidget *>(m_pPresetsDockWidget)}) {
        addDockWidget(Qt::LeftDockWidgetArea, dock);
        dock->setFloating(false);
    }
    addDockWidget(Qt::RightDockWidgetArea, m_pPostProcessingDockWidget);
    m_pPostProcessingDockWidget->setFloating(false);

    FloatIn(this, m_pExifDock, showExifAct->isChecked());
    // Shrinks the Exif dock to its minimum size, whose height later sets the histogram dock's
    // vertical position.
    m_pExifDock->resize(0, 0);
    FloatIn(this, m_pHistogramDock, showHistogramAct->isChecked());

    addDockWidget(Qt::BottomDockWidgetArea, m_pInfoDockWidget);
    m_pInfoDockWidget->setFloating(false);
    showInfoAct->setChecked(false);
    m_pInfoDockWidget->hide();
    m_pInfoDockWidget->EnableFixedSize(m_pExposureSeries != nullptr);

    addDockWidget(Qt::TopDockWidgetArea, m_pInfoDockWidgetStart);
    m_pInfoDockWidgetStart->setFloating(false);
    // The start panel is shown only while the info toggle is disabled.
    m_pInfoDockWidgetStart->setVisible(!showInfoAct->isEnabled());

    // Toggling a checked action emits toggled(false), so frameColorClicked switches the frame
    // colour off.
    if (frameColorAct->isChecked())
        frameColorAct->toggle();
    m_pImagePreview->ExtraFunctionsButton()->setChecked(false);

    // For example, a 1920 by 1080 screen gives a 1536 by 864 window, whose frame is then centred
    // in the area not used by task bars. With no primary screen, size and position stay as they
    // are.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect whole = screen->geometry();
        resize(static_cast<int>(whole.width() * DEFAULT_SCREEN_SHARE),
               static_cast<int>(whole.height() * DEFAULT_SCREEN_SHARE));
        const QRect available = screen->availableGeometry();
        const QPoint centre((available.left() + available.right()) / 2, (available.top() + available.bottom()) / 2);
        QRect frame = frameGeometry();
        frame.moveCenter(centre);
        move(frame.topLeft());
    }

    const int x = pos().x();
    const int y = pos().y();
    const int w = width();
    // For example, with the window at x 100 and 1536 wide and a 300-wide Exif dock, the dock's
    // left edge goes to 100 + 1536 - 300 - 40 = 1296.
    m_pExifDock->move(x + w - m_pExifDock->width() - FLOAT_MARGIN_X, y + FLOAT_TOP);
    m_pHistogramDock->move(x + w - m_pHistogramDock->width() - FLOAT_MARGIN_X,
                           y + FLOAT_TOP + FLOAT_GAP + m_pExifDock->height());

    FloatIn(this, m_pCompareDock, compareWindowAct->isChecked());
    m_pCompareDock->move(x + FLOAT_MARGIN_X, y + FLOAT_TOP);
    m_pCompareDock->SetDefaultSizing(true);
}

void HDRMainWindow::resetWindowState()
{
    restoreDefaultWindowState();
}
