#pragma once
// Views of a picture and of an exposure's weight maps: a source rectangle of
// an RGB16 picture (or of a map) rendered by nearest sample into a 32-bit ARGB
// buffer (words 0xAARRGGBB, alpha always 0xFF, rows a pitch of words apart)
// at the output size. All but the texture thumbnail run in the calling thread;
// none keeps anything between calls.
//
// Sizes and coordinates are given as floats (the fusion view: sizes as ints).
// A missing required buffer, an output or source size below 1, or a pitch
// below the output width leaves the output untouched. The rectangle is taken
// within the source picture, so no render reads outside it.
//
// Wherever a weight is shown it is automatic + 2 x manual, the combination of
// the HDR fusion.

#include <cstdint>

struct TaskFuncParams;

// The display gamma table: T[i] = (int)(powf(i / 65535, gamma) x 65535) for
// the 65536 values, gamma the engine's HDR gamma.
void MP_buildDisplayGammaTable(int32_t *table);
// One entry of that table.
int32_t MP_displayGammaEntry(int i, float gamma);

// The clipping-warning colour 0xRRGGBB of an RGB16 pixel: with s = R + 2G + B,
// highlights (s / 4 above 57343) yellow turning red, shadows (s / 4 at most
// 8191) blue turning magenta, grey s >> 10 between.
uint32_t MP_limitColor(uint16_t r, uint16_t g, uint16_t b);

// The colour view: limit colours while the engine's limit-pixel mode is on;
// else with gamma set the high bytes of the gamma table's values; else the
// high bytes of the channels. Columns advance in 14-bit fixed point.
void MP_UI_previewColor(const uint16_t *picture, uint32_t *output, int gamma, float outputWidth,
                        float outputHeight, float outputPitch, float sourceWidth, float sourceHeight, float left,
                        float top, float right, float bottom);

// The weight view: grey (automatic + 2 x manual) >> 8, black below 0 and white
// above 255. Both maps are required.
void MP_UI_previewWeightmap(const uint16_t *automatic, const int16_t *manual, uint32_t *output,
                            float outputWidth, float outputHeight, float outputPitch, float sourceWidth,
                            float sourceHeight, float left, float top, float right, float bottom);

// The picture with the weights of up to three exposures laid over it: the
// first tints red, the second green, the third blue, each weighted by factor
// (0..1) against the picture's (or, in limit-pixel mode, its limit colour's)
// channel. Each map may be missing (an automatic map then counts 0, a manual
// map adds nothing); the picture and the output are required. Sampling in
// floating point; the gamma flag as in the colour view.
void MP_UI_previewWeightmapFusion(int outputWidth, int outputHeight, int outputPitch, int sourceWidth,
                                  int sourceHeight, const uint16_t *picture, float left, float top, float right,
                                  float bottom, float factor, const uint16_t *automatic1,
                                  const uint16_t *automatic2, const uint16_t *automatic3, const int16_t *manual1,
                                  const int16_t *manual2, const int16_t *manual3, uint32_t *output, int gamma);

// The plain colour view without gamma or warning colours: the high bytes of
// the channels, columns in 14-bit fixed point.
void MP_UI_previewColorSimple(const uint16_t *picture, uint32_t *output, float outputWidth, float outputHeight,
                              float outputPitch, float sourceWidth, float sourceHeight, float left, float top,
                              float right, float bottom);

// The thumbnail of texture slot slot, W x H words at pitch W: the texture
// fitted in its proportions and centred, the margins in the view background
// colour. The inner rectangle is drawn in row bands on the task pool (under
// the engine lock) by the texture's type: 0 bilinear green as grey, 1 nearest
// colour with the key colour (R, B above 65279, G 0) as an 8-pixel
// checkerboard, 2 nearest colour as (c + 32767) >> 9, 3 nearest grey
// (R + G) >> 9; another type leaves the inner rectangle as it was. 1 when
// drawn; 0 when out is null, the size is below 1 or the slot holds no
// texture (out untouched).
int MP_UI_previewTextureView(int width, int height, uint32_t *out, int slot);
// One band (rows y0..y1 - 1) of a texture thumbnail.
void MP_task_previewTextureView(TaskFuncParams task);
