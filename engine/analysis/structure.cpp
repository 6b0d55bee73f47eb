// Structure detection, its blends and displays, and the grey conversion.
#include "engine/analysis/structure.h"

#include "engine/MP_calc.h"
#include "engine/MP_params.h"
#include "engine/analysis/analysis_common.h"
#include "engine/imaging/blur.h"
#include "engine/kernelthreads.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Per pixel of the structure buffer, in this order: grey, edge strength, then the red, green and
// blue components of the unit colour direction, each scaled to 0..65535; pixelOf and
// showStructureTask read these offsets.
constexpr int kValues = 5; // per pixel of the structure buffer
// Value a detector writes into the mask of the class a pixel joins. Pixels that join no class stay
// 0, because MP_calcStructureDetection zeroes every mask first; the later blur softens the 0/32767
// borders.
constexpr int16_t kMember = 32767;

// ---------------------------------------------------------------------------
// Structure buffer
// ---------------------------------------------------------------------------

int greyOf(const uint16_t *p)
{
    // Weights 1:2:1, so the sum is at most 4 x 65535 and the shift keeps the result in 0..65535;
    // e.g. (100, 200, 300) gives (100 + 400 + 300) >> 2 = 200.
    return (p[0] + 2 * p[1] + p[2]) >> 2;
}

// Corrects only one step out of range, which is enough for the +-1 neighbour offsets used here.
// Edge pixels then take their neighbours from the opposite side: wrap(-1, 640) = 639 and wrap(640,
// 640) = 0.
int wrap(int v, int size)
{
    return v < 0 ? v + size : (v >= size ? v - size : v);
}

uint16_t directionOf(uint16_t channel, float length)
{
    // length is at least channel, so the quotient lies in 0..1 before scaling; e.g. channel 30000
    // with length 60000 gives 0.5 x 65535, truncated to 32767.
    return static_cast<uint16_t>(static_cast<int>(static_cast<float>(channel) / length * 65535.0f));
}

// Shared arguments of MP_task_calcStructureBuffer: a three-channel picture in, kValues values per
// pixel out.
struct BufferArgs
{
    const uint16_t *m_pPicture;
    int m_iWidth;
    int m_iHeight;
    uint16_t *m_pStructure;
};

// ---------------------------------------------------------------------------
// Class memberships of the scene detectors
// ---------------------------------------------------------------------------

// What a detector knows of a pixel.
struct Pixel
{
    float L; // grey 0..1
    float E; // edge strength 0..1
    float r; // colour direction
    float g;
    float b;
};

// Maps the five structure values to 0..1 in buffer order. A pure grey pixel therefore has r = g =
// b of about 0.577, the equal-component unit direction, not 1/3.
Pixel pixelOf(const uint16_t *s)
{
    return Pixel{s[0] * MP_INV65535, s[1] * MP_INV65535, s[2] * MP_INV65535, s[3] * MP_INV65535,
                 s[4] * MP_INV65535};
}

// Rescales colour closeness col in shapeOf: Half is positive only above 0.5, Quarter only above
// 0.75, Grey above 0.25, and GreyPositive clips negatives to 0.
enum class Shape { Plain, Half, Quarter, Grey, GreyPositive };

// A reference colour (8-bit unit direction) with its luminance target.
struct Reference
{
    // r, g and b are divided by 255 and compared with the pixel's unit direction. t is the
    // luminance target, used only when the class's LumRule is perReference.
    int r;
    int g;
    int b;
    float t;
};

// Luminance terms: lum(t) of each reference, or the largest of mid (t < 0)
// and lum(t) terms.
struct LumRule
{
    // When perReference is set, count and t are ignored and each reference uses its own t.
    // Otherwise the shared term is the largest of lumOf over the first count entries of t.
    bool perReference;
    int count;
    float t[3];
};

// Edge terms: the largest of edge(t) terms, flat for t < 0.
struct EdgeRule
{
    int count;
    float t[2];
};

using Gate = bool (*)(const Pixel &);

struct ClassRule
{
    // A pixel that fails gate scores 0 for this class before any distance is computed. Only the
    // first refCount entries of refs are read.
    Gate gate;
    int refCount;
    Reference refs[5];
    Shape shape;
    LumRule lum;
    EdgeRule edge;
    bool positiveOnly; // memberships at or below 0 count as 0
};

struct DetectorRule
{
    // Classes 0..2 fill masks 1..3; a pixel that no class wins goes to mask 4.
    ClassRule classes[3];
};

bool nearGrey(const Pixel &p, float x)
{
    // Compares direction components, not raw channels, so a pixel is near grey at any brightness
    // when its pairwise component differences are all below x.
    return std::fabs(p.r - p.g) < x && std::fabs(p.g - p.b) < x && std::fabs(p.r - p.b) < x;
}

