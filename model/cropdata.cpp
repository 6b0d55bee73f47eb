// Crop records and the crop rectangle in pixels.

#include "model/cropdata.h"

#include "engine/MP_calc.h"

#include "platform/log.h"

#include <cmath>

namespace {

// Tolerance within which an aspect counts as square.
constexpr float kSquareTolerance = 0.001f;

float ratioOf(const SCropPixels &p)
{
    return static_cast<float>(p.Width()) / static_cast<float>(p.Height());
}

// Narrows p around its centre to the aspect a.
void fitAspect(SCropPixels &p, float a)
{
    const float cw = static_cast<float>(p.Width());
    const float ch = static_cast<float>(p.Height());
    const float cx = static_cast<float>(p.m_iRight + p.m_iLeft) / 2.0f;
    const float cy = static_cast<float>(p.m_iBottom + p.m_iTop) / 2.0f;
    if (std::fabs(a - 1.0f) < kSquareTolerance) {
        if (cw > ch) {
            p.m_iLeft = static_cast<int>(cx - ch / 2.0f);
            p.m_iRight = static_cast<int>(cx + ch / 2.0f);
        } else if (ch > cw) {
            p.m_iTop = static_cast<int>(cy - cw / 2.0f);
            p.m_iBottom = static_cast<int>(cy + cw / 2.0f);
        }
        return;
    }
    const float r = cw / ch;
    if (r > a) {
        p.m_iLeft = static_cast<int>(cx - a * ch / 2.0f);
        p.m_iRight = static_cast<int>(cx + a * ch / 2.0f);
    } else if (a > r) {
        p.m_iTop = static_cast<int>(cy - cw / (2.0f * a));
        p.m_iBottom = static_cast<int>(cy + cw / (2.0f * a));
    }
}

// Product v truncated toward zero and clamped into lo..hi; a product outside
// the int range or NaN (a hand-made record) cannot overflow the conversion.
int clampedEdge(float v, int lo, int hi)
{
    if (!(v >= static_cast<float>(lo)))
        return lo;
    if (v >= static_cast<float>(hi))
        return hi;
    return MP_iclamp(static_cast<int>(v), lo, hi);
}

} // namespace

void SCropData::Reset()
{
    *this = SCropData();
}

void SCropResult::Reset()
{
    *this = SCropResult();
}

SCropPixels CropPixels(const SCropData &crop, int width, int height)
{
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    SCropPixels p;
    p.m_iLeft = clampedEdge(crop.m_Rect.m_fLeft * w, 0, width - 1);
    p.m_iRight = clampedEdge(crop.m_Rect.m_fRight * w, 1, width);
    p.m_iTop = clampedEdge(crop.m_Rect.m_fTop * h, 0, height - 1);
    p.m_iBottom = clampedEdge(crop.m_Rect.m_fBottom * h, 1, height);
    // A NaN aspect counts as free; an empty selection has no ratio to keep.
    if (!(crop.m_fAspect > 0.0f) || p.Width() < 1 || p.Height() < 1)
        return p;
    PL_Log("Initial Ratio: %f", static_cast<double>(ratioOf(p)));
    fitAspect(p, crop.m_fAspect);
    PL_Log("Final Ratio: %f", static_cast<double>(ratioOf(p)));
    return p;
}
