// Single-picture estimators, the re-exposure and the exposure optimiser.
#include "engine/analysis/estimators.h"

#include "engine/MP_calc.h"
#include "engine/MP_params.h"
#include "engine/analysis/analysis_common.h"
#include "engine/analysis/estimator_windows.h"
#include "engine/imaging/stats.h"
#include "engine/imaging/zoom.h"
#include "engine/kernelthreads.h"
#include "platform/log.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Scales a channel sum of three values down to a channel mean; it is 0.33333 rather than an exact
// third, so means come out a hair low.
constexpr float kThird = 0.33333f;
// One entry per 16-bit value, so table[source[i]] always stays inside the table.
constexpr int kReExposeTableSize = 65536;

// Every estimator checks this before reading; when it fails, the result keeps its initial 0.
bool hasPixels(int w, int h, const uint16_t *picture)
{
    return picture != nullptr && w > 0 && h > 0;
}

// ---------------------------------------------------------------------------
// Re-exposure table
// ---------------------------------------------------------------------------

float reExposeExponent(const MP_Params &params)
{
    // Example: p[0][0] = 0.5 and p[1][0] = 0.25 gives (1.25 / 1)^1.3 ≈ 1.337, which darkens values
    // below 1. p[1][0] above 1.5 makes the base negative and pow returns NaN. p[0][0] = 1.5 makes
    // the divisor 0. isUsableExponent rejects both results.
    return std::pow(1.5f - params.p[1][0], 1.3f) / std::pow(1.5f - params.p[0][0], 1.3f);
}

// entry i = trunc(powf(i / 65535, e) x 65535); e is finite and not negative.
void buildReExposeTable(float e, uint16_t *table)
{
    // Entry 0 is pow(0, e): for e = 0 that is 1, so black maps to 65535; for any other e it maps
    // to 0.
    table[0] = static_cast<uint16_t>(MP_clampInt(static_cast<int>(std::pow(0.0f, e) * 65535.0f), 0, 65535));
    for (int i = 1; i < kReExposeTableSize; ++i) {
        // Example for e = 2 and i = 32768: (0.500008)^2 x 65535 ≈ 16384.5, which truncates to
        // 16384.
        const float v = std::pow(static_cast<float>(i) * MP_INV65535, e) * 65535.0f;
        // With e >= 0 and i <= 65535, v never exceeds 65535, so the clamp only guards the
        // conversion.
        table[i] = static_cast<uint16_t>(MP_clampInt(static_cast<int>(v), 0, 65535));
    }
}

// Each value is read before it is written at the same index, so source and target may be one
// buffer.
void applyTable(const uint16_t *table, const uint16_t *source, uint16_t *target, int w, int h)
{
    // w x h x 3 is counted in 64 bits, so large pictures do not overflow int.
    const int64_t values = static_cast<int64_t>(w) * h * 3;
    for (int64_t i = 0; i < values; ++i)
        target[i] = table[source[i]];
}

// NaN, infinity and negative exponents are refused; callers then leave the picture untouched.
bool isUsableExponent(float e)
{
    return std::isfinite(e) && e >= 0.0f;
}

// ---------------------------------------------------------------------------
// Optimiser
// ---------------------------------------------------------------------------

// The parameter of one trial: pos / 128 above or below neutral, toward target.
float trialParameter(int pos, float current, float target)
{
    // pos 64 gives 1.0 when brightening and 0.0 when darkening; pos 32 gives 0.75 or 0.25. When
    // target equals current, the trial is always neutral.
    if (target > current)
        return 0.5f + static_cast<float>(pos) / 128.0f;
    if (target < current)
        return 0.5f - static_cast<float>(pos) / 128.0f;
    return 0.5f;
}

float exponentOfParameter(float parameter)
{
    // Fixing p[0][0] at 0.5 makes the divisor 1, so e = (1.5 - parameter)^1.3. For example,
    // parameter 1.0 gives 0.5^1.3 ≈ 0.41, which brightens.
    MP_Params params{};
    params.p[0][0] = 0.5f;
    params.p[1][0] = parameter;
    return reExposeExponent(params);
}

// Reexposes one picture in place with the table of parameter.
void reExposeInPlace(uint16_t *table, float parameter, uint16_t *picture, int w, int h)
{
    // The table is only scratch memory that the caller owns. It is rebuilt on every call.
    const float e = exponentOfParameter(parameter);
    // The neutral exponent is skipped, so a neutral trial costs nothing and loses no precision.
    if (!isUsableExponent(e) || e == 1.0f || !hasPixels(w, h, picture))
        return;
    buildReExposeTable(e, table);
    applyTable(table, picture, picture, w, h);
}

} // namespace

