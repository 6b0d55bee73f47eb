// Exposure preparation: the import's combined pre-pass (luminance denoising,
// dark areas, white balance and colour space in one pass), the colour-space
// conversion alone in fixed point, and the two re-exposures through a power
// curve. None of them reports progress.

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/MP_kernelframe.h"
#include "engine/kernels/colour.h"
#include "engine/kernels/smallfilter.h"
#include "engine/kernels/neighbourhood.h"
#include "engine/kernelthreads.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

// Rows of the preparation kernels.
constexpr int ROW_DENOISE = 0;     // pre-pass: denoise strength, below 0 off
constexpr int ROW_DARK_AREAS = 1;  // pre-pass: dark-area amount
constexpr int ROW_WHITE = 2;       // pre-pass: white values w0, w1, w2
constexpr int ROW_MATRIX_IN = 3;   // RGB -> XYZ, row-major
constexpr int ROW_MATRIX_OUT = 4;  // XYZ -> RGB
constexpr int ROW_EXPOSURE_NOW = 0;
constexpr int ROW_EXPOSURE_WANTED = 1;

// Each colour matrix is nine floats of one row, read row by row: entry 3 i + j is row i, column j.
constexpr int MATRIX_SIZE = 9;

// The fixed-point conversion: coefficients in 1/1024, limited so that the 64-bit
// sums cannot overflow whatever a row holds (real matrices stay far below).
constexpr float FIXED_ONE = 1024.0f;
// The largest coefficient magnitude in fixed point, 1024 x 1024, so a real coefficient counts up
// to 1024. With channels up to 65535 and three terms per row, the first sums stay near 2^38 and
// the second near 2^52, both inside int64.
constexpr float FIXED_LIMIT = 1048576.0f;
// The two shifts together remove 2^20 = 1024 x 1024. After the first one the XYZ values keep a
// factor of 1024 / 256 = 4, which the second shift of 2^12 = 4 x 1024 takes off. With identity
// matrices (diagonal 1024), r = 1000 gives XYZ 4000 and then 4000 x 1024 >> 12 = 1000.
constexpr int FIXED_SHIFT_IN = 8;
constexpr int FIXED_SHIFT_OUT = 12;

// Re-exposure: the exponent of the exposure values' distance from 1.5.
constexpr float REEXPOSE_CENTRE = 1.5f;
// The table exponent is k = (1.5 - wanted)^1.3 / (1.5 - now)^1.3, so equal exposure values give k
// = 1 and an unchanged picture. For now 0.5 and wanted 0.25, k = 1.25^1.3 ≈ 1.34, which darkens.
constexpr float REEXPOSE_POWER = 1.3f;

// Added to a luminance before it is used as a base or divisor.
constexpr float LUMINANCE_EPSILON = 0.001f;
// The white factors are o - w_i, with o the mean of the three white values plus 1. For example, w
// = (0.3, 0, -0.3) gives o = 1 and factors (0.7, 1, 1.3), while three equal values give factors of
// 1.
constexpr float WHITE_MEAN = 0.33333f;

// Any nonzero result stops the entry: stopResult passes a negative one on and turns a positive one
// into 0.
int entryCheck(int32_t width, int32_t height, const uint16_t *source, const uint16_t *dest,
               const MP_Params *params, int32_t outBPP = MP_RGB16_BYTES)
{
    return MP_checkKernelCall(width, height, source, dest, params, outBPP);
}

// An entry's result for a check that stops it: -2, or 0 for an empty picture.
int32_t stopResult(int check)
{
    return check < 0 ? check : 0;
}

// ===========================================================================
// Re-exposure to a new exposure value
// ===========================================================================

struct ReExposeArgs
{
    int m_iWidth = 0;
    const uint16_t *m_pSource = nullptr;
    uint16_t *m_pDest = nullptr;
    // The 16-bit lookup table, indexed by every channel value. The entry owns it, and it must
    // outlast both passes.
    uint16_t *m_pTable = nullptr;
    float m_fExponent = 1.0f;
};

// Entry i: floor((i x (1/65535) in float) ^ k x 65535), the power in double.
void MP_TaskPre1_calcPixelReExposePicture(TaskFuncParams task)
{
    const ReExposeArgs &a = MP_argsOf<ReExposeArgs>(task);
    const double k = a.m_fExponent;
    for (int i = task.y0; i < task.y1; ++i) {
        // For example, k = 2 and i = 32768 give 0.5000076^2 x 65535 ≈ 16384.25, which is floored
        // to 16384.
        const double v = std::floor(std::pow((double)((float)i * MP_INV65535), k) * 65535.0);
        a.m_pTable[i] = (uint16_t)std::clamp(v, 0.0, 65535.0);
    }
}

