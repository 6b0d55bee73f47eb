/*
 * Tests the post-processing dock: how it loads the operator catalogue into the tonemapping and
 * filter lists, with one page of controls per offered entry, and how edits on those pages and on
 * the chain list are written into a CPostProcessing chain. The fixture builds the dock lazily, so
 * a test can first point the static catalogue path at a file in its temporary directory. Chain
 * edits are checked through three things: m_bChanged, the operators' parameter values and the
 * updateCurrentPostProcessing signal.
 */
#include "gui/postprocessing/hdrpostprocessingdockwidget.h"

#include "gui/base/hdrslider.h"
#include "tests/gui/postprocessing/docktestsupport.h"
#include "gui/postprocessing/hdrpostprocesslistwidgets.h"
#include "model/postprocessing.h"

#include <QComboBox>
#include <QDomDocument>
#include <QDoubleSpinBox>
#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// A dock over the shipped catalogue, or over a small catalogue of its own.
class PostProcessingDock : public ::testing::Test
{
protected:
    // The dock goes first, so nothing built from a test catalogue remains. The static path is then
    // restored, because it would otherwise carry over to the next test's dock.
    void TearDown() override
    {
        m_pDock.reset();
        HDRPostProcessingDockWidget::s_strCatalogueFile = QStringLiteral(":/operators/PPOperators.xml");
    }
    // The dock is created on first call rather than in SetUp. This lets a test change
    // s_strCatalogueFile, or write its own catalogue, before the dock is constructed.
    HDRPostProcessingDockWidget &dock()
    {
        if (!m_pDock)
            m_pDock = std::make_unique<HDRPostProcessingDockWidget>("Expertenmodus", nullptr);
        return *m_pDock;
    }
    // The XML is written under the fixture's temporary directory, which exists for the whole test.
    void useCatalogue(const QByteArray &xml) { useCatalogueText(m_Dir.path(), xml); }
    int catalogueIndexOf(const QString &kernel) { return catalogueIndexIn(dock(), kernel); }
    void addByKernel(const QString &kernel) { addCatalogueOperator(dock(), kernel); }

    QTemporaryDir m_Dir;
    // The chain is declared before the dock, so it outlives it: members are destroyed in reverse
    // order, and the dock is handed &m_Chain.
    CPostProcessing m_Chain;
    std::unique_ptr<HDRPostProcessingDockWidget> m_pDock;
};

// The entries differ in visibility, version, type, name and flags, so the offer rule, type
// grouping and name order each show in the list counts and order. Only beta carries child controls
// and nonzero flags, and it is read back field by field.
const char *const SMALL_CATALOGUE = R"(<?xml version="1.0"?>
<operators>
 <operator visible="1" version="2" name="beta" kernel="MP_calcPixelB" type="enhance" precalcSmooth="00" readBWpoint="0" calcBW="1" calcGradation="0" pano="1">
  <slider visible="1" version="0" isradius="0" style=" " tooltip="t" name="S" low="a" high="b" min="0" max="100" unit="%" default="0.25" grating="0"/>
  <combo visible="1" version="0" tooltip="c"/>
  <geometry visible="0" version="0" tooltip="g"/>
 </operator>
 <operator visible="1" version="3" name="gone" kernel="MP_calcPixelGone" type="enhance" pano="0"/>
 <operator visible="0" version="0" name="hidden" kernel="MP_calcPixelHidden" type="enhance" pano="0"/>
 <operator visible="1" version="x" name="Alpha" kernel="MP_calcPixelA" type="enhance" pano="0"/>
 <operator visible="1" version="0" name="odd" kernel="MP_calcPixelOdd" type="weird" pano="0"/>
 <operator visible="1" version="0" name="Alpha" kernel="MP_calcPixelA2" type="color" pano="0"/>
 <operator visible="1" version="0" name="tm" kernel="MP_calcPixelT" type="tonemapping" pano="0"/>
 <operator visible="1" version="0" name="broken" kernel="MP_calcPixelX" type="color"
)";

} // namespace

