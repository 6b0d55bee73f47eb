#pragma once
// Helpers shared by the point operators (the colour families, the fractal
// generator and any other operator whose pixel depends only on itself): the
// per-pixel loops of the full and the Reduced worker, the entry steps around
// them, and small helpers for table indices and the hue decomposition.
//
// A point operator's output pixel depends only on the same input pixel, so its
// workers write the destination directly and a call in place is correct.

#include "engine/MP_calccl.h"
#include "engine/MP_kernelframe.h"
#include "engine/imaging/geometry.h"
#include "engine/imaging/layer.h"
#include "engine/kernels/neighbourhood.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

// The slots every point operator's argument block starts with.
struct MP_PointKernelArgs
{
    int m_iWidth = 0;
    int m_iHeight = 0;
    const uint16_t *m_pSource = nullptr;
    uint16_t *m_pDest = nullptr;
    int m_iGeometryRow = 0;
    int m_iSplineRow = -1; // the row of the kernel's curve, -1 for none
    MP_LayerSettings m_Layer;
};

// ---------------------------------------------------------------------------
// Entry steps
// ---------------------------------------------------------------------------

// A kernel called without a picture or a record (the entry then returns -2).
inline bool MP_missingKernelArguments(const uint16_t *source, const uint16_t *dest, const MP_Params *params)
{
    return !source || !dest || !params;
}

// First step of a point entry: prepares the masks of the kernel's geometry
// row and fills the common slots, the layer from the kernel's layer row (both
// rows from the kernel's registry row). False when the mask tables could not
// be had; the entry then returns -1.
bool MP_beginPointKernel(MP_PointKernelArgs *args, const MP_KernelInfo &row, int width, int height,
                         const uint16_t *source, uint16_t *dest, MP_Params *params);

// The common slots alone, for an entry that prepares its masks itself (at
// another size, or before inner kernels).
void MP_setPointKernelArgs(MP_PointKernelArgs *args, const MP_KernelInfo &row, int width, int height,
                           const uint16_t *source, uint16_t *dest, const MP_Params *params);

// The same after the entry's own check of its arguments: -2 for a missing
// buffer or record, -1 when the mask tables could not be had (the entry
// returns either at once), 0 when the block is ready.
int32_t MP_startPointKernel(MP_PointKernelArgs *args, const MP_KernelInfo &row, int width, int height,
                            const uint16_t *source, uint16_t *dest, MP_Params *params);

// Last step: the operator's table passes in order, then the full or the
// Reduced worker over the picture in row blocks, with progress as given.
// Args starts with its MP_PointKernelArgs m_Base and is the shared block of
// every pass (the entry's own, on its stack). Returns 0.
template <typename Args>
int32_t MP_finishPointKernel(Args &args, MP_Params *params, std::initializer_list<TaskFunc> tablePasses,
                             TaskFunc full, TaskFunc reduced, MP_ProgressEvery every)
{
    const CKernelFrame frame(args.m_Base.m_iWidth, args.m_Base.m_iHeight, params, &args);
    for (TaskFunc pass : tablePasses)
        frame.runTablePass(pass);
    frame.runMainPass(MP_chooseWorker(full, reduced, args.m_Base.m_Layer, params), every);
    return 0;
}

