// HDR fusion and the maps derived from a merge record.

#include "engine/imaging/fusion.h"

#include "engine/MP_calc.h"
#include "engine/kernelthreads.h"

#include <FreeImage.h>

#include <algorithm>
#include <memory>
#include <new>

namespace {

// 2^30, so the reciprocal times a weight, after the two halvings and the shift by 15 in
// MP_fusionShare, gives shares in 1/8192 units that sum to at most 8192, because every step rounds
// down.
constexpr int32_t kReciprocalOne = 1 << 30;
// Accumulators hold channel x share (1/8192 units): 2^-29 maps them to 0..1.
constexpr float kAccumulatorToFloat = 1.862645149230957e-09f;
// Starting minimum above any fused value of 0..1, so the first folded value replaces it; the
// maximum starts at 0 for the same reason.
constexpr float kNoMinimum = 100000.0f;
// Progress is posted on each line whose index is a multiple of 128, not on every line.
constexpr int kProgressEvery = 128;

template <typename T>
std::unique_ptr<T[]> allocateRow(int64_t count)
{
    // A count of zero or less still allocates one element, so a zero width yields a non-null
    // pointer; a failed allocation yields null, which valid() reports.
    return std::unique_ptr<T[]>(new (std::nothrow) T[count > 0 ? count : 1]);
}

// The scratch memory of one call: row 0 holds the weight sums and then their
// reciprocals, row k + 1 the weights of member k; then three accumulators per
// pixel. Proportional to the width, freed on return.
template <typename Acc>
class CFusionScratch
{
public:
    // count + 1 rows of width int32 values: the sum row, then one weight row per member.
    CFusionScratch(int count, int width)
        : m_iWidth(width)
        , m_pRows(allocateRow<int32_t>(static_cast<int64_t>(count + 1) * width))
        , m_pAccumulators(allocateRow<Acc>(static_cast<int64_t>(width) * 3))
    {
    }

