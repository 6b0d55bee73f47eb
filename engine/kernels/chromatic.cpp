// "chromatische Aberrationen korrigieren": pulls a pixel towards the grey of
// its own luminance as far as the colours of its neighbours of similar
// luminance differ from its own, which removes thin colour seams along edges.
//
// The scratch buffer holds the luminance plane followed by the result picture;
// the workers read the source and the plane and write the result, which
// replaces the destination at the end, so a call in place is correct.

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/MP_kernelframe.h"
#include "engine/kernels/colour.h"
#include "engine/kernels/neighbourhood.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int STRENGTH_ROW = 1;
// Bytes per pixel of the scratch buffer: a 16-bit plane and an RGB16 result.
constexpr int PLANE_BYTES = 2;
constexpr int RESULT_BYTES = 6;
// The weighted mean channel difference (0..1) counts only above this.
constexpr float FRINGE_THRESHOLD = 0.02f;
// Range weights 1 / (difference + 0.05): 20 for equal luminance.
constexpr float RANGE_OFFSET = 0.05f;

struct ChromaticArgs
{
    MP_PointKernelArgs m_Base;
    const uint16_t *m_pPlane = nullptr;
    MP_NeighbourhoodWalk m_Walk;
    float m_fStrength = 0.0f; // S
};

// The range weight of a luminance difference i: 1 / (i / 65535 + 0.05).
void MP_TaskPre1_calcPixelChromaticAberration(TaskFuncParams task)
{
    MP_fillRangeTable(MP_temp_table, task.y0, task.y1, RANGE_OFFSET);
}

void chromaticEffect(const ChromaticArgs &a, const MP_Params *, int x, int y, const uint16_t *s, const float *c,
                     float *e)
{
    const int width = a.m_Base.m_iWidth;
    const uint16_t *source = a.m_Base.m_pSource;
    const int lum = a.m_pPlane[(size_t)y * (size_t)width + (size_t)x];
    const int centre[3] = {(int)s[0], (int)s[1], (int)s[2]};
    float weights = 0.0f;
    float distances = 0.0f;
    MP_walkNeighbourhood(a.m_Walk, x, y, [&](int ky, int kx, int64_t index) {
        const uint16_t *n = source + 3 * index;
        const float w = localexp[MP_LOCALEXP_CENTER + ky][MP_LOCALEXP_CENTER + kx]
                        * MP_temp_table[std::abs(lum - (int)a.m_pPlane[index])];
        const int distance = std::abs(centre[1] - n[1]) + std::abs(centre[0] - n[0]) + std::abs(centre[2] - n[2]);
        weights += w;
        distances += (float)distance * w;
    });
    // Only a record without a centre row leaves no sample: nothing to compare.
    if (!(weights > 0.0f)) {
        std::copy(c, c + 3, e);
        return;
    }
    const float fringe = 0.3333f / 65535.0f * distances / weights - FRINGE_THRESHOLD;
    const float q = std::clamp(fringe * a.m_fStrength, 0.0f, 1.0f);
    const float grey = (float)lum * MP_INV65535;
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * (1.0f - q) + grey * q;
}

constexpr TaskFunc MP_Task_calcPixelChromaticAberration = MP_Task_pointFull<ChromaticArgs, chromaticEffect>;
// The effect lies within 0..1 by construction.
constexpr TaskFunc MP_Task_calcPixelChromaticAberrationReduced
    = MP_Task_pointReduced<ChromaticArgs, chromaticEffect, MP_writeChannelRaw>;

} // namespace

int32_t MP_calcPixelChromaticAberration(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                        int32_t, int32_t, MP_Params *params)
{
    if (MP_missingKernelArguments(source, dest, params))
        return -2;
    const int radius = std::max(1, MP_calcRawKernelRadius(MP_MAX_CA_KERNELSIZE, params));
    auto *plane = static_cast<uint16_t *>(MP_UpdateBuffer(MP_pictureBytes(width, height, PLANE_BYTES + RESULT_BYTES)));
    if (!plane)
        return -1;
    ChromaticArgs a{};
    const size_t pixels = (size_t)MP_pictureBytes(width, height, 1);
    uint16_t *result = plane + pixels;
    if (!MP_beginPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelChromaticAberration>(), width, height, source,
                             result, params))
        return -1;
    const int w = a.m_Base.m_iWidth;
    const int h = a.m_Base.m_iHeight;
    a.m_pPlane = plane;
    a.m_Walk = MP_makeNeighbourhoodWalk(w, h, radius, 1, params);
    a.m_fStrength = 20.0f * MP_getSliderValue(params, STRENGTH_ROW);
    MP_calcLuminanceMap(w, h, source, plane, params);

    CKernelFrame frame(w, h, params, &a);
    frame.fillGaussWeights(radius, 65535.0f / (float)(radius * radius), MP_WeightColumns::FootprintFormula);
    frame.runTablePass(MP_TaskPre1_calcPixelChromaticAberration);
    frame.runMainPass(MP_chooseWorker(MP_Task_calcPixelChromaticAberration,
                                      MP_Task_calcPixelChromaticAberrationReduced, a.m_Base.m_Layer, params),
                      MP_ProgressEvery::Block);
    MP_copyScratchToDest(dest, result, w, h, RESULT_BYTES);
    return 0;
}
