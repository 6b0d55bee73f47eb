// The dock's assistant panels driven through their slots: greyscale, light
// effect, structure, mood, optimizer and web animation, and what the
// project keys read and write of them.
#include "tests/gui/postprocessing/docktestsupport.h"

#include "engine/MP_calc.h"
#include "gui/base/hdrslider.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

namespace {

// Fixture for the assistant panels: a one-operator catalogue keeps the dock light, and a spy on
// updateCurrentPostProcessing counts every recalculation the panels push, so each test can check
// both the widgets and how often the chain was recomputed.
class DockPanels : public DockTest
{
protected:
    // The catalogue text is set before DockTest::SetUp because the dock is built there; written
    // later, the dock would already have read the shipped catalogue.
    void SetUp() override
    {
        // The panels need no catalogue; a small one keeps the dock quick.
        useCatalogueText(m_Dir.path(), R"(<operators><operator visible="1" version="0" name="Vignette"
            kernel="MP_calcPixelVignette" type="exposure"><slider name="Stärke" min="0" max="100" default="0.5"/>
            </operator></operators>)");
        DockTest::SetUp();
        // Created only after the base SetUp, so signals sent while the dock is built are not
        // counted and Recalculations() starts at zero in every test.
        m_pSpy = std::make_unique<QSignalSpy>(m_pDock.get(), &HDRPostProcessingDockWidget::updateCurrentPostProcessing);
    }
    void TearDown() override
    {
        // The spy is dropped before the base teardown, then the catalogue path, the animation hook
        // and the two engine modes the tests change are put back, so the next test starts from
        // multiple mode 0 and stencil copy mode 1.
        m_pSpy.reset();
        DockTest::TearDown();
        // Points the catalogue back at the shipped resource that the other dock fixtures expect.
        HDRPostProcessingDockWidget::s_strCatalogueFile = QStringLiteral(":/operators/PPOperators.xml");
        HDRPostProcessingDockWidget::s_fnCalcAnimation = nullptr;
        MP_UI_SetTonemappingMultipleMode(0);
        MP_UI_SetPPStencilCopyMode(1);
    }
    // Emissions of updateCurrentPostProcessing since SetUp; tests compare it either with a fixed
    // count or with a value taken just before an action.
    int Recalculations() const { return static_cast<int>(m_pSpy->count()); }
    // The mood sliders as floats in slider order, for comparing with whole expected vectors.
    std::vector<float> Mood()
    {
        std::vector<float> v;
        for (int i = 0; i < HDRPostProcessingDockWidget::EMOTION_SCALES; ++i)
            v.push_back(dock().EmotionSlider(i)->GetValueF());
        return v;
    }
    // v must hold at least EMOTION_SCALES values. Only the sliders are set: after SetMood and one
    // button click the tests expect a count of exactly 1.
    void SetMood(const std::vector<float> &v)
    {
        for (int i = 0; i < HDRPostProcessingDockWidget::EMOTION_SCALES; ++i)
            dock().EmotionSlider(i)->SetValueF(v[static_cast<size_t>(i)]);
    }
    // Sets the first sliders in the order given, then calls structureSliderChanged once, as a
    // user's move would; this is what stores the values in the active type's remembered row.
    void SetStrengths(std::initializer_list<int> percent)
    {
        int i = 0;
        for (int p : percent)
            dock().StructureSlider(i++)->SetValueInt(p);
        dock().structureSliderChanged();
    }
    // The four structure strengths as percent, 0..100.
    std::vector<int> Strengths()
    {
        std::vector<int> v;
        for (int i = 0; i < 4; ++i)
            v.push_back(dock().StructureSlider(i)->GetValueInt());
        return v;
    }

    QTemporaryDir m_Dir;
    std::unique_ptr<QSignalSpy> m_pSpy;
};

// Fed to the setters to check that a non-number leaves the shown value alone.
const float NaN = std::numeric_limits<float>::quiet_NaN();

} // namespace

// ---- Greyscale and light effect ----------------------------------------------------