// The shipped catalogue: list sizes, pages and distinct ids.
TEST_F(PostProcessingDock, ShippedCatalogue)
{
    // The 9 tonemapping rows and the 61 filter rows add up to the 70 offered entries, and each
    // offered entry has exactly one page.
    EXPECT_EQ(dock().TonemappingList()->count(), 9);
    EXPECT_EQ(dock().TonemappingList()->height(), 159);
    EXPECT_EQ(dock().FilterList()->count(), 61);
    EXPECT_EQ(dock().PageStack()->count(), 70);
    EXPECT_EQ(dock().CatalogueCount(), 70);

    QFile file(":/operators/PPOperators.xml");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QDomDocument doc;
    doc.setContent(&file);
    const QDomNodeList ops = doc.elementsByTagName("operator");
    QSet<unsigned int> ids;
    // All 150 kernels in the file must map to distinct ids, offered or not, since the dock finds
    // operators by id. The set size equals the element count only if KernelId never collides.
    for (int i = 0; i < ops.count(); ++i)
        ids.insert(SOperator::KernelId(ops.at(i).toElement().attribute("kernel")));
    EXPECT_EQ(ops.count(), 150);
    EXPECT_EQ(ids.size(), 150);
    // An unknown id is the first catalogue entry.
    EXPECT_EQ(dock().FindOperatorListItemIdx(12345u), 0);
    EXPECT_EQ(dock().FindOperatorListItem(12345u), dock().CatalogueItem(0));
}

// Offer rule, type groups sorted by name, unknown type skipped, malformed
// tail ignored.
TEST_F(PostProcessingDock, SmallCatalogueOfferRuleAndOrder)
{
    useCatalogue(SMALL_CATALOGUE);
    // Four of the eight operator elements are offered, and one of those is the tonemapping entry.
    ASSERT_EQ(dock().CatalogueCount(), 4);
    EXPECT_EQ(dock().TonemappingList()->count(), 1);
    ASSERT_EQ(dock().FilterList()->count(), 3);
    EXPECT_EQ(dock().FilterList()->item(0)->text(), "Alpha");
    EXPECT_EQ(dock().FilterList()->item(0)->background().color(), HDRPostProcessingDockWidget::s_PPOperatorColors[1]);
    EXPECT_EQ(dock().FilterList()->item(1)->text(), "beta");
    EXPECT_EQ(dock().FilterList()->item(2)->background().color(), HDRPostProcessingDockWidget::s_PPOperatorColors[4]);
    // Catalogue index 0 is beta, which is first in the file but second in the sorted filter list:
    // the catalogue keeps file order and only the list is sorted. The value "00" for precalcSmooth
    // parses to 0, and "1" reads as true.
    const SOperator &b = dock().CatalogueOperator(0);
    EXPECT_EQ(b.m_strKernel, "MP_calcPixelB");
    EXPECT_EQ(b.m_iPrecalcSmooth, 0);
    EXPECT_TRUE(b.m_bCalcBW);
    EXPECT_TRUE(b.m_bPano);
    EXPECT_EQ(b.m_uiId, SOperator::KernelId("MP_calcPixelB"));
}

// Without a catalogue file the dock still builds and lists chain operators. A row then shows the
// kernel string, and no page is shown, because no catalogue entry matches.
TEST_F(PostProcessingDock, MissingCatalogueGivesAWorkingEmptyDock)
{
    HDRPostProcessingDockWidget::s_strCatalogueFile = m_Dir.path() + "/none.xml";
    EXPECT_EQ(dock().CatalogueCount(), 0);
    EXPECT_EQ(dock().FilterList()->count(), 0);
    SOperator op;
    op.SetKernel("MP_calcPixelSharpen");
    m_Chain.m_vecOperators.append(op);
    dock().SetCurrentPostProcessing(&m_Chain);
    ASSERT_EQ(dock().ChainList()->count(), 1);
    EXPECT_EQ(dock().ChainList()->item(0)->text(), "MP_calcPixelSharpen");
    EXPECT_FALSE(dock().PageStack()->isVisibleTo(&dock()));
}

