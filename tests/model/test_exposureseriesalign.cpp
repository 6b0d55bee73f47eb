// Alignment, congruence, de-ghosting and exposure-latitude optimisation on
// a series, and the loading parameters that switch them.

#include "model/exposureseries.h"

#include "tests/model/test_model_support.h"
#include "tests/model/test_series_support.h"

#include "engine/analysis/align.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using modeltest::KernelRecorder;
using modeltest::ModelTest;
using seriestest::JobRecorder;

namespace {

// Full-resolution sides of every fixture picture; the preview sides below are half of each, so one
// preview pixel stands for a 2 x 2 block of the full picture.
constexpr int W = 96;
constexpr int H = 64;
constexpr int PW = 48;
constexpr int PH = 32;

class SeriesAlign : public ModelTest
{
protected:
    // UpdateMaster follows AddExposure so that the fixture's one picture is the series' master;
    // the test without a master clears its m_bMaster afterwards.
    void SetUp() override
    {
        ModelTest::SetUp();
        m_pMaster = MakePicture("/pictures/master.tif");
        m_Series.AddExposure(m_pMaster);
        m_Series.UpdateMaster();
    }
    // Fills both the full and the preview buffer with gradients and sets a path, whose extension
    // CalcCongruence compares. Callers that do not hand the picture to the series hold it in a
    // unique_ptr.
    static CExposure *MakePicture(const char *path)
    {
        CExposure *e = modeltest::makeExposure(W, H, PW, PH).release();
        const testsupport::Picture full = testsupport::makeGradientPicture(W, H);
        const testsupport::Picture preview = testsupport::makeGradientPicture(PW, PH);
        std::copy(full.pixels.begin(), full.pixels.end(), e->m_pusBuffer);
        std::copy(preview.pixels.begin(), preview.pixels.end(), e->m_pusPreviewBuffer);
        e->SetFilePath(QString::fromUtf8(path));
        return e;
    }
    // Substring match, because the messages carry prefixes such as a file name before the checked
    // words.
    bool Reported(const char *part) const
    {
        const auto texts = m_Reporter.texts();
        return std::any_of(texts.begin(), texts.end(),
                           [part](const std::string &t) { return t.find(part) != std::string::npos; });
    }
    // The tests read category 6 as alignment, 7 as exposure optimisation and 8 as de-ghosting.
    bool Opened(unsigned category) const
    {
        for (const auto &event : m_Reporter.events())
            if (event.kind == "open" && event.category == category)
                return true;
        return false;
    }
    // Keeps the last value reported, and -1 when nothing was, so a step that never reported
    // differs from one that reported 0.
    float LastProgress(unsigned category) const
    {
        float progress = -1.0f;
        for (const auto &event : m_Reporter.events())
            if (event.kind == "progress" && event.category == category)
                progress = event.progress;
        return progress;
    }

    CExposureSeries m_Series{false};
    CExposure *m_pMaster = nullptr;
};

} // namespace

