// Alignment samplers: bilinear with weights from the easing-curve table.
#include "engine/imaging/samplers.h"

namespace {

// The row pair and vertical weight shared by every pixel of a line.
struct AlignRows
{
    const uint16_t *row1;
    const uint16_t *row2;
    int wy;
};

AlignRows alignRows(int width, int height, const uint16_t *buffer, float y)
{
    y = MP_samplerSafeCoord(y);
    const int iy = static_cast<int>(y);
    const int y1 = MP_samplerClampIndex(iy, height);
    const int y2 = y1 + 1 < height ? y1 + 1 : height - 1;
    return AlignRows{buffer + static_cast<int64_t>(y1) * width * 3,
                     buffer + static_cast<int64_t>(y2) * width * 3, MP_samplerZoomWeight(y, iy)};
}

// One output pixel at column position x (already limited) on the row pair.
void alignPixel(int width, const AlignRows &rows, uint16_t *out, float x)
{
    // Columns are chosen the same way rows are chosen in alignRows. Each channel is blended down
    // the columns by wy first, then across by wx, and the result is narrowed to 16 bits.
    const int ix = static_cast<int>(x);
    const int x1 = MP_samplerClampIndex(ix, width);
    const int x2 = x1 + 1 < width ? x1 + 1 : width - 1;
    const int wx = MP_samplerZoomWeight(x, ix);
    const uint16_t *a1 = rows.row1 + x1 * 3;
    const uint16_t *a2 = rows.row2 + x1 * 3;
    const uint16_t *b1 = rows.row1 + x2 * 3;
    const uint16_t *b2 = rows.row2 + x2 * 3;
    for (int c = 0; c < 3; ++c) {
        const int64_t left = MP_samplerBlend(a1[c], a2[c], rows.wy);
        const int64_t right = MP_samplerBlend(b1[c], b2[c], rows.wy);
        out[c] = static_cast<uint16_t>(MP_samplerBlend(left, right, wx));
    }
}

void alignLine(int width, int height, const uint16_t *buffer, uint16_t *out, float x0, float dx,
               float y, bool clip)
{
    // An empty picture or a missing output leaves out untouched, whereas the single-pixel sampler
    // writes zeros.
    if (MP_samplerEmpty(width, height, buffer) || out == nullptr)
        return;
    // y is fixed for the whole line, so its row pair and weight are computed only once.
    const AlignRows rows = alignRows(width, height, buffer, y);
    float x = x0;
    for (int i = 0; i < width; ++i, x += dx) {
        const float sx = MP_samplerSafeCoord(x);
        if (clip) {
            // Truncation sends positions in (-1, 0) to column 0, so they are kept. With x0 = -2.5
            // and dx = 1, pixels 0 and 1 are skipped and pixel 2 reads column 0 with a negative
            // fraction.
            const int ix = static_cast<int>(sx);
            if (ix < 0 || ix >= width)
                continue;
        }
        alignPixel(width, rows, out + static_cast<int64_t>(i) * 3, sx);
    }
}

} // namespace

void MP_tex2D16intAlignToUShort(int width, int height, const uint16_t *buffer, uint16_t *out,
                                float x, float y)
{
    if (out == nullptr)
        return;
    if (MP_samplerEmpty(width, height, buffer)) {
        out[0] = out[1] = out[2] = 0;
        return;
    }
    // Unlike the line samplers, an empty picture here writes zeros to out.
    alignPixel(width, alignRows(width, height, buffer, y), out, MP_samplerSafeCoord(x));
}

void MP_line2D16intAlignToUShort(int width, int height, const uint16_t *buffer, uint16_t *out,
                                 float x0, float dx, float y)
{
    alignLine(width, height, buffer, out, x0, dx, y, false);
}

void MP_lineclip2D16intAlignToUShort(int width, int height, const uint16_t *buffer, uint16_t *out,
                                     float x0, float dx, float y)
{
    alignLine(width, height, buffer, out, x0, dx, y, true);
}
