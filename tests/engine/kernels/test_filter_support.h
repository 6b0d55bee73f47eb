#pragma once
// Shared helpers of the tests of the import preparation, denoise, sharpen, HD
// filter, enhance, morphology and artefact-removal kernels: each kernel with a
// record as its callers fill it, and a fixture that puts the engine's start
// state back.

#include "tests/engine/catalogue_defaults.h"
#include "tests/engine/kernels/test_colour_support.h"
#include "tests/engine/kernels/test_tonal_support.h"

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace filtertest {

using colourtest::copyRecord;
using colourtest::kNaN;
using colourtest::roundTrip;
using colourtest::roundTripPicture;
using colourtest::runDirect;
using testsupport::comparePictures;
using testsupport::makeNoisePicture;
using testsupport::makePicture;
using testsupport::Picture;
using tonaltest::rollColumns;

// The import's luminance weights.
inline std::unique_ptr<MP_Params> baseRecord()
{
    return enginetest::runRecord(0.2125f, 0.7154f, 0.0721f, 4.0f);
}

// A row-major 3 x 3 matrix into a row.
inline void setMatrix(MP_Params &p, int row, const float (&m)[9])
{
    for (int i = 0; i < 9; ++i)
        p.p[row][i] = m[i];
}

constexpr float kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
// sRGB to XYZ and back (D65), as an import converts.
constexpr float kRgbToXyz[9] = {0.4124f, 0.3576f, 0.1805f, 0.2126f, 0.7152f, 0.0722f, 0.0193f, 0.1192f, 0.9505f};
constexpr float kXyzToRgb[9] = {3.2406f, -1.5372f, -0.4986f, -0.9689f, 1.8758f, 0.0415f, 0.0557f, -0.2040f, 1.0570f};

// The import's pre-pass record: denoise off, no dark areas, white 1, 1, 1,
// identity matrices.
inline std::unique_ptr<MP_Params> prePassRecord()
{
    auto p = baseRecord();
    p->p[0][0] = -1.0f;
    p->p[1][0] = 0.0f;
    p->p[2][0] = p->p[2][1] = p->p[2][2] = 1.0f;
    setMatrix(*p, 3, kIdentity);
    setMatrix(*p, 4, kIdentity);
    return p;
}

// Sliders a and b in rows 0 and 1: the exposure values of the re-exposures
// (now, wanted), or intensity and scale of the steps the chain runs between
// tone-mapping rounds (their masks in row 2).
inline std::unique_ptr<MP_Params> twoSliderRecord(float a, float b)
{
    auto p = baseRecord();
    p->p[0][0] = a;
    p->p[1][0] = b;
    return p;
}
inline std::unique_ptr<MP_Params> exposureRecord(float now, float wanted)
{
    return twoSliderRecord(now, wanted);
}
inline std::unique_ptr<MP_Params> stepRecord(float intensity, float scale)
{
    return twoSliderRecord(intensity, scale);
}

// A catalogue operator at its defaults, with the engine fields.
inline std::unique_ptr<MP_Params> catalogueRecord(const char *kernel)
{
    auto p = baseRecord();
    EXPECT_TRUE(enginetest::fillCatalogueDefaults(kernel, p.get())) << kernel;
    return p;
}

// One kernel of these families with a record that makes it work.
struct FilterKernel
{
    const char *m_pName;
    std::function<std::unique_ptr<MP_Params>()> m_MakeRecord;
    int m_iGeometryRow;   // -1: no masks
    bool m_bNeedsBuffer;  // fails with -1 without its scratch, copy or table
};

inline std::vector<FilterKernel> allFilterKernels()
{
    const auto prePass = [] {
        auto p = prePassRecord();
        p->p[0][0] = 0.6f;
        p->p[1][0] = 1.0f;
        p->p[2][0] = 0.9f;
        p->p[2][1] = 1.0f;
        p->p[2][2] = 1.1f;
        setMatrix(*p, 3, kRgbToXyz);
        setMatrix(*p, 4, kXyzToRgb);
        return p;
    };
    const auto conversion = [] {
        auto p = baseRecord();
        setMatrix(*p, 3, kRgbToXyz);
        setMatrix(*p, 4, kXyzToRgb);
        return p;
    };
    const auto catalogue = [](const char *name) { return [name] { return catalogueRecord(name); }; };
    return {
        {"MP_calcPixelCombinedPrePass", prePass, -1, true},
        {"MP_calcPixelColorSpaceConversion", conversion, -1, false},
        {"MP_calcPixelReExposePicture", [] { return exposureRecord(0.5f, 0.8f); }, -1, true},
        {"MP_calcPixelSyntheticExposePicture", [] { return exposureRecord(0.3f, 0.0f); }, -1, false},
        {"MP_calcPixelDeNoiseMedian", catalogue("MP_calcPixelDeNoiseMedian"), 3, true},
        {"MP_calcPixelDeNoiseMinMax", catalogue("MP_calcPixelDeNoiseMinMax"), 3, true},
        {"MP_calcPixelDeNoiseAverage", catalogue("MP_calcPixelDeNoiseAverage"), 3, true},
        {"MP_calcPixelSubDeNoiseAverage", [] { return stepRecord(0.7f, 0.4f); }, 2, true},
        {"MP_calcPixelSharpen", catalogue("MP_calcPixelSharpen"), 3, true},
        {"MP_calcPixelSubSharpen", [] { return stepRecord(0.7f, 0.4f); }, 2, true},
        {"MP_calcPixelHDSharpen", catalogue("MP_calcPixelHDSharpen"), 4, true},
        {"MP_calcPixelHDLumSharpen", catalogue("MP_calcPixelHDLumSharpen"), 4, true},
        {"MP_calcPixelDeNoiseHD", catalogue("MP_calcPixelDeNoiseHD"), 4, true},
        {"MP_calcPixelDeNoiseLumHD", catalogue("MP_calcPixelDeNoiseLumHD"), 4, true},
        {"MP_calcPixelEnhance", catalogue("MP_calcPixelEnhance"), 5, true},
        {"MP_calcPixelColorEnhance", catalogue("MP_calcPixelColorEnhance"), 5, true},
        {"MP_calcPixelDirSharpen", catalogue("MP_calcPixelDirSharpen"), 4, true},
        {"MP_calcPixelDeNoiseVariance", catalogue("MP_calcPixelDeNoiseVariance"), 4, true},
        {"MP_calcPixelSkySmooth", catalogue("MP_calcPixelSkySmooth"), 4, true},
        {"MP_calcPixelDeNoiseIterative", catalogue("MP_calcPixelDeNoiseIterative"), 5, true},
        {"MP_calcPixelErode", catalogue("MP_calcPixelErode"), 4, true},
        {"MP_calcPixelDilate", catalogue("MP_calcPixelDilate"), 4, true},
        {"MP_calcPixelDoppler", catalogue("MP_calcPixelDoppler"), 4, true},
        {"MP_calcPixelRemoveArtifacts", catalogue("MP_calcPixelRemoveArtifacts"), 4, true},
    };
}

// The HD operators run by preview-sized pictures: a preview scaling factor
// that gives a filter width worth seeing on small test pictures.
inline void setPreviewScale(MP_Params &p, float scale)
{
    p.previewscalingfactor = scale;
}

// Runs through the dispatcher in place with the given thread count and
// returns the result code.
inline int runRaw(const char *name, Picture &picture, const MP_Params &params, int threads = 1,
                  int outBPP = 6)
{
    auto record = copyRecord(params);
    MP_UI_SetIdealThreadCount(threads);
    return MP_UI_executeKernel(name, picture.width, picture.height, picture.data(), picture.data(), 6,
                               outBPP, record.get(), -1, 0.0f, 1.0f);
}

// Engine start state around every test; panorama mode off afterwards.
class FilterKernelTest : public ::testing::Test
{
protected:
    void SetUp() override { MP_UI_Init("", 1); }
    void TearDown() override
    {
        MP_UI_SetPanoramaMode(0);
        MP_UI_SetIdealThreadCount(1);
        MP_UI_SetIsCalculatingCancelRequest(0);
        MP_SetScratchBufferUnavailable(false);
    }
};

// Noise over the whole range in the upper half and low-contrast noise (a
// range of about 2000 around 30000) in the lower half: the min/max and
// pre-pass denoisers act only where the contrast is low.
inline Picture mixedNoisePicture(int w, int h, uint32_t seed)
{
    Picture p = makeNoisePicture(w, h, seed);
    for (int y = h / 2; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                p.at(x, y)[c] = (uint16_t)(29000 + p.at(x, y)[c] / 32);
    return p;
}

// Collects the progress values of the runs while it lives.
class ProgressCapture
{
public:
    ProgressCapture() : m_pOldSink(C_GetMessageSink())
    {
        values().clear();
        C_SetMessageSink(collect);
    }
    ~ProgressCapture() { C_SetMessageSink(m_pOldSink); }
    ProgressCapture(const ProgressCapture &) = delete;
    ProgressCapture &operator=(const ProgressCapture &) = delete;

    static std::vector<float> &values()
    {
        static std::vector<float> s_Values;
        return s_Values;
    }

private:
    static void collect(int, float progress)
    {
        static std::mutex s_Mutex;
        std::lock_guard<std::mutex> lock(s_Mutex);
        values().push_back(progress);
    }

    C_MessageSink m_pOldSink;
};

} // namespace filtertest
