#pragma once
// Value types and numeric helpers shared by the labels and editors: ranges,
// values that always stay inside their range, points and rectangles made of
// them (also with the fixed range 0..1 of an editor's relative coordinates),
// a grow-only pixel buffer, and clamping, rounding and interpolation.

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSizeF>

#include <cstdarg>
#include <cstddef>
#include <cstdlib>
#include <type_traits>

namespace _hlp {

// ---- Numeric helpers --------------------------------------------------------

// lo below lo, hi at or above hi (integers) or above hi (floats), else v; a
// float NaN comes back unchanged.
template <typename T>
T MathClamp(T v, T lo, T hi)
{
    if (v < lo)
        return lo;
    if constexpr (std::is_floating_point_v<T>) {
        if (hi < v)
            return hi;
    } else {
        if (v >= hi)
            return hi;
    }
    return v;
}

template <typename T>
T MathMin(T a, T b)
{
    return a < b ? a : b;
}

template <typename T>
T MathMax(T a, T b)
{
    return a > b ? a : b;
}

template <typename T>
T MathAbs(T a)
{
    return a < 0 ? -a : a;
}

// a + (b - a) * t kept between a and b; for integers the product truncates.
template <typename T>
T MathLerp(T a, T b, float t)
{
    return MathClamp(static_cast<T>(a + static_cast<T>(static_cast<float>(b - a) * t)), a, b);
}

// The relative position of x between a and b, 0..1; 0 when a equals b.
template <typename T>
T MathPos(T a, T b, T x)
{
    if (a == b)
        return T(0);
    return MathClamp<T>((x - a) / (b - a), T(0), T(1));
}

template <typename T>
void Swap(T *a, T *b)
{
    T t = *a;
    *a = *b;
    *b = t;
}

template <typename T>
void ArrFill(T *dst, unsigned int n, const T &v)
{
    for (unsigned int i = 0; i < n; ++i)
        dst[i] = v;
}

template <typename T, size_t N>
void ArrFill(T (&dst)[N], const T &v)
{
    ArrFill(dst, static_cast<unsigned int>(N), v);
}

template <typename T, size_t N, size_t M>
void ArrFill(T (&dst)[N][M], const T &v)
{
    for (size_t i = 0; i < N; ++i)
        ArrFill(dst[i], v);
}

// Halves round away from zero.
int MathRound(float x);
// To the given number of decimals (up to 8; more leave x unchanged).
float MathRound(float x, unsigned int digits);
// a at phases 0 and 1, b at phase 0.5, linear between.
int MathCycle(int a, int b, float x);
QColor MathCycle(const QColor &c1, QColor c2, float x);
// a / b clamped to 0..1 (0 unless both are positive); with c > 0 the ratio
// plus c wraps around 1 instead.
float MathLimitToMax(float a, float b, float c);
// s cut down to the aspect ratio of ref; unchanged when an extent is not positive.
QSizeF MathAdjustAspect(const QSizeF &s, const QSizeF &ref);

class CSleep
{
public:
    static void msleep(unsigned long ms);
};

// printf into buf, at most size bytes with the terminating zero.
int StrPrintF(char *buf, unsigned int size, const char *fmt, ...) __attribute__((format(printf, 3, 4)));
int StrPrintFV(char *buf, unsigned int size, const char *fmt, va_list args);

// ---- Ranges -----------------------------------------------------------------

template <typename T>
struct SRange
{
    T min = T(0);
    T max = T(0);

    SRange() = default;
    SRange(T lo, T hi) { Set(lo, hi); }
    SRange(const SRange &other) = default;
    SRange &operator=(const SRange &other)
    {
        Clr();
        Set(other);
        return *this;
    }

    // Stored as given, not ordered.
    void Set(T lo, T hi)
    {
        min = lo;
        max = hi;
    }
    void Set(const SRange &other) { Set(other.min, other.max); }
    void Clr() { Set(T(0), T(0)); }
    T Min() const { return min; }
    T Max() const { return max; }
};

template <typename T>
struct SRange2D
{
    SRange<T> x;
    SRange<T> y;

