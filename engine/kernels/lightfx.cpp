// Light effects added to the picture: "Polarlicht" (an aurora curtain hung
// along a line, its waves from the seeded generator) and "Linsenreflexion"
// (nineteen flare elements on the line from the light source through the
// picture's centre). Both only add light and then lay the lit picture over
// its untouched copy with the layer composition of the generators.
//
// Layout: the aurora (wave set, step geometry, drawing task, entry), the
// flare (element table, shapes, flare pass, entry).

#include "engine/kernels/particles.h"

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/MP_kernelframe.h"
#include "engine/kernels/colour.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float PI_F = 3.14159265358979f;

// ---------------------------------------------------------------------------
// "Polarlicht"
// ---------------------------------------------------------------------------

constexpr int AURORA_WAVES = 9;
// Bases of the wave frequencies in draw order: column wobble (2), height (2),
// brightness (3), vertical offset (2).
constexpr float AURORA_BASES[AURORA_WAVES] = {2.97f, 5.77f, 1.79f, 7.53f, 5.34f, 13.97f, 37.33f, 3.75f, 11.11f};
// The curtain from the top of a column to its bright lower seam.
constexpr int AURORA_PROFILE[13] = {1, 7, 18, 35, 56, 81, 102, 119, 134, 145, 152, 112, 1};
constexpr int AURORA_SEED = 0x12345678;
// Ten steps per pixel of line length; beyond 2^24 steps the step counter
// would no longer advance in single precision.
constexpr float AURORA_MAX_STEPS = 16777216.0f;

struct AuroraArgs
{
    int m_iWidth = 0;
    int m_iHeight = 0;
    float m_fSteps = 1.0f; // S
    float m_fFreq[AURORA_WAVES] = {};
    float m_fFluctuation = 0.0f; // e
    float m_fHeight = 0.0f;      // "Höhe"
    float m_fLight = 0.0f;       // 25 x "Intensität"
    float m_fX1 = 0.0f;
    float m_fY1 = 0.0f;
    float m_fDx = 0.0f;
    float m_fDy = 0.0f;
    float m_fColour[3] = {};
    uint16_t *m_pPicture = nullptr;
};

// Where step n lies and how tall its column is.
struct AuroraStep
{
    float m_fT = 0.0f;    // n / S
    float m_fA = 0.0f;    // pi x t x e, the phase of every wave
    float m_fX = 0.0f;    // column position
    int64_t m_iX = 0;     // its truncation
    int64_t m_iTop = 0;   // y0, the column's first row
    int64_t m_iRows = 1;  // H
    bool m_bForced = false; // H was 0 or less and stands at 1
};

inline float wave(const AuroraArgs &a, int i, float phase)
{
    return sinf(phase * a.m_fFreq[i]);
}

// The column of step n.
AuroraStep auroraColumn(const AuroraArgs &a, int n)
{
    AuroraStep s;
    s.m_fT = (float)n / a.m_fSteps;
    s.m_fA = PI_F * s.m_fT * a.m_fFluctuation;
    s.m_fX = a.m_fX1 + a.m_fDx * s.m_fT + a.m_fDx * 0.05f * wave(a, 0, s.m_fA) + a.m_fDx * 0.03f * wave(a, 1, s.m_fA);
    s.m_iX = MP_truncIndex(s.m_fX);
    return s;
}

// Its rows: the base row on the line, the height (shorter lower down) and the
// vertical offset.
void auroraRows(const AuroraArgs &a, AuroraStep *s)
{
    const float h = (float)a.m_iHeight;
    const int64_t yb = MP_truncIndex(a.m_fY1 + a.m_fDy * s->m_fT);
    const float g = 0.7f + 0.1f * wave(a, 2, s->m_fA) + 0.05f * wave(a, 3, s->m_fA);
    int64_t H = MP_truncIndex(g * a.m_fHeight * h * (1.0f - 0.8f * (float)yb / h));
    int64_t half = H >> 1;
    s->m_bForced = H <= 0;
    if (s->m_bForced) {
        H = 1;
        half = 0;
    }
    const int64_t yo = MP_truncIndex(
        (a.m_fDy * 0.05f * wave(a, 7, s->m_fA) + a.m_fDy * 0.03f * wave(a, 8, s->m_fA)) * 0.5f * a.m_fFluctuation);
    s->m_iRows = H;
    s->m_iTop = yb + yo - half;
}

