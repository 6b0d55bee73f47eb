// Local mesh alignment: point search, mesh smoothing and the triangle warp.
#include "engine/analysis/meshalign.h"

#include "engine/MP_calc.h"
#include "engine/analysis/align.h"
#include "engine/analysis/align_frame.h"
#include "engine/analysis/mtb.h"
#include "engine/imaging/samplers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// This is the side of the Mesh arrays. MP_alignMeshPoints clamps the point count to it.
constexpr int kMaxPoints = 101;
constexpr int kMaxHalfSize = 64;

// Point (i, j) is row i, column j. The two 101 x 101 float arrays take about 80 KB, so meshes are
// created with make_unique.
struct Mesh
{
    int n = 2;
    float cellW = 0.0f;
    float cellH = 0.0f;
    float x[kMaxPoints][kMaxPoints];
    float y[kMaxPoints][kMaxPoints];
};

// Example: w = 100 and n = 5 give columns 0, 25, 50, 75 and 100; the last column lies at x = w.
// cellW is 20.
void fillGrid(Mesh &m, int n, int w, int h)
{
    m.n = n;
    m.cellW = static_cast<float>(w) / static_cast<float>(n);
    m.cellH = static_cast<float>(h) / static_cast<float>(n);
    const float pitchX = static_cast<float>(w) / static_cast<float>(n - 1);
    for (int i = 0; i < n; ++i) {
        // The last row would land at y = h, so it is moved to h - 1.
        float gy = std::max(0.0f, static_cast<float>(i) * static_cast<float>(h) / static_cast<float>(n - 1));
        if (gy >= static_cast<float>(h))
            gy = static_cast<float>(h - 1);
        for (int j = 0; j < n; ++j) {
            m.x[i][j] = static_cast<float>(j) * pitchX;
            m.y[i][j] = gy;
        }
    }
}

// The template: reference-bitmap bytes on the step-4 diamond around a point,
// row by row, with each row's sample count.
struct Template
{
    int m_iHalf = 10;
    int m_iSamples = 0;
    std::vector<uint8_t> m_aBytes;
    std::vector<int> m_aRowCount;
};

// This gives the diamond shape: rows shrink by one column per row of distance from the centre.
int rowHalfWidth(int half, int oy)
{
    return half - std::abs(oy);
}

// Border samples are clamped. The sample order (rows top to bottom, left to right) must match
// templateMatches and m_aRowCount.
void copyTemplate(Template &t, const uint8_t *reference, int w, int h, int n, int m)
{
    t.m_aBytes.clear();
    for (int oy = -t.m_iHalf; oy <= t.m_iHalf; oy += 4) {
        const int hw = rowHalfWidth(t.m_iHalf, oy);
        const int64_t row = static_cast<int64_t>(MP_clampInt(m + oy, 0, h - 1)) * w;
        for (int ox = -hw; ox <= hw; ox += 4)
            t.m_aBytes.push_back(reference[row + MP_clampInt(n + ox, 0, w - 1)]);
    }
}

Template makeTemplate(int half)
{
    Template t;
    t.m_iHalf = half;
    for (int oy = -half; oy <= half; oy += 4) {
        // This counts the columns -hw, -hw + 4, ... up to hw. Example for half 10: the rows hold
        // 1, 3, 5, 5, 3 and 1 samples, 18 in all.
        const int count = (2 * rowHalfWidth(half, oy) + 1) / 4 + 1;
        t.m_aRowCount.push_back(count);
        t.m_iSamples += count;
    }
    t.m_aBytes.reserve(static_cast<size_t>(t.m_iSamples));
    return t;
}

// m_iNeed0 is the match count a candidate must beat. m_iAllowed is the number of mismatches that
// makes a candidate hopeless.
struct PointSearch
{
    const uint8_t *m_pReference;
    const uint8_t *m_pBitmap;
    int m_iWidth;
    int m_iHeight;
    int m_iNeed0;
    int m_iAllowed;
    int m_iRadius;
};

uint8_t byteAt(const uint8_t *bitmap, int w, int h, int x, int y)
{
    return bitmap[static_cast<int64_t>(MP_clampInt(y, 0, h - 1)) * w + MP_clampInt(x, 0, w - 1)];
}

