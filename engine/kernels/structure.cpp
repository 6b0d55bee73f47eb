// Texture operators that lay a relief over the picture: the glass pane, the
// six structure overlays (fabric, cracks, paper, metal, puzzle, stone), the
// projection onto a textured surface and the texture vignette. Also the slot
// choice and the turned texture copy that every texture operator shares.
//
// The texture shifts where the picture is read, so the workers render into the
// scratch picture, which replaces the destination at the end. A texture slot
// that holds nothing (or a scratch picture that cannot be had) ends the run
// with -1 and the picture as it was. Layout: shared helpers, argument blocks
// with their workers, entries.

#include "engine/kernels/structure.h"

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/MP_kernelframe.h"
#include "engine/imaging/blur.h"
#include "engine/imaging/samplers.h"
#include "engine/kernels/colour.h"
#include "platform/sysinfo.h"

#include <algorithm>
#include <cmath>
#include <new>

// ---------------------------------------------------------------------------
// Shared helpers
// ---------------------------------------------------------------------------

int MP_textureSlotOf(const MP_Params *params, int base, int n)
{
    // The slot is base + trunc(n × slider + 0.05), so n + 1 slots from base to base + n can be
    // chosen. For example, n = 6 and slider 0.5 give 3.05, which is slot base + 3, and slider 1
    // gives base + 6. The 0.05 lifts a value just below a whole number, such as 2.9999, onto that
    // number.
    return base + (int)((float)n * MP_getSliderValue(params, 0) + 0.05f);
}

MP_TextureView MP_textureView(int slot)
{
    MP_TextureView view;
    view.m_pPixels = MP_UI_GetTexturePointer(slot);
    view.m_iWidth = MP_UI_GetTextureSizeX(slot);
    view.m_iHeight = MP_UI_GetTextureSizeY(slot);
    // Any view that fails the check is reset in full, so callers never see a pointer together with
    // a zero size.
    if (view.empty())
        view = MP_TextureView{};
    return view;
}

CTurnedTexture::CTurnedTexture(const MP_TextureView &texture)
    : m_Texture(texture)
{
    // More than the installed memory can never be had (the system would grant
    // it and fail on first touch).
    const int64_t bytes = MP_pictureBytes(texture.m_iWidth, texture.m_iHeight, 6);
    const uint64_t physical = PL_PhysicalMemoryBytes();
    // A physical size of 0 is treated as unknown and sets no limit. An empty texture, a size that
    // is not positive or a size above the installed memory leaves m_pPixels null, and allocated()
    // then reports false.
    if (texture.empty() || bytes <= 0 || (physical != 0 && (uint64_t)bytes > physical))
        return;
    // MP_pictureBytes gives bytes, and the copy holds uint16_t values, hence the division by 2.
    // The nothrow form yields null instead of throwing when memory runs out.
    m_pPixels.reset(new (std::nothrow) uint16_t[(size_t)bytes / 2]);
}

bool CTurnedTexture::turn(int seamless, float angle, float twist, float zoom)
{
    // Without a copy there is nothing to turn into, so the turn fails and a stone run ends with
    // -1.
    if (!m_pPixels)
        return false;
    // The source texture is read from the store, and the copy receives the result. The centre is
    // fixed at (0.5, 0.5), and only a return value of 0 counts as success.
    return MP_UI_RotateBuffer(m_Texture.m_iWidth, m_Texture.m_iHeight, const_cast<uint16_t *>(m_Texture.m_pPixels),
                              m_pPixels.get(), seamless, angle, twist, zoom, 0.5f, 0.5f)
           == 0;
}

MP_TextureView CTurnedTexture::view() const
{
    // The view is empty when the copy could not be had, in the same way as an empty slot.
    if (!m_pPixels)
        return MP_TextureView{};
    return MP_TextureView{m_pPixels.get(), m_Texture.m_iWidth, m_Texture.m_iHeight};
}