// Every channel value through the 16-bit table.
void MP_Task_calcPixelReExposePicture(TaskFuncParams task)
{
    const ReExposeArgs &a = MP_argsOf<ReExposeArgs>(task);
    // Rows y0..y1 cover a contiguous channel range, so bands never overlap. Each element reads
    // only its own index, so source and dest may be the same buffer.
    const size_t first = (size_t)task.y0 * a.m_iWidth * 3;
    const size_t end = (size_t)task.y1 * a.m_iWidth * 3;
    for (size_t i = first; i < end; ++i)
        a.m_pDest[i] = a.m_pTable[a.m_pSource[i]];
}

// ===========================================================================
// Synthetic exposure
// ===========================================================================

struct SyntheticArgs
{
    int m_iWidth = 0;
    const uint16_t *m_pSource = nullptr;
    uint16_t *m_pDest = nullptr;
    float m_fExponent = 1.0f; // t
    float m_fOffset = 0.0f;   // o
};

// MP_temp_table[i] = (i/65535)^(t - 1).
void MP_TaskPre1_calcPixelSyntheticExposePicture(TaskFuncParams task)
{
    // This fills the shared MP_temp_table, so it must run before the worker that reads it.
    // Multiplying the channels by lum^(t - 1) brings a luminance that is linear in the channels to
    // about lum^t, with the channel ratios kept.
    const float e = MP_argsOf<SyntheticArgs>(task).m_fExponent - 1.0f;
    for (int i = task.y0; i < task.y1; ++i)
        MP_temp_table[i] = MP_pow((float)i * MP_INV65535, e);
}

// Each channel x f + o, with f the table at the pixel's luminance (+ 0.001).
// A brighter result is capped at 1 and a darker one floored at 0; the write
// limits both ends.
void MP_Task_calcPixelSyntheticExposePicture(TaskFuncParams task)
{
    const SyntheticArgs &a = MP_argsOf<SyntheticArgs>(task);
    const MP_Params *params = task.params;
    for (int y = task.y0; y < task.y1; ++y) {
        const uint16_t *s = a.m_pSource + (size_t)y * a.m_iWidth * 3;
        uint16_t *d = a.m_pDest + (size_t)y * a.m_iWidth * 3;
        for (int x = 0; x < a.m_iWidth; ++x, s += 3, d += 3) {
            const float c[3] = {MP_readChannel(s[0]), MP_readChannel(s[1]), MP_readChannel(s[2])};
            // The epsilon keeps the table index at 0.001 x 65535 ≈ 65 or more for a non-negative
            // luminance, away from the entries nearest 0, where a negative exponent gives the
            // largest factors.
            const float lum = MP_lumOf(params, c[0], c[1], c[2]) + LUMINANCE_EPSILON;
            const float f = MP_temp_table[MP_clampTableIndex(lum * 65535.0f)];
            for (int i = 0; i < 3; ++i)
                d[i] = MP_writeChannel(c[i] * f + a.m_fOffset);
        }
    }
}

// ===========================================================================
// Colour-space conversion in fixed point
// ===========================================================================

struct ColorSpaceArgs
{
    int m_iWidth = 0;
    const uint16_t *m_pSource = nullptr;
    uint16_t *m_pDest = nullptr;
    // The nine coefficients of each matrix are converted once at the entry, so the workers do
    // integer arithmetic only.
    int64_t m_iIn[MATRIX_SIZE] = {};
    int64_t m_iOut[MATRIX_SIZE] = {};
};

// trunc(coefficient x 1024), NaN as 0.
int64_t fixedCoefficient(float coefficient)
{
    // For example, 0.4124 becomes trunc(422.3) = 422, while 2000 (2048000 in fixed point) is
    // limited to 1048576.
    const float v = coefficient * FIXED_ONE;
    if (!(std::fabs(v) <= FIXED_LIMIT))
        return v > 0.0f ? (int64_t)FIXED_LIMIT : (v < 0.0f ? -(int64_t)FIXED_LIMIT : 0);
    return (int64_t)v;
}

inline uint16_t limit16(int64_t v)
{
    // Negative sums from negative coefficients become 0.
    return (uint16_t)std::clamp<int64_t>(v, 0, 65535);
}

