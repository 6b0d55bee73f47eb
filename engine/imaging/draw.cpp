#include "engine/imaging/draw.h"

#include <cmath>

namespace {

// The truncated coordinate, or false when it cannot lie in an int.
bool truncCoordinate(float v, int *out)
{
    if (!(std::fabs(v) < 2147483520.0f))
        return false;
    *out = static_cast<int>(v);
    return true;
}

uint16_t channel16(int v)
{
    return static_cast<uint16_t>(v < 0 ? 0 : (v > 65535 ? 65535 : v));
}

// Calls plot(x, y) for each sample of the line from (x0, y0) to (x1, y1):
// floor(length) samples (one when both ends coincide) at the middles of the
// unit steps; nothing for a length that is not a number or of 2^24 or more.
template <typename Plot>
void forEachLineSample(float x0, float y0, float x1, float y1, Plot plot)
{
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (!(length < 16777216.0f))
        return;
    const int samples = length > 0.0f ? static_cast<int>(length) : 1;
    const float sx = length > 0.0f ? dx / length : 0.0f;
    const float sy = length > 0.0f ? dy / length : 0.0f;
    for (int k = 0; k < samples; ++k) {
        const float t = static_cast<float>(k) + 0.5f;
        int x = 0;
        int y = 0;
        if (truncCoordinate(x0 + t * sx, &x) && truncCoordinate(y0 + t * sy, &y))
            plot(x, y);
    }
}

void setPixel(uint16_t *buffer, int width, int height, int x, int y, const uint16_t *colour)
{
    if (x < 0 || x >= width || y < 0 || y >= height)
        return;
    uint16_t *p = buffer + (static_cast<int64_t>(y) * width + x) * 3;
    p[0] = colour[0];
    p[1] = colour[1];
    p[2] = colour[2];
}

} // namespace

int MP_lineToBuffer(uint16_t *buffer, int width, int height, int red, int green, int blue, float x0,
                    float y0, float x1, float y1)
{
    if (buffer == nullptr)
        return -2;
    const uint16_t colour[3] = {channel16(red), channel16(green), channel16(blue)};
    forEachLineSample(x0, y0, x1, y1, [&](int x, int y) { setPixel(buffer, width, height, x, y, colour); });
    return 0;
}

int MP_lineToBuffer3x3(uint16_t *buffer, int width, int height, int red, int green, int blue, float x0,
                       float y0, float x1, float y1)
{
    if (buffer == nullptr)
        return -2;
    const uint16_t colour[3] = {channel16(red), channel16(green), channel16(blue)};
    forEachLineSample(x0, y0, x1, y1, [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                setPixel(buffer, width, height, x + dx, y + dy, colour);
    });
    return 0;
}
