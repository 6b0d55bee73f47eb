// De-ghost bitmaps and the block comparison that paints the weight maps.
#include "engine/analysis/deghost.h"

#include "engine/MP_calc.h"
#include "engine/analysis/analysis_common.h"
#include "engine/analysis/brush.h"
#include "engine/analysis/mtb.h"
#include "engine/kernelthreads.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

// These are the bitmap codes. Undecided pixels lie in the median band or, in the local bitmap,
// near black or white, and the block comparison counts them as ignored.
constexpr int kBins = MP_MTB_BINS;
constexpr uint8_t kDark = 0;
constexpr uint8_t kBright = 1;
constexpr uint8_t kUndecided = 2;
// The local window is the diamond |dx| + |dy| <= 7, which holds 113 pixels where it lies fully
// inside the picture.
constexpr int kDiamond = 7;

struct DeGhostFractions
{
    // The defaults 0 and 1 are reported for missing input, and they also fail MP_CalcDeGhost's
    // 0.02..0.98 check.
    float m_f45 = 0.0f;
    float m_f55 = 1.0f;
};

// The 45 % and 55 % crossings of the sampled histogram: the bin before the
// running count first reaches the target.
DeGhostFractions globalFractions(const uint16_t *rgb, int w, int h)
{
    std::array<int32_t, kBins> histogram;
    const int64_t n = MP_mtbHistogram(rgb, w, h, std::max(1, w / 400), std::max(1, h / 400), histogram.data());
    const int64_t t45 = (45 * n) / 100;
    const int64_t t55 = (55 * n) / 100;
    DeGhostFractions f;
    int64_t running = histogram[0];
    for (int j = 0; j < kBins - 1; ++j) {
        const int64_t next = running + histogram[j + 1];
        // With n 1000, t45 is 450. If bins 0..9 hold 440 and bin 10 brings the count to 460, then
        // j is 9 and m_f45 is 9 / 16383. A target that is 0, or already met by bin 0, keeps the
        // default.
        if (running < t45 && t45 <= next)
            f.m_f45 = static_cast<float>(j) / 16383.0f;
        if (running < t55 && t55 <= next)
            f.m_f55 = static_cast<float>(j) / 16383.0f;
        running = next;
    }
    return f;
}

void writeFractions(const DeGhostFractions &f, float *f45, float *f55)
{
    if (f45 != nullptr)
        *f45 = f.m_f45;
    if (f55 != nullptr)
        *f55 = f.m_f55;
}

int localLevel(const uint16_t *pixel)
{
    // The channels are weighted 1:2:1 and shifted to 0..255: all channels at 65535 give 262140 >>
    // 10 = 255.
    return (pixel[0] + pixel[2] + 2 * pixel[1]) >> 10;
}

// The running histogram of the diamond around one pixel, moved along a row.
class DiamondHistogram
{
public:
    DiamondHistogram(const uint16_t *rgb, int w, int h) : m_pRgb(rgb), m_iWidth(w), m_iHeight(h) {}

    void startRow(int y)
    {
        m_aCount.fill(0);
        m_iTotal = 0;
        m_iRow = y;
        // This seeds the window for x = 0 with columns 0..hw on each line. The diamond's left half
        // lies outside the picture and is never counted.
        for (int k = -kDiamond; k <= kDiamond; ++k) {
            const int hw = kDiamond - std::abs(k);
            for (int x = 0; x <= std::min(m_iWidth - 1, hw); ++x)
                change(x, y + k, 1);
        }
    }

    // From the window of x - 1 to that of x.
    void moveTo(int x)
    {
        for (int k = -kDiamond; k <= kDiamond; ++k) {
            const int hw = kDiamond - std::abs(k);
            // Each line of the diamond drops its old leftmost column and gains a new rightmost
            // one. change skips lines outside the picture, so total() counts only pixels inside
            // it.
            if (x - 1 - hw >= 0)
                change(x - 1 - hw, m_iRow + k, -1);
            if (x + hw < m_iWidth)
                change(x + hw, m_iRow + k, 1);
        }
    }