// The entry of an operator whose workers read other source pixels: they
// write the scratch picture (RGB16), which then replaces dest (at most outBPP
// bytes per pixel). ready() runs once the scratch picture is had, before the
// masks are prepared: it checks and prepares what else the operator needs
// (false: -1, picture and record untouched). fill(args) stores the operator's
// values in its argument block, then come the table passes and the workers.
// -2 for a missing picture or record, -1 without scratch picture or masks.
// scratchBytesPerPixel above 6 keeps room for a plane of the operator's own
// behind the picture.
template <typename Args, typename Ready, typename Fill>
int32_t MP_runScratchKernel(const MP_KernelInfo &row, int32_t width, int32_t height, uint16_t *source,
                            uint16_t *dest, int32_t outBPP, MP_Params *params, Ready &&ready, Fill &&fill,
                            std::initializer_list<TaskFunc> tablePasses, TaskFunc full, TaskFunc reduced,
                            MP_ProgressEvery every, int scratchBytesPerPixel = 6)
{
    if (MP_missingKernelArguments(source, dest, params))
        return -2;
    uint16_t *scratch = MP_getScratchPicture(width, height, scratchBytesPerPixel < 6 ? 6 : scratchBytesPerPixel);
    if (!scratch || !ready())
        return -1;
    Args args{};
    if (!MP_beginPointKernel(&args.m_Base, row, width, height, source, scratch, params))
        return -1;
    fill(args);
    MP_finishPointKernel(args, params, tablePasses, full, reduced, every);
    const int bytes = outBPP < 0 ? 0 : (outBPP > 6 ? 6 : outBPP);
    MP_copyScratchToDest(dest, scratch, args.m_Base.m_iWidth, args.m_Base.m_iHeight, bytes);
    return 0;
}

// The row of p that holds the kernel's curve, for its table passes. Args
// starts with its MP_PointKernelArgs m_Base, set up for a kernel with a curve.
template <typename Args>
inline const float *MP_curveRowOf(const TaskFuncParams &task)
{
    return task.params->p[MP_argsOf<Args>(task).m_Base.m_iSplineRow];
}

// A colour row's red, green and blue (slots 2, 3 and 4).
inline void MP_getRowColour(const MP_Params *params, int row, float *rgb)
{
    rgb[0] = params->p[row][2];
    rgb[1] = params->p[row][3];
    rgb[2] = params->p[row][4];
}

// ---------------------------------------------------------------------------
// Worker loops
// ---------------------------------------------------------------------------

