// The merge run: change check, passes, record, weight pass, bands, the
// modes it puts back, the missing result buffers, and the global weight
// rules.

#include "model/exposureseries.h"

#include "tests/model/test_model_support.h"
#include "tests/model/test_series_support.h"

#include "engine/imaging/stats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace test_exposureseriesmerge {

using modeltest::KernelRecorder;
using modeltest::ModelTest;
using seriestest::FakeDocumentHooks;
using seriestest::JobRecorder;

namespace {

// Large enough for a preview smaller than the picture at the smallest
// preview size.
constexpr int W = 400;
constexpr int H = 300;
constexpr float kPreviewMegapixels = 0.1f;
// The fusion's fixed-point shares darken by up to about 1/4096.
constexpr int kFusionTolerance = 16;

// Sets all three channels of every pixel. The count is taken in size_t so that w × h × 3 cannot
// overflow int.
void fill(uint16_t *buffer, int w, int h, uint16_t value)
{
    std::fill_n(buffer, static_cast<size_t>(w) * h * 3, value);
}

// Each test gets fake document hooks, the preview size of 0.1 megapixels, and the preview size PW
// x PH that the engine computes for W x H.
class SeriesMerge : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // The fake hooks record the main-window calls that the merge makes.
        IDocumentHooks::SetCurrent(&m_Hooks);
        MP_UI_SetPreviewSize(kPreviewMegapixels);
        float fw = 0;
        float fh = 0;
        MP_UI_calcPreviewResolution(&fw, &fh, nullptr, W, H, kPreviewMegapixels);
        PW = static_cast<int>(fw);
        PH = static_cast<int>(fh);
        // The preview must be narrower than the picture; otherwise weightRuns could not tell the
        // two passes apart by width.
        ASSERT_LT(PW, W);
    }
    // A series holding one master picture of a grey value at both sizes.
    CExposure *AddGreyMaster(uint16_t grey)
    {
        CExposure *e = modeltest::makeExposure(W, H, PW, PH).release();
        fill(e->m_pusBuffer, W, H, grey);
        fill(e->m_pusPreviewBuffer, PW, PH, grey);
        // The average luminance is taken from the full-size grey.
        e->m_fAverageLuminance = MP_UI_GetAverageLuminance(e->m_pusBuffer, W, H);
        e->SetFilePath(QStringLiteral("/pictures/grey.tif"));
        m_Series.AddExposure(e);
        m_Series.UpdateMaster();
        return e;
    }
    // Counts the reported messages that contain the given text.
    int Count(const char *text) const
    {
        const auto texts = m_Reporter.texts();
        return static_cast<int>(std::count_if(texts.begin(), texts.end(), [text](const std::string &t) {
            return t.find(text) != std::string::npos;
        }));
    }

    FakeDocumentHooks m_Hooks;
    CExposureSeries m_Series{false};
    int PW = 0;
    int PH = 0;
};

// Counts runs of the averaging weight kernel at one width. Since PW < W, the width tells which
// pass a run belongs to.
int weightRuns(const KernelRecorder &recorder, int width)
{
    int n = 0;
    for (const auto &run : recorder.runs())
        n += std::string(run.call.name) == "MP_calcPixelHDRaverage" && run.call.width == static_cast<uint32_t>(width) ? 1 : 0;
    return n;
}

} // namespace

// RememberState snapshots the settings. With no change since then, HDR returns false before any
// kernel runs and leaves the change counter alone.
TEST_F(SeriesMerge, NoChangeSinceTheSnapshotMergesNothing)
{
    AddGreyMaster(30000);
    // The painter's panorama mode is set to show that even this early return leaves the engine's
    // panorama mode at 0.
    MP_UI_SetPainterPanoramaMode(1);
    m_Series.RememberState();
    KernelRecorder recorder;
    EXPECT_FALSE(m_Series.HDR(false, true));
    MP_UI_SetPainterPanoramaMode(0);
    EXPECT_TRUE(recorder.runs().empty());
    EXPECT_EQ(MP_UI_GetPanoramaMode(), 0);
    EXPECT_EQ(MP_UI_GetIsCalculatingMode(), 0);
    EXPECT_EQ(m_Hooks.m_iChangeCounter, 0);
    // The snapshot was cleared: the next check sees a change.
    EXPECT_TRUE(m_Series.HasStateChanged(false));
}

