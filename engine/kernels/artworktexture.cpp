// The texture overlay operators: "Würfel" turns the picture into a mosaic of
// shaded cubes drawn from the sprites of texture slot 3, and "Struktur
// (Filmrahmen)" multiplies the picture by a film frame stretched over it.
//
// Layout as in every family file: tables and preparation passes, workers,
// entries.

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/MP_kernelframe.h"
#include "engine/imaging/samplers.h"
#include "engine/imaging/spline.h"
#include "engine/kernels/colour.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// ---------------------------------------------------------------------------
// "Würfel"
// ---------------------------------------------------------------------------

constexpr int CUBE_TEXTURE_SLOT = 3;
// Each cube size has its band of texture rows; its sprite starts at the
// band's top left.
constexpr int CUBE_BAND_ROWS = 64;
// The "Maskierung" curve; the kernel is not among those whose curve the
// execution manager prepares, so its registry row names none.
constexpr int CUBE_CURVE_ROW = 3;

struct CubifyArgs
{
    MP_PointKernelArgs m_Base;
    const uint16_t *m_pCubes = nullptr; // the cube picture, RGB16
};

// The sprite sheet and the cell layout of one run.
struct CubeLayout
{
    const uint16_t *m_pTexture = nullptr;
    int m_iTextureWidth = 0;
    int m_iSize = 1;     // o, 1..8
    int m_iHalfCell = 3; // t; cells are 2t x 2t
    float m_fTransparency = 0.0f;

    // The sprite texel of cell offset (u, v), 0 <= u, v < 2t.
    const uint16_t *texel(int u, int v) const
    {
        const size_t row = (size_t)(CUBE_BAND_ROWS * (m_iSize - 1) + v);
        return m_pTexture + (row * (size_t)m_iTextureWidth + (size_t)u) * 3;
    }
};

void MP_TaskPre1_calcPixelCubify(TaskFuncParams task)
{
    MP_cubicSplineTableRow(task.y0, task.y1, MP_temp_table, MP_curveRowOf<CubifyArgs>(task));
}

// One cell with its top left at (left, top), clipped to the picture: the mean
// source colour under the cube's texels, then each of those texels' pixels
// drawn as the mix of its source and the mean, shaded by the texel.
void drawCube(const CubeLayout &cubes, const uint16_t *source, uint16_t *picture, int width, int height, int left,
              int top)
{
    const int side = 2 * cubes.m_iHalfCell;
    const int x0 = std::max(left, 0);
    const int x1 = std::min(left + side, width);
    const int y0 = std::max(top, 0);
    const int y1 = std::min(top + side, height);
    if (x0 >= x1 || y0 >= y1)
        return;
    uint32_t sum[3] = {0, 0, 0};
    uint32_t count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (cubes.texel(x - left, y - top)[0] == 0)
                continue;
            const uint16_t *s = source + MP_pixelOffset(x, y, width);
            for (int c = 0; c < 3; ++c)
                sum[c] += s[c];
            ++count;
        }
    }
    uint32_t mean[3] = {0, 0, 0};
    if (count > 0)
        for (int c = 0; c < 3; ++c)
            mean[c] = sum[c] / count;
    const float tr = cubes.m_fTransparency;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const uint16_t *t = cubes.texel(x - left, y - top);
            if (t[0] == 0)
                continue;
            const size_t at = MP_pixelOffset(x, y, width);
            for (int c = 0; c < 3; ++c) {
                const float shade = (float)t[c] * 1.5f / 65535.0f;
                const float v = ((float)source[at + c] * tr + (1.0f - tr) * (float)mean[c]) * shade;
                picture[at + c] = v > 65535.0f ? 65535 : (uint16_t)(int)v;
            }
        }
    }
}