// Five pairs around the point must agree before the template is scored.
bool quickTest(const PointSearch &s, int n, int m, int x, int p)
{
    // Five pixel pairs, checked more cheaply than the whole template, reject most candidates
    // early.
    static const int kOffsets[5][2] = {{0, -2}, {-2, 0}, {0, 0}, {2, 0}, {0, 2}};
    for (const auto &o : kOffsets) {
        if (byteAt(s.m_pReference, s.m_iWidth, s.m_iHeight, n + o[0], m + o[1]) !=
            byteAt(s.m_pBitmap, s.m_iWidth, s.m_iHeight, x + o[0], p + o[1]))
            return false;
    }
    return true;
}

// Matching template samples at (x, p); stops once the mismatches reach the
// allowance.
int templateMatches(const PointSearch &s, const Template &t, int x, int p)
{
    int matches = 0;
    int mismatches = 0;
    size_t sample = 0;
    int row = 0;
    for (int oy = -t.m_iHalf; oy <= t.m_iHalf; oy += 4, ++row) {
        const int hw = rowHalfWidth(t.m_iHalf, oy);
        const uint8_t *pic = s.m_pBitmap + static_cast<int64_t>(MP_clampInt(p + oy, 0, s.m_iHeight - 1)) * s.m_iWidth;
        int rowMatches = 0;
        for (int ox = -hw; ox <= hw; ox += 4)
            rowMatches += t.m_aBytes[sample++] == pic[MP_clampInt(x + ox, 0, s.m_iWidth - 1)] ? 1 : 0;
        matches += rowMatches;
        mismatches += t.m_aRowCount[static_cast<size_t>(row)] - rowMatches;
        // Once mismatches reach m_iAllowed, at most m_iNeed0 samples can have matched. The early
        // result therefore never beats need, and breaking changes no outcome.
        if (mismatches >= s.m_iAllowed)
            break;
    }
    return matches;
}

// Moves point (i, j) of the mesh to its best candidate.
void searchPoint(const PointSearch &s, Template &t, const Mesh &grid, Mesh &moved, int i, int j)
{
    const int n = static_cast<int>(grid.x[i][j]);
    const int m = static_cast<int>(grid.y[i][j]);
    copyTemplate(t, s.m_pReference, s.m_iWidth, s.m_iHeight, n, m);
    const int last = grid.n - 1;
    // Points on the outer columns never move sideways, and points on the outer rows (ry below)
    // never move up or down. Interior points move at most a quarter cell, and at most the search
    // radius.
    const int rx = (j == 0 || j == last) ? 0 : std::min(static_cast<int>(grid.cellW * 0.25f), s.m_iRadius);
    const int ry = (i == 0 || i == last) ? 0 : std::min(static_cast<int>(grid.cellH * 0.25f), s.m_iRadius);
    int need = s.m_iNeed0;
    int previousNeed = need;
    int unchanged = 0;
    for (int k = 0; k <= 2 * ry; ++k) {
        const int dy = MP_alternatingOffset(k);
        const int p = m + dy;
        if (p >= 0 && p < s.m_iHeight) {
            for (int l = 0; l <= 2 * rx; ++l) {
                const int dx = MP_alternatingOffset(l);
                const int x = n + dx;
                if (x < 0 || x >= s.m_iWidth || !quickTest(s, n, m, x, p))
                    continue;
                const int matches = templateMatches(s, t, x, p);
                // A candidate must be strictly better, so ties keep the earlier one. Each new best
                // raises the bar for the rest.
                if (matches > need) {
                    moved.x[i][j] = grid.x[i][j] + static_cast<float>(dx);
                    moved.y[i][j] = grid.y[i][j] + static_cast<float>(dy);
                    need = matches;
                }
                // A perfect match ends the search.
                if (need >= t.m_iSamples)
                    break;
            }
        }
        // This counts consecutive rows in which the best score did not rise. The search stops once
        // that count exceeds MP_align_detail_equallines_stop.
        unchanged = (k == 0 || need != previousNeed) ? 0 : unchanged + 1;
        previousNeed = need;
        if (unchanged > MP_align_detail_equallines_stop || need >= t.m_iSamples)
            break;
    }
}