    // Callers must check this before using any row; either allocation may have failed.
    bool valid() const { return m_pRows && m_pAccumulators; }
    int32_t *sums() { return m_pRows.get(); }
    // Row k + 1, since row 0 belongs to the sums.
    int32_t *weights(int k) { return m_pRows.get() + static_cast<int64_t>(k + 1) * m_iWidth; }
    Acc *accumulators() { return m_pAccumulators.get(); }

private:
    int m_iWidth;
    std::unique_ptr<int32_t[]> m_pRows;
    std::unique_ptr<Acc[]> m_pAccumulators;
};

int64_t lineOffset(int width, int y)
{
    return static_cast<int64_t>(y) * width;
}

// Steps 1 and 2: every member's weight and the reciprocal of their sum. No
// reciprocal is formed for a zero sum (no members).
template <typename Acc>
void weighLine(const MP_FusionMember *members, int count, int width, int y,
               CFusionScratch<Acc> &scratch)
{
    int32_t *sums = scratch.sums();
    // The sums are reused across lines, so they are cleared before each line's weights are added.
    std::fill(sums, sums + width, 0);
    for (int k = 0; k < count; ++k) {
        const uint16_t *automatic = members[k].weightmap + lineOffset(width, y);
        const int16_t *manual = members[k].manualweightmap + lineOffset(width, y);
        int32_t *weights = scratch.weights(k);
        for (int x = 0; x < width; ++x) {
            // Every weight is at least 32, so any line with members has a positive sum.
            weights[x] = MP_fusionWeight(automatic[x], manual[x]);
            sums[x] += weights[x];
        }
    }
    // Replaces each sum with 2^30 / sum in place; afterwards sums() holds reciprocals, which
    // accumulateLine reads.
    for (int x = 0; x < width; ++x)
        sums[x] = sums[x] > 0 ? kReciprocalOne / sums[x] : 0;
}

// Step 3: every member's channels times its share into the accumulators;
// add(accumulator, share, channel, member) decides the number form.
template <typename Acc, typename Add>
void accumulateLine(const MP_FusionMember *members, int count, int width, int y,
                    CFusionScratch<Acc> &scratch, Add add)
{
    Acc *acc = scratch.accumulators();
    std::fill(acc, acc + static_cast<int64_t>(width) * 3, Acc(0));
    const int32_t *reciprocals = scratch.sums();
    for (int k = 0; k < count; ++k) {
        const uint16_t *picture = members[k].picture + lineOffset(width, y) * 3;
        const int32_t *weights = scratch.weights(k);
        for (int x = 0; x < width; ++x) {
            // Example: weights 1000 and 3000 give reciprocal 268435 and shares 2047 and 6143
            // (1/8192 units).
            const int32_t share = MP_fusionShare(reciprocals[x], weights[x]);
            for (int c = 0; c < 3; ++c)
                add(acc[x * 3 + c], share, picture[x * 3 + c], k);
        }
    }
}

// share is at most 8192 and channel at most 65535, so the accumulated sum stays below 2^29 and
// fits int32.
const auto kAddFixed = [](int32_t &acc, int32_t share, uint16_t channel, int) {
    acc += share * static_cast<int32_t>(channel);
};

uint16_t channelFromAccumulator(int32_t acc)
{
    // Divides by 8192 to undo the share scale; the clamp keeps the result within 0..65535.
    const int32_t v = acc >> 13;
    return static_cast<uint16_t>(v < 0 ? 0 : (v > 65535 ? 65535 : v));
}

// Takes only exposures that have a picture and both weight maps, packing them in exposure order; a
// member's index k is its position in this list.
int collectMembers(const MP_HDR_DATA &data, MP_FusionMember members[MP_MAX_EXPOSURES])
{
    int count = 0;
    for (int k = 0; k < MP_MAX_EXPOSURES; ++k) {
        if (data.exposure[k] && data.weightmap[k] && data.manualweightmap[k])
            members[count++] = {data.exposure[k], data.weightmap[k], data.manualweightmap[k]};
    }
    return count;
}

// The record's lines as a range inside 0..height; false when nothing is left
// or the record has no pixels.
bool limitLines(const MP_HDR_DATA *data, int &first, int &end)
{
    // Clamps first to 0 and end to the height; the width is not used to limit lines.
    if (!data || data->width <= 0 || data->height <= 0)
        return false;
    first = std::max(first, 0);
    end = std::min(end, data->height);
    return first < end;
}

bool floatBitmapHolds(FIBITMAP *bitmap, int width, int height)
{
    // The bitmap must be FIT_RGBF and at least width x height pixels before any scan line is
    // written.
    return bitmap && FreeImage_HasPixels(bitmap) && FreeImage_GetImageType(bitmap) == FIT_RGBF
           && width >= 0 && height >= 0 && static_cast<unsigned>(width) <= FreeImage_GetWidth(bitmap)
           && static_cast<unsigned>(height) <= FreeImage_GetHeight(bitmap);
}

float *floatScanLine(FIBITMAP *bitmap, int height, int i)
{
    // FreeImage stores rows bottom-up, so picture row i is scan line height - 1 - i.
    return reinterpret_cast<float *>(FreeImage_GetScanLine(bitmap, height - 1 - i));
}

struct FloatRange
{
    float min = kNoMinimum;
    float max = 0.0f;

    void fold(float v)
    {
        min = v < min ? v : min;
        max = v > max ? v : max;
    }
};

// Fuses line i into floats 0..1 at its scan line and folds them into range.
template <typename Acc, typename Add, typename ToFloat>
void fuseLineToFloat(const MP_FusionMember *members, int count, int width, int i,
                     CFusionScratch<Acc> &scratch, Add add, ToFloat toFloat, float *line,
                     FloatRange &range)
{
    weighLine(members, count, width, i, scratch);
    accumulateLine(members, count, width, i, scratch, add);
    const Acc *acc = scratch.accumulators();
    for (int64_t j = 0; j < static_cast<int64_t>(width) * 3; ++j) {
        line[j] = toFloat(acc[j]);
        range.fold(line[j]);
    }
}

// Second pass: stretch the band's range to 0..1 and apply the gamma. A band
// of one tone has no range to stretch; its values only take the gamma.
void normaliseLine(float *line, int width, const FloatRange &range, float gamma)
{
    const float span = range.max - range.min;
    const bool stretch = span > 0.0f;
    // Normalises with the range of this call's band only, so separate bands are stretched
    // independently.
    const float factor = 1.0f / span;
    for (int64_t j = 0; j < static_cast<int64_t>(width) * 3; ++j) {
        const float v = stretch ? (line[j] - range.min) * factor : line[j];
        line[j] = MP_pow(v, gamma);
    }
}

float lineProgress(int i, int height)
{
    // The first pass reports 0..0.4 of the progress; the second adds 0.4 and reports 0.4..0.8.
    return static_cast<float>(i) / static_cast<float>(height) * 0.4f;
}

template <typename Acc, typename Add, typename ToFloat>
void fuseToFloat(const MP_FusionMember *members, int count, int width, int height, int first,
                 int end, FIBITMAP *bitmap, int category, Add add, ToFloat toFloat)
{
    const float gamma = MP_UI_GetHDRGammaValue();
    CFusionScratch<Acc> scratch(count, width);
    // Without scratch memory nothing is fused, but the two closing progress values are still
    // posted.
    if (!scratch.valid()) {
        C_AddMessage(category, 0.25f);
        C_AddMessage(category, 0.8f);
        return;
    }
    // One range for the whole band: the second pass needs every line of the first before it can
    // stretch any of them.
    FloatRange range;
    for (int i = first; i < end; ++i) {
        if (i % kProgressEvery == 0)
            C_AddMessage(category, lineProgress(i, height));
        fuseLineToFloat(members, count, width, i, scratch, add, toFloat,
                        floatScanLine(bitmap, height, i), range);
    }
    // Between the passes, the fused but not yet normalised floats sit in the bitmap.
    C_AddMessage(category, 0.25f);
    for (int i = first; i < end; ++i) {
        if (i % kProgressEvery == 0)
            C_AddMessage(category, lineProgress(i, height) + 0.4f);
        normaliseLine(floatScanLine(bitmap, height, i), width, range, gamma);
    }
    C_AddMessage(category, 0.8f);
}

// Selects the plain or the light-map variant through lightmap and leaves the line limits to
// MP_fuseMembersToFloat.
void fuseRecordToFloat(MP_HDR_DATA *data, int first, int end, int category, int lightmap)
{
    if (!data || !data->floatbitmap)
        return;
    MP_FusionMember members[MP_MAX_EXPOSURES];
    const int count = collectMembers(*data, members);
    MP_fuseMembersToFloat(members, count, data->width, data->height, first, end,
                          data->floatbitmap, category, lightmap);
}

} // namespace