// Case is ignored in both directions, so names that differ only in case are neither less nor
// greater than each other.
TEST(CatalogueOrder, CaseInsensitiveLessThan)
{
    EXPECT_FALSE(HDRPostProcessingDockWidget::caseInsensitiveLessThan("Sepia", "sepia"));
    EXPECT_FALSE(HDRPostProcessingDockWidget::caseInsensitiveLessThan("sepia", "Sepia"));
    EXPECT_TRUE(HDRPostProcessingDockWidget::caseInsensitiveLessThan("Abc", "abd"));
    EXPECT_FALSE(HDRPostProcessingDockWidget::caseInsensitiveLessThan("Zebra", "apple"));
}

// A new operator takes the page defaults; blend choices store the mode
// number, not the list position.
TEST_F(PostProcessingDock, NewOperatorDefaultsAndBlendMode)
{
    // The chain has to be set before adding, since an added operator is appended to the current
    // chain.
    dock().SetCurrentPostProcessing(&m_Chain);
    addByKernel("MP_calcPixelTMfattal");
    ASSERT_EQ(m_Chain.m_vecOperators.size(), 1);
    const SOperator &op = m_Chain.m_vecOperators[0];
    EXPECT_TRUE(m_Chain.m_bChanged);
    ASSERT_GE(op.m_vecParameters.size(), 3);
    EXPECT_EQ(op.m_vecParameters[0].m_eType, SParameter::SLIDER);
    // The first slider starts at the page default, and the default is checked exactly as the
    // stored float.
    EXPECT_EQ(op.m_vecParameters[0].m_pfValues[0], 249.0f / 499.0f);
    // The layer parameter sits second to last and the geometry last. The layer starts with mode 0
    // and opacity 100, and the geometry starts with all values zero.
    const SParameter &layer = op.m_vecParameters[op.m_vecParameters.size() - 2];
    EXPECT_EQ(layer.m_eType, SParameter::LAYER);
    EXPECT_EQ(layer.m_pfValues[0], 0.0f);
    EXPECT_EQ(layer.m_pfValues[1], 100.0f);
    const SParameter &geometry = op.m_vecParameters.last();
    EXPECT_EQ(geometry.m_eType, SParameter::GEOMETRY);
    for (float v : geometry.m_pfValues)
        ASSERT_EQ(v, 0.0f);

    const auto &set = dock().ParameterSet(catalogueIndexOf("MP_calcPixelTMfattal"));
    QComboBox *combo = set.m_aCombos[0];
    EXPECT_EQ(combo->count(), 38);
    // Entry 15 stores 31, so list position and stored mode number differ.
    const int entry = combo->findText("Blendmode Invers Addieren");
    EXPECT_EQ(entry, 15);
    QSignalSpy spy(&dock(), &HDRPostProcessingDockWidget::updateCurrentPostProcessing);
    // The flag is cleared here so that only the combo selection can set it again.
    m_Chain.m_bChanged = false;
    combo->setCurrentIndex(entry);
    EXPECT_EQ(m_Chain.m_vecOperators[0].m_vecParameters[layer.m_eType == 5 ? op.m_vecParameters.size() - 2 : 0]
                  .m_pfValues[0],
              31.0f);
    EXPECT_TRUE(m_Chain.m_bChanged);
    EXPECT_EQ(spy.count(), 1);
}

