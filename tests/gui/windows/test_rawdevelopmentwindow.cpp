// The loading-parameters window on its own: its start state against the
// model's defaults, the rows with one choice, the white balance, the
// "Fenster immer anzeigen" file, opening and closing, and the model reading
// the window through IImportSettings.

#include "gui/windows/hdrrawdevelopmentwindow.h"

#include "engine/MP_calc.h"
#include "engine/imaging/diagrams.h"
#include "gui/base/hdrinfodockwidget.h"
#include "gui/base/hdrslider.h"
#include "model/exposure.h"
#include "model/exposureseries.h"
#include "model/rescaling.h"
#include "tests/model/test_model_support.h"
#include "tests/support/testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// ALL_GROUPS holds the six checkable groups in a fixed order. GroupStatesAreSwitchedOffAndPutBack
// pairs its six-entry states array with this order by index, so a new group needs a new entry
// there as well.
const EImportGroup ALL_GROUPS[] = {EImportGroup::ColorSpace,       EImportGroup::WhiteBalance,
                                   EImportGroup::DeNoise,          EImportGroup::OptimizeExposure,
                                   EImportGroup::Alignment,        EImportGroup::DeGhosting};
// ChangeEverything toggles every box listed here, so each one moves off its default no matter what
// that default is. ExpectSameSettings then compares each box after the reset.
const EImportBox ALL_BOXES[] = {
    EImportBox::DeNoiseDarkPictures, EImportBox::HotPixels,           EImportBox::OptimizeExposure,
    EImportBox::DarkAreaColors,      EImportBox::AlignShift,          EImportBox::AlignCameraRotation,
    EImportBox::AlignCameraZoom,     EImportBox::AlignMotionShearRotation, EImportBox::AlignMicroDetails,
    EImportBox::AlignAutoCrop,       EImportBox::AlignGenetic,        EImportBox::LocalMTB};
// These are the four sliders whose relative values ExpectSameSettings compares for exact equality.
const EImportSlider ALL_SLIDERS[] = {EImportSlider::DeNoiseStrength, EImportSlider::AlignAccuracy,
                                     EImportSlider::AlignSearchRadius, EImportSlider::DeGhostStrength};

// Every answer of a's equals b's.
void ExpectSameSettings(const IImportSettings &a, const IImportSettings &b)
{
    // Only IImportSettings calls are used, so either side can be the window or a
    // CDefaultImportSettings. Each loop streams the enum value, so a failure names the control
    // that differs.
    for (EImportGroup g : ALL_GROUPS)
        EXPECT_EQ(a.IsGroupChecked(g), b.IsGroupChecked(g)) << "group " << int(g);
    for (EImportBox box : ALL_BOXES)
        EXPECT_EQ(a.IsBoxChecked(box), b.IsBoxChecked(box)) << "box " << int(box);
    for (EImportSlider s : ALL_SLIDERS)
        EXPECT_EQ(a.GetSliderValueF(s), b.GetSliderValueF(s)) << "slider " << int(s);
    EXPECT_EQ(a.GetColorSpaceIndex(), b.GetColorSpaceIndex());
    // The temperature is compared within 1e-3 rather than exactly, unlike the integer and slider
    // answers around it.
    EXPECT_NEAR(a.GetColorTemperature(), b.GetColorTemperature(), 1e-3f);
    EXPECT_EQ(a.GetScalingPercent(), b.GetScalingPercent());
    EXPECT_EQ(a.GetScalingMethod(), b.GetScalingMethod());
    EXPECT_EQ(a.GetInterpolationIndex(), b.GetInterpolationIndex());
    EXPECT_EQ(a.GetDenoiseQualityByCheckdState(), b.GetDenoiseQualityByCheckdState());
    EXPECT_EQ(a.GetAlignQualityByCheckdState(), b.GetAlignQualityByCheckdState());
}

