#pragma once
// Filling kernel records for the model's fixed recipes (chain run, film
// type, assistants, image types): the header from the engine's settings and
// the rows the catalogue's operators share (mask curves, layer, masks).

#include "engine/MP_params.h"

#include <QSize>

#include <array>
#include <memory>

namespace kernelrecord {

// A six-point spline row named by its y values at x = 0, 0.2, 0.4, 0.6, 0.8, 1.
using Curve = std::array<float, 6>;
inline constexpr Curve FLAT{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};

// A cleared record on the heap (a record is 12.7 kB).
std::unique_ptr<MP_Params> makeRecord();
// Loop step, luminance weights and kernel exponent from the engine, and the
// given preview scaling factor.
void setHeader(MP_Params &record, float previewScalingFactor);
// The preview scaling factor of a picture of size against the full size.
float scalingFactor(unsigned int fullWidth, unsigned int fullHeight, const QSize &size);

void setCurve(float *row, const Curve &y);
// Normal blend at the opacity.
void setLayer(float *row, float opacity = 100.0f);
void clearRow(float *row);
// Every parameter row; the header stays.
void clearRows(MP_Params &record);
void copyRow(float *row, const float *from);

} // namespace kernelrecord