// Interior points become grid + the 1-2-1 / 2-8-2 / 1-2-1 weighted mean of
// the displacements around them.
void smoothMesh(const Mesh &grid, Mesh &moved, Mesh &snapshot)
{
    // The snapshot keeps the unsmoothed displacements to read from. Without it, already smoothed
    // neighbours would feed later points.
    snapshot = moved;
    const int n = grid.n;
    auto smooth = [&](float (&out)[kMaxPoints][kMaxPoints], const float (&g)[kMaxPoints][kMaxPoints],
                      const float (&s)[kMaxPoints][kMaxPoints]) {
        auto d = [&](int i, int j) { return s[i][j] - g[i][j]; };
        // Only interior points change; border points keep their search result. The weights sum to
        // 20, and 20 x 0.05 = 1, so this is a weighted mean. Example: a lone centre shift of 5
        // becomes 0.05 x 8 x 5 = 2.
        for (int i = 1; i <= n - 2; ++i)
            for (int j = 1; j <= n - 2; ++j)
                out[i][j] = g[i][j] + 0.05f * (8.0f * d(i, j) + 2.0f * (d(i - 1, j) + d(i + 1, j) + d(i, j - 1) + d(i, j + 1)) +
                                               d(i - 1, j - 1) + d(i - 1, j + 1) + d(i + 1, j - 1) + d(i + 1, j + 1));
    };
    smooth(moved.x, grid.x, snapshot.x);
    smooth(moved.y, grid.y, snapshot.y);
}

// ---------------------------------------------------------------------------
// Warp
// ---------------------------------------------------------------------------

struct MeshPoint
{
    // Each output pixel at the grid position takes the input found at the moved position.
    float dx; // destination (grid)
    float dy;
    float sx; // source (moved)
    float sy;
};

MeshPoint meshPoint(const Mesh &grid, const Mesh &moved, int i, int j)
{
    return MeshPoint{grid.x[i][j], grid.y[i][j], moved.x[i][j], moved.y[i][j]};
}

bool unmoved(const MeshPoint &p)
{
    return p.dx == p.sx && p.dy == p.sy;
}

// An edge from its upper corner: destination x and source position at the
// triangle's first row, and their advance per row.
struct Edge
{
    float x;
    float sx;
    float sy;
    float stepX;
    float stepSx;
    float stepSy;
};

// rows is the destination height of the cell, d.dy - a.dy, shared by every edge of both triangles.
Edge makeEdge(const MeshPoint &upper, const MeshPoint &lower, float rows)
{
    return Edge{upper.dx, upper.sx, upper.sy, (lower.dx - upper.dx) / rows, (lower.sx - upper.sx) / rows,
                (lower.sy - upper.sy) / rows};
}

struct WarpTarget
{
    const uint16_t *m_pPicture;
    uint16_t *m_pOutput;
    int m_iWidth;
    int m_iHeight;
    int m_iMode;
};

// One span of a destination row: columns trunc(left) .. min(trunc(right),
// w - 1), sources stepped from the left edge's, shifted back to the integer
// column floor(left).
void warpSpan(const WarpTarget &t, int y, float left, float srcLx, float srcLy, float right, float srcRx,
              float srcRy)
{
    const float width = right - left;
    // A zero-width span gets no step and copies one sample.
    const float stepX = width > 0.0f ? (srcRx - srcLx) / width : 0.0f;
    const float stepY = width > 0.0f ? (srcRy - srcLy) / width : 0.0f;
    // Example: left = 10.25 and stepX = 2 start the source 0.5 earlier, so it belongs to column
    // 10.
    const float frac = left - std::floor(left);
    float sx = srcLx - frac * stepX;
    float sy = srcLy - frac * stepY;
    const int first = static_cast<int>(left);
    const int last = std::min(static_cast<int>(right), t.m_iWidth - 1);
    const int w = t.m_iWidth;
    const int h = t.m_iHeight;
    if (t.m_iMode <= 0) {
        // 14-bit fixed point, where 16384 is 1.0 and >> 14 truncates. For example, sx = 12.75
        // gives 208896, which shifts to 12.
        int fx = static_cast<int>(sx * 16384.0f);
        int fy = static_cast<int>(sy * 16384.0f);
        const int fdx = static_cast<int>(stepX * 16384.0f);
        const int fdy = static_cast<int>(stepY * 16384.0f);
        // If the starting source row is outside, the whole span is skipped.
        if ((fy >> 14) < 0 || (fy >> 14) >= h)
            return;
        for (int x = first; x <= last; ++x, fx += fdx, fy += fdy) {
            const int cx = fx >> 14;
            const int cy = fy >> 14;
            // The row may drift along the span; only sources inside are read.
            if (x < 0 || cx < 0 || cx >= w || cy < 0 || cy >= h)
                continue;
            std::memcpy(MP_rgbAt(t.m_pOutput, w, x, y), MP_rgbAt(t.m_pPicture, w, cx, cy), 6);
        }
        return;
    }
    // Only the starting source row is checked here before sampling.
    if (static_cast<int>(sy) < 0 || static_cast<int>(sy) >= h)
        return;
    for (int x = first; x <= last; ++x, sx += stepX, sy += stepY)
        if (x >= 0)
            MP_tex2D16intAlignToUShort(w, h, t.m_pPicture, MP_rgbAt(t.m_pOutput, w, x, y), sx, sy);
}

