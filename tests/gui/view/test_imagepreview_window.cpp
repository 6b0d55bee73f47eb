// The central preview inside the main window: its place, its tool bar and
// the change marking of the refresh button.

#include "gui/main/hdrtimelinedockwidget.h"
#include "gui/view/hdrexposurelabel.h"
#include "gui/view/hdrimagepreview.h"
#include "gui/view/hdrpreviewlabel.h"
#include "tests/gui/main/mainwindowtest.h"

#include <QToolButton>

namespace {

class PreviewInWindow : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m_pThumbnail = new HDRExposureLabel(W().m_pTimelineDock);
        m_pThumbnail->SetChecked(true);
        W().m_pTimelineDock->m_lThumbnails.append(m_pThumbnail);
    }
    HDRExposureLabel *m_pThumbnail = nullptr;
};

} // namespace

TEST_F(PreviewInWindow, CentralWidgetWithItsControlsOnTheImageToolBar)
{
    EXPECT_EQ(g_pHDRImagePreview, W().m_pImagePreview);
    EXPECT_EQ(W().centralWidget(), W().m_pImagePreview);
    EXPECT_EQ(g_pPreviewImage, W().m_pImagePreview->PreviewLabel());
    EXPECT_EQ(W().m_pImagePreview->RefreshButton()->parentWidget(), W().toolBarImage);
    // Two spacers, three mode buttons, border pixels, 1:1, slider, fit, extra
    // functions, placeholder, four geometry buttons and three separators.
    EXPECT_EQ(W().toolBarImage->actions().size(), 18);
}

// A new project sets the counter to 0: the third deferred change unselects
// the timeline.
TEST_F(PreviewInWindow, ThirdChangeAfterANewProjectUnselectsTheTimeline)
{
    W().m_iChangeCounter = 0;
    W().saveProjectAct->setEnabled(false);
    W().m_pImagePreview->SetRefreshButtonEnabled(true);
    EXPECT_TRUE(W().saveProjectAct->isEnabled());
    W().m_pImagePreview->SetRefreshButtonEnabled(true);
    EXPECT_TRUE(m_pThumbnail->m_bChecked);
    W().m_pImagePreview->SetRefreshButtonEnabled(true);
    EXPECT_FALSE(m_pThumbnail->m_bChecked);
    EXPECT_EQ(W().m_iChangeCounter, 3);
}

// An undo point sets the counter to 2: the first change unselects.
TEST_F(PreviewInWindow, FirstChangeAfterAnUndoPointUnselectsTheTimeline)
{
    W().m_iChangeCounter = 2;
    W().m_pImagePreview->SetRefreshButtonEnabled(true);
    EXPECT_FALSE(m_pThumbnail->m_bChecked);
    // Disabling marks nothing.
    W().m_pImagePreview->SetRefreshButtonEnabled(false);
    EXPECT_EQ(W().m_iChangeCounter, 3);
}
