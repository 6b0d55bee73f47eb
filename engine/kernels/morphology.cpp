// Morphology operators "Erosion", "Dilatation" and "Doppler": soft,
// luminance-ordered filters that move each pixel towards the weighted mean
// colour of its darker, brighter or differing neighbours within a small
// square window; a mask curve over the pixel's own luminance says how far.
//
// The workers read neighbour colours, so they write an output copy that
// replaces the picture at the end.

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/MP_kernelframe.h"
#include "engine/imaging/spline.h"
#include "engine/kernels/colour.h"
#include "engine/kernels/morphology.h"
#include "engine/kernels/smallfilter.h"
#include "engine/kernels/neighbourhood.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

constexpr int ROW_QUALITY = 0;
constexpr int ROW_SHARPNESS = 1;
// Window radius limit of the weight table.
constexpr int MAX_RADIUS = 20;
constexpr int WEIGHT_SIZE = 2 * MAX_RADIUS + 1;
// Rows per thread of a block; small radii report less often.
constexpr int MORPH_ROWS_PER_THREAD = 16;
constexpr int MORPH_FREQUENT_PROGRESS_RADIUS = 4;

enum class Morph
{
    Erode,   // darker neighbours
    Dilate,  // brighter neighbours
    Doppler, // every differing neighbour
};

struct MorphologyArgs
{
    MP_PointKernelArgs m_Base; // destination: the output copy
    const uint16_t *m_pMap = nullptr;
    MP_NeighbourhoodWalk m_Walk;
    // The square window as the walk's half widths: radius in every row.
    int16_t m_Lx[MP_LOCALEXP_SIZE] = {};
    // (q exp(-(kx^2 + ky^2) / rs^2) + (1 - q)) / 65535 at [20 + ky][20 + kx].
    float m_Weights[WEIGHT_SIZE][WEIGHT_SIZE] = {};
};

void MP_TaskPre1_calcPixelMorphology(TaskFuncParams task)
{
    MP_cubicSplineTableRow(task.y0, task.y1, MP_temp2_table, MP_curveRowOf<MorphologyArgs>(task));
}

// The weight a neighbour of map luminance P gets for a pixel of luminance J
// before the spatial weight; 0 leaves it out. Written without branches: the
// comparison is different for nearly every sample.
template <Morph M>
inline int luminanceWeight(int J, int P)
{
    if constexpr (M == Morph::Erode)
        return std::max(J - P, 0);
    else if constexpr (M == Morph::Dilate)
        return std::max(P - J, 0);
    else
        return std::abs(P - J);
}

template <Morph M>
void morphologyEffect(const MorphologyArgs &a, const MP_Params *params, int x, int y, const uint16_t *,
                      const float *c, float *e)
{
    const int J = MP_luminanceValue(MP_lumOf(params, c));
    const uint16_t *source = a.m_Base.m_pSource;
    float sum = 0.0f, red = 0.0f, green = 0.0f, blue = 0.0f;
    MP_walkNeighbourhood(a.m_Walk, x, y, [&](int ky, int kx, int64_t index) {
        const float q = (float)luminanceWeight<M>(J, a.m_pMap[index]) * a.m_Weights[MAX_RADIUS + ky][MAX_RADIUS + kx];
        const uint16_t *rgb = source + 3 * index;
        sum += q;
        red += q * (float)rgb[0];
        green += q * (float)rgb[1];
        blue += q * (float)rgb[2];
    });
    float mean[3] = {c[0], c[1], c[2]};
    if (sum > 0.0f) {
        const float inv = 1.0f / (65535.0f * sum);
        mean[0] = red * inv;
        mean[1] = green * inv;
        mean[2] = blue * inv;
    }
    const float v = MP_temp2_table[J & 0xFFFF];
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * (1.0f - v) + mean[i] * v;
}

constexpr TaskFunc MP_Task_calcPixelErode = MP_Task_pointFull<MorphologyArgs, morphologyEffect<Morph::Erode>>;
constexpr TaskFunc MP_Task_calcPixelErodeReduced
    = MP_Task_pointReduced<MorphologyArgs, morphologyEffect<Morph::Erode>, MP_writeChannel>;
constexpr TaskFunc MP_Task_calcPixelDilate = MP_Task_pointFull<MorphologyArgs, morphologyEffect<Morph::Dilate>>;
constexpr TaskFunc MP_Task_calcPixelDilateReduced
    = MP_Task_pointReduced<MorphologyArgs, morphologyEffect<Morph::Dilate>, MP_writeChannel>;
