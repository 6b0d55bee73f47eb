// The sequence player's play parameters, metric and timer step.

#include "model/sequenceplay.h"

#include <algorithm>
#include <cmath>

namespace _hlp {

// Tests lo first, then hi; a NaN value fails both tests and comes back unchanged, which is why
// Init tests for NaN itself.
template <class T>
T MathClamp(T v, T lo, T hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

} // namespace _hlp

using _hlp::MathClamp;

// Widens the range to the fixed bounds and zeroes the default speed before SetDefault, so a fresh
// set plays ping-pong forward at speed 0 until Init fits the range.
void SPlayParam::Reset()
{
    m_fSpeedMin = fSPEED_MIN;
    m_fSpeedMax = fSPEED_MAX;
    m_fSpeedDefault = 0.0f;
    m_eMode = ePM_NONE;
    m_bImageBlend = false;
    m_fSpeed = 0.0f;
    m_fDirection = 0.0f;
    m_fPosition = 0.0f;
    m_fWeightBlend = 0.0f;
    SetDefault();
}

void SPlayParam::SetDefault()
{
    m_bImageBlend = bDEFAULT_IMAGE_BLEND;
    m_fSpeed = m_fSpeedDefault;
    m_fWeightBlend = fDEFAULT_WEIGHT_BLEND_REL;
    SetPlayMode(eDEFAULT_MODE);
}

void SPlayParam::SetPlayMode(EPlayMode mode)
{
    m_eMode = mode;
    switch (mode) {
    case ePM_FORWARD:
        m_fDirection = 1.0f;
        break;
    case ePM_BACKWARD:
        m_fDirection = -1.0f;
        break;
    case ePM_PINGPONG:
        // Only the sign survives: a standing set (0) starts forward, and -1 stays -1.
        m_fDirection = m_fDirection >= 0.0f ? 1.0f : -1.0f;
        break;
    default:
        m_fDirection = 0.0f;
        break;
    }
}

bool SPlayParam::IsDefault() const
{
    // The speed tolerance scales with the range: over the full 0.2..500, a speed within about 5 of
    // the default still counts.
    return m_eMode == eDEFAULT_MODE && m_bImageBlend == bDEFAULT_IMAGE_BLEND &&
           std::fabs(m_fSpeed - m_fSpeedDefault) <= (m_fSpeedMax - m_fSpeedMin) * 0.01f &&
           std::fabs(m_fWeightBlend - fDEFAULT_WEIGHT_BLEND_REL) <= 0.01f;
}

void SPlayParam::Init(int n)
{
    if (n <= 1) {
        Reset();
        return;
    }
    // Example n = 10: b = 4, so the range is 0.8..20 with default 4; at the metric's step scale of
    // 0.0001, one pass takes 2500 ms.
    const float b = static_cast<float>(n) / 2.5f;
    m_fSpeedMin = MathClamp(fSPEED_MIN * b, fSPEED_MIN, 1.0f);
    m_fSpeedMax = MathClamp(5.0f * b, 5.0f, fSPEED_MAX);
    m_fSpeedDefault = MathClamp(b, m_fSpeedMin, m_fSpeedMax);
    if (!(m_fSpeed >= fSPEED_MIN)) // also a speed that is not a number
        m_fSpeed = m_fSpeedDefault;
    // A speed kept from an earlier series is only fitted into the new range, not replaced by the
    // new default.
    m_fSpeed = MathClamp(m_fSpeed, m_fSpeedMin, m_fSpeedMax);
}

float SPlayParam::SpeedToPercent(float speed) const
{
    const float range = m_fSpeedMax - m_fSpeedMin;
    // A collapsed or NaN range maps every speed to 0 instead of dividing by zero.
    if (!(range > 0.0f))
        return 0.0f;
    return MathClamp((MathClamp(speed, m_fSpeedMin, m_fSpeedMax) - m_fSpeedMin) / range, 0.0f, 1.0f);
}

float SPlayParam::PercentToSpeed(float rel) const
{
    const float r = MathClamp(rel, 0.0f, 1.0f);
    return MathClamp(m_fSpeedMin + (m_fSpeedMax - m_fSpeedMin) * r, m_fSpeedMin, m_fSpeedMax);
}

QString SPlayParam::ToString(EPlayMode mode)
{
    switch (mode) {
    case ePM_PINGPONG:
        return QStringLiteral("ePM_PINGPONG");
    case ePM_FORWARD:
        return QStringLiteral("ePM_FORWARD");
    case ePM_BACKWARD:
        return QStringLiteral("ePM_BACKWARD");
    default:
        return QStringLiteral("ePM_NONE");
    }
}

// Inverse of ToString for its four names; any other text reads as ePM_NONE.
SPlayParam::EPlayMode SPlayParam::FromString(const QString &text)
{
    if (text == QLatin1String("ePM_PINGPONG"))
        return ePM_PINGPONG;
    if (text == QLatin1String("ePM_FORWARD"))
        return ePM_FORWARD;
    if (text == QLatin1String("ePM_BACKWARD"))
        return ePM_BACKWARD;
    return ePM_NONE;
}

void SPlayParam::Advance(float stepScale, float dtMs)
{
    // Example: speed 4, stepScale 0.0001 and 10 ms forward from 0.998 give 1.002. Ping-pong then
    // turns to -1 and clamps to 1, while forward mode restarts at 0. With direction 0 the position
    // stays put.
    float p = m_fSpeed * stepScale * dtMs * m_fDirection + m_fPosition;
    if (p > 1.0f) {
        if (m_eMode == ePM_PINGPONG)
            m_fDirection = -1.0f;
        else
            p = 0.0f;
    } else if (p < 0.0f) {
        if (m_eMode == ePM_PINGPONG)
            m_fDirection = 1.0f;
        else
            p = 1.0f;
    }
    m_fPosition = MathClamp(p, 0.0f, 1.0f);
}

bool MP_sequenceRedrawDue(float &accumulator, float dtMs)
{
    accumulator += dtMs;
    // Example: 45 ms plus a 10 ms tick gives 55, so a redraw is due and 5 ms carry over. A late
    // 130 ms tick still gives one redraw and keeps 80 ms.
    if (accumulator < SPlayParam::fIMAGE_INTERVAL)
        return false;
    accumulator = std::max(accumulator - SPlayParam::fIMAGE_INTERVAL, 0.0f);
    return true;
}

int SSequenceMetric::PictureCount() const
{
    return m_fnPictureCount ? std::max(0, m_fnPictureCount()) : 0;
}

void SSequenceMetric::Reset()
{
    m_uiImageIdx = 0;
    m_uiNextImageIdx = 0;
    m_fBlend = 0.0f;
    m_fStepScale = 0.0f;
    m_uiSteps = 0;
}

void SSequenceMetric::Init(int n)
{
    Reset();
    if (n <= 1)
        return;
    // Example n = 4: the step scale is 0.00025 and there are 766 steps, that is 255 for each of
    // the three gaps between pictures plus one.
    m_fStepScale = (1.0f / static_cast<float>(n)) * 0.001f;
    m_uiSteps = static_cast<unsigned int>(n) * 255u - 254u;
}

bool SSequenceMetric::IsIdxValid(unsigned int i) const
{
    return i < static_cast<unsigned int>(PictureCount());
}

bool SSequenceMetric::IsValid() const
{
    return m_uiImageIdx < m_uiNextImageIdx && IsIdxValid(m_uiImageIdx) && IsIdxValid(m_uiNextImageIdx);
}

void SSequenceMetric::SetImageIdx(unsigned int i)
{
    const int n = PictureCount();
    // With no pictures both indices stay 0 (never "n - 1" wrapped round).
    const unsigned int last = n > 0 ? static_cast<unsigned int>(n - 1) : 0u;
    m_uiImageIdx = MathClamp(i, 0u, last);
    m_uiNextImageIdx = MathClamp(i + 1u, 0u, last);
}

void SSequenceMetric::Update(float position)
{
    const int n = PictureCount();
    if (n <= 1 || m_uiSteps == 0)
        return;
    // Example n = 4 at position 0.5: a = 383 and k = 1, giving pictures 1 and 2 with blend 128/256
    // = 0.5. At position 1, a = 766 and k = 3 has no next picture, so the pair falls back to 2 and
    // 3 with blend 1.
    const float product = static_cast<float>(m_uiSteps) * position;
    // Truncation of a product that may be negative or not a number, kept within 0..steps.
    const unsigned int a =
        product > 0.0f ? static_cast<unsigned int>(std::min(product, static_cast<float>(m_uiSteps))) : 0u;
    const unsigned int k = a / 255u;
    SetImageIdx(k);
    if (m_uiImageIdx < m_uiNextImageIdx) {
        m_fBlend = static_cast<float>(a - 255u * k) * 0.00390625f;
    } else {
        SetImageIdx(static_cast<unsigned int>(n - 2));
        m_fBlend = 1.0f;
    }
}
