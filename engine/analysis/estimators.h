#pragma once
// Automatic estimators: one number measured over a whole RGB16 picture
// (brightness, colourfulness, sharpness, noise, contrast, detail), the
// re-exposure and the exposure optimiser built on it, and the noise grid.
//
// Results are 0 for a missing picture and wherever a divisor of the formula is
// 0 or negative (pictures a few pixels wide or high). Every estimator prints a
// "%11.4f ms Estimate ..." line unless the animation mode is on; the noise-grid
// functions print always.
//
// Threads: the single-picture estimators, the re-exposure and the optimiser
// run in the calling thread on their own memory, so worker jobs may run them
// side by side. The MP_MT_ functions, the contrast estimate (shared scratch
// buffer) and the noise grid (engine globals) hold the engine lock.

#include <cstdint>

struct MP_Params;
struct TaskFuncParams;

// ---------------------------------------------------------------------------
// Single-picture estimators
// ---------------------------------------------------------------------------

// Mean brightness 0..1 over every second pixel of every second row.
float MP_UI_CalcOptimizeGammaValue(int w, int h, const uint16_t *picture);
// Mean relative channel spread over every third pixel of every third row.
float MP_UI_CalcOptimizeColorValue(int w, int h, const uint16_t *picture);
// Detail: the 8-neighbour Laplacian on 3 x 3 windows at multiples of step.
float MP_UI_CalcOptimizeSharpenValue(int w, int h, int step, const uint16_t *picture);
// Ten times the Immerkaer noise estimate on 3 x 3 windows at multiples of step.
float MP_UI_CalcOptimizeDeNoiseValue(int w, int h, const uint16_t *picture, int step);
// Immerkaer response of the picture scaled to at most 400000 pixels; 0.01
// without the scratch buffer.
float MP_UI_CalcOptimizeContrastValue(int w, int h, const uint16_t *picture);
// Mean Immerkaer response per channel sum; prints it with the mean luminance.
float MP_UI_CalcDetailValue(int w, int h, const uint16_t *picture, int step);

// ---------------------------------------------------------------------------
// Re-exposure and exposure optimiser
// ---------------------------------------------------------------------------

// Maps every channel through powf(v, E), E = (1.5 - p[1][0])^1.3 /
// (1.5 - p[0][0])^1.3; E = 1 copies the picture unchanged. Source and target
// may be the same buffer. 0 done
// (also, with nothing written, for an exponent that is not a finite number
// or a picture without pixels); -1 the table cannot be allocated; -2 a
// missing buffer or record.
int32_t MP_calcOptimizeReExposePicture(int32_t w, int32_t h, uint16_t *source, uint16_t *target,
                                       int32_t bytesIn, int32_t bytesOut, MP_Params *params);
// Binary search (at most 7 trials on a quarter-size copy of the preview) for
// the re-exposure that brings the mean luminance from current to target; then
// re-exposes the full picture and the preview in place. 0 done; -1 out of
// memory, nothing changed; -2 a missing buffer.
int MP_UI_OptimizeSingleExpose(int w, int h, int pw, int ph, uint16_t *full, float current,
                               float target, uint16_t *preview);

// ---------------------------------------------------------------------------
// Multi-threaded noise estimate and the noise grid
// ---------------------------------------------------------------------------

// Total of the last multi-threaded estimate, each mask's sum scaled by 1, 0.6
// or 0.32.
extern float VarianceSum;

constexpr int MP_NOISEGRID_SIZE = 1000;
extern int NoiseGridk[MP_NOISEGRID_SIZE];      // level 1..7 of the rectangle
extern float NoiseGridx1[MP_NOISEGRID_SIZE];   // bounds relative to the size
extern float NoiseGridx2[MP_NOISEGRID_SIZE];
extern float NoiseGridy1[MP_NOISEGRID_SIZE];
extern float NoiseGridy2[MP_NOISEGRID_SIZE];
extern float NoiseGridv[MP_NOISEGRID_SIZE];    // noise value of the rectangle
extern int NoiseGridam;                        // rectangles held
extern int NoiseGridkmin;                      // best level found
extern int NoiseGridkspread;                   // 1: the next level counts too

// Noise estimate with the 3 x 3, 5 x 5 or 7 x 7 mask (other sizes: 3 x 3) over
// MP_idealThreadCount bands. Centre rows lie on one grid 3, 3 + step, ...
// whatever the bands, so every thread count gives the same result.
float MP_MT_CalcOptimizeDeNoiseValue(int w, int h, const uint16_t *picture, int step, int size);
void MP_task3x3_CalcOptimizeDeNoiseValue(TaskFuncParams params);
void MP_task5x5_CalcOptimizeDeNoiseValue(TaskFuncParams params);
void MP_task7x7_CalcOptimizeDeNoiseValue(TaskFuncParams params);

// Noise value of the rectangle x0..x1, first..end (centres, end exclusive).
float MP_CalcOptimizeDeNoiseValuePattern3x3(int x0, int x1, int first, int end, int w, int h,
                                            int step, const uint16_t *picture);
// Task twin: x0, x1, y0 (first), y1 (end) and index i of its record; writes
// NoiseGridv[i].
void MP_MT_CalcOptimizeDeNoiseValuePattern3x3(TaskFuncParams params);

// Fills the noise grid with the flat, mid-bright cells of the picture.
void MP_UI_FindBestDeNoiseRectangles(int w, int h, const uint16_t *picture);
// Fades the picture outside the chosen rectangles and outlines them.
void MP_UI_ShowDeNoiseRectangles(int w, int h, uint16_t *picture);
// Noise strength 0..0.999 from the grid (or the whole picture without one),
// at full and at one-third size.
float MP_MT_GetOptimizeDeNoiseValue(int w, int h, const uint16_t *picture, int step);
