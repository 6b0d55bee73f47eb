// The weight-map encoding, the shared pieces of the HDR weight kernels and the
// average weight kernel.

#include "engine/kernels/hdrweight.h"

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/imaging/blur.h"

namespace {

// Argument block of the average kernel's fill.
struct MP_HDRAverageArgs
{
    int m_iWidth = 0;
    uint16_t m_uWeight = 1;
    uint16_t *m_pDest = nullptr;
};

void MP_Task_calcPixelHDRaverage(TaskFuncParams task)
{
    const MP_HDRAverageArgs &args = MP_argsOf<MP_HDRAverageArgs>(task);
    std::fill(args.m_pDest + (int64_t)task.y0 * args.m_iWidth,
              args.m_pDest + (int64_t)task.y1 * args.m_iWidth, args.m_uWeight);
}

} // namespace

MP_HDRWeightRadius MP_calcHDRWeightRadius(const MP_Params *params)
{
    MP_HDRWeightRadius radius;
    const int raw = MP_calcRawKernelRadius(MP_MAX_HDR_KERNELSIZE, params);
    radius.m_iLoopstep = MP_calcLoopstep(params ? params->loopstep : 1, raw, params);
    radius.m_iRadius = raw - raw % radius.m_iLoopstep;
    if (radius.m_iRadius < 1) {
        radius.m_iRadius = 1;
        radius.m_fScale = 1.0f;
    } else {
        radius.m_fScale = 1.0f / (float)(radius.m_iRadius * radius.m_iRadius);
    }
    return radius;
}

void MP_fillHDRWeightTable(const MP_HDRWeightRadius &radius, const MP_Params *params)
{
    const int r = std::clamp(radius.m_iRadius, 0, MP_LOCALEXP_CENTER);
    for (int dy = -r; dy <= r; ++dy) {
        const int lx = params ? params->lx[MP_LOCALEXP_CENTER + dy] : 0;
        const int reach = std::max(r, std::clamp(lx, 0, MP_LOCALEXP_CENTER));
        float *row = localexp[MP_LOCALEXP_CENTER + dy] + MP_LOCALEXP_CENTER;
        for (int dx = -reach; dx <= reach; ++dx) {
            const float index = (float)(dx * dx + dy * dy) * radius.m_fScale;
            row[dx] = MP_exp_table[index < (float)(MP_TABLE_SIZE - 1) ? (int)index : MP_TABLE_SIZE - 1];
        }
    }
}

int32_t MP_calcPixelHDRaverage(int32_t width, int32_t height, uint16_t *, uint16_t *dest, int32_t,
                               int32_t, MP_Params *params)
{
    if (width <= 0 || height <= 0 || !dest)
        return 0;
    // Computed once, before any task starts.
    MP_HDRAverageArgs args;
    args.m_uWeight = MP_encodeWeight(MP_getSliderValue(params, 2));
    args.m_iWidth = width;
    args.m_pDest = dest;
    const CKernelFrame frame(width, height, params, &args);
    frame.runMainPass(MP_Task_calcPixelHDRaverage, MP_ProgressEvery::Never);
    return 0;
}

int32_t MP_calcPixelHDRlinBlurHorVer(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                     int32_t inBPP, int32_t outBPP, MP_Params *params)
{
    // Single-threaded with its own working memory, so worker jobs may blur
    // several maps at once; panoramas join their left and right edges.
    if (MP_UI_GetPanoramaMode() != 0)
        return MP_BlurUnsignedShortBufferWrapRows(width, height, source, dest, inBPP, outBPP, params);
    return MP_BlurUnsignedShortBuffer(width, height, source, dest, inBPP, outBPP, params);
}
