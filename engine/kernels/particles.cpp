// Particle generators: "Regen" (rain streaks), "Schnee" (flakes from a sprite
// atlas), "Luftblasen" (bubbles rising from an emitter) and "Seifenblasen"
// (soap bubbles around an emitter). Each seeds the engine's generator with a
// fixed seed and draws its particles one after another in a fixed order, so
// equal controls on equal sizes give equal pictures whatever the thread
// count; then the drawn picture is composed with its untouched copy.
//
// Layout: the shared copy-then-draw steps and the composition pass, rain
// (drop tables, drawing task), snow, the bubble sprites, the entries.

#include "engine/kernels/particles.h"

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/MP_kernelframe.h"
#include "engine/imaging/geometry.h"
#include "engine/imaging/samplers.h"
#include "engine/kernels/colour.h"
#include "engine/kernels/structure.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int RGB16_BYTES = 6;

} // namespace

// ---------------------------------------------------------------------------
// Copy, draw, compose
// ---------------------------------------------------------------------------

void MP_TaskLayer_composeDrawn(TaskFuncParams task)
{
    const MP_DrawnLayerArgs &a = MP_argsOf<MP_DrawnLayerArgs>(task);
    MP_runPointFullWorker(task, a.m_Base, [&](int x, int y, const uint16_t *, const float *, float *e) {
        // The drawn pixel is read before the worker writes the output over it.
        const uint16_t *drawn = a.m_Base.m_pDest + MP_pixelOffset(x, y, a.m_Base.m_iWidth);
        for (int i = 0; i < 3; ++i)
            e[i] = MP_readChannel(drawn[i]);
    });
}

uint16_t *MP_beginDrawnPicture(const MP_KernelInfo &row, int width, int height, const uint16_t *source,
                               uint16_t *dest, MP_Params *params)
{
    uint16_t *copy = MP_getScratchPicture(width, height, RGB16_BYTES);
    if (!copy || MP_calcPrepareGeometry(width, height, row.geometryRow, params) != 0)
        return nullptr;
    const size_t bytes = (size_t)MP_pictureBytes(width, height, RGB16_BYTES);
    if (bytes == 0)
        return copy;
    if (dest != source)
        std::memcpy(dest, source, bytes);
    std::memcpy(copy, dest, bytes);
    return copy;
}

void MP_composeDrawnPicture(const MP_KernelInfo &row, int width, int height, const uint16_t *base,
                            uint16_t *picture, MP_Params *params, TaskFunc pass, MP_ProgressEvery every)
{
    MP_DrawnLayerArgs a{};
    MP_setPointKernelArgs(&a.m_Base, row, width, height, base, picture, params);
    if (!MP_needsFullWorker(a.m_Base.m_Layer, params))
        return;
    const CKernelFrame frame(a.m_Base.m_iWidth, a.m_Base.m_iHeight, params, &a);
    frame.runMainPass(pass, every);
}