// Draws the curtain into the rows [y0, y1) of the task. Every task walks all
// steps and writes only its own rows.
void MP_Task_calcPixelPolarLight(TaskFuncParams task)
{
    const AuroraArgs &a = MP_argsOf<AuroraArgs>(task);
    const int w = a.m_iWidth;
    const float S = a.m_fSteps;
    float xp = a.m_fDx > 0.0f ? -1.0e9f : (a.m_fDx < 0.0f ? 1.0e9f : 0.0f);
    for (int n = 0; (float)n < S; ++n) {
        AuroraStep s = auroraColumn(a, n);
        // Columns advance strictly from the first point toward the second.
        if ((a.m_fDx > 0.0f && !(s.m_fX > xp)) || (a.m_fDx < 0.0f && !(s.m_fX < xp)))
            continue;
        if (s.m_iX <= 0 || s.m_iX >= w - 1)
            continue;
        const float halfSteps = S / 2.0f;
        const float edge = std::fabs(halfSteps - (float)n) / halfSteps;
        const float fade = 1.0f - edge * edge;
        const float strength = fade * (0.4f + 0.15f * wave(a, 4, s.m_fA) + 0.1f * wave(a, 5, s.m_fA)
                                       + 0.05f * wave(a, 6, s.m_fA));
        if (strength * a.m_fLight <= 0.05f) {
            xp = s.m_fX;
            continue;
        }
        auroraRows(a, &s);
        const float scale = s.m_bForced ? 12.0f : 12.0f / (float)s.m_iRows;
        const float frac = s.m_fX - (float)s.m_iX;
        int64_t left[3];
        int64_t right[3];
        for (int c = 0; c < 3; ++c) {
            const float A = a.m_fColour[c] * a.m_fLight * strength * 256.0f;
            left[c] = MP_truncIndex(A * (1.0f - frac));
            right[c] = MP_truncIndex(A * frac);
        }
        const int64_t j0 = std::max<int64_t>(0, task.y0 - s.m_iTop);
        const int64_t j1 = std::min<int64_t>(s.m_iRows, task.y1 - s.m_iTop);
        for (int64_t j = j0; j < j1; ++j) {
            const float u = (float)j * scale;
            // u stays below 12; the limit only guards the rounding of very tall columns.
            const int i = std::min((int)u, 11);
            const int g = (int)((u - (float)i) * 256.0f);
            const int64_t P = (int64_t)(256 - g) * AURORA_PROFILE[i] + (int64_t)g * AURORA_PROFILE[i + 1];
            uint16_t *px = a.m_pPicture + MP_pixelOffset((int)s.m_iX, (int)(s.m_iTop + j), w);
            for (int c = 0; c < 3; ++c) {
                px[c] = (uint16_t)std::clamp<int64_t>(px[c] + ((left[c] * P) >> 16), 0, 65535);
                px[3 + c] = (uint16_t)std::clamp<int64_t>(px[3 + c] + ((right[c] * P) >> 16), 0, 65535);
            }
        }
        xp = s.m_fX;
    }
}

// The rows any column can reach, [first, end) inside the picture.
void auroraExtent(const AuroraArgs &a, int64_t *first, int64_t *end)
{
    int64_t top = a.m_iHeight;
    int64_t bottom = 0;
    for (int n = 0; (float)n < a.m_fSteps; ++n) {
        AuroraStep s = auroraColumn(a, n);
        if (s.m_iX < 0 || s.m_iX > a.m_iWidth - 1)
            continue;
        auroraRows(a, &s);
        top = std::min(top, s.m_iTop);
        bottom = std::max(bottom, s.m_iTop + s.m_iRows);
    }
    *first = std::max<int64_t>(0, top);
    *end = std::min<int64_t>(a.m_iHeight, bottom);
}

// The nine wave frequencies of the variant: the seed, reseeded once for each
// whole k below "Variante" x 100, then one draw per wave.
void auroraWaves(float variant, float *freq)
{
    MP_UI_SetRandomSeed(AURORA_SEED);
    const float reseeds = variant * 100.0f;
    for (int k = 0; (float)k < reseeds; ++k) {
        const int lo = MP_rand();
        const int hi = MP_rand();
        MP_UI_SetRandomSeed(hi * 32768 + lo);
    }
    for (int i = 0; i < AURORA_WAVES; ++i)
        freq[i] = (1.0f + (float)(MP_rand() & 0x7FFF) / 26384.0f) * AURORA_BASES[i];
}

constexpr TaskFunc MP_TaskLayer_calcPixelPolarLight = MP_TaskLayer_composeDrawn;

// ---------------------------------------------------------------------------
// "Linsenreflexion"
// ---------------------------------------------------------------------------

struct FlareElement
{
    float m_fPosition; // along the line: 0 the light source, 1 the picture centre
    float m_fSize;
    float m_fColour[3];
    int m_iShape;
};

