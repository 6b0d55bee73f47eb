// Global alignment searches for translation, rotation and scale.
#include "engine/analysis/alignsearch.h"

#include "engine/MP_calc.h"
#include "engine/analysis/align.h"
#include "engine/analysis/align_frame.h"
#include "engine/analysis/mtb.h"
#include "engine/imaging/samplers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// ---------------------------------------------------------------------------
// Translation
// ---------------------------------------------------------------------------


struct ScrollSearch
{
    // The reference bitmap and the prepared picture bitmap share one row stride, the width.
    const uint8_t *m_pReference;
    const uint8_t *m_pBitmap;
    int m_iWidth;
    int m_iHeight;
    int m_iStepX;
    int m_iStepY;
    // The best share starts at 0, and offset (0, 0) is scored first, so it is the result unless a
    // later offset strictly beats it.
    float m_fBest = 0.0f;
    int m_iBestX = 0;
    int m_iBestY = 0;
};

// The number of samples in [from, to) at the step, rounded up; from 2 to 10 at step 3 gives 3 (2,
// 5, 8).
int sampleCount(int from, int to, int step)
{
    return to > from ? (to - from + step - 1) / step : 0;
}

// Scores offset (dx, dy) over the overlap and records it when its share beats
// the best. A row loop stops once the rest cannot beat it.
void scoreScroll(ScrollSearch &s, int dx, int dy)
{
    // The overlap keeps x + dx inside [0, w); for w 100 and dx -5 it is x 5..99, and for dx 5 it
    // is x 0..94.
    const int x0 = std::max(0, -dx);
    const int x1 = std::min(s.m_iWidth, s.m_iWidth - dx);
    const int y0 = std::max(0, -dy);
    const int y1 = std::min(s.m_iHeight, s.m_iHeight - dy);
    const int nx = sampleCount(x0, x1, s.m_iStepX);
    const int ny = sampleCount(y0, y1, s.m_iStepY);
    const int64_t m = static_cast<int64_t>(nx) * ny;
    if (m == 0)
        return;
    // A count must exceed best times m to win, so a tie keeps the earlier offset.
    const float need = static_cast<float>(m) * s.m_fBest;
    int64_t equal = 0;
    int rowsLeft = ny;
    for (int y = y0; y < y1; y += s.m_iStepY) {
        const uint8_t *ref = s.m_pReference + static_cast<int64_t>(y) * s.m_iWidth;
        // Shifted by dx, so pic[x] is the bitmap at column x + dx of row y + dy.
        const uint8_t *pic = s.m_pBitmap + static_cast<int64_t>(y + dy) * s.m_iWidth + dx;
        for (int x = x0; x < x1; x += s.m_iStepX)
            equal += ref[x] == pic[x] ? 1 : 0;
        --rowsLeft;
        // The count so far plus every remaining sample is the most this offset can still reach.
        if (!(static_cast<float>(equal + static_cast<int64_t>(rowsLeft) * nx) > need))
            return;
    }
    if (static_cast<float>(equal) > need) {
        s.m_fBest = static_cast<float>(equal) / static_cast<float>(m);
        s.m_iBestX = dx;
        s.m_iBestY = dy;
    }
}

// Offset i of pass p: 0; then -1, -2, ...; then +1, +2, ...
int passOffset(int pass, int i)
{
    // With radius 0, passes 1 and 2 are empty and only offset 0 is tried.
    return pass == 0 ? 0 : (pass == 1 ? -(i + 1) : i + 1);
}

int passLength(int pass, int radius)
{
    return pass == 0 ? 1 : radius;
}

// One horizontal pass at dy; false once the congruence is reached.
bool scrollRow(ScrollSearch &s, int dy, int radius, int unchangedStop)
{
    for (int pass = 0; pass < 3; ++pass) {
        // The unchanged count restarts at a pass's first offset and after every improvement. With
        // unchangedStop 3, if -1 improves and -2, -3 and -4 do not, the negative side stops at -4
        // and the positive side starts.
        int unchanged = 0;
        for (int i = 0; i < passLength(pass, radius); ++i) {
            const float previous = s.m_fBest;
            scoreScroll(s, passOffset(pass, i), dy);
            unchanged = (i == 0 || s.m_fBest != previous) ? 0 : unchanged + 1;
            // Reaching the congruent share returns false, which runScrollSearch passes on to end
            // the whole search.
            if (s.m_fBest >= MP_ALIGN_CONGRUENT)
                return false;
            if (unchanged >= unchangedStop)
                break;
        }
    }
    return true;
}

