// Picture loading and preparation: the kernel recipes of the import, the RAW
// preview match, re-exposure, synthetic pictures, reload and new previews.
// Kernel runs are recorded (and stopped) at the execution manager.

#include "model/exposure.h"

#include "tests/model/test_model_support.h"

#include "engine/analysis/estimators.h"
#include "engine/imaging/colorspaces.h"
#include "engine/imaging/zoom.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace modeltest;
using testsupport::LogCapture;

namespace {

// Reporter texts below name only the file name, Bild.jpg, of this path.
const QString kPath = QStringLiteral("/pictures/Bild.jpg");

class Import : public ModelTest
{
protected:
    // A 37 x 23 picture loaded and prepared with the current settings.
    bool prepare(CExposure &e, float previewLuminance = -1.0f, int width = 37, int height = 23)
    {
        // Load gets the bitmap for its size. Prepare is handed the bitmap through release(), so
        // the Bitmap wrapper does not free it as well.
        Bitmap bitmap = makePatternBitmap(width, height);
        if (!e.Load(kPath, bitmap.get()))
            return false;
        return e.Prepare(bitmap.release(), previewLuminance);
    }
    // Keeps only the reporter texts that start with the prefix "2/".
    std::vector<std::string> preparationTexts() const
    {
        std::vector<std::string> out;
        for (const std::string &t : m_Reporter.texts())
            if (t.rfind("2/", 0) == 0)
                out.push_back(t);
        return out;
    }
    static std::vector<float> row(const MP_Params &p, int r, int count)
    {
        return std::vector<float>(p.p[r], p.p[r] + count);
    }
    static std::vector<float> matrix(const float *m) { return std::vector<float>(m, m + 9); }
    static bool allZero(const uint16_t *buffer, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            if (buffer[i] != 0)
                return false;
        return true;
    }
    // Checks a layer of three rows. The first is a curve of six (x, y) pairs all at y = 1, the
    // next starts with 0 and 100, and the third is 256 zeros.
    static void expectFlatCurveLayerNoMasks(const MP_Params &p, int curveRow)
    {
        const std::vector<float> curve = {0, 1, 0.2f, 1, 0.4f, 1, 0.6f, 1, 0.8f, 1, 1, 1};
        EXPECT_EQ(row(p, curveRow, 12), curve);
        EXPECT_EQ(p.p[curveRow + 1][0], 0.0f);
        EXPECT_EQ(p.p[curveRow + 1][1], 100.0f);
        EXPECT_EQ(row(p, curveRow + 2, 256), std::vector<float>(256, 0.0f));
    }
    // The engine fields every import record starts with.
    static void expectImportRecord(const MP_Params &p)
    {
        float r, g, b;
        MP_UI_GetLuminanzConvRGB(&r, &g, &b);
        EXPECT_EQ(p.loopstep, 1);
        EXPECT_EQ(p.previewscalingfactor, 1.0f);
        EXPECT_EQ(p.kernel_exponent, MP_UI_GetKernelExponent());
        EXPECT_EQ(p.lumr, r);
        EXPECT_EQ(p.lumg, g);
        EXPECT_EQ(p.lumb, b);
    }
};

} // namespace