    SRange2D() = default;
    SRange2D(const SRange<T> &rx, const SRange<T> &ry)
    {
        Clr();
        Set(rx, ry);
    }
    void Set(const SRange<T> &rx, const SRange<T> &ry)
    {
        x = rx;
        y = ry;
    }
    void Clr()
    {
        x.Clr();
        y.Clr();
    }
    const SRange<T> &X() const { return x; }
    const SRange<T> &Y() const { return y; }
};

// A value clamped into its range on every change of either. The range must
// be set before the value: with the default range [0, 0] every value is 0.
template <typename T>
struct SRangedValue
{
    T value = T(0);
    SRange<T> range;

    SRangedValue() = default;
    SRangedValue &operator=(T v)
    {
        Clr();
        Set(v);
        return *this;
    }

    void Set(T v)
    {
        value = v;
        Normalise();
    }
    void Clr() { Set(T(0)); }
    void Normalise() { value = MathClamp(value, range.min, range.max); }
    void SetRange(const SRange<T> &r)
    {
        range = r;
        Normalise();
    }
    T Get() const { return value; }
    operator T() const { return value; }
    const SRange<T> &GetRange() const { return range; }
};

template <typename T>
struct SRangedPoint
{
    SRangedValue<T> x;
    SRangedValue<T> y;

    SRangedPoint() { Clr(); }

    void SetX(T v) { x = v; }
    void SetY(T v) { y = v; }
    void Set(T vx, T vy)
    {
        SetX(vx);
        SetY(vy);
    }
    void Clr() { Set(T(0), T(0)); }
    void SetXRange(const SRange<T> &r) { x.SetRange(r); }
    void SetYRange(const SRange<T> &r) { y.SetRange(r); }
    void SetRange(const SRange2D<T> &r)
    {
        SetXRange(r.X());
        SetYRange(r.Y());
    }
    void SetRange(T xmin, T xmax, T ymin, T ymax) { SetRange(SRange2D<T>(SRange<T>(xmin, xmax), SRange<T>(ymin, ymax))); }
    T X() const { return x.Get(); }
    T Y() const { return y.Get(); }
    const SRange<T> &GetXRange() const { return x.GetRange(); }
    const SRange<T> &GetYRange() const { return y.GetRange(); }

    // Values only; the ranges are not compared.
    bool operator==(const SRangedPoint &other) const { return X() == other.X() && Y() == other.Y(); }
    bool operator!=(const SRangedPoint &other) const { return !(*this == other); }
    operator QPoint() const
        requires std::is_same_v<T, int>
    {
        return QPoint(X(), Y());
    }
};

// Left and top are the first point, right and bottom the second; each edge is
// clamped into the range of its point.
template <typename T>
struct SRangedRect
{
    SRangedPoint<T> topLeft;
    SRangedPoint<T> bottomRight;

    SRangedRect() { Clr(); }

    void SetLeft(T v) { topLeft.SetX(v); }
    void SetTop(T v) { topLeft.SetY(v); }
    void SetRight(T v) { bottomRight.SetX(v); }
    void SetBottom(T v) { bottomRight.SetY(v); }
    void Set(T left, T top, T right, T bottom)
    {
        SetLeft(left);
        SetTop(top);
        SetRight(right);
        SetBottom(bottom);
    }
    void Clr() { Set(T(0), T(0), T(0), T(0)); }
    T Left() const { return topLeft.X(); }
    T Top() const { return topLeft.Y(); }
    T Right() const { return bottomRight.X(); }
    T Bottom() const { return bottomRight.Y(); }

    void SetXRange(const SRange<T> &r)
    {
        topLeft.SetXRange(r);
        bottomRight.SetXRange(r);
    }
    void SetYRange(const SRange<T> &r)
    {
        topLeft.SetYRange(r);
        bottomRight.SetYRange(r);
    }
    void SetRange(const SRange<T> &rx, const SRange<T> &ry)
    {
        SetXRange(rx);
        SetYRange(ry);
    }
    const SRange<T> &GetXRange() const { return topLeft.GetXRange(); }
    const SRange<T> &GetYRange() const { return topLeft.GetYRange(); }
    SRange2D<T> GetRange() const { return SRange2D<T>(GetXRange(), GetYRange()); }

    void CopyRange(const SRangedRect &other) { SetRange(other.GetXRange(), other.GetYRange()); }
    // The current edges become the ranges.
    void InheritRange() { SetRange(SRange<T>(Left(), Right()), SRange<T>(Top(), Bottom())); }
    void Maximise()
    {
        SetLeft(topLeft.GetXRange().Min());
        SetTop(topLeft.GetYRange().Min());
        SetRight(bottomRight.GetXRange().Max());
        SetBottom(bottomRight.GetYRange().Max());
    }