// Every gate tests only the colour direction, never the grey or edge values.
bool anyPixel(const Pixel &) { return true; }
bool greenGate(const Pixel &p) { return p.g > 0.8f * p.r && p.g > p.b; }
bool blueGate(const Pixel &p) { return p.b > p.r && p.b > p.g; }
bool redGate(const Pixel &p) { return p.r > p.g && p.r > p.b; }
bool nearGrey10(const Pixel &p) { return nearGrey(p, 0.1f); }
bool notNearGrey10(const Pixel &p) { return !nearGrey(p, 0.1f); }
bool nearGrey15(const Pixel &p) { return nearGrey(p, 0.15f); }
bool sandGate(const Pixel &p) { return p.r > 0.95f * p.g && p.r > p.b; }
bool seaGate(const Pixel &p) { return p.r < p.b && p.g < p.b; }
bool cloudGate(const Pixel &p) { return nearGrey(p, 0.15f) && p.b > p.r; }
bool leafGate(const Pixel &p) { return p.g > 0.8f * p.r && p.b < p.g; }
bool deepBlueGate(const Pixel &p) { return p.b > 1.2f * p.r && p.b > 1.2f * p.g; }

// Each reference starts with luminance target 0.5; at() makes copies with other targets.
constexpr Reference S1{109, 144, 180, 0.5f}, S2{10, 121, 222, 0.5f}, S3{2, 58, 241, 0.5f};
constexpr Reference V1{144, 190, 55, 0.5f}, V2{148, 174, 114, 0.5f}, V3{154, 164, 122, 0.5f};
constexpr Reference N1{147, 147, 147, 0.5f}, N2{139, 147, 156, 0.5f};
constexpr Reference K1{188, 134, 107, 0.5f}, K2{245, 67, 34, 0.5f};
constexpr Reference B1{254, 23, 14, 0.5f}, B2{207, 150, 2, 0.5f}, B3{151, 83, 188, 0.5f}, B4{180, 160, 86, 0.5f},
    B5{215, 116, 75, 0.5f};
constexpr Reference D1{160, 149, 132, 0.5f}, D2{190, 135, 105, 0.5f}, D3{165, 160, 113, 0.5f};

constexpr Reference at(Reference r, float t)
{
    // e.g. at(K1, 0.7f) has K1's colour with target 0.7.
    return Reference{r.r, r.g, r.b, t};
}

// kMid is a single mid term peaking at L = 0.5. kMidOr08 takes the larger of that and lumOf(0.8,
// L). kFlat scores 1 - E, which favours flat areas.
constexpr LumRule kLumRef{true, 0, {}};
constexpr LumRule kMid{false, 1, {-1.0f}};
constexpr LumRule kMidOr08{false, 2, {-1.0f, 0.8f}};
constexpr EdgeRule kFlat{1, {-1.0f}};
// One term that peaks at 1 where the edge strength equals t.
constexpr EdgeRule edge(float t)
{
    return EdgeRule{1, {t}};
}

// Row order is mask order. winningClass prefers earlier rows on ties, so reordering a table
// changes both which mask a class fills and who wins equal scores.
const DetectorRule kLandscape{{
    {greenGate, 3, {V1, V2, V3}, Shape::Half, kLumRef, edge(0.15f), false},
    {blueGate, 3, {S1, S2, S3}, Shape::Plain, kLumRef, edge(0.05f), false},
    {nearGrey10, 2, {N1, N2}, Shape::Grey, kMidOr08, edge(0.1f), false},
}};
const DetectorRule kAltstadt{{
    {blueGate, 3, {S1, S2, S3}, Shape::Plain, kLumRef, edge(0.05f), false},
    {redGate, 3, {at(K1, 0.7f), at(K1, 0.6f), K2}, Shape::Plain, kLumRef, edge(0.15f), false},
    {nearGrey10, 1, {N1}, Shape::Grey, LumRule{false, 3, {0.9f, -1.0f, 0.7f}}, kFlat, true},
}};
const DetectorRule kBeach{{
    {sandGate, 3, {at(D1, 0.7f), D2, at(D3, 0.8f)}, Shape::Quarter, kLumRef, edge(0.15f), false},
    {seaGate, 3, {S1, S2, S3}, Shape::Plain, kMid, edge(0.05f), false},
    {cloudGate, 2, {N1, N2}, Shape::Grey, kMidOr08, EdgeRule{2, {0.3f, 0.1f}}, false},
}};
const DetectorRule kBlumen{{
    {blueGate, 3, {S1, S2, S3}, Shape::Plain, kMid, edge(0.05f), false},
    {notNearGrey10, 4, {B1, at(B2, 0.6f), B3, B4}, Shape::Plain, kLumRef, edge(0.1f), false},
    {leafGate, 3, {V1, V2, V3}, Shape::Plain, kMid, kFlat, false},
}};
const DetectorRule kWald{{
    {greenGate, 5, {V1, at(V1, 0.2f), V2, V3, at(B4, 0.6f)}, Shape::Plain, kLumRef, kFlat, false},
    {notNearGrey10, 3, {B1, at(B2, 0.6f), at(B5, 0.4f)}, Shape::Plain, kLumRef, edge(0.1f), false},
    {anyPixel, 4, {S1, S2, S3, at(N1, 0.9f)}, Shape::Plain, kLumRef, edge(0.05f), false},
}};
const DetectorRule kWuste{{
    {redGate, 3, {at(K1, 0.7f), at(K1, 0.6f), K2}, Shape::Plain, kLumRef, edge(0.15f), false},
    {greenGate, 3, {V1, V2, V3}, Shape::Half, kLumRef, edge(0.15f), false},
    {anyPixel, 4, {S1, S2, S3, at(N1, 0.9f)}, Shape::Plain, kLumRef, edge(0.05f), false},
}};
const DetectorRule kSchneeberg{{
    {nearGrey15, 2, {N1, N2}, Shape::GreyPositive, LumRule{false, 3, {0.3f, -1.0f, 0.8f}}, edge(0.1f), false},
    {deepBlueGate, 3, {S1, S2, S3}, Shape::Plain, kMid, kFlat, false},
    {greenGate, 3, {V1, V2, V3}, Shape::Quarter, kMid, kFlat, false},
}};