namespace {

inline float lengthOf(float x, float y, float z)
{
    return std::sqrt(x * x + y * y + z * z);
}

// The picture at (x, y), read by the clamping sampler.
inline MP_float3 pictureAt(const MP_PointKernelArgs &b, float x, float y)
{
    return MP_tex2D16intBilinear(b.m_iWidth, b.m_iHeight, b.m_pSource, x, y);
}

inline void setColour(float *e, MP_float3 c)
{
    e[0] = c.x;
    e[1] = c.y;
    e[2] = c.z;
}

// The entry of every texture operator: the scratch picture, the texture (and
// the operator's own preparation of it, which may fail), the masks, the
// operator's values, its passes and the copy. -1 with the picture and the
// record untouched when any of them cannot be had.
struct TextureRun
{
    // Bundles the seven values that every entry passes on unchanged to MP_runScratchKernel. m_Row
    // is held by reference, so the row must outlive the run.
    const MP_KernelInfo &m_Row;
    int32_t m_iWidth;
    int32_t m_iHeight;
    uint16_t *m_pSource;
    uint16_t *m_pDest;
    int32_t m_iOutBPP;
    MP_Params *m_pParams;
};

template <typename Args, typename Prepare, typename Fill>
int32_t runTextureKernel(const TextureRun &run, const MP_TextureView &texture, Prepare &&prepare,
                         Fill &&fill, std::initializer_list<TaskFunc> tablePasses, TaskFunc full,
                         TaskFunc reduced)
{
    // The texture's emptiness is tested before prepare(). The && stops at an empty texture, so a
    // preparation such as the stone's turn never runs on one. The table passes fill MP_temp_table,
    // which the full and reduced workers of the puzzle and vignette read.
    return MP_runScratchKernel<Args>(
        run.m_Row, run.m_iWidth, run.m_iHeight, run.m_pSource, run.m_pDest, run.m_iOutBPP, run.m_pParams,
        [&] { return !texture.empty() && prepare(); }, fill, tablePasses, full, reduced,
        MP_ProgressEvery::FourthBlock);
}

// Always succeeds, so for these operators only the texture's emptiness decides whether the run
// goes ahead.
constexpr auto NO_PREPARATION = [] { return true; };

// ===========================================================================
// "Glasscheibe"
// ===========================================================================

constexpr int GLASS_TEXTURE_SLOT = 2;

struct GlassArgs
{
    MP_PointKernelArgs m_Base;
    MP_TextureView m_Texture;
    float m_fStepX = 0.0f;   // texture pixels per picture pixel
    float m_fStepY = 0.0f;
    // With position = x × step − origin, the picture's middle x = w / 2 maps to texture position
    // 0, which is a tile corner.
    float m_fOriginX = 0.0f; // texture position of the picture's middle, negated
    float m_fOriginY = 0.0f;
    float m_fLightX = 0.0f;
    float m_fLightY = 0.0f;
    // This is the second factor of the normal-to-light cosine, computed once per run instead of
    // once per pixel.
    float m_fLightLength2 = 1.0f; // squared length of (lx, ly, 1)
    float m_fShiftX = 0.0f;       // displacement scales
    float m_fShiftY = 0.0f;
    // Squaring makes the shading grow more slowly than the displacement at low strength: d = 0.5
    // gives half the shift but a quarter of the shading.
    float m_fLightWeight = 0.0f;  // d x d
};

// The relief displaces the sample and shades it by the angle between its
// normal and the light.
void glassEffect(const GlassArgs &a, const MP_Params *, int x, int y, const uint16_t *, const float *,
                 float *e)
{
    const float j = (float)x;
    const float i = (float)y;
    const MP_TextureView &t = a.m_Texture;
    const MP_float3 relief = MP_tex2D16intBilinearSeemless(t.m_iWidth, t.m_iHeight, t.m_pPixels,
                                                           j * a.m_fStepX - a.m_fOriginX,
                                                           i * a.m_fStepY - a.m_fOriginY);
    // Red and blue of the relief become slopes in −2..2. A value of 0.5 is flat (0), 1 gives −2
    // and 0 gives 2.
    const float nx = -(4.0f * relief.x - 2.0f);
    const float ny = -(4.0f * relief.z - 2.0f);
    const float ld = a.m_fLightX * nx + a.m_fLightY * ny + 1.0f;
    // m is the cosine between the normal (nx, ny, 1) and the light (lx, ly, 1), minus 0.5, so it
    // lies in −0.5..0.5. A face turned away from the light gets the lowest value, −0.5.
    const float m = ld > 0.0f ? ld / std::sqrt((nx * nx + ny * ny + 1.0f) * a.m_fLightLength2) - 0.5f : -0.5f;
    // Positions left of or above the picture read its first column or row:
    // the sampler would extrapolate from the first two there.
    const float sx = std::max(0.0f, j + (relief.x - 0.5f) * a.m_fShiftX);
    const float sy = std::max(0.0f, i + (relief.z - 0.5f) * a.m_fShiftY);
    const MP_float3 s = pictureAt(a.m_Base, sx, sy);
    // At d = 1 the brightness runs from 0.5 (turned away) to 1.5 (facing the light). At d = 0 it
    // is 1 and the picture keeps its brightness.
    const float o = a.m_fLightWeight * m + 1.0f;
    e[0] = s.x * o;
    e[1] = s.y * o;
    e[2] = s.z * o;
}

// The full and reduced workers run the same effect; the reduced one writes each channel through
// MP_writeChannel.
constexpr TaskFunc MP_Task_calcPixelGlasStruct = MP_Task_pointFull<GlassArgs, glassEffect>;
constexpr TaskFunc MP_Task_calcPixelGlasStructReduced
    = MP_Task_pointReduced<GlassArgs, glassEffect, MP_writeChannel>;

// ===========================================================================
// Structure overlays: "Struktur (Stoffe)", "(Risse)", "(Papier)", "(Metalle)",
// "(Puzzle)", "(Stein)"
// ===========================================================================

struct OverlayArgs
{
    MP_PointKernelArgs m_Base;
    MP_TextureView m_Texture;
    // Texture position of picture pixel x: stretched ((x Tw) s) / W, centred
    // ((x - W/2) Tw) k - shift.
    bool m_bStretched = false;
    float m_fScale = 0.0f; // s (stretched) or k (centred)
    float m_fShiftX = 0.0f;
    float m_fShiftY = 0.0f;
    float m_fRelief = 0.0f;   // d
    float m_fDisplace = 0.0f; // e, pixels
    // Set only by the height overlays: 1.8 for fabric and cracks, 2.5 for stone. The other
    // overlays leave it at 0 and do not read it.
    float m_fShade = 0.0f;    // height factor of the fabric, crack and stone shading
    float m_fLightX = 0.0f;
    float m_fLightY = 0.0f;
    // Each entry already includes the relief d, so paperEffect multiplies only by the height.
    float m_fTint[3] = {};    // paper: (tint + 0.5) d per channel
};

// The texture position of picture pixel (x, y).
void overlayTexturePosition(const OverlayArgs &a, int x, int y, float *tx, float *ty)
{
    const float w = (float)a.m_Base.m_iWidth;
    const float h = (float)a.m_Base.m_iHeight;
    const float tw = (float)a.m_Texture.m_iWidth;
    const float th = (float)a.m_Texture.m_iHeight;
    // For example, stretched with s = 2, W = 1000 and Tw = 256, x = 500 gives tx = 256, which is
    // one full tile at half the width.
    if (a.m_bStretched) {
        *tx = (float)x * tw * a.m_fScale / w;
        *ty = (float)y * th * a.m_fScale / h;
    } else {
        *tx = ((float)x - w / 2.0f) * tw * a.m_fScale - a.m_fShiftX;
        *ty = ((float)y - h / 2.0f) * th * a.m_fScale - a.m_fShiftY;
    }
}

MP_float3 overlayTexture(const OverlayArgs &a, int x, int y)
{
    float tx, ty;
    overlayTexturePosition(a, x, y, &tx, &ty);
    const MP_TextureView &t = a.m_Texture;
    return MP_tex2D16intBilinearSeemless(t.m_iWidth, t.m_iHeight, t.m_pPixels, tx, ty);
}

float overlayHeight(const OverlayArgs &a, int x, int y)
{
    float tx, ty;
    overlayTexturePosition(a, x, y, &tx, &ty);
    const MP_TextureView &t = a.m_Texture;
    // Reads a single height value where overlayTexture reads three channels. This height drives
    // the displacement and shading of the fabric, crack and stone overlays.
    return MP_tex2D16intBilinearSeemlessG(t.m_iWidth, t.m_iHeight, t.m_pPixels, tx, ty);
}

// Puzzle: the picture lit by the cosine between the relief normal and the
// light, through the power table.
void MP_TaskPre1_calcPixelStructurePuzzle(TaskFuncParams task)
{
    // For example, d = 0.5 gives exponent 2, so a cosine of 0.5 at index 32767 reads about 0.25 ×
    // 1.2 = 0.3. At d = 0 every entry is 1.2, because powf(x, 0) is 1, including at x = 0.
    const float exponent = 4.0f * MP_argsOf<OverlayArgs>(task).m_fRelief;
    for (int i = task.y0; i < task.y1; ++i)
        MP_temp_table[i] = powf((float)i * MP_INV65535, exponent) * 1.2f;
}

void puzzleEffect(const OverlayArgs &a, const MP_Params *, int x, int y, const uint16_t *, const float *c,
                  float *e)
{
    const MP_float3 t = overlayTexture(a, x, y);
    const float nx = t.x - 0.5f;
    const float ny = t.z - 0.5f;
    // This is the dot product of the normal (nx, ny, 2) with the light (lx, ly, 1). A flat texel
    // (0.5) under a light of (0, 0) gives a cosine of 1, which reads the last entry, 1.2 × 1.
    const float dot = nx * a.m_fLightX + ny * a.m_fLightY + 2.0f;
    int index = 0;
    // When the surface faces away, index 0 is kept and table entry 0 applies. That entry is 0 for
    // any exponent above 0, so the pixel turns black.
    if (dot > 0.0f)
        index = MP_wrapTableIndex(dot / (lengthOf(nx, ny, 2.0f) * lengthOf(a.m_fLightX, a.m_fLightY, 1.0f))
                                  * 65535.0f);
    const float f = MP_temp_table[index];
    // Only the shading changes here: the input colour c is scaled without being displaced, unlike
    // the other overlays.
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * f;
}

// Metal: slopes displace the picture and light it; the green sheen mixes it
// towards white.
void metalEffect(const OverlayArgs &a, const MP_Params *, int x, int y, const uint16_t *, const float *,
                 float *e)
{
    const MP_float3 t = overlayTexture(a, x, y);
    const float d = a.m_fRelief;
    // Red and blue become slopes in −8..8 (texel 0 gives 8, texel 1 gives −8). Green becomes a
    // sheen n in −1..1.
    const float sa = 8.0f - 16.0f * t.x;
    const float sb = 8.0f - 16.0f * t.z;
    const float n = 2.0f * t.y - 1.0f;
    // Both the displacement and the lighting scale with d, so a relief of 0 leaves the picture in
    // place.
    const float shift = a.m_fDisplace * d;
    const MP_float3 q = pictureAt(a.m_Base, (float)x - shift * sa, (float)y + shift * sb);
    const float lx = a.m_fLightX;
    const float ly = a.m_fLightY;
    float m = sa * lx + sb * ly + 1.0f;
    if (m > 0.0f) {
        m = m / std::sqrt((sa * sa + sb * sb + 1.0f) * (lx * lx + ly * ly + 1.0f));
        m = m * m;
    } else {
        m = 0.0f;
    }
    // d is at most 0.4, so sqrt(d / 0.4) is the square root of the relief slider. At slider 1 (d =
    // 0.4) this gives f = m + 0.6 + 0.4 × n.
    const float f = std::sqrt(d / 0.4f) * m + (1.0f - d) + d * n;
    // A positive n moves the colour towards 1. A negative n gives o < 0, which pushes the colour
    // away from white.
    const float o = n * std::sqrt(d);
    e[0] = ((1.0f - o) * q.x + o) * f;
    e[1] = ((1.0f - o) * q.y + o) * f;
    e[2] = ((1.0f - o) * q.z + o) * f;
}

// Paper: the slopes displace the picture, the tinted height shades it.
void paperEffect(const OverlayArgs &a, const MP_Params *, int x, int y, const uint16_t *, const float *,
                 float *e)
{
    const MP_float3 t = overlayTexture(a, x, y);
    const float ex = a.m_fDisplace;
    // Red and blue in 0..1 shift the read point by up to ±e pixels on each axis.
    const MP_float3 q = pictureAt(a.m_Base, (float)x + (2.0f * t.x - 1.0f) * ex, (float)y - (2.0f * t.z - 1.0f) * ex);
    const float d = a.m_fRelief;
    // With d = 0 the factor is 1 and e is 0, so the picture comes through unchanged. With d = 1
    // and a white tint (1.5 per channel), a height of 0.5 gives 0.75.
    e[0] = (a.m_fTint[0] * t.y + 1.0f - d) * q.x;
    e[1] = (a.m_fTint[1] * t.y + 1.0f - d) * q.y;
    e[2] = (a.m_fTint[2] * t.y + 1.0f - d) * q.z;
}

// Fabric, cracks and stone: the height displaces the picture diagonally and
// shades it.
void heightEffect(const OverlayArgs &a, const MP_Params *, int x, int y, const uint16_t *, const float *,
                  float *e)
{
    const float g = overlayHeight(a, x, y);
    // Heights above 0.5 move the read point left and down, heights below 0.5 right and up, by up
    // to e pixels.
    const float delta = (2.0f * g - 1.0f) * a.m_fDisplace;
    const MP_float3 q = pictureAt(a.m_Base, (float)x - delta, (float)y + delta);
    // With d = 1 and shade 1.8, a height of 0.5 gives 0.9 and a height of 1 gives 1.8. With d = 0
    // the factor is 1.
    const float f = a.m_fShade * g * a.m_fRelief + 1.0f - a.m_fRelief;
    e[0] = q.x * f;
    e[1] = q.y * f;
    e[2] = q.z * f;
}

constexpr TaskFunc MP_Task_calcPixelStructurePuzzle = MP_Task_pointFull<OverlayArgs, puzzleEffect>;
constexpr TaskFunc MP_Task_calcPixelStructurePuzzleReduced
    = MP_Task_pointReduced<OverlayArgs, puzzleEffect, MP_writeChannel>;
constexpr TaskFunc MP_Task_calcPixelStructureMetal = MP_Task_pointFull<OverlayArgs, metalEffect>;
constexpr TaskFunc MP_Task_calcPixelStructureMetalReduced
    = MP_Task_pointReduced<OverlayArgs, metalEffect, MP_writeChannel>;
constexpr TaskFunc MP_Task_calcPixelStructurePaper = MP_Task_pointFull<OverlayArgs, paperEffect>;
constexpr TaskFunc MP_Task_calcPixelStructurePaperReduced
    = MP_Task_pointReduced<OverlayArgs, paperEffect, MP_writeChannel>;
constexpr TaskFunc MP_Task_calcPixelStructureCrack = MP_Task_pointFull<OverlayArgs, heightEffect>;
constexpr TaskFunc MP_Task_calcPixelStructureCrackReduced
    = MP_Task_pointReduced<OverlayArgs, heightEffect, MP_writeChannel>;
// Fabric and stone reuse the crack worker. They differ only in the arguments their entries fill
// in.
constexpr TaskFunc MP_Task_calcPixelStructureCloth = MP_Task_calcPixelStructureCrack;
constexpr TaskFunc MP_Task_calcPixelStructureClothReduced = MP_Task_calcPixelStructureCrackReduced;
constexpr TaskFunc MP_Task_calcPixelStructureStone = MP_Task_calcPixelStructureCrack;
constexpr TaskFunc MP_Task_calcPixelStructureStoneReduced = MP_Task_calcPixelStructureCrackReduced;

// Slot ranges (base, width of the "Typ" range) and row numbers.
struct OverlaySlots
{
    int m_iBase;
    int m_iCount;
};
// With the slot formula each range covers m_iCount + 1 slots: fabric 4..10, cracks 11..17, stone
// 200..227.
constexpr OverlaySlots CLOTH_SLOTS{4, 6};
constexpr OverlaySlots CRACK_SLOTS{11, 6};
constexpr OverlaySlots PAPER_SLOTS{18, 6};
constexpr OverlaySlots METAL_SLOTS{25, 6};
constexpr OverlaySlots PUZZLE_SLOTS{33, 6};
constexpr OverlaySlots STONE_SLOTS{200, 27};

// Slider rows read by several overlays: fineness sets the tiling, relief the strength, and blur
// the displacement distance.
constexpr int FINENESS_ROW = 1;
constexpr int RELIEF_ROW = 2;
constexpr int BLUR_ROW = 3;

MP_TextureView overlayTextureOf(const MP_Params *params, OverlaySlots range)
{
    // A null params yields an empty view, so the run ends with -1 before any slider is read.
    return params ? MP_textureView(MP_textureSlotOf(params, range.m_iBase, range.m_iCount)) : MP_TextureView{};
}

// The centred mapping: s tiles across the shorter side (tiles per side s /
// spread), a tile corner at the picture's middle.
void setCentredMapping(OverlayArgs &a, float s, float spread)
{
    const float shorter = MP_min((float)a.m_Base.m_iWidth, (float)a.m_Base.m_iHeight);
    a.m_bStretched = false;
    // For example, W = 1000, H = 800, s = 4 and spread 1 give k = 0.005. x then runs over ±500 ×
    // Tw × 0.005, which is ±2.5 tiles, so there are 5 tiles across the width and 4 across the
    // height.
    a.m_fScale = s / (spread * shorter);
}

void setLight(OverlayArgs &a, const MP_Params *params, int row)
{
    // Each coordinate of the light is centred, so a row value of 0.5 gives a light coming straight
    // from the front.
    a.m_fLightX = params->p[row][0] - 0.5f;
    a.m_fLightY = params->p[row][1] - 0.5f;
}

// Fabric and cracks differ only in their slots.
int32_t runHeightOverlay(const TextureRun &run, OverlaySlots range)
{
    const MP_Params *params = run.m_pParams;
    return runTextureKernel<OverlayArgs>(
        run, overlayTextureOf(params, range), NO_PREPARATION,
        [&](OverlayArgs &a) {
            // Reads the slot again with the same slider values that gave the view tested for
            // emptiness above.
            a.m_Texture = overlayTextureOf(params, range);
            // s runs from 1 to 6 tiles across the shorter side.
            setCentredMapping(a, 1.0f + 5.0f * MP_getSliderValue(params, FINENESS_ROW), 1.0f);
            a.m_fRelief = MP_getSliderValue(params, RELIEF_ROW);
            // Displacement is up to 20 pixels, scaled by previewscalingfactor.
            a.m_fDisplace = 20.0f * MP_getSliderValue(params, BLUR_ROW) * params->previewscalingfactor;
            a.m_fShade = 1.8f;
        },
        {}, MP_Task_calcPixelStructureCrack, MP_Task_calcPixelStructureCrackReduced);
}

// ===========================================================================
// "Struktur (Projektion)"
// ===========================================================================

struct ProjectionArgs
{
    MP_PointKernelArgs m_Base;
    MP_TextureView m_Texture;
    // The weight of the picture against the texture's red, 0.1..0.9.
    float m_fExposure = 0.0f;    // c
    // Runs from 2 to 5. A larger value makes depth pull the picture less.
    float m_fPerspective = 0.0f; // m
    bool m_bMirror = false;
};

// Depth (green) pulls the picture towards its middle and darkens it, red adds
// light; the texture is stretched once over the picture.
void projectionEffect(const ProjectionArgs &a, const MP_Params *, int x, int y, const uint16_t *,
                      const float *, float *e)
{
    const float w = (float)a.m_Base.m_iWidth;
    const float h = (float)a.m_Base.m_iHeight;
    // X and Y run over 0..1 across the picture, which stretches one copy of the texture over it.
    const float X = (float)x / w;
    const float Y = (float)y / h;
    const MP_TextureView &t = a.m_Texture;
    const MP_float3 rg = MP_tex2D16intBilinearRG(t.m_iWidth, t.m_iHeight, t.m_pPixels,
                                                 (float)t.m_iWidth * X, (float)t.m_iHeight * Y);
    // Depth 0 gives g = 1, so there is no pull. For example, depth 1 with m = 2 gives g = 2/3, and
    // X = 0 then reads at sx = 0.5 − 0.5 × 2/3 ≈ 0.167.
    const float g = a.m_fPerspective / (a.m_fPerspective + rg.y);
    float sx = 0.5f - (0.5f - X) * g;
    float sy = 0.5f - (0.5f - Y) * g;
    // Flipping both axes mirrors the read point through the picture's middle.
    if (a.m_bMirror) {
        sx = 1.0f - sx;
        sy = 1.0f - sy;
    }
    const MP_float3 q = pictureAt(a.m_Base, sx * w, sy * h);
    // Depth 0 keeps the full brightness (1) and depth 1 halves it (0.5).
    const float shade = (1.0f - rg.y) * 0.5f + 0.5f;
    const float c = a.m_fExposure;
    e[0] = MP_clamp((c * q.x + (1.0f - c) * rg.x) * shade, 0.0f, 1.0f);
    e[1] = MP_clamp((c * q.y + (1.0f - c) * rg.x) * shade, 0.0f, 1.0f);
    e[2] = MP_clamp((c * q.z + (1.0f - c) * rg.x) * shade, 0.0f, 1.0f);
}

constexpr TaskFunc MP_Task_calcPixelStructureProjection = MP_Task_pointFull<ProjectionArgs, projectionEffect>;
constexpr TaskFunc MP_Task_calcPixelStructureProjectionReduced
    = MP_Task_pointReduced<ProjectionArgs, projectionEffect, MP_writeChannel>;

// ===========================================================================
// "Struktur (Vignette)"
// ===========================================================================

struct VignetteArgs
{
    MP_PointKernelArgs m_Base;
    MP_TextureView m_Texture;
    // Runs from −2 to 2. Positive values darken where the texture's green is low, negative values
    // brighten there, and 0 leaves the picture unchanged.
    float m_fStrength = 0.0f; // c
    // The exponent shared by the table (horizontal) and the per-row curve (vertical). At 1 the
    // mapping is straight; above 1 the window's middle spreads over more of the picture.
    float m_fPower = 1.0f;    // q
    // Where the window of three quarters of the texture starts. With row values in 0..1 the start
    // lies in 0..0.25, so the window ends by 1.
    float m_fOffsetX = 0.0f;  // window offsets
    float m_fOffsetY = 0.0f;
};

void MP_TaskPre1_calcPixelStructureVignette(TaskFuncParams task)
{
    const float q = MP_argsOf<VignetteArgs>(task).m_fPower;
    // (i / 65535)^q, read by vignetteFactor for the horizontal position. The table is filled
    // before the per-pixel pass.
    for (int i = task.y0; i < task.y1; ++i)
        MP_temp_table[i] = powf((float)i * MP_INV65535, q);
}

// The vertical window position of one row, computed once per row.
struct VignetteRow
{
    // -1 matches no row, so the first pixel always computes m_fT. Each worker creates its own
    // VignetteRow, so no cache is shared between tasks.
    int m_iRow = -1;
    float m_fT = 0.0f;
};

// The factor f = 1 - c (1 - E) of pixel (x, y), E the vignette texture's green.
float vignetteFactor(const VignetteArgs &a, VignetteRow &row, int x, int y)
{
    if (row.m_iRow != y) {
        const float v = ((float)y / (float)a.m_Base.m_iHeight - 0.5f) * 2.0f;
        row.m_iRow = y;
        // This is the same curve as the table, sign(v) × |v|^q, computed directly because it is
        // needed only once per row.
        row.m_fT = std::copysign(powf(std::fabs(v), a.m_fPower), v);
    }
    const float u = ((float)x / (float)a.m_Base.m_iWidth - 0.5f) * 2.0f;
    // The table holds only the magnitude; the sign is put back below so the left half mirrors the
    // right half.
    float s = MP_temp_table[MP_wrapTableIndex(std::fabs(u) * 65535.0f)];
    if (u < 0.0f)
        s = -s;
    const MP_TextureView &t = a.m_Texture;
    // s in −1..1 becomes 0..0.75 of the texture, plus the offset. For example, an offset of 0.125
    // reads from 0.125 to 0.875 of the width.
    const float tx = ((0.5f * s + 0.5f) * 0.75f + a.m_fOffsetX) * (float)t.m_iWidth;
    const float ty = ((0.5f * row.m_fT + 0.5f) * 0.75f + a.m_fOffsetY) * (float)t.m_iHeight;
    const float e = (float)MP_tex2D16intBilinearGreenToInt(t.m_iWidth, t.m_iHeight, t.m_pPixels, tx, ty)
                    / 65535.0f;
    // With c = 2, green 0 gives −1 (clipped below in the full worker) and green 1 gives 1. With c
    // = −2, green 0 gives 3.
    return 1.0f - a.m_fStrength * (1.0f - e);
}

void MP_Task_calcPixelStructureVignette(TaskFuncParams task)
{
    const VignetteArgs &a = MP_argsOf<VignetteArgs>(task);
    VignetteRow row;
    // Each task builds its own row cache before the loop, so m_fT is recomputed whenever y
    // changes.
    MP_runPointFullWorker(task, a.m_Base, [&](int x, int y, const uint16_t *, const float *c, float *e) {
        const float f = vignetteFactor(a, row, x, y);
        for (int i = 0; i < 3; ++i) {
            e[i] = c[i] * f;
            // Darkening stops at black; brightening goes into the blend unlimited.
            if (a.m_fStrength >= 0.0f)
                e[i] = std::max(0.0f, e[i]);
        }
    });
}

// The stored values times f, limited to 0..65535.
void MP_Task_calcPixelStructureVignetteReduced(TaskFuncParams task)
{
    const VignetteArgs &a = MP_argsOf<VignetteArgs>(task);
    VignetteRow row;
    // Unlike the full worker, this clipping applies at both ends for any strength.
    MP_runPointReducedWorker(task, a.m_Base, [&](int x, int y, const uint16_t *s, uint16_t *d) {
        const float f = vignetteFactor(a, row, x, y);
        for (int i = 0; i < 3; ++i)
            d[i] = (uint16_t)MP_clampTableIndex((float)s[i] * f);
    });
}

} // namespace

