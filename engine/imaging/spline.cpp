// Natural cubic spline through six control points, and two further
// interpolants of the same points.
#include "engine/imaging/spline.h"

#include "engine/MP_calc.h"
#include "engine/MP_params.h"

#include <cmath>

namespace {

// A knot distance of exactly 0 would divide by zero and lose the whole curve.
constexpr float kMinKnotDistance = 0.001f;

// Clamps to 0..1. A NaN fails v > 0, so it becomes 0 and then passes the upper test:
// limitUnit(NaN) is 0 and limitUnit(1.7) is 1.
float limitUnit(float v)
{
    v = v > 0.0f ? v : 0.0f;
    return v < 1.0f ? v : 1.0f;
}

// Evaluates the segment's cubic in nested form with three multiplications. It is the same
// polynomial as evaluatePowers, but float rounding can differ in the last bits, so the table and
// the single-point function need not agree exactly.
float evaluateHorner(const MP_SplineSegments &s, float x)
{
    const int k = MP_cubicSplineSegment(s, x);
    const float v = x - s.xp[k];
    return ((s.d[k] * v + s.c[k]) * v + s.b[k]) * v + s.a[k];
}

// Evaluates the same cubic term by term; only MP_cubicSpline uses this form.
float evaluatePowers(const MP_SplineSegments &s, float x)
{
    const int k = MP_cubicSplineSegment(s, x);
    const float v = x - s.xp[k];
    return s.a[k] + s.b[k] * v + s.c[k] * v * v + s.d[k] * v * v * v;
}

// Splits an interleaved row x1, y1, ..., x6, y6 into two arrays, so the row must hold at least 12
// floats.
void rowPoints(const float *row, float x[6], float y[6])
{
    for (int k = 0; k < 6; ++k) {
        x[k] = row[2 * k];
        y[k] = row[2 * k + 1];
    }
}

// The spline through the six points given one by one.
MP_SplineSegments segmentsThrough(float x1, float x2, float x3, float x4, float x5, float x6,
                                  float y1, float y2, float y3, float y4, float y5, float y6)
{
    const float x[6] = {x1, x2, x3, x4, x5, x6};
    const float y[6] = {y1, y2, y3, y4, y5, y6};
    MP_SplineSegments s;
    MP_cubicSplineBuild(x, y, &s);
    return s;
}

// The quadratic through three points, at x.
float parabola(float x, float x1, float x2, float x3, float y1, float y2, float y3)
{
    return y1 * (x - x2) * (x - x3) / ((x1 - x2) * (x1 - x3))
         + y2 * (x - x1) * (x - x3) / ((x2 - x1) * (x2 - x3))
         + y3 * (x - x1) * (x - x2) / ((x3 - x1) * (x3 - x2));
}

} // namespace