// In preview mode HDR computes weights only at preview size. The full-size result is allocated but
// stays zeroed.
TEST_F(SeriesMerge, PreviewModeRunsOnePassIntoThePreviewResult)
{
    AddGreyMaster(30000);
    KernelRecorder recorder;
    EXPECT_TRUE(m_Series.HDR(true, true));
    EXPECT_EQ(weightRuns(recorder, PW), 1);
    EXPECT_EQ(weightRuns(recorder, W), 0);
    ASSERT_NE(m_Series.m_pusBuffer, nullptr);
    // The full-size result is as its allocation cleared it.
    EXPECT_TRUE(std::all_of(m_Series.m_pusBuffer, m_Series.m_pusBuffer + W * H * 3, [](uint16_t v) { return v == 0; }));
    EXPECT_TRUE(COptions::getInstance()->m_bPreviewMode);
    EXPECT_EQ(Count("HDR-Berechnung abgeschlossen"), 1);
}

// With preview mode off, the preview pass runs first (the first kernel run has width PW) and then
// the full-size one. Each progress message appears once.
TEST_F(SeriesMerge, FullSizeRunsBothPassesWithMessagesOnlyInTheLast)
{
    AddGreyMaster(30000);
    COptions::getInstance()->m_bPreviewMode = false;
    KernelRecorder recorder;
    EXPECT_TRUE(m_Series.HDR(true, true));
    ASSERT_GE(recorder.runs().size(), 2u);
    EXPECT_EQ(recorder.runs()[0].call.width, static_cast<uint32_t>(PW));
    EXPECT_EQ(weightRuns(recorder, W), 1);
    EXPECT_EQ(weightRuns(recorder, PW), 1);
    // The merge leaves preview mode off, as it found it.
    EXPECT_FALSE(COptions::getInstance()->m_bPreviewMode);
    EXPECT_EQ(Count("Berechne HDR-Bild"), 1);
    EXPECT_EQ(Count("Erzeuge Gewichtungsmaps"), 1);
    EXPECT_EQ(Count("HDR-Berechnung abgeschlossen"), 1);
    EXPECT_EQ(MP_UI_GetIsCalculatingMode(), 0);
}

TEST_F(SeriesMerge, OneExposureIsFusedIntoAnEqualResultWithDynamicOne)
{
    CExposure *e = AddGreyMaster(30000);
    COptions::getInstance()->m_bPreviewMode = false;
    // A dynamic range other than 1 is set here; with one exposure the merge sets it back to 1.0.
    m_Series.m_fHDRDynamik = 3.0f;
    EXPECT_TRUE(m_Series.HDR(true, true));
    // Global weight 0.5: the constant weight 0.625, stored as 40959.
    EXPECT_TRUE(std::all_of(e->m_pusWeightMap, e->m_pusWeightMap + W * H, [](uint16_t v) { return v == 40959; }));
    EXPECT_TRUE(std::all_of(e->m_pusPreviewWeightMap, e->m_pusPreviewWeightMap + PW * PH,
                            [](uint16_t v) { return v == 40959; }));
    // The fused result matches the single picture within the fixed-point tolerance of 16.
    EXPECT_EQ(testsupport::compareBuffers(m_Series.m_pusBuffer, e->m_pusBuffer, W * H * 3, kFusionTolerance), "");
    EXPECT_EQ(testsupport::compareBuffers(m_Series.m_pusPreviewBuffer, e->m_pusPreviewBuffer, PW * PH * 3, kFusionTolerance), "");
    EXPECT_EQ(m_Series.m_fHDRDynamik, 1.0f);
}