// The rows trunc(top.y) .. trunc(bottom.y) between a left and a right edge.
void warpTriangle(const WarpTarget &t, float topY, float bottomY, Edge left, Edge right)
{
    const int first = static_cast<int>(topY);
    const int last = static_cast<int>(bottomY);
    // r counts rows from the first one, so the edges advance by their per-row steps.
    for (int y = first; y <= last; ++y) {
        const float r = static_cast<float>(y - first);
        if (y >= 0 && y < t.m_iHeight)
            warpSpan(t, y, left.x + r * left.stepX, left.sx + r * left.stepSx, left.sy + r * left.stepSy,
                     right.x + r * right.stepX, right.sx + r * right.stepSx, right.sy + r * right.stepSy);
    }
}

void warpMesh(const WarpTarget &t, const Mesh &grid, const Mesh &moved)
{
    for (int i = 0; i + 1 < grid.n; ++i) {
        for (int j = 0; j + 1 < grid.n; ++j) {
            const MeshPoint a = meshPoint(grid, moved, i, j);
            const MeshPoint b = meshPoint(grid, moved, i, j + 1);
            const MeshPoint c = meshPoint(grid, moved, i + 1, j);
            const MeshPoint d = meshPoint(grid, moved, i + 1, j + 1);
            // rows is zero when two grid rows share a line, as in pictures only a few pixels high.
            const float rows = d.dy - a.dy;
            if (!(rows > 0.0f))
                continue; // two grid rows on one line: no area
            // Each cell is split along its diagonal a-d into two triangles over the same rows. A
            // triangle whose corners all stayed put is skipped, since the output already holds a
            // copy of the picture.
            if (!(unmoved(a) && unmoved(b) && unmoved(d)))
                warpTriangle(t, a.dy, d.dy, makeEdge(a, d, rows), makeEdge(b, d, rows));
            if (!(unmoved(a) && unmoved(c) && unmoved(d)))
                warpTriangle(t, a.dy, d.dy, makeEdge(a, c, rows), makeEdge(a, d, rows));
        }
    }
}

} // namespace

int MP_alignMeshPoints(int w, int h, int cellSize)
{
    // Example: 1000 x 800 with cell 10 gives 8000 cells and n = floor(sqrt(8001)) = 89. n is
    // clamped to 2..101.
    const int64_t cell = std::max(1, cellSize);
    const int64_t cells = (static_cast<int64_t>(std::max(0, w)) * std::max(0, h)) / (cell * cell);
    const int n = static_cast<int>(std::sqrt(static_cast<double>(cells + 1)));
    return std::clamp(n, 2, kMaxPoints);
}

int MP_alignTemplateSamples(int halfSize)
{
    return makeTemplate(halfSize).m_iSamples;
}

int MP_alignTemplateHalfSize(float patchFactor)
{
    // Factor 0 gives half 10, and factor 1 already reaches the cap of 64. Clamping to 1000 keeps
    // the conversion in range. NaN fails the test and gives 10.
    const float k = patchFactor * 54.0f;
    const int t = k > 0.0f ? static_cast<int>(std::min(k, 1000.0f)) : 0;
    return std::min(kMaxHalfSize, t + 10);
}

