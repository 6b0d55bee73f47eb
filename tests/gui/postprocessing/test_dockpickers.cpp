// The pickers of the parameter pages: built from the catalogue, loaded from
// the selected chain operator, and every edit stored in it with one request
// for recalculation.

#include "gui/postprocessing/hdrpositionpicker.h"
#include "gui/postprocessing/hdrpostprocessingdockwidget.h"

#include "engine/MP_calc.h"
#include "engine/imaging/positionbox.h"
#include "gui/postprocessing/hdrpostprocesslistwidgets.h"
#include "model/exposureseries.h"
#include "model/postprocessing.h"
#include "tests/gui/postprocessing/docktestsupport.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QPainter>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const char *const PICKER_CATALOGUE = R"(<?xml version="1.0"?>
<operators>
 <operator visible="1" version="0" name="Punkte" kernel="MP_calcPixelPoints" type="enhance" pano="0">
  <slider visible="1" version="0" isradius="0" style=" " tooltip="t" name="S" low="a" high="b" min="0" max="100" unit="%" default="0.5" grating="0"/>
  <combo visible="1" version="0" tooltip="c"/>
  <geometry visible="1" version="0" tooltip="g"/>
  <line visible="1" version="0" tooltip="l" name="Richtung" x1="0.4" y1="0.55" x2="0.6" y2="0.45"/>
  <position visible="1" version="0" tooltip="p" name="Zentrum" type="1" x="0.3" y="0.6"/>
  <position visible="0" version="0" tooltip="q" name="Versteckt" type="0" x="0.1" y="0.2"/>
  <spline visible="1" version="0" tooltip="s" name="Maskierung" category="1" default="3"/>
  <color visible="1" version="0" tooltip="f" name="Farbton" r="0.39" g="0.5" b="0.74"/>
 </operator>
</operators>
)";

// Parameter indices of the operator above, in kind order.
enum { SLIDER, POSITION, HIDDEN_POSITION, LINE, SPLINE, COLOUR, LAYER, GEOMETRY, COUNT };

class DockPickers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Runs before the dock is built, so catalogue entry 0 is the one operator of
        // PICKER_CATALOGUE; page() and addOperator() depend on that. A fatal failure inside the
        // helper stops SetUp here.
        ASSERT_NO_FATAL_FAILURE(useCatalogueText(m_Dir.path(), PICKER_CATALOGUE));
        m_pDock = std::make_unique<HDRPostProcessingDockWidget>("Expertenmodus", nullptr);
        // Every edit test reads its results back from m_Chain through stored(), so the dock must
        // point at this member.
        m_pDock->SetCurrentPostProcessing(&m_Chain);
    }
    void TearDown() override
    {
        m_pDock.reset();
        // The catalogue path is static, so it is put back to the shipped resource for tests that
        // build their own dock.
        HDRPostProcessingDockWidget::s_strCatalogueFile = QStringLiteral(":/operators/PPOperators.xml");
    }
    const HDRPostProcessingDockWidget::SParameterSet &page() const { return m_pDock->ParameterSet(0); }
    void addOperator() { m_pDock->addNewOperator(m_pDock->CatalogueItem(0)); }
    // Points into the value array of one parameter in the chain. The pointer lasts only until the
    // chain's operator or parameter vectors change size, so read it again after adding operators.
    const float *stored(int row, int parameter) const
    {
        return m_Chain.m_vecOperators[row].m_vecParameters[parameter].m_pfValues;
    }
    // Compares all 256 floats. ASSERT_EQ stops at the first mismatch, and the streamed index names
    // it.
    static void expectValues(const float *stored, const HDRPositionPicker *picker)
    {
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(stored[i], picker->Values()[i]) << i;
    }

    QTemporaryDir m_Dir;
    CPostProcessing m_Chain;
    // Declared after m_Chain, so even without TearDown the dock is destroyed before the chain it
    // points at.
    std::unique_ptr<HDRPostProcessingDockWidget> m_pDock;
};

