/*
 * Renders previews into ARGB words: the colour, weight and fusion views of an RGB16 picture, and
 * the texture thumbnails. Each view first builds an SRectangle with MakeRectangle. It then
 * computes the source row and column of every output pixel once through SampleRows and a column
 * sampler. Render walks the output rows a pitch apart and stores what a per-pixel lambda returns
 * for the source index. Fusion and limit colours work in 14-bit fixed point. Texture thumbnails
 * are the only part that runs on the task pool, split into row bands that all read one shared
 * STextureView.
 */
#include "engine/imaging/previews.h"

#include "engine/MP_calc.h"
#include "engine/imaging/samplers.h"
#include "engine/imaging/viewframe.h"
#include "engine/kernelthreads.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

// Fixed-point scale of the column steps and the fusion factor: FIXED_ONE is 1 << FIXED_SHIFT.
constexpr int FIXED_SHIFT = 14;
constexpr float FIXED_ONE = 16384.0f;
constexpr uint32_t OPAQUE = 0xFF000000u;

// Places three byte values as 0xRRGGBB with no alpha; the callers must pass values already within
// 0..255, or the channels spill into each other.
uint32_t Pack(uint32_t r, uint32_t g, uint32_t b)
{
    return r << 16 | g << 8 | b;
}

uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b)
{
    return OPAQUE | Pack(r, g, b);
}

// Keeps the high byte of each 16-bit channel, e.g. 0xABCD becomes 0xAB.
uint32_t HighBytes(uint16_t r, uint16_t g, uint16_t b)
{
    return Rgb(r >> 8, g >> 8, b >> 8);
}

// Where each output row and column reads, computed once per render and kept
// inside the source, so that the pixel loops only look them up.
struct SSampling
{
    std::vector<int> rows;
    std::vector<int> columns;
    // Kept as a 64-bit value so that the product rows[i] x sourceWidth is formed in 64 bits.
    int64_t sourceWidth = 0;

    size_t Pixel(int i, int j) const { return static_cast<size_t>(rows[i] * sourceWidth + columns[j]); }
};