// Each test gets a fresh window inside a temporary home. SetUp creates the settings folder before
// the window is built, because the constructor already writes the always-show ini into that
// folder.
class RAWDevelopmentWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(Folder()));
        m_pWindow = std::make_unique<HDRRAWDevelopmentWindow>(nullptr);
    }
    // The window is destroyed first, which clears g_pRAWDevelopment as the first test shows. After
    // that, nullptr is passed to IImportSettings::SetCurrent and the painter panorama mode goes
    // back to 0, because the confirm test changes that engine state.
    void TearDown() override
    {
        m_pWindow.reset();
        IImportSettings::SetCurrent(nullptr);
        MP_UI_SetPainterPanoramaMode(0);
    }

    HDRRAWDevelopmentWindow &W() { return *m_pWindow; }
    // The folder lies under the TempHome path, so the ini files these tests write stay inside the
    // temporary home.
    QString Folder() const { return m_Home.path() + QStringLiteral("/Varnelo Orvanta"); }
    QString Ini() const { return Folder() + QStringLiteral("/rawdevshowagain.ini"); }
    // The stored value is read as text, so the tests compare the literal "true" or "false" the
    // window wrote rather than a converted bool.
    QString StoredShowAgain() const
    {
        return QSettings(Ini(), QSettings::IniFormat).value(QStringLiteral("rawdevshowagain")).toString();
    }
    // Truncate makes each case's file hold only the given text. The ASSERT in this void helper
    // returns only from the helper, not from the test.
    void WriteIni(const char *text)
    {
        QFile file(Ini());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    // A press, or a move with the left button held, on the colour strip.
    void StripMouse(QEvent::Type type, int x)
    {
        // The strip is 270 by 30 pixels, so a y of 15 sits mid-height. Only x selects the
        // temperature.
        HDRWhiteBalanceLabel *strip = W().m_pWhiteBalanceColorLabel;
        const QPointF local(x, 15);
        // Qt::LeftButton is passed both as the button and as the held buttons, so a MouseMove
        // counts as a drag with the left button down.
        QMouseEvent event(type, local, strip->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers the event synchronously, so the new temperature can be read right
        // after the call.
        QApplication::sendEvent(strip, &event);
    }
    // Changes every control away from its default.
    void ChangeEverything()
    {
        // The helper leaves the panorama box and the always-show box untouched, because the reset
        // test expects both to keep their values.
        HDRRAWDevelopmentWindow &w = W();
        for (EImportGroup g : ALL_GROUPS)
            w.GroupBox(g)->setChecked(true);
        for (EImportBox box : ALL_BOXES)
            w.CheckBox(box)->setChecked(!w.CheckBox(box)->isChecked());
        // Adding 7 units moves each slider off its default. AlignAccuracy, for example, goes from
        // 50 to 57, which the first test checks against the default.
        for (EImportSlider s : ALL_SLIDERS)
            w.Slider(s)->SetValueInt(w.Slider(s)->GetValueInt() + 7);
        w.m_pColorSpace->setCurrentIndex(5);
        // Row 3 is the 3200 K preset, so the first test reads 3200 afterwards.
        w.m_pWhiteBalanceList->setCurrentRow(3);
        w.m_pScalingPercent->setValue(250);
        w.m_pScalingMethod->setCurrentIndex(2);
        // The indices 5, 2 and 6 stay inside the combos' entry counts of 9, 6 and 7.
        w.m_pAlignInterpolation->setCurrentIndex(6);
        w.m_pDeNoiseQuality[2]->click();
        w.m_pAlignQuality[0]->click();
        w.m_pImageTypeButtons[4]->click();
        w.m_pOptimizeLights->setChecked(true);
        w.m_pOptimizeSensorData->setChecked(false);
    }

    // m_Home is declared before the window, so it is built first and outlives the window's
    // destruction.
    testsupport::TempHome m_Home;
    std::unique_ptr<HDRRAWDevelopmentWindow> m_pWindow;
};

} // namespace

// ---- start state and reset ------------------------------------------------------------------

TEST_F(RAWDevelopmentWindow, AfterItsResetTheWindowAnswersAsTheModelsDefaults)
{
    // Constructing the window makes it both g_pRAWDevelopment and the current IImportSettings
    // source.
    EXPECT_EQ(g_pRAWDevelopment, &W());
    EXPECT_EQ(&IImportSettings::Current(), &W());
    const CDefaultImportSettings defaults;
    ExpectSameSettings(W(), defaults);
    // An image type of 0 means no picture type is chosen.
    EXPECT_EQ(W().getImageTypeIndex(), 0);
    EXPECT_FALSE(W().m_pOptimizeLights->isChecked());
    EXPECT_TRUE(W().m_pOptimizeSensorData->isChecked());
    // The model's defaults expressed in slider units: 25 for denoise strength and 50 for the other
    // three sliders.
    EXPECT_EQ(W().m_pDeNoiseStrength->GetValueInt(), 25);
    EXPECT_EQ(W().m_pAlignAccuracy->GetValueInt(), 50);
    EXPECT_EQ(W().m_pAlignSearchRadius->GetValueInt(), 50);
    EXPECT_EQ(W().m_pDeGhostStrength->GetValueInt(), 50);

    // Both boxes are changed before ChangeEverything so the test can show that the reset leaves
    // them alone.
    W().m_pPanorama->setChecked(true);
    W().m_pShowAgain->click();
    ChangeEverything();
    EXPECT_NE(W().GetColorSpaceIndex(), defaults.GetColorSpaceIndex());
    EXPECT_NE(W().GetSliderValueF(EImportSlider::AlignAccuracy), defaults.GetSliderValueF(EImportSlider::AlignAccuracy));
    // This is the 3200 K preset that ChangeEverything selected in row 3.
    EXPECT_EQ(W().GetColorTemperature(), 3200.0f);

    // The reset leaves the panorama box, the always-show box and its file alone.
    W().m_pDefaultButton->click();
    // The comparison is against a CDefaultImportSettings, so the reset has to restore every answer
    // the model reads.
    ExpectSameSettings(W(), defaults);
    EXPECT_EQ(W().getImageTypeIndex(), 0);
    EXPECT_FALSE(W().m_pOptimizeLights->isChecked());
    EXPECT_TRUE(W().m_pOptimizeSensorData->isChecked());
    EXPECT_TRUE(W().m_pPanorama->isChecked());
    EXPECT_TRUE(W().m_pShowAgain->isChecked());
    // The click above wrote "true" to the ini, and the reset does not rewrite that file.
    EXPECT_EQ(StoredShowAgain(), QStringLiteral("true"));

    // The model goes back to its defaults once the window is gone.
    m_pWindow.reset();
    // After destruction, IImportSettings::Current falls back to a CDefaultImportSettings; the
    // dynamic_cast checks its type.
    EXPECT_EQ(g_pRAWDevelopment, nullptr);
    EXPECT_NE(dynamic_cast<const CDefaultImportSettings *>(&IImportSettings::Current()), nullptr);
}

