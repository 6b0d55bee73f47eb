// "Struktur (Staub)": up to 128 dust particles at reproducible pseudo-random
// places, each drawn as one of the 16 sprites of a sprite sheet, darkening or
// lightening the picture. The particles are drawn into a copy of the picture
// in integer arithmetic; a layer blend or a mask composes the copy with the
// picture afterwards.
//
// Layout: the sprite sheet and the particles (computed in the calling thread,
// so the dust does not depend on the thread count), the drawing and composing
// workers, the entry.

#include "engine/kernels/structure.h"

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/MP_kernelframe.h"
#include "engine/imaging/samplers.h"
#include "engine/kernels/colour.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int RGB16_BYTES = 6;

constexpr int DUST_SLOT_BASE = 61;
constexpr int DUST_SLOT_COUNT = 6;

// The sheet: a 4 x 4 grid of 128 x 128 sprites in its top-left 512 x 512
// pixels; green 65000 and above is background, below it dust.
constexpr int SPRITE_SIZE = 128;
constexpr int SPRITE_COLUMNS = 4;
constexpr int SPRITE_COUNT = 16;
constexpr int SHEET_SIZE = SPRITE_SIZE * SPRITE_COLUMNS;
constexpr int DUST_GREEN_LIMIT = 64999;

constexpr uint32_t DUST_SEED = 305419896; // 0x12345678
constexpr int MAX_PARTICLES = 128;
constexpr int MAX_RESEEDINGS = 1000;

// Rows: type, density, size, intensity, variant, position.
constexpr int DENSITY_ROW = 1;
constexpr int SIZE_ROW = 2;
constexpr int INTENSITY_ROW = 3;
constexpr int VARIANT_ROW = 4;
constexpr int POSITION_ROW = 5;

struct DustArgs
{
    MP_PointKernelArgs m_Base;   // source and destination of the composing pass
    uint16_t *m_pDust = nullptr; // the scratch picture the particles are drawn into
    MP_TextureView m_Sheet;
    int m_iCount = 0;            // n particles
    int64_t m_iX[MAX_PARTICLES] = {};
    int64_t m_iY[MAX_PARTICLES] = {};
    int m_iEdge = 0;             // e, the sprite edge in pixels
    float m_fStep = 0.0f;        // D = (1 / e) x 128, sheet pixels per picture pixel
    int m_iStrength = 0;         // C
    bool m_bWhite = false;
    // Per sprite and sprite row: the row or the one below it holds dust.
    uint8_t m_RowHasDust[SPRITE_COUNT][SPRITE_SIZE] = {};
};

int spriteCornerX(int cell)
{
    return (cell % SPRITE_COLUMNS) * SPRITE_SIZE;
}

int spriteCornerY(int cell)
{
    return (cell / SPRITE_COLUMNS) * SPRITE_SIZE;
}

bool isDust(const MP_TextureView &sheet, int x, int y)
{
    return sheet.m_pPixels[((size_t)y * (size_t)sheet.m_iWidth + (size_t)x) * 3 + 1] <= DUST_GREEN_LIMIT;
}

// Flags the sprite rows that (with the row below) hold any dust pixel, so
// that empty rows are skipped when drawing.
void findDustRows(DustArgs &a)
{
    for (int cell = 0; cell < SPRITE_COUNT; ++cell) {
        const int cx = spriteCornerX(cell);
        const int cy = spriteCornerY(cell);
        for (int j = 0; j < SPRITE_SIZE; ++j) {
            bool dust = false;
            for (int k = 0; k < SPRITE_SIZE && !dust; ++k)
                dust = isDust(a.m_Sheet, cx + k, cy + j)
                       || (k < SPRITE_SIZE - 1 && isDust(a.m_Sheet, cx + k + 1, cy + j))
                       || (j < SPRITE_SIZE - 1 && isDust(a.m_Sheet, cx + k, cy + j + 1));
            a.m_RowHasDust[cell][j] = dust ? 1 : 0;
        }
    }
}

// The engine's generator from the fixed seed, re-seeded by pairs of its own
// draws once per "Zufall" step.
void seedDust(int reseedings)
{
    MP_UI_SetRandomSeed((int)DUST_SEED);
    for (int k = 0; k < reseedings; ++k) {
        const int hi = MP_rand() & 32767;
        const int lo = MP_rand() & 32767;
        MP_UI_SetRandomSeed((hi << 16) + lo);
    }
}

// One coordinate of a particle: uniform over the side, shifted by the
// position and wrapped once.
int64_t particleCoordinate(float side, float position)
{
    const float v = (float)(MP_rand() & 32767) / 32767.0f * side + position * side;
    int64_t c = MP_truncIndex(v);
    if (c >= (int64_t)side)
        c -= (int64_t)side;
    return c;
}

void placeParticles(DustArgs &a, const MP_Params *params, int width, int height)
{
    const float px = params->p[POSITION_ROW][0];
    const float py = params->p[POSITION_ROW][1];
    for (int i = 0; i < a.m_iCount; ++i) {
        a.m_iX[i] = particleCoordinate((float)width, px);
        a.m_iY[i] = particleCoordinate((float)height, py);
    }
}

// One dust pixel of sheet green g applied to the stored channels.
void applyDust(const DustArgs &a, int g, uint16_t *px)
{
    const int c = a.m_iStrength;
    if (!a.m_bWhite) {
        const int factor = ((g * c) >> 16) + 1024 - c;
        for (int i = 0; i < 3; ++i)
            px[i] = (uint16_t)((px[i] * factor) >> 10);
        return;
    }
    for (int i = 0; i < 3; ++i) {
        const int v = px[i];
        const int lit = (((1024 - c) * v) >> 10) + (((v + 65000 - g) * c) >> 10);
        px[i] = (uint16_t)std::min(lit, 65535);
    }
}