TEST_F(DockPanels, FilterButtonsSetHueAndIntensityAndReachTheChain)
{
    // Button 0 is plain greyscale (intensity 0); buttons 1..7 set intensity 100 with hues 0, 30,
    // 60, 120, 180, 240 and 300.
    const struct
    {
        int button;
        int hue;
        int intensity;
    } cases[] = {{0, 180, 0}, {1, 0, 100}, {2, 30, 100}, {3, 60, 100}, {4, 120, 100},
                 {5, 180, 100}, {6, 240, 100}, {7, 300, 100}};
    for (const auto &c : cases) {
        const int before = Recalculations();
        dock().FarbfilterButton(c.button)->click();
        EXPECT_EQ(dock().GreyScaleHueSlider()->GetValueInt(), c.hue) << c.button;
        EXPECT_EQ(dock().GreyScaleIntensitySlider()->GetValueInt(), c.intensity) << c.button;
        // The chain stores hue as a fraction of 360 and intensity over 300: hue 240 gives 0.6667,
        // intensity 100 gives 0.3333.
        EXPECT_FLOAT_EQ(m_Chain.GetGreyScaleColor(), c.hue / 360.0f) << c.button;
        EXPECT_FLOAT_EQ(m_Chain.GetGreyScaleSaturation(), c.intensity / 300.0f) << c.button;
        EXPECT_EQ(Recalculations(), before + 1);
        EXPECT_TRUE(m_Chain.m_bChanged && m_Chain.m_bGlobalChange);
    }
    // A chain made current later takes the panel's values.
    CPostProcessing other;
    // The loop ended on button 7, so the new chain receives 300/360 and 100/300 when it is made
    // current.
    dock().SetCurrentPostProcessing(&other);
    EXPECT_FLOAT_EQ(other.GetGreyScaleColor(), 300.0f / 360.0f);
    EXPECT_FLOAT_EQ(other.GetGreyScaleSaturation(), 100.0f / 300.0f);
    EXPECT_FALSE(dock().GreyScaleBox()->isVisibleTo(&dock()));
}

// Three exclusive buttons map to engine modes 0..2; only a real change recalculates.
TEST_F(DockPanels, LightEffectButtonsFollowAndSetTheEngineMode)
{
    EXPECT_EQ(MP_UI_GetTonemappingMultipleMode(), 0);
    EXPECT_TRUE(dock().TonemappingMultipleButton(0)->isChecked());
    dock().TonemappingMultipleButton(1)->click();
    EXPECT_EQ(MP_UI_GetTonemappingMultipleMode(), 1);
    EXPECT_EQ(Recalculations(), 1);
    // Clicked again while checked: stays checked, nothing recalculated.
    dock().TonemappingMultipleButton(1)->click();
    EXPECT_TRUE(dock().TonemappingMultipleButton(1)->isChecked());
    EXPECT_FALSE(dock().TonemappingMultipleButton(0)->isChecked());
    EXPECT_EQ(Recalculations(), 1);
    dock().TonemappingMultipleButton(2)->click();
    EXPECT_EQ(MP_UI_GetTonemappingMultipleMode(), 2);
    EXPECT_FALSE(dock().TonemappingMultipleButton(1)->isChecked());

    // The reverse direction: modes outside 0..2, here 3 and -1, check button 0.
    const struct
    {
        int mode;
        int checked;
    } modes[] = {{1, 1}, {2, 2}, {0, 0}, {3, 0}, {-1, 0}};
    for (const auto &m : modes) {
        MP_UI_SetTonemappingMultipleMode(m.mode);
        dock().setTonemappingMultipleButtonStateByMode();
        for (int b = 0; b < 3; ++b)
            EXPECT_EQ(dock().TonemappingMultipleButton(b)->isChecked(), b == m.checked) << m.mode;
    }
    EXPECT_EQ(dock().TonemappingMultipleButton(0)->text(), QString::fromUtf8("Tageslicht"));
}

// ---- Structure -----------------------------------------------------------------------

TEST_F(DockPanels, StructureStartsWithoutTypeAndHiddenSliders)
{
    // StructureRecover(type, slider) gives 1.0 for a row nothing has been stored in, here type 10,
    // slider 3.
    EXPECT_EQ(dock().getStructureType(), 0);
    EXPECT_TRUE(dock().StructureTypButton(0)->isChecked());
    EXPECT_FALSE(dock().StructureShowButton()->isEnabled());
    EXPECT_FALSE(dock().StructureZeroButton()->isEnabled());
    EXPECT_FALSE(dock().StructureSlider(0)->isVisibleTo(dock().StructureBox()));
    EXPECT_EQ(dock().StructureSmoothSlider()->GetValueInt(), 25);
    EXPECT_EQ(dock().StructureRecover(10, 3), 1.0f);
}

