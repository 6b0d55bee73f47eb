// The views, the docks the user brings forward or closes, the toggles, the
// modal auxiliary windows and the refused close.
#include "tests/gui/main/mainwindowtest.h"

#include "gui/base/hdrinfodockwidget.h"
#include "gui/main/hdrexifdockwidget.h"
#include "gui/main/hdrhistogramdockwidget.h"
#include "gui/main/hdroperatordockwidget.h"
#include "gui/main/hdroptionswindow.h"
#include "gui/main/hdrtimelinedockwidget.h"
#include "gui/postprocessing/hdrpostprocessingdockwidget.h"
#include "gui/postprocessing/hdrpresetcombinewindow.h"
#include "gui/postprocessing/hdrpresetsdockwidget.h"
#include "gui/view/hdrcomparedockwidget.h"
#include "gui/view/hdrexposuredockwidget.h"
#include "gui/view/hdrimagepreview.h"
#include "model/project.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace {

struct SViewState
{
    bool exposure, operators, presets, postProcessing;
    bool presetsHighlighted, postProcessingHighlighted, postProcessingChecked;
};

SViewState StateOf(HDRMainWindow &w)
{
    return {w.m_pExposureSeriesDock->isVisible(),
            w.m_pHDROperatorDock->isVisible(),
            w.m_pPresetsDockWidget->isVisible(),
            w.m_pPostProcessingDockWidget->isVisible(),
            w.m_pPresetsDockWidget->windowTitle().startsWith(QStringLiteral(">> ")),
            w.m_pPostProcessingDockWidget->windowTitle().startsWith(QStringLiteral(">> ")),
            w.postProcessingAct->isChecked()};
}

std::string Describe(const SViewState &s)
{
    return std::to_string(s.exposure) + std::to_string(s.operators) + std::to_string(s.presets) +
           std::to_string(s.postProcessing) + std::to_string(s.presetsHighlighted) +
           std::to_string(s.postProcessingHighlighted) + std::to_string(s.postProcessingChecked);
}

// Runs f once the modal dialog that the next call opens is up, then closes it.
void WhenModal(std::function<void(QWidget *)> f)
{
    QTimer::singleShot(0, [f]() {
        QWidget *modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        f(modal);
        qobject_cast<QDialog *>(modal)->reject();
    });
}

} // namespace

TEST_F(MainWindowTest, EachViewShowsItsDocks)
{
    W().show();
    // exposure, operators, presets, post-processing, highlights, action.
    const char *expected[] = {"0000000", "1100000", "1100000", "0011101", "0011011"};
    for (int view = 0; view <= 4; ++view) {
        W().updateDockWidgets(static_cast<HDRMainWindow::EDockWidget>(view));
        EXPECT_EQ(Describe(StateOf(W())), expected[view]) << "view " << view;
    }
    EXPECT_EQ(W().m_pPostProcessingDockWidget->windowTitle(), QStringLiteral(">> Expertenmodus <<"));

    // From the presets view to the HDR view: no highlight is left behind.
    W().updateDockWidgets(HDRMainWindow::DW_PP_PRESETS);
    W().updateDockWidgets(HDRMainWindow::DW_HDR);
    EXPECT_EQ(Describe(StateOf(W())), "1100000");
    EXPECT_EQ(W().m_pPresetsDockWidget->windowTitle(), QStringLiteral("Voreinstellungen"));
    EXPECT_TRUE(W().IsHDRView());

    // Bringing the presets dock forward by hand switches to its view.
    W().m_pPresetsDockWidget->show();
    EXPECT_EQ(Describe(StateOf(W())), "0011101");
    EXPECT_FALSE(W().IsHDRView());
    // Bringing the operator dock forward switches back to the HDR view.
    W().m_pHDROperatorDock->show();
    EXPECT_EQ(Describe(StateOf(W())), "1100000");

    // Hiding a main dock by hand leaves the others as they are.
    W().m_pHDROperatorDock->hide();
    EXPECT_EQ(Describe(StateOf(W())), "1000000");

    // While a project is read, highlight requests change nothing.
    IProject::s_bLoading = true;
    W().highlightPostProcessingDockWidget();
    W().highlightPresetsDockWidget();
    IProject::s_bLoading = false;
    EXPECT_EQ(Describe(StateOf(W())), "1000000");

    // The highlight slots choose the post-processing views.
    W().highlightPresetsDockWidget();
    EXPECT_EQ(Describe(StateOf(W())), "0011101");
    W().highlightPostProcessingDockWidget();
    EXPECT_EQ(Describe(StateOf(W())), "0011011");

    // The start screen again: every view dock and sub-window hidden.
    W().m_pExifDock->show();
    W().m_pCompareDock->show();
    W().hideAllSubWindows();
    EXPECT_EQ(Describe(StateOf(W())), "0000011");
    EXPECT_FALSE(W().m_pExifDock->isVisible());
    EXPECT_FALSE(W().m_pCompareDock->isVisible());
    EXPECT_TRUE(W().m_pInfoDockWidgetStart->isVisible());
}