TEST_F(RAWDevelopmentWindow, OnlyColourSpaceAndWhiteBalanceAreShown)
{
    // Visibility is checked with isVisibleTo against the window, which works without ever showing
    // it.
    HDRRAWDevelopmentWindow &w = W();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("RAW-Entwicklung varnelo"));
    for (EImportGroup g : ALL_GROUPS) {
        QGroupBox *box = w.GroupBox(g);
        EXPECT_TRUE(box->isCheckable()) << box->title().toStdString();
        // Every group, hidden or shown, has the fixed width GROUP_WIDTH.
        EXPECT_EQ(box->width(), HDRRAWDevelopmentWindow::GROUP_WIDTH);
        const bool shown = g == EImportGroup::ColorSpace || g == EImportGroup::WhiteBalance;
        EXPECT_EQ(box->isVisibleTo(&w), shown) << box->title().toStdString();
    }
    // Image type and scaling are plain groups without a check box, and both are hidden.
    EXPECT_FALSE(w.m_pImageTypeGroupBox->isCheckable());
    EXPECT_FALSE(w.m_pScalingGroupBox->isCheckable());
    EXPECT_FALSE(w.m_pImageTypeGroupBox->isVisibleTo(&w));
    EXPECT_FALSE(w.m_pScalingGroupBox->isVisibleTo(&w));
    // Inside their hidden group, picture types 3, 7 and 8 are hidden too.
    for (int i = 0; i < HDRRAWDevelopmentWindow::IMAGE_TYPE_COUNT; ++i)
        EXPECT_EQ(w.m_pImageTypeButtons[i]->isVisibleTo(w.m_pImageTypeGroupBox), i != 2 && i != 6 && i != 7) << i;
    // Inside the alignment group, the camera rotation pass and the interpolation combo are hidden.
    EXPECT_FALSE(w.m_pAlignPasses[HDRRAWDevelopmentWindow::PASS_CAMERA_ROTATION]->isVisibleTo(w.m_pAlignmentGroupBox));
    EXPECT_FALSE(w.m_pAlignInterpolation->isVisibleTo(w.m_pAlignmentGroupBox));
    for (QWidget *bottom : {static_cast<QWidget *>(w.m_pDefaultButton), static_cast<QWidget *>(w.m_pShowAgain),
                            static_cast<QWidget *>(w.m_pConfirmButton)})
        EXPECT_TRUE(bottom->isVisibleTo(&w));
    // These entry counts bound the indices used by ChangeEverything and by the filter loop further
    // down.
    EXPECT_EQ(w.m_pColorSpace->count(), 9);
    EXPECT_EQ(w.m_pScalingMethod->count(), 6);
    EXPECT_EQ(w.m_pAlignInterpolation->count(), 7);
    EXPECT_EQ(w.m_pColorSpaceGroupBox->toolTip(), QStringLiteral("<H3><p>RAW Farbraum Groupbox</p></H3><p></p>"));

    // Nine presets, the last one hidden, each but the first tinted by its temperature.
    QListWidget *list = w.m_pWhiteBalanceList;
    ASSERT_EQ(list->count(), 9);
    // Row 0 is automatic and reads -1, rows 1 to 7 are presets in kelvin, and row 8 is the hidden
    // custom row holding 0.
    const int kelvin[] = {-1, 1500, 2800, 3200, 5000, 5700, 7000, 9000, 0};
    for (int row = 0; row < 9; ++row) {
        EXPECT_EQ(list->item(row)->data(Qt::UserRole).toInt(), kelvin[row]) << row;
        EXPECT_EQ(list->item(row)->isHidden(), row == 8) << row;
        EXPECT_EQ(list->item(row)->background().style() == Qt::NoBrush, row == 0) << row;
    }
    // The tints are translucent: preset 1 has an alpha of 64.
    EXPECT_EQ(list->item(1)->background().color().alpha(), 64);
    EXPECT_EQ(list->item(8)->text(), QStringLiteral("###invisible###"));
    // The strip is 270 pixels wide, which is the divisor in the strip formula of the white balance
    // test.
    EXPECT_EQ(w.m_pWhiteBalanceColorLabel->size(), QSize(270, 30));
    // The field's range of 1000 to 16500 matches the strip's two ends.
    EXPECT_EQ(w.m_pWhiteBalanceSpinBox->minimum(), 1000);
    EXPECT_EQ(w.m_pWhiteBalanceSpinBox->maximum(), 16500);
}