// The disc colour that a catalogue colour becomes on a reset page.
void discColour(float r, float g, float b, float *out)
{
    // Truncates to a whole step of 1/255. For example, 0.39 gives 99.45, then 99, then 99/255; 0.5
    // gives 127/255.
    const auto whole = [](float v) { return static_cast<float>(static_cast<int>(255.0f * v)) / 255.0f; };
    // out[0] and out[1] get the disc position of the truncated colour, and the colour is then read
    // back from that position. So out[2..4] are the disc's own colour, which can differ from the
    // catalogue's 0.39, 0.5 and 0.74.
    MP_UI_RGBtoPos(&out[0], &out[1], whole(r), whole(g), whole(b));
    float dr = 0, dg = 0, db = 0;
    MP_UI_PostoRGB(&dr, &dg, &db, out[0], out[1]);
    out[2] = whole(dr);
    out[3] = whole(dg);
    out[4] = whole(db);
}

} // namespace

// Each picker element gets its picker in kind order; hidden elements and the
// geometry picker are not shown, and a new operator takes the pickers'
// defaults.
TEST_F(DockPickers, PagePickersAndNewOperatorDefaults)
{
    const auto &set = page();
    // The hidden position still gets a picker, so there are two.
    ASSERT_EQ(set.m_aPositions.size(), 2);
    ASSERT_EQ(set.m_aLines.size(), 1);
    ASSERT_EQ(set.m_aSplines.size(), 1);
    ASSERT_EQ(set.m_aColors.size(), 1);
    ASSERT_EQ(set.m_aGeometries.size(), 1);
    // Visibility is checked relative to the page, so the dock itself never needs to be shown.
    QWidget *pageWidget = m_pDock->PageStack()->widget(0);
    struct Shown
    {
        HDRPositionPicker *picker;
        HDRPositionPicker::EMode mode;
        bool shown, enabled;
    };
    // The hidden position is also disabled, while the geometry picker stays enabled although it is
    // not shown.
    const Shown shown[] = {{set.m_aPositions[0], HDRPositionPicker::ePosition, true, true},
                           {set.m_aPositions[1], HDRPositionPicker::ePosition, false, false},
                           {set.m_aLines[0], HDRPositionPicker::eLine, true, true},
                           {set.m_aSplines[0], HDRPositionPicker::eSpline, true, true},
                           {set.m_aColors[0], HDRPositionPicker::eColor, true, true},
                           {set.m_aGeometries[0], HDRPositionPicker::eGeometry, false, true}};
    for (const Shown &s : shown) {
        SCOPED_TRACE(s.mode);
        EXPECT_EQ(s.picker->Mode(), s.mode);
        EXPECT_EQ(s.picker->isVisibleTo(pageWidget), s.shown);
        EXPECT_EQ(s.picker->isEnabled(), s.enabled);
        EXPECT_EQ(s.picker->width(), 253);
    }
    // Type 1 and combo index 3 are the catalogue's type="1" on the visible position and
    // default="3" on the spline.
    EXPECT_EQ(set.m_aPositions[0]->PositionType(), 1u);
    EXPECT_EQ(set.m_aSplines[0]->SplineMode(), HDRPositionPicker::eSplEffect);
    EXPECT_EQ(set.m_aSplines[0]->EffectComboBox()->currentIndex(), 3);

    addOperator();
    const SOperator &op = m_Chain.m_vecOperators[0];
    // The eight catalogue elements become eight parameters in the order of the enum, not of the
    // file: the slider comes first and the geometry last.
    ASSERT_EQ(op.m_vecParameters.size(), COUNT);
    const int types[COUNT] = {SParameter::SLIDER,   SParameter::POSITION, SParameter::POSITION, SParameter::LINE,
                              SParameter::SPLINE,   SParameter::COLOR,    SParameter::LAYER,    SParameter::GEOMETRY};
    for (int i = 0; i < COUNT; ++i)
        EXPECT_EQ(op.m_vecParameters[i].m_eType, types[i]) << i;
    struct Values
    {
        int parameter;
        std::vector<float> values;
    };
    float colour[5];
    discColour(0.39f, 0.5f, 0.74f, colour);
    // Each list ends with one 0, to check that nothing is written past the last coordinate. The
    // position holds x then y; the line holds x1, y1, x2, y2; the spline holds six x, y points;
    // the colour holds the five values from discColour.
    const Values expected[] = {
        {POSITION, {0.3f, 0.6f, 0}},
        {HIDDEN_POSITION, {0.1f, 0.2f, 0}},
        {LINE, {0.4f, 0.55f, 0.6f, 0.45f, 0}},
        // "eSplEffect midtones"
        {SPLINE, {0, 0, 0.2f, 0.15f, 0.4f, 0.85f, 0.6f, 0.85f, 0.8f, 0.15f, 1, 0, 0}},
        {COLOUR, {colour[0], colour[1], colour[2], colour[3], colour[4], 0}},
    };
    for (const Values &e : expected)
        for (size_t i = 0; i < e.values.size(); ++i)
            EXPECT_EQ(stored(0, e.parameter)[i], e.values[i]) << e.parameter << "[" << i << "]";
    // The geometry parameter has no catalogue values and stays all zero.
    for (float v : op.m_vecParameters[GEOMETRY].m_pfValues)
        ASSERT_EQ(v, 0.0f);
}