float lumOf(float t, float l)
{
    // For t < 0 this is a triangle: 1 at l = 0.5 and 0 at l = 0 and 1. Otherwise it peaks at l = t
    // and can go below 0. For example, t = 0.5 and l = 0.2 give 1 - 0.3 / 0.5 = 0.4, while t = 0.8
    // and l = 0.5 give -0.5.
    return t < 0.0f ? 1.0f - 2.0f * std::fabs(0.5f - l) : 1.0f - std::fabs(t - l) / (1.0f - t);
}

float edgeOf(float t, float e)
{
    // Same form as lumOf, but flat means 1 - e. For t = 0.15, both e = 0 and e = 0.3 give 1 - 0.15
    // / 0.85, about 0.82.
    return t < 0.0f ? 1.0f - e : 1.0f - std::fabs(t - e) / (1.0f - t);
}

float shapeOf(Shape shape, float col)
{
    // For col 0.9: Plain 0.9, Half 0.8, Quarter 0.6, Grey about 0.87. For col 0.6, Quarter gives
    // -0.6.
    switch (shape) {
    case Shape::Plain: return col;
    case Shape::Half: return (col - 0.5f) * 2.0f;
    case Shape::Quarter: return (col - 0.75f) * 4.0f;
    case Shape::Grey: return (col - 0.25f) / 0.75f;
    case Shape::GreyPositive: return std::max(0.0f, (col - 0.25f) / 0.75f);
    }
    return col;
}

// Score = shape(colour closeness) x luminance term x edge term, taking the best over the
// references. Edge and shared luminance terms are computed once per pixel, before the reference
// loop.
float membership(const ClassRule &rule, const Pixel &p)
{
    if (!rule.gate(p))
        return 0.0f;
    float edge = edgeOf(rule.edge.t[0], p.E);
    for (int i = 1; i < rule.edge.count; ++i)
        edge = std::max(edge, edgeOf(rule.edge.t[i], p.E));
    float shared = 0.0f;
    if (!rule.lum.perReference) {
        shared = lumOf(rule.lum.t[0], p.L);
        for (int i = 1; i < rule.lum.count; ++i)
            shared = std::max(shared, lumOf(rule.lum.t[i], p.L));
    }
    float best = 0.0f;
    for (int k = 0; k < rule.refCount; ++k) {
        const Reference &ref = rule.refs[k];
        const float dr = p.r - static_cast<float>(ref.r) / 255.0f;
        const float dg = p.g - static_cast<float>(ref.g) / 255.0f;
        const float db = p.b - static_cast<float>(ref.b) / 255.0f;
        // 1 minus the Euclidean distance divided by sqrt(2). Identical directions give 1, and two
        // orthogonal unit directions (distance sqrt(2)) give 0.
        const float col = 1.0f - std::sqrt(dr * dr + dg * dg + db * db) * 0.70710677f;
        const float lum = rule.lum.perReference ? lumOf(ref.t, p.L) : shared;
        const float m = shapeOf(rule.shape, col) * lum * edge;
        // Starts from the first reference's score rather than 0, so a class whose scores are all
        // negative returns its best negative value. With refCount 0 the result is 0.
        best = k == 0 ? m : std::max(best, m);
    }
    // A non-positive score is reported as 0 for this class only. Other classes keep their negative
    // scores, which still take part in winningClass comparisons.
    if (rule.positiveOnly && best <= 0.0f)
        return 0.0f;
    return best;
}

struct DetectArgs
{
    const uint16_t *m_pStructure;
    int m_iWidth;
    int16_t *m_pMasks[4];
    const DetectorRule *m_pRule;
};