// ---- what the readers get ------------------------------------------------------------------------

TEST_F(RAWDevelopmentWindow, ScalingPercentGivesTheSideFactorAndMethodsTheirFilters)
{
    QDoubleSpinBox *percent = W().m_pScalingPercent;
    EXPECT_EQ(percent->minimum(), 10.0);
    EXPECT_EQ(percent->maximum(), 400.0);
    EXPECT_EQ(percent->singleStep(), 10.0);
    EXPECT_EQ(percent->decimals(), 0);
    // One step of 10 gives 110, so the field starts at 100.
    percent->stepBy(1);
    EXPECT_EQ(W().GetScalingPercent(), 110.0);

    // The loader's rescale reads the window: the side factor is sqrt(p / 100).
    struct Case
    {
        double percent;
        int width, height, expectedWidth, expectedHeight;
    };
    // Two worked cases. At 25 percent the side factor is sqrt(0.25) = 0.5, so 1200x1040 becomes
    // 600x520. At 400 percent the factor is 2, so 600x520 becomes 1200x1040. The area follows the
    // percentage.
    for (const Case &c : {Case{25, 1200, 1040, 600, 520}, Case{400, 600, 520, 1200, 1040}}) {
        percent->setValue(c.percent);
        FIBITMAP *rescaled = CExposureSeries::RescaleFreeImage(FreeImage_Allocate(c.width, c.height, 24), -1.0f);
        ASSERT_NE(rescaled, nullptr);
        EXPECT_EQ(FreeImage_GetWidth(rescaled), unsigned(c.expectedWidth)) << c.percent;
        EXPECT_EQ(FreeImage_GetHeight(rescaled), unsigned(c.expectedHeight)) << c.percent;
        // Only the rescaled result is unloaded here.
        FreeImage_Unload(rescaled);
    }

    // Combo index i maps to filters[i], from box to Lanczos3 in order.
    const FREE_IMAGE_FILTER filters[] = {FILTER_BOX,     FILTER_BILINEAR,   FILTER_BSPLINE,
                                         FILTER_BICUBIC, FILTER_CATMULLROM, FILTER_LANCZOS3};
    for (int i = 0; i < 6; ++i) {
        W().m_pScalingMethod->setCurrentIndex(i);
        EXPECT_EQ(MP_RescaleFilter(W().GetScalingMethod()), filters[i]) << i;
    }
    // No entry chosen reads as bilinear.
    W().m_pScalingMethod->setCurrentIndex(-1);
    // An index of -1 maps to the bilinear filter, the same as index 1.
    EXPECT_EQ(MP_RescaleFilter(W().GetScalingMethod()), FILTER_BILINEAR);
}