TEST_F(SeriesAlign, AMasterAloneIsReExposedAndRestoredWithoutSearching)
{
    JobRecorder jobs;
    KernelRecorder kernels;
    // lm is measured before Align changes the buffer: the first kernel run re-exposes the master
    // with p[0] 0.5 and p[1] 1 - lm, and the second undoes it with the two swapped, e.g. lm 0.3
    // gives 0.5 and 0.7, then 0.7 and 0.5.
    const float lm = MP_UI_GetAverageLuminance(m_pMaster->m_pusBuffer, W, H);
    m_Series.Align(2, true, true, true, true, true, 0.5f, 0.5f, true, 3, true, nullptr);
    // With no other picture nothing is searched, although the shift message is still reported.
    EXPECT_EQ(jobs.count(eAT_ALIGN_SCROLL) + jobs.count(eAT_ALIGN_ROTATE) + jobs.count(eAT_ALIGN_ZOOM)
                  + jobs.count(eAT_ALIGN_DETAIL) + jobs.count(eAT_ALIGN_MICRODETAIL),
              0);
    EXPECT_EQ(jobs.count(eAT_PREVIEW), 1);
    ASSERT_EQ(kernels.runs().size(), 2u);
    EXPECT_EQ(std::string(kernels.runs()[0].call.name), "MP_calcPixelReExposePicture");
    EXPECT_EQ(kernels.runs()[0].call.params.p[0][0], 0.5f);
    EXPECT_EQ(kernels.runs()[0].call.params.p[1][0], 1.0f - lm);
    EXPECT_EQ(kernels.runs()[1].call.params.p[0][0], 1.0f - lm);
    EXPECT_EQ(kernels.runs()[1].call.params.p[1][0], 0.5f);
    EXPECT_TRUE(Reported("Masterbild wird temporär umbelichtet"));
    EXPECT_TRUE(Reported("Berechne Verschiebungs-Bildausrichtung"));
    EXPECT_TRUE(Reported("Masterbild wird wieder hergestellt"));
    EXPECT_TRUE(Reported("Erstelle Preview Belichtungsreihe"));
    EXPECT_FALSE(Reported("Unnötige Bereiche"));
    EXPECT_EQ(LastProgress(6), 1.0f);
    // The size stays, the engine keeps the multi-pass mode it was given.
    EXPECT_EQ(m_Series.m_iWidth, W);
    EXPECT_EQ(MP_UI_GetAlignMultiPassMode(), 1);
    EXPECT_EQ(MP_UI_GetShowExexcuteKernelOutput(), 1);
}

TEST_F(SeriesAlign, AMasterAloneLosesLittleInTheRoundTrip)
{
    const std::vector<uint16_t> before(m_pMaster->m_pusBuffer, m_pMaster->m_pusBuffer + W * H * 3);
    m_Series.Align(2, true, false, false, false, false, 0.5f, 0.5f, false, 0, false, nullptr);
    // compareBuffers returns an empty string when every sample is within 600 of the copy, about
    // 0.9% of the 16-bit range, which the two re-exposures may lose.
    EXPECT_EQ(testsupport::compareBuffers(before.data(), m_pMaster->m_pusBuffer, before.size(), 600), "");
}

TEST_F(SeriesAlign, WithoutAMasterOnlyTheSetUpRuns)
{
    // The picture stays in the series but is no longer the master, so Align queues no job and
    // never speaks of a master.
    m_pMaster->m_bMaster = false;
    JobRecorder jobs;
    m_Series.Align(2, true, false, false, false, false, 0.5f, 0.5f, false, 0, false, nullptr);
    EXPECT_EQ(jobs.total(), 0u);
    EXPECT_FALSE(Reported("Masterbild"));
}

TEST_F(SeriesAlign, CongruenceOfOtherSizesAndFileTypesIsZero)
{
    std::unique_ptr<CExposure> same(MakePicture("/pictures/other.tif"));
    EXPECT_GT(m_Series.CalcCongruence(same.get()), 0.5f);
    std::unique_ptr<CExposure> upper(MakePicture("/pictures/a.TIF"));
    // The extension is compared by case: .TIF against .tif counts as another file type.
    EXPECT_EQ(m_Series.CalcCongruence(upper.get()), 0.0f);
    std::unique_ptr<CExposure> wider(modeltest::makeExposure(W + 1, H, PW, PH).release());
    wider->SetFilePath(QStringLiteral("/pictures/wider.tif"));
    // A single pixel of difference in width already gives zero, as does an empty series below.
    EXPECT_EQ(m_Series.CalcCongruence(wider.get()), 0.0f);
    CExposureSeries empty(false);
    EXPECT_EQ(empty.CalcCongruence(same.get()), 0.0f);
}

TEST_F(SeriesAlign, DeGhostingAMasterAloneQueuesNothing)
{
    JobRecorder jobs;
    m_Series.CalcDeGhostWeights(0.5f);
    EXPECT_EQ(jobs.total(), 0u);
    EXPECT_TRUE(Reported("Ermittle Geisterbilder"));
    EXPECT_EQ(LastProgress(8), 1.0f);
    // The master is never painted, so its full-size weight map stays all zero.
    EXPECT_TRUE(std::all_of(m_pMaster->m_psManualWeightMap, m_pMaster->m_psManualWeightMap + W * H,
                            [](int16_t v) { return v == 0; }));
}