TEST_F(Import, JpegBecomesAPictureWithBothBuffers)
{
    QTemporaryDir dir;
    const Bitmap source = makePatternBitmap(400, 300);
    const QString path = saveBitmap(dir, "photo.jpg", source.get(), FIF_JPEG);
    Bitmap bitmap(FreeImage_Load(FIF_JPEG, QFile::encodeName(path).constData(), 0));
    std::vector<uint16_t> expectedFull(400 * 300 * 3);
    // The expected full picture is the single-threaded conversion of the same decoded bitmap.
    ASSERT_TRUE(CExposure::own_FreeImage_ConvertToRGB16(bitmap.get(), expectedFull.data(), false));

    MP_UI_SetPreviewSize(0.1f);
    CExposure e;
    ASSERT_TRUE(e.Load(path, bitmap.get()));
    EXPECT_EQ(e.m_strFileName, QStringLiteral("photo.jpg"));
    EXPECT_EQ(e.m_iWidth, 400);
    EXPECT_EQ(e.m_iHeight, 300);
    float pw = 0, ph = 0;
    // The expected preview size comes from the engine's own calculation at preview size 0.1.
    MP_UI_calcPreviewResolution(&pw, &ph, nullptr, 400, 300, 0.1f);
    EXPECT_EQ(e.m_iPreviewWidth, int(pw));
    EXPECT_EQ(e.m_iPreviewHeight, int(ph));
    EXPECT_LT(e.m_iPreviewWidth, 400);
    // Load only sets names and sizes; the picture buffer exists only after Prepare.
    EXPECT_EQ(e.m_pusBuffer, nullptr);

    KernelRecorder recorder;
    LogCapture log;
    ASSERT_TRUE(e.Prepare(bitmap.release(), -1.0f));
    EXPECT_TRUE(recorder.runs().empty()); // nothing checked, no RAW preview
    EXPECT_EQ(std::memcmp(e.m_pusBuffer, expectedFull.data(), expectedFull.size() * 2), 0);
    std::vector<uint16_t> expectedPreview(size_t(e.m_iPreviewWidth) * e.m_iPreviewHeight * 3);
    // The expected preview is the full picture zoomed by the engine function. The log line below
    // shows Prepare makes the same call.
    MP_UI_zoomPreviewPicture(expectedFull.data(), expectedPreview.data(), pw, ph, pw, 400, 300, 0, 0, 400, 300);
    EXPECT_EQ(std::memcmp(e.m_pusPreviewBuffer, expectedPreview.data(), expectedPreview.size() * 2), 0);
    EXPECT_FALSE(allZero(e.m_pusPreviewBuffer, expectedPreview.size()));
    EXPECT_EQ(e.m_fAverageLuminance, MP_UI_GetAverageLuminance(expectedFull.data(), 400, 300));
    // After preparation the exposure value is 0.5, the value ReExposeRAWPrv below also leaves.
    EXPECT_EQ(e.m_fExposureValue, 0.5f);
    EXPECT_TRUE(log.contains(" ms own_FreeImage_ConvertToRGB16"));
    EXPECT_TRUE(log.contains(" ms MP_UI_zoomPreviewPicture(400,300) to (" + std::to_string(int(pw)) + ","
                             + std::to_string(int(ph)) + ")"));
    EXPECT_TRUE(preparationTexts().empty());
}

TEST_F(Import, ColorSpaceAloneRunsTheConversionKernel)
{
    m_Settings.m_Groups = {EImportGroup::ColorSpace};
    {
        // With the ColorSpace group chosen, colour space 0 starts no kernel at all.
        m_Settings.m_iColorSpace = 0; // sRGB asks for no step
        KernelRecorder recorder;
        CExposure e;
        ASSERT_TRUE(prepare(e));
        EXPECT_TRUE(recorder.runs().empty());
    }
    m_Settings.m_iColorSpace = 2;
    KernelRecorder recorder;
    CExposure e;
    ASSERT_TRUE(prepare(e));
    // Colour space 2 runs one conversion kernel over the full 37 x 23 picture. It writes its
    // input, reads its output and runs in panorama mode 0.
    ASSERT_EQ(recorder.names(), std::vector<std::string>{"MP_calcPixelColorSpaceConversion"});
    const KernelRecorder::Run &run = recorder.runs()[0];
    EXPECT_EQ(run.call.width, 37u);
    EXPECT_EQ(run.call.height, 23u);
    EXPECT_EQ(run.call.category, -1);
    EXPECT_TRUE(run.call.writeInput);
    EXPECT_TRUE(run.call.readOutput);
    EXPECT_EQ(run.panoramaMode, 0);
    expectImportRecord(run.call.params);
    // Rows 3 and 4 each hold a 3 x 3 matrix as nine floats, and the test pins both for colour
    // space 2.
    EXPECT_EQ(row(run.call.params, 3, 9),
              (std::vector<float>{0.4124564f, 0.3575761f, 0.1804375f, 0.2126729f, 0.7151522f, 0.072175f, 0.0193339f,
                                  0.119192f, 0.9503041f}));
    EXPECT_EQ(row(run.call.params, 4, 9),
              (std::vector<float>{1.3459433f, -0.2556075f, -0.0511118f, -0.5445989f, 1.5081673f, 0.0205351f, 0.0f,
                                  0.0f, 1.2118129f}));
    EXPECT_TRUE(preparationTexts().empty());
}