inline size_t MP_pixelOffset(int x, int y, int width)
{
    return (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
}

// The full worker over the rows of one band: mask opacity, effect, layer blend,
// mask blend, conversion. A pixel the masks leave out is written back through
// the conversion without computing the effect.
// effect(x, y, source pixel (3 x uint16), c0 (3 floats), ce (3 floats out)).
// MP_runPointFullColumns takes the columns x0 .. x1 - 1 of the band's rows.
template <typename Effect>
inline void MP_runPointFullColumns(const TaskFuncParams &task, const MP_PointKernelArgs &args, int x0, int x1,
                                   Effect &&effect)
{
    MP_clearUpperVectorState();
    const MP_Params *params = task.params;
    const bool masked = params->geometry_needed != 0;
    for (int y = task.y0; y < task.y1; ++y) {
        const uint16_t *s = args.m_pSource + MP_pixelOffset(x0, y, args.m_iWidth);
        uint16_t *d = args.m_pDest + MP_pixelOffset(x0, y, args.m_iWidth);
        for (int x = x0; x < x1; ++x, s += 3, d += 3) {
            const float c0[3] = {MP_readChannel(s[0]), MP_readChannel(s[1]), MP_readChannel(s[2])};
            float m = 1.0f;
            if (masked)
                m = MP_calcGeometryMethodOpacity(x, y, args.m_iWidth, args.m_iHeight,
                                                 args.m_iGeometryRow, params);
            float out[3] = {c0[0], c0[1], c0[2]};
            if (m > 0.0f) {
                float ce[3];
                effect(x, y, s, c0, ce);
                MP_calcLayerMethodOpacity(args.m_Layer.m_iMode, c0, ce, args.m_Layer.m_fOpacity, out);
                if (m < 1.0f)
                    MP_calcGeometryMethodBlend(c0, out, m, out);
            }
            d[0] = MP_writeChannel(out[0]);
            d[1] = MP_writeChannel(out[1]);
            d[2] = MP_writeChannel(out[2]);
        }
    }
}

template <typename Effect>
inline void MP_runPointFullWorker(const TaskFuncParams &task, const MP_PointKernelArgs &args,
                                  Effect &&effect)
{
    MP_runPointFullColumns(task, args, 0, args.m_iWidth, effect);
}

// The Reduced worker over the rows of one band: pixel(x, y, source pixel,
// destination pixel) writes the effect with the operator's own conversion.
template <typename Pixel>
inline void MP_runPointReducedWorker(const TaskFuncParams &task, const MP_PointKernelArgs &args,
                                     Pixel &&pixel)
{
    MP_clearUpperVectorState();
    for (int y = task.y0; y < task.y1; ++y) {
        const uint16_t *s = args.m_pSource + MP_pixelOffset(0, y, args.m_iWidth);
        uint16_t *d = args.m_pDest + MP_pixelOffset(0, y, args.m_iWidth);
        for (int x = 0; x < args.m_iWidth; ++x, s += 3, d += 3)
            pixel(x, y, s, d);
    }
}

// An operator's effect on one pixel: its argument block, the record, the
// pixel's position, its 16-bit channels and their 0..1 values in, the effect
// colour out.
template <typename Args>
using MP_PointEffect = void (*)(const Args &args, const MP_Params *params, int x, int y,
                                const uint16_t *s, const float *c, float *e);

// The full worker of an effect. Args starts with its MP_PointKernelArgs m_Base.
template <typename Args, MP_PointEffect<Args> Effect>
void MP_Task_pointFull(TaskFuncParams task)
{
    const Args &a = MP_argsOf<Args>(task);
    MP_runPointFullWorker(task, a.m_Base, [&](int x, int y, const uint16_t *s, const float *c, float *e) {
        Effect(a, task.params, x, y, s, c, e);
    });
}

// One pixel of an effect without masks or blend, each channel written by
// Write: what the Reduced workers do for the pixels they do not take in lanes.
template <typename Args, MP_PointEffect<Args> Effect, uint16_t (*Write)(float)>
inline void MP_pointReducedPixel(const Args &a, const MP_Params *params, int x, int y, const uint16_t *s,
                                 uint16_t *d)
{
    const float c[3] = {MP_readChannel(s[0]), MP_readChannel(s[1]), MP_readChannel(s[2])};
    float e[3];
    Effect(a, params, x, y, s, c, e);
    d[0] = Write(e[0]);
    d[1] = Write(e[1]);
    d[2] = Write(e[2]);
}

// The Reduced worker of an effect, each channel written by Write.
template <typename Args, MP_PointEffect<Args> Effect, uint16_t (*Write)(float)>
void MP_Task_pointReduced(TaskFuncParams task)
{
    const Args &a = MP_argsOf<Args>(task);
    MP_runPointReducedWorker(task, a.m_Base, [&](int x, int y, const uint16_t *s, uint16_t *d) {
        MP_pointReducedPixel<Args, Effect, Write>(a, task.params, x, y, s, d);
    });
}

// ---------------------------------------------------------------------------
// Vector lanes
// ---------------------------------------------------------------------------

// The Reduced worker of a heavier effect takes several pixels of a row at a
// time in vector lanes: each lane does the scalar effect's operations in the
// same order (lane operations round as the scalar ones do, square roots and
// divisions are exact, and nothing is contracted), so the bytes stay the same;
// the pixels that do not fill the lanes at a row's end take the scalar effect.
// Four lanes with the base instruction set, eight on a processor with AVX2
// (the helpers are written once for both widths and always inlined into the
// worker compiled for that width).
//
// The eight-lane helpers are always inlined, so the calling convention of
// 32-byte vectors without AVX never applies.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
typedef float MP_Floats4 __attribute__((vector_size(16)));
typedef int MP_Ints4 __attribute__((vector_size(16)));
typedef uint16_t MP_Words4 __attribute__((vector_size(8)));
typedef uint16_t MP_Words8 __attribute__((vector_size(16)));
typedef float MP_Floats8 __attribute__((vector_size(32)));
typedef int MP_Ints8 __attribute__((vector_size(32)));

// The int lanes that go with the float lanes F, and the lane count of F.
template <typename F>
using MP_IntsOf = decltype(F{} < 0.0f);
template <typename F>
constexpr int MP_laneCount = (int)(sizeof(F) / sizeof(float));

// The float lanes that go with the int lanes I.
template <typename I>
struct MP_FloatLanesOf;
template <>
struct MP_FloatLanesOf<MP_Ints4>
{
    typedef MP_Floats4 Type;
};
template <>
struct MP_FloatLanesOf<MP_Ints8>
{
    typedef MP_Floats8 Type;
};

template <typename I>
using MP_FloatsOf = typename MP_FloatLanesOf<I>::Type;

inline MP_Floats4 MP_lanes(float v)
{
    return MP_Floats4{} + v;
}

template <typename F>
[[gnu::always_inline]] inline F MP_lanesOf(float v)
{
    return F{} + v;
}

[[gnu::always_inline]] inline MP_Floats4 MP_sqrtLanes(MP_Floats4 v)
{
    return __builtin_ia32_sqrtps(v);
}

// Two four-lane roots: the base instruction set's square root needs no
// function compiled for AVX, and the halves are exact all the same.
[[gnu::always_inline]] inline MP_Floats8 MP_sqrtLanes(MP_Floats8 v)
{
    const MP_Floats4 low = __builtin_ia32_sqrtps(__builtin_shufflevector(v, v, 0, 1, 2, 3));
    const MP_Floats4 high = __builtin_ia32_sqrtps(__builtin_shufflevector(v, v, 4, 5, 6, 7));
    return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7);
}