namespace {

constexpr TaskFunc MP_TaskLayer_calcPixelRain = MP_TaskLayer_composeDrawn;
constexpr TaskFunc MP_TaskLayer_calcPixelSnow = MP_TaskLayer_composeDrawn;
constexpr TaskFunc MP_TaskLayer_calcPixelAirBubbles = MP_TaskLayer_composeDrawn;
constexpr TaskFunc MP_TaskLayer_calcPixelSoapBubbles = MP_TaskLayer_composeDrawn;

constexpr int GENERATOR_SEED = 0x12345678;
constexpr int SOAP_BUBBLE_SEED = (int)0x86315279u;

// A slider share 0.01 .. 1 of its full effect.
inline float sliderShare(const MP_Params *params, int row)
{
    return 0.01f + 0.99f * MP_getSliderValue(params, row);
}

// v held to 0..limit (NaN gives 0).
inline float heldTo(float v, float limit)
{
    return v > 0.0f ? std::min(v, limit) : 0.0f;
}

inline uint16_t addCapped(uint16_t c, int64_t v)
{
    return (uint16_t)std::min<int64_t>(65535, (int64_t)c + v);
}

void reportFraction(const MP_ProgressRange &progress, float fraction)
{
    if (progress.m_iCategory >= 0)
        C_AddMessage(progress.m_iCategory, progress.at(fraction));
}

// ---------------------------------------------------------------------------
// "Regen"
// ---------------------------------------------------------------------------

// One batch of drops lives in the engine's drop tables at index drop - batch start.
constexpr int RAIN_BATCH = 65536;
constexpr int RAIN_TAG = 0xFFFF;
constexpr int RAIN_GREY = 52428; // 0.8 x 65535, the colour of the streaks

struct RainArgs
{
    int m_iWidth = 0;
    int m_iHeight = 0;
    float m_fSlope = 0.0f; // columns per row
    int m_iFirst = 0;      // the batch's first and end drop
    int m_iEnd = 0;
    int m_iTag = RAIN_TAG;
    uint16_t *m_pPicture = nullptr;
};

// Blends one pixel toward the streak grey with the 14-bit weight C; the two
// weights sum to 16383.
inline void blendTowardGrey(uint16_t *px, int C)
{
    for (int i = 0; i < 3; ++i)
        px[i] = (uint16_t)((C * RAIN_GREY + (16383 - C) * (int)px[i]) >> 14);
}

// Draws the streaks of one batch in drop order.
void MP_Task_calcPixelRain(TaskFuncParams task)
{
    const RainArgs &a = MP_argsOf<RainArgs>(task);
    const int w = a.m_iWidth;
    const int h = a.m_iHeight;
    for (int j = 0; j < a.m_iEnd - a.m_iFirst; ++j) {
        if (MP_itemp_table[j] != a.m_iTag)
            continue;
        float x = MP_temp_table[j];
        const float op = MP_temp3_table[j];
        const float len = MP_temp4_table[j];
        int row = MP_samplerWrapIndex(MP_truncIndex(MP_temp2_table[j]), h);
        const int steps = MP_truncIndex(len);
        for (int step = 0; step < steps; ++step) {
            const float u = (float)step / len;
            const float f = u < 0.8f ? 1.25f * u : 1.0f - 5.0f * (u - 0.8f);
            const int xi = MP_truncIndex(x);
            const float frac = x - (float)xi;
            uint16_t *line = a.m_pPicture + MP_pixelOffset(0, row, w);
            const float weight = (1.0f - frac) * op * f;
            blendTowardGrey(line + 3 * (size_t)MP_samplerWrapIndex(xi, w), (int)(weight * 16383.0f));
            // The right neighbour's share is (1 - a), as the streaks were tuned.
            blendTowardGrey(line + 3 * (size_t)MP_samplerWrapIndex(xi + 1, w),
                            (int)((1.0f - weight) * op * f * 16383.0f));
            if (++row == h)
                row = 0;
            x += a.m_fSlope;
        }
    }
}

// Makes and draws the drops, batch by batch, each batch waited for before the
// next one is made.
void drawRain(const CKernelFrame &frame, RainArgs &a, const MP_Params *params)
{
    const int w = a.m_iWidth;
    const int h = a.m_iHeight;
    const int n = MP_rainDropCount(w, h, MP_getSliderValue(params, 0));
    const float lengthScale = sliderShare(params, 1) * powf((float)h, 0.6f);
    a.m_fSlope = (MP_getSliderValue(params, 2) - 0.5f) * 2.0f;
    const float opacity = 1.0f - MP_getSliderValue(params, 3);
    const MP_ProgressRange progress = MP_dispatchedProgress();
    for (int i = 0; i < n; i += RAIN_BATCH) {
        const int e = std::min(i + RAIN_BATCH, n);
        for (int k = i; k < e; ++k) {
            const int j = k - i;
            MP_temp_table[j] = (float)MP_rand() / 32768.0f * (float)w;
            MP_temp2_table[j] = (float)k / (float)n * (float)h;
            MP_temp3_table[j] = (float)MP_rand() / 32768.0f * 0.4f * opacity;
            MP_temp4_table[j] = std::max(1.0f, ((float)MP_rand() / 32768.0f * 0.5f + 0.5f) * lengthScale);
            MP_itemp_table[j] = RAIN_TAG;
        }
        a.m_iFirst = i;
        a.m_iEnd = e;
        TaskFuncParams task = frame.taskTemplate();
        task.y0 = 0;
        task.y1 = h;
        C_AddTask(MP_Task_calcPixelRain, task);
        C_WaitTasks();
        reportFraction(progress, (float)i / (float)n);
    }
}

// ---------------------------------------------------------------------------
// "Schnee"
// ---------------------------------------------------------------------------

// The atlas: 64 x 64 cells; eight sprite variants in the columns 0..7 of cell
// rows 1..9 (the size classes), ten pattern cells in column 8, rows 0..9. Only
// green is read.
constexpr int SNOW_SLOT = 32;
constexpr int SNOW_CELL = 64;
constexpr int SNOW_PATTERN_X = 512;
constexpr int SNOW_ATLAS_WIDTH = 576;
constexpr int SNOW_ATLAS_HEIGHT = 640;
constexpr int SNOW_WAVES = 10;
constexpr int SNOW_SPRITES = 3; // sprite and pattern pairs per flake

struct Flake
{
    int m_iSize = 9; // size class N
    int m_iVariant[SNOW_SPRITES] = {};
    int m_iPattern[SNOW_SPRITES] = {};
    int m_iWeight[SNOW_SPRITES] = {};
    int m_iX = 0;
    int m_iY = 0;
};

// Twelve draws, in this order.
Flake makeFlake(int wave, float scale, float size, float weightFactor, int w, int h)
{
    Flake f;
    const int shrink = MP_truncIndex((float)wave * scale * (float)MP_rand() * (1.0f / 32768.0f) * size);
    // Class 9 is the smallest window, class 1 the largest the atlas holds.
    f.m_iSize = std::clamp(9 - shrink, 1, 9);
    for (int &v : f.m_iVariant)
        v = MP_rand() & 7;
    for (int &q : f.m_iPattern)
        q = MP_rand() % 10;
    for (int &weight : f.m_iWeight)
        weight = (int)((float)MP_rand() * weightFactor * 16384.0f);
    f.m_iX = (int)((float)MP_rand() * ((float)w * (1.0f / 32768.0f)));
    f.m_iY = (int)((float)MP_rand() * ((float)h * (1.0f / 32768.0f)));
    return f;
}

// The green channel of the atlas row y from column x on.
inline const uint16_t *atlasGreen(const MP_TextureView &atlas, int x, int y)
{
    return atlas.m_pPixels + ((size_t)y * (size_t)atlas.m_iWidth + (size_t)x) * 3 + 1;
}

// Adds the flake's window of cells 3N .. 64 - 3N to the picture, wrapping at
// the edges; snow only brightens. Rows and columns wrap by stepping, not by
// a division per pixel.
void drawFlake(const Flake &f, const MP_TextureView &atlas, uint16_t *picture, int w, int h)
{
    const int a = 3 * f.m_iSize;
    const int b = SNOW_CELL - 3 * f.m_iSize;
    const int firstColumn = MP_samplerWrapIndex(f.m_iX + a, w);
    int row = MP_samplerWrapIndex(f.m_iY + a, h);
    const size_t lineEnd = 3 * (size_t)std::min(b - a, w - firstColumn) - 1;
    for (int k = a; k < b; ++k) {
        uint16_t *line = picture + MP_pixelOffset(0, row, w);
        // The flake's rows lie far apart in a large picture: the next one is
        // fetched while this one is drawn.
        const uint16_t *ahead = picture + MP_pixelOffset(firstColumn, row + 1 == h ? 0 : row + 1, w);
        __builtin_prefetch(ahead, 1);
        __builtin_prefetch(ahead + lineEnd, 1);
        const uint16_t *sprite[SNOW_SPRITES];
        const uint16_t *pattern[SNOW_SPRITES];
        for (int i = 0; i < SNOW_SPRITES; ++i) {
            sprite[i] = atlasGreen(atlas, SNOW_CELL * f.m_iVariant[i], SNOW_CELL * f.m_iSize + k);
            pattern[i] = atlasGreen(atlas, SNOW_PATTERN_X, SNOW_CELL * f.m_iPattern[i] + k);
        }
        int column = firstColumn;
        for (int c = a; c < b; ++c) {
            uint16_t *px = line + 3 * (size_t)column;
            if (++column == w)
                column = 0;
            // A white pixel stays white.
            if ((px[0] & px[1] & px[2]) == 65535)
                continue;
            int v = 0;
            for (int i = 0; i < SNOW_SPRITES; ++i) {
                const int S = sprite[i][3 * c];
                const int T = pattern[i][3 * c];
                v += ((((T >> 1) * (S >> 1)) >> 14) * f.m_iWeight[i]) >> 14;
            }
            for (int i = 0; i < 3; ++i)
                px[i] = addCapped(px[i], v);
        }
        if (++row == h)
            row = 0;
    }
}

// An atlas smaller than its layout would be read past its end: no snow.
bool usableAtlas(const MP_TextureView &atlas)
{
    return !atlas.empty() && atlas.m_iWidth >= SNOW_ATLAS_WIDTH && atlas.m_iHeight >= SNOW_ATLAS_HEIGHT;
}

void drawSnow(uint16_t *picture, int w, int h, const MP_Params *params)
{
    const MP_TextureView atlas = MP_textureView(SNOW_SLOT);
    if (!usableAtlas(atlas))
        return;
    // The flake sizes are laid out for preview scales up to 1.
    const float scale = heldTo(params->previewscalingfactor, 1.0f);
    const int flakes = MP_truncIndex(sliderShare(params, 0) * 40000.0f * scale);
    const float size = sliderShare(params, 1);
    const float weightFactor = MP_getSliderValue(params, 2) * 0.166f / 32768.0f;
    const MP_ProgressRange progress = MP_dispatchedProgress();
    for (int wave = 0; wave < SNOW_WAVES; ++wave) {
        for (int i = 0; i < flakes; ++i)
            drawFlake(makeFlake(wave, scale, size, weightFactor, w, h), atlas, picture, w, h);
        reportFraction(progress, (float)wave / 9.0f);
    }
}

// ---------------------------------------------------------------------------
// "Luftblasen" and "Seifenblasen"
// ---------------------------------------------------------------------------

constexpr int BUBBLE_SLOT = 40;
constexpr int BUBBLE_SPRITES = 6;
constexpr int AIR_LUMINANCE_LIMIT = 128; // darker texels are transparent

// The six sprites, all read with the width and height of the first.
struct BubbleSprites
{
    const uint16_t *m_pSprite[BUBBLE_SPRITES] = {};
    int m_iWidth = 0;
    int m_iHeight = 0;
};

// False when a slot is empty or smaller than the first sprite, which every
// sprite is read as: then no bubble is drawn and no draw taken.
bool loadBubbleSprites(BubbleSprites *sprites)
{
    const MP_TextureView first = MP_textureView(BUBBLE_SLOT);
    if (first.empty())
        return false;
    sprites->m_iWidth = first.m_iWidth;
    sprites->m_iHeight = first.m_iHeight;
    for (int i = 0; i < BUBBLE_SPRITES; ++i) {
        const MP_TextureView t = MP_textureView(BUBBLE_SLOT + i);
        if (t.empty() || t.m_iWidth < first.m_iWidth || t.m_iHeight < first.m_iHeight)
            return false;
        sprites->m_pSprite[i] = t.m_pPixels;
    }
    return true;
}

// One bubble: centre, radius and sprite.
struct Bubble
{
    int64_t m_iX = 0;
    int64_t m_iY = 0;
    int64_t m_iRadius = 0;
    const uint16_t *m_pSprite = nullptr;
};

// Draws the sprite over the square of the bubble's radius: rows inside the
// picture only, columns wrapped in panorama mode and clipped otherwise.
// textureRow(dy) gives the texel row of picture row cy + dy; add(pixel,
// texel) lays one texel on the picture.
template <typename TextureRow, typename Add>
void drawBubble(const Bubble &b, const BubbleSprites &s, uint16_t *picture, int w, int h, bool panorama,
                TextureRow &&textureRow, Add &&add)
{
    if (b.m_iRadius <= 0)
        return;
    const float sx = (float)((s.m_iWidth >> 1) - 1) / (float)b.m_iRadius;
    const int64_t y0 = std::max<int64_t>(0, b.m_iY - b.m_iRadius);
    const int64_t y1 = std::min<int64_t>(h - 1, b.m_iY + b.m_iRadius);
    int64_t x0 = b.m_iX - b.m_iRadius;
    int64_t x1 = b.m_iX + b.m_iRadius;
    if (!panorama) {
        x0 = std::max<int64_t>(0, x0);
        x1 = std::min<int64_t>(w - 1, x1);
    }
    for (int64_t j = y0; j <= y1; ++j) {
        const int P = textureRow(j - b.m_iY);
        if (P < 0 || P >= s.m_iHeight)
            continue;
        uint16_t *line = picture + MP_pixelOffset(0, (int)j, w);
        const uint16_t *texels = b.m_pSprite + MP_pixelOffset(0, P, s.m_iWidth);
        for (int64_t k = x0; k <= x1; ++k) {
            const int Z = (int)((float)(k - b.m_iX) * sx) + (s.m_iWidth >> 1);
            if (Z < 0 || Z >= s.m_iWidth)
                continue;
            const int column = panorama ? (int)(((k % w) + w) % w) : (int)k;
            add(line + 3 * (size_t)column, texels + 3 * (size_t)Z);
        }
    }
}

// A draw's low eleven bits as a spread around the emitter: -0.5 .. 0.5.
inline float spread(int d)
{
    return (float)(d & 0x7FF) / 2047.0f - 0.5f;
}

// A float picture position as a pixel, 0 for one outside the int range.
inline int64_t pixelOf(float fraction, int size)
{
    return MP_truncIndex((float)size * fraction);
}

struct BubbleControls
{
    int m_iCount = 0;
    float m_fSize = 0.0f;
    int m_iIntensity = 0;
    float m_fSpread = 0.0f;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
};

BubbleControls bubbleControls(const MP_Params *params, float spreadFactor)
{
    BubbleControls c;
    c.m_iCount = (int)(sliderShare(params, 0) * 1000.0f);
    c.m_fSize = sliderShare(params, 1);
    c.m_iIntensity = (int)(MP_getSliderValue(params, 2) * 16383.0f);
    c.m_fSpread = spreadFactor * MP_getSliderValue(params, 3);
    c.m_fX = params->p[4][0];
    c.m_fY = params->p[4][1];
    return c;
}

// The bubble sizes are laid out for preview scales up to 1; a larger one
// would only make squares far beyond the picture to walk.
inline float bubbleScale(const MP_Params *params)
{
    return heldTo(params->previewscalingfactor, 1.0f);
}

constexpr int AIR_PROGRESS_EVERY = 256;
constexpr int SOAP_PROGRESS_EVERY = 128;

void drawAirBubbles(uint16_t *picture, int w, int h, const MP_Params *params)
{
    BubbleSprites sprites;
    if (!loadBubbleSprites(&sprites))
        return;
    const BubbleControls c = bubbleControls(params, 0.5f);
    const bool panorama = MP_UI_GetPanoramaMode() != 0;
    const float scale = bubbleScale(params);
    const MP_ProgressRange progress = MP_dispatchedProgress();
    for (int i = 0; i < c.m_iCount; ++i) {
        float x = spread(MP_rand()) * c.m_fSpread + c.m_fX;
        float y = spread(MP_rand()) * c.m_fSpread + c.m_fY;
        float drift = spread(MP_rand()) * 0.002f;
        float rise = ((float)(MP_rand() & 0x7FF) / 2047.0f + 0.1f) * 0.001f;
        // The bubble's age: it rises faster and faster while its drift dies down.
        for (int m = MP_rand() & 0xFF; m > 0; --m) {
            x += drift;
            y -= rise;
            drift *= 0.99f;
            rise += 0.0001f;
        }
        Bubble b;
        b.m_iRadius = MP_truncIndex((float)(MP_rand() & 0xFF) / 256.0f * c.m_fSize * scale * (float)sprites.m_iWidth);
        b.m_pSprite = sprites.m_pSprite[MP_rand() % BUBBLE_SPRITES];
        b.m_iX = pixelOf(x, w);
        b.m_iY = pixelOf(y, h);
        if (b.m_iRadius > 0) {
            const float rowScale = (float)((sprites.m_iHeight >> 1) - 1) / (float)b.m_iRadius;
            const int I = c.m_iIntensity;
            drawBubble(
                b, sprites, picture, w, h, panorama,
                [&](int64_t dy) { return (int)((float)dy * rowScale) + (sprites.m_iHeight >> 1); },
                [I](uint16_t *px, const uint16_t *t) {
                    const int lum = ((int)t[0] + 2 * (int)t[1] + (int)t[2]) >> 2;
                    if (lum <= AIR_LUMINANCE_LIMIT)
                        return;
                    const int64_t v = ((int64_t)lum * I) >> 14;
                    for (int ch = 0; ch < 3; ++ch)
                        px[ch] = addCapped(px[ch], v);
                });
        }
        if (i % AIR_PROGRESS_EVERY == 0)
            reportFraction(progress, (float)i / (float)c.m_iCount);
    }
}

void drawSoapBubbles(uint16_t *picture, int w, int h, const MP_Params *params)
{
    BubbleSprites sprites;
    if (!loadBubbleSprites(&sprites))
        return;
    const BubbleControls c = bubbleControls(params, 1.0f);
    const bool panorama = MP_UI_GetPanoramaMode() != 0;
    const float scale = bubbleScale(params);
    const MP_ProgressRange progress = MP_dispatchedProgress();
    for (int i = 0; i < c.m_iCount; ++i) {
        Bubble b;
        b.m_iX = pixelOf(spread(MP_rand()) * c.m_fSpread + c.m_fX, w);
        b.m_iY = pixelOf(spread(MP_rand()) * c.m_fSpread + c.m_fY, h);
        b.m_iRadius
            = MP_truncIndex(2.0f * (float)(MP_rand() & 0xFF) / 256.0f * c.m_fSize * scale * (float)sprites.m_iWidth);
        b.m_pSprite = sprites.m_pSprite[MP_rand() % BUBBLE_SPRITES];
        if (b.m_iRadius > 0) {
            const float rowScale = (float)((sprites.m_iHeight >> 1) - 1) / (float)b.m_iRadius;
            // Upside down: the sprite's lower half lies above the centre.
            const int top = sprites.m_iHeight - 1 - (sprites.m_iHeight >> 1);
            const int I = c.m_iIntensity;
            drawBubble(
                b, sprites, picture, w, h, panorama, [&](int64_t dy) { return top - (int)((float)dy * rowScale); },
                [I](uint16_t *px, const uint16_t *t) {
                    for (int ch = 0; ch < 3; ++ch)
                        px[ch] = addCapped(px[ch], ((int64_t)t[ch] * I) >> 14);
                });
        }
        if (i % SOAP_PROGRESS_EVERY == 0)
            reportFraction(progress, (float)i / (float)c.m_iCount);
    }
}

// The frame of all four generators: copy, seed, draw, compose.
template <typename Draw>
int32_t runGenerator(const MP_KernelInfo &row, int32_t width, int32_t height, const uint16_t *source,
                     uint16_t *dest, MP_Params *params, int seed, TaskFunc compose, MP_ProgressEvery composeProgress,
                     Draw &&draw)
{
    return MP_runDrawnKernel(row, width, height, source, dest, params, compose, composeProgress,
                             [&](uint16_t *picture) {
                                 MP_UI_SetRandomSeed(seed);
                                 draw(picture);
                             });
}

} // namespace

