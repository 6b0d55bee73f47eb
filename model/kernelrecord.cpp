// Kernel records of the model's fixed recipes.

#include "model/kernelrecord.h"

#include "engine/MP_calc.h"
#include "engine/imaging/stats.h"

#include <algorithm>

namespace kernelrecord {

std::unique_ptr<MP_Params> makeRecord()
{
    // The empty parentheses value-initialise the record, and it is put on the heap because of its
    // size.
    return std::make_unique<MP_Params>();
}

void setHeader(MP_Params &record, float previewScalingFactor)
{
    record.previewscalingfactor = previewScalingFactor;
    MP_UI_GetLuminanzConvRGB(&record.lumr, &record.lumg, &record.lumb);
    record.kernel_exponent = MP_UI_GetKernelExponent();
    record.loopstep = MP_UI_GetLoopstep();
}

float scalingFactor(unsigned int fullWidth, unsigned int fullHeight, const QSize &size)
{
    // Each side is converted to float before the engine call, so sides above 2^24 would lose their
    // exact value.
    return MP_UI_GetPreviewScalingFactorFromResolution(static_cast<float>(fullWidth), static_cast<float>(fullHeight),
                                                       static_cast<float>(size.width()),
                                                       static_cast<float>(size.height()));
}

void setCurve(float *row, const Curve &y)
{
    // The x values as decimal constants: 0.2f * 3 is not 0.6f.
    static constexpr float kX[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    // The x and y values alternate, so a row takes 12 floats; FLAT, for example, writes 0, 1, 0.2,
    // 1, … 1, 1.
    for (size_t i = 0; i < 6; ++i) {
        row[2 * i] = kX[i];
        row[2 * i + 1] = y[i];
    }
}

void setLayer(float *row, float opacity)
{
    row[0] = 0.0f;
    row[1] = opacity;
}

void clearRow(float *row)
{
    // The row must hold at least MP_MAX_PARAMETERSETS floats, and copyRow needs the same length
    // for both rows.
    std::fill(row, row + MP_MAX_PARAMETERSETS, 0.0f);
}

void clearRows(MP_Params &record)
{
    for (auto &row : record.p)
        clearRow(row);
}

void copyRow(float *row, const float *from)
{
    std::copy(from, from + MP_MAX_PARAMETERSETS, row);
}

} // namespace kernelrecord