TEST_F(Import, WhiteBalanceRunsTheCombinedPassInPanoramaMode)
{
    m_Settings.m_Groups = {EImportGroup::WhiteBalance};
    m_Settings.m_fTemperature = 5000.0f;
    // The global panorama mode is 0. The kernel runs with 1, and the mode reads 0 again
    // afterwards.
    MP_UI_SetPanoramaMode(0);
    KernelRecorder recorder;
    LogCapture log;
    CExposure e;
    ASSERT_TRUE(prepare(e));
    ASSERT_EQ(recorder.names(), std::vector<std::string>{"MP_calcPixelCombinedPrePass"});
    const KernelRecorder::Run &run = recorder.runs()[0];
    EXPECT_EQ(run.panoramaMode, 1);
    EXPECT_EQ(MP_UI_GetPanoramaMode(), 0);
    const MP_Params &p = run.call.params;
    expectImportRecord(p);
    float r, g, b;
    // The recorded kernel runs are stopped, so the buffer still holds the converted picture.
    // Computing the white values from it at 5000 K reproduces the input the import used.
    MP_UI_GetWhiteValue(e.m_pusBuffer, &r, &g, &b, 5000.0f, 37, 23);
    EXPECT_EQ(row(p, 2, 3), (std::vector<float>{r, g, b}));
    // A neutral white balance of 1, 1, 1 would make the row check prove little, so it is ruled
    // out.
    EXPECT_FALSE(r == 1.0f && g == 1.0f && b == 1.0f);
    EXPECT_EQ(p.p[0][0], -1.0f); // no denoising
    EXPECT_EQ(p.p[1][0], 0.0f);  // no dark areas
    EXPECT_EQ(row(p, 3, 9), matrix(ColorSpacesRGBXYZ));
    EXPECT_EQ(row(p, 4, 9), matrix(ColorSpacesXYZRGB)); // sRGB: the identity-like pair
    EXPECT_EQ(preparationTexts(), std::vector<std::string>{"2/0 Bild.jpg: Weißabgleich wird berechnet"});
    EXPECT_TRUE(log.contains(" ms MP_GetWhiteValue r:"));
}

TEST_F(Import, DenoiseQualityNormalInsideTheCombinedPass)
{
    m_Settings.m_Groups = {EImportGroup::DeNoise};
    m_Settings.m_iDenoiseQuality = 0;
    // Quality 0 with strength 0.25 gives 0.25^0.5 = 0.5 inside the combined pass.
    m_Settings.m_Sliders[EImportSlider::DeNoiseStrength] = 0.25f;
    m_Settings.m_Boxes[EImportBox::DeNoiseDarkPictures] = false;
    {
        KernelRecorder recorder;
        CExposure e;
        ASSERT_TRUE(prepare(e));
        ASSERT_EQ(recorder.names(), std::vector<std::string>{"MP_calcPixelCombinedPrePass"});
        EXPECT_EQ(recorder.runs()[0].call.params.p[0][0], 0.5f); // 0.25^0.5
        EXPECT_EQ(preparationTexts(), std::vector<std::string>{"2/0 Bild.jpg: Entrauschen wird berechnet"});
    }
    // Darker pictures are denoised more: v + (1 - L)(1 - v).
    m_Settings.m_Boxes[EImportBox::DeNoiseDarkPictures] = true;
    KernelRecorder recorder;
    LogCapture log;
    CExposure e;
    ASSERT_TRUE(prepare(e));
    const float L = MP_UI_GetAverageLuminance(e.m_pusBuffer, 37, 23);
    ASSERT_GT(L, 0.1f);
    // For example, L = 0.4 gives 0.5 + 0.6 * 0.5 = 0.8. L is taken from the unchanged prepared
    // buffer.
    EXPECT_FLOAT_EQ(recorder.runs()[0].call.params.p[0][0], 0.5f + (1.0f - L) * 0.5f);
    EXPECT_TRUE(log.contains(" ms MP_UI_GetAverageLuminance Lum:"));
}