// The first of the three classes that reaches 0.05 and is not below the
// others; else the fourth mask.
int winningClass(const float (&m)[3])
{
    // Ties go to the lowest index: {0.3, 0.3, 0.1} returns 0. {0.04, 0.02, 0.01} returns 3 because
    // nothing reaches 0.05.
    for (int k = 0; k < 3; ++k)
        if (m[k] >= 0.05f && m[k] >= m[(k + 1) % 3] && m[k] >= m[(k + 2) % 3])
            return k;
    return 3;
}

void detectScene(TaskFuncParams params, const DetectorRule &rule)
{
    const DetectArgs &a = *static_cast<const DetectArgs *>(params.shared);
    // Each pixel sets exactly one of the four masks, and nothing is cleared here.
    for (int y = params.y0; y < params.y1; ++y) {
        for (int x = 0; x < a.m_iWidth; ++x) {
            const int64_t i = MP_pixelIndex(a.m_iWidth, x, y);
            const Pixel p = pixelOf(a.m_pStructure + i * kValues);
            const float m[3] = {membership(rule.classes[0], p), membership(rule.classes[1], p),
                                membership(rule.classes[2], p)};
            a.m_pMasks[winningClass(m)][i] = kMember;
        }
    }
}

// The single-feature detectors: every class that reaches 0.05 and is not
// below the others (ties set several masks; the fourth is never used).
using FeatureRule = void (*)(const Pixel &, float (&)[3]);

void sharpnessFeature(const Pixel &p, float (&m)[3])
{
    // Dividing by L + 0.001 scales all three scores alike. This does not change which one is
    // largest, but it does change which pass the 0.05 threshold; dark pixels get large scores.
    const float f = 1.0f / (p.L + 0.001f);
    // Peaks at E = 0.2, 0.1 and 0.05. For L 0.5 and E 0.2, f is about 2, giving m about {2.0,
    // 1.77, 1.68}, so mask 1.
    m[0] = (1.0f - std::fabs(0.2f - p.E) / 0.8f) * f;
    m[1] = (1.0f - std::fabs(0.1f - p.E) / 0.9f) * f;
    m[2] = (1.0f - std::fabs(0.05f - p.E) / 0.95f) * f;
}

void luminanceFeature(const Pixel &p, float (&m)[3])
{
    const float v = p.L + 0.001f;
    // Peaks at 0.75, 0.4 and 0.15. For L 0.5: m is about {0.67, 0.83, 0.59}, so mask 2.
    m[0] = 1.0f - std::fabs(0.75f - v) / 0.75f;
    m[1] = 1.0f - std::fabs(0.4f - v) / 0.6f;
    m[2] = 1.0f - std::fabs(0.15f - v) / 0.85f;
}

void saturationFeature(const Pixel &p, float (&m)[3])
{
    const float grey = 147.0f / 255.0f;
    const float dr = p.r - grey;
    const float dg = p.g - grey;
    const float db = p.b - grey;
    // s is the distance of the direction from the equal-component direction 147/255, divided by
    // sqrt(2). A more colourful pixel scores higher.
    const float s = std::sqrt(dr * dr + dg * dg + db * db) / 1.4142135f;
    m[0] = 1.0f - std::fabs(0.24f - s) / 0.76f;
    m[1] = 1.0f - std::fabs(0.12f - s) / 0.88f;
    m[2] = 1.0f - std::fabs(0.06f - s) / 0.94f;
}

void detectFeature(TaskFuncParams params, FeatureRule rule)
{
    const DetectArgs &a = *static_cast<const DetectArgs *>(params.shared);
    for (int y = params.y0; y < params.y1; ++y) {
        for (int x = 0; x < a.m_iWidth; ++x) {
            const int64_t i = MP_pixelIndex(a.m_iWidth, x, y);
            float m[3];
            rule(pixelOf(a.m_pStructure + i * kValues), m);
            // Several masks may be set on a tie. A pixel where no score reaches 0.05 stays 0 in
            // all of them.
            for (int k = 0; k < 3; ++k)
                if (m[k] >= 0.05f && m[k] >= m[(k + 1) % 3] && m[k] >= m[(k + 2) % 3])
                    a.m_pMasks[k][i] = kMember;
        }
    }
}

TaskFunc detectorTask(int type)
{
    switch (type) {
    case MP_STRUCTURE_LANDSCAPE: return MP_task_calcStructureDetection_Landscape;
    case MP_STRUCTURE_ALTSTADT: return MP_task_calcStructureDetection_Altstadt;
    case MP_STRUCTURE_BEACH: return MP_task_calcStructureDetection_Beach;
    case MP_STRUCTURE_BLUMEN: return MP_task_calcStructureDetection_Blumen;
    case MP_STRUCTURE_WALD: return MP_task_calcStructureDetection_Wald;
    case MP_STRUCTURE_WUSTE: return MP_task_calcStructureDetection_Wuste;
    case MP_STRUCTURE_SCHNEEBERG: return MP_task_calcStructureDetection_Schneeberg;
    case MP_STRUCTURE_SHARPNESS: return MP_task_calcStructureDetection_Sharpness;
    case MP_STRUCTURE_LUMINANCE: return MP_task_calcStructureDetection_Luminance;
    case MP_STRUCTURE_SATURATION: return MP_task_calcStructureDetection_Saturation;
    default: return nullptr;
    }
}

