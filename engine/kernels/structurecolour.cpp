// Colour texture operators: the toning that gives the picture the hue and
// saturation of a turned texture, the light texture followed by the automatic
// black and white point, and the double exposure that blends a second picture
// (or an enlargement of the picture itself) into it. All three recolour their
// texture in hue, saturation and value and weigh their effect by the mask
// curve over the picture's luminance.
//
// Layout: the recolouring, the argument block with its mask table, the
// workers, the entries.

#include "engine/kernels/structure.h"

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/MP_kernelframe.h"
#include "engine/imaging/samplers.h"
#include "engine/imaging/spline.h"
#include "engine/imaging/stats.h"
#include "engine/imaging/zoom.h"
#include "engine/kernels/colour.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void MP_recolourHSV(MP_float3 colour, float hueTurns, float saturationOffset, float *rgb)
{
    const MP_HSV hsv = MP_rgbToHsv(colour.x, colour.y, colour.z);
    const float value = MP_clamp(hsv.v, 0.0f, 1.0f);
    const float saturation = std::min(1.0f, std::max(0.001f, hsv.s + saturationOffset));
    float hue = hsv.h + 360.0f * hueTurns;
    if (hue < 0.0f)
        hue += 360.0f;
    if (hue >= 360.0f)
        hue -= 360.0f;
    MP_hsvToRgb(hue, saturation, value, MP_HueScale::Multiply, rgb);
}