float MP_meanMaskResponse(double sum, int64_t a, int64_t b)
{
    // Both factors must be positive. Otherwise a small picture would give a zero or negative
    // divisor.
    if (a <= 0 || b <= 0)
        return 0.0f;
    // 1.2533141 is sqrt(pi/2). a x b is multiplied in 64 bits before the float conversion.
    return static_cast<float>(sum) * kThird * MP_INV65535 * 1.2533141f / static_cast<float>(a * b);
}

// ---------------------------------------------------------------------------
// Estimators
// ---------------------------------------------------------------------------

float MP_UI_CalcOptimizeGammaValue(int w, int h, const uint16_t *picture)
{
    // The start time is used only for the log line.
    const double t0 = MP_UI_GetActualTime();
    float result = 0.0f;
    if (hasPixels(w, h, picture)) {
        int64_t sum = 0;
        for (int y = 0; y < h; y += 2)
            for (int x = 0; x < w; x += 2)
                sum += MP_channelSum(MP_rgbAt(picture, w, x, y));
        // This approximates the sample count; odd sizes are undercounted. For w = h = 3 there are
        // 4 samples but the divisor is (1 x 3) / 2 = 1. For w = 1 the divisor is 0, so the result
        // stays 0.
        const int64_t divisor = (static_cast<int64_t>(w / 2) * h) / 2;
        if (divisor > 0)
            result = static_cast<float>(sum) * kThird * MP_INV65535 / static_cast<float>(divisor);
    }
    if (MP_estimateLogging())
        PL_Log("%11.4f ms Estimate Gamma - %f", MP_UI_CalcTimeDifference(t0), result);
    return result;
}

float MP_UI_CalcOptimizeColorValue(int w, int h, const uint16_t *picture)
{
    const double t0 = MP_UI_GetActualTime();
    float result = 0.0f;
    if (hasPixels(w, h, picture)) {
        double sum = 0.0;
        for (int y = 0; y < h; y += 3) {
            for (int x = 0; x < w; x += 3) {
                const uint16_t *p = MP_rgbAt(picture, w, x, y);
                // Example: p = (300, 600, 900) gives sum 1800, m ≈ 599.99 and mi = 599. The spread
                // is 299 + 1 + 301 = 601, and its relative value is about 1.0017.
                const float m = static_cast<float>(MP_channelSum(p)) * kThird;
                const int mi = static_cast<int>(m);
                const int spread = std::abs(mi - p[0]) + std::abs(mi - p[1]) + std::abs(mi - p[2]);
                // The 0.001 keeps a black pixel from dividing by zero.
                sum += static_cast<float>(spread) * (1.0f / (m + 0.001f));
            }
        }
        // About one sample per 3 x 3 cell. Pictures under 9 pixels give 0.
        const int64_t divisor = (static_cast<int64_t>(w) * h) / 9;
        if (divisor > 0)
            result = kThird * static_cast<float>(sum) / static_cast<float>(divisor);
    }
    if (MP_estimateLogging())
        PL_Log("%11.4f ms Estimate Color - %f", MP_UI_CalcTimeDifference(t0), result);
    return result;
}

float MP_UI_CalcOptimizeSharpenValue(int w, int h, int step, const uint16_t *picture)
{
    const double t0 = MP_UI_GetActualTime();
    float result = 0.0f;
    if (hasPixels(w, h, picture)) {
        const int64_t stride = static_cast<int64_t>(w) * 3;
        int64_t sum = 0;
        // A step below 1 is treated as 1. Example for the divisor: w = h = 100 gives (98 / 3 - 2)
        // = 30 and (98 / 3 x 6 - 12) = 180.
        MP_forEachStepWindow(w, h, step < 1 ? 1 : step, picture,
                             [&](const uint16_t *c) { sum += MP_laplaceResponse(c, stride); });
        // The divisor counts windows of step 3 whatever the step.
        result = MP_meanMaskResponse(static_cast<double>(sum), (h - 2) / 3 - 2, (w - 2) / 3 * 6 - 12);
    }
    if (MP_estimateLogging())
        PL_Log("%11.4f ms Estimate Sharpen - %f", MP_UI_CalcTimeDifference(t0), result);
    return result;
}