// ---------------------------------------------------------------------------
// Entries
// ---------------------------------------------------------------------------

int32_t MP_calcPixelGlasStruct(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                               int32_t outBPP, MP_Params *params)
{
    // Glass uses one fixed slot; no slider chooses it.
    const MP_TextureView texture = MP_textureView(GLASS_TEXTURE_SLOT);
    const TextureRun run{MP_kernelRowOf<MP_calcPixelGlasStruct>(), width, height, source, dest, outBPP, params};
    return runTextureKernel<GlassArgs>(
        run, texture, NO_PREPARATION,
        [&](GlassArgs &a) {
            const float w = (float)width;
            const float h = (float)height;
            // The number of tiles across each side, 0.1..2.6. For example, w = 1000, Tw = 512 and
            // 2 tiles give a step of 1.024 texture pixels per picture pixel.
            const float tiles = MP_getSliderValue(params, 0) * 2.5f + 0.1f;
            const float d = MP_getSliderValue(params, 1);
            a.m_Texture = texture;
            a.m_fStepX = (float)texture.m_iWidth * (tiles / w);
            a.m_fStepY = (float)texture.m_iHeight * (tiles / h);
            a.m_fOriginX = 0.5f * w * a.m_fStepX;
            a.m_fOriginY = 0.5f * h * a.m_fStepY;
            // The light comes from row 2, centred as setLight does for the overlays.
            a.m_fLightX = params->p[2][0] - 0.5f;
            a.m_fLightY = params->p[2][1] - 0.5f;
            a.m_fLightLength2 = (a.m_fLightY * a.m_fLightY + a.m_fLightX * a.m_fLightX) + 1.0f;
            // At d = 1 the displacement scale is 5% of each side.
            a.m_fShiftX = w * 0.05f * d;
            a.m_fShiftY = d * (h * 0.05f);
            a.m_fLightWeight = d * d;
        },
        {}, MP_Task_calcPixelGlasStruct, MP_Task_calcPixelGlasStructReduced);
}