// Output, source and pitch sizes that allow a render; the rectangle limited
// to the source.
struct SRectangle
{
    int outputWidth = 0;
    int outputHeight = 0;
    int64_t pitch = 0;
    int sourceWidth = 0;
    int sourceHeight = 0;
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

int ToSize(float v)
{
    // Truncates toward zero, so 3.7 gives 3. Values below 1, values too large for int, and NaN all
    // fail the test and give 0, which MakeRectangle then rejects.
    return v >= 1.0f && v < 2147483647.0f ? static_cast<int>(v) : 0;
}

float Within(float v, float lo, float hi)
{
    return v > lo ? (v < hi ? v : hi) : lo; // NaN gives lo
}

bool MakeRectangle(float outputWidth, float outputHeight, float pitch, float sourceWidth, float sourceHeight,
                   float left, float top, float right, float bottom, SRectangle &r)
{
    r.outputWidth = ToSize(outputWidth);
    r.outputHeight = ToSize(outputHeight);
    r.pitch = ToSize(pitch);
    r.sourceWidth = ToSize(sourceWidth);
    r.sourceHeight = ToSize(sourceHeight);
    // Rejects the render before any rectangle value is set. The pitch must hold a full output row.
    if (r.outputWidth < 1 || r.outputHeight < 1 || r.sourceWidth < 1 || r.sourceHeight < 1
        || r.pitch < r.outputWidth)
        return false;
    const float w = static_cast<float>(r.sourceWidth);
    const float h = static_cast<float>(r.sourceHeight);
    // Right is clamped to at least left and bottom to at least top, so the spans used by the
    // samplers are never negative. A reversed rectangle collapses to one source row or column.
    r.left = Within(left, 0.0f, w);
    r.right = Within(right, r.left, w);
    r.top = Within(top, 0.0f, h);
    r.bottom = Within(bottom, r.top, h);
    return true;
}

// Rows (int)(i x (bottom - top) / height + top), at most the last row (the
// fusion view's limit; the others stay inside anyway); no columns yet.
SSampling SampleRows(const SRectangle &r)
{
    SSampling s;
    s.sourceWidth = r.sourceWidth;
    s.rows.resize(static_cast<size_t>(r.outputHeight));
    s.columns.resize(static_cast<size_t>(r.outputWidth));
    const float oh = static_cast<float>(r.outputHeight);
    // Each output row i reads the source row at i / height of the span, e.g. top 0, bottom 100 and
    // height 4 give rows 0, 25, 50 and 75. The min guards against float rounding reaching
    // sourceHeight.
    for (int i = 0; i < r.outputHeight; ++i)
        s.rows[i] = std::min(static_cast<int>(static_cast<float>(i) * (r.bottom - r.top) / oh + r.top),
                             r.sourceHeight - 1);
    return s;
}

// Columns from (int)(left x 16384) in steps of (int)((right - left) / width x
// 16384), shifted by 14.
SSampling FixedPointSampling(const SRectangle &r)
{
    SSampling s = SampleRows(r);
    // For example, left 10, right 20 and width 4 give fx = 163840 and step = 40960. The columns
    // are then 10, 12, 15 and 17, each truncated after the shift.
    int64_t fx = static_cast<int64_t>(r.left * FIXED_ONE);
    const int64_t step = static_cast<int64_t>((r.right - r.left) / static_cast<float>(r.outputWidth) * FIXED_ONE);
    for (int j = 0; j < r.outputWidth; ++j, fx += step)
        s.columns[j] = static_cast<int>(std::min<int64_t>(fx >> FIXED_SHIFT, r.sourceWidth - 1));
    return s;
}

// Columns (int)(j x (right - left) / width + left).
SSampling FloatSampling(const SRectangle &r)
{
    SSampling s = SampleRows(r);
    const float ow = static_cast<float>(r.outputWidth);
    for (int j = 0; j < r.outputWidth; ++j)
        s.columns[j] =
            std::min(static_cast<int>(static_cast<float>(j) * (r.right - r.left) / ow + r.left), r.sourceWidth - 1);
    return s;
}

// Calls pixel(sourceIndex) for every output word and stores its result.
template <class Pixel> void Render(const SRectangle &r, const SSampling &s, uint32_t *output, Pixel pixel)
{
    for (int i = 0; i < r.outputHeight; ++i) {
        // Rows are a pitch of words apart; only the first outputWidth words of each row are
        // written, so the rest of the pitch keeps its contents.
        uint32_t *line = output + static_cast<size_t>(i) * static_cast<size_t>(r.pitch);
        for (int j = 0; j < r.outputWidth; ++j)
            line[j] = pixel(s.Pixel(i, j));
    }
}

void RenderHighBytes(const SRectangle &r, const SSampling &s, const uint16_t *picture, uint32_t *output)
{
    Render(r, s, output, [&](size_t k) {
        // Source pixels hold three interleaved channels, so the pixel index is multiplied by 3.
        const uint16_t *px = picture + k * 3;
        return HighBytes(px[0], px[1], px[2]);
    });
}

// Weight term of one exposure in 1/16384 of the factor share.
int32_t WeightTerm(const uint16_t *automatic, const int16_t *manual, size_t index, int32_t fA)
{
    // A missing automatic map counts as 0. The result is at most 65535 x 16384, which stays inside
    // int32.
    const int32_t a = automatic ? automatic[index] : 0;
    if (!manual)
        return a * fA;
    // The manual map counts twice. The sum is clamped to 0..65535 before the factor is applied;
    // without a manual map no clamp is needed, since the automatic value already lies in that
    // range.
    const int32_t v = a + 2 * static_cast<int32_t>(manual[index]);
    if (v < 0)
        return 0;
    return (v > 65535 ? 65535 : v) * fA;
}

} // namespace

