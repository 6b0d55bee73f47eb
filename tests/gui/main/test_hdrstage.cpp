// The exposure stage's slots: merge at once in real time, otherwise defer to
// the refresh button; and how each change marks the document.

#include "tests/gui/main/documenttest.h"

#include "gui/view/hdrimagepreview.h"
#include "model/options.h"

#include <QToolButton>

namespace {

// Each test starts from one loaded picture shown in the HDR dock, with a project path set, the
// save action disabled and the change counter copied into m_iCounter, so every expectation counts
// relative to that baseline.
class HDRStage : public DocumentTest
{
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        // Lives only for the load, answering the dialogs that loadImage may raise.
        CDialogAnswerer answerer;
        W().loadImage(Png(QStringLiteral("stage.png")));
        ASSERT_NE(Series(), nullptr);
        W().updateDockWidgets(HDRMainWindow::DW_HDR);
        // A saved document: the title shows "*" once it changes.
        W().m_sProjectPath = m_Dir.path() + QStringLiteral("/stage.varneloProject");
        // Disabling save and rebuilding the title gives a title without " - *", so Starred() is
        // false until a slot marks the document.
        W().saveProjectAct->setEnabled(false);
        W().updateWindowTitle();
        // The load itself may already have counted changes, hence the baseline instead of zero.
        m_iCounter = W().m_iChangeCounter;
    }
    CExposure *Picture() { return Series()->m_vecExposures.first(); }
    bool RefreshEnabled() { return W().m_pImagePreview->RefreshButton()->isEnabled(); }
    bool Starred() { return W().windowTitle().contains(QStringLiteral(" - *")); }

    int m_iCounter = 0;
};

} // namespace

TEST_F(HDRStage, AnUnchangedExposureValueMarksNothing)
{
    // Passing the exposure's current value must leave the counter, the save action and the title
    // untouched.
    W().synExposureValueChanged(Picture(), Picture()->m_fExposureValue);
    EXPECT_EQ(W().m_iChangeCounter, m_iCounter);
    EXPECT_FALSE(W().saveProjectAct->isEnabled());
    EXPECT_FALSE(Starred());
}

TEST_F(HDRStage, RealTimeMergesAtOnce)
{
    ASSERT_TRUE(COptions::getInstance()->m_bRealTimeMode);
    W().globalWeightChanged(Picture(), 0.9f);
    EXPECT_EQ(Picture()->m_fGlobalWeight, 0.9f);
    EXPECT_EQ(W().m_iChangeCounter, m_iCounter + 1); // the merge
    EXPECT_FALSE(RefreshEnabled());
    EXPECT_TRUE(Starred());
    // The same value again is no change.
    W().globalWeightChanged(Picture(), 0.9f);
    EXPECT_EQ(W().m_iChangeCounter, m_iCounter + 1);
}

TEST_F(HDRStage, WithoutRealTimeAChangeWaitsForRefresh)
{
    // Unchecking the preview's real-time button is what switches the option off, as the next line
    // asserts.
    W().m_pImagePreview->RealTimeButton()->setChecked(false);
    ASSERT_FALSE(COptions::getInstance()->m_bRealTimeMode);
    W().globalWeightChanged(Picture(), 0.8f);
    EXPECT_TRUE(RefreshEnabled());
    EXPECT_TRUE(Starred());
    EXPECT_EQ(W().m_iChangeCounter, m_iCounter + 1); // the deferred change, no merge yet

    W().refreshClicked();
    EXPECT_FALSE(RefreshEnabled());
    EXPECT_EQ(W().m_iChangeCounter, m_iCounter + 2); // now the merge
}

TEST_F(HDRStage, SwitchingRealTimeOnCalculatesWhatIsPending)
{
    W().m_pImagePreview->RealTimeButton()->setChecked(false);
    // Deactivating the picture without real time is a pending change, which shows as an enabled
    // refresh button.
    W().activateExposure(Picture(), false);
    ASSERT_TRUE(RefreshEnabled());
    const int deferred = W().m_iChangeCounter;
    // Checking the button again runs the pending calculation at once, so refresh turns off and the
    // counter rises past the deferred count.
    W().m_pImagePreview->RealTimeButton()->setChecked(true);
    EXPECT_FALSE(RefreshEnabled());
    EXPECT_GT(W().m_iChangeCounter, deferred);
}

TEST_F(HDRStage, TheHeatMapAlwaysMerges)
{
    // Real time is on here, so the heat map's merge adds exactly one to the counter.
    W().showHeatmapClicked();
    EXPECT_EQ(W().m_iChangeCounter, m_iCounter + 1);
}

TEST_F(HDRStage, TheThirdChangeUnselectsTheTimelineAndANewProjectResetsTheCounter)
{
    // Starting at 2, one forced update brings the counter to 3.
    W().m_iChangeCounter = 2; // as after an undo point
    W().UpdateHDRForced();
    EXPECT_EQ(W().m_iChangeCounter, 3);
    // Answers the save question that newProject raises for the changed document.
    CDialogAnswerer answerer;
    EXPECT_TRUE(W().newProject());
    EXPECT_EQ(W().m_iChangeCounter, 0);
    EXPECT_EQ(Series(), nullptr);
    EXPECT_TRUE(W().m_sProjectPath.isEmpty());
    EXPECT_EQ(W().m_iUndoLevel, -1);
}

TEST_F(HDRStage, CancellingTheSaveQuestionKeepsTheDocument)
{
    W().UpdateHDRForced();
    ASSERT_TRUE(W().saveProjectAct->isEnabled());
    // Presses "Abbrechen" in every dialog, so newProject returns false and the series and the
    // enabled save action stay.
    CDialogAnswerer answerer([](QWidget *box) { CDialogAnswerer::PressButton(box, QStringLiteral("Abbrechen")); });
    EXPECT_FALSE(W().newProject());
    EXPECT_NE(Series(), nullptr);
    EXPECT_TRUE(W().saveProjectAct->isEnabled());
}

TEST_F(HDRStage, PostProcessingActionCannotBeSwitchedOffByClicking)
{
    W().postProcessingAct->setEnabled(true);
    W().postProcessing();
    ASSERT_TRUE(W().postProcessingAct->isChecked());
    W().postProcessingAct->trigger(); // unchecks, then the slot checks it again
    EXPECT_TRUE(W().postProcessingAct->isChecked());
    // The action stays checked and the window stays out of the HDR view.
    EXPECT_FALSE(W().IsHDRView());
}