TEST_F(Import, DenoiseQualityHighRunsTheHDPassAlone)
{
    m_Settings.m_Groups = {EImportGroup::DeNoise};
    m_Settings.m_Sliders[EImportSlider::DeNoiseStrength] = 0.25f;
    // Quality 1 gives the filter value 0.334 and quality 2 gives 0.667; both run the HD kernel
    // alone.
    for (const auto &[quality, filter] : {std::pair<int, float>{1, 0.334f}, {2, 0.667f}}) {
        SCOPED_TRACE(quality);
        m_Settings.m_iDenoiseQuality = quality;
        // The reporter is cleared on each pass, so the empty-texts check applies to that quality
        // only.
        m_Reporter.clear();
        KernelRecorder recorder;
        LogCapture log;
        CExposure e;
        ASSERT_TRUE(prepare(e));
        // The combined pass has nothing to do: p[0][0] stays -1.
        ASSERT_EQ(recorder.names(), std::vector<std::string>{"MP_calcPixelDeNoiseLumHD"});
        const MP_Params &p = recorder.runs()[0].call.params;
        expectImportRecord(p);
        EXPECT_EQ(p.p[1][0], filter);
        expectFlatCurveLayerNoMasks(p, 2);
        // Strength from the picture's noise, raised for darker pictures.
        std::vector<uint16_t> converted(37 * 23 * 3);
        const Bitmap bitmap = makePatternBitmap(37, 23);
        CExposure::own_FreeImage_ConvertToRGB16(bitmap.get(), converted.data(), false);
        const float sigma = MP_UI_CalcOptimizeDeNoiseValue(37, 23, converted.data(), 2);
        const float L = MP_UI_GetAverageLuminance(converted.data(), 37, 23);
        // For example, L = 0.5 gives 0.25^0.10, about 0.871, times sqrt(sigma), clamped to 0..1.
        const float expected =
            std::clamp(std::pow(0.25f, 0.12f - 0.04f * (1.0f - L)) * std::pow(sigma, 0.5f), 0.0f, 1.0f);
        EXPECT_FLOAT_EQ(p.p[0][0], expected);
        EXPECT_TRUE(log.contains("DeNoiseLumHD -> sigma: "));
        EXPECT_TRUE(preparationTexts().empty());
    }
}

TEST_F(Import, FullTreatmentRunsInItsOrder)
{
    m_Settings.m_Groups = {EImportGroup::DeNoise, EImportGroup::OptimizeExposure, EImportGroup::WhiteBalance,
                           EImportGroup::ColorSpace};
    m_Settings.m_iDenoiseQuality = 1;
    m_Settings.m_iColorSpace = 5;
    m_Settings.m_Boxes[EImportBox::HotPixels] = true;
    m_Settings.m_Boxes[EImportBox::DarkAreaColors] = true;
    KernelRecorder recorder;
    CExposure e;
    // The preview luminance of 0.6 adds two re-expose runs before the other kernels. The hot-pixel
    // box adds the median kernel after the HD pass.
    ASSERT_TRUE(prepare(e, 0.6f));
    const std::vector<std::string> expected = {"MP_calcPixelReExposePicture", "MP_calcPixelReExposePicture",
                                               "MP_calcPixelDeNoiseLumHD",    "MP_calcPixelDeNoiseMedian",
                                               "MP_calcPixelCombinedPrePass"};
    ASSERT_EQ(recorder.names(), expected);
    const MP_Params &median = recorder.runs()[3].call.params;
    EXPECT_EQ(recorder.runs()[3].panoramaMode, 1);
    // The median kernel takes 1 in p[0][0] and carries its curve layer from row 1.
    EXPECT_EQ(median.p[0][0], 1.0f);
    expectFlatCurveLayerNoMasks(median, 1);
    const MP_Params &combined = recorder.runs()[4].call.params;
    EXPECT_EQ(recorder.runs()[4].panoramaMode, 1);
    // The combined pass gets -1 in p[0][0] because the HD pass already denoised. It gets 1 in
    // p[1][0] from the dark-area box.
    EXPECT_EQ(combined.p[0][0], -1.0f);
    EXPECT_EQ(combined.p[1][0], 1.0f);
    // Row 4 is the nine-float matrix at offset 5 * 9 of the table, one matrix per colour space.
    EXPECT_EQ(row(combined, 4, 9), matrix(ColorSpacesXYZRGB + 5 * 9));
    EXPECT_EQ(MP_UI_GetPanoramaMode(), 0);
    const std::vector<std::string> texts = {"2/0 Bild.jpg: Hotpixel werden entfernt",
                                            "2/0 Bild.jpg: dunkle Bereiche werden optimiert",
                                            "2/0 Bild.jpg: Weißabgleich wird berechnet"};
    EXPECT_EQ(preparationTexts(), texts);
}