TEST_F(RAWDevelopmentWindow, AlignmentSlidersMapBelowTheMiddleAndGeneticNeedsAPass)
{
    // Relative value v reaches the alignment as v from 0.5 up, else 0.6 v + 0.2.
    struct Case
    {
        EImportSlider slider;
        int units;
        float relative;
        float mapped;
    };
    // The two sliders count units differently. AlignAccuracy gives (units - 1) / 99, so 51 gives
    // 50/99. AlignSearchRadius gives units / 100. Below 0.5, 0.6 v + 0.2 rises from 0.2 at v = 0
    // to 0.5 at v = 0.5, so the mapping has no jump. Example: 0.49 maps to 0.494.
    const Case cases[] = {{EImportSlider::AlignAccuracy, 1, 0.0f, 0.2f},
                          {EImportSlider::AlignAccuracy, 25, 24.0f / 99.0f, 0.6f * 24.0f / 99.0f + 0.2f},
                          {EImportSlider::AlignAccuracy, 50, 49.0f / 99.0f, 0.6f * 49.0f / 99.0f + 0.2f},
                          {EImportSlider::AlignAccuracy, 51, 50.0f / 99.0f, 50.0f / 99.0f},
                          {EImportSlider::AlignSearchRadius, 0, 0.0f, 0.2f},
                          {EImportSlider::AlignSearchRadius, 49, 0.49f, 0.6f * 0.49f + 0.2f},
                          {EImportSlider::AlignSearchRadius, 50, 0.5f, 0.5f},
                          {EImportSlider::AlignSearchRadius, 100, 1.0f, 1.0f}};
    for (const Case &c : cases) {
        W().Slider(c.slider)->SetValueInt(c.units);
        // The value is read through IImportSettings::Current, which is the window during these
        // tests.
        const float v = IImportSettings::Current().GetSliderValueF(c.slider);
        EXPECT_FLOAT_EQ(v, c.relative) << int(c.slider) << " " << c.units;
        EXPECT_FLOAT_EQ(CExposureSeries::DialogSliderValue(v), c.mapped) << int(c.slider) << " " << c.units;
    }

    // The genetic search is offered only while a pass box is checked.
    EXPECT_FALSE(W().m_pAlignGenetic->isEnabled());
    // Checking any single pass is enough to enable the genetic box, and unchecking it disables the
    // box again.
    for (QCheckBox *pass : W().m_pAlignPasses) {
        pass->setChecked(true);
        EXPECT_TRUE(W().m_pAlignGenetic->isEnabled());
        pass->setChecked(false);
        EXPECT_FALSE(W().m_pAlignGenetic->isEnabled());
    }
    W().m_pAlignPasses[0]->setChecked(true);
    // After the reset the genetic box is disabled, even though pass 0 was checked just before.
    W().defaultClicked();
    EXPECT_FALSE(W().m_pAlignGenetic->isEnabled());
}

TEST_F(RAWDevelopmentWindow, RowsOfButtonsKeepOneChoice)
{
    HDRRAWDevelopmentWindow &w = W();
    // An unchecked group keeps its buttons from the user.
    w.m_pDeNoiseQuality[2]->click();
    // The click was ignored because the denoise group was unchecked, so the quality still reads
    // button 0.
    EXPECT_EQ(w.GetDenoiseQualityByCheckdState(), 0);
    w.m_pDeNoiseGroupBox->setChecked(true);
    w.m_pAlignmentGroupBox->setChecked(true);
    // Each denoise quality equals its button index.
    const int denoise[] = {0, 1, 2};
    for (int i = 0; i < 3; ++i) {
        w.m_pDeNoiseQuality[i]->click();
        // Clicking the checked button again does not uncheck it, so the row is never left empty by
        // a click.
        w.m_pDeNoiseQuality[i]->click(); // a second click keeps it
        EXPECT_EQ(w.GetDenoiseQualityByCheckdState(), denoise[i]);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(w.m_pDeNoiseQuality[k]->isChecked(), k == i);
    }
    for (int i = 0; i < 4; ++i) {
        w.m_pAlignQuality[i]->click();
        // Each alignment quality equals its button index, 0 to 3.
        EXPECT_EQ(w.GetAlignQualityByCheckdState(), i);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(w.m_pAlignQuality[k]->isChecked(), k == i);
    }
    // With none checked both read 1.
    for (QPushButton *button : w.m_pDeNoiseQuality)
        button->setChecked(false);
    for (QPushButton *button : w.m_pAlignQuality)
        button->setChecked(false);
    // The all-unchecked state can only be reached with setChecked, and both readers then fall back
    // to 1.
    EXPECT_EQ(w.GetDenoiseQualityByCheckdState(), 1);
    EXPECT_EQ(w.GetAlignQualityByCheckdState(), 1);

    // Picture types: one at a time; clicking the chosen one clears the choice.
    w.m_pImageTypeButtons[2]->click();
    // The picture type index is the button index plus one, so 0 is left to mean none.
    EXPECT_EQ(w.getImageTypeIndex(), 3);
    w.m_pImageTypeButtons[8]->click();
    EXPECT_EQ(w.getImageTypeIndex(), 9);
    EXPECT_FALSE(w.m_pImageTypeButtons[2]->isChecked());
    // Clicking the chosen button again clears the choice back to 0.
    w.m_pImageTypeButtons[8]->click();
    EXPECT_EQ(w.getImageTypeIndex(), 0);
}

// ---- white balance ----------------------------------------------------------------------------------

