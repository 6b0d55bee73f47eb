#include "engine/imaging/diagrams.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

// ---- Interface colour field -------------------------------------------------

// Seven stops in 1/256: red, yellow, green, cyan, blue, magenta, red.
const float s_FieldRed[7] = {100.0f, 100.0f, 54.0f, 54.0f, 54.0f, 100.0f, 100.0f};
const float s_FieldGreen[7] = {54.0f, 100.0f, 100.0f, 100.0f, 54.0f, 54.0f, 54.0f};
const float s_FieldBlue[7] = {54.0f, 54.0f, 54.0f, 100.0f, 100.0f, 100.0f, 54.0f};

constexpr int FIELD_OUTSIDE_COLOR = 0x5F5F5F;
constexpr uint32_t MARKER_CORE = 0xFFE5E5E5u;
constexpr uint32_t MARKER_RING = 0xFF191919u;
constexpr int MARKER_REACH = 3; // the marker covers 7 x 7 cells

struct SFieldColor
{
    float r;
    float g;
    float b;
};

// The field at column x of w and row y of h, before the scaling to bytes.
SFieldColor FieldColor(float x, float w, float y, float h, bool bright)
{
    const float u = x / w * 6.0f;
    const int n = static_cast<int>(u);
    const float f = u - static_cast<float>(n);
    const float fade = 1.0f - y / h;
    const float grey = 0.4f * y / h;
    auto channel = [&](const float *stops) {
        float c = (stops[n] * (1.0f - f) + stops[n + 1] * f) / 256.0f * fade + grey;
        if (bright)
            c *= 1.9f;
        return c;
    };
    return {channel(s_FieldRed), channel(s_FieldGreen), channel(s_FieldBlue)};
}

int ToByte(float c)
{
    return static_cast<int>(255.0f * c);
}

// The cell a relative position falls on, truncated toward zero; positions far
// outside (and NaN) stay a few cells outside so the marker misses the field.
int MarkerCell(float position, int size)
{
    const float cell = position * static_cast<float>(size);
    const float far = static_cast<float>(MARKER_REACH + 1);
    if (!(cell > -far))
        return -(MARKER_REACH + 1);
    if (cell > static_cast<float>(size) + far)
        return size + MARKER_REACH + 1;
    return static_cast<int>(cell);
}

void PaintMarker(int *buffer, int width, int height, int pitch, int mx, int my)
{
    for (int dy = -MARKER_REACH; dy <= MARKER_REACH; ++dy) {
        const int row = my + dy;
        if (row < 0 || row >= height)
            continue;
        for (int dx = -MARKER_REACH; dx <= MARKER_REACH; ++dx) {
            const int column = mx + dx;
            if (column < 0 || column >= width)
                continue;
            const bool ring = dx == -MARKER_REACH || dx == MARKER_REACH || dy == -MARKER_REACH || dy == MARKER_REACH;
            buffer[static_cast<size_t>(row) * pitch + column] = static_cast<int>(ring ? MARKER_RING : MARKER_CORE);
        }
    }
}

} // namespace

int MP_UI_paintStyleColorSelect(int *buffer, int width, int height, int pitch, int bright, float x, float y)
{
    if (!buffer || height <= 0 || width <= 0 || pitch < width)
        return FIELD_OUTSIDE_COLOR;
    const int mx = MarkerCell(x, width);
    const int my = MarkerCell(y, height);
    int picked = FIELD_OUTSIDE_COLOR;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    for (int row = 0; row < height; ++row) {
        int *line = buffer + static_cast<size_t>(row) * pitch;
        for (int column = 0; column < width; ++column) {
            const SFieldColor c = FieldColor(static_cast<float>(column), w, static_cast<float>(row), h, bright != 0);
            const int rgb = (ToByte(c.r) << 16) | (ToByte(c.g) << 8) | ToByte(c.b);
            line[column] = static_cast<int>(0xFF000000u | static_cast<uint32_t>(rgb));
            if (column == mx && row == my)
                picked = rgb;
        }
    }
    PaintMarker(buffer, width, height, pitch, mx, my);
    return picked;
}

void MP_UI_getStyleColorSelectPos(int columns, int rows, int color, int bright, float *x, float *y)
{
    if (!x || !y)
        return;
    const float targetR = static_cast<float>((color >> 16) & 0xFF) / 256.0f;
    const float targetG = static_cast<float>((color >> 8) & 0xFF) / 256.0f;
    const float targetB = static_cast<float>(color & 0xFF) / 256.0f;
    float bestDistance = 100.0f;
    float bestX = 0.5f;
    float bestY = 0.5f;
    if (columns > 0) {
        const float w = static_cast<float>(columns);
        const float h = static_cast<float>(rows);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const SFieldColor c = FieldColor(static_cast<float>(column), w, static_cast<float>(row), h, bright != 0);
                const float distance = std::fabs(c.r - targetR) + std::fabs(c.g - targetG) + std::fabs(c.b - targetB);
                if (distance < bestDistance) {
                    bestDistance = distance;
                    bestX = static_cast<float>(column) / w;
                    bestY = static_cast<float>(row) / h;
                }
            }
        }
    }
    *x = bestX;
    *y = bestY;
}
