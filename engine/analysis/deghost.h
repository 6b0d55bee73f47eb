#pragma once
// De-ghosting: where an exposure's three-class brightness bitmap disagrees
// block by block with the reference exposure's, negative brush strokes lower
// the exposure's manual weight maps (at the analysed size and at the other).
//
// De-ghost bitmap: one byte per pixel, 0 darker than the middle band, 1
// brighter, 2 no decision (the middle band; in local mode also nearly black
// or nearly white).

#include <cstdint>

struct TaskFuncParams;

// Thresholds from the global 45 % and 55 % points of a sampled histogram
// (written through the non-null f45 / f55). Returns 0.
int MP_convertToDeGhostMTB(const uint16_t *rgb, uint8_t *bitmap, int w, int h, float *f45, float *f55);
// Thresholds from each pixel's diamond neighbourhood (|dx| + |dy| <= 7); the
// returned fractions are the global ones. Returns 0.
int MP_convertToDeGhostMTBlocal(const uint16_t *rgb, uint8_t *bitmap, int w, int h, float *f45,
                                float *f55);

// Compares the picture (w x h, at preview size) with the reference bitmap in
// blocks of 16, 14, ..., 4 pixels and paints a paraboloid stroke of
// -strength x (mismatch share)^(1/4) for each disagreeing block into map
// (w x h) and, scaled by the preview scaling factor, into otherMap (otherW x
// otherH); in the painter's panorama mode also one width left and right.
// 1 when a block was painted; 0 when none was, for a degenerate picture or a
// missing buffer; -1 without memory. Reads the local mode, the panorama mode
// and the preview scaling factor; the brush type setting is neither used nor
// changed, so jobs for several exposures may run at once.
int MP_CalcDeGhost(int w, int h, int otherW, int otherH, const uint16_t *picture,
                   const uint8_t *referenceBitmap, float strength, int16_t *map, int16_t *otherMap);

// Argument block of the summing task (TaskFuncParams::shared).
struct MP_DeGhostSumArgs
{
    int m_iWidth = 0;
    const int16_t *const *m_pMaps = nullptr; // manual weight maps of the exposures
    int m_iMapCount = 0;
    int16_t *m_pOutput = nullptr;
};
// Rows y0..y1: max(0, min(sum of (-v) >> 1 over negative values, 32767) -
// largest non-negative value); 0 without maps.
void MP_task_CalcDeGhostSumManualWeights(TaskFuncParams params);

// Argument block of the luminance balance task.
struct MP_DeGhostBalanceArgs
{
    int m_iWidth = 0;
    uint16_t *m_pPicture = nullptr;
    const uint16_t *m_pReference = nullptr;
    const int16_t *m_pMap = nullptr;
};
// Rows y0..y1: moves each pixel's channel sum toward the reference's by the
// map's share (map / 16383); channels saturate at 0 and 65535.
void MP_task_CalcDeGhostLuminanceBalnce(TaskFuncParams params);
// Not built further; returns 0.
int MP_CalcDeGhostLuminanceBalance();