void runScrollSearch(ScrollSearch &s, int radius)
{
    // The stop counts are halved but kept at least 1, so a setting of 5 stops after 2 rows without
    // gain.
    const int stopX = std::max(1, MP_align_scroll_equallinesx_stop / 2);
    const int stopY = std::max(1, MP_align_scroll_equallinesy_stop / 2);
    for (int pass = 0; pass < 3; ++pass) {
        int unchanged = 0;
        for (int i = 0; i < passLength(pass, radius); ++i) {
            const float previous = s.m_fBest;
            if (!scrollRow(s, passOffset(pass, i), radius, stopX))
                return;
            // A row counts as unchanged when none of its offsets raised the best share.
            unchanged = (i == 0 || s.m_fBest != previous) ? 0 : unchanged + 1;
            if (unchanged >= stopY)
                break;
        }
    }
}

// out(x, y) = picture(clamp(x + dx), clamp(y + dy)): edge pixels repeat.
void shiftPicture(const uint16_t *picture, uint16_t *out, int w, int h, int dx, int dy)
{
    for (int y = 0; y < h; ++y) {
        const uint16_t *src = MP_rgbAt(picture, w, 0, MP_clampInt(y + dy, 0, h - 1));
        uint16_t *dst = MP_rgbAt(out, w, 0, y);
        const int first = MP_clampInt(-dx, 0, w);
        const int end = MP_clampInt(w - dx, first, w);
        for (int x = 0; x < first; ++x)
            std::memcpy(dst + x * 3, src, 6);
        if (end > first)
            std::memcpy(dst + first * 3, src + static_cast<int64_t>(first + dx) * 3,
                        static_cast<size_t>(end - first) * 6);
        for (int x = end; x < w; ++x)
            std::memcpy(dst + x * 3, src + static_cast<int64_t>(w - 1) * 3, 6);
    }
}

// Writes only when the caller passed a pointer.
void writeRect(int *p, int value)
{
    if (p != nullptr)
        *p = value;
}

// ---------------------------------------------------------------------------
// Rotation and scale
// ---------------------------------------------------------------------------

struct Point
{
    float x;
    float y;
};

Point rotatePoint(float x, float y, float cx, float cy, float c, float s)
{
    // Rotates (x, y) about (cx, cy), with c and s the cosine and sine of the angle.
    return Point{cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c};
}

Point mix(Point a, Point b, float t)
{
    return Point{(1.0f - t) * a.x + t * b.x, (1.0f - t) * a.y + t * b.y};
}

bool isCentre(int w, int h, float cx, float cy)
{
    return std::fabs(static_cast<float>(w) * 0.5f - cx) < 0.001f &&
           std::fabs(static_cast<float>(h) * 0.5f - cy) < 0.001f;
}

int sampleStep(int size, int rate)
{
    // A non-positive rate gives a step of the whole size, one sample per axis; for example size
    // 1000 at rate 64 gives step 15.
    return std::max(1, rate > 0 ? size / rate : size);
}

// Centre steps of the rotation and scale loops, reduced by pass when set.
int centreSteps(int steps, int pass)
{
    // With reduction, pass 1 keeps every step and each later pass drops one more, down to 0.
    return MP_align_pass_reduce == 1 ? std::max(steps - (pass - 1), 0) : steps;
}

float centreOffset(int size, int k, int steps)
{
    const float half = static_cast<float>(size) * 0.5f;
    // The centre lies at half the size, moved by the offset's share of steps + 1 halves.
    return half + static_cast<float>(MP_alternatingOffset(k)) / static_cast<float>(steps + 1) * half;
}

// The common opening of rotation and scale: best starts from before (self
// congruence 1), from the identity score (0) or from 0.
float startingBest(float before, float identity)
{
    if (MP_align_use_self_congruence == 1)
        return before;
    if (MP_align_use_self_congruence == 0)
        return identity;
    return 0.0f;
}

struct TransformSearch
{
    float m_fBest = 0.0f;
    float m_fValue = 0.0f; // angle or scale
    float m_fCx = 0.0f;
    float m_fCy = 0.0f;
};

