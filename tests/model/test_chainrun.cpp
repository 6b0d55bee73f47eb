// The chain run: pass order and records, the tone-mapping sequence,
// transfer flags, progress, the bookkeeping of full-size and preview runs,
// the panorama switch, failed kernels and the cancel picture.

#include "tests/model/test_postprocessing_support.h"

#include "engine/MP_calccl.h"

#include <cmath>

using namespace modeltest;

namespace {

// Fixture for whole chain runs. MakeOutput installs a pattern picture as the full-size or preview
// output through InitBuffer and keeps it in m_Source for comparison. Output returns the matching
// static buffer, which all chains share.
class ChainRun : public ChainTest
{
protected:
    // A pattern picture as the output picture of the mode.
    void MakeOutput(int w, int h, bool preview)
    {
        m_Source = patternPicture(w, h);
        CPostProcessing::InitBuffer(m_Source.data(), QSize(w, h), QSize(), preview);
    }
    static unsigned short *Output(bool preview)
    {
        return preview ? CPostProcessing::_s_pusPreviewBuffer : CPostProcessing::_s_pusBuffer;
    }
    // A tone-mapping operator with the catalogue's eight rows: radius,
    // intensity, light compression, macro and micro detail, mask, layer, masks.
    static SOperator ToneMapping(float intensity, float macro, float micro)
    {
        // The repetition and 3-D tests below expect these masks back: 1.0 at index 0 and 0.5 at
        // index 7.
        SParameter masks = parameter(SParameter::GEOMETRY, {1.0f, 0.2f, 0.2f, 0.5f, 2.0f, 1.0f, 0.5f, 0.5f});
        return makeOperator("MP_calcPixelTMsigmoid",
                            {parameter(0, {0.3f}), parameter(0, {intensity}), parameter(0, {0.5f}),
                             parameter(0, {macro}), parameter(0, {micro}),
                             parameter(2, {0.0f, 1.0f, 0.2f, 1.0f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f}),
                             parameter(5, {0.0f, 100.0f}), masks},
                            SOperator::TONEMAPPING);
    }
    // Local-contrast operator with five rows. The opacity goes into row 3 and three mask values
    // into row 4, and the smoothing and gradation tests read both back.
    static SOperator LocalContrast(float opacity)
    {
        return makeOperator("MP_calcPixelLocalContrast",
                            {parameter(0, {0.5f}), parameter(0, {0.6f}),
                             parameter(2, {0.0f, 1.0f, 0.2f, 1.0f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f}),
                             parameter(5, {0.0f, opacity}), parameter(6, {1.0f, 0.3f, 0.3f})});
    }