TEST_F(DockPanels, StructureTypesShowTheirClasses)
{
    // Types 1 and 6 show four classes; types 9 and 10 show three, with the fourth hidden; type 0
    // shows "leer" in white and hides all sliders.
    const struct
    {
        int type;
        const char *first;
        const char *third;
        bool fourth;
        int color0;
        int color3;
    } cases[] = {{1, "organisch", "Wolken/Nebel", true, 0x1FDF1F, 0xDF1FDF},
                 {6, "Sand/Steine", "Himmel/Wolken", true, 0xDF8F1F, 0xDF1FDF},
                 {9, "Lichter", "Schatten", false, 0xDFDF7F, 0x0F0F0F},
                 {10, "kräftige Farbe", "gringe Farbe", false, 0xDF1F1F, 0x0F0F0F},
                 {0, "leer", "leer", false, 0xFFFFFF, 0xFFFFFF}};
    for (const auto &c : cases) {
        dock().setStructureType(c.type);
        EXPECT_EQ(dock().getStructureType(), c.type);
        EXPECT_EQ(dock().StructureSlider(0)->NameLabel()->text(), QString::fromUtf8(c.first)) << c.type;
        EXPECT_EQ(dock().StructureSlider(2)->NameLabel()->text(), QString::fromUtf8(c.third)) << c.type;
        EXPECT_EQ(dock().StructureSlider(3)->isVisibleTo(dock().StructureBox()), c.fourth) << c.type;
        EXPECT_EQ(dock().StructureSlider(0)->isVisibleTo(dock().StructureBox()), c.type > 0) << c.type;
        EXPECT_EQ(dock().StructureColor(0), c.color0) << c.type;
        EXPECT_EQ(dock().StructureColor(3), c.color3) << c.type;
        EXPECT_EQ(dock().StructureFullButton()->isEnabled(), c.type > 0);
    }
    // setStructureType is the programmatic setter, so no case emits the update signal.
    EXPECT_EQ(Recalculations(), 0); // setting a type pushes nothing
}

TEST_F(DockPanels, StructureStrengthsAreRememberedPerType)
{
    dock().StructureTypButton(3)->click();
    SetStrengths({40, 60, 80, 100});
    dock().StructureTypButton(5)->click();
    // Type 5 has no stored row yet, so its strengths start at 100 each rather than keeping type
    // 3's values.
    EXPECT_EQ(Strengths(), (std::vector<int>{100, 100, 100, 100}));
    SetStrengths({10, 20, 30, 40});
    dock().StructureTypButton(3)->click();
    EXPECT_EQ(dock().getStructureType(), 3);
    EXPECT_EQ(Strengths(), (std::vector<int>{40, 60, 80, 100}));
    dock().StructureTypButton(5)->click();
    EXPECT_EQ(Strengths(), (std::vector<int>{10, 20, 30, 40}));
    // Strength changes mark the chain as changed for the whole picture, not for one operator.
    EXPECT_TRUE(m_Chain.m_bChanged && m_Chain.m_bGlobalChange);
}

// Clicking the active type keeps it, stores the sliders in row 0 and brings
// back the type's own row: values set by "zero" since are replaced.
TEST_F(DockPanels, ClickingTheActiveTypeReloadsItsRow)
{
    dock().StructureTypButton(4)->click();
    SetStrengths({50, 50, 50, 50});
    // Zero sets the sliders to 0 without writing type 4's row, which still holds 50 each.
    dock().StructureZeroButton()->click();
    EXPECT_EQ(Strengths(), (std::vector<int>{0, 0, 0, 0}));
    dock().StructureTypButton(4)->click();
    EXPECT_EQ(dock().getStructureType(), 4);
    EXPECT_TRUE(dock().StructureTypButton(4)->isChecked());
    EXPECT_EQ(Strengths(), (std::vector<int>{50, 50, 50, 50}));
    // Re-clicking type 4 wrote the zeroed sliders into row 0 before reloading row 4.
    EXPECT_EQ(dock().StructureRecover(0, 0), 0.0f);
}