// A picker edit is stored in the selected operator, marks the chain changed
// and asks once for recalculation; the same values again ask without a
// change; an unchecked operator stores quietly.
TEST_F(DockPickers, PickerEditsReachTheChainOnce)
{
    addOperator();
    const auto &set = page();
    struct Edit
    {
        const char *what;
        int parameter;
        HDRPositionPicker *picker;
        std::function<void(HDRPositionPicker &)> edit;
    };
    // Each entry drives a picker as a user would and names the parameter its result must reach.
    const Edit edits[] = {
        {"position drag", POSITION, set.m_aPositions[0],
         [](HDRPositionPicker &p) {
             p.mousePress(0.7f, 0.2f);
             p.mouseRelease(0.7f, 0.2f);
         }},
        {"position typed", POSITION, set.m_aPositions[0], [](HDRPositionPicker &p) { p.SpinBox(1)->setValue(17); }},
        {"line drag", LINE, set.m_aLines[0],
         [](HDRPositionPicker &p) {
             // Moving onto 0.6, 0.45 (the line's second end in the catalogue) before dragging
             // makes the drag take that end.
             p.mouseMove(0.6f, 0.45f);
             p.mouseDrag(0.9f, 0.1f);
             p.mouseRelease(0.9f, 0.1f);
         }},
        {"curve preset", SPLINE, set.m_aSplines[0], [](HDRPositionPicker &p) { p.EffectComboBox()->setCurrentIndex(5); }},
        {"curve drag", SPLINE, set.m_aSplines[0],
         [](HDRPositionPicker &p) {
             // The mouse y is 1 minus the stored y. Point 2 comes from the preset chosen by the
             // previous entry, so the order of the entries matters.
             p.mouseMove(p.Values()[4], 1.0f - p.Values()[5]); // point 2
             p.mouseDrag(0.45f, 0.5f);
             p.mouseRelease(0.45f, 0.5f);
         }},
        {"colour typed", COLOUR, set.m_aColors[0], [](HDRPositionPicker &p) { p.SpinBox(0)->setValue(3); }},
        {"geometry set", GEOMETRY, set.m_aGeometries[0],
         [](HDRPositionPicker &p) {
             // The first argument, 2, is checked after the loop at index 24 of the stored geometry
             // values.
             p.SetGeometry(2, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 3);
             p.ForceValueUpdate();
         }},
    };
    QSignalSpy recalculate(m_pDock.get(), &HDRPostProcessingDockWidget::updateCurrentPostProcessing);
    for (const Edit &e : edits) {
        SCOPED_TRACE(e.what);
        // Cleared every round, so each edit must set the flag on its own.
        m_Chain.m_bChanged = false;
        const int before = recalculate.count();
        // A copy of all 256 values, used below to prove that the edit changed the stored
        // parameter.
        std::vector<float> old(stored(0, e.parameter), stored(0, e.parameter) + 256);
        e.edit(*e.picker);
        EXPECT_EQ(recalculate.count(), before + 1);
        EXPECT_TRUE(m_Chain.m_bChanged);
        EXPECT_NE(std::vector<float>(stored(0, e.parameter), stored(0, e.parameter) + 256), old);
        expectValues(stored(0, e.parameter), e.picker);

        m_Chain.m_bChanged = false;
        // Sending the same values again asks for one more recalculation but must not mark the
        // chain changed.
        e.picker->ForceValueUpdate();
        EXPECT_EQ(recalculate.count(), before + 2);
        EXPECT_FALSE(m_Chain.m_bChanged);
    }
    EXPECT_EQ(stored(0, GEOMETRY)[24], 2.0f);

    // With its row unchecked the operator still takes the edit: 0.1 is stored, but nothing is
    // marked changed or recalculated.
    m_pDock->ChainList()->item(0)->setCheckState(Qt::Unchecked);
    const int before = recalculate.count();
    m_Chain.m_bChanged = false;
    set.m_aPositions[0]->mousePress(0.1f, 0.9f);
    set.m_aPositions[0]->mouseRelease(0.1f, 0.9f);
    EXPECT_EQ(stored(0, POSITION)[0], 0.1f);
    EXPECT_FALSE(m_Chain.m_bChanged);
    EXPECT_EQ(recalculate.count(), before);
}