constexpr int FLARE_ELEMENTS = 19;
constexpr FlareElement FLARE_TABLE[FLARE_ELEMENTS] = {
    {-0.72f, 0.11f, {0.12f, 0.12f, 0.26f}, 3}, {-0.55f, 0.04f, {0.12f, 0.28f, 0.16f}, 2},
    {-0.30f, 0.15f, {0.16f, 0.15f, 0.10f}, 1}, {0.00f, 1.00f, {0.40f, 0.40f, 0.40f}, 2},
    {0.00f, 0.43f, {0.08f, 0.04f, 0.04f}, 4},  {0.55f, 0.10f, {0.10f, 0.10f, 0.26f}, 3},
    {0.60f, 0.20f, {0.12f, 0.12f, 0.26f}, 3},  {0.65f, 0.13f, {0.15f, 0.20f, 0.25f}, 3},
    {0.90f, 0.11f, {0.18f, 0.17f, 0.12f}, 3},  {1.05f, 0.01f, {0.10f, 0.30f, 0.10f}, 2},
    {1.20f, 0.02f, {0.10f, 0.20f, 0.10f}, 2},  {1.35f, 0.12f, {0.18f, 0.17f, 0.12f}, 3},
    {1.45f, 0.17f, {0.18f, 0.17f, 0.12f}, 3},  {1.48f, 0.08f, {0.18f, 0.17f, 0.12f}, 3},
    {1.70f, 0.09f, {0.08f, 0.14f, 0.06f}, 3},  {1.73f, 0.04f, {0.06f, 0.08f, 0.16f}, 2},
    {2.10f, 0.28f, {0.19f, 0.17f, 0.04f}, 3},  {2.40f, 0.50f, {0.10f, 0.10f, 0.10f}, 4},
    {2.90f, 0.90f, {0.09f, 0.05f, 0.03f}, 4},
};

// The light of a shape at q = distance / radius (0 centre, 1 rim).
inline float flareShape(int shape, float q)
{
    const float u = 1.0f - q;
    switch (shape) {
    case 1: // ring with a linear inside
        return q < 0.9f ? q / 0.9f : 1.0f - 10.0f * (q - 0.9f);
    case 2: // glow
        return u * u;
    case 3: { // ring with a curved inside
        const float v = 1.0f - std::sqrt(std::sqrt(u * u * u));
        return v < 0.9f ? v / 0.9f : 1.0f - 10.0f * (v - 0.9f);
    }
    default: // thin ring
        if (q < 0.9f)
            return 0.0f;
        return q < 0.95f ? 20.0f * (q - 0.9f) : 1.0f - 20.0f * (q - 0.95f);
    }
}

struct FlareArgs
{
    int m_iWidth = 0;
    int m_iHeight = 0;
    float m_fIntensity = 0.0f;
    float m_fSize = 0.0f;
    float m_fLightX = 0.0f;
    float m_fLightY = 0.0f;
    uint16_t *m_pPicture = nullptr;
};

struct PlacedElement
{
    float m_fX;
    float m_fY;
    float m_fColour[3];
    float m_fRadius;
    float m_fRadius2;
    float m_fInvRadius2;
    int m_iShape;
};

// Adds the flare to the rows of one band. Each element is added over the span
// of the row its disc covers, element after element in table order, so every
// pixel sums its elements in the same order as a walk over all of them.
void MP_Task_calcPixelLensFlare(TaskFuncParams task)
{
    const FlareArgs &a = MP_argsOf<FlareArgs>(task);
    const int w = a.m_iWidth;
    const float m = (float)std::min(a.m_iWidth, a.m_iHeight);
    const float dx = 0.5f * (float)a.m_iWidth - a.m_fLightX;
    const float dy = 0.5f * (float)a.m_iHeight - a.m_fLightY;
    PlacedElement active[FLARE_ELEMENTS];
    int count = 0;
    for (const FlareElement &e : FLARE_TABLE) {
        PlacedElement p;
        p.m_fX = a.m_fLightX + e.m_fPosition * dx;
        p.m_fY = a.m_fLightY + e.m_fPosition * dy;
        for (int c = 0; c < 3; ++c)
            p.m_fColour[c] = e.m_fColour[c] * a.m_fIntensity;
        p.m_fRadius = 0.5f * m * e.m_fSize * (2.0f * a.m_fSize);
        p.m_fRadius2 = p.m_fRadius * p.m_fRadius;
        p.m_fInvRadius2 = p.m_fRadius2 == 0.0f ? 1.0f : 1.0f / p.m_fRadius2;
        p.m_iShape = e.m_iShape;
        if ((float)task.y0 <= p.m_fY + p.m_fRadius && p.m_fY - p.m_fRadius < (float)task.y1)
            active[count++] = p;
    }
    std::vector<float> line(3 * (size_t)w);
    for (int y = task.y0; y < task.y1; ++y) {
        uint16_t *row = a.m_pPicture + MP_pixelOffset(0, y, w);
        for (size_t i = 0; i < line.size(); ++i)
            line[i] = MP_readChannel(row[i]);
        for (int k = 0; k < count; ++k) {
            const PlacedElement &p = active[k];
            const float ey = p.m_fY - (float)y;
            const float room = p.m_fRadius2 - ey * ey;
            if (!(room > 0.0f))
                continue;
            // The span is widened by a pixel each way; the exact test decides.
            const float reach = std::sqrt(room) + 1.0f;
            const float from = std::max(0.0f, std::floor(p.m_fX - reach));
            const float to = std::min((float)(w - 1), std::ceil(p.m_fX + reach));
            if (!(from <= to))
                continue;
            for (int x = (int)from; x <= (int)to; ++x) {
                const float ex = p.m_fX - (float)x;
                const float d2 = ex * ex + ey * ey;
                if (!(d2 < p.m_fRadius2))
                    continue;
                const float f = flareShape(p.m_iShape, std::sqrt(d2 * p.m_fInvRadius2));
                float *px = &line[3 * (size_t)x];
                for (int c = 0; c < 3; ++c)
                    px[c] += f * p.m_fColour[c];
            }
        }
        for (size_t i = 0; i < line.size(); ++i)
            row[i] = line[i] > 1.0f ? 65535 : (uint16_t)(int)(65535.0f * line[i]);
    }
}