struct BlurArgs
{
    int m_iWidth;
    int m_iHeight;
    int16_t *m_pMasks[4];
    MP_Params *m_pParams[4];
    // Selects MP_BlurSignedShortBufferNoClip over MP_BlurSignedShortBuffer; it is set from the
    // panorama mode.
    bool m_bWrap;
};

// ---------------------------------------------------------------------------
// Blends and displays
// ---------------------------------------------------------------------------

struct MaskArgs
{
    const uint16_t *m_pSource;
    uint16_t *m_pTarget;
    int m_iWidth;
    const int16_t *m_pMasks[4];
    float m_fStrength[4];
    int m_iColour[4];
    float m_fIntensity;
    const uint16_t *m_pStructure;
};

int64_t maskValue(const int16_t *mask, int64_t i)
{
    // Reads the int16 bits as unsigned, so a negative stored value such as -1 counts as 65535.
    return static_cast<uint16_t>(mask[i]);
}

uint16_t clamp16(int64_t v)
{
    return static_cast<uint16_t>(std::clamp<int64_t>(v, 0, 65535));
}

void blendMasksTask(TaskFuncParams params)
{
    const MaskArgs &a = *static_cast<const MaskArgs *>(params.shared);
    int64_t scale[4];
    for (int k = 0; k < 4; ++k)
        scale[k] = static_cast<int>(a.m_fStrength[k] * 16384.0f);
    for (int y = params.y0; y < params.y1; ++y) {
        for (int x = 0; x < a.m_iWidth; ++x) {
            const int64_t i = MP_pixelIndex(a.m_iWidth, x, y);
            int64_t sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += scale[k] * maskValue(a.m_pMasks[k], i);
            // One mask at 32767 with strength 1 gives 16384 x 32767 >> 15 = 16383, so the pixel
            // takes almost fully the target value. Alpha 0 keeps the source. Alpha above 16384
            // pushes past the target, and clamp16 bounds the result.
            const int64_t alpha = std::min<int64_t>(sum >> 15, 32767);
            const uint16_t *s = a.m_pSource + i * 3;
            uint16_t *t = a.m_pTarget + i * 3;
            for (int c = 0; c < 3; ++c)
                t[c] = clamp16((s[c] * (16384 - alpha) + t[c] * alpha) >> 14);
        }
    }
}

void showMasksTask(TaskFuncParams params)
{
    const MaskArgs &a = *static_cast<const MaskArgs *>(params.shared);
    float f[4];
    for (int k = 0; k < 4; ++k)
        f[k] = a.m_fStrength[k] * 1.1968044e-07f;
    for (int y = params.y0; y < params.y1; ++y) {
        for (int x = 0; x < a.m_iWidth; ++x) {
            const int64_t i = MP_pixelIndex(a.m_iWidth, x, y);
            int64_t sums[3] = {0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                const int64_t w = static_cast<int>(f[k] * 65536.0f * static_cast<float>(maskValue(a.m_pMasks[k], i)));
                for (int c = 0; c < 3; ++c)
                    sums[c] += ((a.m_iColour[k] >> (16 - 8 * c)) & 0xFF) * w;
            }
            uint16_t *t = a.m_pTarget + i * 3;
            for (int c = 0; c < 3; ++c)
                t[c] = clamp16(sums[c]);
        }
    }
}

void intensityTask(TaskFuncParams params)
{
    const MaskArgs &a = *static_cast<const MaskArgs *>(params.shared);
    // Source + (target - source) x k in 13-bit fixed point. With source 1000, target 3000 and k
    // 0.5: c = 4096 and 4096 x 2000 >> 13 = 1000, giving 2000. k 1 keeps the target and k 0 gives
    // the source.
    const int64_t c = static_cast<int>(8192.0f * a.m_fIntensity);
    for (int y = params.y0; y < params.y1; ++y) {
        const int64_t first = MP_pixelIndex(a.m_iWidth, 0, y) * 3;
        // Walks width x 3 consecutive values from the row's first pixel, which treats each row as
        // contiguous.
        for (int64_t i = first; i < first + static_cast<int64_t>(a.m_iWidth) * 3; ++i)
            a.m_pTarget[i] = clamp16(a.m_pSource[i] + ((c * (a.m_pTarget[i] - a.m_pSource[i])) >> 13));
    }
}