int32_t MP_calcPixelStructureCloth(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                                   int32_t outBPP, MP_Params *params)
{
    return runHeightOverlay({MP_kernelRowOf<MP_calcPixelStructureCloth>(), width, height, source, dest, outBPP, params},
                            CLOTH_SLOTS);
}

int32_t MP_calcPixelStructureCrack(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                                   int32_t outBPP, MP_Params *params)
{
    return runHeightOverlay({MP_kernelRowOf<MP_calcPixelStructureCrack>(), width, height, source, dest, outBPP, params},
                            CRACK_SLOTS);
}

int32_t MP_calcPixelStructurePaper(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                                   int32_t outBPP, MP_Params *params)
{
    // Paper has no blur slider: both the displacement and the shading follow the relief.
    const MP_TextureView texture = overlayTextureOf(params, PAPER_SLOTS);
    const TextureRun run{MP_kernelRowOf<MP_calcPixelStructurePaper>(), width, height, source, dest, outBPP, params};
    return runTextureKernel<OverlayArgs>(
        run, texture, NO_PREPARATION,
        [&](OverlayArgs &a) {
            a.m_Texture = texture;
            setCentredMapping(a, 1.0f + 5.0f * MP_getSliderValue(params, FINENESS_ROW), 1.0f);
            const float d = MP_getSliderValue(params, RELIEF_ROW);
            a.m_fRelief = d;
            // Up to 30 pixels, scaled by previewscalingfactor.
            a.m_fDisplace = 30.0f * d * params->previewscalingfactor;
            // The tint's largest component becomes 1; none falls below 0.001.
            float tint[3];
            MP_getRowColour(params, 3, tint);
            for (float &t : tint)
                t = std::min(1.0f, std::max(0.001f, t));
            const float largest = std::max(tint[0], std::max(tint[1], tint[2]));
            for (int c = 0; c < 3; ++c)
                a.m_fTint[c] = (tint[c] / largest + 0.5f) * d;
        },
        {}, MP_Task_calcPixelStructurePaper, MP_Task_calcPixelStructurePaperReduced);
}