TEST_F(SeriesAlign, DeGhostingBlurRadius)
{
    // Both orientations use the longer side: strength 0 gives 0.24 x 1000 - 1 = 239, strength 1
    // gives 0.0096 x 1000 - 1 = 8.6.
    EXPECT_NEAR(CExposureSeries::DeGhostBlurRadius(1000, 800, 0.0f), 1000 * 0.24f - 1, 1e-3f);
    EXPECT_NEAR(CExposureSeries::DeGhostBlurRadius(800, 1000, 1.0f), 1000 * 0.0096f - 1, 1e-3f);
}

TEST_F(SeriesAlign, DialogSlidersReachTheAlignmentRaised)
{
    // The lower half is raised (0 becomes 0.2, 0.25 becomes 0.35) while 0.5 and 1 pass unchanged.
    const float in[] = {0.0f, 0.25f, 0.5f, 1.0f};
    const float out[] = {0.2f, 0.35f, 0.5f, 1.0f};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(CExposureSeries::DialogSliderValue(in[i]), out[i], 1e-6f) << in[i];
}

TEST_F(SeriesAlign, LatitudeRangeAndTargets)
{
    float min = 0.40f;
    float max = 0.48f;
    // A range of 0.08, below 0.1, is widened to about 0.217 to 0.644.
    CExposureSeries::WidenLatitude(min, max);
    EXPECT_NEAR(min, 0.217f, 0.001f);
    EXPECT_NEAR(max, 0.644f, 0.001f);
    EXPECT_NEAR(CExposureSeries::LatitudeTarget(min, max, 0, 3, 1.7f), 0.217f, 0.001f);
    // The middle target fits min + (max - min) x (i / (n - 1))^1.7: 0.217 + 0.427 x 0.5^1.7 ≈
    // 0.348, below the midpoint 0.43.
    EXPECT_NEAR(CExposureSeries::LatitudeTarget(min, max, 1, 3, 1.7f), 0.348f, 0.001f);
    EXPECT_NEAR(CExposureSeries::LatitudeTarget(min, max, 2, 3, 1.7f), 0.644f, 0.001f);
    // A range of 0.1 or more stays.
    float wideMin = 0.2f;
    float wideMax = 0.3f;
    CExposureSeries::WidenLatitude(wideMin, wideMax);
    EXPECT_EQ(wideMin, 0.2f);
    EXPECT_EQ(wideMax, 0.3f);
}

TEST_F(SeriesAlign, LatitudeOfOnePictureOnlyMeasuresAndReports)
{
    const std::vector<uint16_t> before(m_pMaster->m_pusBuffer, m_pMaster->m_pusBuffer + W * H * 3);
    JobRecorder jobs;
    // With one picture there is nothing to optimise against: no job runs and the buffer stays byte
    // for byte.
    m_Series.OptimizeLatitudeExpose();
    EXPECT_EQ(jobs.total(), 0u);
    EXPECT_TRUE(Reported("Berechne Belichtungsreihen Optimierung"));
    EXPECT_TRUE(Reported("Belichtungsreihen Optimierung abgeschlossen"));
    EXPECT_TRUE(std::equal(before.begin(), before.end(), m_pMaster->m_pusBuffer));
    EXPECT_EQ(MP_UI_GetShowExexcuteKernelOutput(), 1);
}

