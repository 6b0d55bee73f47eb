#pragma once
// Structure detection: every pixel of an RGB16 picture classed by the scene
// content it looks like (sky, vegetation, stone, ...) into one of four masks,
// the overlays and blends built on such masks, and the colour-filter grey
// conversion.
//
// Structure buffer: five unsigned 16-bit values per pixel: grey (R + 2G + B)
// >> 2, edge strength, and the colour direction R', G', B' (each channel over
// the colour's length, x 65535; black is the grey direction 37836).
// Class masks: signed 16-bit, w x h, 32767 where a pixel belongs, else 0.
//
// The operations split the rows into MP_idealThreadCount bands on the task
// pool and hold the engine lock; every thread count gives the same result.
// Missing buffers write nothing.

#include <cstdint>

struct TaskFuncParams;

// Detector types.
enum
{
    MP_STRUCTURE_LANDSCAPE = 1,
    MP_STRUCTURE_ALTSTADT = 2,
    MP_STRUCTURE_BEACH = 3,
    MP_STRUCTURE_BLUMEN = 4,
    MP_STRUCTURE_WALD = 5,
    MP_STRUCTURE_WUSTE = 6,
    MP_STRUCTURE_SCHNEEBERG = 7,
    MP_STRUCTURE_SHARPNESS = 8,
    MP_STRUCTURE_LUMINANCE = 9,
    MP_STRUCTURE_SATURATION = 10
};

// Fills the four masks for the detector type (others leave them 0) and blurs
// each with two box passes of half of max(w, h) x 0.24 x strength^1.5 (the
// blur wraps in panorama mode). Works in the shared scratch buffer and
// releases it at the end.
void MP_calcStructureDetection(int type, const uint16_t *picture, const uint16_t *secondPicture, int w,
                               int h, int16_t *mask1, float strength, int16_t *mask2, int16_t *mask3,
                               int16_t *mask4);
// The structure buffer (w x h x 5 values); neighbours wrap at every edge.
void MP_calcStructureBuffer(const uint16_t *picture, int w, int h, uint16_t *structure);

void MP_task_calcStructureBuffer(TaskFuncParams params);
void MP_task_calcStructureDetection_Landscape(TaskFuncParams params);
void MP_task_calcStructureDetection_Altstadt(TaskFuncParams params);
void MP_task_calcStructureDetection_Beach(TaskFuncParams params);
void MP_task_calcStructureDetection_Blumen(TaskFuncParams params);
void MP_task_calcStructureDetection_Wald(TaskFuncParams params);
void MP_task_calcStructureDetection_Wuste(TaskFuncParams params);
void MP_task_calcStructureDetection_Schneeberg(TaskFuncParams params);
void MP_task_calcStructureDetection_Sharpness(TaskFuncParams params);
void MP_task_calcStructureDetection_Luminance(TaskFuncParams params);
void MP_task_calcStructureDetection_Saturation(TaskFuncParams params);
// Task index (0..3) blurs mask index.
void MP_task_blurStructureDetection(TaskFuncParams params);

// target = mix of source and target by the masks weighted s1..s4.
void MP_blendStructureDetection(const uint16_t *source, uint16_t *target, int w, int h, const int16_t *mask1,
                                const int16_t *mask2, float s1, float s2, float s3, float s4,
                                const int16_t *mask3, const int16_t *mask4);
// target = the masks drawn in the colours (0xRRGGBB), weighted s1..s4.
void MP_showStructureDetection(const uint16_t *source, uint16_t *target, int w, int h, const int16_t *mask1,
                               const int16_t *mask2, float s1, float s2, float s3, float s4,
                               const int16_t *mask3, const int16_t *mask4, int colour1, int colour2,
                               int colour3, int colour4);
// target = source + k x (target - source).
void MP_blendBufferIntensity(const uint16_t *source, uint16_t *target, int w, int h, float k);

// One part of the structure buffer written to all three channels (the
// chrominance: R', G', B').
void MP_showStructureLuminance(const uint16_t *unused, uint16_t *target, int w, int h,
                               const uint16_t *structure);
void MP_showStructureDetail(const uint16_t *unused, uint16_t *target, int w, int h, const uint16_t *structure);
void MP_showStructureChrominance(const uint16_t *unused, uint16_t *target, int w, int h,
                                 const uint16_t *structure);

// Grey through a colour filter: hue 0..6 runs red, yellow, green, cyan, blue,
// magenta (between them blended; a negative hue counts from the end of the
// circle), strength 0 gives (R + G + B) / 3.
void MP_UI_calcGreyConversion(const uint16_t *source, uint16_t *target, int w, int h, float hue,
                              float strength);
void MP_task_calcGreyConversion(TaskFuncParams params);
