/*
 * Implements the non-template helpers declared in the header: rounding with halves away from zero,
 * a back-and-forth interpolation for integers and colours, a clamped or wrapping ratio, an
 * aspect-ratio fit, a sleep wrapper over QThread and bounded printf formatting.
 */
#include "gui/base/AK_Global.h"

#include <QThread>

#include <cmath>
#include <cstdio>

namespace _hlp {

int MathRound(float x)
{
    // Adding or subtracting 0.5 before truncation rounds halves away from zero, e.g. 2.5 gives 3
    // and -2.5 gives -3.
    return x >= 0.0f ? static_cast<int>(x + 0.5f) : static_cast<int>(x - 0.5f);
}

float MathRound(float x, unsigned int digits)
{
    if (digits > 8)
        return x;
    if (digits == 0)
        return static_cast<float>(MathRound(x));
    float p = 1.0f;
    for (unsigned int i = 0; i < digits; ++i)
        p *= 10.0f;
    const float half = x >= 0.0f ? 0.5f : -0.5f;
    // The half is added after scaling, so x = -1.25 with 1 digit gives p = 10 and -12.5 - 0.5 =
    // -13, truncated to -13, then -1.3.
    return std::trunc(x * p + half) / p;
}

int MathCycle(int a, int b, float x)
{
    const float t = MathClamp(x, 0.0f, 1.0f);
    // u rises from 0 to 1 while t goes from 0 to 0.5, then falls back to 0 at 1; t = 0.75 gives u
    // = 0.5.
    const float u = t <= 0.5f ? 2.0f * t : (t - 0.5f) * -2.0f + 1.0f;
    return MathLerp<int>(a, b, u);
}

QColor MathCycle(const QColor &c1, QColor c2, float x)
{
    c2.setRgb(MathCycle(c1.red(), c2.red(), x), MathCycle(c1.green(), c2.green(), x),
              MathCycle(c1.blue(), c2.blue(), x), MathCycle(c1.alpha(), c2.alpha(), x));
    return c2;
}

float MathLimitToMax(float a, float b, float c)
{
    if (!(a > 0.0f) || !(b > 0.0f))
        return 0.0f;
    float r = a / b;
    if (c > 0.0f)
        r = (r + c) - std::floor(r + c);
    return MathClamp(r, 0.0f, 1.0f);
}

QSizeF MathAdjustAspect(const QSizeF &s, const QSizeF &ref)
{
    if (s.width() <= 0 || s.height() <= 0 || ref.width() <= 0 || ref.height() <= 0)
        return s;
    const float aspect = static_cast<float>(s.width()) / static_cast<float>(s.height());
    const float refAspect = static_cast<float>(ref.width()) / static_cast<float>(ref.height());
    QSizeF out = s;
    // A wider s loses width and a taller one loses height, e.g. 200x100 against a square ref
    // becomes 100x100.
    if (aspect > refAspect)
        out.setWidth(refAspect * static_cast<float>(s.height()));
    else if (aspect < refAspect)
        out.setHeight(static_cast<float>(s.width()) / refAspect);
    return out;
}

void CSleep::msleep(unsigned long ms)
{
    QThread::msleep(ms);
}

int StrPrintF(char *buf, unsigned int size, const char *fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    const int n = StrPrintFV(buf, size, fmt, args);
    va_end(args);
    return n;
}

int StrPrintFV(char *buf, unsigned int size, const char *fmt, va_list args)
{
    if (!buf || size == 0)
        return 0;
    // Returns vsnprintf's count, which exceeds size - 1 when the output was truncated.
    return std::vsnprintf(buf, size, fmt, args);
}

} // namespace _hlp