// table[i] of every lane. The lanes are built from the loaded values
// directly: written one by one into memory and read back as a vector, they
// would stall the load on the eight small stores.
[[gnu::always_inline]] inline MP_Floats4 MP_lookUpLanes(const float *table, MP_Ints4 i)
{
    return MP_Floats4{table[i[0]], table[i[1]], table[i[2]], table[i[3]]};
}

[[gnu::always_inline]] inline MP_Floats8 MP_lookUpLanes(const float *table, MP_Ints8 i)
{
    return MP_Floats8{table[i[0]], table[i[1]], table[i[2]], table[i[3]],
                      table[i[4]], table[i[5]], table[i[6]], table[i[7]]};
}

// The same for a table of fixed-point values.
[[gnu::always_inline]] inline MP_Ints4 MP_lookUpLanes(const int32_t *table, MP_Ints4 i)
{
    return MP_Ints4{table[i[0]], table[i[1]], table[i[2]], table[i[3]]};
}

[[gnu::always_inline]] inline MP_Ints8 MP_lookUpLanes(const int32_t *table, MP_Ints8 i)
{
    return MP_Ints8{table[i[0]], table[i[1]], table[i[2]], table[i[3]],
                    table[i[4]], table[i[5]], table[i[6]], table[i[7]]};
}

// table[p[3 j]] for every lane j: a curve over one 16-bit channel, indexed
// straight from the picture.
template <typename F>
[[gnu::always_inline]] inline F MP_lookUpChannelLanes(const float *table, const uint16_t *p)
{
    if constexpr (MP_laneCount<F> == 4)
        return F{table[p[0]], table[p[3]], table[p[6]], table[p[9]]};
    else
        return F{table[p[0]], table[p[3]], table[p[6]], table[p[9]],
                 table[p[12]], table[p[15]], table[p[18]], table[p[21]]};
}

// MP_truncIndex of every lane.
template <typename F>
[[gnu::always_inline]] inline MP_IntsOf<F> MP_truncIndexLanes(F v)
{
    typedef MP_IntsOf<F> I;
    const I inside = (v < 2147483520.0f) & (v > -2147483520.0f);
    return inside ? __builtin_convertvector(inside ? v : F{}, I) : I{};
}