int32_t MP_calcPixelStructureMetal(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                                   int32_t outBPP, MP_Params *params)
{
    const MP_TextureView texture = overlayTextureOf(params, METAL_SLOTS);
    const TextureRun run{MP_kernelRowOf<MP_calcPixelStructureMetal>(), width, height, source, dest, outBPP, params};
    return runTextureKernel<OverlayArgs>(
        run, texture, NO_PREPARATION,
        [&](OverlayArgs &a) {
            a.m_Texture = texture;
            // Fineness covers only 1 to 2.5 tiles here, which is coarser than the other centred
            // overlays.
            setCentredMapping(a, 1.0f + 1.5f * MP_getSliderValue(params, FINENESS_ROW), 1.0f);
            // The relief is limited to 0..0.4, which metalEffect relies on through sqrt(d / 0.4).
            a.m_fRelief = 0.4f * MP_getSliderValue(params, RELIEF_ROW);
            a.m_fDisplace = 16.0f * MP_getSliderValue(params, BLUR_ROW) * params->previewscalingfactor;
            setLight(a, params, 4);
        },
        {}, MP_Task_calcPixelStructureMetal, MP_Task_calcPixelStructureMetalReduced);
}

int32_t MP_calcPixelStructurePuzzle(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                                    int32_t outBPP, MP_Params *params)
{
    const MP_TextureView texture = overlayTextureOf(params, PUZZLE_SLOTS);
    const TextureRun run{MP_kernelRowOf<MP_calcPixelStructurePuzzle>(), width, height, source, dest, outBPP, params};
    return runTextureKernel<OverlayArgs>(
        run, texture, NO_PREPARATION,
        [&](OverlayArgs &a) {
            a.m_Texture = texture;
            a.m_bStretched = true;
            // The puzzle uses the stretched mapping, with 1 to 4 tiles across each side.
            a.m_fScale = 1.0f + 3.0f * MP_getSliderValue(params, FINENESS_ROW);
            a.m_fRelief = MP_getSliderValue(params, RELIEF_ROW);
            setLight(a, params, 3);
        },
        {MP_TaskPre1_calcPixelStructurePuzzle}, MP_Task_calcPixelStructurePuzzle,
        MP_Task_calcPixelStructurePuzzleReduced);
}