// The whole cube picture, cell rows top to bottom and cells left to right;
// rows overlap by o pixel rows, odd rows are shifted by t, and later cells
// draw over earlier ones. Pixels no cube covers stay black.
void drawCubePicture(const CubeLayout &cubes, const uint16_t *source, uint16_t *picture, int width, int height)
{
    std::memset(picture, 0, (size_t)MP_pictureBytes(width, height, 6));
    const int t = cubes.m_iHalfCell;
    for (int n = 0;; ++n) {
        const int top = -3 * t + n * (2 * t - cubes.m_iSize);
        if (top >= height + t)
            break;
        for (int m = 0;; ++m) {
            drawCube(cubes, source, picture, width, height, (n % 2) * t - 3 * t + 2 * t * m, top);
            if (!(2 * t * m < width + 2 * t))
                break;
        }
    }
}

// The curve weight of a pixel: the Maskierung table at its mean channel.
float cubeWeight(const uint16_t *s)
{
    return MP_temp_table[MP_wrapTableIndex(((float)s[0] + (float)s[1] + (float)s[2]) * 0.33333f)];
}

// source (1 - w) + cube w, as a 0..1 value.
float cubeMix(const uint16_t *s, const uint16_t *cube, int c, float w)
{
    return ((float)s[c] * (1.0f - w) + (float)cube[c] * w) * MP_INV65535;
}

void MP_Task_calcPixelCubify(TaskFuncParams task)
{
    const CubifyArgs &a = MP_argsOf<CubifyArgs>(task);
    const int width = a.m_Base.m_iWidth;
    MP_runPointFullWorker(task, a.m_Base, [&](int x, int y, const uint16_t *s, const float *, float *e) {
        const uint16_t *cube = a.m_pCubes + MP_pixelOffset(x, y, width);
        const float w = cubeWeight(s);
        for (int c = 0; c < 3; ++c)
            e[c] = std::min(cubeMix(s, cube, c, w), 1.0f);
    });
}

void MP_Task_calcPixelCubifyReduced(TaskFuncParams task)
{
    const CubifyArgs &a = MP_argsOf<CubifyArgs>(task);
    const int width = a.m_Base.m_iWidth;
    MP_runPointReducedWorker(task, a.m_Base, [&](int x, int y, const uint16_t *s, uint16_t *d) {
        const uint16_t *cube = a.m_pCubes + MP_pixelOffset(x, y, width);
        const float w = cubeWeight(s);
        for (int c = 0; c < 3; ++c)
            d[c] = MP_writeChannelHigh(cubeMix(s, cube, c, w));
    });
}

// ---------------------------------------------------------------------------
// "Struktur (Filmrahmen)"
// ---------------------------------------------------------------------------

constexpr int FILMFRAME_FIRST_SLOT = 300;
constexpr float FILMFRAME_SLOT_RANGE = 23.0f;

struct FilmframeArgs
{
    MP_PointKernelArgs m_Base;
    const uint16_t *m_pTexture = nullptr;
    int m_iTextureWidth = 0;
    int m_iTextureHeight = 0;
    float m_fStrength = 0.0f; // k
};

// c (1 - k) + c t k with the texture stretched over the whole picture.
void filmframeEffect(const FilmframeArgs &a, const MP_Params *, int x, int y, const uint16_t *, const float *c,
                     float *e)
{
    const float tw = (float)a.m_iTextureWidth;
    const float th = (float)a.m_iTextureHeight;
    const MP_float3 t = MP_tex2D16intBilinear(a.m_iTextureWidth, a.m_iTextureHeight, a.m_pTexture,
                                              (float)x * (tw * (1.0f / (float)a.m_Base.m_iWidth)),
                                              th * ((float)y / (float)a.m_Base.m_iHeight));
    const float k = a.m_fStrength;
    e[0] = c[0] * (1.0f - k) + c[0] * t.x * k;
    e[1] = c[1] * (1.0f - k) + c[1] * t.y * k;
    e[2] = c[2] * (1.0f - k) + c[2] * t.z * k;
}