TEST_F(RAWDevelopmentWindow, WhiteBalanceFromPresetsStripAndField)
{
    HDRRAWDevelopmentWindow &w = W();
    // "automatisch": measured from the picture, the field at 1000 with its text hidden.
    EXPECT_NEAR(w.GetColorTemperature(), -1.0f, 1e-3f);
    // Automatic is row 0 and reads -1. The field shows 1000 but its text is transparent.
    EXPECT_EQ(w.m_pWhiteBalanceList->currentRow(), 0);
    EXPECT_EQ(w.m_pWhiteBalanceSpinBox->value(), 1000);
    EXPECT_TRUE(w.m_pWhiteBalanceSpinBox->styleSheet().contains(QStringLiteral("color: transparent")));

    // Row 4 is 5000 K. Choosing a preset copies its value into the field and makes the field's
    // text visible.
    w.m_pWhiteBalanceList->setCurrentRow(4);
    EXPECT_EQ(w.GetColorTemperature(), 5000.0f);
    EXPECT_EQ(w.m_pWhiteBalanceSpinBox->value(), 5000);
    EXPECT_FALSE(w.m_pWhiteBalanceSpinBox->styleSheet().contains(QStringLiteral("transparent")));
    w.m_pWhiteBalanceGroupBox->setChecked(true);

    // The strip: 1000 + 15500 x / 270; only a drag past the edges is clamped.
    const int last = w.m_pWhiteBalanceColorLabel->width() - 1;
    // The hidden last row, row 8, marks a temperature set from the strip or the field.
    const int custom = w.m_pWhiteBalanceList->count() - 1;
    StripMouse(QEvent::MouseButtonPress, 0);
    EXPECT_EQ(w.GetColorTemperature(), 1000.0f);
    EXPECT_EQ(w.m_pWhiteBalanceList->currentRow(), custom);
    StripMouse(QEvent::MouseButtonPress, last);
    // Worked example: 1000 + 15500 × 269 / 270 = 16442.59. The field shows 16442.
    EXPECT_NEAR(w.GetColorTemperature(), 1000.0f + 15500.0f * 269.0f / 270.0f, 0.01f);
    EXPECT_NEAR(w.GetColorTemperature(), 16442.6f, 0.05f);
    EXPECT_EQ(w.m_pWhiteBalanceSpinBox->value(), 16442);
    // Dragging to 309 clamps to the 16500 end, and dragging to -40 clamps to 1000.
    StripMouse(QEvent::MouseMove, last + 40);
    EXPECT_EQ(w.GetColorTemperature(), 16500.0f);
    StripMouse(QEvent::MouseMove, -40);
    EXPECT_EQ(w.GetColorTemperature(), 1000.0f);

    // The field: the temperature follows when editing finishes.
    w.m_pWhiteBalanceList->setCurrentRow(2);
    // setValue only turns the text black. It does not apply the temperature, which stays at the
    // 2800 preset.
    w.m_pWhiteBalanceSpinBox->setValue(7300);
    EXPECT_EQ(w.GetColorTemperature(), 2800.0f);
    EXPECT_TRUE(w.m_pWhiteBalanceSpinBox->styleSheet().contains(QStringLiteral("color: black")));
    // editingFinished is emitted by hand, because setValue alone does not emit it.
    emit w.m_pWhiteBalanceSpinBox->editingFinished();
    EXPECT_EQ(w.GetColorTemperature(), 7300.0f);
    EXPECT_EQ(w.m_pWhiteBalanceList->currentRow(), custom);

    // Choosing the hidden row changes nothing by itself.
    w.m_pWhiteBalanceList->setCurrentRow(5);
    // Selecting the hidden row after preset 5 keeps that preset's 5700.
    w.m_pWhiteBalanceList->setCurrentRow(custom);
    EXPECT_EQ(w.GetColorTemperature(), 5700.0f);
}

TEST_F(RAWDevelopmentWindow, TheStripShowsTheMarkerAtItsTemperature)
{
    // The strip's own picture as the engine paints it at a position.
    const auto painted = [](float position) {
        // The engine paints 100 by 30 ARGB pixels with a row stride of 100, over the same 1000 to
        // 16500 range as the strip.
        std::vector<uint32_t> argb(100 * 30);
        MP_UI_paintColorTemperatur(argb.data(), 100, 30, 100, 1000.0f, 16500.0f, position);
        // The QImage wraps the vector's buffer, which goes away when the lambda returns. copy()
        // gives the image its own pixels.
        return QImage(reinterpret_cast<const uchar *>(argb.data()), 100, 30, 400, QImage::Format_ARGB32).copy();
    };
    // The label's pixmap is converted to ARGB32 so it compares with the engine's format.
    const auto shown = [this] { return W().m_pWhiteBalanceColorLabel->pixmap().toImage().convertToFormat(QImage::Format_ARGB32); };
    // "automatisch" puts the marker off the strip.
    EXPECT_EQ(shown(), painted(-1.0f));

    W().m_pWhiteBalanceSpinBox->setValue(16500);
    emit W().m_pWhiteBalanceSpinBox->editingFinished();
    const QImage atEnd = shown();
    // A temperature of 16500 gives position (16500 - 1000) / 15500 = 1.0, the strip's right end.
    EXPECT_EQ(atEnd, painted(1.0f));
    // The marker sits in the last column, 99.
    const QImage plain = painted(-1.0f);
    EXPECT_NE(atEnd.pixel(99, 10), plain.pixel(99, 10));
    EXPECT_EQ(atEnd.pixel(90, 10), plain.pixel(90, 10));
}