    std::vector<uint16_t> m_Source;
};

TEST_F(ChainRun, ToneMappingRepetitionsCompoundTheIntensity)
{
    MakeOutput(37, 23, false);
    // Multiple mode 2 turns the single tone-mapping operator into three runs.
    MP_UI_SetTonemappingMultipleMode(2);
    CPostProcessing chain;
    chain.m_vecOperators = {ToneMapping(0.5f, 0.7f, 0.4f)};
    KernelRecorder recorder;
    chain.Process(37, 23, false);

    ASSERT_EQ(recorder.names(), std::vector<std::string>(3, "MP_calcPixelTMsigmoid"));
    const auto &runs = recorder.runs();
    // The intensity of the three runs grows from 0.3264 to 0.4132 to 0.4566, none of them the
    // operator's 0.5.
    EXPECT_NEAR(runs[0].call.params.p[1][0], 0.3264f, 1e-4f);
    EXPECT_NEAR(runs[1].call.params.p[1][0], 0.4132f, 1e-4f);
    EXPECT_NEAR(runs[2].call.params.p[1][0], 0.4566f, 1e-4f);
    // Repetitions zero the radius and macro rows but keep the masks at 1.0.
    EXPECT_EQ(runs[1].call.params.p[0][0], 0.0f);
    EXPECT_EQ(runs[1].call.params.p[3][0], 0.0f);
    EXPECT_EQ(runs[1].call.params.p[7][0], 1.0f); // masks restored
    // Progress in 21 parts: the first run spans 18, and the repetitions start at parts 18 and 19,
    // one part each.
    const float q = 1.0f / 21.0f;
    EXPECT_EQ(runs[0].call.category, 5);
    EXPECT_FLOAT_EQ(runs[0].call.progressdelta, 18.0f * q);
    EXPECT_FLOAT_EQ(runs[1].call.progressstart, 18.0f * q);
    EXPECT_FLOAT_EQ(runs[2].call.progressstart, 19.0f * q);
    // Download only after the last repetition when there is no 3-D round.
    EXPECT_FALSE(runs[0].call.readOutput);
    EXPECT_FALSE(runs[1].call.readOutput);
    EXPECT_TRUE(runs[2].call.readOutput);
    EXPECT_FALSE(runs[1].call.writeInput);
}

TEST_F(ChainRun, ThreeDRoundsCloseWithSubSharpen)
{
    MakeOutput(37, 23, false);
    // Two 3-D iterations add a sub-sharpen after the main kernel, then one denoise and sharpen
    // pair per iteration.
    MP_UI_SetTM3dIterations(2);
    CPostProcessing chain;
    chain.m_vecOperators = {ToneMapping(0.5f, 0.3f, 0.45f)};
    KernelRecorder recorder;
    chain.Process(37, 23, false);

    const std::vector<std::string> expected = {"MP_calcPixelTMsigmoid", "MP_calcPixelSubSharpen",
                                               "MP_calcPixelSubDeNoiseAverage", "MP_calcPixelSubSharpen",
                                               "MP_calcPixelSubDeNoiseAverage", "MP_calcPixelSubSharpen"};
    ASSERT_EQ(recorder.names(), expected);
    const auto &runs = recorder.runs();
    // Progress in 25 parts: the main kernel spans 20, and the five sub-kernels start at parts 20
    // to 24, one part each.
    const float q = 1.0f / 25.0f;
    EXPECT_EQ(runs[0].call.params.p[1][0], 0.5f); // M = 0 leaves the intensity
    EXPECT_FLOAT_EQ(runs[0].call.progressdelta, 20.0f * q);
    EXPECT_FALSE(runs[0].call.readOutput);
    for (size_t i = 1; i < 6; ++i) {
        EXPECT_EQ(runs[i].call.params.p[0][0], 0.45f) << i; // the larger detail
        EXPECT_EQ(runs[i].call.params.p[2][0], 1.0f) << i;  // the operator's masks
        EXPECT_EQ(runs[i].call.params.p[2][7], 0.5f) << i;
        EXPECT_FLOAT_EQ(runs[i].call.progressstart, static_cast<float>(19 + i) * q) << i;
        EXPECT_FALSE(runs[i].call.writeInput) << i;
    }
    // The first sub-sharpen gets 1/3.4 ≈ 0.294, and the later ones twice that, 2/3.4 ≈ 0.588.
    EXPECT_FLOAT_EQ(runs[1].call.params.p[1][0], 1.0f / 3.4f);
    EXPECT_FLOAT_EQ(runs[3].call.params.p[1][0], 2.0f / 3.4f);
    EXPECT_FLOAT_EQ(runs[5].call.params.p[1][0], 2.0f / 3.4f);
    EXPECT_FLOAT_EQ(runs[5].call.progressstart, 24.0f * q);
    EXPECT_FALSE(runs[4].call.readOutput);
    EXPECT_TRUE(runs[5].call.readOutput); // as the main kernel's: no next kernel
}

TEST_F(ChainRun, TransferFlags)
{
    MakeOutput(37, 23, false);
    // Global switches: sharpening is forced onto the CPU and gradation is not. The sharpen switch
    // is reset straight after the run, before the assertions that can end the test early.
    forceCPU_MP_calcPixelSharpen = 1;
    forceCPU_MP_calcPixelGradationLagrange = 0;
    CPostProcessing chain;
    SOperator sharpen = makeOperator("MP_calcPixelSharpen", {parameter(0, {0.5f}), parameter(2, {0.0f, 1.0f, 1.0f, 1.0f}),
                                                             parameter(5, {0.0f, 100.0f})});
    // Sharpen gets a pre-smoothing of 95 and a gradation pass. The inactive copy in the middle is
    // skipped, and the last operator also gets a black/white point.
    sharpen.m_iPrecalcSmooth = 95;
    sharpen.m_bCalcGradation = true;
    SOperator inactive = LocalContrast(100.0f);
    inactive.m_bActive = false;
    SOperator contrast = LocalContrast(100.0f);
    contrast.m_bCalcBW = true;
    chain.m_vecOperators = {sharpen, inactive, contrast};
    ASSERT_TRUE(chain.IsMainKernelNeeded(sharpen));
    ASSERT_TRUE(chain.IsMainKernelNeeded(contrast));
    KernelRecorder recorder;
    chain.Process(37, 23, false);
    forceCPU_MP_calcPixelSharpen = 0;

    struct Expected
    {
        const char *name;
        bool upload;
        bool download;
    } expected[] = {
        {"MP_calcPixelLocalContrast", true, true},       // nothing before; the main kernel forces the CPU
        {"MP_calcPixelSharpen", false, false},           // after the smoothing; gradation next
        {"MP_calcPixelGradationLagrange", true, false},  // after the main kernel; the next operator's kernel
        {"MP_calcPixelLocalContrast", false, true},      // the gradation before; black/white point next
        {"MP_calcPixelbwpoint", false, true},            // after the kernel; nothing follows
    };
    ASSERT_EQ(recorder.runs().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const MP_KernelCall &call = recorder.runs()[i].call;
        EXPECT_EQ(call.name, expected[i].name) << i;
        EXPECT_EQ(call.writeInput, expected[i].upload) << i;
        EXPECT_EQ(call.readOutput, expected[i].download) << i;
    }
    // Progress: two active operators, the first with its smoothing share.
    const auto &runs = recorder.runs();
    EXPECT_FLOAT_EQ(runs[0].call.progressdelta, 0.25f);
    EXPECT_FLOAT_EQ(runs[1].call.progressstart, 0.25f);
    EXPECT_FLOAT_EQ(runs[1].call.progressdelta, 0.25f);
    EXPECT_EQ(runs[2].call.category, -1);
    EXPECT_FLOAT_EQ(runs[3].call.progressstart, 0.5f);
    EXPECT_FLOAT_EQ(runs[3].call.progressdelta, 0.5f);
    // The CPU queries are asserted for operator indices 0 and 2.
    EXPECT_FALSE(chain.IsNextKernelCPU(0));
    EXPECT_TRUE(chain.IsNextKernelCPU(2));
    EXPECT_TRUE(chain.IsLastKernelCPU(0));
}

TEST_F(ChainRun, PreSmoothingAndAfterPassRows)
{
    // The preview output is 37 by 23 and the run is 370 by 230, giving the 0.1 scaling checked
    // below.
    MakeOutput(37, 23, true);
    CPostProcessing chain;
    // Local contrast at opacity 40 with pre-smoothing 95, gradation and black/white point. Its
    // runs are the smoothing, the main kernel, the black/white point and the gradation, followed
    // by the flip's smoothing and the flip.
    SOperator contrast = LocalContrast(40.0f);
    contrast.m_iPrecalcSmooth = 95;
    contrast.m_bCalcGradation = true;
    contrast.m_bCalcBW = true;
    // A kernel without masks: smoothing at opacity 100 without masks, and
    // the operator's one row over the smoothing's rows.
    SOperator flip = makeOperator("MP_calcPixelYFlip", {parameter(0, {0.7f})});
    flip.m_iPrecalcSmooth = 1;
    chain.m_vecOperators = {contrast, flip};
    KernelRecorder recorder;
    chain.Process(370, 230, true);

    const auto &runs = recorder.runs();
    ASSERT_EQ(recorder.names(), (std::vector<std::string>{"MP_calcPixelLocalContrast", "MP_calcPixelLocalContrast",
                                                          "MP_calcPixelbwpoint", "MP_calcPixelGradationLagrange",
                                                          "MP_calcPixelLocalContrast", "MP_calcPixelYFlip"}));
    // The smoothing run takes the operator's opacity 40 and masks 0.3, with 0.4 in its first row
    // and 0.8 in its curve.
    const MP_Params &smooth = runs[0].call.params;
    EXPECT_EQ(smooth.p[0][0], 0.4f);
    EXPECT_EQ(smooth.p[2][9], 0.8f);
    EXPECT_EQ(smooth.p[3][1], 40.0f);
    EXPECT_EQ(smooth.p[4][1], 0.3f);
    EXPECT_FLOAT_EQ(smooth.previewscalingfactor, 0.1f);
    EXPECT_EQ(runs[0].call.category, -1); // a preview run reports nothing
    // The main run keeps the operator's second row, 0.6, and gets a depth map one wide although no
    // series is set.
    EXPECT_EQ(runs[1].call.params.p[1][0], 0.6f);
    EXPECT_EQ(runs[1].call.params.depthmapwidth, 1);
    ASSERT_NE(runs[1].call.params.depthmap, nullptr);

    float lo = 0.0f;
    float hi = 0.0f;
    // The black/white point takes the source picture's luminance limits and a zero first row.
    MP_UI_GetMinMaxLuminance(m_Source.data(), &lo, &hi, 37.0f, 23.0f);
    EXPECT_EQ(runs[2].call.params.lummin, lo);
    EXPECT_EQ(runs[2].call.params.lummax, hi);
    EXPECT_EQ(runs[2].call.params.p[0][0], 0.0f);
    // The gradation gets 0.15 in its curve, opacity 100 and the operator's masks in row 2.
    const MP_Params &gradation = runs[3].call.params;
    EXPECT_EQ(gradation.p[0][3], 0.15f);
    EXPECT_EQ(gradation.p[1][1], 100.0f);
    EXPECT_EQ(gradation.p[2][2], 0.3f); // the operator's masks

    // The flip's smoothing runs at opacity 100 with zero masks.
    const MP_Params &plain = runs[4].call.params;
    EXPECT_EQ(plain.p[3][1], 100.0f);
    EXPECT_EQ(plain.p[4][0], 0.0f);
    EXPECT_EQ(runs[5].call.params.p[0][0], 0.7f);
    EXPECT_EQ(runs[5].call.params.p[2][9], 0.8f); // the smoothing's curve stays
}

TEST_F(ChainRun, DepthMapOfTheSeries)
{
    MakeOutput(37, 23, true);
    CExposureSeries series(false);
    // A 2 by 1 depth map backed by a local array, handed to the chain through the series.
    uint16_t depth[6] = {};
    series.m_iDepthMapWidth = 2;
    series.m_iDepthMapHeight = 1;
    series.m_pusDepthMap = depth;
    CPostProcessing chain;
    chain.SetAccordingExposureSeries(&series);
    chain.m_vecOperators = {LocalContrast(100.0f)};
    KernelRecorder recorder;
    chain.Process(37, 23, true);
    // The series is pointed back at nullptr before it goes out of scope, so it no longer refers to
    // the local array.
    series.m_pusDepthMap = nullptr;
    ASSERT_EQ(recorder.runs().size(), 1u);
    // The kernel gets the series' width and the series' own pointer.
    EXPECT_EQ(recorder.runs()[0].call.params.depthmapwidth, 2);
    EXPECT_EQ(recorder.runs()[0].call.params.depthmap, depth);
}

TEST_F(ChainRun, FullSizeAndPreviewBookkeeping)
{
    MakeOutput(37, 23, false);
    MakeOutput(37, 23, true);
    CPostProcessing chain;
    // The only operator is inactive, so no kernel runs in either mode; both outputs were made so
    // either mode can run.
    SOperator inactive = LocalContrast(100.0f);
    inactive.m_bActive = false;
    chain.m_vecOperators = {inactive};

    for (const bool preview : {true, false}) {
        chain.m_bChanged = true;
        m_Reporter.clear();
        m_Hooks.m_Statistics.clear();
        testsupport::LogCapture log;
        KernelRecorder recorder;
        chain.Process(37, 23, preview);
        EXPECT_TRUE(recorder.runs().empty());
        // Both modes log their timing, record one statistic and leave calculating mode off.
        EXPECT_TRUE(log.contains("ms Process()"));
        ASSERT_EQ(m_Hooks.m_Statistics.size(), 1u);
        EXPECT_EQ(m_Hooks.m_Statistics[0].first, QStringLiteral("m_iHighestPPCalcTime"));
        EXPECT_EQ(MP_UI_GetIsCalculatingMode(), 0);
        // A preview leaves the changed flag set, calls no hook, reports no progress and logs no
        // BEGIN. A full-size run clears the flag and calls the change, save-enabled and title
        // hooks once each. It also ends its progress at 1.0 under category 5 and logs BEGIN, the
        // film-type heading and END.
        if (preview) {
            EXPECT_TRUE(chain.m_bChanged);
            EXPECT_EQ(m_Hooks.m_iChanged, 0);
            EXPECT_TRUE(m_Reporter.events().empty());
            EXPECT_FALSE(log.contains("BEGIN"));
        } else {
            EXPECT_FALSE(chain.m_bChanged);
            EXPECT_EQ(m_Hooks.m_iChanged, 1);
            EXPECT_EQ(m_Hooks.m_iSaveEnabled, 1);
            EXPECT_EQ(m_Hooks.m_iTitle, 1);
            EXPECT_EQ(m_Hooks.m_iUnselected, 0); // only above 2 changes
            ASSERT_FALSE(m_Reporter.events().empty());
            EXPECT_EQ(m_Reporter.events().back().progress, 1.0f);
            EXPECT_EQ(m_Reporter.events().back().category, 5u);
            EXPECT_TRUE(log.contains("BEGIN"));
            EXPECT_TRUE(log.contains("Prcoess Filmtype (Post) -------------------------------------------"));
            EXPECT_TRUE(log.contains("END"));
        }
    }
    // The timeline is unselected once the counter is above 2.
    chain.Process(37, 23, false);
    EXPECT_EQ(m_Hooks.m_iUnselected, 0);
    chain.Process(37, 23, false);
    EXPECT_EQ(m_Hooks.m_iChanged, 3);
    EXPECT_EQ(m_Hooks.m_iUnselected, 1);
}

TEST_F(ChainRun, SmallPicturesRunWithoutPanorama)
{
    struct Case
    {
        int w;
        int h;
        int during;
    } cases[] = {{499, 2000, 0}, {600, 499, 0}, {500, 500, 1}};
    for (const Case &c : cases) {
        MakeOutput(c.w, c.h, true);
        MP_UI_SetPanoramaMode(1);
        CPostProcessing chain;
        chain.m_vecOperators = {LocalContrast(100.0f)};
        KernelRecorder recorder;
        chain.Process(2000, 2000, true);
        ASSERT_EQ(recorder.runs().size(), 1u);
        EXPECT_EQ(recorder.runs()[0].panoramaMode, c.during) << c.w << "x" << c.h;
        EXPECT_EQ(MP_UI_GetPanoramaMode(), 1);
    }
    // Reset so later tests start without panorama mode.
    MP_UI_SetPanoramaMode(0);
}

TEST_F(ChainRun, FailedKernelOfAFullSizeRunPostsOneWarning)
{
    for (const bool preview : {true, false}) {
        MakeOutput(37, 23, preview);
        m_Reporter.clear();
        CPostProcessing chain;
        chain.m_vecOperators = {LocalContrast(100.0f), LocalContrast(50.0f)};
        // With the recorder built with -1, both kernels are still recorded. The counted message
        // appears once for a full-size run and never for a preview.
        KernelRecorder recorder(-1);
        chain.Process(37, 23, preview);
        ASSERT_EQ(recorder.runs().size(), 2u);
        const std::vector<std::string> texts = m_Reporter.texts();
        const auto warnings = std::count(texts.begin(), texts.end(),
                                         "5/1 Es steht nicht genügend Arbeitsspeicher zur Verfügung.");
        EXPECT_EQ(warnings, preview ? 0 : 1) << preview;
    }
}

TEST_F(ChainRun, FilmPassBeforeOrAfterTheOperators)
{
    MakeOutput(37, 23, true);
    m_Dock.m_iFilmType = 1;
    m_Dock.m_Table[1].m_fSaturation = 1.0f;
    CPostProcessing chain;
    chain.m_vecOperators = {LocalContrast(100.0f)};
    for (const int after : {0, 1}) {
        // The film pass's colour intensity runs before the operator at mode 0 and after it at mode
        // 1.
        MP_UI_SetFilmTypeAfterPPMode(after);
        KernelRecorder recorder;
        chain.Process(37, 23, true);
        const std::vector<std::string> names = recorder.names();
        ASSERT_EQ(names.size(), 2u);
        EXPECT_EQ(names[after ? 1 : 0], "MP_calcPixelColorIntensity");
        EXPECT_EQ(names[after ? 0 : 1], "MP_calcPixelLocalContrast");
    }
    // Without operators the film pass still runs.
    chain.m_vecOperators.clear();
    KernelRecorder recorder;
    chain.Process(37, 23, true);
    EXPECT_EQ(recorder.names(), std::vector<std::string>{"MP_calcPixelColorIntensity"});
}

TEST_F(ChainRun, PresetWithoutKernelRunsNothing)
{
    MakeOutput(37, 23, false);
    CPostProcessing chain;
    // One operator has an empty kernel name and one a name that is only a prefix of a kernel's.
    // Neither may change the output, which must still equal the source.
    SOperator nameless = LocalContrast(100.0f);
    nameless.SetKernel(QString());
    SOperator truncated = LocalContrast(100.0f);
    truncated.SetKernel(QStringLiteral("MP_calcPixelLocal"));
    chain.m_vecOperators = {nameless, truncated};
    chain.Process(37, 23, false);
    EXPECT_TRUE(std::equal(m_Source.begin(), m_Source.end(), CPostProcessing::GetBuffer()));
}

TEST_F(ChainRun, CancelRequestPaintsTheCancelPicture)
{
    const int w = 300;
    const int h = 300;
    MakeOutput(w, h, false);
    CPostProcessing chain;
    chain.m_vecOperators = {LocalContrast(100.0f)};
    // The observer raises the cancel request during the kernel call.
    OpenCLManager::setKernelCallObserver([](const MP_KernelCall &) {
        MP_UI_SetIsCalculatingCancelRequest(1);
        return false;
    });
    chain.Process(w, h, false);
    OpenCLManager::setKernelCallObserver(nullptr);

    // After the run the request is cleared and the refresh hook has been called once. The output
    // holds the cancel picture, grey 0x2E2E at both corners.
    EXPECT_EQ(MP_UI_GetIsCalculatingCancelRequest(), 0);
    EXPECT_EQ(m_Hooks.m_iRefresh, 1);
    const unsigned short *picture = CPostProcessing::GetBuffer();
    // Pixels are three interleaved channels, stored row by row.
    const auto at = [&](int x, int y) { return picture + (static_cast<size_t>(y) * w + x) * 3; };
    EXPECT_EQ(at(0, 0)[0], 0x2E2E);
    EXPECT_EQ(at(w - 1, h - 1)[2], 0x2E2E);
    // The sign's red face above the centre: (grey + 256 v) / 2.
    const unsigned short *face = at(w / 2 - 100, h / 2 - 64);
    // Red is (11822 + 51200) / 2 = 31511 and green is (11822 + 4096) / 2 = 7959.
    EXPECT_EQ(face[0], (0x2E2E + 256 * 200) / 2);
    EXPECT_EQ(face[1], (0x2E2E + 256 * 16) / 2);
    // The text band below the centre has white glyph pixels.
    int bright = 0;
    // Rows 164 to 263 are scanned, and more than 50 pixels there must have a red channel above
    // 0x8000.
    for (int y = h / 2 + 14; y < h / 2 + 114; ++y)
        for (int x = 0; x < w; ++x)
            bright += at(x, y)[0] > 0x8000 ? 1 : 0;
    EXPECT_GT(bright, 50);

    // Pictures smaller than the sign are clipped.
    std::vector<uint16_t> tiny(37u * 23u * 3u, 0x2E2E);
    // Neither the 37 by 23 buffer nor the null buffer is followed by an assertion; each call only
    // has to return.
    CPostProcessing::AddCancelRequestToBuffer(tiny.data(), 37, 23);
    CPostProcessing::AddCancelRequestToBuffer(nullptr, 37, 23);
}

} // namespace