// Two entries of one operator share the page: selecting one loads its
// values into the pickers without any edit being reported.
TEST_F(DockPickers, SelectingLoadsThePickersQuietly)
{
    addOperator();
    addOperator();
    // Row 0 is selected first, so the later switch to row 1 is a real change of selection.
    m_pDock->ChainList()->setCurrentRow(0);
    // The second operator is edited directly in the chain, bypassing the pickers, so only loading
    // can bring these values into them.
    SOperator &second = m_Chain.m_vecOperators[1];
    second.m_vecParameters[POSITION].m_pfValues[0] = 0.7f;
    second.m_vecParameters[POSITION].m_pfValues[1] = 0.2f;
    float *line = second.m_vecParameters[LINE].m_pfValues;
    line[0] = 0.1f, line[1] = 0.1f, line[2] = 0.9f, line[3] = 0.8f;
    // "eSplEffect shadows" within 0.05
    const float shadows[12] = {0, 1, 0.2f, 0.78f, 0.4f, 0.22f, 0.6f, 0.04f, 0.8f, 0.02f, 1, 0};
    // These points are close to the preset but not equal to it, and loading must still choose
    // combo index 4 for them.
    std::copy(shadows, shadows + 12, second.m_vecParameters[SPLINE].m_pfValues);
    float *colour = second.m_vecParameters[COLOUR].m_pfValues;
    // Indices 2 to 4 hold the colour. Loaded, they become 0.2*255=51, 0.4*255=102 and 0.6*255=153
    // in the three spin boxes.
    colour[2] = 0.2f, colour[3] = 0.4f, colour[4] = 0.6f;
    second.m_vecParameters[GEOMETRY].m_pfValues[8] = 1.0f;
    second.m_vecParameters[GEOMETRY].m_pfValues[15] = 0.75f;

    const auto &set = page();
    QSignalSpy recalculate(m_pDock.get(), &HDRPostProcessingDockWidget::updateCurrentPostProcessing);
    // Spies on the pickers' own signal prove that loading emits no edit from them.
    QSignalSpy colourEdits(set.m_aColors[0], &HDRPositionPicker::valueUpdated);
    QSignalSpy curveEdits(set.m_aSplines[0], &HDRPositionPicker::valueUpdated);
    m_Chain.m_bChanged = false;
    m_pDock->ChainList()->setCurrentRow(1);
    EXPECT_EQ(set.m_aPositions[0]->Values()[0], 0.7f);
    EXPECT_EQ(set.m_aPositions[0]->Values()[1], 0.2f);
    EXPECT_EQ(set.m_aLines[0]->Values()[2], 0.9f);
    EXPECT_EQ(set.m_aSplines[0]->Values()[3], 0.78f);
    EXPECT_EQ(set.m_aSplines[0]->EffectComboBox()->currentIndex(), 4);
    EXPECT_EQ(set.m_aColors[0]->SpinBox(0)->value(), 51);
    EXPECT_EQ(set.m_aColors[0]->SpinBox(1)->value(), 102);
    EXPECT_EQ(set.m_aColors[0]->SpinBox(2)->value(), 153);
    EXPECT_EQ(set.m_aGeometries[0]->Values()[15], 0.75f);
    EXPECT_EQ(recalculate.count(), 0);
    EXPECT_EQ(colourEdits.count(), 0);
    EXPECT_EQ(curveEdits.count(), 0);
    EXPECT_FALSE(m_Chain.m_bChanged);
    EXPECT_FALSE(set.m_aPositions[0]->Box()->pixmap().isNull());

    // Row 0 still holds the defaults, so its geometry value at index 15 is 0 again and the spline
    // combo returns to index 3.
    m_pDock->ChainList()->setCurrentRow(0);
    EXPECT_EQ(set.m_aPositions[0]->Values()[0], 0.3f);
    EXPECT_EQ(set.m_aSplines[0]->EffectComboBox()->currentIndex(), 3);
    EXPECT_EQ(set.m_aGeometries[0]->Values()[15], 0.0f);
    EXPECT_EQ(recalculate.count(), 0);
}

