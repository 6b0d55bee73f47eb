#pragma once
// Curve helpers: the six control points of a curve control (stored as
// x1, y1, ..., x6, y6 in a spline row of the record) turned into a function on
// 0..1. The natural cubic spline pins its outer knots at -0.01 and 1.01 (the
// stored x1 and x6 are not used); the Lagrange and parabola interpolants go
// through all six points as given.

#include <cstdint>

struct MP_Params;

// Segment coefficients of the spline: segment k (1..6) serves xp[k] <= x <
// xp[k+1] with a[k] + b[k] v + c[k] v^2 + d[k] v^3, v = x - xp[k]. Element 0 is
// never selected (a = b = c = d = 0, xp = -0.02).
struct MP_SplineSegments
{
    float a[7];
    float b[7];
    float c[7];
    float d[7];
    float xp[7];
};

// The construction shared by the three spline functions. x and y hold the six
// points; coincident knots are widened to 0.001 so no coefficient is lost.
void MP_cubicSplineBuild(const float x[6], const float y[6], MP_SplineSegments *s);
// Segment of x: the largest k with xp[k] <= x, else 1.
int MP_cubicSplineSegment(const MP_SplineSegments &s, float x);

// Fills table[i] for first <= i < end with the spline at i * 1.5259022e-05,
// limited to 0..1 (a not-a-number gives 0).
void MP_cubicSplineTable(int first, int end, float *table, float x1, float x2, float x3, float x4,
                         float x5, float x6, float y1, float y2, float y3, float y4, float y5,
                         float y6);
// The same from a spline row (x at columns 0, 2, .., 10; y at 1, 3, .., 11).
void MP_cubicSplineTableRow(int first, int end, float *table, const float *row);

// The spline at x; limited to 0..1 when limit is not 0. Six equal y values give
// y1 directly, unlimited.
float MP_cubicSpline(int limit, float x, float x1, float x2, float x3, float x4, float x5,
                     float x6, float y1, float y2, float y3, float y4, float y5, float y6);
float MP_cubicSplineRow(int limit, float x, const float *row);

// Writes a, b, c, d and xp of the record.
void MP_cubicSplineCoefficients(MP_Params *params, float x1, float x2, float x3, float x4,
                                float x5, float x6, float y1, float y2, float y3, float y4,
                                float y5, float y6);
void MP_cubicSplineCoefficientsRow(MP_Params *params, const float *row);

// The Lagrange polynomial through the six points at x, limited to 0..1.
float MP_lagrangePolynom(float x, float x1, float x2, float x3, float x4, float x5, float x6,
                         float y1, float y2, float y3, float y4, float y5, float y6);
// A blend of the parabolas through points 1-2-3, 2-3-4, 3-4-5 and 4-5-6: the
// first on x1..x2, the last on x5..x6, neighbouring parabolas blended linearly
// across each middle interval; 0 outside x1..x6; limited to 0..1.
float MP_parabelPolynom(float x, float x1, float x2, float x3, float x4, float x5, float x6,
                        float y1, float y2, float y3, float y4, float y5, float y6);