// Structure values first .. first + 2 (or value first three times) into the
// target's channels.
template <int First, bool Colour>
void showStructureTask(TaskFuncParams params)
{
    const MaskArgs &a = *static_cast<const MaskArgs *>(params.shared);
    for (int y = params.y0; y < params.y1; ++y) {
        for (int x = 0; x < a.m_iWidth; ++x) {
            const int64_t i = MP_pixelIndex(a.m_iWidth, x, y);
            const uint16_t *s = a.m_pStructure + i * kValues;
            uint16_t *t = a.m_pTarget + i * 3;
            for (int c = 0; c < 3; ++c)
                t[c] = s[Colour ? First + c : First];
        }
    }
}

void runBanded(TaskFunc task, void *args, int h)
{
    TaskFuncParams tp;
    tp.shared = args;
    // At least one band, even when MP_idealThreadCount is 0 or negative. Each band receives its
    // own y0..y1 in params.
    MP_RunBands(task, tp, h, std::max(1, MP_idealThreadCount));
}

void showStructure(TaskFunc task, uint16_t *target, int w, int h, const uint16_t *structure)
{
    if (target == nullptr || structure == nullptr || w <= 0 || h <= 0)
        return;
    // The lock is taken only after the argument checks, so invalid calls return without locking.
    MP_EngineLock lock;
    MaskArgs args{};
    args.m_pTarget = target;
    args.m_iWidth = w;
    args.m_pStructure = structure;
    runBanded(task, &args, h);
}

// ---------------------------------------------------------------------------
// Grey conversion
// ---------------------------------------------------------------------------

struct GreyArgs
{
    const uint16_t *m_pSource;
    uint16_t *m_pTarget;
    int m_iWidth;
    float m_fWeight[3];
};

constexpr float kFilters[6][3] = {{1.0f, 0.1f, 0.1f}, {1.0f, 1.0f, 0.1f}, {0.1f, 1.0f, 0.1f},
                                  {0.1f, 1.0f, 1.0f}, {0.1f, 0.1f, 1.0f}, {1.0f, 0.1f, 1.0f}};

} // namespace

// ---------------------------------------------------------------------------
// Detection
// ---------------------------------------------------------------------------

void MP_task_calcStructureBuffer(TaskFuncParams params)
{
    const BufferArgs &a = *static_cast<const BufferArgs *>(params.shared);
    const int w = a.m_iWidth;
    const int h = a.m_iHeight;
    for (int y = params.y0; y < params.y1; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint16_t *p = MP_rgbAt(a.m_pPicture, w, x, y);
            const int grey = greyOf(p);
            auto diff = [&](int dx, int dy) {
                return std::abs(greyOf(MP_rgbAt(a.m_pPicture, w, wrap(x + dx, w), wrap(y + dy, h))) - grey);
            };
            // Neighbour grey differences: the four orthogonal ones count twice and the diagonals
            // once. The maximum is 12 x 65535 = 786420.
            const int s = 2 * (diff(0, -1) + diff(0, 1) + diff(-1, 0) + diff(1, 0)) + diff(-1, -1) + diff(1, -1) +
                          diff(-1, 1) + diff(1, 1);
            const float length = std::sqrt(static_cast<float>(p[0]) * p[0] + static_cast<float>(p[1]) * p[1] +
                                           static_cast<float>(p[2]) * p[2]);
            uint16_t *out = a.m_pStructure + MP_pixelIndex(w, x, y) * kValues;
            out[0] = static_cast<uint16_t>(grey);
            // The scale maps the maximum s of 786420 to sqrt(1) = 1, i.e. 65535. s = 7864 (1 %)
            // gives sqrt(0.01) = 0.1, i.e. 6553; the square root lifts weak edges.
            out[1] = clamp16(static_cast<int>(std::sqrt(static_cast<float>(s) * 1.2715851e-06f) * 65535.0f));
            if (length > 0.0f) {
                out[2] = directionOf(p[0], length);
                out[3] = directionOf(p[1], length);
                out[4] = directionOf(p[2], length);
            } else {
                // A black pixel has no direction. It gets 37836 in all three components, the
                // equal-component unit direction, so it counts as grey for the gates.
                out[2] = out[3] = out[4] = static_cast<uint16_t>(static_cast<int>(0.57735f * 65535.0f));
            }
        }
    }
}

void MP_calcStructureBuffer(const uint16_t *picture, int w, int h, uint16_t *structure)
{
    // structure must hold w x h x kValues values.
    if (picture == nullptr || structure == nullptr || w <= 0 || h <= 0)
        return;
    MP_EngineLock lock;
    BufferArgs args{picture, w, h, structure};
    runBanded(MP_task_calcStructureBuffer, &args, h);
}