// FusionBandEnd(k, rows) gives the row where band k ends. Every value here is k × rows / 32
// rounded down: 8 × 100 / 32 = 25 and 31 × 100 / 32 = 96, so band 32 ends at the last row.
TEST_F(SeriesMerge, FusionBandsOfAHundredRows)
{
    const int expected[] = {3, 6, 9, 12, 15, 18, 21, 25};
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(CExposureSeries::FusionBandEnd(k, 100), expected[k - 1]) << k;
    EXPECT_EQ(CExposureSeries::FusionBandEnd(31, 100), 96);
    EXPECT_EQ(CExposureSeries::FusionBandEnd(32, 100), 100);
    // Fewer rows than bands: leading bands are empty, none passes the end.
    EXPECT_EQ(CExposureSeries::FusionBandEnd(1, 10), 0);
    EXPECT_EQ(CExposureSeries::FusionBandEnd(32, 10), 10);
}

// Each merge enables saving, bumps the change counter, and updates the title and the comparison
// view.
TEST_F(SeriesMerge, TheMainWindowHearsOfTheMerge)
{
    AddGreyMaster(30000);
    for (int i = 0; i < 3; ++i)
        m_Series.HDR(true, true);
    EXPECT_EQ(m_Hooks.m_iSaveActionEnabled, 3);
    EXPECT_EQ(m_Hooks.m_iChangeCounter, 3);
    EXPECT_EQ(m_Hooks.m_iUndoUnselected, 1); // only once the counter is above 2
    EXPECT_EQ(m_Hooks.m_iTitleUpdates, 3);
    EXPECT_EQ(m_Hooks.m_iCompareUpdates, 3);
    // With the post-processing panel visible, the comparison view is not updated.
    m_Hooks.m_bPostProcessingVisible = true;
    m_Series.HDR(true, true);
    EXPECT_EQ(m_Hooks.m_iCompareUpdates, 3);
}

// Sharpening runs only for the linear focus-stacking kernel. The plain focusstack name and the
// empty name do not sharpen.
TEST_F(SeriesMerge, OnlyAFocusStackingOperatorSharpensTheResult)
{
    AddGreyMaster(30000);
    for (const char *name : {"", "MP_calcPixelHDRaverage", "MP_calcPixelHDRfocusstacklin", "MP_calcPixelHDRfocusstack"}) {
        m_Series.m_strHDRKernelName = QString::fromLatin1(name);
        // A new recorder is made each round, so the names are those of this merge only.
        KernelRecorder recorder;
        m_Series.HDR(true, true);
        const auto names = recorder.names();
        const bool bSharpened = std::find(names.begin(), names.end(), "MP_calcPixelSharpen") != names.end();
        EXPECT_EQ(bSharpened, std::string(name) == "MP_calcPixelHDRfocusstacklin") << name;
        // Whatever the operator, the weights come from the averaging kernel.
        EXPECT_EQ(std::count(names.begin(), names.end(), "MP_calcPixelHDRaverage"), 1) << name;
    }
}

// With the only picture inactive, HDR returns false, runs no kernel and queues no fusion job. It
// still resets the preview, panorama and calculating modes.
TEST_F(SeriesMerge, NoActiveExposureFusesNothingAndPutsTheModesBack)
{
    CExposure *e = AddGreyMaster(30000);
    e->m_bActive = false;
    COptions::getInstance()->m_bPreviewMode = false;
    MP_UI_SetPainterPanoramaMode(1);
    JobRecorder jobs;
    KernelRecorder recorder;
    EXPECT_FALSE(m_Series.HDR(true, true));
    MP_UI_SetPainterPanoramaMode(0);
    EXPECT_TRUE(recorder.runs().empty());
    EXPECT_EQ(jobs.count(eAT_FUSION), 0);
    EXPECT_FALSE(COptions::getInstance()->m_bPreviewMode);
    EXPECT_EQ(MP_UI_GetPanoramaMode(), 0);
    EXPECT_EQ(MP_UI_GetIsCalculatingMode(), 0);
}