    // The first level in 0..254, from level from on, whose running count
    // (counted from 0) exceeds target; -1 if none.
    int firstAbove(int64_t target, int from, int64_t *running) const
    {
        // running carries over between calls, so a second search continues the same count. Level
        // 255 is never summed, so a window of pure white returns -1.
        for (int m = from; m <= 254; ++m) {
            *running += m_aCount[m];
            if (*running > target)
                return m;
        }
        return -1;
    }

    int total() const { return m_iTotal; }

private:
    void change(int x, int y, int delta)
    {
        if (y < 0 || y >= m_iHeight)
            return;
        m_aCount[localLevel(MP_rgbAt(m_pRgb, m_iWidth, x, y))] += delta;
        m_iTotal += delta;
    }

    const uint16_t *m_pRgb;
    int m_iWidth;
    int m_iHeight;
    int m_iRow = 0;
    int m_iTotal = 0;
    std::array<int, 256> m_aCount{};
};

// trunc(m / 255 x 255) as the single-precision steps give it (m or m - 1);
// index 256 stands for a level not found (1.0).
std::array<int, 257> levelThresholds()
{
    std::array<int, 257> t{};
    for (int m = 0; m < 256; ++m)
        t[m] = static_cast<int>(static_cast<float>(m) * 0.003921569f * 255.0f);
    t[256] = static_cast<int>(1.0f * 255.0f);
    return t;
}

uint8_t classifyLocal(int v, int loThreshold, int hiThreshold)
{
    // Levels above 247 or at most 8 stay undecided, which keeps near-white and near-black pixels
    // out of the comparison.
    if (v > hiThreshold && v <= 247)
        return kBright;
    if (v < loThreshold && v > 8)
        return kDark;
    return kUndecided;
}

struct BlockCount
{
    int m_iTotal = 0;
    int m_iMismatch = 0;
    int m_iIgnored = 0;
};

BlockCount countBlock(const uint8_t *reference, const uint8_t *bitmap, int w, int x0, int y0, int x1, int y1)
{
    BlockCount c;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const int64_t i = MP_pixelIndex(w, x, y);
            const uint8_t r = reference[i];
            const uint8_t p = bitmap[i];
            ++c.m_iTotal;
            // A pixel undecided on either side always counts as ignored, never as a mismatch.
            if (r == kUndecided || p == kUndecided)
                c.m_iIgnored += (r != p || r == kUndecided) ? 1 : 0;
            else if (r != p)
                ++c.m_iMismatch;
        }
    }
    return c;
}

void markUndecided(uint8_t *bitmap, int w, int x0, int y0, int x1, int y1)
{
    for (int y = y0; y < y1; ++y)
        std::memset(bitmap + MP_pixelIndex(w, x0, y), kUndecided, static_cast<size_t>(x1 - x0));
}

// One stroke with its panorama copies (one width left and right).
void paintStroke(int w, int h, int16_t *map, float cx, float cy, float radius, float strength, bool panorama)
{
    // This always uses the disc brush. The panorama copies let a stroke near one side also reach
    // the opposite side, and the brush clips whatever falls outside.
    MP_BrushPaintWithType(0, w, h, map, cx, cy, radius, strength);
    if (panorama) {
        MP_BrushPaintWithType(0, w, h, map, cx + static_cast<float>(w), cy, radius, strength);
        MP_BrushPaintWithType(0, w, h, map, cx - static_cast<float>(w), cy, radius, strength);
    }
}

} // namespace

int MP_convertToDeGhostMTB(const uint16_t *rgb, uint8_t *bitmap, int w, int h, float *f45, float *f55)
{
    if (rgb == nullptr || bitmap == nullptr || w <= 0 || h <= 0) {
        writeFractions(DeGhostFractions{}, f45, f55);
        return 0;
    }
    const DeGhostFractions f = globalFractions(rgb, w, h);
    // Bins above b55 become bright, bins below b45 dark, and bins b45..b55 inclusive undecided.
    const int b45 = static_cast<int>(f.m_f45 * 16383.0f);
    const int b55 = static_cast<int>(16383.0f * f.m_f55);
    std::array<uint8_t, kBins> table;
    for (int bin = 0; bin < kBins; ++bin)
        table[bin] = bin > b55 ? kBright : (bin < b45 ? kDark : kUndecided);
    const int64_t pixels = static_cast<int64_t>(w) * h;
    for (int64_t i = 0; i < pixels; ++i)
        bitmap[i] = table[MP_mtbBin(rgb + i * 3)];
    writeFractions(f, f45, f55);
    return 0;
}

