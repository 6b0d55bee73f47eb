// Turning, mirroring and cropping a picture in place: the RGB16 pictures and
// the manual weight maps at both sizes.

#include "model/exposure.h"

#include "model/modelmemory.h"

#include "engine/MP_calc.h"

#include <algorithm>
#include <cstring>

namespace {

// Rows and columns are turned in tiles of this side, so that both the reads
// and the scattered writes of a rotation stay in the cache.
constexpr int ROTATION_TILE = 64;

// Where source pixel (x, y) of a W x H picture lands, as a pixel index.
enum class ETurn
{
    Mirror,      // (W - 1 - x, y)
    Flip,        // (x, H - 1 - y)
    RotateRight, // (H - 1 - y, x) in a picture H wide
    RotateLeft   // (y, W - 1 - x) in a picture H wide
};

// One pixel of Values Ts, a copy of fixed size.
template <typename T, size_t Values> void copyPixel(T *destination, const T *source)
{
    std::memcpy(destination, source, Values * sizeof(T));
}

// One buffer of Values Ts per pixel: copied into temp, then written back
// turned.
template <typename T, size_t Values> void turnBuffer(T *buffer, int width, int height, void *temp, ETurn turn)
{
    constexpr size_t values = Values;
    if (!buffer || width < 1 || height < 1)
        return;
    const size_t W = static_cast<size_t>(width);
    const size_t H = static_cast<size_t>(height);
    const size_t rowValues = W * values;
    T *source = static_cast<T *>(temp);
    std::memcpy(source, buffer, W * H * values * sizeof(T));
    switch (turn) {
    case ETurn::Flip:
        for (size_t y = 0; y < H; ++y)
            std::memcpy(buffer + (H - 1 - y) * rowValues, source + y * rowValues, rowValues * sizeof(T));
        return;
    case ETurn::Mirror:
        for (size_t y = 0; y < H; ++y)
            for (size_t x = 0; x < W; ++x)
                copyPixel<T, Values>(buffer + (y * W + (W - 1 - x)) * values, source + (y * W + x) * values);
        return;
    case ETurn::RotateRight:
    case ETurn::RotateLeft:
        for (size_t ty = 0; ty < H; ty += ROTATION_TILE)
            for (size_t tx = 0; tx < W; tx += ROTATION_TILE) {
                const size_t yEnd = std::min(H, ty + ROTATION_TILE);
                const size_t xEnd = std::min(W, tx + ROTATION_TILE);
                for (size_t y = ty; y < yEnd; ++y)
                    for (size_t x = tx; x < xEnd; ++x) {
                        const size_t target =
                            turn == ETurn::RotateRight ? x * H + (H - 1 - y) : (W - 1 - x) * H + y;
                        copyPixel<T, Values>(buffer + target * values, source + (y * W + x) * values);
                    }
            }
        return;
    }
}

// The largest of the four buffers, in bytes.
size_t geometryTempBytes(const CExposure &e)
{
    return std::max(CModelMemory::PixelBytes(e.m_iWidth, e.m_iHeight, 6),
                    CModelMemory::PixelBytes(e.m_iPreviewWidth, e.m_iPreviewHeight, 6));
}

void turnExposure(CExposure &e, ETurn turn)
{
    void *temp = CModelMemory::Allocate(geometryTempBytes(e));
    if (!temp)
        return;
    turnBuffer<uint16_t, 3>(e.m_pusBuffer, e.m_iWidth, e.m_iHeight, temp, turn);
    turnBuffer<int16_t, 1>(e.m_psManualWeightMap, e.m_iWidth, e.m_iHeight, temp, turn);
    turnBuffer<uint16_t, 3>(e.m_pusPreviewBuffer, e.m_iPreviewWidth, e.m_iPreviewHeight, temp, turn);
    turnBuffer<int16_t, 1>(e.m_psPreviewManualWeightMap, e.m_iPreviewWidth, e.m_iPreviewHeight, temp, turn);
    CModelMemory::Release(temp);
    if (turn == ETurn::RotateRight || turn == ETurn::RotateLeft) {
        std::swap(e.m_iWidth, e.m_iHeight);
        std::swap(e.m_iPreviewWidth, e.m_iPreviewHeight);
    }
}

// Rows y0 .. y0 + nh - 1, columns x0 .. x0 + nw - 1 moved to the front, rows
// back to back; the first rows may overlap their target.
template <typename T> void cropBuffer(T *buffer, int width, int x0, int y0, int nw, int nh, size_t values)
{
    if (!buffer)
        return;
    for (int k = 0; k < nh; ++k)
        std::memmove(buffer + static_cast<size_t>(k) * nw * values,
                     buffer + (static_cast<size_t>(y0 + k) * width + x0) * values,
                     static_cast<size_t>(nw) * values * sizeof(T));
}

} // namespace

void CExposure::Mirror()
{
    turnExposure(*this, ETurn::Mirror);
}

void CExposure::Flip()
{
    turnExposure(*this, ETurn::Flip);
}

void CExposure::RotateRight()
{
    turnExposure(*this, ETurn::RotateRight);
}

void CExposure::RotateLeft()
{
    turnExposure(*this, ETurn::RotateLeft);
}

void CExposure::Resize(int x0, int y0, int x1, int y1)
{
    // A rectangle reaching outside the picture is cut to it; an empty one is
    // refused.
    x0 = std::clamp(x0, 0, std::max(m_iWidth, 0));
    x1 = std::clamp(x1, 0, std::max(m_iWidth, 0));
    y0 = std::clamp(y0, 0, std::max(m_iHeight, 0));
    y1 = std::clamp(y1, 0, std::max(m_iHeight, 0));
    if (x1 <= x0 || y1 <= y0)
        return;
    const int nw = x1 - x0;
    const int nh = y1 - y0;
    cropBuffer(m_pusBuffer, m_iWidth, x0, y0, nw, nh, 3);
    cropBuffer(m_psManualWeightMap, m_iWidth, x0, y0, nw, nh, 1);
    m_iWidth = nw;
    m_iHeight = nh;

    float fWidth = 0.0f;
    float fHeight = 0.0f;
    MP_UI_calcPreviewResolution(&fWidth, &fHeight, nullptr, static_cast<float>(nw), static_cast<float>(nh),
                                MP_UI_GetPreviewSize());
    const int pw = static_cast<int>(fWidth);
    const int ph = static_cast<int>(fHeight);
    const bool bGrows = static_cast<int64_t>(pw) * ph
                        > static_cast<int64_t>(m_iPreviewWidth) * static_cast<int64_t>(m_iPreviewHeight);
    // A larger preview gets new buffers (the old stay when they cannot be
    // had); a smaller one keeps its allocation.
    if (!bGrows || !RecalcPreview()) {
        if (!bGrows) {
            m_iPreviewWidth = pw;
            m_iPreviewHeight = ph;
        }
        if (m_psPreviewManualWeightMap)
            std::memset(m_psPreviewManualWeightMap, 0,
                        CModelMemory::PixelBytes(m_iPreviewWidth, m_iPreviewHeight, sizeof(int16_t)));
    }
}