void MP_task_calcStructureDetection_Landscape(TaskFuncParams params) { detectScene(params, kLandscape); }
void MP_task_calcStructureDetection_Altstadt(TaskFuncParams params) { detectScene(params, kAltstadt); }
void MP_task_calcStructureDetection_Beach(TaskFuncParams params) { detectScene(params, kBeach); }
void MP_task_calcStructureDetection_Blumen(TaskFuncParams params) { detectScene(params, kBlumen); }
void MP_task_calcStructureDetection_Wald(TaskFuncParams params) { detectScene(params, kWald); }
void MP_task_calcStructureDetection_Wuste(TaskFuncParams params) { detectScene(params, kWuste); }
void MP_task_calcStructureDetection_Schneeberg(TaskFuncParams params) { detectScene(params, kSchneeberg); }
void MP_task_calcStructureDetection_Sharpness(TaskFuncParams params) { detectFeature(params, sharpnessFeature); }
void MP_task_calcStructureDetection_Luminance(TaskFuncParams params) { detectFeature(params, luminanceFeature); }
void MP_task_calcStructureDetection_Saturation(TaskFuncParams params) { detectFeature(params, saturationFeature); }

void MP_task_blurStructureDetection(TaskFuncParams params)
{
    const BlurArgs &a = *static_cast<const BlurArgs *>(params.shared);
    const int k = params.index;
    // params.index picks the mask. Each of the four tasks blurs its own mask in place with its own
    // MP_Params, so the tasks share no output.
    if (k < 0 || k > 3)
        return;
    if (a.m_bWrap)
        MP_BlurSignedShortBufferNoClip(a.m_iWidth, a.m_iHeight, a.m_pMasks[k], a.m_pMasks[k], 2, 2, a.m_pParams[k]);
    else
        MP_BlurSignedShortBuffer(a.m_iWidth, a.m_iHeight, a.m_pMasks[k], a.m_pMasks[k], 2, 2, a.m_pParams[k]);
}

void MP_calcStructureDetection(int type, const uint16_t *picture, const uint16_t *secondPicture, int w,
                               int h, int16_t *mask1, float strength, int16_t *mask2, int16_t *mask3,
                               int16_t *mask4)
{
    (void)secondPicture;
    int16_t *masks[4] = {mask1, mask2, mask3, mask4};
    if (picture == nullptr || w <= 0 || h <= 0 || std::find(masks, masks + 4, nullptr) != masks + 4)
        return;
    MP_EngineLock lock;
    const int64_t pixels = static_cast<int64_t>(w) * h;
    // Size in bytes: kValues uint16 values of two bytes each per pixel.
    auto *structure = static_cast<uint16_t *>(MP_UpdateBuffer(pixels * kValues * 2));
    if (structure == nullptr) {
        // On allocation failure the masks are left as they were, not zeroed.
        MP_ClearBuffer();
        return;
    }
    MP_calcStructureBuffer(picture, w, h, structure);
    for (int16_t *m : masks)
        std::memset(m, 0, static_cast<size_t>(pixels) * sizeof(int16_t));
    if (const TaskFunc detector = detectorTask(type)) {
        DetectArgs args{structure, w, {mask1, mask2, mask3, mask4}, nullptr};
        runBanded(detector, &args, h);
    }

    // Keeps the four parameter records alive until C_WaitTasks has returned; they are freed when
    // the function exits.
    std::array<std::unique_ptr<MP_Params>, 4> records;
    BlurArgs blur{w, h, {mask1, mask2, mask3, mask4}, {}, MP_UI_GetPanoramaMode() != 0};
    // max(w, h) x 0.24 x strength^1.5. For 2000 x 1500, strength 1 gives 480 pixels and strength
    // 0.25 gives 480 x 0.125 = 60.
    const float radius = static_cast<float>(std::max(w, h)) * 0.48f * 0.5f * std::pow(strength, 1.5f);
    TaskFuncParams tp;
    tp.shared = &blur;
    for (int k = 0; k < 4; ++k) {
        records[k] = std::make_unique<MP_Params>();
        records[k]->p[0][0] = radius;
        records[k]->p[1][0] = 2.0f;
        blur.m_pParams[k] = records[k].get();
    }
    for (int k = 0; k < 4; ++k) {
        tp.index = k;
        C_AddTask(MP_task_blurStructureDetection, tp);
    }
    // Must finish before MP_ClearBuffer and before records goes out of scope, since the blur tasks
    // read blur.m_pParams.
    C_WaitTasks();
    MP_ClearBuffer();
}

// ---------------------------------------------------------------------------
// Blends and displays
// ---------------------------------------------------------------------------

void MP_blendStructureDetection(const uint16_t *source, uint16_t *target, int w, int h, const int16_t *mask1,
                                const int16_t *mask2, float s1, float s2, float s3, float s4,
                                const int16_t *mask3, const int16_t *mask4)
{
    // Strengths s1..s4 pair with mask1..mask4, even though mask3 and mask4 come after the
    // strengths in the parameter list.
    if (!source || !target || !mask1 || !mask2 || !mask3 || !mask4 || w <= 0 || h <= 0)
        return;
    MP_EngineLock lock;
    MaskArgs args{source, target, w, {mask1, mask2, mask3, mask4}, {s1, s2, s3, s4}, {}, 0.0f, nullptr};
    runBanded(blendMasksTask, &args, h);
}