int32_t MP_displayGammaEntry(int i, float gamma)
{
    // For example, gamma 1 returns i itself and i = 65535 always returns 65535, so every entry
    // stays within 0..65535 for a non-negative gamma.
    return static_cast<int32_t>(std::pow(static_cast<float>(i) / 65535.0f, gamma) * 65535.0f);
}

void MP_buildDisplayGammaTable(int32_t *table)
{
    const float gamma = MP_UI_GetHDRGammaValue();
    for (int i = 0; i < MP_TABLE_SIZE; ++i)
        table[i] = MP_displayGammaEntry(i, gamma);
}

uint32_t MP_limitColor(uint16_t r, uint16_t g, uint16_t b)
{
    // s weights green twice and ranges up to 4 x 65535 = 262140; l is s / 4, the weighted mean.
    const uint32_t s = static_cast<uint32_t>(r) + 2u * g + b;
    const uint32_t l = s >> 2;
    // In the highlight band s >> 7 runs from about 1792 to 2047. Green therefore falls from 255 at
    // the threshold to 0 at full white.
    if (l > 57343)
        return Pack(255, 2047 - (s >> 7), 0);
    if (l > 8191)
        return Pack(s >> 10, s >> 10, s >> 10);
    // In the shadow band s is at most 32767, so red s >> 7 runs from 0 (pure blue) to 255
    // (magenta).
    return Pack(s >> 7, 0, 255);
}

void MP_UI_previewColor(const uint16_t *picture, uint32_t *output, int gamma, float outputWidth,
                        float outputHeight, float outputPitch, float sourceWidth, float sourceHeight, float left,
                        float top, float right, float bottom)
{
    SRectangle r;
    if (!picture || !output
        || !MakeRectangle(outputWidth, outputHeight, outputPitch, sourceWidth, sourceHeight, left, top, right, bottom,
                          r))
        return;
    const SSampling s = FixedPointSampling(r);
    // The limit-pixel mode takes precedence over the gamma flag.
    if (MP_UI_GetLimitPixelMode()) {
        Render(r, s, output, [&](size_t k) {
            const uint16_t *px = picture + k * 3;
            return OPAQUE | MP_limitColor(px[0], px[1], px[2]);
        });
    } else if (gamma) {
        // The table is rebuilt on every call from the engine's current gamma; each channel value
        // is used directly as an index.
        std::vector<int32_t> table(MP_TABLE_SIZE);
        MP_buildDisplayGammaTable(table.data());
        Render(r, s, output, [&](size_t k) {
            const uint16_t *px = picture + k * 3;
            return Rgb(static_cast<uint32_t>(table[px[0]]) >> 8, static_cast<uint32_t>(table[px[1]]) >> 8,
                       static_cast<uint32_t>(table[px[2]]) >> 8);
        });
    } else {
        RenderHighBytes(r, s, picture, output);
    }
}

void MP_UI_previewColorSimple(const uint16_t *picture, uint32_t *output, float outputWidth, float outputHeight,
                              float outputPitch, float sourceWidth, float sourceHeight, float left, float top,
                              float right, float bottom)
{
    SRectangle r;
    if (!picture || !output
        || !MakeRectangle(outputWidth, outputHeight, outputPitch, sourceWidth, sourceHeight, left, top, right, bottom,
                          r))
        return;
    RenderHighBytes(r, FixedPointSampling(r), picture, output);
}

void MP_UI_previewWeightmap(const uint16_t *automatic, const int16_t *manual, uint32_t *output,
                            float outputWidth, float outputHeight, float outputPitch, float sourceWidth,
                            float sourceHeight, float left, float top, float right, float bottom)
{
    SRectangle r;
    if (!automatic || !manual || !output
        || !MakeRectangle(outputWidth, outputHeight, outputPitch, sourceWidth, sourceHeight, left, top, right, bottom,
                          r))
        return;
    const SSampling s = FixedPointSampling(r);
    Render(r, s, output, [&](size_t k) {
        // The sum ranges from -65536 to 196605. Shifting by 8 maps it to roughly -256..767, which
        // is then shown as black, white, or a grey level.
        const int32_t v = (static_cast<int32_t>(automatic[k]) + 2 * static_cast<int32_t>(manual[k])) >> 8;
        if (v < 0)
            return OPAQUE;
        if (v > 255)
            return 0xFFFFFFFFu;
        return Rgb(v, v, v);
    });
}