int MP_alignMeshRadius(int w, int h, float radiusFactor)
{
    // Half the side sum, times 1 %, times the factor, plus 4. Example: 1000 + 800 with factor 2
    // gives 18 + 4 = 22; factor 0 gives 4.
    const float r = static_cast<float>(w + h) * 0.5f * 0.01f * radiusFactor;
    return (r > 0.0f ? static_cast<int>(std::min(r, 1.0e6f)) : 0) + 4;
}

int MP_UI_buildAlignmentDetail(uint8_t *workspace, const uint16_t *referencePicture, uint16_t *picture,
                               int w, int h, int mode, float patchFactor, float radiusFactor,
                               float matchRatio, int cellSize, float *before, float *after,
                               const uint8_t *referenceBitmap)
{
    if (referencePicture == nullptr || picture == nullptr)
        return -2;
    const int radius = MP_alignMeshRadius(w, h, radiusFactor);
    // NaN fails the self-comparison and becomes 0.8. The upper clamp just below 1 keeps need0
    // under the sample count.
    const float ratio = matchRatio == matchRatio ? std::clamp(matchRatio, 0.8f, 0.99999988f) : 0.8f;
    Template tmpl = makeTemplate(MP_alignTemplateHalfSize(patchFactor));

    CAlignWork work(workspace, w, h);
    // A nonzero result is returned unchanged and nothing is written.
    const int prepared = MP_alignPrepare(work, referencePicture, picture, referenceBitmap, w, h, false);
    if (prepared != 0)
        return prepared;
    auto grid = std::make_unique<Mesh>();
    auto moved = std::make_unique<Mesh>();
    auto snapshot = std::make_unique<Mesh>();
    float beforeValue = 0.0f;
    if (MP_alignMeasureBefore(work, referenceBitmap, w, h, before, &beforeValue) != 0)
        return -4;

    fillGrid(*grid, MP_alignMeshPoints(w, h, cellSize), w, h);
    *moved = *grid;
    // Example: 18 samples at ratio 0.9 give need0 = 16 and allow 2 mismatches.
    const int need0 = static_cast<int>(static_cast<float>(tmpl.m_iSamples) * ratio);
    const PointSearch search{referenceBitmap, work.bitmap(), w, h, need0, tmpl.m_iSamples - need0, radius};
    // One template object is reused for every point; searchPoint refills its bytes each time.
    for (int i = 0; i < grid->n; ++i)
        for (int j = 0; j < grid->n; ++j)
            searchPoint(search, tmpl, *grid, *moved, i, j);
    // Smoothing needs interior points, which exist only for n > 2.
    if (MP_UI_GetAlignMeshSmooth() != 0 && grid->n > 2)
        smoothMesh(*grid, *moved, *snapshot);

    // The copy comes first, so cells the warp skips keep the original pixels.
    std::memcpy(work.output(), picture, static_cast<size_t>(w) * static_cast<size_t>(h) * 6);
    warpMesh(WarpTarget{picture, work.output(), w, h, mode}, *grid, *moved);
    const float afterValue = MP_alignMeasureOutput(work, referenceBitmap, w, h);
    // after is written even when the result is then rejected.
    MP_alignWrite(after, afterValue);
    // On rejection (-5) the picture is not touched. It is handed to MP_alignAdoptOutput only after
    // acceptance.
    if (!MP_alignAccepts(beforeValue, afterValue))
        return -5;
    MP_alignAdoptOutput(work, picture, w, h);
    return 0;
}

int MP_UI_buildAlignmentMicroDetail(uint8_t *workspace, const uint16_t *referencePicture,
                                    uint16_t *picture, int w, int h, int mode, float *before,
                                    float *after, const uint8_t *referenceBitmap)
{
    // Fixed settings: half size 10 (18 samples), radius 4, need0 16 and cell size 10.
    return MP_UI_buildAlignmentDetail(workspace, referencePicture, picture, w, h, mode, 0.0f, 0.0f, 0.9f,
                                      10, before, after, referenceBitmap);
}