// With every allocation failing, the result buffers cannot be made. HDR returns false, the hooks'
// fatal box gets a title and a message, and calculating mode ends at 0.
TEST_F(SeriesMerge, NoMemoryForTheResultGoesToTheFatalBox)
{
    AddGreyMaster(30000);
    CModelMemory::SetFailureSeam([](size_t) { return true; });
    EXPECT_FALSE(m_Series.HDR(true, true));
    CModelMemory::SetFailureSeam({});
    ASSERT_EQ(m_Hooks.m_Fatal.size(), 2);
    EXPECT_EQ(m_Hooks.m_Fatal[0], QStringLiteral("Kritischer Fehler"));
    EXPECT_EQ(m_Hooks.m_Fatal[1], QStringLiteral("Es steht nicht genug Arbeitsspeicher zur Verfügung."));
    EXPECT_EQ(MP_UI_GetIsCalculatingMode(), 0);
}

// RemoveFullSizeBuffer drops the full-size result. The next full-size merge makes it again and
// fills it.
TEST_F(SeriesMerge, AResultBufferFreedByTheBatchWindowIsMadeAgain)
{
    AddGreyMaster(30000);
    ASSERT_TRUE(m_Series.HDR(true, true));
    m_Series.RemoveFullSizeBuffer();
    ASSERT_EQ(m_Series.m_pusBuffer, nullptr);
    COptions::getInstance()->m_bPreviewMode = false;
    EXPECT_TRUE(m_Series.HDR(true, true));
    ASSERT_NE(m_Series.m_pusBuffer, nullptr);
    EXPECT_EQ(testsupport::compareBuffers(m_Series.m_pusBuffer, m_Series.m_vecExposures[0]->m_pusBuffer, W * H * 3,
                                          kFusionTolerance),
              "");
}

// ---- Global weight rules -------------------------------------------------------------------

TEST_F(SeriesMerge, LuminanceRuleValues)
{
    // Three points of the luminance rule: 0.4 gives the square root of 1.2, 0 gives that of 0.4,
    // and 1 gives 0.
    EXPECT_NEAR(CExposureSeries::LuminanceRuleWeight(0.4f), std::sqrt(1.2f), 1e-6f);
    EXPECT_NEAR(CExposureSeries::LuminanceRuleWeight(0.0f), std::sqrt(0.4f), 1e-6f);
    EXPECT_NEAR(CExposureSeries::LuminanceRuleWeight(1.0f), 0.0f, 1e-6f);
}

// Rules 1 to 7 on a lone master: 1 gives 0.5, 2 the luminance rule, 3 to 5 give 1, 6 the square
// root of L and 7 that of 1 - L. L is the preview's average luminance.
TEST_F(SeriesMerge, WeightRulesOnASingleMaster)
{
    CExposure *e = AddGreyMaster(20000);
    const float l = MP_UI_GetAverageLuminance(e->m_pusPreviewBuffer, PW, PH);
    struct Case
    {
        int rule;
        float weight;
    };
    const Case cases[] = {
        {1, 0.5f},
        {2, CExposureSeries::LuminanceRuleWeight(l)},
        {3, 1.0f},
        {4, 1.0f},
        {5, 1.0f},
        {6, std::sqrt(l)},
        {7, std::sqrt(1.0f - l)},
    };
    for (const Case &c : cases) {
        // -7 is a marker that remains only if the rule wrote nothing.
        e->m_fGlobalWeight = -7.0f;
        m_Series.CalcGlobalHDRWeights(c.rule);
        EXPECT_NEAR(e->m_fGlobalWeight, c.weight, 1e-6f) << c.rule;
    }
    // Rules outside 1..7 leave the weight unchanged.
    for (int rule : {0, 8, -1}) {
        e->m_fGlobalWeight = -7.0f;
        m_Series.CalcGlobalHDRWeights(rule);
        EXPECT_EQ(e->m_fGlobalWeight, -7.0f) << rule;
    }
    // Rule 1 also on an inactive picture.
    e->m_bActive = false;
    // Rule 1 sets 0.5 even on a picture that is not active.
    m_Series.CalcGlobalHDRWeights(1);
    EXPECT_EQ(e->m_fGlobalWeight, 0.5f);
}