// ---- "Fenster immer anzeigen" ---------------------------------------------------------------------------

TEST_F(RAWDevelopmentWindow, AlwaysShowStartsUncheckedAndEachClickIsStored)
{
    // The constructor writes "false" and then reads it back, so each start begins with the box
    // unchecked.
    EXPECT_FALSE(W().m_pShowAgain->isChecked());
    EXPECT_EQ(StoredShowAgain(), QStringLiteral("false"));
    W().m_pShowAgain->click();
    EXPECT_EQ(StoredShowAgain(), QStringLiteral("true"));

    // The next start writes false again before it reads.
    m_pWindow = std::make_unique<HDRRAWDevelopmentWindow>(nullptr);
    // The "true" stored by the click above was overwritten by the new window's constructor.
    EXPECT_FALSE(W().m_pShowAgain->isChecked());
    EXPECT_EQ(StoredShowAgain(), QStringLiteral("false"));
}

TEST_F(RAWDevelopmentWindow, AlwaysShowReadsOnlyTrueAsCheckedAndNoFileAsChecked)
{
    struct Case
    {
        const char *file; // nullptr: no file
        bool checked;
    };
    // Only the exact text "true" reads as checked. Other values, a missing key and unreadable
    // content all read as unchecked, while a missing file reads as checked.
    const Case cases[] = {{"rawdevshowagain=true\n", true},   {"rawdevshowagain=false\n", false},
                          {"rawdevshowagain=yes\n", false},   {"rawdevshowagain=1\n", false},
                          {"rawdevshowagain=@Rect(1 2 3 4)\n", false}, {"[General]\nother=true\n", false},
                          {"\x01\x02 not an ini", false},      {nullptr, true}};
    for (const Case &c : cases) {
        // The file is removed first so the nullptr case really has no file.
        QFile::remove(Ini());
        if (c.file)
            WriteIni(c.file);
        // The box starts opposite to the expected result, so the read has to set it.
        W().m_pShowAgain->setChecked(!c.checked);
        W().ShowAgainFromSettings();
        EXPECT_EQ(W().m_pShowAgain->isChecked(), c.checked) << (c.file ? c.file : "no file");
    }
}

