#pragma once
// What the registry-wide kernel sweeps share (the golden hashes and the mask
// law): the picture, the records as the chain fills them, and a fixture with
// the engine's start state, a test texture in every slot and a moderate
// calculation quality.

#include "engine/MP_calc.h"
#include "engine/MP_params.h"
#include "tests/engine/catalogue_defaults.h"
#include "tests/engine/kernels/test_geometry_support.h"
#include "tests/engine/test_engine_support.h"
#include "tests/support/testsupport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace kernelsweep {

// The seed of a fresh process: the grain hashes positions with it, and the
// dust structure leaves it changed for the tests after.
constexpr int kRandomSeed = 0x7F3DCB49;

// Kernels without a catalogue entry get the rows their callers fill: the
// steps the chain runs between tone-mapping rounds (intensity, scale) and
// the weight-map blur (radius in pixels, passes). Having no layer row, their
// blended run is their moved run.
struct CallerRows
{
    const char *m_pKernel;
    float m_fDefaults[2];
    float m_fMoved[2];
};

inline const CallerRows kCallerRows[] = {
    {"MP_calcPixelSubSharpen", {0.5f, 0.3f}, {0.9f, 0.7f}},
    {"MP_calcPixelSubDeNoiseAverage", {0.5f, 0.3f}, {0.9f, 0.7f}},
    {"MP_calcPixelHDRlinBlurHorVer", {4.0f, 2.0f}, {9.0f, 1.0f}},
};

enum class Variant
{
    Defaults,
    Moved,
    Blended,
};

// Noise over the whole range, every pixel's three channels different, and the
// ends of the range in the first pixels.
inline testsupport::Picture goldenPicture(int width, int height)
{
    testsupport::Picture picture = testsupport::makeNoisePicture(width, height, 1517);
    const uint16_t ends[][3] = {{0, 65535, 32768}, {65535, 0, 1}, {1, 2, 65534}};
    for (int i = 0; i < std::min(3, width); ++i)
        std::memcpy(picture.at(i, 0), ends[i], sizeof ends[i]);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint16_t *px = picture.at(x, y);
            if (px[1] == px[0])
                px[1] ^= 1;
            while (px[2] == px[0] || px[2] == px[1])
                px[2] = (uint16_t)(px[2] + 7);
        }
    }
    return picture;
}

// A value moved off its default, inside 0..1; the ends and the middle of the
// range land on three different values.
inline float moved(float v, int column)
{
    const float w = 0.73f * v + 0.29f + 0.11f * (float)column;
    return w - std::floor(w);
}

// The record as the chain fills it, with the variant's rows.
inline std::unique_ptr<MP_Params> goldenRecord(const char *kernel, Variant variant)
{
    auto params = enginetest::runRecord(0.299f, 0.587f, 0.114f, 2.0f);
    params->lummin = 0.1f;
    params->lummax = 0.9f;
    enginetest::fillCatalogueDefaults(kernel, params.get());
    for (const CallerRows &rows : kCallerRows)
        if (std::strcmp(rows.m_pKernel, kernel) == 0) {
            const float *values = variant == Variant::Defaults ? rows.m_fDefaults : rows.m_fMoved;
            params->p[0][0] = values[0];
            params->p[1][0] = values[1];
        }
    const enginetest::CatalogueDefaults *defaults = enginetest::catalogueDefaults(kernel);
    if (!defaults || variant == Variant::Defaults)
        return params;
    for (int row = 0; row < MP_MAX_PARAMETER; ++row) {
        float *p = params->p[row];
        switch (defaults->m_Kinds[row]) {
        case enginetest::CatalogueRow::Slider:
            p[0] = moved(p[0], 0);
            break;
        case enginetest::CatalogueRow::Position:
        case enginetest::CatalogueRow::Line:
            for (int c = 0; c < 4; ++c)
                p[c] = moved(p[c], c);
            break;
        case enginetest::CatalogueRow::Curve: // the y of each point; x keeps rising
            for (int c = 1; c < 12; c += 2)
                p[c] = moved(p[c], c);
            break;
        case enginetest::CatalogueRow::Colour:
            for (int c = 2; c < 5; ++c)
                p[c] = moved(p[c], c);
            break;
        case enginetest::CatalogueRow::Layer:
            if (variant == Variant::Blended) {
                p[0] = 5.0f;
                p[1] = 60.0f;
            }
            break;
        default:
            break;
        }
    }
    return params;
}

class KernelSweepTest : public enginetest::ThreadsRestoredTest
{
protected:
    void SetUp() override
    {
        ThreadsRestoredTest::SetUp();
        MP_UI_FreeTexturesData();
        MP_UI_Init("", 1);
        geometrytest::fillEveryTextureSlot();
        MP_UI_SetCalculationQuality(0.5f);
        MP_UI_SetKernelSampleRate(0.8f);
        MP_UI_SetShowExexcuteKernelOutput(0);
    }
    void TearDown() override
    {
        MP_UI_SetPanoramaMode(0);
        MP_UI_SetShowExexcuteKernelOutput(1);
        MP_UI_FreeTexturesData();
        ThreadsRestoredTest::TearDown();
    }
};

} // namespace kernelsweep
