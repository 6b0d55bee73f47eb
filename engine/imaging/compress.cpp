/*
 * Transforms an interleaved RGB16 buffer in place and back, to help a general-purpose compressor.
 * The two public entries pass through runSteps, which checks the arguments and takes one temporary
 * of 6n bytes before any step runs. Encoding then applies the flagged steps in a fixed order, and
 * decoding undoes them in reverse. The block steps planarise the buffer, and Dct and IDct
 * transform each plane's full 8 x 8 blocks while leaving the edges raw. The zig-zag step then
 * reorders the planes with forEachRegroupedValue, a mapping that regroup and ungroup both share.
 */
#include "engine/imaging/compress.h"

#include "platform/sysinfo.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// JPEG zig-zag order (ITU-T T.81) as row * 8 + column inside the block.
const uint8_t MP_zigzagOrder[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
    12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
    35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
    58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

namespace {

constexpr int kBlock = 8;
// The stored code of a zero coefficient. storeCoefficient and inverseBlock both use it, so the
// stored codes span 0..65534.
constexpr int kCoefficientOffset = 32767;
constexpr float kSqrtHalf = 0.70710677f;
// Indices m = j * k for j = 0..7 and odd k = 1..15 reach 105.
constexpr int kTableSize = 7 * 15 + 1;

struct Geometry
{
    int64_t m_iPixels; // n = w x h
    int m_iWidth;
    int m_iHeight;
    int m_iWidth8;  // w rounded down to a multiple of 8
    int m_iHeight8; // h likewise
};

// The pixel count is taken in 64 bits, so that w x h beyond the int range stays exact for the n x
// 6 byte sizes.
Geometry geometryOf(int width, int height)
{
    return Geometry{static_cast<int64_t>(width) * height, width, height, width - width % kBlock,
                    height - height % kBlock};
}

// ---------------------------------------------------------------------------
// Cosine tables
// ---------------------------------------------------------------------------

struct CosineTables
{
    int32_t m_iT[kTableSize] = {};
    float m_fF[kTableSize] = {};
};

// c of every m = j x k, as the transform computes it in single precision.
template <typename Fill>
void forEachCosine(Fill fill)
{
    // Different pairs (j, k) with an equal product m give the same cosine, so repeated fills of
    // one slot agree.
    for (int j = 0; j < kBlock; ++j) {
        for (int k = 1; k < 2 * kBlock; k += 2) {
            const float c = std::cos((static_cast<float>(j) * static_cast<float>(k) * 3.1415927f) * 0.0625f);
            fill(j * k, c);
        }
    }
}

// The integer table holds 2048 c for the row pass. The float factor c / (4 x 64 x 2048) undoes
// that scale, applies the 1/4 of the 2-D transform and divides by the quantisation step 64, so
// coefficients come out already quantised.
CosineTables forwardTables()
{
    CosineTables t;
    forEachCosine([&t](int m, float c) {
        t.m_iT[m] = static_cast<int32_t>(2048.0f * c);
        t.m_fF[m] = ((c * 0.25f) * 0.015625f) * 0.00048828125f;
    });
    return t;
}

// The factor here is c x 64 / (4 x 2048) = c / 128, which multiplies back by the step 64. m_fF[0]
// carries the sqrt(1/2) of the v = 0 term, while the row pass of inverseBlock weights u = 0
// itself.
CosineTables inverseTables()
{
    CosineTables t;
    forEachCosine([&t](int m, float c) {
        t.m_iT[m] = static_cast<int32_t>(2048.0f * c);
        t.m_fF[m] = ((c * 0.00048828125f) * 0.25f) * 64.0f;
    });
    t.m_fF[0] *= kSqrtHalf;
    return t;
}

// Rounds to nearest by adding 0.5 before truncating, which is valid because value + 32767.5 is at
// least 0.5 here. Example: -2.3 gives 32765, which is -2 after the offset.
uint16_t storeCoefficient(float value)
{
    if (value < -32767.0f)
        return 0;
    if (value > 32767.0f)
        return 65534;
    return static_cast<uint16_t>(static_cast<int>(value + 32767.5f));
}

// Truncates rather than rounds, so 999.9 becomes 999.
uint16_t storeSample(float value)
{
    if (value < 0.0f)
        return 0;
    if (value > 65535.0f)
        return 65535;
    return static_cast<uint16_t>(static_cast<int>(value));
}

// The row pass sums 8 samples times 2048 c in 32 bits, at most 8 x 65535 x 2048, about 1.07e9,
// inside int32. Example: a flat block of 1000 gives row sums of 16,384,000 for u = 0. The column
// pass turns that into 8 x 16,384,000 / 524288 = 250, halved by the two sqrt(1/2) to 125 and
// stored as 32892. Every other coefficient is 0 and is stored as 32767.
void forwardBlock(const CosineTables &t, const uint16_t *src, uint16_t *dst, int64_t stride)
{
    float rows[kBlock][kBlock]; // rows[u][i]
    for (int i = 0; i < kBlock; ++i) {
        const uint16_t *s = src + i * stride;
        for (int u = 0; u < kBlock; ++u) {
            int32_t sum = 0;
            for (int x = 0; x < kBlock; ++x)
                sum += static_cast<int32_t>(s[x]) * t.m_iT[(2 * x + 1) * u];
            rows[u][i] = static_cast<float>(sum);
        }
    }
    for (int v = 0; v < kBlock; ++v) {
        for (int u = 0; u < kBlock; ++u) {
            float value = 0.0f;
            for (int i = 0; i < kBlock; ++i)
                value += rows[u][i] * t.m_fF[(2 * i + 1) * v];
            if (v == 0)
                value *= kSqrtHalf;
            if (u == 0)
                value *= kSqrtHalf;
            dst[v * stride + u] = storeCoefficient(value);
        }
    }
}

// Undoes forwardBlock. In the flat example the stored DC of 125 becomes 0.7071 x 125 x 2048 in
// each row, and 0.7071 x that / 128 gives 1000 again in every sample. The DC term sits outside the
// loop because of its sqrt(1/2) weight.
void inverseBlock(const CosineTables &t, const uint16_t *src, uint16_t *dst, int64_t stride)
{
    float rows[kBlock][kBlock]; // rows[x][i]
    for (int i = 0; i < kBlock; ++i) {
        const uint16_t *q = src + i * stride;
        const int32_t dc = (static_cast<int32_t>(q[0]) - kCoefficientOffset) * 2048;
        for (int x = 0; x < kBlock; ++x) {
            int32_t sum = 0;
            for (int u = 1; u < kBlock; ++u)
                sum += (static_cast<int32_t>(q[u]) - kCoefficientOffset) * t.m_iT[u * (2 * x + 1)];
            rows[x][i] = kSqrtHalf * static_cast<float>(dc) + static_cast<float>(sum);
        }
    }
    for (int y = 0; y < kBlock; ++y) {
        for (int x = 0; x < kBlock; ++x) {
            float value = t.m_fF[0] * rows[x][0];
            for (int v = 1; v < kBlock; ++v)
                value += t.m_fF[v * (2 * y + 1)] * rows[x][v];
            dst[y * stride + x] = storeSample(value);
        }
    }
}

// Values in the right strip and the bottom rows are neither read nor written, so callers must fill
// them into the destination beforehand.
template <typename BlockFunc>
void forEachFullBlock(const uint16_t *src, uint16_t *dst, int width, int height, BlockFunc block)
{
    if (width < kBlock || height < kBlock)
        return;
    const Geometry g = geometryOf(width, height);
    for (int by = 0; by < g.m_iHeight8; by += kBlock) {
        for (int bx = 0; bx < g.m_iWidth8; bx += kBlock) {
            const int64_t at = static_cast<int64_t>(by) * width + bx;
            block(src + at, dst + at, static_cast<int64_t>(width));
        }
    }
}

// ---------------------------------------------------------------------------
// Steps
// ---------------------------------------------------------------------------

// Flag 2. Right to left, so that the left neighbour still holds its input.
void deltaEncode(uint16_t *buffer, const Geometry &g)
{
    for (int y = 0; y < g.m_iHeight; ++y) {
        uint16_t *row = buffer + static_cast<int64_t>(y) * g.m_iWidth * 3;
        for (int x = g.m_iWidth - 1; x >= 1; --x) {
            for (int c = 0; c < 3; ++c) {
                // The halved values' difference is stored modulo 65536. Example: with a left value
                // of 1001 and a right value of 1500, 750 - 500 - 32768 = -32518, stored as 33018.
                const int code = (row[x * 3 + c] >> 1) - (row[(x - 1) * 3 + c] >> 1) - 32768;
                row[x * 3 + c] = static_cast<uint16_t>(code);
            }
        }
    }
}

// Runs left to right, so the left neighbour is already decoded. 1001 + 2 x 33018 - 65536 = 1501:
// each value keeps its own bits above the lowest and takes the lowest bit of the row's first
// pixel.
void deltaDecode(uint16_t *buffer, const Geometry &g)
{
    for (int y = 0; y < g.m_iHeight; ++y) {
        uint16_t *row = buffer + static_cast<int64_t>(y) * g.m_iWidth * 3;
        for (int x = 1; x < g.m_iWidth; ++x) {
            for (int c = 0; c < 3; ++c) {
                const int value = row[(x - 1) * 3 + c] + 2 * row[x * 3 + c] - 65536;
                row[x * 3 + c] = static_cast<uint16_t>(value);
            }
        }
    }
}

// Flag 1. Defined on the values (plane p holds byte p / 3 of channel p % 3),
// which is the byte order 0, 2, 4, 1, 3, 5 of a little-endian pixel.
void bytePlanesEncode(uint16_t *buffer, uint16_t *temp, const Geometry &g)
{
    // Six planes of n bytes each fill exactly the 6n bytes of the temporary.
    uint8_t *planes[6];
    for (int p = 0; p < 6; ++p)
        planes[p] = reinterpret_cast<uint8_t *>(temp) + p * g.m_iPixels;
    for (int64_t i = 0; i < g.m_iPixels; ++i) {
        const uint16_t *pixel = buffer + i * 3;
        for (int c = 0; c < 3; ++c) {
            planes[c][i] = static_cast<uint8_t>(pixel[c] & 0xFF);
            planes[c + 3][i] = static_cast<uint8_t>(pixel[c] >> 8);
        }
    }
    std::memcpy(buffer, temp, static_cast<size_t>(g.m_iPixels) * 6);
}

void bytePlanesDecode(uint16_t *buffer, uint16_t *temp, const Geometry &g)
{
    // The planes are read from the copy while the buffer is rewritten pixel by pixel.
    std::memcpy(temp, buffer, static_cast<size_t>(g.m_iPixels) * 6);
    const uint8_t *planes[6];
    for (int p = 0; p < 6; ++p)
        planes[p] = reinterpret_cast<const uint8_t *>(temp) + p * g.m_iPixels;
    for (int64_t i = 0; i < g.m_iPixels; ++i) {
        uint16_t *pixel = buffer + i * 3;
        for (int c = 0; c < 3; ++c)
            pixel[c] = static_cast<uint16_t>(planes[c][i] | (planes[c + 3][i] << 8));
    }
}

void planarise(const uint16_t *interleaved, uint16_t *planar, const Geometry &g)
{
    uint16_t *planes[3] = {planar, planar + g.m_iPixels, planar + 2 * g.m_iPixels};
    for (int64_t i = 0; i < g.m_iPixels; ++i)
        for (int c = 0; c < 3; ++c)
            planes[c][i] = interleaved[i * 3 + c];
}

void interleave(const uint16_t *planar, uint16_t *interleaved, const Geometry &g)
{
    const uint16_t *planes[3] = {planar, planar + g.m_iPixels, planar + 2 * g.m_iPixels};
    for (int64_t i = 0; i < g.m_iPixels; ++i)
        for (int c = 0; c < 3; ++c)
            interleaved[i * 3 + c] = planes[c][i];
}

void copyAll(uint16_t *to, const uint16_t *from, const Geometry &g)
{
    std::memcpy(to, from, static_cast<size_t>(g.m_iPixels) * 6);
}

// Flag 4, and the first half of flag 8: planar buffer with coefficients.
void blockTransformEncode(uint16_t *buffer, uint16_t *temp, const Geometry &g)
{
    planarise(buffer, temp, g);
    // The buffer first receives the planar samples, so the strip and bottom rows that Dct leaves
    // unwritten keep their raw values.
    copyAll(buffer, temp, g);
    for (int c = 0; c < 3; ++c)
        Dct(temp + c * g.m_iPixels, buffer + c * g.m_iPixels, g.m_iWidth, g.m_iHeight);
}

// Undo of flag 4, and the last half of undoing flag 8.
void blockTransformDecode(uint16_t *buffer, uint16_t *temp, const Geometry &g)
{
    // The temporary takes the stored values first, so the edge values that IDct leaves unwritten
    // reach interleave unchanged.
    copyAll(temp, buffer, g);
    for (int c = 0; c < 3; ++c)
        IDct(buffer + c * g.m_iPixels, temp + c * g.m_iPixels, g.m_iWidth, g.m_iHeight);
    interleave(temp, buffer, g);
}

// Visits every value of one plane with its place in the stored order of flag
// 8: the 64 coefficient groups (group j holds coefficient j of every block),
// the right strip, the bottom rows. visit(stored index, plane index). Walks the
// plane block by block, so reads stay local and the groups fill as 64 streams.
template <typename Visit>
void forEachRegroupedValue(const Geometry &g, Visit visit)
{
    const int64_t w = g.m_iWidth;
    // Example with w = 20 and h = 10: there are 2 blocks, giving 128 grouped values, 8 x 4 = 32
    // strip values and 2 x 20 = 40 bottom values, 200 = n in all. The mapping is therefore one to
    // one.
    const int64_t blocks = static_cast<int64_t>(g.m_iWidth8 / kBlock) * (g.m_iHeight8 / kBlock);
    int64_t block = 0;
    for (int by = 0; by < g.m_iHeight8; by += kBlock) {
        for (int bx = 0; bx < g.m_iWidth8; bx += kBlock, ++block) {
            for (int j = 0; j < 64; ++j) {
                const int row = MP_zigzagOrder[j] / kBlock;
                const int column = MP_zigzagOrder[j] % kBlock;
                visit(j * blocks + block, (by + row) * w + bx + column);
            }
        }
    }
    int64_t stored = 64 * blocks;
    for (int y = 0; y < g.m_iHeight8; ++y)
        for (int x = g.m_iWidth8; x < g.m_iWidth; ++x)
            visit(stored++, y * w + x);
    for (int64_t i = g.m_iHeight8 * w; i < g.m_iPixels; ++i)
        visit(stored++, i);
}

void regroup(const uint16_t *from, uint16_t *to, const Geometry &g)
{
    for (int c = 0; c < 3; ++c) {
        const uint16_t *plane = from + c * g.m_iPixels;
        uint16_t *out = to + c * g.m_iPixels;
        forEachRegroupedValue(g, [&](int64_t stored, int64_t at) { out[stored] = plane[at]; });
    }
}

void ungroup(const uint16_t *from, uint16_t *to, const Geometry &g)
{
    for (int c = 0; c < 3; ++c) {
        const uint16_t *in = from + c * g.m_iPixels;
        uint16_t *plane = to + c * g.m_iPixels;
        forEachRegroupedValue(g, [&](int64_t stored, int64_t at) { plane[at] = in[stored]; });
    }
}

void zigzagEncode(uint16_t *buffer, uint16_t *temp, const Geometry &g)
{
    blockTransformEncode(buffer, temp, g);
    // regroup needs a source apart from its destination, so the planar coefficients move to the
    // temporary first.
    copyAll(temp, buffer, g);
    regroup(temp, buffer, g);
}

void zigzagDecode(uint16_t *buffer, uint16_t *temp, const Geometry &g)
{
    // The plane is restored into the temporary and copied back, because blockTransformDecode
    // expects the planar coefficients in the buffer.
    ungroup(buffer, temp, g);
    copyAll(buffer, temp, g);
    blockTransformDecode(buffer, temp, g);
}

bool needsTemporary(int flags)
{
    // Delta coding works inside the buffer alone.
    return (flags & (MP_COMPRESS_BYTEPLANES | MP_COMPRESS_DCT | MP_COMPRESS_DCT_ZIGZAG)) != 0;
}

// The temporary of every step, taken before the first step so that a failed
// allocation leaves the buffer untouched rather than half transformed.
struct Temporary
{
    explicit Temporary(const Geometry &g, int flags)
    {
        if (!needsTemporary(flags))
            return;
        // Linux grants any size and fails on first touch; more than the
        // installed memory can never be served, so that fails here.
        const uint64_t bytes = static_cast<uint64_t>(g.m_iPixels) * 6;
        // A physical memory size of 0 is taken as unknown and does not prevent the allocation.
        const uint64_t physical = PL_PhysicalMemoryBytes();
        if (physical == 0 || bytes <= physical)
            m_pData = static_cast<uint16_t *>(std::malloc(static_cast<size_t>(bytes)));
    }
    ~Temporary() { std::free(m_pData); }
    Temporary(const Temporary &) = delete;
    Temporary &operator=(const Temporary &) = delete;
    uint16_t *m_pData = nullptr;
};

} // namespace

// The tables are rebuilt on each call. Null pointers return without anything being written.
void Dct(const uint16_t *source, uint16_t *destination, int width, int height)
{
    if (!source || !destination)
        return;
    const CosineTables t = forwardTables();
    forEachFullBlock(source, destination, width, height,
                     [&t](const uint16_t *s, uint16_t *d, int64_t stride) { forwardBlock(t, s, d, stride); });
}

void IDct(const uint16_t *source, uint16_t *destination, int width, int height)
{
    if (!source || !destination)
        return;
    const CosineTables t = inverseTables();
    forEachFullBlock(source, destination, width, height,
                     [&t](const uint16_t *s, uint16_t *d, int64_t stride) { inverseBlock(t, s, d, stride); });
}

namespace {

// What both directions check and take before their steps; steps(temp, g)
// runs only when there are pixels and the temporary could be had.
template <typename Steps>
int runSteps(uint16_t *buffer, int width, int height, int flags, Steps steps)
{
    // The null buffer is checked before the sizes, so a null buffer with an empty size still gives
    // -2.
    if (!buffer)
        return -2;
    if (width <= 0 || height <= 0)
        return 0;
    const Geometry g = geometryOf(width, height);
    Temporary temp(g, flags);
    if (needsTemporary(flags) && !temp.m_pData)
        return -1;
    steps(temp.m_pData, g);
    return 0;
}

} // namespace

// Steps run in the order 2, 1, 4, 8. Each step works on the previous step's output in the buffer
// and reuses the same temporary.
int MP_UI_ConvertToCompress(uint16_t *buffer, int width, int height, int flags)
{
    return runSteps(buffer, width, height, flags, [buffer, flags](uint16_t *temp, const Geometry &g) {
        if (flags & MP_COMPRESS_DELTA)
            deltaEncode(buffer, g);
        if (flags & MP_COMPRESS_BYTEPLANES)
            bytePlanesEncode(buffer, temp, g);
        if (flags & MP_COMPRESS_DCT)
            blockTransformEncode(buffer, temp, g);
        if (flags & MP_COMPRESS_DCT_ZIGZAG)
            zigzagEncode(buffer, temp, g);
    });
}

// The order 8, 4, 1, 2 is the reverse of encoding, so each undo sees exactly what its own step
// produced.
int MP_UI_ConvertFromCompress(uint16_t *buffer, int width, int height, int flags)
{
    return runSteps(buffer, width, height, flags, [buffer, flags](uint16_t *temp, const Geometry &g) {
        if (flags & MP_COMPRESS_DCT_ZIGZAG)
            zigzagDecode(buffer, temp, g);
        if (flags & MP_COMPRESS_DCT)
            blockTransformDecode(buffer, temp, g);
        if (flags & MP_COMPRESS_BYTEPLANES)
            bytePlanesDecode(buffer, temp, g);
        if (flags & MP_COMPRESS_DELTA)
            deltaDecode(buffer, g);
    });
}