TEST_F(RAWDevelopmentWindow, AlwaysShowIsCheckedWhenTheFolderCannotBeWritten)
{
    // The window is dropped so a new one is constructed against the read-only folder.
    m_pWindow.reset();
    QFile::remove(Ini());
    // The owner loses write permission on the settings folder.
    ASSERT_TRUE(QFile::setPermissions(Folder(), QFile::ReadOwner | QFile::ExeOwner));
    ASSERT_TRUE(testsupport::setPermissionBypass(false));
    // The log capture is active during the construction and the click, which is where the write
    // failure is logged.
    testsupport::LogCapture log;
    // The constructor cannot write "false", so it finds no file and reads the box as checked,
    // following the no-file rule.
    m_pWindow = std::make_unique<HDRRAWDevelopmentWindow>(nullptr);
    const bool checked = W().m_pShowAgain->isChecked();
    // A click cannot be stored either: the box stays as the user set it.
    W().m_pShowAgain->click();
    // The bypass and write permission are restored before the checks run.
    testsupport::setPermissionBypass(true);
    QFile::setPermissions(Folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(W().m_pShowAgain->isChecked());
    // No ini exists after either failed write.
    EXPECT_FALSE(QFile::exists(Ini()));
    EXPECT_TRUE(log.contains("rawdevshowagain.ini could not be written")) << log.text();
}

// ---- group states ------------------------------------------------------------------------------------

TEST_F(RAWDevelopmentWindow, GroupStatesAreSwitchedOffAndPutBack)
{
    // The states are mixed so the restore has to bring back each group's own value.
    const bool states[] = {true, false, true, true, false, true};
    for (int i = 0; i < 6; ++i)
        W().GroupBox(ALL_GROUPS[i])->setChecked(states[i]);
    // The states are remembered before they are switched off, and the recover call puts back what
    // was remembered.
    W().rememberGroupboxStates();
    W().disableAllGroupboxStates();
    for (EImportGroup g : ALL_GROUPS)
        EXPECT_FALSE(W().IsGroupChecked(g));
    W().recoverGroupboxStates();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(W().IsGroupChecked(ALL_GROUPS[i]), states[i]) << i;
}

// ---- opening and closing ---------------------------------------------------------------------------

TEST_F(RAWDevelopmentWindow, ConfirmWritesThePanoramaModeAndEveryExitAnnouncesItsClose)
{
    // The window writes its text into g_pInfoDockWidget while open and restores the earlier text
    // when closed, so a dock is installed here.
    HDRInfoDockWidget dock(QStringLiteral("Info"), nullptr);
    g_pInfoDockWidget = &dock;
    dock.UpdateText(QStringLiteral("before"));
    // The spy counts closed signals across all three exits: confirm, escape and close.
    QSignalSpy closed(&W(), &HDRRAWDevelopmentWindow::closed);

    // Opening takes the box from the engine; confirming writes it back.
    MP_UI_SetPainterPanoramaMode(1);
    QString shownText;
    bool boxOnShow = false;
    // A zero-delay timer runs once exec's event loop has started, so the window is open when the
    // lambda checks it. The lambda also ends exec, which would otherwise block.
    QTimer::singleShot(0, &W(), [&] {
        shownText = dock.CurrentText();
        boxOnShow = W().m_pPanorama->isChecked();
        W().m_pPanorama->setChecked(false);
        W().m_pConfirmButton->click();
    });
    W().exec();
    EXPECT_TRUE(boxOnShow);
    // The dock text is the topic text followed by the version text.
    EXPECT_EQ(shownText, QStringLiteral("HDRRAWDevelopmentWindow varnelo Topic") +
                             QStringLiteral("HDRRAWDevelopmentWindow varnelo VERSION_NORMAL"));
    // Confirming wrote the unchecked box back as mode 0.
    EXPECT_EQ(MP_UI_GetPainterPanoramaMode(), 0);
    EXPECT_EQ(closed.count(), 1);
    // After closing, the dock shows its earlier text again.
    EXPECT_EQ(dock.CurrentText(), QStringLiteral("before"));

    // Escape and the close control leave the mode alone.
    for (const bool escape : {true, false}) {
        // The box is set to true before exiting, so a mode still at 0 shows that neither exit
        // wrote it.
        QTimer::singleShot(0, &W(), [&] {
            W().m_pPanorama->setChecked(true);
            if (escape)
                QTest::keyClick(&W(), Qt::Key_Escape);
            else
                W().close();
        });
        W().exec();
        EXPECT_FALSE(W().isVisible());
        EXPECT_EQ(MP_UI_GetPainterPanoramaMode(), 0);
    }
    // That is one close from confirm plus one from each of the two loop exits.
    EXPECT_EQ(closed.count(), 3);
    g_pInfoDockWidget = nullptr;
}

// ---- the model reads the window -------------------------------------------------------------------------

namespace {

// ModelTest is set up before the window exists and torn down after it is gone, so the window is
// the settings source for the whole test body.
class RAWDevelopmentImport : public modeltest::ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        m_pWindow = std::make_unique<HDRRAWDevelopmentWindow>(nullptr);
    }
    void TearDown() override
    {
        m_pWindow.reset();
        ModelTest::TearDown();
    }
    testsupport::TempHome m_Home;
    std::unique_ptr<HDRRAWDevelopmentWindow> m_pWindow;
};

} // namespace

TEST_F(RAWDevelopmentImport, HighDenoiseQualityRunsTheLuminancePassAlone)
{
    // The model reads its settings from the window through IImportSettings::Current.
    ASSERT_EQ(&IImportSettings::Current(), m_pWindow.get());
    m_pWindow->m_pDeNoiseGroupBox->setChecked(true);
    m_pWindow->m_pDeNoiseQuality[1]->click(); // "Qualität hoch"
    // The recorder lists the kernels called while it exists.
    modeltest::KernelRecorder recorder;
    CExposure e;
    modeltest::Bitmap bitmap = modeltest::makePatternBitmap(37, 23);
    ASSERT_TRUE(e.Load(QStringLiteral("/pictures/Bild.jpg"), bitmap.get()));
    // The holder gives up the pointer with release() before Prepare receives it.
    ASSERT_TRUE(e.Prepare(bitmap.release(), -1.0f));
    // Quality button 1 leads to exactly one denoise kernel, the luminance pass.
    ASSERT_EQ(recorder.names(), std::vector<std::string>{"MP_calcPixelDeNoiseLumHD"});
    EXPECT_EQ(recorder.runs()[0].call.params.p[1][0], 0.334f);

    // With the group unchecked the same choice asks for nothing.
    m_pWindow->m_pDeNoiseGroupBox->setChecked(false);
    // A new recorder is made so only this Prepare's calls are counted.
    modeltest::KernelRecorder none;
    CExposure plain;
    modeltest::Bitmap second = modeltest::makePatternBitmap(37, 23);
    ASSERT_TRUE(plain.Load(QStringLiteral("/pictures/Bild.jpg"), second.get()));
    ASSERT_TRUE(plain.Prepare(second.release(), -1.0f));
    // With the denoise group unchecked, Prepare calls no kernel at all.
    EXPECT_TRUE(none.names().empty());
}