// MP_wrapTableIndex and MP_clampTableIndex of every lane.
template <typename F>
[[gnu::always_inline]] inline MP_IntsOf<F> MP_wrapTableIndexLanes(F v)
{
    return MP_truncIndexLanes(v) & 0xFFFF;
}

template <typename F>
[[gnu::always_inline]] inline MP_IntsOf<F> MP_clampTableIndexLanes(F v)
{
    typedef MP_IntsOf<F> I;
    const I i = MP_truncIndexLanes(v);
    return i < 0 ? I{} : (i > 65535 ? I{} + 65535 : i);
}

// The channels of four neighbouring RGB16 pixels.
[[gnu::always_inline]] inline void MP_loadRgbLanes(const uint16_t *p, MP_Ints4 *rgb)
{
    MP_Words8 low;
    MP_Words4 high;
    std::memcpy(&low, p, sizeof low);
    std::memcpy(&high, p + 8, sizeof high);
    const MP_Words8 both = __builtin_shufflevector(high, high, 0, 1, 2, 3, 4, 5, 6, 7);
    rgb[0] = __builtin_convertvector(__builtin_shufflevector(low, both, 0, 3, 6, 9), MP_Ints4);
    rgb[1] = __builtin_convertvector(__builtin_shufflevector(low, both, 1, 4, 7, 10), MP_Ints4);
    rgb[2] = __builtin_convertvector(__builtin_shufflevector(low, both, 2, 5, 8, 11), MP_Ints4);
}

// The channels of eight neighbouring RGB16 pixels.
[[gnu::always_inline]] inline void MP_loadRgbLanes(const uint16_t *p, MP_Ints8 *rgb)
{
    MP_Words16 low;
    MP_Words8 high;
    std::memcpy(&low, p, sizeof low);
    std::memcpy(&high, p + 16, sizeof high);
    const MP_Words16 both = __builtin_shufflevector(high, high, 0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7);
    rgb[0] = __builtin_convertvector(__builtin_shufflevector(low, both, 0, 3, 6, 9, 12, 15, 18, 21), MP_Ints8);
    rgb[1] = __builtin_convertvector(__builtin_shufflevector(low, both, 1, 4, 7, 10, 13, 16, 19, 22), MP_Ints8);
    rgb[2] = __builtin_convertvector(__builtin_shufflevector(low, both, 2, 5, 8, 11, 14, 17, 20, 23), MP_Ints8);
}

// Stores the low 16 bits of each lane as four RGB16 pixels.
[[gnu::always_inline]] inline void MP_storeRgbLanes(uint16_t *p, const MP_Ints4 *rgb)
{
    const MP_Words4 r = __builtin_convertvector(rgb[0], MP_Words4);
    const MP_Words4 g = __builtin_convertvector(rgb[1], MP_Words4);
    const MP_Words4 b = __builtin_convertvector(rgb[2], MP_Words4);
    const MP_Words8 rg = __builtin_shufflevector(r, g, 0, 1, 2, 3, 4, 5, 6, 7);
    const MP_Words8 bb = __builtin_shufflevector(b, b, 0, 1, 2, 3, 4, 5, 6, 7);
    const MP_Words8 low = __builtin_shufflevector(rg, bb, 0, 4, 8, 1, 5, 9, 2, 6);
    const MP_Words4 high = __builtin_shufflevector(rg, bb, 10, 3, 7, 11);
    std::memcpy(p, &low, sizeof low);
    std::memcpy(p + 8, &high, sizeof high);
}