constexpr TaskFunc MP_Task_calcPixelStructureFilmframe = MP_Task_pointFull<FilmframeArgs, filmframeEffect>;
constexpr TaskFunc MP_Task_calcPixelStructureFilmframeReduced
    = MP_Task_pointReduced<FilmframeArgs, filmframeEffect, MP_writeChannel>;

} // namespace

// ---------------------------------------------------------------------------
// Entries
// ---------------------------------------------------------------------------

int32_t MP_calcPixelCubify(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t, int32_t,
                           MP_Params *params)
{
    if (MP_missingKernelArguments(source, dest, params))
        return -2;
    CubeLayout cubes;
    // The clamped sliders keep o at 8 and t at 25 at most: the largest
    // sprite, 50 x 50, fits its band of the 512 x 512 sheet.
    cubes.m_iSize = (int)(7.0f * MP_getSliderValue(params, 0) + 1.0f);
    cubes.m_fTransparency = MP_getSliderValue(params, 1);
    cubes.m_iHalfCell = (int)(8.0f * MP_getSliderValue(params, 2) + 0.05f) + 2 * cubes.m_iSize + 1;
    cubes.m_pTexture = MP_UI_GetTexturePointer(CUBE_TEXTURE_SLOT);
    cubes.m_iTextureWidth = MP_UI_GetTextureSizeX(CUBE_TEXTURE_SLOT);
    uint16_t *picture = MP_getScratchPicture(width, height, 6);
    if (!cubes.m_pTexture || !picture)
        return -1;
    // A sheet too small for the sprite window is never read past its end.
    const int side = 2 * cubes.m_iHalfCell;
    if (cubes.m_iTextureWidth < side
        || MP_UI_GetTextureSizeY(CUBE_TEXTURE_SLOT) < CUBE_BAND_ROWS * (cubes.m_iSize - 1) + side)
        return -1;

    CubifyArgs a{};
    const int32_t start = MP_startPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelCubify>(), width, height,
                                              source, dest, params);
    if (start != 0)
        return start;
    a.m_pCubes = picture;
    a.m_Base.m_iSplineRow = CUBE_CURVE_ROW;
    const CKernelFrame frame(a.m_Base.m_iWidth, a.m_Base.m_iHeight, params, &a);
    frame.runTablePass(MP_TaskPre1_calcPixelCubify);
    drawCubePicture(cubes, source, picture, a.m_Base.m_iWidth, a.m_Base.m_iHeight);
    frame.runMainPass(MP_chooseWorker(MP_Task_calcPixelCubify, MP_Task_calcPixelCubifyReduced, a.m_Base.m_Layer,
                                      params),
                      MP_ProgressEvery::EighthBlock);
    return 0;
}

int32_t MP_calcPixelStructureFilmframe(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                                       int32_t outBPP, MP_Params *params)
{
    if (!params)
        return -2;
    const int slot = FILMFRAME_FIRST_SLOT + (int)(FILMFRAME_SLOT_RANGE * MP_getSliderValue(params, 0) + 0.05f);
    const uint16_t *texture = MP_UI_GetTexturePointer(slot);
    const int textureWidth = MP_UI_GetTextureSizeX(slot);
    const int textureHeight = MP_UI_GetTextureSizeY(slot);
    auto ready = [&] { return texture && textureWidth > 0 && textureHeight > 0; };
    auto fill = [&](FilmframeArgs &a) {
        a.m_pTexture = texture;
        a.m_iTextureWidth = textureWidth;
        a.m_iTextureHeight = textureHeight;
        a.m_fStrength = MP_getSliderValue(params, 1);
    };
    return MP_runScratchKernel<FilmframeArgs>(MP_kernelRowOf<MP_calcPixelStructureFilmframe>(), width, height,
                                              source, dest, outBPP, params, ready, fill, {},
                                              MP_Task_calcPixelStructureFilmframe,
                                              MP_Task_calcPixelStructureFilmframeReduced,
                                              MP_ProgressEvery::FourthBlock);
}