namespace {

// Slot ranges: base and width of the "Typ" range.
constexpr int TONE_SLOT_BASE = 140;
constexpr int TONE_SLOT_COUNT = 31;
constexpr int LIGHT_SLOT_BASE = 110;
constexpr int LIGHT_SLOT_COUNT = 23;
constexpr int DOUBLE_SLOT_BASE = 280;
constexpr int DOUBLE_SLOT_COUNT = 11;

struct ColourTextureArgs
{
    MP_PointKernelArgs m_Base;
    MP_TextureView m_Texture;
    // Texture position of pixel (x, y): Tw x (window x / W + origin).
    float m_fWindow = 0.5f;
    float m_fOriginX = 0.0f;
    float m_fOriginY = 0.0f;
    float m_fHue = 0.0f;        // turns
    float m_fSaturation = 0.0f; // offset
    float m_fIntensity = 0.0f;  // I, or t of the double exposure
    float m_fContrast = 1.0f;   // k of the double exposure
    float m_fShadow = 0.0f;     // S of the toning
    float m_fLights = 0.0f;     // T of the toning
};

// The mask curve over luminance into MP_temp2_table.
void MP_TaskPre1_maskCurve(TaskFuncParams task)
{
    MP_cubicSplineTableRow(task.y0, task.y1, MP_temp2_table, MP_curveRowOf<ColourTextureArgs>(task));
}

constexpr TaskFunc MP_TaskPre1_calcPixelStructureTone = MP_TaskPre1_maskCurve;
constexpr TaskFunc MP_TaskPre1_calcPixelStructureLight = MP_TaskPre1_maskCurve;
constexpr TaskFunc MP_TaskPre1_calcPixelStructureDouble = MP_TaskPre1_maskCurve;

inline float lumOf(const MP_Params *params, const float *c)
{
    return MP_lumOf(params, c[0], c[1], c[2]);
}

// The mask weight of a luminance.
inline float maskOf(float lum)
{
    return MP_temp2_table[MP_wrapTableIndex(lum * 65535.0f)];
}

// The texture at the window position of pixel (x, y), recoloured.
void recolouredTexture(const ColourTextureArgs &a, int x, int y, float *rgb)
{
    const MP_TextureView &t = a.m_Texture;
    const float u = (float)t.m_iWidth
                    * (a.m_fWindow * (float)x / (float)a.m_Base.m_iWidth + a.m_fOriginX);
    const float v = (float)t.m_iHeight
                    * (a.m_fWindow * (float)y / (float)a.m_Base.m_iHeight + a.m_fOriginY);
    MP_recolourHSV(MP_tex2D16intBilinear(t.m_iWidth, t.m_iHeight, t.m_pPixels, u, v), a.m_fHue,
                   a.m_fSaturation, rgb);
}

// ---------------------------------------------------------------------------
// "Struktur (Tonung)"
// ---------------------------------------------------------------------------

// Moves a colour's luminance towards one half by the share s, from the side
// where (lum < 0.5) says it lies; returns the new luminance.
float bleachTowardsMiddle(const MP_Params *params, float *x, float lum, float share)
{
    const float a = ((1.0f - share) * lum + 0.5f * share) * 0.999f / lum;
    for (int i = 0; i < 3; ++i)
        x[i] = (x[i] + 0.001f) * a;
    return lumOf(params, x) + 0.001f;
}

// The texture's hue and saturation at the pixel's luminance, mixed in by the
// intensity, shadows lifted and lights lowered towards one half, weighed by
// the mask; capped at 1.
void toneEffect(const ColourTextureArgs &a, const MP_Params *params, int x, int y, const uint16_t *,
                const float *c, float *e)
{
    float toned[3];
    recolouredTexture(a, x, y, toned);
    const float m = lumOf(params, c);
    for (float &v : toned)
        v *= m;
    const float v2 = lumOf(params, toned);
    const float w = v2 > 0.0f ? m / v2 : 1.0f;
    float mixed[3];
    for (int i = 0; i < 3; ++i)
        mixed[i] = c[i] * (1.0f - a.m_fIntensity) + toned[i] * w * a.m_fIntensity;
    float lum = lumOf(params, mixed) + 0.001f;
    if (lum < 0.5f)
        lum = bleachTowardsMiddle(params, mixed, lum, a.m_fShadow);
    if (lum > 0.5f)
        bleachTowardsMiddle(params, mixed, lum, a.m_fLights);
    const float mask = maskOf(m);
    for (int i = 0; i < 3; ++i)
        e[i] = std::min(1.0f, c[i] * (1.0f - mask) + mixed[i] * mask);
}

constexpr TaskFunc MP_Task_calcPixelStructureTone = MP_Task_pointFull<ColourTextureArgs, toneEffect>;
constexpr TaskFunc MP_Task_calcPixelStructureToneReduced
    = MP_Task_pointReduced<ColourTextureArgs, toneEffect, MP_writeChannel>;

// The window of the turned copy the picture sees: 0.95 at a turn by a multiple
// of 90 degrees, down to 0.525 at 45 degrees off, so its black corners stay out.
float toneWindow(float turn)
{
    const float m = std::fmod(std::fabs(0.5f - turn), 0.25f);
    return 0.95f - 0.85f * (0.5f - std::fabs(0.5f - 4.0f * m));
}

// ---------------------------------------------------------------------------
// "Struktur (Licht)"
// ---------------------------------------------------------------------------

// The recoloured light added by the intensity, weighed by the mask; capped at 1.
void lightEffect(const ColourTextureArgs &a, const MP_Params *params, int x, int y, const uint16_t *,
                 const float *c, float *e)
{
    float light[3];
    recolouredTexture(a, x, y, light);
    const float mask = maskOf(lumOf(params, c));
    for (int i = 0; i < 3; ++i)
        e[i] = std::min(1.0f, c[i] * (1.0f - mask) + (light[i] * a.m_fIntensity + c[i]) * mask);
}

constexpr TaskFunc MP_Task_calcPixelStructureLight = MP_Task_pointFull<ColourTextureArgs, lightEffect>;
constexpr TaskFunc MP_Task_calcPixelStructureLightReduced
    = MP_Task_pointReduced<ColourTextureArgs, lightEffect, MP_writeChannel>;

// The record the automatic black and white point works from after the light
// pass: its layer settings in row 0, the caller's raw geometry sets in row 1,
// everything else 0, and the luminance range of the light result.
void rewriteLightRecord(MP_Params *params, const MP_LayerSettings &layer, const float *rawGeometry,
                        const uint16_t *picture, int width, int height)
{
    std::memset(params->p, 0, sizeof params->p);
    params->p[0][0] = (float)layer.m_iMode;
    params->p[0][1] = layer.m_fOpacity * 100.0f;
    std::memcpy(params->p[1], rawGeometry, sizeof params->p[1]);
    MP_UI_GetMinMaxLuminance(picture, &params->lummin, &params->lummax, (float)width, (float)height);
}

// ---------------------------------------------------------------------------
// "Struktur (Doppelbelichtung)"
// ---------------------------------------------------------------------------

// The second picture with its contrast set around one half, mixed in by t.
inline float doubleBlend(const ColourTextureArgs &a, float c, float second)
{
    return c * (1.0f - a.m_fIntensity) + ((second - 0.5f) * a.m_fContrast + 0.5f) * a.m_fIntensity;
}

// The full worker caps the masked mix, the Reduced one limits the blend before
// the mask (they differ where a strong contrast leaves 0..1 under a mask
// below 1).
template <bool LimitBlend>
void doubleEffect(const ColourTextureArgs &a, const MP_Params *params, int x, int y, const uint16_t *,
                  const float *c, float *e)
{
    float second[3];
    recolouredTexture(a, x, y, second);
    const float mask = maskOf(lumOf(params, c));
    for (int i = 0; i < 3; ++i) {
        float b = doubleBlend(a, c[i], second[i]);
        if (LimitBlend)
            b = MP_clamp(b, 0.0f, 1.0f);
        const float mixed = c[i] * (1.0f - mask) + b * mask;
        e[i] = LimitBlend ? mixed : std::min(1.0f, mixed);
    }
}

constexpr TaskFunc MP_Task_calcPixelStructureDouble
    = MP_Task_pointFull<ColourTextureArgs, doubleEffect<false>>;
constexpr TaskFunc MP_Task_calcPixelStructureDoubleReduced
    = MP_Task_pointReduced<ColourTextureArgs, doubleEffect<true>, MP_writeChannel>;

// The half-size window that "Position" moves over the texture (0.5: the
// middle half; 0: the right or lower half).
void setHalfWindow(ColourTextureArgs &a, const MP_Params *params, int positionRow)
{
    a.m_fWindow = 0.5f;
    a.m_fOriginX = 0.5f * (1.0f - params->p[positionRow][0]);
    a.m_fOriginY = 0.5f * (1.0f - params->p[positionRow][1]);
}

// The common steps: scratch picture, texture (and its preparation, which may
// fail), masks, values, the mask curve and the workers, the copy.
template <typename Prepare, typename Fill>
int32_t runColourTexture(const MP_KernelInfo &row, int32_t width, int32_t height, uint16_t *source,
                         uint16_t *dest, int32_t outBPP, MP_Params *params, const MP_TextureView &texture,
                         Prepare &&prepare, Fill &&fill, TaskFunc full, TaskFunc reduced)
{
    return MP_runScratchKernel<ColourTextureArgs>(
        row, width, height, source, dest, outBPP, params, [&] { return !texture.empty() && prepare(); },
        [&](ColourTextureArgs &a) {
            a.m_Texture = texture;
            fill(a);
        },
        {MP_TaskPre1_maskCurve}, full, reduced, MP_ProgressEvery::FourthBlock);
}

} // namespace