// The same for eight pixels.
[[gnu::always_inline]] inline void MP_storeRgbLanes(uint16_t *p, const MP_Ints8 *rgb)
{
    const MP_Words8 r = __builtin_convertvector(rgb[0], MP_Words8);
    const MP_Words8 g = __builtin_convertvector(rgb[1], MP_Words8);
    const MP_Words8 b = __builtin_convertvector(rgb[2], MP_Words8);
    const MP_Words16 rg = __builtin_shufflevector(r, g, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const MP_Words16 bb = __builtin_shufflevector(b, b, 0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7);
    const MP_Words16 low = __builtin_shufflevector(rg, bb, 0, 8, 16, 1, 9, 17, 2, 10, 18, 3, 11, 19, 4, 12, 20, 5);
    const MP_Words8 high = __builtin_shufflevector(rg, bb, 13, 21, 6, 14, 22, 7, 15, 23);
    std::memcpy(p, &low, sizeof low);
    std::memcpy(p + 16, &high, sizeof high);
}

// MP_readChannel of every lane.
template <typename I>
[[gnu::always_inline]] inline MP_FloatsOf<I> MP_readChannelLanes(I v)
{
    return __builtin_convertvector(v, MP_FloatsOf<I>) * MP_INV65535;
}

// MP_writeChannel, MP_writeChannelRaw and MP_writeChannelHigh of every lane
// (the low 16 bits hold the result).
template <typename F>
[[gnu::always_inline]] inline MP_IntsOf<F> MP_writeChannelLanes(F c)
{
    typedef MP_IntsOf<F> I;
    // The range as a chain of selects on the value: GCC takes the AND of two
    // comparisons of sixteen lanes one lane at a time, even for AVX-512.
    const F positive = c > 0.0f ? c : F{};
    const F inside = positive < 1.0f ? positive : F{};
    const I t = __builtin_convertvector(65535.0f * inside, I);
    return !(c > 0.0f) ? I{} : (c >= 1.0f ? I{} + 65535 : t);
}

template <typename F>
[[gnu::always_inline]] inline MP_IntsOf<F> MP_writeChannelRawLanes(F c)
{
    return MP_truncIndexLanes(65535.0f * c);
}

template <typename F>
[[gnu::always_inline]] inline MP_IntsOf<F> MP_writeChannelHighLanes(F c)
{
    typedef MP_IntsOf<F> I;
    return c > 1.0f ? I{} + 65535 : MP_truncIndexLanes(65535.0f * c);
}

// The Reduced worker over the rows of one band with lanes(s, in, out) on the
// 16-bit channels of MP_laneCount<F> pixels at s (their int lanes I in, out)
// and pixel(x, y, s, d) for the rest.
template <typename F, typename Lanes, typename Pixel>
[[gnu::always_inline]] inline void MP_runPointReducedLanes(const TaskFuncParams &task, const MP_PointKernelArgs &args,
                                                           Lanes &&lanes, Pixel &&pixel)
{
    constexpr int N = MP_laneCount<F>;
    for (int y = task.y0; y < task.y1; ++y) {
        const uint16_t *s = args.m_pSource + MP_pixelOffset(0, y, args.m_iWidth);
        uint16_t *d = args.m_pDest + MP_pixelOffset(0, y, args.m_iWidth);
        int x = 0;
        for (; x + N <= args.m_iWidth; x += N, s += 3 * N, d += 3 * N) {
            MP_IntsOf<F> in[3];
            MP_loadRgbLanes(s, in);
            MP_IntsOf<F> out[3];
            lanes(s, in, out);
            MP_storeRgbLanes(d, out);
        }
        for (; x < args.m_iWidth; ++x, s += 3, d += 3)
            pixel(x, y, s, d);
    }
}

// Whether the workers with lanes take eight lanes: the processor has AVX2 and
// the test seam below allows it.
bool MP_widePointLanes();

// Test seam: false makes the point operators take their four-lane workers even
// on a processor with AVX2, so both builds can be compared on one machine.
void MP_SetWidePointLanesAllowed(bool allowed);

// A worker with lanes compiled twice: Base with four lanes for the base
// instruction set, Wide with eight compiled for AVX2 (no fused multiply-add:
// contraction is off and AVX2 alone does not enable it), chosen at each call
// by the processor (a plain test, not an ifunc: the sanitizers cannot run code
// while relocating).
template <void (*Wide)(const TaskFuncParams &)>
__attribute__((target("avx2"))) void MP_Task_wideLanes(TaskFuncParams task)
{
    Wide(task);
}

template <void (*Base)(const TaskFuncParams &), void (*Wide)(const TaskFuncParams &)>
void MP_Task_chooseLanes(TaskFuncParams task)
{
    if (MP_widePointLanes()) {
        MP_Task_wideLanes<Wide>(task);
    } else {
        MP_clearUpperVectorState();
        Base(task);
    }
}

// The Reduced worker of an effect that has a lane form: Lanes(args, params, s,
// c, e) on the 0..1 channels c of the pixels at s, for four and for eight
// lanes, each channel written by WriteLanes; the scalar Effect and Write take
// the rest of a row.
template <typename Args, typename F>
using MP_PointLaneEffect = void (*)(const Args &args, const MP_Params *params, const uint16_t *s, const F *c,
                                    F *e);

// The lane form of a Reduced worker's conversion Write (specialised for each).
template <uint16_t (*Write)(float)>
struct MP_WriteLanesOf;

template <typename Args, typename F, MP_PointEffect<Args> Effect, uint16_t (*Write)(float),
          MP_PointLaneEffect<Args, F> Lanes, MP_IntsOf<F> (*WriteLanes)(F)>
[[gnu::always_inline]] inline void MP_pointReducedLanesBody(const TaskFuncParams &task)
{
    const Args &a = MP_argsOf<Args>(task);
    MP_runPointReducedLanes<F>(
        task, a.m_Base,
        [&](const uint16_t *s, const MP_IntsOf<F> *in, MP_IntsOf<F> *out) __attribute__((always_inline)) {
            const F c[3] = {MP_readChannelLanes(in[0]), MP_readChannelLanes(in[1]), MP_readChannelLanes(in[2])};
            F e[3];
            Lanes(a, task.params, s, c, e);
#pragma GCC unroll 3
            for (int i = 0; i < 3; ++i)
                out[i] = WriteLanes(e[i]);
        },
        [&](int x, int y, const uint16_t *s, uint16_t *d) {
            const float c[3] = {MP_readChannel(s[0]), MP_readChannel(s[1]), MP_readChannel(s[2])};
            float e[3];
            Effect(a, task.params, x, y, s, c, e);
            d[0] = Write(e[0]);
            d[1] = Write(e[1]);
            d[2] = Write(e[2]);
        });
}

template <typename Args, MP_PointEffect<Args> Effect, uint16_t (*Write)(float),
          MP_PointLaneEffect<Args, MP_Floats4> Lanes4, MP_PointLaneEffect<Args, MP_Floats8> Lanes8>
constexpr TaskFunc MP_Task_pointReducedLanes = MP_Task_chooseLanes<
    MP_pointReducedLanesBody<Args, MP_Floats4, Effect, Write, Lanes4, MP_WriteLanesOf<Write>::template lanes<MP_Floats4>>,
    MP_pointReducedLanesBody<Args, MP_Floats8, Effect, Write, Lanes8, MP_WriteLanesOf<Write>::template lanes<MP_Floats8>>>;

template <>
struct MP_WriteLanesOf<MP_writeChannel>
{
    template <typename F>
    [[gnu::always_inline]] static MP_IntsOf<F> lanes(F c)
    {
        return MP_writeChannelLanes(c);
    }
};

// Luminance with the record's weights, in lanes.
template <typename F>
[[gnu::always_inline]] inline F MP_lumOfLanes(const MP_Params *params, const F *rgb)
{
    return params->lumr * rgb[0] + params->lumg * rgb[1] + params->lumb * rgb[2];
}
#pragma GCC diagnostic pop

// ---------------------------------------------------------------------------
// Conversions and table indices
// ---------------------------------------------------------------------------

// trunc(v) for a value that may lie outside int range (hostile rows): such a
// value (or NaN) gives 0.
inline int MP_truncIndex(float v)
{
    if (!(std::fabs(v) < 2147483520.0f))
        return 0;
    return static_cast<int>(v);
}

// Index of a 65536-entry table from the low 16 bits of trunc(v).
inline int MP_wrapTableIndex(float v)
{
    return MP_truncIndex(v) & 0xFFFF;
}

// Index of a 65536-entry table from trunc(v), limited to 0..65535.
inline int MP_clampTableIndex(float v)
{
    const int i = MP_truncIndex(v);
    return i < 0 ? 0 : (i > 65535 ? 65535 : i);
}

inline int MP_clampTableIndex(int i)
{
    return i < 0 ? 0 : (i > 65535 ? 65535 : i);
}

// trunc(65535 x v) written as 16 bits, above 1 giving 65535 and nothing
// limited below (the Reduced workers whose effect cannot go below 0).
inline uint16_t MP_writeChannelHigh(float v)
{
    if (v > 1.0f)
        return 65535;
    return static_cast<uint16_t>(MP_truncIndex(65535.0f * v));
}

// trunc(65535 x v) written as 16 bits without any limit (effects that lie in
// 0..1 by construction).
inline uint16_t MP_writeChannelRaw(float v)
{
    return static_cast<uint16_t>(MP_truncIndex(65535.0f * v));
}

// The lane forms of the Reduced workers' conversions.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
template <>
struct MP_WriteLanesOf<MP_writeChannelRaw>
{
    template <typename F>
    [[gnu::always_inline]] static MP_IntsOf<F> lanes(F c)
    {
        return MP_writeChannelRawLanes(c);
    }
};

template <>
struct MP_WriteLanesOf<MP_writeChannelHigh>
{
    template <typename F>
    [[gnu::always_inline]] static MP_IntsOf<F> lanes(F c)
    {
        return MP_writeChannelHighLanes(c);
    }
};
#pragma GCC diagnostic pop

// (log2(1 + x))^e at the table index i, x = i / 65535, and the same for the
// table indices [first, end): (ln(1 + x))^e x factor, where factor =
// 1 / (ln 2)^e as the operator computes it.
inline float MP_log2Power(int i, float exponent, float factor)
{
    return powf(logf((float)i * MP_INV65535 + 1.0f), exponent) * factor;
}

inline void MP_fillLog2PowerTable(float *table, int first, int end, float exponent, float factor)
{
    for (int i = first; i < end; ++i)
        table[i] = MP_log2Power(i, exponent, factor);
}

// The record's preview scale limited to 0..1 (NaN gives 0), for sizes and
// sample counts that must stay bounded whatever the record holds.
inline float MP_limitedPreviewScale(const MP_Params *params)
{
    const float s = params->previewscalingfactor;
    if (!(s > 0.0f))
        return 0.0f;
    return s < 1.0f ? s : 1.0f;
}

// Luminance with the record's weights.
inline float MP_lumOf(const MP_Params *params, float r, float g, float b)
{
    return params->lumr * r + params->lumg * g + params->lumb * b;
}

inline float MP_lumOf(const MP_Params *params, const float *rgb)
{
    return MP_lumOf(params, rgb[0], rgb[1], rgb[2]);
}

// ---------------------------------------------------------------------------
// Hue decomposition
// ---------------------------------------------------------------------------

struct MP_HSV
{
    float h = 0.0f; // degrees 0..360
    float s = 0.0f;
    float v = 0.0f;
};

// V = max, D = V - min (0.001 when not above 0), S = D / V, hue by the channel
// that holds the maximum (red wins a tie, then green). Black gives 0, 0, 0.
MP_HSV MP_rgbToHsv(float r, float g, float b);

// How the sector position H / 60 is formed: most operators multiply by
// 0.016666666, the colour palette divides by 60.
enum class MP_HueScale
{
    Multiply,
    Divide,
};

// The six-sector reconstruction of a colour from hue, saturation and value.
void MP_hsvToRgb(float h, float s, float v, MP_HueScale scale, float *rgb);