constexpr TaskFunc MP_Task_calcPixelDoppler = MP_Task_pointFull<MorphologyArgs, morphologyEffect<Morph::Doppler>>;
constexpr TaskFunc MP_Task_calcPixelDopplerReduced
    = MP_Task_pointReduced<MorphologyArgs, morphologyEffect<Morph::Doppler>, MP_writeChannel>;

// The window and its spatial weights for the sliders.
void fillWindow(MorphologyArgs &a, const MP_Params *params)
{
    const int r = std::clamp(MP_morphologyRadius(MP_getSliderValue(params, ROW_QUALITY)), 0, MAX_RADIUS);
    const float sharpness = MP_getSliderValue(params, ROW_SHARPNESS);
    const float rs = (float)r * (sharpness * 0.5f + 0.5f);
    const float q = powf(sharpness, 0.75f);
    for (int ky = -r; ky <= r; ++ky) {
        a.m_Lx[MP_LOCALEXP_CENTER + ky] = (int16_t)r;
        for (int kx = -r; kx <= r; ++kx)
            a.m_Weights[MAX_RADIUS + ky][MAX_RADIUS + kx]
                = (q * expf(-(float)(kx * kx + ky * ky) / (rs * rs)) + (1.0f - q)) / 65535.0f;
    }
    a.m_Walk.m_iWidth = a.m_Base.m_iWidth;
    a.m_Walk.m_iHeight = a.m_Base.m_iHeight;
    a.m_Walk.m_iRadius = r;
    a.m_Walk.m_iLoopstep = 1;
    a.m_Walk.m_pLx = a.m_Lx;
    a.m_Walk.m_bPanorama = MP_UI_GetPanoramaMode() != 0;
}

// The three entries: map and output copy, masks, map pass, mask curve, main
// pass in blocks of 16 rows per thread, copy back.
int32_t runMorphology(const MP_KernelInfo &row, int32_t width, int32_t height, uint16_t *source,
                      uint16_t *dest, MP_Params *params, TaskFunc full, TaskFunc reduced)
{
    if (const int check = MP_checkKernelCall(width, height, source, dest, params))
        return check < 0 ? check : 0;
    MP_KernelArray<uint16_t> map = MP_allocKernelArray<uint16_t>(MP_pictureBytes(width, height, 2) / 2);
    uint16_t *copy = map ? MP_getScratchPicture(width, height, MP_RGB16_BYTES) : nullptr;
    if (!copy)
        return -1;
    // The argument block holds the weight table; it lives for this call.
    auto args = std::make_unique<MorphologyArgs>();
    MorphologyArgs &a = *args;
    if (!MP_beginPointKernel(&a.m_Base, row, width, height, source, copy, params))
        return -1;
    a.m_pMap = map.get();
    fillWindow(a, params);
    MP_calcLuminanceMap(width, height, source, map.get(), params);
    const CKernelFrame frame(width, height, params, &a);
    frame.runTablePass(MP_TaskPre1_calcPixelMorphology);
    const MP_ProgressEvery every = a.m_Walk.m_iRadius > MORPH_FREQUENT_PROGRESS_RADIUS
                                       ? MP_ProgressEvery::FourthBlock
                                       : MP_ProgressEvery::EighthBlock;
    frame.runMainPass(MP_chooseWorker(full, reduced, a.m_Base.m_Layer, params), every, MORPH_ROWS_PER_THREAD);
    MP_copyBackUnlessCancelled(dest, copy, width, height);
    return 0;
}

} // namespace

int MP_morphologyRadius(float quality)
{
    return (int)(quality * 9.0f + 1.01f);
}

int32_t MP_calcPixelErode(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t, int32_t,
                          MP_Params *params)
{
    return runMorphology(MP_kernelRowOf<MP_calcPixelErode>(), width, height, source, dest, params,
                         MP_Task_calcPixelErode, MP_Task_calcPixelErodeReduced);
}

int32_t MP_calcPixelDilate(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t, int32_t,
                           MP_Params *params)
{
    return runMorphology(MP_kernelRowOf<MP_calcPixelDilate>(), width, height, source, dest, params,
                         MP_Task_calcPixelDilate, MP_Task_calcPixelDilateReduced);
}

int32_t MP_calcPixelDoppler(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                            int32_t, MP_Params *params)
{
    return runMorphology(MP_kernelRowOf<MP_calcPixelDoppler>(), width, height, source, dest, params,
                         MP_Task_calcPixelDoppler, MP_Task_calcPixelDopplerReduced);
}