// ---------------------------------------------------------------------------
// Entries
// ---------------------------------------------------------------------------

int32_t MP_calcPixelStructureTone(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                                  int32_t outBPP, MP_Params *params)
{
    if (MP_missingKernelArguments(source, dest, params))
        return -2;
    const MP_TextureView texture = MP_textureView(MP_textureSlotOf(params, TONE_SLOT_BASE, TONE_SLOT_COUNT));
    const float turn = MP_getSliderValue(params, 2);
    CTurnedTexture turned(texture);
    // A turn that fails leaves the copy undefined: the run ends as without it.
    return runColourTexture(
        MP_kernelRowOf<MP_calcPixelStructureTone>(), width, height, source, dest, outBPP, params, texture,
        [&] { return turned.turn(0, 1.0f - turn, 0.5f, 0.0f); },
        [&](ColourTextureArgs &a) {
            a.m_Texture = turned.view();
            a.m_fWindow = toneWindow(turn);
            a.m_fOriginX = 0.5f * (1.0f - a.m_fWindow);
            a.m_fOriginY = a.m_fOriginX;
            a.m_fIntensity = MP_getSliderValue(params, 1);
            a.m_fHue = MP_getSliderValue(params, 3) - 0.5f;
            a.m_fSaturation = 2.0f * MP_getSliderValue(params, 4) - 1.0f;
            a.m_fShadow = MP_getSliderValue(params, 5);
            a.m_fLights = MP_getSliderValue(params, 6);
        },
        MP_Task_calcPixelStructureTone, MP_Task_calcPixelStructureToneReduced);
}