// Draws every particle's rows that fall into the band, in particle order.
void MP_Task_calcPixelDust(TaskFuncParams task)
{
    const DustArgs &a = MP_argsOf<DustArgs>(task);
    const int e = a.m_iEdge;
    const int64_t half = e >> 1;
    const int width = a.m_Base.m_iWidth;
    const MP_TextureView &sheet = a.m_Sheet;
    for (int i = 0; i < a.m_iCount; ++i) {
        const int cell = i % SPRITE_COUNT;
        const float cx = (float)spriteCornerX(cell);
        const float cy = (float)spriteCornerY(cell);
        const int64_t top = a.m_iY[i] - half;
        const int64_t left = a.m_iX[i] - half;
        const int64_t first = std::max<int64_t>(0, task.y0 - top);
        const int64_t end = std::min<int64_t>(e, task.y1 - top);
        for (int64_t k = first; k < end; ++k) {
            const int spriteRow = std::min(SPRITE_SIZE - 1, MP_truncIndex((float)k * a.m_fStep));
            if (!a.m_RowHasDust[cell][spriteRow])
                continue;
            const float ty = (float)k / (float)e * (float)SPRITE_SIZE + cy;
            uint16_t *row = a.m_pDust + MP_pixelOffset(0, (int)(top + k), width);
            const int64_t m0 = std::max<int64_t>(0, -left);
            const int64_t m1 = std::min<int64_t>(e, width - left);
            for (int64_t m = m0; m < m1; ++m) {
                const int g = MP_tex2D16intBilinearGreenToInt(sheet.m_iWidth, sheet.m_iHeight, sheet.m_pPixels,
                                                              (float)m * a.m_fStep + cx, ty);
                if (g <= DUST_GREEN_LIMIT)
                    applyDust(a, g, row + (left + m) * 3);
            }
        }
    }
}

// The dusty copy laid over the picture by layer and mask.
void MP_TaskLayer_calcPixelDust(TaskFuncParams task)
{
    const DustArgs &a = MP_argsOf<DustArgs>(task);
    MP_runPointFullWorker(task, a.m_Base, [&](int x, int y, const uint16_t *, const float *, float *e) {
        const uint16_t *px = a.m_pDust + MP_pixelOffset(x, y, a.m_Base.m_iWidth);
        for (int i = 0; i < 3; ++i)
            e[i] = MP_readChannel(px[i]);
    });
}

} // namespace

int32_t MP_calcPixelStructureDust(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                                  int32_t outBPP, MP_Params *params)
{
    if (MP_missingKernelArguments(source, dest, params))
        return -2;
    const MP_TextureView sheet = MP_textureView(MP_textureSlotOf(params, DUST_SLOT_BASE, DUST_SLOT_COUNT));
    uint16_t *scratch = MP_getScratchPicture(width, height, RGB16_BYTES);
    // The sprite grid fills the sheet's top-left 512 x 512 pixels; a smaller
    // sheet has no complete grid.
    if (sheet.empty() || sheet.m_iWidth < SHEET_SIZE || sheet.m_iHeight < SHEET_SIZE || !scratch)
        return -1;
    const int reseedings = MP_truncIndex((float)MAX_RESEEDINGS * MP_getSliderValue(params, VARIANT_ROW));
    DustArgs a{};
    if (!MP_beginPointKernel(&a.m_Base, MP_kernelRowOf<MP_calcPixelStructureDust>(), width, height, source,
                             dest, params))
        return -1;
    const int w = a.m_Base.m_iWidth;
    const int h = a.m_Base.m_iHeight;
    std::memcpy(scratch, source, (size_t)MP_pictureBytes(w, h, RGB16_BYTES));
    a.m_pDust = scratch;
    a.m_Sheet = sheet;

    seedDust(reseedings);
    findDustRows(a);
    a.m_iCount = std::min(MAX_PARTICLES, MP_truncIndex(1.0f + 127.0f * MP_getSliderValue(params, DENSITY_ROW)));
    placeParticles(a, params, w, h);

    // The sprite edge follows the picture's longer side, so previews and the
    // full picture show the same dust.
    const float size = (float)std::max(w, h) * MP_getSliderValue(params, SIZE_ROW) / 640.0f;
    a.m_iEdge = MP_truncIndex(128.0f * size);
    a.m_fStep = (1.0f / (float)a.m_iEdge) * (float)SPRITE_SIZE;
    const float f = 2.0f * MP_getSliderValue(params, INTENSITY_ROW) - 1.0f;
    a.m_bWhite = f < 0.0f;
    a.m_iStrength = MP_truncIndex(1024.0f * (a.m_bWhite ? -f : f));

    const CKernelFrame frame(w, h, params, &a);
    if (a.m_iEdge > 0)
        frame.runMainPass(MP_Task_calcPixelDust, MP_ProgressEvery::Never);
    if (MP_needsFullWorker(a.m_Base.m_Layer, params))
        frame.runMainPass(MP_TaskLayer_calcPixelDust, MP_ProgressEvery::Never);
    else
        MP_copyScratchToDest(dest, scratch, w, h, std::clamp(outBPP, 0, RGB16_BYTES));
    return 0;
}