TEST_F(MainWindowTest, ClosedDocksUncheckTheirActions)
{
    W().show();
    for (QAction *action : {W().showHistogramAct, W().showHistogramMenuAct, W().showExifAct, W().showInfoAct,
                            W().timelineWindowAct, W().compareWindowAct})
        action->setChecked(true);

    W().m_pHistogramDock->show();
    W().m_pHistogramDock->close();
    EXPECT_FALSE(W().showHistogramAct->isChecked());
    EXPECT_FALSE(W().showHistogramMenuAct->isChecked());
    W().m_pExifDock->show();
    W().m_pExifDock->close();
    EXPECT_FALSE(W().showExifAct->isChecked());
    W().m_pInfoDockWidget->show();
    W().m_pInfoDockWidget->close();
    EXPECT_FALSE(W().showInfoAct->isChecked());
    W().m_pTimelineDock->show();
    W().m_pTimelineDock->close();
    EXPECT_FALSE(W().timelineWindowAct->isChecked());
    W().m_pCompareDock->show();
    W().m_pCompareDock->close();
    EXPECT_FALSE(W().compareWindowAct->isChecked());
}

TEST_F(MainWindowTest, TogglesFollowTheirActions)
{
    W().show();
    // The information dock shows only while its action is enabled and checked.
    W().showInfoAct->setChecked(true);
    W().showInfoClicked();
    EXPECT_FALSE(W().m_pInfoDockWidget->isVisible()) << "checked but disabled";
    W().showInfoAct->setEnabled(true);
    W().showInfoAct->trigger(); // unchecks
    EXPECT_FALSE(W().m_pInfoDockWidget->isVisible());
    W().showInfoAct->trigger();
    EXPECT_TRUE(W().m_pInfoDockWidget->isVisible());

    // A dialog's info button only sets the check mark; the dock follows when it closes.
    W().showInfoClickedExternal(false);
    EXPECT_FALSE(W().showInfoAct->isChecked());
    EXPECT_TRUE(W().m_pInfoDockWidget->isVisible());
    W().SetShowInfoActChecked(false);
    EXPECT_FALSE(W().m_pInfoDockWidget->isVisible());
    W().SetShowInfoActChecked(true);
    EXPECT_TRUE(W().m_pInfoDockWidget->isVisible());

    W().compareWindowAct->trigger();
    EXPECT_TRUE(W().m_pCompareDock->isVisible());
    W().compareWindowAct->trigger();
    EXPECT_FALSE(W().m_pCompareDock->isVisible());

    W().showExifAct->setEnabled(true);
    W().showExifAct->trigger();
    EXPECT_TRUE(W().m_pExifDock->isVisible());
    W().showExifAct->trigger();
    EXPECT_FALSE(W().m_pExifDock->isVisible());

    // The frame colour names itself and reaches the preview.
    W().frameColorAct->setEnabled(true);
    W().frameColorAct->trigger();
    EXPECT_EQ(W().frameColorAct->text(), QStringLiteral("Rahmenfarbe: Ambient"));
    EXPECT_TRUE(W().m_pImagePreview->FrameColorMode());
    W().frameColorAct->trigger();
    EXPECT_EQ(W().frameColorAct->text(), QStringLiteral("Rahmenfarbe: Graukarte"));
    EXPECT_FALSE(W().m_pImagePreview->FrameColorMode());

    // "Timeline" and "Interface ein/ausblenden" change only their own check marks.
    W().timelineWindowAct->setEnabled(true);
    W().showFullscreenAct->setEnabled(true);
    W().timelineWindowAct->trigger();
    W().showFullscreenAct->trigger();
    EXPECT_TRUE(W().timelineWindowAct->isChecked());
    EXPECT_TRUE(W().showFullscreenAct->isChecked());
    EXPECT_FALSE(W().m_pTimelineDock->isVisible());
    EXPECT_TRUE(W().m_pInfoDockWidget->isVisible());
    EXPECT_TRUE(W().m_pInfoDockWidgetStart->isVisible());

    // The radius text of a painting slider reaches the preview.
    W().SetRadiusText(QStringLiteral("Radius"));
    EXPECT_EQ(W().m_pImagePreview->RadiusText(), QStringLiteral("Radius"));
}

