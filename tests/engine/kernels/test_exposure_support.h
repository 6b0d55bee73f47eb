#pragma once
// Shared helpers of the exposure-operator tests: the rows of each operator,
// records at the catalogue defaults and a fixture that puts the engine's start
// state back.

#include "tests/engine/catalogue_defaults.h"
#include "tests/engine/kernels/test_tonal_support.h"

#include "engine/MP_calc.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace exposuretest {

using colourtest::copyRecord;
using colourtest::KernelRows;
using colourtest::makeRecord;
using colourtest::run;
using colourtest::RunResult;
using colourtest::runDirect;
using colourtest::runPicture;
using colourtest::setFlatSpline;
using colourtest::setLayer;
using testsupport::comparePictures;
using testsupport::makeGradientPicture;
using testsupport::makeNoisePicture;
using testsupport::makePicture;
using testsupport::Picture;
using tonaltest::rollColumns;
using tonaltest::setSpline;

constexpr float k = MP_INV65535;

inline const KernelRows kBasicTools{"MP_calcPixelBasicTools", {0, 1, 2}, {3}, {}, {}, 4};
inline const KernelRows kLightShadow{"MP_calcPixelLightShadow", {0, 1, 2, 3}, {}, {}, {}, 4};
inline const KernelRows kSoftContrast{"MP_calcPixelSoftContrast", {0, 1}, {2}, {}, {}, 3};
inline const KernelRows kAddGrain{"MP_calcPixelAddGrain", {0, 1}, {2}, {}, {}, 3};
inline const KernelRows kGreyscale{"MP_calcPixelGreyscale", {0, 1, 2, 3, 4, 5}, {}, {}, {}, 6};
inline const KernelRows kBlackWhite{"MP_calcPixelBlackWhite", {0, 1}, {2}, {}, {}, 3};
inline const KernelRows kBleachBypass{"MP_calcPixelBleachBypass", {0, 1}, {2}, {}, {}, 3};
inline const KernelRows kLightTuner{"MP_calcPixelLightTuner", {0, 1}, {}, {}, {2}, 3};
inline const KernelRows kVignette{"MP_calcPixelVignette", {0, 1, 2}, {}, {4}, {3}, 5};
inline const KernelRows kCenterLight{"MP_calcPixelCenterLight", {0, 1, 2}, {}, {}, {3}, 4};

inline std::vector<KernelRows> allExposureKernels()
{
    return {kBasicTools, kLightShadow, kSoftContrast, kAddGrain,  kGreyscale,
            kBlackWhite, kBleachBypass, kLightTuner,  kVignette, kCenterLight};
}

// A record with the operator's catalogue defaults, as a freshly chosen
// operator runs (luminance weights that sum to one).
inline std::unique_ptr<MP_Params> defaultRecord(const KernelRows &rows)
{
    auto p = enginetest::runRecord(0.25f, 0.5f, 0.25f, 2.0f);
    EXPECT_TRUE(enginetest::fillCatalogueDefaults(rows.m_pName, p.get())) << rows.m_pName;
    return p;
}

// The one pixel at (x, y) of a picture as three ints.
struct Rgb
{
    int r, g, b;
};
inline Rgb pixelAt(const Picture &p, int x, int y)
{
    const uint16_t *px = p.at(x, y);
    return {px[0], px[1], px[2]};
}

// Test settings that change every kernel's picture.
inline std::unique_ptr<MP_Params> changingRecord(const KernelRows &rows, bool full)
{
    auto p = defaultRecord(rows);
    const float moved[] = {0.8f, 0.15f, 0.65f, 0.3f, 0.9f, 0.4f};
    for (size_t i = 0; i < rows.m_Sliders.size(); ++i)
        p->p[rows.m_Sliders[i]][0] = moved[i];
    const std::string name = rows.m_pName;
    if (name == kBlackWhite.m_pName || name == kLightTuner.m_pName)
        p->p[0][0] = 0.05f; // a small neighbourhood on the small test pictures
    for (int row : rows.m_Splines)
        setSpline(*p, row, {0.9f, 1.0f, 0.8f, 0.7f, 1.0f, 0.6f});
    if (full) {
        setLayer(*p, rows.m_iLayerRow, 3.0f, 70.0f);
        colourtest::addMask(*p, rows.geometryRow(), 0.4f, 0.5f, 0.35f);
    }
    return p;
}

class ExposureKernelTest : public tonaltest::TonalKernelTest
{
protected:
    void SetUp() override
    {
        tonaltest::TonalKernelTest::SetUp();
        m_iSeed = MP_UI_GetRandomSeed();
    }
    void TearDown() override
    {
        MP_UI_SetRandomSeed(m_iSeed);
        tonaltest::TonalKernelTest::TearDown();
    }

private:
    int m_iSeed = 0;
};

} // namespace exposuretest