int MP_fuseMembers(const MP_FusionMember *members, int count, int width, int first, int end,
                   uint16_t *output)
{
    // Returns -2 when output is null, or when members is null while count is positive.
    if (!output || (count > 0 && !members))
        return -2;
    // An empty range or a non-positive width returns 0 with nothing written.
    if (width <= 0 || first >= end)
        return 0;
    CFusionScratch<int32_t> scratch(count, width);
    if (!scratch.valid())
        return -1;
    for (int y = first; y < end; ++y) {
        weighLine(members, count, width, y, scratch);
        accumulateLine(members, count, width, y, scratch, kAddFixed);
        const int32_t *acc = scratch.accumulators();
        // The output holds width x 3 channels per line, and line y starts at y x width x 3.
        uint16_t *out = output + lineOffset(width, y) * 3;
        for (int64_t j = 0; j < static_cast<int64_t>(width) * 3; ++j)
            out[j] = channelFromAccumulator(acc[j]);
    }
    return 0;
}

void MP_fuseMembersToFloat(const MP_FusionMember *members, int count, int width, int height,
                           int first, int end, FIBITMAP *bitmap, int category, int lightmap)
{
    if (!floatBitmapHolds(bitmap, width, height) || (count > 0 && !members))
        return;
    // Clamps the lines to the bitmap's height, since first and end arrive unchecked from the band
    // functions.
    first = std::max(first, 0);
    end = std::min(end, height);
    // Empties the range but still runs fuseToFloat, so the progress values are posted.
    if (width <= 0)
        first = end;
    if (lightmap) {
        // Later members fade: member k adds (n - k) / n of its share.
        const auto add = [count](float &acc, int32_t share, uint16_t channel, int k) {
            // Applies the 2^-29 scale for each addition, so the accumulator already holds 0..1 and
            // the float conversion below is the identity. With count 4, member 3 adds a quarter of
            // its share.
            acc += static_cast<float>(share * static_cast<int32_t>(channel)) * kAccumulatorToFloat
                   * static_cast<float>(count - k) / static_cast<float>(count);
        };
        fuseToFloat<float>(members, count, width, height, first, end, bitmap, category, add,
                           [](float acc) { return acc; });
    } else {
        // Integer accumulation as in the RGB16 fusion, converted to float once per channel.
        fuseToFloat<int32_t>(members, count, width, height, first, end, bitmap, category, kAddFixed,
                             [](int32_t acc) { return static_cast<float>(acc) * kAccumulatorToFloat; });
    }
}

void MP_UI_calcHDRfusion(MP_HDR_DATA *data, int first, int end)
{
    if (!data || !data->output || !limitLines(data, first, end))
        return;
    MP_FusionMember members[MP_MAX_EXPOSURES];
    const int count = collectMembers(*data, members);
    MP_fuseMembers(members, count, data->width, first, end, data->output);
}

