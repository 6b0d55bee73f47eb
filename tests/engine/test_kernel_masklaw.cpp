// The mask law of every registered kernel that writes a picture: a run under
// shaped masks of constant opacity P (0 < P < 1) equals the run without masks
// laid over the picture by P, within one step per channel. The law holds
// whether a kernel's full worker blends by the opacity itself or the frame
// does it for the kernel; kernels without masks, and kernels whose masks work
// otherwise, are listed with the reason.

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/openclmanager.h"
#include "tests/engine/test_engine_support.h"
#include "tests/engine/test_kernel_sweep_support.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace test_kernel_masklaw {

namespace {

using kernelsweep::goldenPicture;
using kernelsweep::goldenRecord;
using kernelsweep::Variant;
using testsupport::Picture;

// Small, odd and wide enough for the neighbourhood kernels' windows to cross
// the picture; every kernel runs three times on it.
constexpr int kWidth = 23;
constexpr int kHeight = 13;
constexpr float kOpacities[] = {0.25f, 0.5f};
// The unmasked result is truncated before the blend, the masked one after.
constexpr int kTolerance = 1;

// Kernels that mask with a row the property tables do not name: the steps
// the chain runs between tone-mapping rounds.
struct MaskRow
{
    const char *m_pKernel;
    int m_iRow;
};
const MaskRow kUnlistedMaskRows[] = {
    {"MP_calcPixelSubSharpen", 2},
    {"MP_calcPixelSubDeNoiseAverage", 2},
};

// Kernels left out of the law, and why.
struct Exemption
{
    const char *m_pKernel;
    const char *m_pReason;
};
const Exemption kExempt[] = {
    // Without masks: the picture preparation and the chain's black/white
    // pass, and the mirrors.
    {"MP_calcPixelCombinedPrePass", "no masks"},
    {"MP_calcPixelColorSpaceConversion", "no masks"},
    {"MP_calcPixelSyntheticExposePicture", "no masks"},
    {"MP_calcPixelReExposePicture", "no masks"},
    {"MP_calcPixelbwpoint", "no masks"},
    {"MP_calcPixelXFlip", "no masks"},
    {"MP_calcPixelYFlip", "no masks"},
    // Masks that act more than once.
    {"MP_calcPixelYeartime", "each of its three colour passes is masked, and their result once more"},
    {"MP_calcPixelOelbild", "masks the painting and again the relief lit on it"},
    {"MP_calcPixelStructureLight",
     "masks the light and again the black/white stretch after it, whose range comes from the masked light"},
    {"MP_calcPixelBokehBlur",
     "masks narrow the aperture by the square of their opacity, and the blend phase masks twice"},
};

// Kernels whose record is changed for the law, and why.
struct Adjustment
{
    const char *m_pKernel;
    int m_iRow;
    float m_fValue;
    const char *m_pReason;
};
const Adjustment kAdjusted[] = {
    // "Kontrast" at 0.5: above it the second picture can leave 0..1, which
    // the Reduced worker clamps before the mask-curve mix and the full worker
    // after it.
    {"MP_calcPixelStructureDouble", 2, 0.5f, "the workers clamp at different steps"},
};

std::unique_ptr<MP_Params> lawRecord(const char *kernel)
{
    auto params = goldenRecord(kernel, Variant::Moved);
    for (const Adjustment &a : kAdjusted)
        if (std::strcmp(a.m_pKernel, kernel) == 0)
            params->p[a.m_iRow][0] = a.m_fValue;
    return params;
}

const char *exemption(const char *kernel)
{
    for (const Exemption &e : kExempt)
        if (std::strcmp(e.m_pKernel, kernel) == 0)
            return e.m_pReason;
    return nullptr;
}

int maskRow(const MP_KernelInfo &info)
{
    for (const MaskRow &m : kUnlistedMaskRows)
        if (std::strcmp(m.m_pKernel, info.name) == 0)
            return m.m_iRow;
    return info.geometryRow;
}

// One additive set over the whole picture, hard-edged and nearly
// rectangular, of intensity P: every pixel lies at the middle of its profile,
// so its opacity is exactly P.
void setConstantMask(MP_Params &p, int row, float opacity)
{
    float *set = p.p[row];
    set[0] = 1.0f;     // additive
    set[1] = 1.0f;     // half the width ...
    set[2] = 1.0f;     // ... and height reach past every edge
    set[3] = 1.0f;     // hard edge
    set[4] = 1.0f;     // nearly rectangular
    set[5] = opacity;  // intensity
    set[6] = 0.5f;
    set[7] = 0.5f;
}

// The kernel in place through the execution manager, on a copy of the
// record (the kernel rewrites its geometry row).
Picture run(const char *kernel, const Picture &source, const MP_Params &params)
{
    Picture out = source;
    MP_Params record;
    std::memcpy(&record, &params, sizeof record);
    MP_UI_SetRandomSeed(kernelsweep::kRandomSeed);
    const int32_t result = OpenCLManager::getInstance()->executeKernel(
        kernel, (uint32_t)source.width, (uint32_t)source.height, out.data(), out.data(), 6, 6, &record, -1,
        0.0f, 1.0f, false, false);
    EXPECT_EQ(result, 0) << kernel;
    return out;
}

// Empty when every channel of masked lies within the tolerance of source +
// P (plain - source), else the first place where it does not.
std::string compareWithLaw(const Picture &source, const Picture &plain, const Picture &masked, float opacity)
{
    for (size_t i = 0; i < source.pixels.size(); ++i) {
        const float s = source.pixels[i];
        const float expected = s + opacity * ((float)plain.pixels[i] - s);
        if (std::abs((float)masked.pixels[i] - expected) > (float)kTolerance) {
            const size_t pixel = i / 3;
            return "at " + std::to_string(pixel % (size_t)source.width) + ", "
                   + std::to_string(pixel / (size_t)source.width) + " channel " + std::to_string(i % 3) + ": "
                   + std::to_string(masked.pixels[i]) + " instead of " + std::to_string(expected) + " (source "
                   + std::to_string(source.pixels[i]) + ", without masks " + std::to_string(plain.pixels[i])
                   + ")";
        }
    }
    return "";
}

using KernelMaskLaw = kernelsweep::KernelSweepTest;

} // namespace

TEST_F(KernelMaskLaw, EveryKernelLaysItsEffectOverThePictureByTheMaskOpacity)
{
    for (const Exemption &e : kExempt)
        ASSERT_NE(MP_findKernelInfo(e.m_pKernel), nullptr) << e.m_pKernel << " is no registered kernel";
    MP_UI_SetIdealThreadCount(3);
    const Picture source = goldenPicture(kWidth, kHeight);
    for (const MP_KernelInfo *info : enginetest::registeredKernels()) {
        const char *kernel = info->name;
        if (info->outBytes != 6 || exemption(kernel))
            continue; // weight kernels write a map and have no masks
        const int row = maskRow(*info);
        if (row < 0) {
            ADD_FAILURE() << kernel << " has no mask row: list it with the reason";
            continue;
        }
        const Picture plain = run(kernel, source, *lawRecord(kernel));
        EXPECT_NE(testsupport::comparePictures(plain, source), "") << kernel << " acts on nothing here";
        for (float opacity : kOpacities) {
            auto masked = lawRecord(kernel);
            setConstantMask(*masked, row, opacity);
            EXPECT_EQ(compareWithLaw(source, plain, run(kernel, source, *masked), opacity), "")
                << kernel << " at opacity " << opacity;
        }
    }
}

} // namespace test_kernel_masklaw