// The unmoved picture is copied first, so output pixels whose source falls outside keep their own
// value.
void rotatePicture(const uint16_t *picture, uint16_t *out, int w, int h, float angle, float cx, float cy,
                   int mode, Point *corners)
{
    std::memcpy(out, picture, static_cast<size_t>(w) * static_cast<size_t>(h) * 6);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    const Point p00 = rotatePoint(0.0f, 0.0f, cx, cy, c, s);
    const Point pw0 = rotatePoint(fw, 0.0f, cx, cy, c, s);
    const Point p0h = rotatePoint(0.0f, fh, cx, cy, c, s);
    const Point pwh = rotatePoint(fw, fh, cx, cy, c, s);
    corners[0] = p00;
    corners[1] = pw0;
    corners[2] = p0h;
    corners[3] = pwh;
    // Each output row runs from the rotated left edge at t = i / h, stepping by the rotated x
    // axis. This is the same mapping MP_buildAlignmentRotateSingle samples.
    for (int i = 0; i < h; ++i) {
        const float t = static_cast<float>(i) / fh;
        const Point start = mix(p00, p0h, t);
        const Point end = mix(pw0, pwh, t);
        const float stepX = (end.x - start.x) / fw;
        const float stepY = (end.y - start.y) / fw;
        for (int x = 0; x < w; ++x) {
            const float sx = start.x + static_cast<float>(x) * stepX;
            const float sy = start.y + static_cast<float>(x) * stepY;
            const int ix = static_cast<int>(sx);
            const int iy = static_cast<int>(sy);
            if (ix < 0 || ix >= w || iy < 0 || iy >= h)
                continue;
            uint16_t *dst = MP_rgbAt(out, w, x, i);
            // Mode 0 or below copies the nearest pixel; higher modes pass the fractional source
            // position to the sampler.
            if (mode <= 0)
                std::memcpy(dst, MP_rgbAt(picture, w, ix, iy), 6);
            else
                MP_tex2D16intAlignToUShort(w, h, picture, dst, sx, sy);
        }
    }
}

struct ScaleCorners
{
    float x0;
    float x1;
    float y0;
    float y1;
};

// Source x = cx + (x - cx) * scale; for w 100, cx 50 and scale 0.9, output columns 0 and w sample
// from 5 and 95, while scale 1.1 gives -5 and 105.
ScaleCorners scaledCorners(int w, int h, float scale, float cx, float cy)
{
    return ScaleCorners{cx + (0.0f - cx) * scale, cx + (static_cast<float>(w) - cx) * scale,
                        cy + (0.0f - cy) * scale, cy + (static_cast<float>(h) - cy) * scale};
}

void scalePicture(const uint16_t *picture, uint16_t *out, int w, int h, const ScaleCorners &k, int mode)
{
    // Where the scaled source covers the whole output every pixel is written
    // below; the copy gives the others (scales above 1) the unmoved picture.
    std::memcpy(out, picture, static_cast<size_t>(w) * static_cast<size_t>(h) * 6);
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    const float step = (k.x1 - k.x0) / fw;
    // Clipping is needed when the first column or the one past the last maps outside the picture,
    // as with scale 1.1; scale 0.9 stays inside.
    const bool clip = static_cast<int>(k.x0) < 0 || static_cast<int>(k.x0 + fw * step) >= w;
    for (int i = 0; i < h; ++i) {
        const float t = static_cast<float>(i) / fh;
        const float sy = (1.0f - t) * k.y0 + t * k.y1;
        const int iy = static_cast<int>(sy);
        // Rows whose source row lies outside keep the copied picture.
        if (iy < 0 || iy >= h)
            continue;
        uint16_t *row = MP_rgbAt(out, w, 0, i);
        if (mode >= 1) {
            if (clip)
                MP_lineclip2D16intAlignToUShort(w, h, picture, row, k.x0, step, sy);
            else
                MP_line2D16intAlignToUShort(w, h, picture, row, k.x0, step, sy);
            continue;
        }
        for (int x = 0; x < w; ++x) {
            const int ix = static_cast<int>(k.x0 + static_cast<float>(x) * step);
            if (ix >= 0 && ix < w)
                std::memcpy(row + x * 3, MP_rgbAt(picture, w, ix, iy), 6);
        }
    }
}