// A kernel without its working memory leaves the picture as it was; the
// import goes on and says so once.
TEST_F(Import, FailedKernelsArePostedOnceAsAWarning)
{
    m_Settings.m_Groups = {EImportGroup::DeNoise, EImportGroup::WhiteBalance};
    m_Settings.m_Boxes[EImportBox::HotPixels] = true;
    // With the recorder built with -1, two runs are recorded and a single text with the prefix
    // "2/1 " follows, not one per run.
    KernelRecorder recorder(-1);
    CExposure e;
    ASSERT_TRUE(prepare(e));
    EXPECT_EQ(recorder.runs().size(), 2u);
    std::vector<std::string> warnings;
    for (const std::string &t : m_Reporter.texts())
        if (t.rfind("2/1 ", 0) == 0)
            warnings.push_back(t);
    EXPECT_EQ(warnings,
              std::vector<std::string>{"2/1 Bild.jpg: Es steht nicht genügend Arbeitsspeicher zur Verfügung."});
}

TEST_F(Import, AlignmentLeavesThePreviewToBeBuiltLater)
{
    m_Settings.m_Groups = {EImportGroup::Alignment};
    for (EImportBox box : {EImportBox::AlignShift, EImportBox::AlignMotionShearRotation, EImportBox::AlignMicroDetails,
                           EImportBox::AlignCameraZoom, EImportBox::AlignCameraRotation}) {
        // Only the one alignment box is set on each pass.
        m_Settings.m_Boxes = {{box, true}};
        CExposure e;
        ASSERT_TRUE(prepare(e, -1.0f, 1200, 1000));
        const size_t count = size_t(e.m_iPreviewWidth) * e.m_iPreviewHeight * 3;
        // The first three boxes must leave the 1200 x 1000 picture's preview all zero, while the
        // last two must fill it.
        const bool leftBlack = box == EImportBox::AlignShift || box == EImportBox::AlignMotionShearRotation
                               || box == EImportBox::AlignMicroDetails;
        EXPECT_EQ(allZero(e.m_pusPreviewBuffer, count), leftBlack) << int(box);
    }
}

TEST_F(Import, RawPreviewMatchSetsTheSliderFromTheLuminanceDifference)
{
    CExposure e;
    ASSERT_TRUE(prepare(e));
    const float raw = MP_UI_GetAverageLuminance(e.m_pusBuffer, 37, 23);
    struct Seen
    {
        int force, show;
    };
    std::vector<Seen> seen;
    // The observer records the force and show settings in effect during each call. All calls must
    // see 1 and 0, and the settings read 0 and 1 again afterwards.
    MP_UI_SetCalcForceMode(0);
    MP_UI_SetShowExexcuteKernelOutput(1);
    std::vector<MP_KernelCall> calls;
    OpenCLManager::setKernelCallObserver([&](const MP_KernelCall &call) {
        calls.push_back(call);
        seen.push_back({MP_UI_GetCalcForceMode(), MP_UI_GetShowExexcuteKernelOutput()});
        return false;
    });
    const float previews[] = {raw, raw + 0.2f, raw - 0.1f};
    for (float preview : previews) {
        calls.clear();
        LogCapture log;
        e.m_fExposureValue = 0.3f;
        e.ReExposeRAWPrv(preview);
        const float d = preview - raw;
        // For example, d = 0.2 gives 0.5 + 0.5 * 0.2^0.175, about 0.877. d = -0.1 gives about
        // 0.166, and d = 0 gives exactly 0.5.
        const float slider = d == 0.0f ? 0.5f
                                       : std::clamp(0.5f + (d > 0 ? 0.5f : -0.5f) * std::pow(std::fabs(d), 0.175f),
                                                    0.01f, 1.0f);
        ASSERT_EQ(calls.size(), 2u);
        // Two calls per re-exposure, and the first one is sized to the preview.
        EXPECT_EQ(calls[0].width, unsigned(e.m_iPreviewWidth)); // preview first
        for (const MP_KernelCall &call : calls) {
            EXPECT_EQ(call.name, "MP_calcPixelReExposePicture");
            EXPECT_EQ(call.params.p[0][0], 0.5f);
            EXPECT_FLOAT_EQ(call.params.p[1][0], slider);
        }
        EXPECT_EQ(e.m_fExposureValue, 0.5f); // counts as not re-exposed
        EXPECT_TRUE(log.contains("Raw:"));
    }
    // Unlike the import records, this record leaves the luminance weights at 0.
    EXPECT_EQ(calls[1].params.lumr, 0.0f); // the record holds only its two values
    for (const Seen &s : seen) {
        EXPECT_EQ(s.force, 1);
        EXPECT_EQ(s.show, 0);
    }
    EXPECT_EQ(MP_UI_GetCalcForceMode(), 0);
    EXPECT_EQ(MP_UI_GetShowExexcuteKernelOutput(), 1);

    calls.clear();
    // A negative or NaN preview luminance starts no kernel.
    e.ReExposeRAWPrv(-1.0f);
    e.ReExposeRAWPrv(std::nanf(""));
    EXPECT_TRUE(calls.empty());

    // ReExpose moves both buffers from the current value to the new one.
    e.m_fExposureValue = 0.4f;
    e.ReExpose(0.7f);
    ASSERT_EQ(calls.size(), 2u);
    // The first call starts from the stored 0.4 and the second targets 0.7. The stored value then
    // becomes 0.7.
    EXPECT_EQ(calls[0].params.p[0][0], 0.4f);
    EXPECT_EQ(calls[1].params.p[1][0], 0.7f);
    EXPECT_EQ(e.m_fExposureValue, 0.7f);
}