constexpr TaskFunc MP_Task_blendPixelLensFlare = MP_TaskLayer_composeDrawn;

// The polar light's curtain drawn into the picture, its rows split among
// the threads.
void drawPolarLight(uint16_t *picture, int width, int height, MP_Params *params)
{
    AuroraArgs a;
    a.m_iWidth = width;
    a.m_iHeight = height;
    a.m_fLight = 25.0f * MP_getSliderValue(params, 0);
    a.m_fHeight = MP_getSliderValue(params, 1);
    a.m_fFluctuation = 0.7f * MP_getSliderValue(params, 2);
    const float *line = params->p[4];
    a.m_fX1 = (float)width * line[0];
    a.m_fY1 = (float)height * line[1];
    a.m_fDx = (float)width * line[2] - a.m_fX1;
    a.m_fDy = (float)height * line[3] - a.m_fY1;
    MP_getRowColour(params, 5, a.m_fColour);
    a.m_pPicture = picture;
    const float steps = std::max(1.0f, 10.0f * std::sqrt(a.m_fDx * a.m_fDx + a.m_fDy * a.m_fDy));
    a.m_fSteps = steps <= AURORA_MAX_STEPS ? steps : (std::isnan(steps) ? 1.0f : AURORA_MAX_STEPS);
    auroraWaves(MP_getSliderValue(params, 3), a.m_fFreq);

    int64_t first = 0;
    int64_t end = 0;
    auroraExtent(a, &first, &end);
    const CKernelFrame frame(width, height, params, &a);
    if (first < end) {
        const int T = frame.threadCount();
        const int rows = (int)(end - first);
        TaskFuncParams slice = frame.taskTemplate();
        int start = (int)first;
        for (int i = 1; i <= T; ++i) {
            const int stop = (int)((float)i / (float)T * (float)rows) + (int)first;
            if (stop > start) {
                slice.y0 = start;
                slice.y1 = stop;
                C_AddTask(MP_Task_calcPixelPolarLight, slice);
                start = stop;
            }
        }
        C_WaitTasks();
    }
}

// The flare's rings and glow drawn into the picture.
void drawLensFlare(uint16_t *picture, int width, int height, MP_Params *params)
{
    FlareArgs a;
    a.m_iWidth = width;
    a.m_iHeight = height;
    a.m_fIntensity = MP_getSliderValue(params, 0);
    a.m_fSize = MP_getSliderValue(params, 1);
    a.m_fLightX = (float)width * params->p[2][0];
    a.m_fLightY = (float)height * params->p[2][1];
    a.m_pPicture = picture;
    const CKernelFrame frame(width, height, params, &a);
    frame.runMainPass(MP_Task_calcPixelLensFlare, MP_ProgressEvery::EighthBlock);
}

} // namespace

int32_t MP_calcPixelPolarLight(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t, int32_t,
                               MP_Params *params)
{
    return MP_runDrawnKernel(MP_kernelRowOf<MP_calcPixelPolarLight>(), width, height, source, dest, params,
                             MP_TaskLayer_calcPixelPolarLight, MP_ProgressEvery::Never,
                             [&](uint16_t *picture) { drawPolarLight(picture, width, height, params); });
}

int32_t MP_calcPixelLensFlare(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t, int32_t,
                              MP_Params *params)
{
    return MP_runDrawnKernel(MP_kernelRowOf<MP_calcPixelLensFlare>(), width, height, source, dest, params,
                             MP_Task_blendPixelLensFlare, MP_ProgressEvery::Never,
                             [&](uint16_t *picture) { drawLensFlare(picture, width, height, params); });
}