void MP_Task_calcPixelColorSpaceConversion(TaskFuncParams task)
{
    const ColorSpaceArgs &a = MP_argsOf<ColorSpaceArgs>(task);
    const int64_t *m1 = a.m_iIn;
    const int64_t *m2 = a.m_iOut;
    for (int y = task.y0; y < task.y1; ++y) {
        const uint16_t *s = a.m_pSource + (size_t)y * a.m_iWidth * 3;
        uint16_t *d = a.m_pDest + (size_t)y * a.m_iWidth * 3;
        for (int x = 0; x < a.m_iWidth; ++x, s += 3, d += 3) {
            const int64_t r = s[0];
            const int64_t g = s[1];
            const int64_t b = s[2];
            int64_t xyz[3];
            for (int i = 0; i < 3; ++i)
                xyz[i] = (m1[3 * i] * r + m1[3 * i + 1] * g + m1[3 * i + 2] * b) >> FIXED_SHIFT_IN;
            for (int i = 0; i < 3; ++i)
                d[i] = limit16((m2[3 * i] * xyz[0] + m2[3 * i + 1] * xyz[1] + m2[3 * i + 2] * xyz[2])
                               >> FIXED_SHIFT_OUT);
        }
    }
}

// ===========================================================================
// Combined pre-pass
// ===========================================================================

struct PrePassArgs
{
    int m_iWidth = 0;
    int m_iHeight = 0;
    const uint16_t *m_pSource = nullptr;
    uint16_t *m_pDest = nullptr; // the scratch picture
    // This is either wrapped or left out, depending on MP_columnEdge at the entry; rows are always
    // left out.
    MP_Edge m_eColumns = MP_Edge::LeftOut;
    MP_LuminanceWeights16383 m_Weights;
    bool m_bDenoise = false;
    float m_fRoot = 0.0f;    // u = strength^0.25
    float m_fSpread = 0.0f;  // 1 + (1 - strength^4) x 10
    float m_fDark = 0.0f;    // g
    float m_fWhite[3] = {1.0f, 1.0f, 1.0f};
    float m_fIn[MATRIX_SIZE] = {};
    float m_fOut[MATRIX_SIZE] = {};
};

inline float prePassLuminance(const MP_Params *params, const float *c)
{
    return MP_lumOf(params, c[0], c[1], c[2]) / 65535.0f;
}

// Pulls the luminance of a flat neighbourhood toward its local mean; edges
// (a wide luminance range) keep theirs. Rows outside the picture are left
// out, columns too unless they wrap.
void prePassDenoise(const PrePassArgs &a, int x, int y, float n, float *c)
{
    const MP_Span3 rows = MP_span3(y, a.m_iHeight, MP_Edge::LeftOut);
    const MP_Span3 cols = MP_span3(x, a.m_iWidth, a.m_eColumns);
    int hi = INT_MIN;
    int lo = INT_MAX;
    int64_t sum = 0;
    int count = 0;
    for (int r = 0; r < rows.m_iCount; ++r) {
        const uint16_t *row = a.m_pSource + (size_t)rows.m_i[r] * a.m_iWidth * 3;
        for (int k = 0; k < cols.m_iCount; ++k) {
            const int v = MP_luminance16383(row + 3 * cols.m_i[k], a.m_Weights);
            hi = std::max(hi, v);
            lo = std::min(lo, v);
            sum += v;
            ++count;
        }
    }
    // A flat neighbourhood, or one without any pixel (hi still INT_MIN), leaves c unchanged, so
    // the divisions by count and by the range below never see an empty set.
    if (!(hi > lo))
        return;
    // The range weighs more at low strength: m_fSpread is 11 at strength 0 and 1 at strength 1. A
    // range of 3000 at strength 0 gives 3000 / 65535 x 11 ≈ 0.50 and an amount of about 0.50.
    const float spread = std::min((float)(hi - lo) / 65535.0f * a.m_fSpread, 1.0f);
    const float amount = 1.0f - spread;
    // q is the ratio of the local mean to the pixel's own luminance (quantised to 1/65535), so c x
    // q moves the pixel's level toward the mean.
    const float q = ((float)sum / (float)count / 65535.0f)
                    / (std::floor(n * 65535.0f) / 65535.0f + LUMINANCE_EPSILON);
    const float u = a.m_fRoot;
    for (int i = 0; i < 3; ++i)
        c[i] = u * (c[i] * (1.0f - amount) + c[i] * q * amount) + (1.0f - u) * c[i];
}