// An operator of this page whose parameters do not match it (an older or
// edited preset) takes no picker edit.
TEST_F(DockPickers, MismatchedParametersTakeNoPickerEdit)
{
    // A copy of catalogue entry 0 whose eight parameters are replaced below by two sliders, each
    // holding 0.25 first.
    SOperator op = m_pDock->CatalogueOperator(0);
    SParameter slider;
    slider.m_pfValues[0] = 0.25f;
    op.m_vecParameters = {slider, slider}; // a slider where the position belongs
    m_Chain.m_vecOperators.append(op);
    // Set again so that the dock takes in the operator appended after SetUp.
    m_pDock->SetCurrentPostProcessing(&m_Chain);
    QSignalSpy recalculate(m_pDock.get(), &HDRPostProcessingDockWidget::updateCurrentPostProcessing);
    const auto &set = page();
    // Three kinds of picker each try to write into the mismatched operator.
    set.m_aPositions[0]->mousePress(0.9f, 0.9f);
    set.m_aPositions[0]->mouseRelease(0.9f, 0.9f);
    set.m_aGeometries[0]->ForceValueUpdate();
    set.m_aColors[0]->SpinBox(0)->setValue(9);
    // No parameter is added, retyped or changed, and no recalculation is asked for.
    ASSERT_EQ(m_Chain.m_vecOperators[0].m_vecParameters.size(), 2);
    for (const SParameter &p : m_Chain.m_vecOperators[0].m_vecParameters) {
        EXPECT_EQ(p.m_eType, SParameter::SLIDER);
        EXPECT_EQ(p.m_pfValues[0], 0.25f);
        EXPECT_EQ(p.m_pfValues[1], 0.0f);
    }
    EXPECT_EQ(recalculate.count(), 0);
}