float MP_UI_CalcOptimizeDeNoiseValue(int w, int h, const uint16_t *picture, int step)
{
    const double t0 = MP_UI_GetActualTime();
    // The step is clamped before the divisor uses it, so the divisor never divides by 0.
    if (step < 1)
        step = 1;
    float e = 0.0f;
    if (hasPixels(w, h, picture)) {
        const int64_t stride = static_cast<int64_t>(w) * 3;
        int64_t sum = 0;
        MP_forEachStepWindow(w, h, step, picture,
                             [&](const uint16_t *c) { sum += MP_immerkaerResponse(c, stride); });
        // Example: w = h = 102 and step 1 give 6 x 100 - 12 = 588 and 100 - 2 = 98.
        e = MP_meanMaskResponse(static_cast<double>(sum), 6 * ((w - 2) / step) - 12, (h - 2) / step - 2);
    }
    if (MP_estimateLogging())
        PL_Log("%11.4f ms Estimate DeNoise - %f", MP_UI_CalcTimeDifference(t0), e);
    // The log shows the unscaled value; callers get ten times it.
    return e * 10.0f;
}

float MP_UI_CalcOptimizeContrastValue(int w, int h, const uint16_t *picture)
{
    const double t0 = MP_UI_GetActualTime();
    float result = 0.0f;
    if (hasPixels(w, h, picture)) {
        // This guards the shared buffer from MP_UpdateBuffer until the end of the block.
        MP_EngineLock lock;
        float fw = static_cast<float>(w);
        float fh = static_cast<float>(h);
        // Each round shrinks the area by 0.9025. Example: 1000 x 1000 needs 9 rounds, ending near
        // 630 x 630 ≈ 397000 pixels.
        while (fw * fh > 400000.0f) {
            fw *= 0.95f;
            fh *= 0.95f;
        }
        // Each side is kept at least 1 pixel.
        const int rw = static_cast<int>(fw) < 1 ? 1 : static_cast<int>(fw);
        const int rh = static_cast<int>(fh) < 1 ? 1 : static_cast<int>(fh);
        // 6 bytes per pixel, three 16-bit channels.
        auto *scaled = static_cast<uint16_t *>(MP_UpdateBuffer(static_cast<int64_t>(rw) * rh * 6));
        if (scaled == nullptr) {
            result = 0.01f;
        } else {
            MP_UI_zoomPreviewPicture(picture, scaled, static_cast<float>(rw), static_cast<float>(rh),
                                     static_cast<float>(rw), static_cast<float>(w),
                                     static_cast<float>(h), 0.0f, 0.0f, static_cast<float>(w),
                                     static_cast<float>(h));
            const int64_t stride = static_cast<int64_t>(rw) * 3;
            int64_t sum = 0;
            // Every interior pixel of the scaled copy is a window centre, with no stepping.
            for (int y = 1; y + 1 < rh; ++y)
                for (int x = 1; x + 1 < rw; ++x)
                    sum += MP_immerkaerResponse(MP_rgbAt(scaled, rw, x, y), stride);
            // A scaled height of 4 or less, or a width of 4 or less, gives 0.
            result = MP_meanMaskResponse(static_cast<double>(sum), rh - 4, 6 * rw - 24);
        }
    }
    if (MP_estimateLogging())
        PL_Log("%11.4f ms Estimate Contrast - %f", MP_UI_CalcTimeDifference(t0), result);
    return result;
}

float MP_UI_CalcDetailValue(int w, int h, const uint16_t *picture, int step)
{
    const double t0 = MP_UI_GetActualTime();
    double d = 0.0;
    double l = 0.0;
    if (hasPixels(w, h, picture)) {
        const int64_t stride = static_cast<int64_t>(w) * 3;
        int64_t sum = 0;
        int64_t centres = 0;
        int64_t n = 0;
        MP_forEachStepWindow(w, h, step < 1 ? 1 : step, picture, [&](const uint16_t *c) {
            sum += MP_immerkaerResponse(c, stride);
            centres += MP_channelSum(c);
            ++n;
        });
        // 196605 is 3 x 65535, so the sum is measured against the channel-sum range.
        d = static_cast<double>(sum) / 196605.0;
        l = static_cast<double>(centres) / 3.0 / 65535.0;
        // The division happens only when at least one window was visited. With no windows, both
        // sums are still 0.
        if (n >= 1) {
            d /= static_cast<double>(n);
            l /= static_cast<double>(n);
        }
    }
    const float fd = static_cast<float>(d);
    const float fl = static_cast<float>(l);
    // This line is logged whatever the logging switch says. The last figure divides d by 1 - |0.5
    // - l|; for example, l = 0.2 gives 0.7. Only fd is returned.
    PL_Log("%11.4f ms MP_UI_CalcDetailValue - %f L:%f -> %f", MP_UI_CalcTimeDifference(t0), fd, fl,
           fd / (0.5f - std::fabs(0.5f - fl) + 0.5f));
    return fd;
}

