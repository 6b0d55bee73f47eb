#pragma once
// The copy-then-draw scheme of the generator and light operators (rain,
// snow, bubbles, polar light, lens flare): the untouched picture is kept in
// the scratch buffer, the particles or the light are drawn into the picture
// itself, and one layer composition pass lays the drawn picture over the
// kept copy through the operator's blend mode, opacity and masks.

#include "engine/MP_calccl.h"
#include "engine/MP_kernelframe.h"
#include "engine/kernels/colour.h"

#include <cstdint>

// The composition pass's block: source is the kept copy (the base), dest the
// drawn picture (the effect, and the output).
struct MP_DrawnLayerArgs
{
    MP_PointKernelArgs m_Base;
};

// The layer composition pass over the rows of one band: base and effect by
// blend mode and opacity, then by mask opacity, written into the picture.
void MP_TaskLayer_composeDrawn(TaskFuncParams task);

// First steps of a drawing operator, before anything is written: the scratch
// buffer, the masks of the kernel's geometry row, then dest becomes the
// picture to draw into (a copy of source when the two differ; source is never
// written) and its untouched copy goes into the scratch buffer. Returns the
// copy, or null when the scratch buffer or the mask tables cannot be had
// (nothing written; the entry returns -1).
uint16_t *MP_beginDrawnPicture(const MP_KernelInfo &row, int width, int height, const uint16_t *source,
                               uint16_t *dest, MP_Params *params);

// Last step: when the layer settings or the masks ask for it, the composition
// pass (MP_TaskLayer_composeDrawn under the operator's name) over all rows in
// the main pass's blocks with the given progress; otherwise the drawn picture
// is the result. The masks were prepared by MP_beginDrawnPicture.
void MP_composeDrawnPicture(const MP_KernelInfo &row, int width, int height, const uint16_t *base,
                            uint16_t *picture, MP_Params *params, TaskFunc pass, MP_ProgressEvery every);

// The whole frame of a drawing operator: missing arguments give -2, then
// MP_beginDrawnPicture (-1 when it fails), nothing more for an empty picture,
// draw(picture) into dest, and MP_composeDrawnPicture with the given pass and
// progress.
template <typename Draw>
int32_t MP_runDrawnKernel(const MP_KernelInfo &row, int32_t width, int32_t height, const uint16_t *source,
                          uint16_t *dest, MP_Params *params, TaskFunc compose, MP_ProgressEvery composeProgress,
                          Draw &&draw)
{
    if (MP_missingKernelArguments(source, dest, params))
        return -2;
    const uint16_t *base = MP_beginDrawnPicture(row, width, height, source, dest, params);
    if (!base)
        return -1;
    if (width <= 0 || height <= 0)
        return 0;
    draw(dest);
    MP_composeDrawnPicture(row, width, height, base, dest, params, compose, composeProgress);
    return 0;
}

// Number of "Regen" drops for the picture size and the "Dichte" slider:
// trunc((w + h) x 50 x (0.01 + 0.99 x Dichte)), the slider held to 0..1.
int MP_rainDropCount(int width, int height, float density);