void MP_UI_previewWeightmapFusion(int outputWidth, int outputHeight, int outputPitch, int sourceWidth,
                                  int sourceHeight, const uint16_t *picture, float left, float top, float right,
                                  float bottom, float factor, const uint16_t *automatic1,
                                  const uint16_t *automatic2, const uint16_t *automatic3, const int16_t *manual1,
                                  const int16_t *manual2, const int16_t *manual3, uint32_t *output, int gamma)
{
    SRectangle r;
    if (!picture || !output
        || !MakeRectangle(static_cast<float>(outputWidth), static_cast<float>(outputHeight),
                          static_cast<float>(outputPitch), static_cast<float>(sourceWidth),
                          static_cast<float>(sourceHeight), left, top, right, bottom, r))
        return;
    const SSampling s = FloatSampling(r);
    // A factor outside 0..1 would give the picture a negative share.
    const int32_t fA = static_cast<int32_t>(Within(factor, 0.0f, 1.0f) * FIXED_ONE);
    const int32_t keep = (1 << FIXED_SHIFT) - fA;
    const bool limit = MP_UI_GetLimitPixelMode() != 0;
    std::vector<int32_t> table;
    // The gamma table is not needed in limit mode, so it is left empty there; the empty table then
    // selects the raw channels in the lambda.
    if (!limit && gamma) {
        table.resize(MP_TABLE_SIZE);
        MP_buildDisplayGammaTable(table.data());
    }
    const uint16_t *automatic[3] = {automatic1, automatic2, automatic3};
    const int16_t *manual[3] = {manual1, manual2, manual3};
    Render(r, s, output, [&](size_t k) {
        const uint16_t *px = picture + k * 3;
        int32_t c[3];
        if (limit) {
            const uint32_t l = MP_limitColor(px[0], px[1], px[2]);
            // The limit colour's bytes are scaled back to 16-bit range so that both branches blend
            // on the same scale.
            c[0] = static_cast<int32_t>((l >> 16) & 0xFFu) * 256;
            c[1] = static_cast<int32_t>((l >> 8) & 0xFFu) * 256;
            c[2] = static_cast<int32_t>(l & 0xFFu) * 256;
        } else {
            for (int ch = 0; ch < 3; ++ch)
                c[ch] = table.empty() ? px[ch] : table[px[ch]];
        }
        uint32_t rgb[3];
        for (int ch = 0; ch < 3; ++ch)
            rgb[ch] = static_cast<uint32_t>((WeightTerm(automatic[ch], manual[ch], k, fA) + c[ch] * keep) >> 22);
        return Rgb(rgb[0], rgb[1], rgb[2]);
    });
}

// ---- Texture thumbnails -------------------------------------------------------------