TEST_F(SeriesAlign, LoadingParametersChooseTheSteps)
{
    struct Case
    {
        std::set<EImportGroup> groups;
        std::map<EImportBox, bool> boxes;
        bool bAligns;
        bool bOptimizes;
        bool bDeGhosts;
    };
    // Every search box off; alignment then stays closed even with its group chosen.
    const std::map<EImportBox, bool> noSearch = {{EImportBox::AlignShift, false},
                                                 {EImportBox::AlignCameraRotation, false},
                                                 {EImportBox::AlignCameraZoom, false},
                                                 {EImportBox::AlignMotionShearRotation, false},
                                                 {EImportBox::AlignMicroDetails, false}};
    std::map<EImportBox, bool> shiftOnly = noSearch;
    shiftOnly[EImportBox::AlignShift] = true;
    // Each step needs its group, and the alignment and optimisation steps also need a box switched
    // on; de-ghosting needs only its group.
    const Case cases[] = {
        {{}, {}, false, false, false},
        {{EImportGroup::Alignment}, noSearch, false, false, false},
        {{EImportGroup::Alignment}, shiftOnly, true, false, false},
        {{EImportGroup::OptimizeExposure}, {{EImportBox::OptimizeExposure, false}}, false, false, false},
        {{EImportGroup::OptimizeExposure}, {{EImportBox::OptimizeExposure, true}}, false, true, false},
        {{EImportGroup::DeGhosting}, {}, false, false, true},
    };
    for (const Case &c : cases) {
        // Clearing the reporter per case keeps Opened from seeing events of an earlier case.
        m_Reporter.clear();
        m_Settings.m_Groups = c.groups;
        m_Settings.m_Boxes = c.boxes;
        m_Series.AlignAndOptimizeFromDialog(nullptr);
        EXPECT_EQ(Opened(6), c.bAligns);
        EXPECT_EQ(Opened(7), c.bOptimizes);
        EXPECT_EQ(Opened(8), c.bDeGhosts);
    }
    // With a picture given there is no de-ghosting.
    m_Reporter.clear();
    m_Settings.m_Groups = {EImportGroup::DeGhosting};
    // A picture given to the dialog run turns de-ghosting off even with its group chosen.
    m_Series.AlignAndOptimizeFromDialog(m_pMaster);
    EXPECT_FALSE(Opened(8));
}

// ---- Series of more pictures, built directly (loading stops at one) -------------------------

TEST_F(SeriesAlign, ADarkPictureIsReExposedForTheSearchesAndBack)
{
    CExposure *dark = MakePicture("/pictures/dark.tif");
    // 655 is about 1% of the 16-bit range, a nearly black picture.
    std::fill_n(dark->m_pusBuffer, W * H * 3, uint16_t(655));
    // Appended directly, since loading keeps a series at one picture.
    m_Series.m_vecExposures.append(dark);
    const float l = MP_UI_GetAverageLuminance(dark->m_pusBuffer, W, H);
    // Other pictures are re-exposed with (1 - l)^2, whereas the lone master in the first test used
    // 1 - lm.
    const float f = (1.0f - l) * (1.0f - l);
    JobRecorder jobs;
    KernelRecorder kernels;
    m_Series.Align(2, true, false, false, false, false, 0.5f, 0.5f, false, 0, false, nullptr);
    // One shift search for the one non-master picture, and one preview job per picture.
    EXPECT_EQ(jobs.count(eAT_ALIGN_SCROLL), 1);
    EXPECT_EQ(jobs.count(eAT_PREVIEW), 2);
    // Master out, dark picture out, dark picture back, master back.
    ASSERT_EQ(kernels.runs().size(), 4u);
    EXPECT_EQ(kernels.runs()[1].call.params.p[0][0], 0.5f);
    EXPECT_EQ(kernels.runs()[1].call.params.p[1][0], f);
    EXPECT_EQ(kernels.runs()[2].call.params.p[0][0], f);
    EXPECT_EQ(kernels.runs()[2].call.params.p[1][0], 0.5f);
    EXPECT_TRUE(Reported("dark.tif wird temporär umbelichtet"));
}

TEST_F(SeriesAlign, OnlyTheGivenPictureIsSearched)
{
    CExposure *a = MakePicture("/pictures/a.tif");
    CExposure *b = MakePicture("/pictures/b.tif");
    m_Series.m_vecExposures.append(a);
    m_Series.m_vecExposures.append(b);
    JobRecorder jobs;
    // With the fourth argument set a zoom search joins the shift search, and both run once, for b
    // alone, though a is also in the series.
    m_Series.Align(2, true, false, true, false, false, 0.5f, 0.5f, false, 0, false, b);
    EXPECT_EQ(jobs.count(eAT_ALIGN_SCROLL), 1);
    EXPECT_EQ(jobs.count(eAT_ALIGN_ZOOM), 1);
}