// Scores with the caller's tables; the candidate with a share strictly above
// the best replaces it.
struct ScoreTables
{
    // Two floats per column hold the rotation offsets x cos and x sin, and one int per column
    // holds the scale's source column.
    MP_HeapArray<float> m_columnPairs = MP_analysisArray<float>(2 * MP_ALIGN_TABLE_SIZE);
    MP_HeapArray<int> m_columns = MP_analysisArray<int>(MP_ALIGN_TABLE_SIZE);
    // A failed allocation makes the transform search return -1.
    bool ready() const { return m_columnPairs && m_columns; }
};

float scoreRotation(ScoreTables &t, const uint8_t *ref, const uint8_t *bitmap, int w, int h, float angle,
                    float cx, float cy, float best)
{
    return MP_buildAlignmentRotateSingle(t.m_columnPairs.get(), ref, bitmap, w, h, angle, cx, cy, best);
}

float scoreScale(ScoreTables &t, const uint8_t *ref, const uint8_t *bitmap, int w, int h, float scale,
                 float cx, float cy, float best)
{
    return MP_buildAlignmentZoomSingle(t.m_columns.get(), ref, bitmap, w, h, scale, cx, cy, best);
}

void offerCandidate(TransformSearch &s, float share, float value, float cx, float cy)
{
    // Strictly above, so among equal shares the first candidate kept wins.
    if (share > s.m_fBest) {
        s.m_fBest = share;
        s.m_fValue = value;
        s.m_fCx = cx;
        s.m_fCy = cy;
    }
}

// Which scales the direction prediction leaves: 0 all, 1 above 1, -1 below 1.
template <typename ScoreAt>
int predictScaleDirection(ScoreAt &scoreAt, int w, int h)
{
    if (MP_align_zoom_predict_direction != 1)
        return 0;
    // Four scales around 1 are scored at the middle with best 0, so no score stops early. For
    // example, sums of 1.41 below 1 and 1.45 above 1 differ by 0.04, which gives 1.
    const float cx = static_cast<float>(w) * 0.5f;
    const float cy = static_cast<float>(h) * 0.5f;
    const float shrink = scoreAt(0.99f, cx, cy, 0.0f) + scoreAt(0.98f, cx, cy, 0.0f);
    const float grow = scoreAt(1.01f, cx, cy, 0.0f) + scoreAt(1.02f, cx, cy, 0.0f);
    if (grow - shrink >= 0.005f)
        return 1;
    if (shrink - grow >= 0.005f)
        return -1;
    return 0;
}

// The shared ending of rotation and scale: measure after (or take the best
// share), accept or refuse.
int finishTransform(CAlignWork &work, uint16_t *picture, const uint8_t *ref, int w, int h, float before,
                    float best, float *after)
{
    // With self congruence 1 the sampled best share stands in for the measure and no output is
    // re-measured.
    const float value = MP_align_use_self_congruence == 1 ? best : MP_alignMeasureOutput(work, ref, w, h);
    MP_alignWrite(after, value);
    if (!MP_alignAccepts(before, value))
        return -5;
    MP_alignAdoptOutput(work, picture, w, h);
    return 0;
}

// Calls visit(cx, cy, atCentre) for the centres of c steps around the middle,
// rows outermost.
template <typename Visit>
void forEachCentre(int w, int h, int c, Visit visit)
{
    // Makes (2c + 1) squared centres, 9 for c = 1, and flags only kd = kj = 0 as the middle.
    for (int kd = 0; kd <= 2 * c; ++kd)
        for (int kj = 0; kj <= 2 * c; ++kj)
            visit(centreOffset(w, kj, c), centreOffset(h, kd, c), kd == 0 && kj == 0);
}

using ScoreFunc = float (*)(ScoreTables &, const uint8_t *, const uint8_t *, int, int, float, float, float, float);