void MP_UI_calcHDRfusionf32toFiBitmap(MP_HDR_DATA *data, int first, int end, int category)
{
    fuseRecordToFloat(data, first, end, category, 0);
}

void MP_UI_calcHDRfusionf32toLightmap(MP_HDR_DATA *data, int first, int end, int category)
{
    fuseRecordToFloat(data, first, end, category, 1);
}

void MP_buildHeatmapPalette(uint16_t palette[256 * 3])
{
    static constexpr float kAnchors[6][3] = {
        {1, 0, 1}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0},
    };
    for (int i = 0; i < 256; ++i) {
        // t runs over 0..4.98 across the 256 entries, so j is at most 4 and j + 1 stays inside the
        // six anchors.
        const float t = static_cast<float>(i) * 0.00390625f * 5.0f;
        const int j = static_cast<int>(t);
        const float f = t - static_cast<float>(j);
        for (int c = 0; c < 3; ++c) {
            // Linear blend between neighbouring anchors; for example, entry 128 gives t = 2.5,
            // halfway between cyan and green.
            const float v = (1.0f - f) * kAnchors[j][c] + f * kAnchors[j + 1][c];
            palette[i * 3 + c] = static_cast<uint16_t>(static_cast<int>(v * 65535.0f));
        }
    }
}

void MP_UI_calcHDRLuminanceMap(MP_HDR_DATA *data, int first, int end)
{
    if (!data || !data->output || !limitLines(data, first, end))
        return;
    uint16_t palette[256 * 3];
    MP_buildHeatmapPalette(palette);
    int count = 0;
    const uint16_t *pictures[MP_MAX_EXPOSURES];
    for (int k = 0; k < MP_MAX_EXPOSURES; ++k) {
        if (data->exposure[k])
            pictures[count++] = data->exposure[k];
    }
    // 65536 / count; the shift by 16 below divides the summed means by count.
    const int32_t scale = count > 0 ? 65536 / count : 0;
    for (int64_t p = lineOffset(data->width, first); p < lineOffset(data->width, end); ++p) {
        int32_t sum = 0;
        for (int k = 0; k < count; ++k)
            sum += pictures[k][p * 3] + pictures[k][p * 3 + 1] + pictures[k][p * 3 + 2];
        // Example: two grey exposures of 32768 give sum 196608, mean 65536, 256 after the shift
        // and index 128 after scaling.
        const int32_t index = std::clamp((((sum / 3) >> 8) * scale) >> 16, 0, 255);
        std::copy(palette + index * 3, palette + index * 3 + 3, data->output + p * 3);
    }
}

void MP_UI_calcDepthMapFusion(MP_HDR_DATA *data, int first, int end, int invert)
{
    // Requires the first exposure with both of its weight maps, besides the output and depth
    // buffers.
    if (!data || !data->output || !data->depthmap || !data->exposure[0] || !data->weightmap[0]
        || !data->manualweightmap[0] || !limitLines(data, first, end))
        return;
    // The scratch rows of a depth estimate; only the allocation is kept.
    const auto rowA = allocateRow<int32_t>(data->width);
    const auto rowB = allocateRow<int32_t>(data->width);
    if (!rowA || !rowB)
        return;
    // Fills the band with one value, 65535 when invert is set and otherwise 0, as long as both
    // rows were allocated.
    std::fill(data->depthmap + lineOffset(data->width, first),
              data->depthmap + lineOffset(data->width, end), invert ? 65535 : 0);
}

void MP_UI_normalizeWeightmaps(MP_HDR_DATA *, int, int, int)
{
}

void MP_calcHDRSigmoidCoefficients(float *a, float *b, float *c, float *d, float x)
{
    // a runs from 0.1 at x = 0.5 to 0.8 at x = 0 or 1; b falls linearly from 1.732 at x = 0 to
    // 0.01 at x = 1.
    const float va = MP_fabs(x - 0.5f) * 2.0f * 0.7f + 0.1f;
    const float vb = x * -1.722f + 1.732f;
    // c and d are the logistic term's values at t = 0 and t = 1, so s runs from 0 to 1; for x =
    // 0.5, c is about 0.41 and d about 0.65.
    const float vc = 1.0f / (vb * MP_exp(5.0f * va) + 1.0f);
    const float vd = 1.0f / (MP_exp(-5.0f * va) * vb + 1.0f);
    if (a)
        *a = va;
    if (b)
        *b = vb;
    if (c)
        *c = vc;
    if (d)
        *d = vd;
}