// ---------------------------------------------------------------------------
// Re-exposure and optimiser
// ---------------------------------------------------------------------------

int32_t MP_calcOptimizeReExposePicture(int32_t w, int32_t h, uint16_t *source, uint16_t *target,
                                       int32_t bytesIn, int32_t bytesOut, MP_Params *params)
{
    // Only RGB16, 6 bytes per pixel, is accepted on both sides.
    if (source == nullptr || target == nullptr || params == nullptr || bytesIn != 6 || bytesOut != 6)
        return -2;
    const float e = reExposeExponent(*params);
    if (!isUsableExponent(e) || w < 1 || h < 1)
        return 0;
    // The neutral exponent leaves the picture as it is: the table would lose
    // one step on some values (i / 65535 x 65535 falls just below i).
    if (e == 1.0f) {
        // memcpy is skipped for one shared buffer, since copying a buffer onto itself is not
        // allowed.
        if (target != source)
            std::memcpy(target, source, static_cast<size_t>(w) * static_cast<size_t>(h) * 6);
        return 0;
    }
    // Each call allocates its own table, so calls on several threads share no state.
    MP_HeapArray<uint16_t> table = MP_analysisArray<uint16_t>(kReExposeTableSize);
    if (!table)
        return -1;
    buildReExposeTable(e, table.get());
    applyTable(table.get(), source, target, w, h);
    return 0;
}

int MP_UI_OptimizeSingleExpose(int w, int h, int pw, int ph, uint16_t *full, float current,
                               float target, uint16_t *preview)
{
    if (full == nullptr || preview == nullptr)
        return -2;
    // A quarter of the preview size, at least 2 x 2. For example, pw = 10 gives 2.
    const int qw = pw / 4 > 2 ? pw / 4 : 2;
    const int qh = ph / 4 > 2 ? ph / 4 : 2;
    const int64_t values = static_cast<int64_t>(qw) * qh * 3;
    MP_HeapArray<uint16_t> base = MP_analysisArray<uint16_t>(values, true);
    MP_HeapArray<uint16_t> work = MP_analysisArray<uint16_t>(values);
    MP_HeapArray<uint16_t> table = MP_analysisArray<uint16_t>(kReExposeTableSize);
    if (!base || !work || !table)
        return -1;
    // The preview is scaled once. Each trial starts from a fresh copy of base.
    MP_UI_zoomPreviewPicture(preview, base.get(), static_cast<float>(qw), static_cast<float>(qh),
                             static_cast<float>(qw), static_cast<float>(pw), static_cast<float>(ph),
                             0.0f, 0.0f, static_cast<float>(pw), static_cast<float>(ph));

    // best starts at current, so a trial is adopted only if it lands closer to target than no
    // change. bestParam 0.5 means neutral.
    float best = current;
    float bestParam = 0.5f;
    // step halves 64, 32, 16, 8, 4, 2, 1 and then becomes 0, which ends the loop after the seventh
    // trial. A difference within 0.001 ends it sooner, and one that starts within 0.001 runs no
    // trial.
    int step = 64;
    int pos = 64;
    float diff = current - target;
    while (std::fabs(diff) > 0.001f) {
        std::memcpy(work.get(), base.get(), static_cast<size_t>(values) * sizeof(uint16_t));
        const float parameter = trialParameter(pos, current, target);
        reExposeInPlace(table.get(), parameter, work.get(), qw, qh);
        const float l = MP_UI_GetAverageLuminanceFull(work.get(), static_cast<float>(qw),
                                                      static_cast<float>(qh));
        diff = l - target;
        if (std::fabs(best - target) > std::fabs(diff)) {
            best = l;
            bestParam = parameter;
        }
        // If the trial reached or passed target, the step is negated. When brightening, pos then
        // drops: for example, trial 1 at pos 64 overshoots, so pos becomes 32. When darkening, pos
        // then rises and darkens more.
        step = std::abs(step) == 1 ? 0 : std::abs(step) / 2;
        if (l >= target)
            step = -step;
        pos = current > target ? pos - step : pos + step;
        if (step == 0)
            break;
    }
    // Full and preview change only when some trial beat current. Otherwise nothing is written.
    if (bestParam != 0.5f) {
        reExposeInPlace(table.get(), bestParam, full, w, h);
        reExposeInPlace(table.get(), bestParam, preview, pw, ph);
    }
    return 0;
}