void MP_showStructureDetection(const uint16_t *source, uint16_t *target, int w, int h, const int16_t *mask1,
                               const int16_t *mask2, float s1, float s2, float s3, float s4,
                               const int16_t *mask3, const int16_t *mask4, int colour1, int colour2,
                               int colour3, int colour4)
{
    (void)source;
    // source is ignored, and every target pixel is overwritten with the mask colours.
    if (!target || !mask1 || !mask2 || !mask3 || !mask4 || w <= 0 || h <= 0)
        return;
    MP_EngineLock lock;
    MaskArgs args{nullptr, target, w, {mask1, mask2, mask3, mask4}, {s1, s2, s3, s4},
                  {colour1, colour2, colour3, colour4}, 0.0f, nullptr};
    runBanded(showMasksTask, &args, h);
}

void MP_blendBufferIntensity(const uint16_t *source, uint16_t *target, int w, int h, float k)
{
    // The negated test also rejects NaN. Limiting |k| to 1e5 keeps 8192 x k within int range.
    if (!source || !target || w <= 0 || h <= 0 || !(std::fabs(k) < 1.0e5f))
        return;
    MP_EngineLock lock;
    MaskArgs args{source, target, w, {}, {}, {}, k, nullptr};
    runBanded(intensityTask, &args, h);
}

void MP_showStructureLuminance(const uint16_t *unused, uint16_t *target, int w, int h,
                               const uint16_t *structure)
{
    (void)unused;
    // Writes the grey value into all three channels of the target.
    showStructure(showStructureTask<0, false>, target, w, h, structure);
}

void MP_showStructureDetail(const uint16_t *unused, uint16_t *target, int w, int h, const uint16_t *structure)
{
    (void)unused;
    showStructure(showStructureTask<1, false>, target, w, h, structure);
}

void MP_showStructureChrominance(const uint16_t *unused, uint16_t *target, int w, int h,
                                 const uint16_t *structure)
{
    (void)unused;
    showStructure(showStructureTask<2, true>, target, w, h, structure);
}

// ---------------------------------------------------------------------------
// Grey conversion
// ---------------------------------------------------------------------------

void MP_task_calcGreyConversion(TaskFuncParams params)
{
    const GreyArgs &a = *static_cast<const GreyArgs *>(params.shared);
    // With strength above 1 some weights can be negative. When the sum is not positive the
    // weighted value is used without normalising.
    const float sum = a.m_fWeight[0] + a.m_fWeight[1] + a.m_fWeight[2];
    for (int y = params.y0; y < params.y1; ++y) {
        for (int x = 0; x < a.m_iWidth; ++x) {
            const uint16_t *s = MP_rgbAt(a.m_pSource, a.m_iWidth, x, y);
            float grey = s[0] * a.m_fWeight[0] + s[1] * a.m_fWeight[1] + s[2] * a.m_fWeight[2];
            if (sum > 0.0f)
                grey /= sum;
            // Negative results and NaN (grey > 0.0f is false for NaN) both become 0.
            const uint16_t v = grey > 0.0f ? clamp16(static_cast<int64_t>(std::min(grey, 65535.0f))) : 0;
            uint16_t *t = MP_rgbAt(a.m_pTarget, a.m_iWidth, x, y);
            t[0] = t[1] = t[2] = v;
        }
    }
}

void MP_UI_calcGreyConversion(const uint16_t *source, uint16_t *target, int w, int h, float hue,
                              float strength)
{
    if (!source || !target || w <= 0 || h <= 0)
        return;
    if (!(std::fabs(hue) < 1.0e6f))
        hue = 0.0f;
    // Only NaN fails a comparison with itself, so NaN strength becomes 0.
    if (!(strength == strength))
        strength = 0.0f;
    // Floor, not truncation, so that hues below 0 continue the circle.
    const float whole = std::floor(hue);
    // Gives j in 0..5 for negative hues too. Hue -0.25: whole -1, j = 5, next 0, f 0.75, so the
    // weights are 0.25 x kFilters[5] + 0.75 x kFilters[0].
    const int j = ((static_cast<int>(whole) % 6) + 6) % 6;
    const int next = (j + 1) % 6;
    const float f = hue - whole;
    GreyArgs args{source, target, w, {}};
    for (int c = 0; c < 3; ++c)
        args.m_fWeight[c] = ((1.0f - f) * kFilters[j][c] + f * kFilters[next][c]) * strength + (1.0f - strength) * 0.5f;
    // Only the banded pass runs under the engine lock; the weights are computed before it is
    // taken.
    MP_EngineLock lock;
    runBanded(MP_task_calcGreyConversion, &args, h);
}