TEST_F(Import, SyntheticPictureFromASource)
{
    CExposure source;
    ASSERT_TRUE(prepare(source));
    KernelRecorder recorder;
    CExposure synthetic;
    // From a source with -1, the synthetic picture takes 0.5 for both kernel values. It runs at
    // the source's preview width while preview mode is on.
    ASSERT_TRUE(synthetic.Synthetic(&source, -1.0f));
    EXPECT_EQ(synthetic.m_fExposureValue, 0.5f);
    EXPECT_TRUE(synthetic.m_bSynthetic);
    EXPECT_TRUE(synthetic.m_bBuiltInPreviewMode);
    EXPECT_EQ(synthetic.m_iWidth, 37);
    ASSERT_NE(synthetic.m_pusBuffer, nullptr);
    ASSERT_EQ(recorder.names(), std::vector<std::string>{"MP_calcPixelReExposePicture"});
    const MP_Params &p = recorder.runs()[0].call.params;
    EXPECT_EQ(p.p[0][0], 0.5f);
    EXPECT_EQ(p.p[1][0], 0.5f);
    EXPECT_NE(p.lumr, 0.0f);
    EXPECT_EQ(recorder.runs()[0].call.width, unsigned(source.m_iPreviewWidth));

    // With preview mode off, the synthetic picture no longer counts as built-in preview mode and
    // takes the given 0.8.
    COptions::getInstance()->m_bPreviewMode = false;
    ASSERT_TRUE(synthetic.Synthetic(&source, 0.8f));
    EXPECT_EQ(synthetic.m_fExposureValue, 0.8f);
    EXPECT_FALSE(synthetic.m_bBuiltInPreviewMode);

    // A source of another size: the buffers follow it (the source is read at
    // this picture's size).
    CExposure larger;
    ASSERT_TRUE(prepare(larger, -1.0f, 60, 41));
    ASSERT_TRUE(synthetic.Synthetic(&larger, 0.6f));
    EXPECT_EQ(synthetic.m_iWidth, 60);
    EXPECT_EQ(synthetic.m_iPreviewHeight, larger.m_iPreviewHeight);
    EXPECT_EQ(recorder.runs().back().call.width, 60u);

    // Without a source a picture reloads its file; without a file it cannot.
    CExposure empty;
    EXPECT_FALSE(empty.Synthetic(nullptr, 0.5f));
}