int MP_convertToDeGhostMTBlocal(const uint16_t *rgb, uint8_t *bitmap, int w, int h, float *f45,
                                float *f55)
{
    if (rgb == nullptr || bitmap == nullptr || w <= 0 || h <= 0) {
        writeFractions(DeGhostFractions{}, f45, f55);
        return 0;
    }
    writeFractions(globalFractions(rgb, w, h), f45, f55);
    const std::array<int, 257> thresholds = levelThresholds();
    DiamondHistogram diamond(rgb, w, h);
    for (int y = 0; y < h; ++y) {
        diamond.startRow(y);
        for (int x = 0; x < w; ++x) {
            if (x > 0)
                diamond.moveTo(x);
            const int t = diamond.total();
            int64_t running = 0;
            // For a 113-pixel window the targets are 50 and 62. lo is the first level whose
            // running count passes 50, and hi resumes the same count from lo + 1 unless lo already
            // passed 62.
            const int lo = diamond.firstAbove((45 * t) / 100, 0, &running);
            int hi = -1;
            if (lo >= 0) {
                hi = (running > (55 * t) / 100) ? lo : diamond.firstAbove((55 * t) / 100, lo + 1, &running);
            }
            // A missing level becomes index 256, which is threshold 255. No level exceeds that, so
            // no pixel turns bright; when lo is missing too, levels 9..254 turn dark.
            const int loIndex = lo < 0 ? 256 : lo;
            const int hiIndex = lo < 0 || hi < 0 ? 256 : hi;
            bitmap[MP_pixelIndex(w, x, y)] =
                classifyLocal(localLevel(MP_rgbAt(rgb, w, x, y)), thresholds[loIndex], thresholds[hiIndex]);
        }
    }
    return 0;
}

int MP_CalcDeGhost(int w, int h, int otherW, int otherH, const uint16_t *picture,
                   const uint8_t *referenceBitmap, float strength, int16_t *map, int16_t *otherMap)
{
    if (picture == nullptr || referenceBitmap == nullptr || map == nullptr || w <= 0 || h <= 0)
        return 0;
    MP_HeapArray<uint8_t> bitmap = MP_analysisArray<uint8_t>(static_cast<int64_t>(w) * h);
    // This returns -1 only when memory runs out; missing input already returned 0 above.
    if (!bitmap)
        return -1;
    float f45 = 0.0f;
    float f55 = 1.0f;
    const bool local = MP_UI_GetDeGhostLocalMode() != 0;
    if (local)
        MP_convertToDeGhostMTBlocal(picture, bitmap.get(), w, h, &f45, &f55);
    else
        MP_convertToDeGhostMTB(picture, bitmap.get(), w, h, &f45, &f55);
    // Fractions within 0.02 of 0 or 1, the defaults included, end the call without painting
    // anything.
    if (f45 <= 0.02f || f45 >= 0.98f || f55 <= 0.02f || f55 >= 0.98f)
        return 0;
    const float threshold = local ? 0.18f : 0.15f;
    const bool panorama = MP_UI_GetPainterPanoramaMode() == 1;
    const float scaling = MP_UI_GetPreviewScalingFactor();

    bool marked = false;
    // Block sizes run from 16 down to 4 in steps of 2. Marked blocks are set undecided, so finer
    // passes count those pixels as ignored and skip a sub-block that lies at least 67 % inside a
    // marked area.
    for (int b = 16; b >= 4; b -= 2) {
        // The radius is (b / 16)^0.8 x 36: 36 for b 16 and about 11.9 for b 4.
        const float radius = std::pow(0.0625f * static_cast<float>(b), 0.8f) * 36.0f;
        for (int y0 = 0; y0 < h; y0 += b) {
            for (int x0 = 0; x0 < w; x0 += b) {
                const int x1 = std::min(w, x0 + b);
                const int y1 = std::min(h, y0 + b);
                const BlockCount c = countBlock(referenceBitmap, bitmap.get(), w, x0, y0, x1, y1);
                if (c.m_iTotal <= 0)
                    continue;
                const float mismatch = static_cast<float>(c.m_iMismatch) / static_cast<float>(c.m_iTotal);
                const float ignored = static_cast<float>(c.m_iIgnored) / static_cast<float>(c.m_iTotal);
                if (!(mismatch > threshold && ignored < 0.67f))
                    continue;
                marked = true;
                markUndecided(bitmap.get(), w, x0, y0, x1, y1);
                // The stroke is negative and scales with the fourth root of the mismatch share:
                // strength 1 and share 0.25 give about -0.71.
                const float s = -strength * std::sqrt(std::sqrt(mismatch));
                // Edge blocks cut short by the picture are still centred at x0 + b / 2.
                const float cx = static_cast<float>(x0 + b / 2);
                const float cy = static_cast<float>(y0 + b / 2);
                paintStroke(w, h, map, cx, cy, radius, s, panorama);
                // The other map gets the same stroke in its own coordinates, divided by the
                // preview scaling factor. The brush leaves a null otherMap alone.
                paintStroke(otherW, otherH, otherMap, cx / scaling, cy / scaling, radius / scaling, s, panorama);
            }
        }
    }
    return marked ? 1 : 0;
}