TEST_F(DockPanels, ZeroAndFullButtonsDoNothingAtTheirEnd)
{
    // A fresh type starts at 100 each, so "full" below finds nothing to change and pushes nothing.
    dock().StructureTypButton(2)->click();
    const int afterType = Recalculations();
    dock().StructureFullButton()->click(); // all at 100 % already
    EXPECT_EQ(Recalculations(), afterType);
    dock().StructureZeroButton()->click();
    EXPECT_EQ(Strengths(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(Recalculations(), afterType + 1);
    dock().StructureZeroButton()->click();
    EXPECT_EQ(Recalculations(), afterType + 1);
    // Zero left type 2's row at its default 1.0.
    EXPECT_EQ(dock().StructureRecover(2, 0), 1.0f); // not remembered
}

TEST_F(DockPanels, StructureValuesFromOutsideAreKeptInRange)
{
    dock().setStructureType(4);
    // 11 is past the last type: every button ends unchecked and the type reads 0, as it does for
    // -1.
    dock().setStructureType(11);
    for (int t = 0; t < HDRPostProcessingDockWidget::STRUCTURE_TYPES; ++t)
        EXPECT_FALSE(dock().StructureTypButton(t)->isChecked()) << t;
    EXPECT_EQ(dock().getStructureType(), 0);
    dock().setStructureType(-1);
    EXPECT_EQ(dock().getStructureType(), 0);
    dock().setStructureSliderValues(0.4f, 0.3f, 0.2f, 0.1f, 0.6f);
    // Trace: the first call gives smooth 40 and strengths 30, 20, 10, 60. Here NaN and infinity
    // keep 40, 10 and 60, while 1.5 and -2 clamp to 100 and 0, giving 100, 0, 10, 60.
    dock().setStructureSliderValues(NaN, 1.5f, -2.0f, NaN, std::numeric_limits<float>::infinity());
    EXPECT_EQ(dock().StructureSmoothSlider()->GetValueInt(), 40);
    EXPECT_EQ(Strengths(), (std::vector<int>{100, 0, 10, 60}));
    EXPECT_EQ(Recalculations(), 0);
}

// ---- Mood ------------------------------------------------------------------------------

TEST_F(DockPanels, MoodStartsNeutralWithBothStrengthButtonsOff)
{
    // Index 1 is the neutral preset; 22 entries including index 0 for the user's own mood.
    EXPECT_EQ(dock().EmotionComboBox()->currentIndex(), 1);
    EXPECT_EQ(dock().EmotionComboBox()->count(), 22);
    EXPECT_EQ(Mood(), std::vector<float>(7, 0.5f));
    EXPECT_FALSE(dock().EmotionIncreaseButton()->isEnabled());
    EXPECT_FALSE(dock().EmotionDecreaseButton()->isEnabled());
    // Re-selecting index 1 and applying preset 1 onto already neutral sliders push no
    // recalculation.
    dock().EmotionComboBox()->setCurrentIndex(1);
    dock().SetEmotionValueByDefaultIndex(1, true);
    EXPECT_EQ(Recalculations(), 0);
}

TEST_F(DockPanels, MoodPresetsAndIndicesOutsideThem)
{
    dock().EmotionComboBox()->setCurrentIndex(14);
    EXPECT_EQ(Mood(), (std::vector<float>{0.9f, 0.5f, 0.25f, 0.55f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(Recalculations(), 1);
    // Indices outside the presets, 0 included, leave the sliders and the count as they are.
    for (int index : {0, 22, -1, 1000}) {
        dock().SetEmotionValueByDefaultIndex(index, true);
        EXPECT_EQ(Mood()[0], 0.9f) << index;
    }
    EXPECT_EQ(Recalculations(), 1);
    dock().EmotionComboBox()->setCurrentIndex(0); // "Benutzer" applies nothing
    EXPECT_EQ(Mood()[0], 0.9f);
    dock().EmotionResetButton()->click();
    EXPECT_EQ(dock().EmotionComboBox()->currentIndex(), 1);
    EXPECT_EQ(Mood(), std::vector<float>(7, 0.5f));
    EXPECT_EQ(Recalculations(), 2);
    // Already neutral, so the second reset pushes nothing.
    dock().EmotionResetButton()->click();
    EXPECT_EQ(Recalculations(), 2);
}

TEST_F(DockPanels, MoodStepsOfASixthStopAtTheEnd)
{
    SetMood({0.5f, 0.9f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f});
    // 0.9 plus a sixth is 1.067, stopped at 1.0; any manual step switches the combo to the user's
    // index 0.
    dock().EmotionRightButton(1)->click();
    EXPECT_EQ(Mood()[1], 1.0f);
    EXPECT_EQ(dock().EmotionComboBox()->currentIndex(), 0);
    EXPECT_EQ(Recalculations(), 1);
    // At the end of the scale, so no change and no recalculation.
    dock().EmotionRightButton(1)->click();
    EXPECT_EQ(Recalculations(), 1);
    dock().EmotionLeftButton(0)->click();
    EXPECT_NEAR(Mood()[0], 0.5f - 1.0f / 6.0f, 1e-5f);
    EXPECT_EQ(Recalculations(), 2);
}

TEST_F(DockPanels, MoodGetsStrongerAndWeaker)
{
    SetMood({0.5f, 0.9f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f});
    dock().SetEmotionIncreaseDecreaseButtonsEnabled();
    ASSERT_TRUE(dock().EmotionIncreaseButton()->isEnabled());
    // Increase moves the largest deviation, 0.4 on scale 1, to the end, 1.0, and then disables
    // itself.
    dock().EmotionIncreaseButton()->click();
    EXPECT_EQ(Mood(), (std::vector<float>{0.5f, 1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_FALSE(dock().EmotionIncreaseButton()->isEnabled());
    EXPECT_TRUE(dock().EmotionDecreaseButton()->isEnabled());

    dock().EmotionComboBox()->setCurrentIndex(14);
    // Preset 14 scaled by 0.75: deviation 0.4 becomes 0.3 (0.8) and -0.25 becomes -0.1875
    // (0.3125); the preset index is kept.
    dock().EmotionDecreaseButton()->click();
    EXPECT_EQ(dock().EmotionComboBox()->currentIndex(), 14);
    EXPECT_EQ(Mood()[0], 0.8f);
    EXPECT_EQ(Mood()[2], 0.3125f);
    // Beyond the end the strongest scale stops at it and the others keep
    // their proportion: deviations -0.6 and 0.3 become -0.5 and 0.25.
    SetMood({0.5f, 0.5f, 0.02f, 0.74f, 0.5f, 0.5f, 0.5f});
    dock().ChangeEmotionValuesByStrength(1.25f);
    EXPECT_EQ(Mood()[2], 0.0f);
    EXPECT_NEAR(Mood()[3], 0.75f, 1e-4f);
}

TEST_F(DockPanels, RandomMoodIsScaledBackToOneDeviation)
{
    // The draws of each seed, as the panel makes them.
    const auto draws = [](int seed) {
        MP_UI_SetRandomSeed(seed);
        std::vector<float> r;
        for (int i = 0; i < 7; ++i)
            r.push_back(static_cast<float>(MP_rand() & 0x7FFF) / 32767.0f);
        return r;
    };
    int strong = -1;
    // Looks for a seed among 1..99 whose seven draws deviate from 0.5 by more than 1.5 in total,
    // so the scaling back is really exercised.
    for (int seed = 1; seed < 100 && strong < 0; ++seed) {
        float sum = 0.0f;
        for (float r : draws(seed))
            sum += std::fabs(r - 0.5f);
        if (sum > 1.5f)
            strong = seed;
    }
    ASSERT_GE(strong, 0);
    const std::vector<float> r = draws(strong);
    float sum = 0.0f;
    for (float x : r)
        sum += std::fabs(x - 0.5f);
    // Reseeding before the click makes the panel draw the same values as r.
    MP_UI_SetRandomSeed(strong);
    dock().EmotionRandomButton()->click();
    float after = 0.0f;
    for (int i = 0; i < 7; ++i) {
        // Each draw is rescaled by the total deviation: with a sum of 2, a draw of 0.9 becomes 0.5
        // + 0.4/2 = 0.7; the new deviations add up to 1.
        EXPECT_NEAR(Mood()[static_cast<size_t>(i)], 0.5f + (r[static_cast<size_t>(i)] - 0.5f) / sum, 2e-5f) << i;
        after += std::fabs(Mood()[static_cast<size_t>(i)] - 0.5f);
    }
    EXPECT_NEAR(after, 1.0f, 1e-3f);
    EXPECT_EQ(dock().EmotionComboBox()->currentIndex(), 0);
    EXPECT_EQ(Recalculations(), 1);
}

TEST_F(DockPanels, MovingAMoodSliderSelectsTheUsersMood)
{
    dock().EmotionComboBox()->setCurrentIndex(5);
    dock().EmotionSlider(3)->TriggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(dock().EmotionComboBox()->currentIndex(), 0);
    // One recalculation for the preset, one for the slider step that switched to the user's mood.
    EXPECT_EQ(Recalculations(), 2);
}

TEST_F(DockPanels, MoodGrooveShowsTheStretchFromTheMiddle)
{
    HDRSlider *slider = dock().EmotionSlider(0);
    const auto groove = [slider] { return slider->InnerSlider()->styleSheet(); };
    // The neutral groove has a light band one thousandth wide at the middle; stops are written
    // with six decimals.
    EXPECT_TRUE(groove().contains("stop:0.499000 #5f5f5f, stop:0.500000 #bfbfbf, stop:0.501000 #5f5f5f"));
    slider->SetValueF(1.0f);
    dock().SetEmotionSliderStylesheet(slider);
    EXPECT_TRUE(groove().contains("stop:0.499000 #5f5f5f, stop:0.500000 #bfbfbf, stop:0.975000 #bfbfbf, "
                                  "stop:0.976000 #5f5f5f"))
        << groove().toStdString();
    // A null slider is accepted; the call only has to return.
    dock().SetEmotionSliderStylesheet(nullptr);
}

// ---- Optimizer ----------------------------------------------------------------------

TEST_F(DockPanels, OptimizerSliderStylesheets)
{
    // The light band runs from the lower value to the higher one with one-thousandth dark edges;
    // when a is above b the band is #9f9f9f instead of #bfbfbf.
    const struct
    {
        float a;
        float b;
        const char *groove;
    } cases[] = {
        {0.7f, 0.99f,
         "stop:0 #5f5f5f, stop:0.699000 #5f5f5f, stop:0.700000 #bfbfbf, stop:0.990000 #bfbfbf, stop:0.991000 #5f5f5f, "
         "stop:1 #5f5f5f"},
        {0.3f, 0.2f,
         "stop:0 #5f5f5f, stop:0.199000 #5f5f5f, stop:0.200000 #9f9f9f, stop:0.300000 #9f9f9f, stop:0.301000 #5f5f5f, "
         "stop:1 #5f5f5f"},
        {0.5f, 0.5f, "stop:0 #5f5f5f, stop:0.499000 #5f5f5f, stop:0.500000 #bfbfbf, stop:0.501000 #5f5f5f, stop:1 #5f5f5f"}};
    for (const auto &c : cases)
        EXPECT_EQ(HDRPostProcessingDockWidget::CalcOptimizeSliderStylesheet(c.a, c.b).toStdString(), c.groove);
}

TEST_F(DockPanels, OptimumAndTrendPlaceTheSlider)
{
    HDRSlider *slider = dock().OptimizeSlider(1);
    slider->SetValueF(1.0f);
    // Trend is slider minus optimum: 1.0 against a start optimum of 0.5 gives 0.5, and 0.9 below
    // gives 0.4.
    dock().optimizeGammaSliderChanged(); // trend 0.5 from the start optimum
    EXPECT_FLOAT_EQ(dock().GetOptimizeTrend(EOptimizeRow::Gamma), 0.5f);
    slider->SetValueF(0.9f);
    dock().optimizeGammaSliderChanged();
    EXPECT_NEAR(dock().GetOptimizeTrend(EOptimizeRow::Gamma), 0.4f, 1e-6f);
    // New optimum 0.7 plus trend 0.4 is 1.1, shown at 100 with the centre mark at 70.
    dock().SetOptimizeGammaSliderValueF(0.7f);
    EXPECT_EQ(slider->GetValueInt(), 100);
    EXPECT_EQ(slider->GetCenterValueInt(), 70);
    EXPECT_TRUE(slider->InnerSlider()->styleSheet().contains(
        "stop:0 #5f5f5f, stop:0.699000 #5f5f5f, stop:0.700000 #bfbfbf, stop:0.990000 #bfbfbf, stop:0.991000 #5f5f5f, "
        "stop:1 #5f5f5f"));

    HDRSlider *colour = dock().OptimizeSlider(3);
    colour->SetValueF(0.4f);
    // Colour's start optimum is 0.5, so 0.4 gives trend -0.1; optimum 0.3 then places the slider
    // at 20.
    dock().optimizeColorSliderChanged(); // trend -0.1
    dock().SetOptimizeColorSliderValueF(0.3f);
    EXPECT_EQ(colour->GetValueInt(), 20);
    EXPECT_TRUE(colour->InnerSlider()->styleSheet().contains("stop:0.200000 #9f9f9f, stop:0.300000 #9f9f9f"));
    // An optimum that is not a number keeps the one shown.
    dock().SetOptimizeColorSliderValueF(NaN);
    EXPECT_FLOAT_EQ(dock().OptimizeOptimum(3), 0.3f);
    EXPECT_EQ(colour->GetValueInt(), 20);
    // The count of 3 matches the three slider-changed calls.
    EXPECT_EQ(Recalculations(), 3);
}

TEST_F(DockPanels, CheckingARowResetsItsTrend)
{
    HDRSlider *slider = dock().OptimizeSlider(0);
    slider->SetValueF(0.8f);
    // 0.8 against the denoise optimum gives a nonzero trend; 0.6 later gives 0.1.
    dock().optimizeDenoiseSliderChanged();
    ASSERT_NE(dock().GetOptimizeTrend(EOptimizeRow::DeNoise), 0.0f);
    dock().OptimizeButton(0)->click();
    EXPECT_TRUE(dock().IsOptimizeChecked(EOptimizeRow::DeNoise));
    EXPECT_EQ(dock().GetOptimizeTrend(EOptimizeRow::DeNoise), 0.0f);
    EXPECT_EQ(slider->GetValueInt(), 80); // until the next optimum
    slider->SetValueF(0.6f);
    dock().optimizeDenoiseSliderChanged();
    dock().OptimizeButton(0)->click(); // unchecking keeps the trend
    EXPECT_NEAR(dock().GetOptimizeTrend(EOptimizeRow::DeNoise), 0.1f, 1e-6f);
    // Two slider changes and two clicks.
    EXPECT_EQ(Recalculations(), 4);
}

// The all-on and all-off buttons recalculate once each but check no row; nor does
// SetAllOptimizerButtonsActive.
TEST_F(DockPanels, AllButtonsOnlyRecalculate)
{
    dock().OptimizeAllActiveButton()->click();
    dock().OptimizeAllInActiveButton()->click();
    dock().SetAllOptimizerButtonsActive();
    for (int r = 0; r < HDRPostProcessingDockWidget::OPTIMIZER_ROWS; ++r)
        EXPECT_FALSE(dock().OptimizeButton(r)->isChecked()) << r;
    EXPECT_EQ(Recalculations(), 2);
    // With no stored trend the reader gives 0.
    EXPECT_EQ(dock().GetSingleTrendFromSettings("OptimizerGammaTrend"), 0.0f);
}

// ---- Corrections and web animation ----------------------------------------------------

TEST_F(DockPanels, StencilToggleSetsTheCopyMode)
{
    // Checked at start, matching the copy mode 1 that TearDown restores.
    EXPECT_TRUE(dock().StencilActiveButton()->isChecked());
    dock().StencilActiveButton()->click();
    EXPECT_EQ(MP_UI_GetPPStencilCopyMode(), 0);
    EXPECT_EQ(Recalculations(), 1);
    dock().StencilActiveButton()->click();
    EXPECT_EQ(MP_UI_GetPPStencilCopyMode(), 1);
}

TEST_F(DockPanels, WebAnimationHandsTheTenArguments)
{
    std::vector<std::pair<bool, HDRPostProcessingDockWidget::SAnimationRequest>> calls;
    // The hook records each request instead of rendering an animation.
    HDRPostProcessingDockWidget::s_fnCalcAnimation = [&calls](bool video, const auto &request) {
        calls.emplace_back(video, request);
    };
    EXPECT_EQ(dock().WebAnimQualitySlider()->GetValueInt(), 80);
    dock().WebAnimSaveButton()->click(); // empty title and author
    dock().WebAnimQualitySlider()->SetValueF(0.0f);
    dock().WebAnimTitleEdit()->setText(QString::fromUtf8("Hafen"));
    dock().WebAnimAuthorEdit()->setText(QString::fromUtf8("Jörg"));
    dock().WebAnimSaveButton()->click();
    dock().WebAnimQualitySlider()->SetValueF(1.0f);
    dock().webAnimVideoSaveButtonClicked();
    ASSERT_EQ(calls.size(), 3u);
    // Quality runs from 10 at slider 0.0 to 100 at 1.0; the default shows 80.
    const int qualities[3] = {80, 10, 100};
    for (size_t i = 0; i < calls.size(); ++i) {
        const auto &r = calls[i].second;
        // Only the video slot sets the first argument.
        EXPECT_EQ(calls[i].first, i == 2);
        EXPECT_FALSE(r.m_bMetadata);
        EXPECT_EQ(r.m_iUnused, 1);
        EXPECT_EQ(r.m_iQuality, qualities[i]);
        EXPECT_EQ(r.m_iWidth + r.m_iFocalFlags + r.m_iLightFlags + r.m_iRotationFlags + r.m_iStereoMode, 0);
    }
    EXPECT_TRUE(calls[0].second.m_sAuthor.isEmpty() && calls[0].second.m_sTitle.isEmpty());
    EXPECT_EQ(calls[1].second.m_sAuthor, QString::fromUtf8("Jörg"));
    EXPECT_EQ(calls[1].second.m_sTitle, QString::fromUtf8("Hafen"));
}

// ---- Project keys --------------------------------------------------------------------

TEST_F(DockPanels, ProjectKeysReadTheWidgets)
{
    QTemporaryDir dir;
    QSettings out(dir.path() + "/p.ini", QSettings::IniFormat);
    dock().FarbfilterButton(6)->click();
    dock().StructureTypButton(7)->click();
    SetStrengths({40, 60, 80, 20});
    dock().OptimizeButton(4)->click();
    dock().OptimizeSlider(2)->SetValueF(0.75f);
    dock().optimizeContrastSliderChanged();
    dock().TonemappingMultipleButton(2)->click();
    dock().SaveProject(out, QString());
    out.beginGroup("PostProcessingDock");
    // Button 6 gave hue 240, stored as 240/360.
    EXPECT_FLOAT_EQ(out.value("GreyScaleColor").toFloat(), 240.0f / 360.0f);
    EXPECT_FLOAT_EQ(out.value("GreyScaleSaturation").toFloat(), 100.0f / 300.0f);
    EXPECT_EQ(out.value("TonemappingMultipleMode").toInt(), 2);
    EXPECT_EQ(out.value("StructureDetectionTyp").toInt(), 7);
    // Each strength is stored as a fraction: slider 4 at 20 gives 0.2, and type 7's row holds 0.6
    // for slider 2 while untouched type 6 keeps 1.0.
    EXPECT_FLOAT_EQ(out.value("StructureDetectionValue4").toFloat(), 0.2f);
    EXPECT_FLOAT_EQ(out.value("StructureDetectionRecoverTyp7/Value2").toFloat(), 0.6f);
    EXPECT_FLOAT_EQ(out.value("StructureDetectionRecoverTyp6/Value2").toFloat(), 1.0f);
    EXPECT_FLOAT_EQ(out.value("StructureDetectionValueSmooth").toFloat(), 0.25f);
    EXPECT_TRUE(out.value("OptimizerSharpenChecked").toBool());
    EXPECT_FALSE(out.value("OptimizerDeNoiseChecked").toBool());
    // 0.75 against the contrast start optimum of 0.5 gives trend 0.25.
    EXPECT_FLOAT_EQ(out.value("OptimizerContrastTrend").toFloat(), 0.25f);
    out.endGroup();

    // Loading puts light effect and structure back to their start and takes
    // the greyscale values, out-of-range ones kept in range.
    QSettings in(dir.path() + "/q.ini", QSettings::IniFormat);
    // 7.5 is clamped to 1, shown as hue 360; "nan" reads as 0 intensity; type 11 falls back to 0
    // with strengths at 100.
    in.setValue("PostProcessingDock/GreyScaleColor", 7.5);
    in.setValue("PostProcessingDock/GreyScaleSaturation", "nan");
    in.setValue("PostProcessingDock/StructureDetectionTyp", 11);
    dock().LoadProject(in, QString());
    EXPECT_EQ(dock().GreyScaleHueSlider()->GetValueInt(), 360);
    EXPECT_EQ(dock().GreyScaleIntensitySlider()->GetValueInt(), 0);
    EXPECT_EQ(MP_UI_GetTonemappingMultipleMode(), 0);
    EXPECT_TRUE(dock().TonemappingMultipleButton(0)->isChecked());
    EXPECT_FALSE(dock().TonemappingMultipleButton(2)->isChecked());
    EXPECT_EQ(dock().getStructureType(), 0);
    EXPECT_TRUE(dock().StructureTypButton(0)->isChecked());
    EXPECT_EQ(Strengths(), (std::vector<int>{100, 100, 100, 100}));
    EXPECT_EQ(dock().StructureSmoothSlider()->GetValueInt(), 25);
    EXPECT_TRUE(dock().OptimizeButton(4)->isChecked()); // optimizer keys are not read
}