int32_t MP_calcPixelStructureStone(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                                   int32_t outBPP, MP_Params *params)
{
    const MP_TextureView texture = overlayTextureOf(params, STONE_SLOTS);
    // The texture turned by "Winkel" (0..180 degrees), wrapping around.
    CTurnedTexture turned(texture);
    const TextureRun run{MP_kernelRowOf<MP_calcPixelStructureStone>(), width, height, source, dest, outBPP, params};
    return runTextureKernel<OverlayArgs>(
        run, texture,
        [&] { return turned.turn(1, 0.5f + 0.5f * MP_getSliderValue(params, 4), 0.5f, 0.0f); },
        [&](OverlayArgs &a) {
            const MP_TextureView t = turned.view();
            a.m_Texture = t;
            // A spread of 2 gives s / 2 tiles across the shorter side, half as many as the other
            // overlays at the same fineness.
            setCentredMapping(a, 1.0f + 3.0f * MP_getSliderValue(params, FINENESS_ROW), 2.0f);
            // Row 5 moves the pattern by up to half a texture width or height either way.
            a.m_fShiftX = (float)t.m_iWidth * (params->p[5][0] - 0.5f);
            a.m_fShiftY = (float)t.m_iHeight * (params->p[5][1] - 0.5f);
            a.m_fRelief = MP_getSliderValue(params, RELIEF_ROW);
            a.m_fDisplace = 20.0f * MP_getSliderValue(params, BLUR_ROW) * params->previewscalingfactor;
            a.m_fShade = 2.5f;
        },
        {}, MP_Task_calcPixelStructureStone, MP_Task_calcPixelStructureStoneReduced);
}