void MP_Task_calcPixelCombinedPrePass(TaskFuncParams task)
{
    const PrePassArgs &a = MP_argsOf<PrePassArgs>(task);
    const MP_Params *params = task.params;
    const float o = (a.m_fWhite[0] + a.m_fWhite[1] + a.m_fWhite[2]) * WHITE_MEAN + 1.0f;
    const float white[3] = {o - a.m_fWhite[0], o - a.m_fWhite[1], o - a.m_fWhite[2]};
    for (int y = task.y0; y < task.y1; ++y) {
        const uint16_t *s = a.m_pSource + (size_t)y * a.m_iWidth * 3;
        uint16_t *d = a.m_pDest + (size_t)y * a.m_iWidth * 3;
        for (int x = 0; x < a.m_iWidth; ++x, s += 3, d += 3) {
            float c[3] = {(float)s[0], (float)s[1], (float)s[2]};
            float n = prePassLuminance(params, c);
            if (a.m_bDenoise) {
                prePassDenoise(a, x, y, n, c);
                // The dark-area step must see the luminance after denoising, so it is computed
                // again.
                n = prePassLuminance(params, c);
            }
            // The added term P x N is on the 0..1 scale while the channels
            // are on 0..65535, so it darkens instead of lifting.
            if (n < 0.5f) {
                // t runs from 0 at n = 0.5 to 1 at n = 0, and p = t^2. For example, n = 0.25 gives
                // t = 0.5 and p = 0.25.
                const float t = (0.5f - n) * 2.0f;
                const float p = t * t;
                for (int i = 0; i < 3; ++i)
                    c[i] = a.m_fDark * (c[i] * (1.0f - p) + p * n) + (1.0f - a.m_fDark) * c[i];
            }
            // White balance comes after the dark-area step and before the matrices, so the
            // conversion sees the balanced channels.
            for (int i = 0; i < 3; ++i)
                c[i] *= white[i];
            float xyz[3];
            for (int i = 0; i < 3; ++i)
                xyz[i] = a.m_fIn[3 * i] * c[0] + a.m_fIn[3 * i + 1] * c[1] + a.m_fIn[3 * i + 2] * c[2];
            for (int i = 0; i < 3; ++i)
                d[i] = MP_writeRawChannel(a.m_fOut[3 * i] * xyz[0] + a.m_fOut[3 * i + 1] * xyz[1]
                                          + a.m_fOut[3 * i + 2] * xyz[2]);
        }
    }
}

// The matrix is copied from the row unchanged, with no check of its values.
void readMatrix(const MP_Params *params, int row, float *m)
{
    std::copy(params->p[row], params->p[row] + MATRIX_SIZE, m);
}

} // namespace

// ===========================================================================
// Entries
// ===========================================================================

int32_t MP_calcPixelReExposePicture(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                    int32_t, int32_t, MP_Params *params)
{
    if (const int check = entryCheck(width, height, source, dest, params))
        return stopResult(check);
    // The table is allocated before anything is written, so a failed allocation returns -1 with
    // dest untouched.
    MP_KernelArray<uint16_t> table = MP_allocKernelArray<uint16_t>(MP_TABLE_SIZE);
    if (!table)
        return -1;
    const float now = MP_getSliderValue(params, ROW_EXPOSURE_NOW);
    const float wanted = MP_getSliderValue(params, ROW_EXPOSURE_WANTED);
    ReExposeArgs a;
    a.m_iWidth = width;
    a.m_pSource = source;
    a.m_pDest = dest;
    a.m_pTable = table.get();
    a.m_fExponent = MP_pow(REEXPOSE_CENTRE - wanted, REEXPOSE_POWER)
                    * (1.0f / MP_pow(REEXPOSE_CENTRE - now, REEXPOSE_POWER));
    const CKernelFrame frame(width, height, params, &a);
    // The table pass must finish before the plane pass, since every channel lookup reads it.
    frame.runTablePass(MP_TaskPre1_calcPixelReExposePicture);
    frame.runPlanePass(MP_Task_calcPixelReExposePicture, MP_EmptyBands::Queue);
    return 0;
}

