// The histogram dock in the main window: the two histogram actions in step
// with the dock, the redraw on a check box, the large histogram in the
// preview, and the action's small histogram renewed by every recalculation.

#include "tests/gui/main/documenttest.h"

#include "gui/main/hdrhistogramdockwidget.h"
#include "gui/view/hdrimagepreview.h"

#include <QCheckBox>

namespace {

class HistogramDock : public DocumentTest
{
protected:
    HDRHistogramDockWidget &Dock() { return *W().m_pHistogramDock; }
    qint64 IconKey() { return W().showHistogramAct->icon().pixmap(32, 28).cacheKey(); }
    QImage DockPicture() { return Dock().m_pHistogramLabel->pixmap().toImage(); }
};

} // namespace

TEST_F(HistogramDock, TheDockFollowsBothActionsAndEveryRecalculation)
{
    // Without a series the slots do nothing.
    W().updateHistogram();
    W().showHistogram();
    EXPECT_TRUE(Dock().m_pHistogramLabel->pixmap().isNull());
    EXPECT_FALSE(W().m_pImagePreview->IsHistogram());

    {
        CDialogAnswerer answerer;
        W().loadImage(Png(QStringLiteral("motiv.png"), 37, 23));
    }
    ASSERT_NE(Series(), nullptr);
    W().showHistogramMenuAct->trigger();
    EXPECT_TRUE(W().showHistogramAct->isChecked());
    EXPECT_TRUE(Dock().isVisible());
    W().showHistogramAct->trigger();
    EXPECT_FALSE(W().showHistogramMenuAct->isChecked());
    EXPECT_FALSE(Dock().isVisible());
    W().showHistogramAct->trigger();
    ASSERT_TRUE(Dock().isVisible());
    EXPECT_EQ(Dock().m_pHistogramLabel->size(), QSize(270, 160));
    const QImage first = DockPicture();
    EXPECT_EQ(first.size(), QSize(270, 160));
    EXPECT_TRUE(W().showHistogramAct->icon().availableSizes().contains(QSize(32, 28)));
    Screenshot(&Dock(), "histogram_dock.png");

    // A check box redraws at once: without any curve only the grid is left.
    for (QCheckBox *box : {Dock().m_pLuminanceCheckBox, Dock().m_pRedCheckBox, Dock().m_pGreenCheckBox,
                           Dock().m_pBlueCheckBox})
        box->setChecked(false);
    EXPECT_NE(DockPicture(), first);

    qint64 icon = IconKey();
    for (int i = 0; i < 2; ++i) {
        W().UpdateHDRForced();
        EXPECT_NE(IconKey(), icon) << i;
        icon = IconKey();
    }

    // A click on the dock's picture shows the large one in the preview.
    QTest::mouseClick(Dock().m_pHistogramLabel, Qt::LeftButton);
    EXPECT_TRUE(W().m_pImagePreview->IsHistogram());
}

// In the HDR view the dock shows the picture selected in the exposure dock,
// also when a check box or a recalculation redraws it, and the merged result
// again once the selection is given up.
TEST_F(HistogramDock, InTheHdrViewTheDockFollowsTheSelectedPicture)
{
    {
        CDialogAnswerer answerer;
        W().loadImage(Png(QStringLiteral("motiv.png"), 37, 23));
    }
    ASSERT_NE(Series(), nullptr);
    W().updateDockWidgets(HDRMainWindow::DW_HDR);
    ASSERT_TRUE(W().IsHDRView());
    W().showHistogramAct->trigger();
    ASSERT_TRUE(Dock().isVisible());
    CExposure *picture = Series()->m_vecExposures[0];
    Dock().m_pCumulativeCheckBox->setChecked(true);
    const QSize size = Dock().LabelSize();
    const auto histogramOf = [&](IExposure *shown) {
        return shown->CreateHistogram(size.width(), size.height(), Dock().m_pLuminanceCheckBox->isChecked(),
                                      Dock().m_pRedCheckBox->isChecked(), Dock().m_pGreenCheckBox->isChecked(),
                                      Dock().m_pBlueCheckBox->isChecked(), Dock().m_pCumulativeCheckBox->isChecked())
            .toImage();
    };
    ASSERT_NE(histogramOf(picture), histogramOf(Series()));

    W().displayExposureColour(picture);
    ASSERT_EQ(W().m_pSelectedExposure, picture);
    EXPECT_EQ(DockPicture(), histogramOf(picture));
    // Redrawn by a check box: still the selected picture's.
    Dock().m_pRedCheckBox->setChecked(false);
    EXPECT_EQ(DockPicture(), histogramOf(picture));
    // The large one in the preview too.
    QTest::mouseClick(Dock().m_pHistogramLabel, Qt::LeftButton);
    ASSERT_TRUE(W().m_pImagePreview->IsHistogram());
    EXPECT_EQ(W().m_pImagePreview->Pixmap().toImage(),
              picture->CreateHistogram(-1, -1, true, false, true, true, true).toImage());

    // A second click on the picture shows the merged result again.
    W().displayExposureColour(picture);
    EXPECT_EQ(W().m_pSelectedExposure, nullptr);
    Dock().m_pGreenCheckBox->setChecked(false);
    EXPECT_EQ(DockPicture(), histogramOf(Series()));
}