int32_t MP_calcPixelStructureProjection(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                        int32_t, int32_t outBPP, MP_Params *params)
{
    // The "Typ" slider chooses among slots 340 to 345.
    const MP_TextureView texture = params ? MP_textureView(MP_textureSlotOf(params, 340, 5)) : MP_TextureView{};
    const TextureRun run{MP_kernelRowOf<MP_calcPixelStructureProjection>(), width, height, source, dest, outBPP,
                         params};
    return runTextureKernel<ProjectionArgs>(
        run, texture, NO_PREPARATION,
        [&](ProjectionArgs &a) {
            a.m_Texture = texture;
            // The exposure c runs from 0.1 to 0.9, so neither the picture nor the texture's red is
            // ever used alone.
            a.m_fExposure = 0.8f * MP_getSliderValue(params, 1) + 0.1f;
            a.m_fPerspective = (1.0f - MP_getSliderValue(params, 2)) * 3.0f + 2.0f;
            // The slider works as a switch: any value above 0.5 mirrors the picture.
            a.m_bMirror = MP_getSliderValue(params, 3) > 0.5f;
        },
        {}, MP_Task_calcPixelStructureProjection, MP_Task_calcPixelStructureProjectionReduced);
}

int32_t MP_calcPixelStructureVignette(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                      int32_t, int32_t outBPP, MP_Params *params)
{
    // The "Typ" slider chooses among slots 240 to 260.
    const MP_TextureView texture = params ? MP_textureView(MP_textureSlotOf(params, 240, 20)) : MP_TextureView{};
    const TextureRun run{MP_kernelRowOf<MP_calcPixelStructureVignette>(), width, height, source, dest, outBPP,
                         params};
    return runTextureKernel<VignetteArgs>(
        run, texture, NO_PREPARATION,
        [&](VignetteArgs &a) {
            a.m_Texture = texture;
            // A slider value of 0.5 gives a strength of 0 and leaves the picture as it was.
            a.m_fStrength = 4.0f * MP_getSliderValue(params, 1) - 2.0f;
            a.m_fPower = 1.0f + MP_getSliderValue(params, 2);
            // Row 3 positions the window. A value of 1 gives offset 0 (the window's top-left edge)
            // and 0 gives 0.25.
            a.m_fOffsetX = 0.25f * (1.0f - params->p[3][0]);
            a.m_fOffsetY = 0.25f * (1.0f - params->p[3][1]);
        },
        {MP_TaskPre1_calcPixelStructureVignette}, MP_Task_calcPixelStructureVignette,
        MP_Task_calcPixelStructureVignetteReduced);
}