// Slider thresholds: a change below 0.002 is stored nowhere but still
// announced on a checked row; an unchecked row announces nothing.
TEST_F(PostProcessingDock, SliderChangeThresholdAndUncheckedRows)
{
    dock().SetCurrentPostProcessing(&m_Chain);
    addByKernel("MP_calcPixelTMfattal");
    HDRSlider *slider = dock().ParameterSet(catalogueIndexOf("MP_calcPixelTMfattal")).m_aSliders[1];
    QSignalSpy spy(&dock(), &HDRPostProcessingDockWidget::updateCurrentPostProcessing);
    m_Chain.m_bChanged = false;
    // One integer step moves the value past the threshold, so it is stored and the chain is marked
    // changed.
    slider->SetValueInt(slider->GetValueInt() + 1);
    emit slider->valueUpdated();
    EXPECT_TRUE(m_Chain.m_bChanged);
    EXPECT_EQ(m_Chain.m_vecOperators[0].m_vecParameters[1].m_pfValues[0], slider->GetValueF());
    EXPECT_EQ(spy.count(), 1);
    m_Chain.m_bChanged = false;
    // The value is unchanged this time, so m_bChanged stays false, yet the update signal is still
    // emitted.
    emit slider->valueUpdated();
    EXPECT_FALSE(m_Chain.m_bChanged);
    EXPECT_EQ(spy.count(), 2);

    // Unchecking the row clears the operator's m_bActive through the list.
    dock().ChainList()->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(m_Chain.m_vecOperators[0].m_bActive);
    const int before = spy.count();
    m_Chain.m_bChanged = false;
    slider->SetValueInt(slider->GetValueInt() + 5);
    emit slider->valueUpdated();
    // On an unchecked row the new value is still written, but the chain is not marked changed and
    // no update goes out.
    EXPECT_EQ(m_Chain.m_vecOperators[0].m_vecParameters[1].m_pfValues[0], slider->GetValueF());
    EXPECT_FALSE(m_Chain.m_bChanged);
    EXPECT_EQ(spy.count(), before);
}

// A preset layer with a mode the combo does not offer keeps it through an
// opacity edit.
TEST_F(PostProcessingDock, PresetBlendModeSurvivesOpacityEdit)
{
    dock().SetCurrentPostProcessing(&m_Chain);
    addByKernel("MP_calcPixelTMfattal");
    const int layerIndex = m_Chain.m_vecOperators[0].m_vecParameters.size() - 2;
    // Setting the chain again makes the page reload the layer values, including the mode 33 that
    // the combo has no entry for.
    m_Chain.m_vecOperators[0].m_vecParameters[layerIndex].m_pfValues[0] = 33.0f;
    dock().SetCurrentPostProcessing(&m_Chain);
    const auto &set = dock().ParameterSet(catalogueIndexOf("MP_calcPixelTMfattal"));
    // A mode that the combo does not offer selects the combo's last entry.
    EXPECT_EQ(set.m_aCombos[0]->currentIndex(), set.m_aCombos[0]->count() - 1);
    set.m_aOpacities[0]->setValue(50);
    // The opacity edit writes only the second layer value. The mode stays 33 and does not take the
    // last entry's own mode.
    EXPECT_EQ(m_Chain.m_vecOperators[0].m_vecParameters[layerIndex].m_pfValues[0], 33.0f);
    EXPECT_EQ(m_Chain.m_vecOperators[0].m_vecParameters[layerIndex].m_pfValues[1], 50.0f);
}

// A chain operator that is not offered has no page: selecting, editing page
// 0, resetting and copying leave its kernel and values alone.
TEST_F(PostProcessingDock, OperatorWithoutPageIsLeftAlone)
{
    SOperator foreign;
    foreign.SetKernel("MP_calcPixelLocalContour");
    SParameter p;
    p.m_eType = SParameter::POSITION;
    p.m_pfValues[0] = 0.3f;
    p.m_pfValues[1] = 0.7f;
    foreign.m_vecParameters.append(p);
    m_Chain.m_vecOperators.append(foreign);
    // This kernel has no page, so the stack is hidden, and the page-0 edits that follow must not
    // reach the operator.
    dock().SetCurrentPostProcessing(&m_Chain);
    EXPECT_FALSE(dock().PageStack()->isVisibleTo(&dock()));
    const auto &page0 = dock().ParameterSet(0);
    // Page 0 may have no sliders or opacity boxes, so each edit is made only where its control
    // exists.
    if (!page0.m_aSliders.isEmpty()) {
        page0.m_aSliders[0]->SetValueInt(page0.m_aSliders[0]->GetValueInt() + 7);
        emit page0.m_aSliders[0]->valueUpdated();
    }
    if (!page0.m_aOpacities.isEmpty())
        page0.m_aOpacities[0]->setValue(10);
    // Reset and copy act on the first row. The copy appends a second operator, which must match
    // the first.
    dock().resetOperator(dock().ChainList()->item(0));
    dock().copyOperator(dock().ChainList()->item(0));
    ASSERT_EQ(m_Chain.m_vecOperators.size(), 2);
    for (const SOperator &op : m_Chain.m_vecOperators) {
        EXPECT_EQ(op.m_strKernel, "MP_calcPixelLocalContour");
        ASSERT_EQ(op.m_vecParameters.size(), 1);
        EXPECT_EQ(op.m_vecParameters[0].m_eType, SParameter::POSITION);
        EXPECT_EQ(op.m_vecParameters[0].m_pfValues[0], 0.3f);
        EXPECT_EQ(op.m_vecParameters[0].m_pfValues[1], 0.7f);
    }
}