    // Exclusive extents, never negative.
    T Width() const { return MathMax<T>(Right() - Left(), T(0)); }
    T Height() const { return MathMax<T>(Bottom() - Top(), T(0)); }
    bool IsEmpty() const { return Width() == T(0) || Height() == T(0); }

    bool operator==(const SRangedRect &other) const { return topLeft == other.topLeft && bottomRight == other.bottomRight; }
    bool operator!=(const SRangedRect &other) const { return !(*this == other); }
    // Corners (left, top) and (right, bottom): Qt's width is Width() + 1.
    operator QRect() const
        requires std::is_same_v<T, int>
    {
        return QRect(QPoint(Left(), Top()), QPoint(Right(), Bottom()));
    }
};

// ---- Relative coordinates (range fixed to 0..1) -----------------------------

struct SRangedValueRel : SRangedValue<float>
{
    SRangedValueRel() { SetRange(SRange<float>(0.0f, 1.0f)); }
    explicit SRangedValueRel(float v)
        : SRangedValueRel()
    {
        Set(v);
    }
    SRangedValueRel &operator=(float v)
    {
        SRangedValue<float>::operator=(v);
        return *this;
    }
};

struct SRangedPointRel : SRangedPoint<float>
{
    SRangedPointRel() { SetRange(0.0f, 1.0f, 0.0f, 1.0f); }
    SRangedPointRel(float vx, float vy)
        : SRangedPointRel()
    {
        Set(vx, vy);
    }
};

struct SRangedRectRel : SRangedRect<float>
{
    SRangedRectRel() { SetRange(SRange<float>(0.0f, 1.0f), SRange<float>(0.0f, 1.0f)); }
};

// A relative sub-rectangle (crop, zoom window) mapped into the pixels of rect,
// with rect's ranges.
template <typename T>
SRangedRect<T> CombineRects(const SRangedRect<T> &rect, const SRangedRectRel &rel)
{
    SRangedRect<T> out;
    out.CopyRange(rect);
    const float w = static_cast<float>(rect.Width());
    const float h = static_cast<float>(rect.Height());
    out.SetLeft(MathRound(rel.Left() * w) + rect.Left());
    out.SetTop(MathRound(rel.Top() * h) + rect.Top());
    out.SetRight(MathRound(rel.Right() * w) + rect.Left());
    out.SetBottom(MathRound(rel.Bottom() * h) + rect.Top());
    return out;
}

// ---- Grow-only buffer -------------------------------------------------------

// A zeroed heap array that is reallocated only for a larger count, so a view
// can ask for its current size before every redraw. Not copyable.
template <typename T>
class CGrowingBuffer
{
    static_assert(std::is_trivial_v<T>, "the buffer holds plain pixel values");

public:
    CGrowingBuffer() = default;
    ~CGrowingBuffer() { Destroy(); }
    CGrowingBuffer(const CGrowingBuffer &) = delete;
    CGrowingBuffer &operator=(const CGrowingBuffer &) = delete;

    // At least n zeroed elements; a smaller or equal request keeps storage and
    // contents. A failed allocation leaves the buffer empty (null).
    T *Create(unsigned int n)
    {
        if (!m_pData || m_uSize < n) {
            Destroy();
            if (n == 0)
                return nullptr;
            m_pData = static_cast<T *>(std::calloc(n, sizeof(T)));
            m_uSize = m_pData ? n : 0;
        }
        return m_pData;
    }
    void Destroy()
    {
        m_uSize = 0;
        std::free(m_pData);
        m_pData = nullptr;
    }
    bool IsCreated() const { return m_uSize != 0 && m_pData; }
    unsigned int Size() const { return m_uSize; }

    operator T *() const { return m_pData; }
    // The storage as another pixel type (bytes of a 32-bit view, void for copies).
    template <typename U>
        requires(!std::is_same_v<U, T>)
    explicit operator U *() const
    {
        return reinterpret_cast<U *>(m_pData);
    }

private:
    unsigned int m_uSize = 0;
    T *m_pData = nullptr;
};

} // namespace _hlp