// The frame of rotation and scale. search(scoreAt, s) walks the candidates;
// build(s, output) renders the found transform, or returns false when it is
// the identity. On 0, found holds the transform.
template <typename Search, typename Build>
int runTransformSearch(uint8_t *workspace, const uint16_t *referencePicture, uint16_t *picture, int w, int h,
                       float *before, float *after, const uint8_t *referenceBitmap, ScoreFunc score,
                       float identityValue, Search search, Build build, TransformSearch *found)
{
    if (referencePicture == nullptr || picture == nullptr)
        return -2;
    CAlignWork work(workspace, w, h);
    const int prepared = MP_alignPrepare(work, referencePicture, picture, referenceBitmap, w, h, false);
    if (prepared != 0)
        return prepared;
    ScoreTables tables;
    if (!tables.ready())
        return -1;
    auto scoreAt = [&](float value, float cx, float cy, float best) {
        return score(tables, referenceBitmap, work.bitmap(), w, h, value, cx, cy, best);
    };
    const float cx0 = static_cast<float>(w) * 0.5f;
    const float cy0 = static_cast<float>(h) * 0.5f;
    // Scores the identity at the middle. With self congruence 1 this score is also the before
    // value.
    const float identity = scoreAt(identityValue, cx0, cy0, 0.0f);
    float beforeValue = identity;
    if (MP_align_use_self_congruence == 1) {
        MP_alignWrite(before, beforeValue);
        if (beforeValue >= MP_ALIGN_CONGRUENT)
            return -4;
    } else if (MP_alignMeasureBefore(work, referenceBitmap, w, h, before, &beforeValue) != 0) {
        return -4;
    }
    TransformSearch &s = *found;
    // The best starts from the identity transform at the middle, so a search that never beats it
    // makes build refuse and returns -5.
    s = TransformSearch{startingBest(beforeValue, identity), identityValue, cx0, cy0};
    search(scoreAt, s);
    if (!build(s, work.output()))
        return -5;
    return finishTransform(work, picture, referenceBitmap, w, h, beforeValue, s.m_fBest, after);
}

} // namespace

float MP_alignRotationAngle(int v, int steps)
{
    // The angles grow with the square of the step share. With 4 steps and a maximum angle of 2
    // degrees, v 2 gives 0.25 times 2, that is 0.5 degrees (about 0.0087 rad), and v -4 gives -2
    // degrees.
    const float q = static_cast<float>(std::abs(v)) / static_cast<float>(std::max(1, steps));
    return MP_sign(static_cast<float>(v)) * (q * q) * MP_align_rotate_maxangle / 180.0f * MP_PI;
}

float MP_alignCoarseScale(int f, int steps)
{
    // For example a zoom percent of 0.04 with 4 steps gives 0.98 for f = 2 and 1.02 for f = -2.
    return 1.0f - static_cast<float>(f) * MP_align_zoom_percent / static_cast<float>(std::max(1, steps));
}

// ---------------------------------------------------------------------------
// Translation
// ---------------------------------------------------------------------------

int MP_UI_buildAlignmentScroll(uint8_t *workspace, const uint16_t *referencePicture, uint16_t *picture,
                               int w, int h, float *before, float patchFactor, float radiusFactor,
                               float *after, int *left, int *top, int *right, int *bottom,
                               const uint8_t *referenceBitmap)
{
    (void)patchFactor;
    // The full rectangle is written first, so every early return leaves it in place.
    writeRect(left, 0);
    writeRect(top, 0);
    writeRect(right, w);
    writeRect(bottom, h);
    if (referencePicture == nullptr || picture == nullptr)
        return -2;
    CAlignWork work(workspace, w, h);
    // The translation search alone also refuses a picture of nearly one tone.
    const int prepared = MP_alignPrepare(work, referencePicture, picture, referenceBitmap, w, h, true);
    if (prepared != 0)
        return prepared;
    float beforeValue = 0.0f;
    if (MP_alignMeasureBefore(work, referenceBitmap, w, h, before, &beforeValue) != 0)
        return -4;

    // For example, with w 800, h 600, a radius setting of 0.05 and factor 1, the radius is 35. A
    // non-positive, huge or NaN radius becomes 0, which leaves only offset (0, 0) and thus -5.
    const float radius = static_cast<float>(w + h) * 0.5f * MP_align_scroll_radius * radiusFactor;
    ScrollSearch s{referenceBitmap, work.bitmap(), w, h, sampleStep(w, MP_align_scroll_abtastrate),
                   sampleStep(h, MP_align_scroll_abtastrate)};
    runScrollSearch(s, radius > 0.0f && radius < 1.0e9f ? static_cast<int>(radius) : 0);
    // The unmoved offset is refused without rendering.
    if (s.m_iBestX == 0 && s.m_iBestY == 0)
        return -5;

    shiftPicture(picture, work.output(), w, h, s.m_iBestX, s.m_iBestY);
    const float afterValue = MP_alignMeasureOutput(work, referenceBitmap, w, h);
    MP_alignWrite(after, afterValue);
    if (!MP_alignAccepts(beforeValue, afterValue))
        return -5;
    MP_alignAdoptOutput(work, picture, w, h);
    // The rectangle is the picture moved back by the found offset; dx 3 gives left -3 and right w
    // - 3.
    writeRect(left, -s.m_iBestX);
    writeRect(top, -s.m_iBestY);
    writeRect(right, w - s.m_iBestX);
    writeRect(bottom, h - s.m_iBestY);
    return 0;
}