int MP_rainDropCount(int width, int height, float density)
{
    const float d = density > 0.0f ? std::min(density, 1.0f) : 0.0f;
    return MP_truncIndex((float)((int64_t)width + height) * 50.0f * (0.01f + 0.99f * d));
}

int32_t MP_calcPixelRain(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t, int32_t,
                         MP_Params *params)
{
    const MP_KernelInfo &row = MP_kernelRowOf<MP_calcPixelRain>();
    return runGenerator(row, width, height, source, dest, params, GENERATOR_SEED, MP_TaskLayer_calcPixelRain,
                        MP_ProgressEvery::EighthBlock,
                        [&](uint16_t *picture) {
                            RainArgs a;
                            a.m_iWidth = width;
                            a.m_iHeight = height;
                            a.m_pPicture = picture;
                            const CKernelFrame frame(width, height, params, &a);
                            drawRain(frame, a, params);
                        });
}

int32_t MP_calcPixelSnow(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t, int32_t,
                         MP_Params *params)
{
    return runGenerator(MP_kernelRowOf<MP_calcPixelSnow>(), width, height, source, dest, params, GENERATOR_SEED,
                        MP_TaskLayer_calcPixelSnow, MP_ProgressEvery::Never,
                        [&](uint16_t *picture) { drawSnow(picture, width, height, params); });
}

int32_t MP_calcPixelAirBubbles(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                               int32_t, MP_Params *params)
{
    return runGenerator(MP_kernelRowOf<MP_calcPixelAirBubbles>(), width, height, source, dest, params,
                        GENERATOR_SEED, MP_TaskLayer_calcPixelAirBubbles, MP_ProgressEvery::Never,
                        [&](uint16_t *picture) { drawAirBubbles(picture, width, height, params); });
}

int32_t MP_calcPixelSoapBubbles(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                                int32_t, MP_Params *params)
{
    return runGenerator(MP_kernelRowOf<MP_calcPixelSoapBubbles>(), width, height, source, dest, params,
                        SOAP_BUBBLE_SEED, MP_TaskLayer_calcPixelSoapBubbles, MP_ProgressEvery::Never,
                        [&](uint16_t *picture) { drawSoapBubbles(picture, width, height, params); });
}