// An operator the dock does not offer (the moon, from an imported preset)
// keeps its own name in its row and in the chain, beside an offered one that
// takes the catalogue's.
TEST_F(PostProcessingDock, AnOperatorTheDockDoesNotOfferKeepsItsName)
{
    SOperator moon;
    moon.SetKernel("MP_calcPixelMoon");
    moon.m_strName = QStringLiteral("Mond");
    m_Chain.m_vecOperators.append(moon);
    SOperator offered;
    // Catalogue entry 0's kernel is offered, so this operator's stored name is expected to give
    // way to the catalogue's.
    offered.SetKernel(dock().CatalogueOperator(0).m_strKernel);
    offered.m_strName = QStringLiteral("stored name");
    m_Chain.m_vecOperators.append(offered);
    dock().SetCurrentPostProcessing(&m_Chain);

    ASSERT_EQ(dock().ChainList()->count(), 2);
    EXPECT_EQ(dock().ChainList()->item(0)->text(), QStringLiteral("Mond"));
    EXPECT_EQ(m_Chain.m_vecOperators[0].m_strName, QStringLiteral("Mond"));
    EXPECT_EQ(m_Chain.m_vecOperators[0].m_strKernel, QStringLiteral("MP_calcPixelMoon"));
    EXPECT_EQ(m_Chain.m_vecOperators[1].m_strName, dock().ChainList()->item(1)->text());
    EXPECT_NE(m_Chain.m_vecOperators[1].m_strName, QStringLiteral("stored name"));
}

// Moving a row by the menu reorders the chain through OldIndexList.
TEST_F(PostProcessingDock, MenuMoveReordersTheChain)
{
    dock().SetCurrentPostProcessing(&m_Chain);
    for (const char *k : {"MP_calcPixelTMfattal", "MP_calcPixelSharpen", "MP_calcPixelNegative", "MP_calcPixelSepia"})
        addByKernel(k);
    QSignalSpy spy(dock().ChainList(), &_QListWidget::orderChanged);
    // Passing true takes row 2 to the top. OldIndexList then holds, for each new row, the index it
    // had before the move, and the chain is reordered from it.
    dock().ChainList()->MoveRow(dock().ChainList()->item(2), true);
    ASSERT_EQ(spy.count(), 1);
    ASSERT_EQ(_QListWidget::OldIndexList.size(), 4);
    EXPECT_EQ(_QListWidget::OldIndexList[0], 2u);
    EXPECT_EQ(_QListWidget::OldIndexList[1], 0u);
    EXPECT_EQ(_QListWidget::OldIndexList[2], 1u);
    EXPECT_EQ(_QListWidget::OldIndexList[3], 3u);
    EXPECT_EQ(m_Chain.m_vecOperators[0].m_strKernel, "MP_calcPixelNegative");
    EXPECT_EQ(m_Chain.m_vecOperators[1].m_strKernel, "MP_calcPixelTMfattal");
    // Passing false takes the first row to the end, so the last row now came from index 0.
    dock().ChainList()->MoveRow(dock().ChainList()->item(0), false);
    EXPECT_EQ(_QListWidget::OldIndexList[3], 0u);
    EXPECT_EQ(m_Chain.m_vecOperators[3].m_strKernel, "MP_calcPixelNegative");
}