// ---------------------------------------------------------------------------
// Rotation
// ---------------------------------------------------------------------------

float MP_buildAlignmentRotateSingle(float *columnTable, const uint8_t *referenceBitmap,
                                    const uint8_t *pictureBitmap, int w, int h, float angle, float cx,
                                    float cy, float best)
{
    // Invalid input scores 0, which offerCandidate never takes over a best share.
    if (referenceBitmap == nullptr || pictureBitmap == nullptr || w <= 0 || h <= 0 ||
        !std::isfinite(angle) || !std::isfinite(cx) || !std::isfinite(cy))
        return 0.0f;
    const int rate = isCentre(w, h, cx, cy) ? MP_align_rotate_abtastrateC : MP_align_rotate_abtastrate;
    const int stepX = sampleStep(w, rate);
    const int stepY = sampleStep(h, rate);
    // The divisor is built from truncated quotients and is at least 1, since each step is at most
    // its size.
    const int64_t divisor = (static_cast<int64_t>(w / stepX) * h) / stepY;
    const int columns = sampleCount(0, w, stepX);
    const int rows = sampleCount(0, h, stepY);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float fh = static_cast<float>(h);
    const Point p00 = rotatePoint(0.0f, 0.0f, cx, cy, c, s);
    const Point p0h = rotatePoint(0.0f, fh, cx, cy, c, s);
    // The table is filled only while its 2 w floats fit the table room.
    const bool tabled = columnTable != nullptr && w < MP_ALIGN_TABLE_SIZE;
    if (tabled) {
        for (int i = 0; i < columns; ++i) {
            const float x = static_cast<float>(i * stepX);
            columnTable[2 * i] = x * c;
            columnTable[2 * i + 1] = x * s;
        }
    }
    // For example, divisor 1000 and best 0.8 give need 800. If 500 matches remain with 10 rows of
    // 25 columns left, 750 falls short and the loop stops. Such a partial share is below the best
    // and so is rejected.
    const int64_t need = best > 0.0f ? static_cast<int64_t>(static_cast<float>(divisor) * best) : 0;
    int64_t matches = 0;
    int rowsDone = 0;
    for (int y = 0; y < h; y += stepY) {
        const Point start = mix(p00, p0h, static_cast<float>(y) / fh);
        const uint8_t *ref = referenceBitmap + static_cast<int64_t>(y) * w;
        for (int i = 0; i < columns; ++i) {
            const float x = static_cast<float>(i * stepX);
            const float ox = tabled ? columnTable[2 * i] : x * c;
            const float oy = tabled ? columnTable[2 * i + 1] : x * s;
            const int px = static_cast<int>(start.x + ox);
            const int py = static_cast<int>(start.y + oy);
            if (px < 0 || px >= w || py < 0 || py >= h)
                continue;
            // Output column i * stepX of row y is compared with the source pixel it samples after
            // rotation.
            matches += ref[i * stepX] == pictureBitmap[static_cast<int64_t>(py) * w + px] ? 1 : 0;
        }
        ++rowsDone;
        // The rows left cannot lift the count to the best any more.
        if (matches + static_cast<int64_t>(rows - rowsDone) * columns < need)
            break;
    }
    return static_cast<float>(matches) / static_cast<float>(divisor);
}

