#pragma once
// Luminance weights and the measures built on them: averages, extremes,
// white values, colour-temperature factors, the HDR dynamic figure and the
// border colour of a displayed picture. All run in the caller's thread.

#include <cstdint>

struct MP_HDR_DATA;

// ---------------------------------------------------------------------------
// Luminance weights (red, green, blue)
// ---------------------------------------------------------------------------

// Before MP_UI_Init the weights are those of type 2.
extern float MP_LuminanzConv[3];

// Type 1: 0.3333/0.3334/0.3333, 2: 0.2125/0.7154/0.0721, 3: 0.299/0.587/0.114.
// Any other type changes nothing.
void MP_UI_SetLuminanzConv(int type);
// Normalised to a sum of 1 when the sum is above 0, else stored as given.
void MP_UI_SetLuminanzConvRGB(float r, float g, float b);
void MP_UI_GetLuminanzConvRGB(float *r, float *g, float *b);
// The weights of a type without storing them; an unknown type writes nothing.
void MP_UI_GetLuminanzConvFromType(int type, float *r, float *g, float *b);

// ---------------------------------------------------------------------------
// Measures over an RGB16 picture (w and h are truncated to integers).
// "Sampled" means every 4th pixel of every 4th row, from pixel 0 of row 0.
// ---------------------------------------------------------------------------

// Sampled, 8-bit weights; 0..1.
float MP_UI_GetAverageLuminance(const uint16_t *picture, float w, float h);
// Every pixel, float weights; 0..1.
float MP_UI_GetAverageLuminanceFull(const uint16_t *picture, float w, float h);
// Every pixel, 14-bit weights. Without pixels min is 2147483647 / 1073725440
// and max 0. Outputs are written only through non-null pointers.
void MP_UI_GetMinMaxLuminance(const uint16_t *picture, float *min, float *max, float w, float h);
// The same values, the rows in bands on the task pool (every band, also under
// a cancel request). The caller may hold the engine lock; not from a pool task.
void MP_MT_GetMinMaxLuminance(const uint16_t *picture, float *min, float *max, int width, int height);
// As above, the minimum only over luminances above 0.
void MP_UI_GetMinMaxLuminanceNoBlack(const uint16_t *picture, float *min, float *max, float w,
                                     float h);
// The extremes after ignoring the share a at both ends of the scale.
void MP_UI_GetMinMaxLuminancePercent(const uint16_t *picture, float *min, float *max, float a,
                                     float w, float h);
// Extremes of the unweighted R + G + B, divided by 196605.
void MP_UI_EstimateMinMaxLuminance(const uint16_t *picture, float *min, float *max, float w,
                                   float h);
// Sampled, float weights: root of the mean squared distance to mean.
float MP_UI_GetAverageLuminanceDistance(const uint16_t *picture, float w, float h, float mean);

// Over a float RGB picture (3 floats per pixel), every pixel.
float MP_GetMinLuminance(const float *picture, float w, float h);
float MP_GetMaxLuminance(const float *picture, float w, float h);

// ---------------------------------------------------------------------------
// White values and colour temperature
// ---------------------------------------------------------------------------

// temperature >= 0: the factors of that colour temperature; otherwise the
// picture's white value, each channel squared.
void MP_UI_GetWhiteValue(const uint16_t *picture, float *r, float *g, float *b, float temperature,
                         float w, float h);
// Mean R, G, B (0..1) of the sampled pixels. A picture without pixels (or a
// null one) gives neutral white 1, 1, 1.
void MP_GetWhiteValueFromPicture(const uint16_t *picture, float *r, float *g, float *b, float w,
                                 float h);
// Squared channel factors 0..1 of a black body at kelvin.
void MP_UI_GetRGBFromTemperatur(float *r, float *g, float *b, float kelvin);

// ---------------------------------------------------------------------------
// Other measures
// ---------------------------------------------------------------------------

// Exposure-value range of the merge run; only the merge run writes them.
extern float EVmin;
extern float EVmax;
extern float EVmin2;

// Dynamic range figure of a merge: writes low and high, returns high / low
// (1 when low is not above 0).
double MP_UI_calcHDRDynamik(const MP_HDR_DATA *data, float *low, float *high);

// Mean colour of the border band of a 0xAARRGGBB picture. When no pixel lies
// in the band (both sides below 25 pixels, or no picture) the result is black.
void MP_UI_GetBorderColorFromBuffer(int w, int h, const uint32_t *argb, uint8_t *r, uint8_t *g,
                                    uint8_t *b);