int32_t MP_calcPixelSyntheticExposePicture(int32_t width, int32_t height, uint16_t *source,
                                           uint16_t *dest, int32_t, int32_t, MP_Params *params)
{
    if (const int check = entryCheck(width, height, source, dest, params))
        return stopResult(check);
    const float e = MP_getSliderValue(params, ROW_EXPOSURE_NOW);
    SyntheticArgs a;
    a.m_iWidth = width;
    a.m_pSource = source;
    a.m_pDest = dest;
    // Above 0.5, c rises to 1, the exponent falls toward 1/3 and the offset rises to 0.5, which
    // brightens. Below, the exponent rises toward 3 and the offset falls to -1/8, which darkens.
    // At 0.5 the else branch gives t = 1 and an offset of 0, so f = 1 and the picture is
    // unchanged. For example, e = 0.75 gives c = 0.5, t = 0.5 and offset 0.25.
    if (e > 0.5f) {
        const float c = (e - 0.5f) * 2.0f;
        a.m_fExponent = 1.0f / (2.0f * c + 1.0f);
        a.m_fOffset = c / 2.0f;
    } else {
        const float c = (0.5f - e) * 2.0f;
        a.m_fExponent = 2.0f * c + 1.0f;
        a.m_fOffset = -c / 8.0f;
    }
    const CKernelFrame frame(width, height, params, &a);
    // Like the re-exposure, this relies on the table pass filling MP_temp_table before the plane
    // pass reads it.
    frame.runTablePass(MP_TaskPre1_calcPixelSyntheticExposePicture);
    frame.runPlanePass(MP_Task_calcPixelSyntheticExposePicture, MP_EmptyBands::Queue);
    return 0;
}

int32_t MP_calcPixelColorSpaceConversion(int32_t width, int32_t height, uint16_t *source,
                                         uint16_t *dest, int32_t, int32_t, MP_Params *params)
{
    if (const int check = entryCheck(width, height, source, dest, params))
        return stopResult(check);
    ColorSpaceArgs a;
    a.m_iWidth = width;
    a.m_pSource = source;
    a.m_pDest = dest;
    for (int i = 0; i < MATRIX_SIZE; ++i) {
        a.m_iIn[i] = fixedCoefficient(params->p[ROW_MATRIX_IN][i]);
        a.m_iOut[i] = fixedCoefficient(params->p[ROW_MATRIX_OUT][i]);
    }
    const CKernelFrame frame(width, height, params, &a);
    frame.runMainPass(MP_Task_calcPixelColorSpaceConversion, MP_ProgressEvery::Never);
    return 0;
}

int32_t MP_calcPixelCombinedPrePass(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                    int32_t, int32_t outBPP, MP_Params *params)
{
    if (const int check = entryCheck(width, height, source, dest, params, outBPP))
        return stopResult(check);
    // The denoising reads the neighbours of each pixel from source, so the workers write into the
    // scratch picture to keep source unchanged while other bands are still reading it. Otherwise a
    // call in place would mix already written pixels into the neighbourhood means.
    uint16_t *scratch = MP_getScratchPicture(width, height, outBPP);
    if (!scratch)
        return -1;
    PrePassArgs a;
    a.m_iWidth = width;
    a.m_iHeight = height;
    a.m_pSource = source;
    a.m_pDest = scratch;
    a.m_eColumns = MP_columnEdge(MP_Edge::LeftOut);
    a.m_Weights = MP_getLuminanceWeights16383(params);
    // Below 0 (and NaN) switches the denoising off; above 1 counts as 1.
    a.m_bDenoise = params->p[ROW_DENOISE][0] >= 0.0f;
    const float strength = MP_getSliderValue(params, ROW_DENOISE);
    a.m_fRoot = MP_pow(strength, 0.25f);
    // At strength 1 this gives 1 + 0 x 10 = 1, and at strength 0 it gives 11.
    a.m_fSpread = 1.0f + (1.0f - strength * strength * strength * strength) * 10.0f;
    a.m_fDark = MP_getSliderValue(params, ROW_DARK_AREAS);
    std::copy(params->p[ROW_WHITE], params->p[ROW_WHITE] + 3, a.m_fWhite);
    readMatrix(params, ROW_MATRIX_IN, a.m_fIn);
    readMatrix(params, ROW_MATRIX_OUT, a.m_fOut);
    const CKernelFrame frame(width, height, params, &a);
    frame.runMainPass(MP_Task_calcPixelCombinedPrePass, MP_ProgressEvery::Never);
    // The result reaches dest only through this copy from the scratch picture.
    MP_copyBackUnlessCancelled(dest, scratch, width, height);
    return 0;
}