void MP_cubicSplineBuild(const float x[6], const float y[6], MP_SplineSegments *s)
{
    // Indices 1..6 as in the curve's definition; 0 is the unused element.
    float xp[7] = {-0.02f, -0.01f, x[1], x[2], x[3], x[4], 1.01f};
    // a[k] is the curve's value at knot xp[k]: a[1] = y1 at -0.01 and a[6] = y6 at 1.01, so the
    // stored x1 and x6 never enter the build.
    float a[7] = {0.0f, y[0], y[1], y[2], y[3], y[4], y[5]};
    float T[7] = {};
    float Ta[7] = {};
    float Tl[7] = {};
    float Tu[7] = {};
    float Tz[7] = {};
    float b[7] = {};
    float c[7] = {};
    float d[7] = {};

    // Segment widths T[i] = xp[i+1] - xp[i]. A width of 0 from two equal stored x values is
    // replaced, which keeps every later division finite.
    for (int i = 1; i <= 5; ++i) {
        T[i] = xp[i + 1] - xp[i];
        if (T[i] == 0.0f)
            T[i] = kMinKnotDistance;
    }
    // Right-hand side of the tridiagonal system: three times the difference of neighbouring
    // slopes, (a[i+1]-a[i])/T[i] - (a[i]-a[i-1])/T[i-1], over a common denominator. The identity
    // holds because xp[i+1]-xp[i-1] equals T[i-1]+T[i] unless a width was widened.
    for (int i = 2; i <= 5; ++i) {
        Ta[i] = 3.0f * (a[i + 1] * T[i - 1] - a[i] * (xp[i + 1] - xp[i - 1]) + a[i - 1] * T[i])
              / (T[i] * T[i - 1]);
    }
    // Row 1 reduces to c[1] = 0, the natural end condition at the left knot.
    Tl[1] = 1.0f;
    Tu[1] = 0.0f;
    Tz[1] = 0.0f;
    // Forward elimination of the Thomas algorithm. Tl is the pivot, Tu the reduced upper entry and
    // Tz the reduced right-hand side. A zero pivot is widened like a zero width.
    for (int i = 2; i <= 5; ++i) {
        Tl[i] = 2.0f * (xp[i + 1] - xp[i - 1]) - T[i - 1] * Tu[i - 1];
        if (Tl[i] == 0.0f)
            Tl[i] = kMinKnotDistance;
        Tu[i] = T[i] / Tl[i];
        Tz[i] = (Ta[i] - T[i - 1] * Tz[i - 1]) / Tl[i];
    }
    // Natural end condition at the right knot: the curvature term c is 0 there.
    c[6] = 0.0f;
    // Back substitution runs from the right because c[j] needs c[j+1]. The b and d of each segment
    // then follow from c and the knot values. Since Tz[1] = 0 and Tu[1] = 0, c[1] comes out 0.
    for (int j = 5; j >= 1; --j) {
        c[j] = Tz[j] - Tu[j] * c[j + 1];
        b[j] = (a[j + 1] - a[j]) / T[j] - T[j] * (c[j + 1] + 2.0f * c[j]) / 3.0f;
        d[j] = (c[j + 1] - c[j]) / (3.0f * T[j]);
    }
    // Element 0 is copied as well. It stays all zero except xp[0] = -0.02.
    for (int k = 0; k < 7; ++k) {
        s->a[k] = a[k];
        s->b[k] = b[k];
        s->c[k] = c[k];
        s->d[k] = d[k];
        s->xp[k] = xp[k];
    }
    // The last segment is the constant y6.
    s->b[6] = s->c[6] = s->d[6] = 0.0f;
}

// Scans from the right, so the first knot not above x wins. For x = 0.5 with knots -0.01, 0.2,
// 0.4, 0.6, 0.8, 1.01, xp[3] = 0.4 is the first hit, giving segment 3 with v = 0.1.
int MP_cubicSplineSegment(const MP_SplineSegments &s, float x)
{
    for (int k = 6; k >= 1; --k) {
        if (s.xp[k] <= x)
            return k;
    }
    // An x below xp[1], or a NaN, which fails every comparison, extrapolates with segment 1.
    return 1;
}

void MP_cubicSplineTable(int first, int end, float *table, float x1, float x2, float x3, float x4,
                         float x5, float x6, float y1, float y2, float y3, float y4, float y5,
                         float y6)
{
    if (table == nullptr)
        return;
    const MP_SplineSegments s = segmentsThrough(x1, x2, x3, x4, x5, x6, y1, y2, y3, y4, y5, y6);
    // A negative first is raised to 0, and an end at or below first writes nothing. Index i
    // samples x = i * 1.5259022e-05, so i = 32768 reads the curve at about 0.5 and i = 65535 at 1.
    for (int i = first < 0 ? 0 : first; i < end; ++i)
        table[i] = limitUnit(evaluateHorner(s, static_cast<float>(i) * MP_INV65535));
}

void MP_cubicSplineTableRow(int first, int end, float *table, const float *row)
{
    float x[6], y[6];
    rowPoints(row, x, y);
    MP_cubicSplineTable(first, end, table, x[0], x[1], x[2], x[3], x[4], x[5], y[0], y[1], y[2],
                        y[3], y[4], y[5]);
}

float MP_cubicSpline(int limit, float x, float x1, float x2, float x3, float x4, float x5,
                     float x6, float y1, float y2, float y3, float y4, float y5, float y6)
{
    // Six equal values return y1 before any build, even when limit is set: all y = 1.2 returns
    // 1.2, not 1.
    if (y1 == y2 && y1 == y3 && y1 == y4 && y1 == y5 && y1 == y6)
        return y1;
    const MP_SplineSegments s = segmentsThrough(x1, x2, x3, x4, x5, x6, y1, y2, y3, y4, y5, y6);
    const float v = evaluatePowers(s, x);
    return limit != 0 ? limitUnit(v) : v;
}