// Rule 4 on a picture other than the master: rule 3's squared congruence
// with the master, times 0.5 + 0.5 (2 |0.5 - L|)^0.25 of its preview
// luminance L; the master's own factors are 1. Grey 20000 has L near 0.3084,
// so the factor is near 0.8934 (0.8095 with a square root).
TEST_F(SeriesMerge, LuminanceCongruenceRuleWeighsASecondPictureByItsLuminance)
{
    CExposure *master = AddGreyMaster(20000);
    CExposure *second = modeltest::makeExposure(W, H, PW, PH).release();
    fill(second->m_pusBuffer, W, H, 20000);
    fill(second->m_pusPreviewBuffer, PW, PH, 20000);
    // The second picture is appended directly, so the master stays the first picture, as the
    // assert checks.
    m_Series.m_vecExposures.append(second);
    ASSERT_EQ(m_Series.m_pMaster, master);
    const float l = MP_UI_GetAverageLuminance(second->m_pusPreviewBuffer, PW, PH);
    ASSERT_NEAR(l, 0.3084f, 0.0005f);
    // Rule 3 alone gives the congruence with the master, and rule 4 multiplies it by the luminance
    // factor.
    m_Series.CalcGlobalHDRWeights(3);
    const float congruence = second->m_fGlobalWeight;
    EXPECT_GT(congruence, 0.9f);
    m_Series.CalcGlobalHDRWeights(4);
    EXPECT_NEAR(master->m_fGlobalWeight, 1.0f, 1e-6f);
    EXPECT_NEAR(second->m_fGlobalWeight, congruence * (0.5f + 0.5f * std::pow(2.0f * (0.5f - l), 0.25f)), 1e-5f);
    // 2 × (0.5 - 0.3084) = 0.3832, whose fourth root is about 0.7868, and 0.5 + 0.3934 = 0.8934.
    EXPECT_NEAR(second->m_fGlobalWeight / congruence, 0.8934f, 0.0005f);
}

// The default hooks end the process with exit code 255 when memory runs out. The threadsafe style
// runs the death test in a freshly started copy of the test binary.
TEST(SeriesMergeDeathTest, WithoutAWindowNoMemoryForTheResultEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CDefaultDocumentHooks hooks;
    EXPECT_EXIT(hooks.FatalOutOfMemory(QStringLiteral("Kritischer Fehler"), QStringLiteral("kein Speicher")),
                ::testing::ExitedWithCode(255), "");
}

// A synthetic picture made from the master in preview mode loses its preview-mode flag in a
// full-size merge but stays synthetic.
TEST_F(SeriesMerge, SyntheticPicturesFollowThePassTheyAreMergedIn)
{
    CExposure *master = AddGreyMaster(30000);
    auto *synthetic = new CExposure();
    ASSERT_TRUE(synthetic->Synthetic(master, 0.6f)); // built in preview mode
    m_Series.m_vecExposures.append(synthetic);
    ASSERT_TRUE(synthetic->m_bBuiltInPreviewMode);
    COptions::getInstance()->m_bPreviewMode = false;
    EXPECT_TRUE(m_Series.HDR(true, true));
    EXPECT_FALSE(synthetic->m_bBuiltInPreviewMode);
    EXPECT_TRUE(synthetic->m_bSynthetic);
    // Without a master it is left as it is, not reloaded from a file.
    master->m_bMaster = false;
    m_Series.m_pMaster = nullptr;
    COptions::getInstance()->m_bPreviewMode = true;
    // Back in preview mode, the synthetic picture is left as the full-size merge made it.
    EXPECT_TRUE(m_Series.HDR(true, true));
    EXPECT_TRUE(synthetic->m_bSynthetic);
    EXPECT_FALSE(synthetic->m_bBuiltInPreviewMode);
}

} // namespace test_exposureseriesmerge