void MP_task_CalcDeGhostSumManualWeights(TaskFuncParams params)
{
    const MP_DeGhostSumArgs &a = *static_cast<const MP_DeGhostSumArgs *>(params.shared);
    if (a.m_pOutput == nullptr)
        return;
    const bool anyMap = a.m_iMapCount > 0 && a.m_pMaps != nullptr && a.m_pMaps[0] != nullptr;
    // Each task covers lines y0..y1 - 1 and writes only those lines of the output.
    for (int y = params.y0; y < params.y1; ++y) {
        for (int x = 0; x < a.m_iWidth; ++x) {
            const int64_t i = MP_pixelIndex(a.m_iWidth, x, y);
            if (!anyMap) {
                a.m_pOutput[i] = 0;
                continue;
            }
            // Positive values keep only the largest, and negative ones add half their magnitude.
            // The output is the sum capped at 32767 minus the largest, floored at 0: -1000, -400
            // and 300 give 500 + 200 - 300 = 400.
            int largest = 0;
            int sum = 0;
            for (int k = 0; k < a.m_iMapCount; ++k) {
                if (a.m_pMaps[k] == nullptr)
                    continue;
                const int v = a.m_pMaps[k][i];
                if (v >= 0)
                    largest = std::max(largest, v);
                else
                    sum += (-v) >> 1;
            }
            a.m_pOutput[i] = static_cast<int16_t>(std::max(0, std::min(sum, 32767) - largest));
        }
    }
}

void MP_task_CalcDeGhostLuminanceBalnce(TaskFuncParams params)
{
    const MP_DeGhostBalanceArgs &a = *static_cast<const MP_DeGhostBalanceArgs *>(params.shared);
    if (a.m_pPicture == nullptr || a.m_pReference == nullptr || a.m_pMap == nullptr)
        return;
    for (int y = params.y0; y < params.y1; ++y) {
        for (int x = 0; x < a.m_iWidth; ++x) {
            const int64_t i = MP_pixelIndex(a.m_iWidth, x, y);
            uint16_t *p = a.m_pPicture + i * 3;
            const int sum = MP_channelSum(p);
            // Black pixels are left as they are, which avoids a zero divisor.
            if (sum == 0)
                continue;
            const float l = static_cast<float>(a.m_pMap[i]) / 16383.0f;
            const float q = static_cast<float>(MP_channelSum(a.m_pReference + i * 3)) / static_cast<float>(sum);
            // The factor moves from 1 toward the ratio of reference to picture channel sums as l =
            // map / 16383 rises, and it is the full ratio above 1: l 0.5 and ratio 2 give 1.5.
            const float factor = l > 1.0f ? q : q * l + (1.0f - l);
            for (int c = 0; c < 3; ++c) {
                const float v = static_cast<float>(p[c]) * factor;
                p[c] = static_cast<uint16_t>(v > 65535.0f ? 65535 : (v > 0.0f ? static_cast<int>(v) : 0));
            }
        }
    }
}

int MP_CalcDeGhostLuminanceBalance()
{
    return 0;
}