int MP_UI_buildAlignmentRotate(int pass, uint8_t *workspace, const uint16_t *referencePicture,
                               uint16_t *picture, int w, int h, float unused1, float unused2,
                               float unused3, int mode, float *before, float *after, int *left,
                               int *top, int *right, int *bottom, const uint8_t *referenceBitmap)
{
    (void)unused1;
    (void)unused2;
    (void)unused3;
    const int c = centreSteps(MP_align_rotate_centersteps, pass);
    // There are 2n + 1 angle offsets per centre and (2c + 1) squared centres.
    const int n = std::max(1, MP_align_rotate_anglesteps);
    auto search = [&](auto &scoreAt, TransformSearch &s) {
        forEachCentre(w, h, c, [&](float cx, float cy, bool atCentre) {
            for (int kv = 0; kv <= 2 * n; ++kv) {
                const int v = MP_alternatingOffset(kv);
                // The zero angle at the middle was already scored as the identity.
                if (v == 0 && atCentre)
                    continue;
                const float angle = MP_alignRotationAngle(v, n);
                offerCandidate(s, scoreAt(angle, cx, cy, s.m_fBest), angle, cx, cy);
            }
        });
    };
    Point corners[4];
    auto build = [&](const TransformSearch &s, uint16_t *output) {
        // An angle under 0.0001 degrees counts as no rotation, which gives -5.
        if (std::fabs(s.m_fValue) < 0.0001f / 180.0f * MP_PI)
            return false;
        rotatePicture(picture, output, w, h, s.m_fValue, s.m_fCx, s.m_fCy, mode, corners);
        return true;
    };
    TransformSearch found;
    const int result = runTransformSearch(workspace, referencePicture, picture, w, h, before, after, referenceBitmap,
                                          scoreRotation, 0.0f, search, build, &found);
    if (result != 0)
        return result;
    // The corners are filled only by build, so they are read only after success.
    const Point &p00 = corners[0];
    const Point &pw0 = corners[1];
    const Point &p0h = corners[2];
    const Point &pwh = corners[3];
    // The rectangle is the part inside the rotated left, right, top and bottom edges, clamped to
    // the picture.
    writeRect(left, std::max(0, static_cast<int>(std::max(p00.x, p0h.x))));
    writeRect(right, std::min(w, static_cast<int>(std::min(pw0.x, pwh.x))));
    writeRect(top, std::max(0, static_cast<int>(std::max(p00.y, pw0.y))));
    writeRect(bottom, std::min(h, static_cast<int>(std::min(p0h.y, pwh.y))));
    return 0;
}

// ---------------------------------------------------------------------------
// Scale
// ---------------------------------------------------------------------------

float MP_buildAlignmentZoomSingle(int *columnTable, const uint8_t *referenceBitmap,
                                  const uint8_t *pictureBitmap, int w, int h, float scale, float cx,
                                  float cy, float best)
{
    if (referenceBitmap == nullptr || pictureBitmap == nullptr || w <= 0 || h <= 0 ||
        !std::isfinite(scale) || !std::isfinite(cx) || !std::isfinite(cy))
        return 0.0f;
    const int rate = isCentre(w, h, cx, cy) ? MP_align_zoom_abtastrateC : MP_align_zoom_abtastrate;
    const int stepX = sampleStep(w, rate);
    const int stepY = sampleStep(h, rate);
    const ScaleCorners k = scaledCorners(w, h, scale, cx, cy);
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    auto sourceColumn = [&](int x) { return static_cast<int>(k.x0 + static_cast<float>(x) * (k.x1 - k.x0) / fw); };
    auto sourceRow = [&](int y) { return static_cast<int>(k.y0 + static_cast<float>(y) * (k.y1 - k.y0) / fh); };

    // Without a table the share is over the valid positions only, not over every sampled one.
    if (columnTable == nullptr || w >= MP_ALIGN_TABLE_SIZE || h >= MP_ALIGN_TABLE_SIZE) {
        // Every position directly, without the early stop.
        int64_t equal = 0;
        int64_t valid = 0;
        for (int y = 0; y < h; y += stepY) {
            const int py = sourceRow(y);
            if (py < 0 || py >= h)
                continue;
            for (int x = 0; x < w; x += stepX) {
                const int px = sourceColumn(x);
                if (px < 0 || px >= w)
                    continue;
                ++valid;
                equal += referenceBitmap[static_cast<int64_t>(y) * w + x] ==
                                 pictureBitmap[static_cast<int64_t>(py) * w + px]
                             ? 1
                             : 0;
            }
        }
        return valid > 0 ? static_cast<float>(equal) / static_cast<float>(valid) : 0.0f;
    }

    // The valid sampled columns form one run (the mapping grows with x).
    int firstColumn = -1;
    int columnCount = 0;
    for (int x = 0, i = 0; x < w; x += stepX, ++i) {
        const int px = sourceColumn(x);
        if (px < 0 || px >= w)
            continue;
        if (firstColumn < 0)
            firstColumn = i;
        columnTable[columnCount++] = px;
    }
    int rowCount = 0;
    for (int y = 0; y < h; y += stepY) {
        const int py = sourceRow(y);
        rowCount += py >= 0 && py < h ? 1 : 0;
    }
    const int64_t total = static_cast<int64_t>(rowCount) * columnCount;
    if (total == 0)
        return 0.0f;
    // For example, total 1000 and best 0.9 allow 100 mismatches. The 101st ends the loop with at
    // most 899 equal, a share below the best.
    const int64_t allowed = best > 0.0f ? static_cast<int64_t>((1.0f - best) * static_cast<float>(total)) : total;
    int64_t equal = 0;
    int64_t mismatches = 0;
    for (int y = 0; y < h; y += stepY) {
        const int py = sourceRow(y);
        if (py < 0 || py >= h)
            continue;
        const uint8_t *ref = referenceBitmap + static_cast<int64_t>(y) * w + static_cast<int64_t>(firstColumn) * stepX;
        const uint8_t *pic = pictureBitmap + static_cast<int64_t>(py) * w;
        int rowEqual = 0;
        for (int i = 0; i < columnCount; ++i)
            rowEqual += ref[static_cast<int64_t>(i) * stepX] == pic[columnTable[i]] ? 1 : 0;
        equal += rowEqual;
        mismatches += columnCount - rowEqual;
        if (mismatches > allowed)
            break;
    }
    return static_cast<float>(equal) / static_cast<float>(total);
}

