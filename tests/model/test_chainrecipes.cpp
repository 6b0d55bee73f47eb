// The fixed recipes of the model, checked by recording their kernel runs:
// the film-type pass, the optimiser and mood passes, and the picture-type
// preparations.

#include "tests/model/test_postprocessing_support.h"

#include "engine/MP_calccl.h"
#include "engine/analysis/estimators.h"

#include <cmath>

using namespace modeltest;

namespace {

// Fixture for the recipe tests. After ChainTest's own setup it builds a 37 by 23 pattern picture.
// Picture() returns a pointer into that vector, which stays valid only while the vector is not
// resized or replaced.
class Recipes : public ChainTest
{
protected:
    void SetUp() override
    {
        ChainTest::SetUp();
        m_Picture = patternPicture(37, 23);
    }
    unsigned short *Picture() { return m_Picture.data(); }

    std::vector<uint16_t> m_Picture;
};

// Returns the call of the first recorded run with the given kernel name, or nullptr when none
// matches. Later runs of the same kernel are never found, so tests that need them index runs()
// directly. The pointer refers into the recorder and must not outlive it.
const MP_KernelCall *findRun(const KernelRecorder &recorder, const std::string &name)
{
    for (const auto &run : recorder.runs())
        if (run.call.name == name)
            return &run.call;
    return nullptr;
}

// ---- Film type ----------------------------------------------------------------------

TEST_F(Recipes, FilmTypeZeroOrBeyondTheTableRunsNothing)
{
    // Rows 0, -3, 4 and 99 must all record no kernel run. Grain is set on the chain and row 1 has
    // a saturation, so these settings do not empty the pass; only the row number does.
    CPostProcessing chain;
    chain.m_fFilmGrain = 0.5f;
    m_Dock.m_Table[1].m_fSaturation = 1.0f;
    for (const int row : {0, -3, 4, 99}) {
        chain.SetFilmTyp(row);
        // A fresh recorder for each row, so each check sees only the runs of that row.
        KernelRecorder recorder;
        // The picture is 37 by 23 while the run size is 370 by 230, so the preview scaling factor
        // expected below is 37 / 370 = 0.1.
        chain.ProcessFilmType(370, 230, false, Picture(), QSize(37, 23));
        EXPECT_TRUE(recorder.runs().empty()) << row;
    }
}

TEST_F(Recipes, FilmPalette)
{
    CPostProcessing chain;
    chain.SetFilmTyp(2);
    // Only the first of the eight palette values moves away from 0.5, and the palette kernel runs
    // alone.
    m_Dock.m_Table[2].m_fPalette = {1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    KernelRecorder recorder;
    chain.ProcessFilmType(370, 230, false, Picture(), QSize(37, 23));
    ASSERT_EQ(recorder.names(), std::vector<std::string>{"MP_calcPixelColorPalette"});
    const MP_Params &p = recorder.runs()[0].call.params;
    // The first palette value reaches the kernel transformed, not as the 1.0 set above. The seven
    // values left at 0.5 pass unchanged in rows 1 to 7.
    EXPECT_NEAR(p.p[0][0], 1.0946f, 1e-4f);
    for (int i = 1; i < 8; ++i)
        EXPECT_EQ(p.p[i][0], 0.5f) << i;
    EXPECT_EQ(p.p[8][1], 100.0f);
    EXPECT_EQ(p.p[9][0], 0.0f);
    // Category -1, unlike the optimiser's 13 and 12 below. The lone kernel both uploads the input
    // and downloads the result.
    EXPECT_EQ(recorder.runs()[0].call.category, -1);
    EXPECT_TRUE(recorder.runs()[0].call.writeInput && recorder.runs()[0].call.readOutput);
    EXPECT_FLOAT_EQ(p.previewscalingfactor, 0.1f);

    // All palette values 0.5 skip the pass.
    m_Dock.m_Table[2].m_fPalette.fill(0.5f);
    // The same chain is reused with only the palette changed, and a new recorder isolates this
    // second run.
    KernelRecorder none;
    chain.ProcessFilmType(370, 230, false, Picture(), QSize(37, 23));
    EXPECT_TRUE(none.runs().empty());
}

TEST_F(Recipes, FilmInfraredAndNoiseThresholds)
{
    CPostProcessing chain;
    chain.SetFilmTyp(1);
    // Each case sets row 1's infrared and denoise/sharpen values and lists the kernels expected.
    // Infrared 0.004 runs nothing and 0.006 runs the hue exposure. The sign of the denoise/sharpen
    // value picks averaging denoise (negative) or sharpening (positive).
    struct Case
    {
        float infrared;
        float denoiseSharp;
        std::vector<std::string> names;
    } cases[] = {
        {0.004f, 0.0f, {}},
        {0.006f, 0.0f, {"MP_calcPixelHueExpose"}},
        {0.0f, -0.3f, {"MP_calcPixelDeNoiseAverage"}},
        {0.0f, 0.3f, {"MP_calcPixelSharpen"}},
    };
    for (const Case &c : cases) {
        m_Dock.m_Table[1].m_fInfrared = c.infrared;
        m_Dock.m_Table[1].m_fDenoiseSharp = c.denoiseSharp;
        KernelRecorder recorder;
        // The run size equals the picture size here, so no preview scaling is involved.
        chain.ProcessFilmType(37, 23, false, Picture(), QSize(37, 23));
        ASSERT_EQ(recorder.names(), c.names) << c.infrared << " " << c.denoiseSharp;
        // Both denoise/sharpen cases expect 0.3 in the first row, so -0.3 reaches the averaging
        // kernel as its magnitude.
        if (!c.names.empty() && c.denoiseSharp != 0.0f) {
            EXPECT_FLOAT_EQ(recorder.runs()[0].call.params.p[0][0], 0.3f);
            EXPECT_EQ(recorder.runs()[0].call.params.p[2][1], 100.0f);
        }
        // For infrared 0.006 the first row is 0.5 × (1 − 0.006) = 0.497, and the third adds the
        // infrared back: 0.497 + 0.006 = 0.503.
        if (c.infrared > 0.005f) {
            const MP_Params &p = recorder.runs()[0].call.params;
            EXPECT_FLOAT_EQ(p.p[0][0], 0.5f * (1.0f - 0.006f));
            EXPECT_FLOAT_EQ(p.p[2][0], 0.5f * (1.0f - 0.006f) + 0.006f);
            EXPECT_EQ(p.p[6][1], 100.0f);
        }
    }
}

TEST_F(Recipes, FilmIntensityZeroLeavesOnlyTheGrain)
{
    // The row is filled positionally: eight values, an eight-value palette and a last value. Its
    // 0.2 and 0.8 reappear in the gradation run below, and its 0.45 in the grain run.
    SFilmType &row = m_Dock.m_Table[3];
    row = {0.2f, 0.8f, 0.7f, 0.5f, 0.9f, 0.6f, 0.3f, 0.45f, {0.9f, 0.1f, 0.9f, 0.1f, 0.9f, 0.1f, 0.9f, 0.1f}, 0.5f};
    m_Dock.m_iFilmType = 3;
    // With intensity 0 and grain 0.4, every pass of the film type except the grain must drop out.
    m_Dock.m_fIntensity = 0.0f;
    m_Dock.m_fGrain = 0.4f;
    CPostProcessing chain;
    // SetProcessData is called after the dock is set up, and called again after the intensity
    // changes, before the passes run.
    chain.SetProcessData();
    KernelRecorder recorder;
    chain.ProcessFilmType(37, 23, false, Picture(), QSize(37, 23));
    ASSERT_EQ(recorder.names(), std::vector<std::string>{"MP_calcPixelAddGrain"});
    const MP_Params &p = recorder.runs()[0].call.params;
    // The dock's grain of 0.4 arrives in the first row and the row's 0.45 in the second.
    EXPECT_EQ(p.p[0][0], 0.4f);
    EXPECT_EQ(p.p[1][0], 0.45f);
    EXPECT_EQ(p.p[2][3], 0.8f);
    EXPECT_EQ(p.p[2][11], 0.31f);

    // At full intensity every pass runs, in order.
    m_Dock.m_fIntensity = 1.0f;
    chain.SetProcessData();
    KernelRecorder all;
    chain.ProcessFilmType(37, 23, false, Picture(), QSize(37, 23));
    const std::vector<std::string> expected = {
        "MP_calcPixelHueExpose",      "MP_calcPixelColorPalette",   "MP_calcPixelGradationLagrange",
        "MP_calcPixelBasicTools",     "MP_calcPixelSharpen",        "MP_calcPixelColorIntensity",
        "MP_calcPixelColorTemperature", "MP_calcPixelAddGrain"};
    EXPECT_EQ(all.names(), expected);
    const MP_KernelCall *gradation = findRun(all, "MP_calcPixelGradationLagrange");
    ASSERT_NE(gradation, nullptr);
    EXPECT_FLOAT_EQ(gradation->params.p[0][3], 0.0f); // 0.2 - G
    EXPECT_FLOAT_EQ(gradation->params.p[0][9], 1.0f);  // 0.8 + G
    EXPECT_EQ(gradation->params.p[8][0], 0.0f);         // the palette's rows are gone
}

// ---- Optimiser ----------------------------------------------------------------------------

TEST_F(Recipes, OptimizerSharpnessAloneSpansTheWholeProgress)
{
    // Only sharpness is ticked, so its kernel gets the whole progress range from 0 with a span of
    // 1, reported under category 13.
    m_Dock.m_Checked[EOptimizeRow::Sharpen] = true;
    CPostProcessing chain;
    KernelRecorder recorder;
    chain.ProcessOptimizerPass2(37, 23, false, Picture(), QSize(37, 23));
    ASSERT_EQ(recorder.names(), std::vector<std::string>{"MP_calcPixelHDLumSharpen"});
    const MP_KernelCall &call = recorder.runs()[0].call;
    EXPECT_EQ(call.category, 13);
    EXPECT_FLOAT_EQ(call.progressstart, 0.0f);
    EXPECT_FLOAT_EQ(call.progressdelta, 1.0f);
    EXPECT_EQ(call.params.p[1][0], 0.334f);
    EXPECT_EQ(call.params.p[3][1], 100.0f);
    // The dock must show exactly one value for the sharpness row, and that shown value is the one
    // given to the kernel's first row.
    ASSERT_EQ(m_Dock.m_Shown.count(EOptimizeRow::Sharpen), 1u);
    EXPECT_EQ(call.params.p[0][0], m_Dock.m_Shown[EOptimizeRow::Sharpen]);
}

TEST_F(Recipes, OptimizerOrderAndShares)
{
    // Ticking gamma, contrast, colour and sharpness yields five kernels: an automatic black/white
    // point first, then one kernel for each ticked row.
    for (EOptimizeRow row : {EOptimizeRow::Gamma, EOptimizeRow::Contrast, EOptimizeRow::Color, EOptimizeRow::Sharpen})
        m_Dock.m_Checked[row] = true;
    CPostProcessing chain;
    KernelRecorder recorder;
    chain.ProcessOptimizerPass2(37, 23, false, Picture(), QSize(37, 23));
    const std::vector<std::string> expected = {"MP_calcPixelautomaticbwpoint", "MP_calcPixelBasicTools",
                                               "MP_calcPixelLocalContrast", "MP_calcPixelColorIntensity",
                                               "MP_calcPixelHDLumSharpen"};
    ASSERT_EQ(recorder.names(), expected);
    const auto &runs = recorder.runs();
    // The black/white point run has category -1 and no progress share, so the loop below starts at
    // run 1.
    EXPECT_EQ(runs[0].call.category, -1);
    EXPECT_EQ(runs[0].call.params.p[0][1], 100.0f);
    // The four reporting kernels start at 0, 0.1, 0.3 and 0.4 with spans 0.1, 0.2, 0.1 and 0.6.
    // Each starts where the previous one ended, and the last ends at 0.4 + 0.6 = 1.
    const float starts[4] = {0.0f, 0.1f, 0.3f, 0.4f};
    const float spans[4] = {0.1f, 0.2f, 0.1f, 0.6f};
    for (size_t i = 1; i < 5; ++i) {
        EXPECT_NEAR(runs[i].call.progressstart, starts[i - 1], 1e-6f) << i;
        EXPECT_NEAR(runs[i].call.progressdelta, spans[i - 1], 1e-6f) << i;
    }
    // BasicTools' gamma from the tone estimate; contrast radius for a tiny picture.
    EXPECT_FLOAT_EQ(runs[1].call.params.p[2][0], m_Dock.m_Shown[EOptimizeRow::Gamma] * 0.4f + 0.3f);
    EXPECT_EQ(runs[1].call.params.p[3][3], 0.8f); // mid curve
    // The contrast radius follows the picture's megapixels over 18. For 37 × 23 = 851 pixels, r =
    // 0.000851 / 18 ≈ 0.0000473, so the first row is 0.8r + 0.2 ≈ 0.20004.
    const float r = static_cast<float>(37.0 * 23.0 / 1000000.0 / 18.0);
    EXPECT_FLOAT_EQ(runs[2].call.params.p[0][0], 0.8f * r + 0.2f);
    // Colour strength is the shown value × 0.6 + 0.2; a shown value of 0.5 would give 0.5.
    EXPECT_FLOAT_EQ(runs[3].call.params.p[0][0], m_Dock.m_Shown[EOptimizeRow::Color] * 0.6f + 0.2f);
}

TEST_F(Recipes, OptimizerNoisePassAndBatchMode)
{
    CPostProcessing chain;
    {
        KernelRecorder off;
        // The denoise lives in pass 1. With no row ticked, it records nothing.
        chain.ProcessOptimizerPass1(37, 23, false, Picture(), QSize(37, 23));
        EXPECT_TRUE(off.runs().empty());
    }
    m_Dock.m_Checked[EOptimizeRow::DeNoise] = true;
    m_Dock.m_Trends[EOptimizeRow::DeNoise] = 0.25f;
    // Batch mode is switched on only around this run and off straight after it. In batch mode the
    // dock's shown values stay empty.
    MP_UI_SetIsBatchMode(1);
    KernelRecorder recorder;
    chain.ProcessOptimizerPass1(37, 23, false, Picture(), QSize(37, 23));
    MP_UI_SetIsBatchMode(0);
    ASSERT_EQ(recorder.names(), std::vector<std::string>{"MP_calcPixelDeNoiseLumHD"});
    EXPECT_TRUE(m_Dock.m_Shown.empty()); // batch mode leaves the sliders
    // The expected strength is recomputed from the same picture. It is the square root of the
    // noise estimate clamped to 0..1, plus the 0.25 trend, clamped again. An estimate of 0.49
    // gives 0.7 + 0.25 = 0.95; an estimate of 0.81 gives 0.9 + 0.25 = 1.15, clamped to 1.
    const float n = MP_UI_CalcOptimizeDeNoiseValue(37, 23, Picture(), 2);
    const float o = std::clamp(std::sqrt(n), 0.0f, 1.0f);
    const MP_KernelCall &call = recorder.runs()[0].call;
    EXPECT_FLOAT_EQ(call.params.p[0][0], std::clamp(o + 0.25f, 0.0f, 1.0f));
    EXPECT_EQ(call.category, 12);
    EXPECT_EQ(call.progressdelta, 1.0f);

    // With animation mode on, the still ticked denoise row records no run.
    MP_UI_SetAnimMode(1);
    KernelRecorder anim;
    chain.ProcessOptimizerPass1(37, 23, false, Picture(), QSize(37, 23));
    EXPECT_TRUE(anim.runs().empty());
}

// ---- Mood ---------------------------------------------------------------------------------------

TEST_F(Recipes, NeutralMoodRunsNothingAndReachesTheEnd)
{
    CPostProcessing chain;
    KernelRecorder recorder;
    testsupport::LogCapture log;
    // All seven axes at 0.5 are neutral: no kernel runs, yet the pass logs its heading and walks
    // its progress to the end.
    chain.ProcessEmotion(37, 23, false, Picture(), QSize(37, 23), 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_TRUE(recorder.runs().empty());
    EXPECT_TRUE(log.contains("Ermotions ------- -------------------------------------------------"));
    std::vector<float> progress;
    // Every progress event of the pass uses category 20. The values climb in sixths to 1 and end
    // with a second 1.
    for (const auto &e : m_Reporter.events()) {
        EXPECT_EQ(e.category, 20u);
        progress.push_back(e.progress);
    }
    const std::vector<float> expected = {1.0f / 6.0f, 1.0f / 3.0f, 0.5f, 2.0f / 3.0f, 5.0f / 6.0f, 1.0f, 1.0f};
    EXPECT_EQ(progress, expected);
}

TEST_F(Recipes, MoodKernelsOfEachAxisEnd)
{
    // Each case moves one axis, numbered from 1, to a value and keeps the other six at 0.5. The
    // listed kernels must run in that order. Axis 1 at 0.5004 already triggers the palette but not
    // the temperature, and axis 7 at 1 runs the local contrast twice.
    struct Case
    {
        int axis;
        float value;
        std::vector<std::string> names;
    } cases[] = {
        {1, 0.0f, {"ColorTemperature"}},
        {1, 1.0f, {"ColorPalette", "ColorTemperature"}},
        {1, 0.5004f, {"ColorPalette"}},
        {2, 0.0f, {"LocalContrast", "SoftRGBContrast", "CenterLight"}},
        {2, 1.0f, {"LocalContrast", "BleachBypass"}},
        {3, 0.0f, {"LocalContrast", "ColorBalance"}},
        {3, 1.0f, {"GradationLagrange", "LocalContrast", "ColorBalance"}},
        {4, 0.0f, {"BleachBypass", "GradationLagrange"}},
        {4, 1.0f, {"ColorIntensity", "HistogramEqualize", "SoftRGBContrast"}},
        {5, 0.0f, {"LocalContrast", "BasicTools", "ColorIntensity", "ColorBalance"}},
        {5, 1.0f, {"LocalContrast", "BasicTools", "ColorBalance", "ImageBloom"}},
        {6, 0.0f, {"ImageSmooth", "SoftContrast", "CenterLight"}},
        {6, 1.0f, {"Focus", "Vignette", "HistogramEqualize"}},
        {7, 0.0f, {"ColorMix", "CenterLight"}},
        {7, 1.0f, {"SoftContrast", "LocalContrast", "LocalContrast", "ColorTemperature"}},
    };
    CPostProcessing chain;
    for (const Case &c : cases) {
        float e[7] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
        e[c.axis - 1] = c.value;
        KernelRecorder recorder;
        chain.ProcessEmotion(37, 23, false, Picture(), QSize(37, 23), e[0], e[1], e[2], e[3], e[4], e[5], e[6]);
        std::vector<std::string> expected;
        for (const std::string &name : c.names)
            expected.push_back("MP_calcPixel" + name);
        EXPECT_EQ(recorder.names(), expected) << "axis " << c.axis << " at " << c.value;
        // No mood kernel reports progress under a category of its own.
        for (const auto &run : recorder.runs())
            EXPECT_EQ(run.call.category, -1);
    }
}

TEST_F(Recipes, MoodValuesAndOpacities)
{
    CPostProcessing chain;
    KernelRecorder recorder;
    // Axis 1 at 0.75 and axis 6 at 0.25, with the rest neutral. The palette, temperature and
    // smoothing runs are then looked up by name.
    chain.ProcessEmotion(37, 23, false, Picture(), QSize(37, 23), 0.75f, 0.5f, 0.5f, 0.5f, 0.5f, 0.25f, 0.5f);
    const MP_KernelCall *palette = findRun(recorder, "MP_calcPixelColorPalette");
    const MP_KernelCall *temperature = findRun(recorder, "MP_calcPixelColorTemperature");
    const MP_KernelCall *smooth = findRun(recorder, "MP_calcPixelImageSmooth");
    ASSERT_TRUE(palette && temperature && smooth);
    EXPECT_FLOAT_EQ(palette->params.p[0][0], 0.6f);
    // The eighth palette value is 0.5 − 0.5 × 0.16 = 0.42.
    EXPECT_FLOAT_EQ(palette->params.p[7][0], 0.5f - 0.5f * 0.16f);
    EXPECT_EQ(palette->params.p[8][1], 100.0f);
    // The temperature is 0.35385185 + 0.333 × 0.25 = 0.43710185.
    EXPECT_FLOAT_EQ(temperature->params.p[0][0], 0.35385185f + 0.333f * 0.25f);
    EXPECT_EQ(smooth->params.p[0][0], 0.35f);
    // The smoothing kernel's layer row comes from the kernel table. The ASSERT_GE ends the test
    // before a negative row could be used as an index.
    const int layer = MP_kernelRow("MP_calcPixelImageSmooth").layerRow;
    ASSERT_GE(layer, 0);
    EXPECT_FLOAT_EQ(smooth->params.p[layer][1], 50.0f);
}

// ---- Picture types ------------------------------------------------------------------------------

class ImageTypes : public Recipes
{
protected:
    // After the Recipes setup, builds an exposure of the same 37 by 23 size and copies the pattern
    // into its buffer. It also saves the kernel exponent, which TearDown puts back because tests
    // here change it.
    void SetUp() override
    {
        Recipes::SetUp();
        m_pExposure = makeExposure(37, 23, 10, 6);
        std::copy(m_Picture.begin(), m_Picture.end(), m_pExposure->m_pusBuffer);
        m_fExponent = MP_UI_GetKernelExponent();
    }
    void TearDown() override
    {
        MP_UI_SetKernelExponent(m_fExponent);
        Recipes::TearDown();
    }
    std::unique_ptr<CExposure> m_pExposure;
    float m_fExponent = 0.0f;
};

TEST_F(ImageTypes, OutsideTheTypesNothingRuns)
{
    // The exponent, 3-D iterations and sample rate get known values first. The loop then checks
    // that types outside the table leave them, and the panorama mode, unchanged.
    MP_UI_SetKernelExponent(2.0f);
    MP_UI_SetTM3dIterations(3);
    const float rate = MP_UI_GetKernelSampleRate();
    // Types 0, -1 and 10 lie outside 1 to 9. They must run nothing and leave the exposure buffer
    // equal to the pattern.
    for (const int type : {0, -1, 10}) {
        KernelRecorder recorder;
        m_pExposure->PrepareByImageType(type);
        EXPECT_TRUE(recorder.runs().empty()) << type;
        EXPECT_EQ(MP_UI_GetKernelExponent(), 2.0f);
        EXPECT_EQ(MP_UI_GetTM3dIterations(), 3);
        EXPECT_EQ(MP_UI_GetKernelSampleRate(), rate);
        EXPECT_EQ(MP_UI_GetPanoramaMode(), 0);
    }
    EXPECT_TRUE(std::equal(m_Picture.begin(), m_Picture.end(), m_pExposure->m_pusBuffer));
}

TEST_F(ImageTypes, ExponentRaisedForTheRunAndRestored)
{
    for (const float exponent : {2.0f, 4.0f}) {
        MP_UI_SetKernelExponent(exponent);
        float rate = 0.0f;
        int panorama = 0;
        std::vector<float> exponents;
        // For each starting exponent the observer records every call's exponent. It also reads the
        // sample rate and panorama mode while a kernel is being called.
        OpenCLManager::setKernelCallObserver([&](const MP_KernelCall &call) {
            exponents.push_back(call.params.kernel_exponent);
            rate = MP_UI_GetKernelSampleRate();
            panorama = MP_UI_GetPanoramaMode();
            return false;
        });
        // Type 4 records two calls. The first uses at least 3.5, so 2 becomes 3.5 and 4 stays 4.
        // During the run the sample rate is 0.5 and panorama mode 1, and afterwards the exponent
        // set before is back.
        m_pExposure->PrepareByImageType(4);
        // The observer is cleared before the assertions, so it never outlives the locals it
        // captures by reference.
        OpenCLManager::setKernelCallObserver(nullptr);
        ASSERT_EQ(exponents.size(), 2u);
        EXPECT_EQ(exponents[0], exponent < 3.5f ? 3.5f : exponent);
        EXPECT_EQ(rate, 0.5f);
        EXPECT_EQ(panorama, 1);
        EXPECT_EQ(MP_UI_GetKernelExponent(), exponent);
    }
}

TEST_F(ImageTypes, TheNineRecipes)
{
    // The kernels of types 1 to 9 that follow the black/white point each type runs first, indexed
    // by type - 1.
    const std::vector<std::vector<std::string>> recipes = {
        {"ColorContrast"},
        {"HistogramEqualize", "LocalContrast", "Sharpen"},
        {"GradationLagrange", "DeNoiseVariance"},
        {"LocalContrast"},
        {"GradationLagrange", "LocalContrast"},
        {"GradationLagrange", "ColorContrast"},
        {"ColorContrast", "LocalContrast", "Sharpen"},
        {"GradationLagrange", "ColorContrast"},
        {"GradationLagrange", "ColorContrast", "Sharpen"},
    };
    for (int type = 1; type <= 9; ++type) {
        testsupport::LogCapture log;
        KernelRecorder recorder;
        m_pExposure->PrepareByImageType(type);
        std::vector<std::string> expected = {"MP_calcPixelbwpoint"};
        for (const std::string &name : recipes[static_cast<size_t>(type - 1)])
            expected.push_back("MP_calcPixel" + name);
        EXPECT_EQ(recorder.names(), expected) << type;
        EXPECT_TRUE(log.contains("ImageType=" + std::to_string(type) + " - ")) << type;
        // Every preparation runs at full size: category -1, scaling 1 and the picture's width of
        // 37.
        for (const auto &run : recorder.runs()) {
            EXPECT_EQ(run.call.category, -1);
            EXPECT_EQ(run.call.params.previewscalingfactor, 1.0f);
            EXPECT_EQ(run.call.width, 37u);
        }
    }
    // Rows of two steps: the night shot's denoiser and the architecture's sharpening.
    KernelRecorder night;
    // Type 3 runs again under its own recorder. Its variance denoiser is found by name, and its
    // gradation is run 1, right after the black/white point.
    m_pExposure->PrepareByImageType(3);
    const MP_KernelCall *variance = findRun(night, "MP_calcPixelDeNoiseVariance");
    ASSERT_NE(variance, nullptr);
    EXPECT_EQ(variance->params.p[0][0], 0.25f);
    EXPECT_EQ(variance->params.p[1][0], 0.5f);
    EXPECT_EQ(variance->params.p[2][3], 0.6f); // dark-only mask
    EXPECT_EQ(variance->params.p[3][1], 100.0f);
    EXPECT_EQ(night.runs()[1].call.params.p[0][3], 0.23f); // curve A
    KernelRecorder architecture;
    // Type 2's sharpen gets strength 0.25, 100 in row 2 and a zero in row 3.
    m_pExposure->PrepareByImageType(2);
    const MP_KernelCall *sharpen = findRun(architecture, "MP_calcPixelSharpen");
    ASSERT_NE(sharpen, nullptr);
    EXPECT_EQ(sharpen->params.p[0][0], 0.25f);
    EXPECT_EQ(sharpen->params.p[2][1], 100.0f);
    EXPECT_EQ(sharpen->params.p[3][0], 0.0f);
}

TEST_F(ImageTypes, OptimizeLightsAndAutomaticBW)
{
    KernelRecorder recorder;
    // Optimising lights records a black/white point, two light/shadow runs and a closing
    // black/white point. Run 1 is the first light/shadow run.
    m_pExposure->PrepareOptimizeLights();
    ASSERT_EQ(recorder.names(), (std::vector<std::string>{"MP_calcPixelbwpoint", "MP_calcPixelLightShadow",
                                                          "MP_calcPixelLightShadow", "MP_calcPixelbwpoint"}));
    // L is the average luminance of the full pattern, and the third row is 0.5 − 0.5L, so L = 0.4
    // would give 0.3.
    const float L = MP_UI_GetAverageLuminanceFull(m_Picture.data(), 37.0f, 23.0f);
    const MP_Params &p = recorder.runs()[1].call.params;
    EXPECT_EQ(p.p[0][0], 1.0f);
    EXPECT_EQ(p.p[1][0], 0.0f);
    EXPECT_FLOAT_EQ(p.p[2][0], 0.5f - 0.5f * L);
    EXPECT_EQ(p.p[3][0], 0.5f);
    EXPECT_EQ(p.p[4][1], 100.0f);

    KernelRecorder bw;
    // The automatic black/white point runs alone. Its limits must equal the minimum and maximum
    // luminance computed on the unchanged pattern.
    m_pExposure->PrepareAutomaticBW();
    ASSERT_EQ(bw.names(), std::vector<std::string>{"MP_calcPixelbwpoint"});
    float lo = 0.0f;
    float hi = 0.0f;
    MP_UI_GetMinMaxLuminance(m_Picture.data(), &lo, &hi, 37.0f, 23.0f);
    EXPECT_EQ(bw.runs()[0].call.params.lummin, lo);
    EXPECT_EQ(bw.runs()[0].call.params.lummax, hi);
}

TEST_F(ImageTypes, AutomaticBWOfAFullRangePictureKeepsIt)
{
    // Black and white pixels among the pattern: the range already spans 0..1.
    std::vector<uint16_t> &picture = m_Picture;
    std::fill_n(picture.begin(), 3, 0);
    std::fill_n(picture.end() - 3, 3, 65535);
    std::copy(picture.begin(), picture.end(), m_pExposure->m_pusBuffer);
    m_pExposure->PrepareAutomaticBW();
    // After the pass the exposure buffer must still match the edited picture.
    EXPECT_EQ(testsupport::compareBuffers(picture.data(), m_pExposure->m_pusBuffer, picture.size(), 2), "");
}

} // namespace