TEST_F(Import, BatchPictureKeepsOneModeAndRefusesSmallPictures)
{
    KernelRecorder recorder;
    const Bitmap narrow = makePatternBitmap(499, 800);
    CExposureBatch a;
    ASSERT_TRUE(a.Load(kPath, narrow.get()));
    FIBITMAP *bitmap = narrow.get();
    // A 499-pixel side is refused, while 500 x 500 below is accepted. The raw pointer is passed
    // because the batch picture leaves the bitmap to the caller.
    EXPECT_FALSE(a.Prepare(bitmap, -1.0f));

    const Bitmap square = makePatternBitmap(500, 500);
    CExposureBatch b;
    ASSERT_TRUE(b.Load(kPath, square.get()));
    float pw = 0, ph = 0;
    MP_UI_calcPreviewResolution(&pw, &ph, nullptr, 500, 500, 0.1f);
    EXPECT_EQ(b.m_iPreviewWidth, int(pw));
    ASSERT_TRUE(b.Prepare(square.get(), -1.0f));
    EXPECT_EQ(b.m_pusBuffer, nullptr); // preview mode keeps the preview only
    ASSERT_NE(b.m_pusPreviewBuffer, nullptr);
    EXPECT_FALSE(allZero(b.m_pusPreviewBuffer, size_t(pw) * size_t(ph) * 3));
    // Without a full buffer, the average luminance comes from the preview.
    EXPECT_EQ(b.m_fAverageLuminance, MP_UI_GetAverageLuminance(b.m_pusPreviewBuffer, pw, ph));
    EXPECT_NE(b.m_psPreviewManualWeightMap, nullptr);
    EXPECT_EQ(b.m_psManualWeightMap, nullptr);
    EXPECT_TRUE(recorder.runs().empty());
    EXPECT_TRUE(m_Reporter.texts().empty());
    // The bitmap is still the caller's.
    EXPECT_EQ(FreeImage_GetWidth(square.get()), 500u);

    CExposureBatch c;
    // A null bitmap makes Load fail without a reporter text, unlike CExposure's Load below.
    EXPECT_FALSE(c.Load(kPath, nullptr));
    EXPECT_TRUE(m_Reporter.texts().empty());
}

// A bitmap the conversion cannot read must not become a black picture.
TEST_F(Import, UnconvertibleBitmapFailsThePreparation)
{
    CExposure e;
    // The bitmap is a plain FreeImage allocation handed to Prepare. The test relies on Prepare
    // unloading it on failure.
    FIBITMAP *doubles = FreeImage_AllocateT(FIT_DOUBLE, 37, 23);
    ASSERT_TRUE(e.Load(kPath, doubles));
    EXPECT_FALSE(e.Prepare(doubles, -1.0f)); // unloads the bitmap (LeakSanitizer)

    // At 600 x 600 the batch size limit is met, so the refusal comes from the conversion.
    Bitmap ints(FreeImage_AllocateT(FIT_UINT32, 600, 600));
    CExposureBatch b;
    ASSERT_TRUE(b.Load(kPath, ints.get()));
    EXPECT_FALSE(b.Prepare(ints.get(), -1.0f));

    CExposure missing;
    EXPECT_FALSE(missing.Load(kPath, nullptr));
    // Only the null Load leaves a text; the two failed preparations add none.
    EXPECT_EQ(m_Reporter.texts(), std::vector<std::string>{"1/2 Bild.jpg: Datei konnte nicht geladen werden."});
}

TEST_F(Import, OutOfMemoryDuringPreparationIsReportedOnce)
{
    CExposure e;
    Bitmap bitmap = makePatternBitmap(37, 23);
    ASSERT_TRUE(e.Load(kPath, bitmap.get()));
    // The full-size picture, after the four weight maps.
    int count = 0;
    // The seam counts allocations and fails only the fifth. The failure is reported once, with the
    // prefix "0/2 ".
    CModelMemory::SetFailureSeam([&](size_t) { return ++count == 5; });
    EXPECT_FALSE(e.Prepare(bitmap.release(), -1.0f));
    CModelMemory::SetFailureSeam({});
    EXPECT_EQ(m_Reporter.texts(),
              std::vector<std::string>{"0/2 Es steht nicht genügend Arbeitsspeicher zur Verfügung."});
}