float MP_cubicSplineRow(int limit, float x, const float *row)
{
    float xs[6], ys[6];
    rowPoints(row, xs, ys);
    return MP_cubicSpline(limit, x, xs[0], xs[1], xs[2], xs[3], xs[4], xs[5], ys[0], ys[1], ys[2],
                          ys[3], ys[4], ys[5]);
}

void MP_cubicSplineCoefficients(MP_Params *params, float x1, float x2, float x3, float x4,
                                float x5, float x6, float y1, float y2, float y3, float y4,
                                float y5, float y6)
{
    if (params == nullptr)
        return;
    const MP_SplineSegments s = segmentsThrough(x1, x2, x3, x4, x5, x6, y1, y2, y3, y4, y5, y6);
    // Copies every spline array, element 0 included, into the record in the same index order.
    for (int k = 0; k < MP_SPLINE_COEFFICIENTS; ++k) {
        params->a[k] = s.a[k];
        params->b[k] = s.b[k];
        params->c[k] = s.c[k];
        params->d[k] = s.d[k];
        params->xp[k] = s.xp[k];
    }
}

void MP_cubicSplineCoefficientsRow(MP_Params *params, const float *row)
{
    float x[6], y[6];
    rowPoints(row, x, y);
    MP_cubicSplineCoefficients(params, x[0], x[1], x[2], x[3], x[4], x[5], y[0], y[1], y[2], y[3],
                               y[4], y[5]);
}

float MP_lagrangePolynom(float x, float x1, float x2, float x3, float x4, float x5, float x6,
                         float y1, float y2, float y3, float y4, float y5, float y6)
{
    const float xs[6] = {x1, x2, x3, x4, x5, x6};
    const float ys[6] = {y1, y2, y3, y4, y5, y6};
    float sum = 0.0f;
    // Sums, over k, y_k times the product over j != k of (x - x_j)/(x_k - x_j). This needs six
    // distinct x values, since two equal ones make a divisor 0.
    for (int k = 0; k < 6; ++k) {
        float term = ys[k];
        for (int j = 0; j < 6; ++j) {
            if (j != k)
                term = term * (x - xs[j]) / (xs[k] - xs[j]);
        }
        sum += term;
    }
    // Only the final sum is clamped. Between knots the degree-5 polynomial can swing beyond the
    // range of the y values before clamping.
    return limitUnit(sum);
}

float MP_parabelPolynom(float x, float x1, float x2, float x3, float x4, float x5, float x6,
                        float y1, float y2, float y3, float y4, float y5, float y6)
{
    const float xs[6] = {x1, x2, x3, x4, x5, x6};
    const float ys[6] = {y1, y2, y3, y4, y5, y6};
    // Written as a negated range test so that a NaN x also returns 0.
    if (!(x >= x1 && x <= x6))
        return 0.0f;
    // The first interval, x1..x2, uses only the parabola through points 1, 2 and 3.
    if (x < x2)
        return limitUnit(parabola(x, x1, x2, x3, y1, y2, y3));
    // From x5 up to and including x6, only the parabola through points 4, 5 and 6 is used.
    if (x >= x5)
        return limitUnit(parabola(x, x4, x5, x6, y4, y5, y6));
    // Middle intervals k = 1..3 (x2..x3, x3..x4, x4..x5): parabolas k-1 and k,
    // the second weighted by the position within the interval. Normalised to
    // the interval's width, so the curve is continuous at the knots.
    int k = 1;
    // Picks the interval: k = 1 for x2..x3, 2 for x3..x4 and 3 for x4..x5. For x between x3 and x4
    // the loop stops at k = 2 and blends the parabola through points 2, 3, 4 (weight 1 - w) with
    // the one through 3, 4, 5, where w = (x - x3) / (x4 - x3).
    while (k < 3 && x >= xs[k + 1])
        ++k;
    const float p1 = parabola(x, xs[k - 1], xs[k], xs[k + 1], ys[k - 1], ys[k], ys[k + 1]);
    const float p2 = parabola(x, xs[k], xs[k + 1], xs[k + 2], ys[k], ys[k + 1], ys[k + 2]);
    const float width = xs[k + 1] - xs[k];
    // Equal knots give a width of 0; w = 0 then keeps only p1 instead of dividing by zero.
    const float w = width > 0.0f ? (x - xs[k]) / width : 0.0f;
    return limitUnit(p2 * w + p1 * (1.0f - w));
}