// Showing a chain fits the picture pickers to the current picture; colour
// pickers keep their disc.
TEST_F(DockPickers, ChainOnAPortraitPicture)
{
    CExposureSeries series;
    series.m_iWidth = 300;
    series.m_iHeight = 400;
    addOperator();
    m_pDock->SetCurrentPostProcessing(&m_Chain);
    const auto &set = page();
    // The four picture pickers get the same box height and all point at the chain.
    for (HDRPositionPicker *p : {set.m_aPositions[0], set.m_aLines[0], set.m_aSplines[0], set.m_aGeometries[0]}) {
        EXPECT_EQ(p->Box()->height(), 349);
        EXPECT_EQ(p->PostProcessing(), &m_Chain);
    }
    // The spin box range is the 300-pixel width, and its value 90 is the catalogue x of 0.3 times
    // 300.
    EXPECT_EQ(set.m_aPositions[0]->SpinBox(0)->maximum(), 300);
    EXPECT_EQ(set.m_aPositions[0]->SpinBox(0)->value(), 90);
    // The colour picker's box keeps its own height and holds no chain.
    EXPECT_EQ(set.m_aColors[0]->Box()->height(), 262);
    EXPECT_EQ(set.m_aColors[0]->PostProcessing(), nullptr);
}

// A picture of three shipped pages with their pickers over a gradient, kept
// in the build tree for a look.
TEST(DockPickerPages, ScreenshotOfPickerPages)
{
    // The engine's start draws the colour disc the colour pickers show.
    QTemporaryDir textures;
    // Initialised with an empty temporary directory and released at the end of the test.
    MP_UI_Init(textures.path().toUtf8().constData(), 2);
    CExposureSeries series;
    series.m_iWidth = 400;
    series.m_iHeight = 300;
    series.m_iPreviewWidth = 80;
    series.m_iPreviewHeight = 60;
    ASSERT_TRUE(series.CreateBuffer());
    // Fills the 80 x 60 preview with three uint16 channels per pixel: red rises with x, green with
    // y, and blue starts at 30000. The largest values, 63200, 59000 and 45800, fit in 16 bits.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) {
            uint16_t *p = series.m_pusPreviewBuffer + (y * 80 + x) * 3;
            p[0] = static_cast<uint16_t>(x * 800);
            p[1] = static_cast<uint16_t>(y * 1000);
            p[2] = static_cast<uint16_t>(30000 + x * 200);
        }
    HDRPostProcessingDockWidget dock("Expertenmodus", nullptr);
    CPostProcessing chain;
    dock.SetCurrentPostProcessing(&chain);
    dock.show();
    QList<QPixmap> shots;
    // Each kernel is looked up by name. k keeps the last match, and stays -1 if the shipped
    // catalogue lacks it.
    for (const char *kernel : {"MP_calcPixelVignette", "MP_calcPixelSepia", "MP_calcPixelTiltColor"}) {
        int k = -1;
        for (int i = 0; i < dock.CatalogueCount(); ++i)
            if (dock.CatalogueOperator(i).m_strKernel == kernel)
                k = i;
        ASSERT_GE(k, 0) << kernel;
        // Adding the operator makes its page current, which the next assertion checks before the
        // grab.
        dock.addNewOperator(dock.CatalogueItem(k));
        QWidget *page = dock.PageStack()->widget(k);
        ASSERT_EQ(dock.PageStack()->currentWidget(), page);
        // Handles pending events so the page is laid out before it is grabbed.
        QCoreApplication::processEvents();
        shots.append(page->grab());
        EXPECT_GT(page->height(), 262) << kernel;
    }
    // The shots are placed side by side: their widths add up and the height is that of the
    // tallest.
    int width = 0, height = 0;
    for (const QPixmap &p : shots) {
        width += p.width();
        height = std::max(height, p.height());
    }
    QPixmap all(width, height);
    all.fill(Qt::darkGray);
    QPainter painter(&all);
    int x = 0;
    for (const QPixmap &p : shots) {
        painter.drawPixmap(x, 0, p);
        x += p.width();
    }
    painter.end();
    // Saved under a relative name, so the file lands in the working directory of the test run.
    EXPECT_TRUE(all.save(QStringLiteral("dock_picker_pages.png")));
    MP_UI_Release();
}