TEST_F(Import, ReloadReadsTheFileIntoTheSamePicture)
{
    QTemporaryDir dir;
    // At least 501 pixels a side, which the rescaling leaves as they are.
    const Bitmap source = makePatternBitmap(520, 510);
    const QString path = saveBitmap(dir, "reload.jpg", source.get(), FIF_JPEG);
    // Decoded as the loader decodes: accurately, turned by the orientation.
    Bitmap loaded(FreeImage_Load(FIF_JPEG, QFile::encodeName(path).constData(), JPEG_ACCURATE | JPEG_EXIFROTATE));
    CExposure e;
    ASSERT_TRUE(e.Load(path, loaded.get()));
    ASSERT_TRUE(e.Prepare(loaded.release(), -1.0f));
    const std::vector<uint16_t> first(e.m_pusBuffer, e.m_pusBuffer + 520 * 510 * 3);
    // A manual map entry, the EXIF flag and the exposure value are changed, and the pixels are
    // overwritten. This shows what Reload restores and what it keeps.
    e.m_psManualWeightMap[100] = -500;
    e.m_bExifLoaded = true;
    e.m_fExposureValue = 0.8f;
    std::fill_n(e.m_pusBuffer, 520 * 510 * 3, uint16_t(1));

    LogCapture log;
    ASSERT_TRUE(e.Reload());
    // The pixels come back as first loaded and the manual edit stays. The EXIF flag and the
    // exposure value are reset.
    EXPECT_EQ(std::vector<uint16_t>(e.m_pusBuffer, e.m_pusBuffer + 520 * 510 * 3), first);
    EXPECT_EQ(e.m_psManualWeightMap[100], -500);
    EXPECT_FALSE(e.m_bExifLoaded);
    EXPECT_EQ(e.m_fExposureValue, 0.5f);
    EXPECT_TRUE(log.contains(" ms MP_UI_GetAverageLuminance"));
    EXPECT_EQ(m_Reporter.events().front().kind, "open");

    // A file of another size, then no file: messages, buffers untouched.
    uint16_t *const buffer = e.m_pusBuffer;
    std::fill_n(e.m_pusBuffer, 520 * 510 * 3, uint16_t(7));
    const Bitmap other = makePatternBitmap(530, 510);
    // The same path now holds a 530-wide picture, which must be refused as the wrong size.
    ASSERT_TRUE(FreeImage_Save(FIF_JPEG, other.get(), QFile::encodeName(path).constData(), 0));
    m_Reporter.clear();
    EXPECT_FALSE(e.Reload());
    QFile::remove(path);
    EXPECT_FALSE(e.Reload());
    // Both failed reloads keep the buffer pointer and its contents of 7.
    EXPECT_EQ(e.m_pusBuffer, buffer);
    EXPECT_EQ(e.m_pusBuffer[5], 7);
    std::vector<std::string> errors;
    for (const std::string &t : m_Reporter.texts())
        if (t.rfind("1/2 reload.jpg: ", 0) == 0)
            errors.push_back(t.substr(16));
    EXPECT_EQ(errors, (std::vector<std::string>{"Die neu geladene Bilddatei hat nicht die passene Auflösung",
                                                "Die Bilddatei konnte nicht neu geladen werden"}));
    // A synthetic picture without a source reloads too.
    e.m_bSynthetic = true;
    // With no source, Synthetic falls back to reloading. The file is gone, so it returns false and
    // clears the synthetic flag.
    EXPECT_FALSE(e.Synthetic(nullptr, 0.5f));
    EXPECT_FALSE(e.m_bSynthetic);
}

TEST_F(Import, RecalcPreviewAllocatesBeforeItFrees)
{
    CExposure e;
    ASSERT_TRUE(prepare(e, -1.0f, 800, 600));
    e.m_psPreviewManualWeightMap[0] = 99;
    uint16_t *const oldPreview = e.m_pusPreviewBuffer;
    const int oldWidth = e.m_iPreviewWidth;

    MP_UI_SetPreviewSize(0.2f);
    // The first, second and third allocation fail in turn. Each failure must leave the old preview
    // pointer, width and manual map entry, and report one text.
    for (int failing = 1; failing <= 3; ++failing) {
        m_Reporter.clear();
        int count = 0;
        CModelMemory::SetFailureSeam([&](size_t) { return ++count == failing; });
        EXPECT_FALSE(e.RecalcPreview());
        CModelMemory::SetFailureSeam({});
        EXPECT_EQ(e.m_pusPreviewBuffer, oldPreview);
        EXPECT_EQ(e.m_iPreviewWidth, oldWidth);
        EXPECT_EQ(e.m_psPreviewManualWeightMap[0], 99);
        EXPECT_EQ(m_Reporter.texts().size(), 1u);
    }
    ASSERT_TRUE(e.RecalcPreview());
    float pw = 0, ph = 0;
    MP_UI_calcPreviewResolution(&pw, &ph, nullptr, 800, 600, 0.2f);
    EXPECT_EQ(e.m_iPreviewWidth, int(pw));
    EXPECT_EQ(e.m_iPreviewHeight, int(ph));
    EXPECT_LT(e.m_iPreviewWidth, oldWidth);
    // A successful recalculation comes with a zeroed preview manual map.
    EXPECT_EQ(e.m_psPreviewManualWeightMap[0], 0);
}