int32_t MP_calcPixelStructureLight(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                   int32_t inBPP, int32_t outBPP, MP_Params *params)
{
    if (MP_missingKernelArguments(source, dest, params))
        return -2;
    const MP_KernelInfo &row = MP_kernelRowOf<MP_calcPixelStructureLight>();
    const MP_TextureView texture = MP_textureView(MP_textureSlotOf(params, LIGHT_SLOT_BASE, LIGHT_SLOT_COUNT));
    // The mask preparation converts the geometry row in place; the stretch
    // after the light pass needs the caller's sets.
    float rawGeometry[MP_MAX_PARAMETERSETS];
    std::memcpy(rawGeometry, params->p[row.geometryRow], sizeof rawGeometry);
    MP_LayerSettings layer;
    const int32_t result = runColourTexture(
        row, width, height, source, dest, outBPP, params, texture, [] { return true; },
        [&](ColourTextureArgs &a) {
            setHalfWindow(a, params, 4);
            a.m_fIntensity = MP_getSliderValue(params, 1);
            a.m_fHue = MP_getSliderValue(params, 2) - 0.5f;
            a.m_fSaturation = 2.0f * MP_getSliderValue(params, 3) - 1.0f;
            layer = a.m_Base.m_Layer;
        },
        MP_Task_calcPixelStructureLight, MP_Task_calcPixelStructureLightReduced);
    if (result != 0)
        return result;
    // The light result stretched between its own darkest and brightest
    // luminance, composed by the same layer settings and masks; the run
    // succeeded whatever the stretch answers.
    rewriteLightRecord(params, layer, rawGeometry, dest, width, height);
    MP_calcPixelautomaticbwpoint(width, height, dest, dest, inBPP, outBPP, params);
    return 0;
}

int32_t MP_calcPixelStructureDouble(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                    int32_t, int32_t outBPP, MP_Params *params)
{
    if (MP_missingKernelArguments(source, dest, params))
        return -2;
    const int slot = MP_textureSlotOf(params, DOUBLE_SLOT_BASE, DOUBLE_SLOT_COUNT);
    const MP_TextureView texture = MP_textureView(slot);
    // The first slot receives the picture itself, resampled to the slot's size.
    const auto resample = [&] {
        if (slot == DOUBLE_SLOT_BASE)
            MP_MT_zoomPreviewPicture(source, MP_UI_GetTexturePointer(slot), (float)texture.m_iWidth,
                                     (float)texture.m_iHeight, (float)texture.m_iWidth, (float)width,
                                     (float)height, 0.0f, 0.0f, (float)width, (float)height);
        return true;
    };
    return runColourTexture(
        MP_kernelRowOf<MP_calcPixelStructureDouble>(), width, height, source, dest, outBPP, params, texture,
        resample,
        [&](ColourTextureArgs &a) {
            setHalfWindow(a, params, 4);
            a.m_fIntensity = 0.5f * MP_getSliderValue(params, 1);
            a.m_fContrast = 2.0f * MP_getSliderValue(params, 2);
            a.m_fSaturation = 2.0f * MP_getSliderValue(params, 3) - 1.0f;
        },
        MP_Task_calcPixelStructureDouble, MP_Task_calcPixelStructureDoubleReduced);
}