int MP_UI_buildAlignmentZoom(int pass, uint8_t *workspace, const uint16_t *referencePicture,
                             uint16_t *picture, int w, int h, float unused1, float unused2,
                             float unused3, int mode, float *before, float *after, int *left, int *top,
                             int *right, int *bottom, const uint8_t *referenceBitmap)
{
    (void)unused1;
    (void)unused2;
    (void)unused3;
    const int c = centreSteps(MP_align_zoom_centersteps, pass);
    const int n = std::max(1, MP_align_zoom_steps);
    auto search = [&](auto &scoreAt, TransformSearch &s) {
        // The direction is predicted once, before the coarse pass, and does not change the search
        // state.
        const int direction = predictScaleDirection(scoreAt, w, h);
        forEachCentre(w, h, c, [&](float cx, float cy, bool) {
            for (int kf = 0; kf <= 2 * n; ++kf) {
                const int f = MP_alternatingOffset(kf);
                // F < 0 gives scales above 1.
                if (f == 0 || (direction == 1 && f > 0) || (direction == -1 && f < 0))
                    continue;
                const float scale = MP_alignCoarseScale(f, n);
                offerCandidate(s, scoreAt(scale, cx, cy, s.m_fBest), scale, cx, cy);
            }
        });
        // The fine pass works around the coarse winner at its centre, with steps of percent / n
        // squared. That is n times finer than the coarse steps; n 4 and 0.04 give 0.0025 against
        // 0.01.
        const float coarse = s.m_fValue;
        for (int k = 0; k <= 2 * n - 2; ++k) {
            const int m = MP_alternatingOffset(k);
            if (m == 0)
                continue;
            const float scale = coarse - static_cast<float>(m) * MP_align_zoom_percent / static_cast<float>(n * n);
            offerCandidate(s, scoreAt(scale, s.m_fCx, s.m_fCy, s.m_fBest), scale, s.m_fCx, s.m_fCy);
        }
    };
    ScaleCorners k{};
    auto build = [&](const TransformSearch &s, uint16_t *output) {
        // A scale within 0.0001 of 1 counts as no change, which gives -5.
        if (std::fabs(s.m_fValue - 1.0f) < 0.0001f)
            return false;
        k = scaledCorners(w, h, s.m_fValue, s.m_fCx, s.m_fCy);
        scalePicture(picture, output, w, h, k, mode);
        return true;
    };
    TransformSearch found;
    const int result = runTransformSearch(workspace, referencePicture, picture, w, h, before, after, referenceBitmap,
                                          scoreScale, 1.0f, search, build, &found);
    // The rectangle is written only for an accepted scale above 1, since only then does the source
    // overrun the picture.
    if (result != 0 || found.m_fValue <= 1.0f)
        return result;
    // For example, with w 100, cx 50 and scale 1.1, x0 is -5 and x1 is 105, so left is 5 and right
    // is 95.
    writeRect(left, static_cast<int>(-k.x0));
    writeRect(right, w - static_cast<int>(k.x1 - static_cast<float>(w)));
    writeRect(top, static_cast<int>(-k.y0));
    writeRect(bottom, h - static_cast<int>(k.y1 - static_cast<float>(h)));
    return 0;
}