TEST_F(SeriesAlign, CongruenceFallsWithTheTimeOutsideTheSeries)
{
    // Master, b and c lie at 100, 200 and 300, so the series spans 100 to 300.
    int time = 100;
    m_pMaster->m_iDateTime = time;
    for (const char *path : {"/pictures/b.tif", "/pictures/c.tif"}) {
        CExposure *e = MakePicture(path);
        e->m_iDateTime = time += 100;
        m_Series.m_vecExposures.append(e);
    }
    std::unique_ptr<CExposure> candidate(MakePicture("/pictures/new.tif"));
    candidate->m_iDateTime = -1;
    const float untimed = m_Series.CalcCongruence(candidate.get());
    ASSERT_GT(untimed, 0.0f);
    candidate->m_iDateTime = 900; // ten minutes after the last
    // 600 after the last picture scales the congruence by sqrt(0.5); 1200 after, below, gives 0,
    // and a time inside the span leaves it unchanged.
    EXPECT_NEAR(m_Series.CalcCongruence(candidate.get()), untimed * std::sqrt(0.5f), 1e-5f);
    candidate->m_iDateTime = 1500;
    EXPECT_EQ(m_Series.CalcCongruence(candidate.get()), 0.0f);
    candidate->m_iDateTime = 250;
    EXPECT_EQ(m_Series.CalcCongruence(candidate.get()), untimed);
}

TEST_F(SeriesAlign, DeGhostingPaintsAndBlursOnlyTheOtherPicture)
{
    CExposure *moved = MakePicture("/pictures/moved.tif");
    // A bright block where the master is dark: a ghost.
    for (int y = 4; y < 20; ++y)
        for (int x = 2; x < 18; ++x)
            std::fill_n(moved->m_pusPreviewBuffer + (y * PW + x) * 3, 3, uint16_t(65000));
    m_Series.m_vecExposures.append(moved);
    // Global thresholds: a flat block has no local contrast to judge by.
    m_Settings.m_Boxes[EImportBox::LocalMTB] = false;
    JobRecorder jobs;
    m_Series.CalcDeGhostWeights(1.0f);
    // The cleared LocalMTB box reaches the engine as local mode 0.
    EXPECT_EQ(MP_UI_GetDeGhostLocalMode(), 0);
    EXPECT_EQ(jobs.count(eAT_DEGHOST), 1);
    // Painted ghost areas show as negative values in the moved picture's preview weight map.
    const bool bPainted = std::any_of(moved->m_psPreviewManualWeightMap, moved->m_psPreviewManualWeightMap + PW * PH,
                                      [](int16_t v) { return v < 0; });
    EXPECT_TRUE(bPainted);
    EXPECT_EQ(jobs.count(eAT_BLUR_MASK), 2);
    EXPECT_TRUE(std::all_of(m_pMaster->m_psManualWeightMap, m_pMaster->m_psManualWeightMap + W * H,
                            [](int16_t v) { return v == 0; }));
}

TEST_F(SeriesAlign, ASmallCropGrowsToFiveHundredPixels)
{
    int left = 900;
    int top = 600;
    int right = 1200;
    int bottom = 800;
    // A 300 x 200 crop grows one pixel per side each step: the width stops at 500 after 100 steps
    // (left 900 to 800), the height after 150 (top 600 to 450), and 150 steps are returned.
    EXPECT_EQ(CExposureSeries::GrowAlignmentCrop(left, top, right, bottom, 2000, 1500), 150);
    EXPECT_EQ(right - left, 500);
    EXPECT_EQ(bottom - top, 500);
    EXPECT_EQ(left, 800);
    EXPECT_EQ(top, 450);
    // At the picture's edge it grows inwards only; a picture narrower than
    // 500 pixels stops after 1000 steps.
    left = 0;
    top = 0;
    right = 100;
    bottom = 600;
    // Left cannot pass 0, so the width of 100 reaches 500 by moving right alone, to 500.
    CExposureSeries::GrowAlignmentCrop(left, top, right, bottom, 2000, 1500);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 500);
    left = 10;
    top = 10;
    right = 20;
    bottom = 20;
    // In a 300 x 300 picture 500 is never reached; the crop ends at the full width of 300 and the
    // 1000-step limit is returned.
    EXPECT_EQ(CExposureSeries::GrowAlignmentCrop(left, top, right, bottom, 300, 300), 1000);
    EXPECT_EQ(right - left, 300);
}