namespace {

// What every band of a thumbnail reads.
struct STextureView
{
    // The inner rectangle of the fitted frame; bands write columns left..right - 1.
    int left;
    int right;
    int top;
    int bottom;
    int innerWidth;
    int innerHeight;
    int textureWidth;
    int textureHeight;
    // Words per output row, the thumbnail width.
    int pitch;
    int type;
    const uint16_t *texture;
    uint32_t *out;
};

// The key colour of the overlay textures, shown as a checkerboard.
bool IsKeyColour(int r, int g, int b)
{
    return r > 65279 && g == 0 && b > 65279;
}

uint32_t TexturePixel(const STextureView &a, int x, int y)
{
    // Maps the offset from left onto the texture width, divided by innerWidth + 1, so that u stays
    // below textureWidth across the inner rectangle.
    const float u = static_cast<float>(x - a.left) * static_cast<float>(a.textureWidth)
                    / static_cast<float>(a.innerWidth + 1);
    const float v = static_cast<float>(y - a.top) / static_cast<float>(a.innerHeight + 1)
                    * static_cast<float>(a.textureHeight);
    if (a.type == 0) {
        const uint32_t g = static_cast<uint32_t>(
            MP_tex2D16intBilinearGreenToInt(a.textureWidth, a.textureHeight, a.texture, u, v) >> 8);
        return Rgb(g, g, g);
    }
    int r = 0, g = 0, b = 0;
    MP_tex2D16intToInt(a.textureWidth, a.textureHeight, a.texture, &r, &g, &b, u, v);
    if (a.type == 1) {
        if (IsKeyColour(r, g, b)) {
            // Squares of 8 pixels alternate by the parity of x / 8 and y / 8. The two greys become
            // the bytes 0x2F and 0x4F.
            r = g = b = ((x % 16 >= 8) == (y % 16 >= 8)) ? 0x2F00 : 0x4F00;
        }
        return Rgb(static_cast<uint32_t>(r) >> 8, static_cast<uint32_t>(g) >> 8, static_cast<uint32_t>(b) >> 8);
    }
    if (a.type == 2) {
        // Each channel is offset by 32767 and divided by 512, e.g. a channel of 0 shows as 63.
        return Rgb(static_cast<uint32_t>(r + 32767) >> 9, static_cast<uint32_t>(g + 32767) >> 9,
                   static_cast<uint32_t>(b + 32767) >> 9);
    }
    // Type 3 is the mean of red and green taken to a byte, (r + g) / 2 >> 8; blue is ignored.
    const uint32_t grey = static_cast<uint32_t>(r + g) >> 9;
    return Rgb(grey, grey, grey);
}

} // namespace

void MP_task_previewTextureView(TaskFuncParams task)
{
    // The arguments live on the caller's stack; MP_UI_previewTextureView waits for all tasks
    // before it returns, so the arguments stay valid while bands run.
    const STextureView &a = *static_cast<const STextureView *>(task.shared);
    // Other types keep what the buffer held.
    if (a.type < 0 || a.type > 3)
        return;
    for (int y = task.y0; y < task.y1; ++y) {
        // Rows y0..y1 come from MP_QueueBands and lie within top..bottom; each band writes only
        // its own rows, so bands never overlap.
        uint32_t *row = a.out + static_cast<size_t>(y) * static_cast<size_t>(a.pitch);
        for (int x = a.left; x < a.right; ++x)
            row[x] = TexturePixel(a, x, y);
    }
}

int MP_UI_previewTextureView(int width, int height, uint32_t *out, int slot)
{
    // The lock object lives until the function returns, so it is held while the bands are queued
    // and while they are awaited.
    MP_EngineLock lock;
    const uint16_t *texture = MP_UI_GetTexturePointer(slot);
    const int tw = MP_UI_GetTextureSizeX(slot);
    const int th = MP_UI_GetTextureSizeY(slot);
    // Returns before touching out, so a failed call leaves the buffer as it was.
    if (out == nullptr || texture == nullptr || width < 1 || height < 1 || tw < 1 || th < 1)
        return 0;
    const MP_ViewFrame frame = MP_fitPictureInView(width, height, tw, th);
    // Margins are painted in the calling thread before any band is queued; the bands fill only the
    // inner rectangle.
    MP_paintAroundFrame(out, width, height, frame);
    STextureView args{frame.left,      frame.right, frame.top, frame.bottom, frame.Width(), frame.Height(), tw, th,
                      width,           MP_UI_GetTextureTyp(slot), texture,   out};
    TaskFuncParams task;
    task.shared = &args;
    MP_QueueBands(MP_task_previewTextureView, task, frame.top, frame.bottom, MP_idealThreadCount);
    // Must come before returning, since args and the texture pointer are only valid in this frame.
    C_WaitTasks();
    return 1;
}