TEST_F(MainWindowTest, AuxiliaryWindowsRunModally)
{
    W().show();
    // The preset combine window pauses the tile previews while it is open.
    W().m_pPresetsDockWidget->m_PreviewTimer.start();
    bool seen = false;
    WhenModal([&](QWidget *modal) {
        seen = modal == W().m_pPresetCombineWindow;
        EXPECT_EQ(HDRPresetTimerStopHelper::m_uiRefCnt, 1u);
        EXPECT_FALSE(W().m_pPresetsDockWidget->m_PreviewTimer.isActive());
    });
    emit W().m_pPresetsDockWidget->combineClicked();
    EXPECT_TRUE(seen);
    EXPECT_EQ(HDRPresetTimerStopHelper::m_uiRefCnt, 0u);
    EXPECT_TRUE(W().m_pPresetsDockWidget->m_PreviewTimer.isActive());
    EXPECT_EQ(W().m_pPresetsDockWidget->m_PreviewTimer.interval(), 20);

    // Nested pauses: only the last one to end restarts the timer.
    {
        HDRPresetTimerStopHelper outer;
        {
            HDRPresetTimerStopHelper inner;
            EXPECT_EQ(HDRPresetTimerStopHelper::m_uiRefCnt, 2u);
        }
        EXPECT_FALSE(W().m_pPresetsDockWidget->m_PreviewTimer.isActive());
    }
    EXPECT_TRUE(W().m_pPresetsDockWidget->m_PreviewTimer.isActive());

    // The options window closed without applying recalculates nothing.
    WhenModal([&](QWidget *modal) { EXPECT_EQ(modal, W().m_pOptionsWindow); });
    W().propertiesAct->trigger();
    for (QAction *action :
         {W().aboutAct, W().benchmarkAct, W().statisticAct, W().panoramaViewerAct, W().rawDevelopmentAct}) {
        QWidget *opened = nullptr;
        WhenModal([&](QWidget *modal) { opened = modal; });
        action->trigger();
        EXPECT_NE(opened, nullptr) << action->text().toStdString();
        EXPECT_EQ(opened->parent(), &W());
    }
}

TEST_F(MainWindowTest, ClosingIsRefusedWhileCalculatingOrAnimating)
{
    W().show();
    MP_UI_SetIsCalculatingMode(1);
    EXPECT_FALSE(W().close());
    EXPECT_TRUE(W().isVisible());
    MP_UI_SetIsCalculatingMode(0);
    MP_UI_SetAnimMode(1);
    W().exitAct->trigger();
    EXPECT_TRUE(W().isVisible());
    MP_UI_SetAnimMode(0);

    // Afterwards it closes; a checked "Interface ein/ausblenden" is unchecked first.
    W().showFullscreenAct->setEnabled(true);
    W().showFullscreenAct->setChecked(true);
    W().exitAct->trigger();
    EXPECT_FALSE(W().isVisible());
    EXPECT_FALSE(W().showFullscreenAct->isChecked());
}
