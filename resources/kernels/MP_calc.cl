//#define CL_COMPILE_ALG_HDR
//#define CL_COMPILE_ALG_FOCUS
//#define CL_COMPILE_ALG_TONEMAPPING

// Device forms of the engine's kernels. Each __kernel here is the twin of
// the CPU kernel of the same name and computes what it computes, operation by
// operation in the same order, so that the two agree bit for bit where no
// library function (pow, exp, log, sin) is involved. The CPU kernel's
// behaviour is the program's behaviour.
//
// The switches above guard groups of kernels: the HDR weighting kernels
// (CL_COMPILE_ALG_HDR), the focus-stacking kernels (CL_COMPILE_ALG_FOCUS)
// and the tone mappers (CL_COMPILE_ALG_TONEMAPPING). As they stand, those
// kernels' creation fails and they run on the CPU.
//
// The execution manager puts two define lines in front of this text:
// FEATURE_FILTERLIST_GEOMETRY (the geometry masks) and
// FEATURE_FILTERLIST_LAYEREFFECT (the layer blend modes).

// ---------------------------------------------------------------------------
// Optimisation macros
// ---------------------------------------------------------------------------

#define KERNEL_EXPONENT (params->kernel_exponent)
#define STRUCTTYPE __global
#define SPLINECALL MP_cubicSplineFromCoefficients
#define USE_NATIVE_DIVIDE
#define USE_SPLINE_FROM_COEFFICIENT
// The approximate library forms. The twins call the exact functions instead,
// since their results must follow the CPU kernels'.
#define MYLOG native_log
#define MYLOG2 native_log2
#define MYPOW native_powr
#define MYEXP native_exp
#define MYSQRT native_sqrt
#define MYNORMALIZE fast_normalize
#define HDR_WEIGHT_POWER 3.0f

// The CPU kernels are built without contraction: a * b + c rounds twice
// there, and so it must here.
#pragma OPENCL FP_CONTRACT OFF

#ifdef cl_khr_fp64
#pragma OPENCL EXTENSION cl_khr_fp64 : enable
#endif

// ---------------------------------------------------------------------------
// Constants shared with the CPU kernels
// ---------------------------------------------------------------------------

#define MP_WB_EXPONENT 2.0f
#define MP_MAX_PARAMETER 10
#define MP_MAX_PARAMETERSETS 256
#define MP_MAX_GEOMETRYSETS 32
#define MP_GEOMETRY_SHARPNESS_EXP 0.08f
#define MP_MAX_HDR_KERNELSIZE 50
#define MP_MAX_LT_KERNELSIZE 50
#define MP_MAX_PA_KERNELSIZE 50
#define MP_MAX_CA_KERNELSIZE 50
#define MP_MAX_DN_KERNELSIZE 50
#define MP_MAX_TM_KERNELSIZE 500
#define MP_MAX_EH_KERNELSIZE 500
#define MP_MAX_BL_KERNELSIZE 500
#define MP_MAX_WH_KERNELSIZE 500
#define MP_MAX_KERNEL_HEIGHT 500
#define MP_KERNELSTRIPE_HEIGHT 500
#define MP_MAX_RB_KERNELSIZE 200
#define MP_MAX_WARP_KERNELSIZE 500
#define MP_HDR_MUL 65534.0f
#define MP_HDR_ADD 1.0f
#define MP_TM_MAKRO_MUL 1.3f
#define MP_TM_MIKRO_MUL 5.0f
#define MP_PI 3.14159265358979f
#define MP_EPSILON 0.001f

// An RGB16 channel v reads as v * MP_INV65535, the float nearest 1/65535.
#define MP_INV65535 1.5259022e-05f

// ---------------------------------------------------------------------------
// The kernel parameter record, byte for byte the engine's MP_Params
// ---------------------------------------------------------------------------

typedef struct
{
    int loopstep;
    float lumr;
    float lumg;
    float lumb;
    float lummin;
    float lummax;
    float previewscalingfactor;
    float kernel_exponent;
    float anim_count;
    float gpu_loopstep_mulitplier;
    float cpu_loopstep_mulitplier;
    float unit_kernel_multiplier;
    int panoramamode;
    int geometry_needed;
    int geometry_addidx[MP_MAX_GEOMETRYSETS];
    int geometry_addam;
    int geometry_subidx[MP_MAX_GEOMETRYSETS];
    int geometry_subam;
    int width;
    int height;
    int y_offset;
    float a[7];
    float b[7];
    float c[7];
    float d[7];
    float xp[7];
    float p[MP_MAX_PARAMETER][MP_MAX_PARAMETERSETS];
    short lx[2 * MP_MAX_KERNEL_HEIGHT + 1];
    short lx_padding;
    int depthmapwidth;
    int depthmapheight;
    int depthmap_padding;
    ulong depthmap; // a host pointer; no kernel reads it
} Params;

// The five arguments of every kernel: the buffers' width and rows, the input
// and output buffers and the record.
#define MP_KERNEL_ARGS                                                                                    \
    const uint sizex, const uint sizey, __global const ushort *source, __global ushort *dest,           \
        STRUCTTYPE const Params *params

// Where the record's fields lie, for the test of the shared layout: entry 0
// the record's size, then the offset of each field in declaration order.
__kernel void MP_reportParamsLayout(STRUCTTYPE const Params *params, __global uint *offsets)
{
    if (get_global_id(0) != 0)
        return;
    __global const char *base = (__global const char *)params;
#define MP_OFFSET(field) (uint)((__global const char *)&params->field - base)
    offsets[0] = (uint)sizeof(Params);
    offsets[1] = MP_OFFSET(loopstep);
    offsets[2] = MP_OFFSET(lumr);
    offsets[3] = MP_OFFSET(lumg);
    offsets[4] = MP_OFFSET(lumb);
    offsets[5] = MP_OFFSET(lummin);
    offsets[6] = MP_OFFSET(lummax);
    offsets[7] = MP_OFFSET(previewscalingfactor);
    offsets[8] = MP_OFFSET(kernel_exponent);
    offsets[9] = MP_OFFSET(anim_count);
    offsets[10] = MP_OFFSET(gpu_loopstep_mulitplier);
    offsets[11] = MP_OFFSET(cpu_loopstep_mulitplier);
    offsets[12] = MP_OFFSET(unit_kernel_multiplier);
    offsets[13] = MP_OFFSET(panoramamode);
    offsets[14] = MP_OFFSET(geometry_needed);
    offsets[15] = MP_OFFSET(geometry_addidx);
    offsets[16] = MP_OFFSET(geometry_addam);
    offsets[17] = MP_OFFSET(geometry_subidx);
    offsets[18] = MP_OFFSET(geometry_subam);
    offsets[19] = MP_OFFSET(width);
    offsets[20] = MP_OFFSET(height);
    offsets[21] = MP_OFFSET(y_offset);
    offsets[22] = MP_OFFSET(a);
    offsets[23] = MP_OFFSET(b);
    offsets[24] = MP_OFFSET(c);
    offsets[25] = MP_OFFSET(d);
    offsets[26] = MP_OFFSET(xp);
    offsets[27] = MP_OFFSET(p);
    offsets[28] = MP_OFFSET(lx);
    offsets[29] = MP_OFFSET(lx_padding);
    offsets[30] = MP_OFFSET(depthmapwidth);
    offsets[31] = MP_OFFSET(depthmapheight);
    offsets[32] = MP_OFFSET(depthmap_padding);
    offsets[33] = MP_OFFSET(depthmap);
#undef MP_OFFSET
}

// ---------------------------------------------------------------------------
// Pixels, channels and table indices
// ---------------------------------------------------------------------------

// The work item's pixel: column x, row y in the buffers, row Y in the picture
// (a stripe's buffers begin at the record's y_offset).
typedef struct
{
    int x;
    int y;
    int Y;
    size_t index; // the pixel's number in the buffers
} MP_Pixel;

inline MP_Pixel MP_pixelOf(const uint sizex, STRUCTTYPE const Params *params)
{
    MP_Pixel px;
    px.x = (int)get_global_id(0);
    px.y = (int)get_global_id(1);
    px.Y = px.y + params->y_offset;
    px.index = (size_t)px.y * sizex + (size_t)px.x;
    return px;
}

// The number in the buffers of picture pixel (x, Y). A row the buffers do
// not hold (a kernel reaching beyond the stripe's halo) reads the nearest
// row they hold: no kernel ever reads outside its buffer.
inline size_t MP_bufferIndex(const uint sizex, const uint sizey, STRUCTTYPE const Params *params, int x, int Y)
{
    const int row = clamp(Y - params->y_offset, 0, (int)sizey - 1);
    return (size_t)row * sizex + (size_t)x;
}

inline float MP_readChannel(ushort v)
{
    return (float)v * MP_INV65535;
}

inline void MP_readPixel(__global const ushort *s, float *c)
{
    c[0] = MP_readChannel(s[0]);
    c[1] = MP_readChannel(s[1]);
    c[2] = MP_readChannel(s[2]);
}

// trunc(65535 c), above 1 giving 65535 and below 0 (or NaN) giving 0.
inline ushort MP_writeChannel(float c)
{
    if (!(c > 0.0f))
        return 0;
    if (c >= 1.0f)
        return 65535;
    return (ushort)(int)(65535.0f * c);
}

inline void MP_writePixel(__global ushort *d, const float *e)
{
    d[0] = MP_writeChannel(e[0]);
    d[1] = MP_writeChannel(e[1]);
    d[2] = MP_writeChannel(e[2]);
}

// trunc(v) for a value that may lie outside int range: such a value (or NaN)
// gives 0.
inline int MP_truncIndex(float v)
{
    if (!(fabs(v) < 2147483520.0f))
        return 0;
    return (int)v;
}

inline int MP_wrapTableIndex(float v)
{
    return MP_truncIndex(v) & 0xFFFF;
}

inline int MP_clampTableIndex(float v)
{
    const int i = MP_truncIndex(v);
    return i < 0 ? 0 : (i > 65535 ? 65535 : i);
}

inline int MP_clampIndex(int i)
{
    return i < 0 ? 0 : (i > 65535 ? 65535 : i);
}

// int(65535 v) mod 65536, NaN and far values reading entry 0.
inline int MP_tableIndex(float v)
{
    const float f = v * 65535.0f;
    if (!(f > -2.0e9f && f < 2.0e9f))
        return 0;
    return (int)f & 0xFFFF;
}

// int(65535 lum) within the int range (NaN gives 0).
inline int MP_luminanceValue(float lum)
{
    const float f = 65535.0f * lum;
    if (!(f > -2.0e9f && f < 2.0e9f))
        return 0;
    return (int)f;
}

// trunc(65535 v), above 1 giving 65535, nothing limited below.
inline ushort MP_writeChannelHigh(float v)
{
    if (v > 1.0f)
        return 65535;
    return (ushort)MP_truncIndex(65535.0f * v);
}

// trunc(65535 v) without any limit.
inline ushort MP_writeChannelRaw(float v)
{
    return (ushort)MP_truncIndex(65535.0f * v);
}

// A raw 0..65535 value written truncated, limited to 16 bits.
inline ushort MP_writeRawChannel(float v)
{
    if (!(v > 0.0f))
        return 0;
    return v < 65535.0f ? (ushort)(int)v : 65535;
}

inline float MP_limitUnit(float v)
{
    v = v > 0.0f ? v : 0.0f;
    return v < 1.0f ? v : 1.0f;
}

// A slider p[row][0] limited to 0..1 (NaN reads 0).
inline float MP_getSliderValue(STRUCTTYPE const Params *params, int row)
{
    const float v = params->p[row][0];
    if (!(v > 0.0f))
        return 0.0f;
    return v < 1.0f ? v : 1.0f;
}

inline float MP_lumOf(STRUCTTYPE const Params *params, float r, float g, float b)
{
    return params->lumr * r + params->lumg * g + params->lumb * b;
}

// The 14-bit fixed-point weight of a luminance weight, 0..16384.
inline int MP_luminanceWeight14(float weight)
{
    const float f = 16384.0f * weight;
    if (!(f > 0.0f))
        return 0;
    return f < 16384.0f ? (int)f : 16384;
}

// (wg G + wr R + wb B) >> 14 of one pixel, at most 65535.
inline int MP_luminance14(__global const ushort *rgb, STRUCTTYPE const Params *params)
{
    const long sum = (long)MP_luminanceWeight14(params->lumg) * rgb[1]
                     + (long)MP_luminanceWeight14(params->lumr) * rgb[0]
                     + (long)MP_luminanceWeight14(params->lumb) * rgb[2];
    return (int)min(sum >> 14, (long)65535);
}

// trunc(16383 weight) within 0..16383 (NaN gives 0).
inline long MP_luminanceWeight16383(float weight)
{
    const float f = 16383.0f * weight;
    if (!(f > 0.0f))
        return 0;
    return f < 16383.0f ? (long)(int)f : 16383;
}

// (wg G + wr R + wb B) >> 14 with the 16383-based weights.
inline int MP_luminance16383(__global const ushort *px, STRUCTTYPE const Params *params)
{
    return (int)((MP_luminanceWeight16383(params->lumg) * px[1] + MP_luminanceWeight16383(params->lumr) * px[0]
                  + MP_luminanceWeight16383(params->lumb) * px[2])
                 >> 14);
}

// ---------------------------------------------------------------------------
// Loop step
// ---------------------------------------------------------------------------

// loopstep + kernelsize / (int)cpu_loopstep_mulitplier, at least 1.
inline int MP_calcLoopstep(int loopstep, int kernelsize, STRUCTTYPE const Params *params)
{
    const float multiplier = params->cpu_loopstep_mulitplier;
    const int divisor = multiplier >= 1.0f ? (int)fmin(multiplier, 1.0e6f) : 1;
    const long step = (long)loopstep + max(kernelsize, 0) / divisor;
    return (int)clamp(step, (long)1, (long)(1 << 20));
}

// trunc(((maxSize slider) psf) unit multiplier) within 0..500.
inline int MP_calcRawKernelRadius(int maxSize, STRUCTTYPE const Params *params)
{
    const float size = (((float)maxSize * MP_getSliderValue(params, 0)) * params->previewscalingfactor)
                       * params->unit_kernel_multiplier;
    if (!(size > 0.0f))
        return 0;
    if (!(size < (float)MP_MAX_KERNEL_HEIGHT))
        return MP_MAX_KERNEL_HEIGHT;
    return min(MP_MAX_KERNEL_HEIGHT, (int)size);
}

// ---------------------------------------------------------------------------
// Layer blending
// ---------------------------------------------------------------------------

typedef struct
{
    int mode;
    float opacity;
} MP_Layer;

// Blend mode (the truncated p[row][0], 0 for NaN and below) and opacity
// fraction of a layer row.
inline MP_Layer MP_getLayerSettings(STRUCTTYPE const Params *params, int row)
{
    MP_Layer layer;
    const float mode = params->p[row][0];
    layer.mode = mode > 0.0f ? (int)fmin(mode, 1000.0f) : 0;
    layer.opacity = params->p[row][1] * 0.01f;
    return layer;
}

inline float MP_limitLayerChannel(float v)
{
    v = v > 0.0f ? v : 0.0f;
    return v < 1.0f ? v : 1.0f;
}

#ifdef FEATURE_FILTERLIST_LAYEREFFECT

// One channel of blend modes 1..31 (any other gives the effect channel): a the
// input channel, b the effect channel, q the effect's brightness.
inline float MP_calcLayerChannel(int mode, float a, float b, float q)
{
    const float eps = 0.001f;
    switch (mode) {
    case 1:
        return a > b ? a : b;
    case 2:
        return a < b ? a : b;
    case 3:
        return a * b;
    case 4:
        return (a + b) * 0.5f;
    case 5:
        return sqrt(a * b * (a + b) * 0.5f);
    case 6:
        return a + (b - a) * 2.0f;
    case 7:
        return fabs(b - a);
    case 8:
        return 1.0f - fabs(1.0f - b - a);
    case 9:
        return 1.0f - (1.0f - a) * (1.0f - b);
    case 10:
        return a + b - 2.0f * a * b;
    case 11:
        return a < b ? a * a / (b + eps) : b * b / (a + eps);
    case 12: {
        const float s = b > 0.0f ? b : 0.0f;
        if (a <= 0.5f)
            return s + (2.0f * a - 1.0f) * (s - s * s);
        return s + (2.0f * a - 1.0f) * (sqrt(s) - s);
    }
    case 13:
        return a <= 0.5f ? 2.0f * a * b : 1.0f - 2.0f * (1.0f - a) * (1.0f - b);
    case 14:
        return b / (1.0f - a + eps);
    case 15:
        return 1.0f - (1.0f - b) / (a + eps);
    case 16:
        return a + b;
    case 17:
        return a + b - 1.0f;
    case 18:
        return b + 2.0f * a - 1.0f;
    case 19:
    case 21: {
        const float v = a <= 0.5f ? 1.0f - (1.0f - b) / (2.0f * a + eps) : b / (2.0f * (1.0f - a) + eps);
        if (mode == 19)
            return v;
        return v < 0.5f ? 0.0f : 1.0f;
    }
    case 20: {
        const float lo = 2.0f * a - 1.0f;
        const float hi = 2.0f * a;
        if (b < lo)
            return lo;
        if (b > hi)
            return hi;
        return b;
    }
    case 22:
        return b * b / (1.0f - a + eps);
    case 23: {
        const float inv = 1.0f - b;
        return a * a / ((inv > 0.0f ? inv : 0.0f) + eps);
    }
    case 24:
        return (a < b ? a : b) - (a > b ? a : b) + 1.0f;
    case 25:
        return b / (a + eps);
    case 26:
        return sqrt(a * a * a + b * b * b);
    case 27:
        return sqrt(0.5f * (a * a + b * b));
    case 28:
        return b - 0.5f * (q - a);
    case 29:
        return b + 0.5f * (q - a);
    case 30:
        return q < 0.5f ? 2.0f * a * b : 1.0f - 2.0f * (1.0f - a) * (1.0f - b);
    case 31:
        return (1.0f - b) * b + a;
    default:
        return b;
    }
}

// The blend of one colour, not limited.
inline void MP_calcLayerMethod(int mode, const float *c0, const float *ce, float *out)
{
    const float sum = ce[0] + ce[1] + ce[2];
    const float q = mode == 30 ? sum * 0.33333f : sum * 0.333f;
    const float r = MP_calcLayerChannel(mode, c0[0], ce[0], q);
    const float g = MP_calcLayerChannel(mode, c0[1], ce[1], q);
    const float b = MP_calcLayerChannel(mode, c0[2], ce[2], q);
    out[0] = r;
    out[1] = g;
    out[2] = b;
}

#endif

// The effect colour ce blended over c0 by mode (0 or below: ce itself) and
// mixed with c0 by an opacity below 1, each channel limited to 0..1.
inline void MP_calcLayerMethodOpacity(int mode, const float *c0, const float *ce, float opacity, float *out)
{
    float r[3] = {ce[0], ce[1], ce[2]};
#ifdef FEATURE_FILTERLIST_LAYEREFFECT
    if (mode > 0)
        MP_calcLayerMethod(mode, c0, ce, r);
#endif
    if (opacity < 1.0f) {
        const float rest = 1.0f - opacity;
        for (int i = 0; i < 3; ++i)
            r[i] = r[i] * opacity + c0[i] * rest;
    }
    for (int i = 0; i < 3; ++i)
        out[i] = MP_limitLayerChannel(r[i]);
}

// ---------------------------------------------------------------------------
// Geometry masks
// ---------------------------------------------------------------------------

// The number of active sets (direction not 0) of a geometry row.
inline int MP_geometrySetCount(STRUCTTYPE const Params *params, int row)
{
    int count = 0;
#ifdef FEATURE_FILTERLIST_GEOMETRY
    for (int i = 0; i < MP_MAX_GEOMETRYSETS; ++i)
        if (params->p[row][8 * i] != 0.0f)
            ++count;
#endif
    return count;
}

#ifdef FEATURE_FILTERLIST_GEOMETRY

#define MP_GEO_ONE 268435456                 // a term of 1.0 in fixed point, 2^28
#define MP_GEO_INSIDE_MAX (MP_GEO_ONE - 1)   // largest term (and sum) inside a set
#define MP_GEO_OUTSIDE 536870912             // the term of a column or row outside, 2^29
#define MP_GEO_PROFILE_STEP 6.1038882e-05f   // radius of one profile entry
#define MP_GEO_PROFILE_SHIFT 14

// Fixed-point term of a normalised distance: d^n 2^28 inside, the outside
// mark otherwise (also for NaN).
inline int MP_geometryTerm(float d, float n)
{
    if (!(d <= 1.0f))
        return MP_GEO_OUTSIDE;
    const float t = pow(d, n);
    if (!(t < 2.0f) || !(t >= 0.0f))
        return MP_GEO_OUTSIDE;
    return (int)(t * (float)MP_GEO_ONE);
}

// The profile value of set i of the row at picture pixel (x, y), or -1 where
// the set does not cover it. The set is converted from the row as the CPU's
// preparation converts it: half sizes to term factors, sharpness to the
// profile exponent, shape to the superquadric exponent, centre to pixels.
inline float MP_geometrySetValue(__global const float *set, int x, int y, int width, int height, int panorama)
{
    const float scaleX = 1.0f / ((0.999f * set[1] + 0.001f) * (float)width);
    const float scaleY = 1.0f / ((0.999f * set[2] + 0.001f) * (float)height);
    const float sharpness = (1.0f - set[3]) * 1.999f + 0.001f;
    const float g = 0.999f * set[4] + 0.001f;
    float exponent;
    if (g < 0.5f) {
        exponent = 2.0f * g + 1.0f;
    } else {
        const float t = 8.0f * (g - 0.5f);
        exponent = t * t + 2.0f;
    }
    const float centreX = (float)width * set[6];
    const float centreY = (float)height * set[7];
    float dx = fabs((float)x - centreX);
    if (panorama) {
        // The set wraps around the left and right edges.
        const float left = fabs((float)(x - width) - centreX);
        const float right = fabs((float)(x + width) - centreX);
        dx = left < dx ? left : dx;
        dx = right < dx ? right : dx;
    }
    const int tx = MP_geometryTerm(dx * scaleX, exponent);
    if (tx > MP_GEO_INSIDE_MAX)
        return -1.0f;
    const int ty = MP_geometryTerm(fabs((float)y - centreY) * scaleY, exponent);
    if (ty > MP_GEO_INSIDE_MAX || tx + ty > MP_GEO_INSIDE_MAX)
        return -1.0f;
    const int j = (tx + ty) >> MP_GEO_PROFILE_SHIFT;
    const float shape = 1.0f / (MP_GEOMETRY_SHARPNESS_EXP * exponent + 0.92f);
    const float r = pow((float)j * MP_GEO_PROFILE_STEP, shape);
    return pow(1.0f - r, sharpness) * set[5];
}

// Opacity 0..1 of picture pixel (x, y): the additive sets combine by their
// maximum (a pixel outside all of them is 0 when there are additive sets,
// else 1), the largest subtractive value is taken off.
inline float MP_calcGeometryMethodOpacity(int x, int y, int width, int height, int row,
                                          STRUCTTYPE const Params *params)
{
    float add = -1.0f;
    float sub = -1.0f;
    int additive = 0;
    for (int i = 0; i < MP_MAX_GEOMETRYSETS; ++i) {
        __global const float *set = params->p[row] + 8 * i;
        const float direction = set[0];
        if (direction == 1.0f) {
            ++additive;
            const float v = MP_geometrySetValue(set, x, y, width, height, params->panoramamode);
            if (v > add)
                add = v;
        } else if (direction == 2.0f) {
            const float v = MP_geometrySetValue(set, x, y, width, height, params->panoramamode);
            if (v > sub)
                sub = v;
        }
    }
    if (add < 0.0f)
        add = additive > 0 ? 0.0f : 1.0f;
    float result = sub > 0.0f ? add - sub : add;
    result = result > 0.0f ? result : 0.0f;
    return result < 1.0f ? result : 1.0f;
}

#else

inline float MP_calcGeometryMethodOpacity(int x, int y, int width, int height, int row,
                                          STRUCTTYPE const Params *params)
{
    return 1.0f;
}

#endif

// ce m + c0 (1 - m) per channel; out may alias either colour.
inline void MP_calcGeometryMethodBlend(const float *c0, const float *ce, float m, float *out)
{
    const float rest = 1.0f - m;
    const float r = ce[0] * m + c0[0] * rest;
    const float g = ce[1] * m + c0[1] * rest;
    const float b = ce[2] * m + c0[2] * rest;
    out[0] = r;
    out[1] = g;
    out[2] = b;
}

inline void MP_calcGeometryMethod(int x, int y, int width, int height, int row, STRUCTTYPE const Params *params,
                                  const float *c0, const float *ce, float *out)
{
    MP_calcGeometryMethodBlend(c0, ce, MP_calcGeometryMethodOpacity(x, y, width, height, row, params), out);
}

// ---------------------------------------------------------------------------
// The look of a point kernel: layer and masks, and the two ways to write
// ---------------------------------------------------------------------------

// What the full worker needs of the layer and geometry rows; full is false
// where the Reduced worker runs (normal blend at full opacity, no mask).
typedef struct
{
    MP_Layer layer;
    int geometryRow;
    int sets;
    bool full;
} MP_Look;

inline MP_Look MP_lookOf(STRUCTTYPE const Params *params, int layerRow, int geometryRow)
{
    MP_Look look;
    look.layer = MP_getLayerSettings(params, layerRow);
    look.geometryRow = geometryRow;
    look.sets = MP_geometrySetCount(params, geometryRow);
    look.full = (float)look.layer.mode > 0.0f || look.layer.opacity < 1.0f || look.sets != 0;
    return look;
}

// The mask opacity of the pixel (1 without active sets).
inline float MP_lookOpacity(const MP_Look *look, MP_Pixel px, STRUCTTYPE const Params *params)
{
    if (look->sets == 0)
        return 1.0f;
    return MP_calcGeometryMethodOpacity(px.x, px.Y, params->width, params->height, look->geometryRow, params);
}

// The full worker's end: layer blend, mask blend where the opacity is below 1,
// conversion.
inline void MP_finishFull(const MP_Look *look, float m, const float *c0, const float *ce, __global ushort *d)
{
    float out[3];
    MP_calcLayerMethodOpacity(look->layer.mode, c0, ce, look->layer.opacity, out);
    if (m < 1.0f)
        MP_calcGeometryMethodBlend(c0, out, m, out);
    MP_writePixel(d, out);
}

// ---------------------------------------------------------------------------
// Splines
// ---------------------------------------------------------------------------

// The segment of x: the largest k with xp[k] <= x, else 1.
inline int MP_cubicSplineSegment(STRUCTTYPE const Params *params, float x)
{
    for (int k = 6; k >= 1; --k)
        if (params->xp[k] <= x)
            return k;
    return 1;
}

// The record's spline at x through its coefficients (Horner), limited to 0..1.
inline float MP_cubicSplineFromCoefficients(float x, STRUCTTYPE const Params *params)
{
    const int k = MP_cubicSplineSegment(params, x);
    const float v = x - params->xp[k];
    return MP_limitUnit(((params->d[k] * v + params->c[k]) * v + params->b[k]) * v + params->a[k]);
}

// The curve table entry i of the record's spline.
inline float MP_splineEntry(int i, STRUCTTYPE const Params *params)
{
    return MP_cubicSplineFromCoefficients((float)i * MP_INV65535, params);
}

// The record's spline at x in powers of v, limited to 0..1; six equal y
// values of the curve row give the first directly.
inline float MP_cubicSpline(float x, __global const float *row, STRUCTTYPE const Params *params)
{
    const float y1 = row[1];
    if (y1 == row[3] && y1 == row[5] && y1 == row[7] && y1 == row[9] && y1 == row[11])
        return y1;
    const int k = MP_cubicSplineSegment(params, x);
    const float v = x - params->xp[k];
    return MP_limitUnit(params->a[k] + params->b[k] * v + params->c[k] * v * v + params->d[k] * v * v * v);
}

// A spline of the kernel's own through six points (segments 1..6).
typedef struct
{
    float a[7];
    float b[7];
    float c[7];
    float d[7];
    float xp[7];
} MP_Spline;

// The natural cubic spline through (x, y); its outer knots lie at -0.01 and
// 1.01, and coincident knots are widened to 0.001.
inline MP_Spline MP_cubicSplineBuild(const float *x, const float *y)
{
    MP_Spline s;
    float xp[7] = {-0.02f, -0.01f, x[1], x[2], x[3], x[4], 1.01f};
    float a[7] = {0.0f, y[0], y[1], y[2], y[3], y[4], y[5]};
    float T[7] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    float Ta[7] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    float Tl[7] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    float Tu[7] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    float Tz[7] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    float c[7] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    for (int i = 1; i <= 5; ++i) {
        T[i] = xp[i + 1] - xp[i];
        if (T[i] == 0.0f)
            T[i] = 0.001f;
    }
    for (int i = 2; i <= 5; ++i)
        Ta[i] = 3.0f * (a[i + 1] * T[i - 1] - a[i] * (xp[i + 1] - xp[i - 1]) + a[i - 1] * T[i]) / (T[i] * T[i - 1]);
    Tl[1] = 1.0f;
    for (int i = 2; i <= 5; ++i) {
        Tl[i] = 2.0f * (xp[i + 1] - xp[i - 1]) - T[i - 1] * Tu[i - 1];
        if (Tl[i] == 0.0f)
            Tl[i] = 0.001f;
        Tu[i] = T[i] / Tl[i];
        Tz[i] = (Ta[i] - T[i - 1] * Tz[i - 1]) / Tl[i];
    }
    for (int k = 0; k < 7; ++k) {
        s.a[k] = a[k];
        s.b[k] = 0.0f;
        s.d[k] = 0.0f;
        s.xp[k] = xp[k];
    }
    for (int j = 5; j >= 1; --j) {
        c[j] = Tz[j] - Tu[j] * c[j + 1];
        s.b[j] = (a[j + 1] - a[j]) / T[j] - T[j] * (c[j + 1] + 2.0f * c[j]) / 3.0f;
        s.d[j] = (c[j + 1] - c[j]) / (3.0f * T[j]);
    }
    for (int k = 0; k < 7; ++k)
        s.c[k] = c[k];
    s.b[6] = 0.0f;
    s.c[6] = 0.0f;
    s.d[6] = 0.0f;
    return s;
}

// The kernel's own spline at x (Horner), limited to 0..1.
inline float MP_splineAt(const MP_Spline *s, float x)
{
    int k = 1;
    for (int j = 6; j >= 1; --j) {
        if (s->xp[j] <= x) {
            k = j;
            break;
        }
    }
    const float v = x - s->xp[k];
    return MP_limitUnit(((s->d[k] * v + s->c[k]) * v + s->b[k]) * v + s->a[k]);
}

// ---------------------------------------------------------------------------
// Samplers
// ---------------------------------------------------------------------------

// Positions beyond this magnitude all read the border; NaN becomes the lower
// limit.
inline float MP_samplerSafeCoord(float v)
{
    const float limit = 1.0e9f;
    if (!(v > -limit))
        return -limit;
    return v < limit ? v : limit;
}

inline int MP_samplerClampIndex(int v, int size)
{
    return v < 0 ? 0 : (v >= size ? size - 1 : v);
}

// (w b + (16384 - w) a) >> 14 in 64 bits.
inline long MP_samplerBlend(long a, long b, long w)
{
    return (w * b + (16384 - w) * a) >> 14;
}

// The four taps (pixel numbers in the buffers) and the two 14-bit weights of
// one bilinear sample of the clamping family: taps clamped to the picture,
// weights from the unclamped position.
typedef struct
{
    size_t p11;
    size_t p12;
    size_t p21;
    size_t p22;
    int fx;
    int fy;
} MP_SamplerCell;

// The cell of the four neighbours (x1|x2, y1|y2) around (x, y), whose whole
// parts are ix and iy; the weights are the fractions in 1/16384.
inline MP_SamplerCell MP_samplerCellOf(const uint sizex, const uint sizey, STRUCTTYPE const Params *params,
                                       int x1, int x2, int y1, int y2, float x, float y, int ix, int iy)
{
    MP_SamplerCell cell;
    cell.p11 = MP_bufferIndex(sizex, sizey, params, x1, y1);
    cell.p12 = MP_bufferIndex(sizex, sizey, params, x1, y2);
    cell.p21 = MP_bufferIndex(sizex, sizey, params, x2, y1);
    cell.p22 = MP_bufferIndex(sizex, sizey, params, x2, y2);
    cell.fx = (int)(16384.0f * (x - (float)ix));
    cell.fy = (int)(16384.0f * (y - (float)iy));
    return cell;
}

inline MP_SamplerCell MP_samplerClampCell(const uint sizex, const uint sizey, STRUCTTYPE const Params *params,
                                          float x, float y)
{
    x = MP_samplerSafeCoord(x);
    y = MP_samplerSafeCoord(y);
    const int ix = (int)x;
    const int iy = (int)y;
    const int x1 = MP_samplerClampIndex(ix, params->width);
    const int y1 = MP_samplerClampIndex(iy, params->height);
    return MP_samplerCellOf(sizex, sizey, params, x1, MP_samplerClampIndex(x1 + 1, params->width), y1,
                            MP_samplerClampIndex(y1 + 1, params->height), x, y, ix, iy);
}

// Channel c of the cell: the column pairs blended by fy, then across by fx.
inline int MP_samplerCellChannel(const MP_SamplerCell *cell, __global const ushort *buffer, int c)
{
    const long left = MP_samplerBlend(buffer[3 * cell->p11 + c], buffer[3 * cell->p12 + c], cell->fy);
    const long right = MP_samplerBlend(buffer[3 * cell->p21 + c], buffer[3 * cell->p22 + c], cell->fy);
    return (int)MP_samplerBlend(left, right, cell->fx);
}

// An index wrapped into 0..size-1 as repeated adding or subtracting does.
inline int MP_samplerWrapIndex(int v, int size)
{
    v %= size;
    return v < 0 ? v + size : v;
}

// A position raised by size until it is no longer negative; far-off positions
// are first brought near by the remainder.
inline float MP_samplerRaiseCoord(float v, int size)
{
    const float fsize = (float)size;
    if (v < -64.0f * fsize)
        v = fmod(v, fsize);
    while (v < 0.0f)
        v += fsize;
    return v;
}

// The cell of the seamless family: both axes wrap, weights never negative.
inline MP_SamplerCell MP_samplerSeamlessCell(const uint sizex, const uint sizey, STRUCTTYPE const Params *params,
                                             float x, float y)
{
    x = MP_samplerRaiseCoord(MP_samplerSafeCoord(x), params->width);
    y = MP_samplerRaiseCoord(MP_samplerSafeCoord(y), params->height);
    const int ix = (int)x;
    const int iy = (int)y;
    const int x1 = MP_samplerWrapIndex(ix, params->width);
    const int y1 = MP_samplerWrapIndex(iy, params->height);
    return MP_samplerCellOf(sizex, sizey, params, x1, MP_samplerWrapIndex(x1 + 1, params->width), y1,
                            MP_samplerWrapIndex(y1 + 1, params->height), x, y, ix, iy);
}

// The bilinear sample at (x, y) of the picture as three floats 0..1.
inline void MP_tex2D16intBilinear(const uint sizex, const uint sizey, __global const ushort *buffer,
                                  STRUCTTYPE const Params *params, float x, float y, float *rgb)
{
    const MP_SamplerCell cell = MP_samplerClampCell(sizex, sizey, params, x, y);
    for (int c = 0; c < 3; ++c)
        rgb[c] = (float)MP_samplerCellChannel(&cell, buffer, c) * MP_INV65535;
}

// 0 <= x < width and 0 <= y < height; NaN is outside.
inline bool MP_warpInside(STRUCTTYPE const Params *params, float x, float y)
{
    return x >= 0.0f && x < (float)params->width && y >= 0.0f && y < (float)params->height;
}

// ---------------------------------------------------------------------------
// Colour temperature
// ---------------------------------------------------------------------------

inline float MP_temperatureFactor(float v)
{
    const float clamped = v < 0.0f ? 0.0f : (v < 255.0f ? v : 255.0f);
    const float f = clamped / 255.0f;
#ifdef cl_khr_fp64
    return (float)((double)f * f);
#else
    return f * f;
#endif
}

// The white of a black body at kelvin as red, green and blue factors.
inline void GetRGBFromTemperatur(float *r, float *g, float *b, float kelvin)
{
#ifdef cl_khr_fp64
    const float a = (float)pow((double)kelvin, -1.5);
#else
    const float a = pow(kelvin, -1.5f);
#endif
    const float l = log(kelvin);
    const float red = kelvin >= 800.0f ? 56100000.0f * a + 148.0f : 36.09f * l - 2204.0f;
    const float green = kelvin > 6500.0f ? 35200000.0f * a + 184.0f : 100.04f * l - 623.6f;
    const float blue = 194.18f * l - 1448.6f;
    *r = MP_temperatureFactor(red);
    *g = MP_temperatureFactor(green);
    *b = MP_temperatureFactor(blue);
}

// ===========================================================================
// Kernels
// ===========================================================================

// The first lines of a point kernel: its pixel, the source and destination of
// that pixel, its 0..1 channels c and the look of its layer and geometry rows.
#define MP_POINT_BEGIN(layerRow, geometryRow)                                                            \
    const MP_Pixel px = MP_pixelOf(sizex, params);                                                       \
    __global const ushort *s = source + 3 * px.index;                                                    \
    __global ushort *d = dest + 3 * px.index;                                                            \
    float c[3];                                                                                          \
    MP_readPixel(s, c);                                                                                  \
    const MP_Look look = MP_lookOf(params, layerRow, geometryRow);                                       \
    float m = 1.0f;                                                                                      \
    if (look.full) {                                                                                     \
        m = MP_lookOpacity(&look, px, params);                                                           \
        if (!(m > 0.0f)) {                                                                               \
            MP_writePixel(d, c);                                                                         \
            return;                                                                                      \
        }                                                                                                \
    }

// The full worker's end, or the Reduced worker's conversion of the effect e.
#define MP_POINT_END(reducedWrite)                                                                       \
    if (look.full) {                                                                                     \
        MP_finishFull(&look, m, c, e, d);                                                                \
    } else {                                                                                             \
        d[0] = reducedWrite(e[0]);                                                                       \
        d[1] = reducedWrite(e[1]);                                                                       \
        d[2] = reducedWrite(e[2]);                                                                       \
    }

// ---------------------------------------------------------------------------
// "Negativ"
// ---------------------------------------------------------------------------

__kernel void MP_calcPixelNegative(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(0, 1)
    if (!look.full) {
        // Exact integer inversion.
        d[0] = (ushort)(65535 - s[0]);
        d[1] = (ushort)(65535 - s[1]);
        d[2] = (ushort)(65535 - s[2]);
        return;
    }
    const float e[3] = {1.0f - c[0], 1.0f - c[1], 1.0f - c[2]};
    MP_finishFull(&look, m, c, e, d);
}

// ---------------------------------------------------------------------------
// "Spiegelung horizontal", "Spiegelung vertikal": the stored values moved
// ---------------------------------------------------------------------------

__kernel void MP_calcPixelXFlip(MP_KERNEL_ARGS)
{
    const MP_Pixel px = MP_pixelOf(sizex, params);
    __global const ushort *s = source + 3 * MP_bufferIndex(sizex, sizey, params, (int)sizex - 1 - px.x, px.Y);
    __global ushort *d = dest + 3 * px.index;
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
}

__kernel void MP_calcPixelYFlip(MP_KERNEL_ARGS)
{
    const MP_Pixel px = MP_pixelOf(sizex, params);
    __global const ushort *s = source + 3 * MP_bufferIndex(sizex, sizey, params, px.x, params->height - 1 - px.Y);
    __global ushort *d = dest + 3 * px.index;
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
}

// ---------------------------------------------------------------------------
// Colour-space conversion in fixed point
// ---------------------------------------------------------------------------

// trunc(coefficient 1024), limited to +-2^20 (NaN gives 0).
inline long MP_fixedCoefficient(float coefficient)
{
    const float v = coefficient * 1024.0f;
    if (!(fabs(v) <= 1048576.0f))
        return v > 0.0f ? 1048576 : (v < 0.0f ? -1048576 : 0);
    return (long)v;
}

__kernel void MP_calcPixelColorSpaceConversion(MP_KERNEL_ARGS)
{
    const MP_Pixel px = MP_pixelOf(sizex, params);
    __global const ushort *s = source + 3 * px.index;
    __global ushort *d = dest + 3 * px.index;
    __global const float *in = params->p[3];
    __global const float *out = params->p[4];
    const long r = s[0];
    const long g = s[1];
    const long b = s[2];
    long xyz[3];
    for (int i = 0; i < 3; ++i)
        xyz[i] = (MP_fixedCoefficient(in[3 * i]) * r + MP_fixedCoefficient(in[3 * i + 1]) * g
                  + MP_fixedCoefficient(in[3 * i + 2]) * b)
                 >> 8;
    for (int i = 0; i < 3; ++i) {
        const long v = (MP_fixedCoefficient(out[3 * i]) * xyz[0] + MP_fixedCoefficient(out[3 * i + 1]) * xyz[1]
                        + MP_fixedCoefficient(out[3 * i + 2]) * xyz[2])
                       >> 12;
        d[i] = (ushort)clamp(v, (long)0, (long)65535);
    }
}

// ---------------------------------------------------------------------------
// HDR weights: the average weight of "Durchschnitt"
// ---------------------------------------------------------------------------

// clamp(v, 0, 1) 65534 + 1 as a 16-bit weight; NaN counts as 0.
inline ushort MP_encodeWeight(float v)
{
    if (!(v > 0.0f))
        v = 0.0f;
    if (v > 1.0f)
        v = 1.0f;
    return (ushort)(int)(v * MP_HDR_MUL + MP_HDR_ADD);
}

__kernel void MP_calcPixelHDRaverage(MP_KERNEL_ARGS)
{
    const MP_Pixel px = MP_pixelOf(sizex, params);
    dest[px.index] = MP_encodeWeight(MP_getSliderValue(params, 2));
}

// ---------------------------------------------------------------------------
// Re-exposure and synthetic exposure
// ---------------------------------------------------------------------------

// floor((v/65535)^k 65535), the power in double where the device has it.
inline ushort MP_reExposed(ushort v, float k)
{
#ifdef cl_khr_fp64
    const double e = floor(pow((double)((float)v * MP_INV65535), (double)k) * 65535.0);
    return (ushort)clamp(e, 0.0, 65535.0);
#else
    const float e = floor(pow((float)v * MP_INV65535, k) * 65535.0f);
    return (ushort)clamp(e, 0.0f, 65535.0f);
#endif
}

__kernel void MP_calcPixelReExposePicture(MP_KERNEL_ARGS)
{
    const MP_Pixel px = MP_pixelOf(sizex, params);
    __global const ushort *s = source + 3 * px.index;
    __global ushort *d = dest + 3 * px.index;
    const float now = MP_getSliderValue(params, 0);
    const float wanted = MP_getSliderValue(params, 1);
    const float k = pow(1.5f - wanted, 1.3f) * (1.0f / pow(1.5f - now, 1.3f));
    d[0] = MP_reExposed(s[0], k);
    d[1] = MP_reExposed(s[1], k);
    d[2] = MP_reExposed(s[2], k);
}

__kernel void MP_calcPixelSyntheticExposePicture(MP_KERNEL_ARGS)
{
    const MP_Pixel px = MP_pixelOf(sizex, params);
    __global const ushort *s = source + 3 * px.index;
    __global ushort *d = dest + 3 * px.index;
    const float e = MP_getSliderValue(params, 0);
    float exponent;
    float offset;
    if (e > 0.5f) {
        const float c = (e - 0.5f) * 2.0f;
        exponent = 1.0f / (2.0f * c + 1.0f);
        offset = c / 2.0f;
    } else {
        const float c = (0.5f - e) * 2.0f;
        exponent = 2.0f * c + 1.0f;
        offset = -c / 8.0f;
    }
    float c[3];
    MP_readPixel(s, c);
    const float lum = MP_lumOf(params, c[0], c[1], c[2]) + 0.001f;
    const float f = pow((float)MP_clampTableIndex(lum * 65535.0f) * MP_INV65535, exponent - 1.0f);
    for (int i = 0; i < 3; ++i)
        d[i] = MP_writeChannel(c[i] * f + offset);
}

// ---------------------------------------------------------------------------
// The black/white-point stretches: the stretch without a catalogue entry,
// "automatischer Schwarz/Weißpunkt", "manueller Schwarz-/Weißpunkt",
// "manueller RGB-Punkt"
// ---------------------------------------------------------------------------

// The scale of the stretch of lo..hi to 0..1; an empty or reversed range
// keeps the scale 1.
inline float MP_stretchScale(float lo, float hi)
{
    const float range = hi - lo;
    return range > 0.0f ? 1.0f / range : 1.0f;
}

// The stretch of v from lo..lo + range to 0..65535.
inline ushort MP_stretched(ushort v, float lo, float scale)
{
    return MP_writeChannel(((float)v * MP_INV65535 - lo) * scale);
}

// The stretched channels t written as they are (the Reduced worker), or read
// as the effect of the full worker.
inline void MP_finishStretch(const MP_Look *look, float m, const float *c, const ushort *t, __global ushort *d)
{
    if (!look->full) {
        d[0] = t[0];
        d[1] = t[1];
        d[2] = t[2];
        return;
    }
    const float e[3] = {MP_readChannel(t[0]), MP_readChannel(t[1]), MP_readChannel(t[2])};
    MP_finishFull(look, m, c, e, d);
}

// The record's lummin..lummax stretched, without layer or masks. The chain
// runs it on the CPU; the twin is checked all the same.
__kernel void MP_calcPixelbwpoint(MP_KERNEL_ARGS)
{
    const MP_Pixel px = MP_pixelOf(sizex, params);
    __global const ushort *s = source + 3 * px.index;
    __global ushort *d = dest + 3 * px.index;
    const float lo = params->lummin;
    const float scale = MP_stretchScale(lo, params->lummax);
    d[0] = MP_stretched(s[0], lo, scale);
    d[1] = MP_stretched(s[1], lo, scale);
    d[2] = MP_stretched(s[2], lo, scale);
}

// The same stretch with layer row 0 and geometry row 1.
__kernel void MP_calcPixelautomaticbwpoint(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(0, 1)
    const float lo = params->lummin;
    const float scale = MP_stretchScale(lo, params->lummax);
    const ushort t[3] = {MP_stretched(s[0], lo, scale), MP_stretched(s[1], lo, scale), MP_stretched(s[2], lo, scale)};
    MP_finishStretch(&look, m, c, t, d);
}

__kernel void MP_calcPixelmanualbwpoint(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(2, 3)
    const float lo = 0.499f * MP_getSliderValue(params, 0);
    const float scale = MP_stretchScale(lo, 0.499f * MP_getSliderValue(params, 1) + 0.501f);
    const ushort t[3] = {MP_stretched(s[0], lo, scale), MP_stretched(s[1], lo, scale), MP_stretched(s[2], lo, scale)};
    MP_finishStretch(&look, m, c, t, d);
}

// Each channel stretched between its own black and white sliders (rows 2c
// and 2c + 1). The CPU kernel leaves the blue range in the record's lummin
// and lummax; the device keeps its copy of the record to itself.
__kernel void MP_calcPixelManualRGBpoint(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(6, 7)
    ushort t[3];
    for (int i = 0; i < 3; ++i) {
        const float lo = 0.499f * MP_getSliderValue(params, 2 * i);
        const float hi = 0.501f + 0.499f * MP_getSliderValue(params, 2 * i + 1);
        t[i] = MP_stretched(s[i], lo, MP_stretchScale(lo, hi));
    }
    MP_finishStretch(&look, m, c, t, d);
}

// ---------------------------------------------------------------------------
// "Helligkeit Kontrast Gamma", "Licht/Schatten anpassen"
// ---------------------------------------------------------------------------

__kernel void MP_calcPixelBasicTools(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(4, 5)
    const float brightness = (MP_getSliderValue(params, 0) - 0.5f) * 2.0f;
    const float contrast = 2.0f * MP_getSliderValue(params, 1);
    float gamma = (1.0f - MP_getSliderValue(params, 2)) * 1.99f + 0.005f;
    gamma = gamma >= 1.0f ? gamma * gamma : gamma;
    const float mask = MP_splineEntry(MP_wrapTableIndex(MP_lumOf(params, c[0], c[1], c[2]) * 65535.0f), params);
    float e[3];
    for (int i = 0; i < 3; ++i) {
        const float x = c[i];
        const float t = ((x + brightness * mask - 0.5f) * contrast + 0.5f) * mask + x * (1.0f - mask);
        e[i] = x * (1.0f - mask) + mask * pow((float)MP_clampTableIndex(t * 65535.0f) * MP_INV65535, gamma);
    }
    MP_POINT_END(MP_writeChannel)
}

__kernel void MP_calcPixelLightShadow(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(4, 5)
    const float white = 0.5f * MP_getSliderValue(params, 0) + 0.5f;
    const float black = 0.5f * MP_getSliderValue(params, 1);
    const float lightExp = (1.0f - MP_getSliderValue(params, 2)) * 1.99f + 0.01f;
    const float shadowExp = 1.99f * (1.0f - MP_getSliderValue(params, 3)) + 0.01f;
    const float lum = MP_lumOf(params, c[0], c[1], c[2]);
    float e[3] = {c[0], c[1], c[2]};
    if (lum > white) {
        const float f = white / lum;
        for (int i = 0; i < 3; ++i)
            e[i] *= f;
    }
    if (!(lum >= black))
        e[0] = e[1] = e[2] = 0.0f;
    const float light = (lum - 0.5f) * 2.0f;
    if (light > 0.0f)
        for (int i = 0; i < 3; ++i)
            e[i] = light * pow((float)MP_wrapTableIndex(e[i] * 65535.0f) * MP_INV65535, lightExp)
                   + (1.0f - light) * e[i];
    const float shadow = (0.5f - lum) * 2.0f;
    if (shadow > 0.0f)
        for (int i = 0; i < 3; ++i)
            e[i] = shadow * pow((float)MP_wrapTableIndex(e[i] * 65535.0f) * MP_INV65535 + 0.001f, shadowExp)
                   + (1.0f - shadow) * e[i];
    MP_POINT_END(MP_writeChannel)
}

// ---------------------------------------------------------------------------
// "graue Tinte", "Sepia Tönung", "manueller Weißabgleich"
// ---------------------------------------------------------------------------

__kernel void MP_calcPixelColorTint(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(2, 3)
    const float t = MP_getSliderValue(params, 0);
    if (!look.full) {
        // On the stored values as floats.
        const float v[3] = {(float)s[0], (float)s[1], (float)s[2]};
        const float w = MP_splineEntry(MP_wrapTableIndex(MP_lumOf(params, v[0], v[1], v[2])), params);
        for (int i = 0; i < 3; ++i)
            d[i] = (ushort)MP_truncIndex(v[i] * (1.0f - w) + (v[i] * (1.0f - t) + 65535.0f * t) * w);
        return;
    }
    const float w = MP_splineEntry(MP_wrapTableIndex(65535.0f * MP_lumOf(params, c[0], c[1], c[2])), params);
    float e[3];
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * (1.0f - w) + (c[i] * (1.0f - t) + t) * w;
    MP_finishFull(&look, m, c, e, d);
}

__kernel void MP_calcPixelSepia(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(2, 3)
    __global const float *colour = params->p[1] + 2;
    const float mean = (colour[0] + colour[1] + colour[2]) / 3.0f;
    const float y = MP_lumOf(params, c[0], c[1], c[2]);
    const float w = MP_splineEntry(MP_wrapTableIndex(65535.0f * y), params);
    float e[3];
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * (1.0f - w) + ((colour[i] - mean) + 1.0f) * y * w;
    MP_POINT_END(MP_writeChannelHigh)
}

__kernel void MP_calcPixelWhitebalance(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(1, 2)
    __global const float *w = params->p[0] + 2;
    // The Reduced worker has always weighed the mean by 0.33333, not 1/3.
    const float mean = look.full ? (w[0] + w[1] + w[2]) / 3.0f : (w[0] + w[1] + w[2]) * 0.33333f;
    const float a = mean + 1.0f;
    float e[3];
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * ((a - w[i]) * (a - w[i]));
    MP_POINT_END(MP_writeChannel)
}

// ---------------------------------------------------------------------------
// "Farbkanal Gamma", "Farbbalance", "Farbleuchtkraft"
// ---------------------------------------------------------------------------

inline float MP_channelGamma(float slider)
{
    return (1.0f - slider) * 1.99f + 0.005f;
}

inline float MP_limitGamma(float g)
{
    if (g < 0.0f)
        return 0.0f;
    return g > 4.0f ? 4.0f : g;
}

// Each channel through its power curve.
inline void MP_channelGammaEffect(__global const ushort *s, const float *g, float *e)
{
    for (int i = 0; i < 3; ++i)
        e[i] = pow((float)s[i] * MP_INV65535, g[i]);
}

__kernel void MP_calcPixelGammaColor(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(3, 4)
    const float g[3] = {MP_channelGamma(MP_getSliderValue(params, 0)), MP_channelGamma(MP_getSliderValue(params, 1)),
                        MP_channelGamma(MP_getSliderValue(params, 2))};
    float e[3];
    MP_channelGammaEffect(s, g, e);
    MP_POINT_END(MP_writeChannelRaw)
}

__kernel void MP_calcPixelColorBalance(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(3, 4)
    const float g0 = MP_channelGamma(MP_getSliderValue(params, 0));
    const float g1 = MP_channelGamma(MP_getSliderValue(params, 1));
    const float g2 = MP_channelGamma(MP_getSliderValue(params, 2));
    // Each channel corrected by half the difference of the other two
    // channels' deviations from 1.
    const float d0 = fabs(1.0f - g0);
    const float d1 = fabs(1.0f - g1);
    const float d2 = fabs(1.0f - g2);
    const float g[3] = {MP_limitGamma(g0 - 0.5f * (d1 - d2)), MP_limitGamma(g1 - 0.5f * (d0 - d2)),
                        MP_limitGamma(g2 - 0.5f * (d0 - d1))};
    float e[3];
    MP_channelGammaEffect(s, g, e);
    MP_POINT_END(MP_writeChannelRaw)
}

// (ln(1 + i/65535))^e factor.
inline float MP_log2Power(int i, float exponent, float factor)
{
    return pow(log((float)i * MP_INV65535 + 1.0f), exponent) * factor;
}

__kernel void MP_calcPixelColorIntensity(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(2, 3)
    float slider = MP_getSliderValue(params, 0);
    if (slider < 0.5f)
        slider = slider * 0.25f;
    const float exponent = slider >= 0.5f ? (slider - 0.375f) * 10.0f : slider * 10.0f;
#ifdef cl_khr_fp64
    const float factor = 1.0f / (float)pow(log(2.0), (double)exponent);
#else
    const float factor = 1.0f / pow(log(2.0f), exponent);
#endif
    float curved[3];
    for (int i = 0; i < 3; ++i)
        curved[i] = MP_log2Power(MP_clampTableIndex(65535.0f * MP_readChannel(s[i])), exponent, factor);
    const float sum = curved[0] + curved[1] + curved[2];
    const float h = sum > 0.0f ? (c[0] + c[1] + c[2]) / sum : 1.0f;
    const float w = MP_splineEntry(MP_clampTableIndex(65535.0f * MP_lumOf(params, c[0], c[1], c[2])), params);
    float e[3];
    for (int i = 0; i < 3; ++i) {
        float v = h * curved[i];
        if (v > 1.0f)
            v = 1.0f;
        e[i] = c[i] * (1.0f - w) + v * w;
    }
    MP_POINT_END(MP_writeChannelRaw)
}

// ---------------------------------------------------------------------------
// "Farbtemperatur" and "Licht/Schatten färben" in 14- and 15-bit fixed point
// ---------------------------------------------------------------------------

// The 16-bit luminance with the weights trunc(16384 w), limited to 0..65535.
inline int MP_luminance16(__global const ushort *s, STRUCTTYPE const Params *params)
{
    const long l = ((long)MP_truncIndex(params->lumr * 16384.0f) * s[0]
                    + (long)MP_truncIndex(params->lumg * 16384.0f) * s[1]
                    + (long)MP_truncIndex(params->lumb * 16384.0f) * s[2])
                   >> 14;
    return l < 0 ? 0 : (l > 65535 ? 65535 : (int)l);
}

// Channel gains of a white point in 14-bit fixed point: a channel whose
// white factor lies below the mean of the three is raised, one above it
// lowered.
inline void MP_temperatureGains(float kelvin, int *gains)
{
    float w[3];
    GetRGBFromTemperatur(&w[0], &w[1], &w[2], kelvin);
    const int base = MP_truncIndex(((w[0] + w[1] + w[2]) / 3.0f) * 16384.0f) + 16384;
    for (int i = 0; i < 3; ++i)
        gains[i] = base - MP_truncIndex(w[i] * 16384.0f);
}

// The mask curve of row 1 at a 16-bit luminance as a 15-bit weight.
inline int MP_maskWeight15(int l16, STRUCTTYPE const Params *params)
{
    float v = MP_cubicSpline((float)l16 * MP_INV65535, params->p[1], params);
    v = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
    return (int)(32767.0f * v);
}

// A channel scaled by its gain, limited to 16 bits.
inline int MP_gainedChannel(int gain, ushort c)
{
    const int g = (gain * (int)c) >> 14;
    return g < 0 ? 0 : (g > 65535 ? 65535 : g);
}

// The Reduced worker writes the fixed-point result as it is, the full worker
// reads it back as 0..1 for the layer blend.
#define MP_FIXED_POINT_END(out)                                                                          \
    if (!look.full) {                                                                                    \
        d[0] = (ushort)out[0];                                                                           \
        d[1] = (ushort)out[1];                                                                           \
        d[2] = (ushort)out[2];                                                                           \
        return;                                                                                          \
    }                                                                                                    \
    const float e[3] = {(float)out[0] * MP_INV65535, (float)out[1] * MP_INV65535, (float)out[2] * MP_INV65535}; \
    MP_finishFull(&look, m, c, e, d);

__kernel void MP_calcPixelColorTemperature(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(2, 3)
    int gains[3];
    MP_temperatureGains(1000.0f + 15500.0f * MP_getSliderValue(params, 0), gains);
    const int p = MP_maskWeight15(MP_luminance16(s, params), params);
    int out[3];
    for (int i = 0; i < 3; ++i)
        out[i] = (MP_gainedChannel(gains[i], s[i]) * p + (32767 - p) * (int)s[i]) >> 15;
    MP_FIXED_POINT_END(out)
}

// "Tageszeit": hourly brightness and temperature fraction; entry 24 closes
// the day.
__constant float MP_dayBrightness[25] = {0.0f,  0.02f, 0.1f,  0.25f, 0.5f,  0.8f,  0.9f,  0.94f, 0.96f,
                                         0.98f, 0.99f, 1.01f, 1.0f,  0.99f, 0.97f, 0.95f, 0.93f, 0.9f,
                                         0.8f,  0.5f,  0.25f, 0.1f,  0.02f, 0.0f,  0.0f};
__constant float MP_dayTemperature[25] = {0.13f, 0.13f, 0.13f, 0.16f, 0.24f, 0.38f,   0.43f,   0.42f, 0.41f,
                                          0.38f, 0.36f, 0.3538f, 0.3538f, 0.36f, 0.38f, 0.41f, 0.43f,
                                          0.45f, 0.35f, 0.25f, 0.16f, 0.13f, 0.13f, 0.13f, 0.13f};

__kernel void MP_calcPixelDaytime(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(2, 3)
    const float t = 24.0f * MP_getSliderValue(params, 0) * 0.9999f;
    const int k = (int)t;
    const float f = t - (float)k;
    const float brightness = (1.0f - f) * MP_dayBrightness[k] + f * MP_dayBrightness[k + 1];
    float gamma = (1.0f - 0.5f * brightness) * 1.99f + 0.005f;
    if (gamma >= 1.0f)
        gamma = gamma * gamma;
    const float fraction = (1.0f - f) * MP_dayTemperature[k] + f * MP_dayTemperature[k + 1];
    int gains[3];
    MP_temperatureGains(fraction * 15500.0f + 1000.0f, gains);
    const int p = MP_maskWeight15(MP_luminance16(s, params), params);
    int out[3];
    for (int i = 0; i < 3; ++i) {
        const float g = (float)MP_gainedChannel(gains[i], s[i]) * MP_INV65535;
        const int curved = (int)(65535.0f * pow(g, gamma));
        out[i] = (p * curved + (32767 - p) * (int)s[i]) >> 15;
    }
    MP_FIXED_POINT_END(out)
}

// "Farbverlauf": the colour of row 3 grows with the distance from the line
// of row 2 (extended beyond its two points); the luminance is then restored
// by the blend share.
__kernel void MP_calcPixelTiltColor(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(4, 5)
    const float size = 2.0f * MP_getSliderValue(params, 0);
    const float blend = MP_getSliderValue(params, 1);
    __global const float *line = params->p[2];
    const float x1 = line[0];
    const float y1 = line[1];
    const float ldx = line[2] - line[0];
    const float ldy = line[3] - line[1];
    const float length2 = ldx * ldx + ldy * ldy;
    // A line of no length measures from its first point.
    const float invLength2 = length2 > 0.0f ? 1.0f / length2 : 999.99994f;
    const float xf = (float)px.x * (1.0f / (float)params->width);
    const float yf = (float)px.Y / (float)params->height;
    const float lambda = (ldx * xf + ldy * yf - (x1 * ldx + y1 * ldy)) * invLength2;
    const float ex = xf - (x1 + lambda * ldx);
    const float ey = yf - (y1 + lambda * ldy);
    float dist = sqrt(ex * ex + ey * ey) * 2.0f * size;
    if (dist > 1.0f)
        dist = 1.0f;
    __global const float *colour = params->p[3] + 2;
    const float lum = MP_lumOf(params, c[0], c[1], c[2]);
    float c1[3];
    for (int i = 0; i < 3; ++i)
        c1[i] = c[i] * (1.0f - dist) + colour[i] * lum * dist;
    const float k = lum / (MP_lumOf(params, c1[0], c1[1], c1[2]) + 0.001f);
    float e[3];
    for (int i = 0; i < 3; ++i) {
        const float v = c1[i] * k * blend + c1[i] * (1.0f - blend);
        e[i] = v > 1.0f ? 1.0f : v;
    }
    MP_POINT_END(MP_writeChannelHigh)
}

// The highlight and shadow exponents: 1.3 at 0.5, 0.025..6.25 overall.
inline float MP_lightShadowExponent(float v)
{
    float l = 0.99f * v + 0.01f;
    if (l < 0.5f)
        l = l * 0.25f;
    return l >= 0.5f ? 10.0f * (l - 0.375f) : 10.0f * l;
}

__kernel void MP_calcPixelColorLightShadow(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(2, 3)
    const int l16 = MP_luminance16(s, params);
    const bool highlight = l16 >= 32767;
    const float exponent = MP_lightShadowExponent(MP_getSliderValue(params, highlight ? 0 : 1));
    const float factor = 1.0f / pow(log(2.0f), exponent);
    const float f = highlight ? 2.0f * ((float)l16 * MP_INV65535 - 0.5f) : 2.0f * (0.5f - (float)l16 * MP_INV65535);
    const float curve[3] = {MP_log2Power(s[0], exponent, factor), MP_log2Power(s[1], exponent, factor),
                            MP_log2Power(s[2], exponent, factor)};
    const float sum = curve[0] + curve[1] + curve[2];
    const float k = sum > 0.0f ? f * (c[0] + c[1] + c[2]) / sum : f;
    float e[3];
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * (1.0f - f) + curve[i] * k;
    MP_POINT_END(MP_writeChannel)
}

// ---------------------------------------------------------------------------
// "Gradationskurve", "Bleach Bypass"
// ---------------------------------------------------------------------------

__kernel void MP_calcPixelGradationLagrange(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(1, 2)
    // The gain S(x) / x of the curve at the luminance index.
    const int i = MP_wrapTableIndex(MP_lumOf(params, c[0], c[1], c[2]) * 65535.0f);
    const float g = i > 0 ? MP_splineEntry(i, params) / ((float)i * MP_INV65535) : 0.0f;
    if (!look.full) {
        for (int k = 0; k < 3; ++k)
            d[k] = MP_writeChannelHigh(c[k] * g);
        return;
    }
    const float e[3] = {fmin(1.0f, c[0] * g), fmin(1.0f, c[1] * g), fmin(1.0f, c[2] * g)};
    MP_finishFull(&look, m, c, e, d);
}

__kernel void MP_calcPixelBleachBypass(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(3, 4)
    const float strength = 1.0f + MP_getSliderValue(params, 0);
    const float low = pow(0.2f, strength);
    const float mid = pow(0.4f, strength);
    const float x[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    const float y[6] = {0.0f, low, mid, 1.0f - mid, 1.0f - low, 1.0f};
    const MP_Spline curve = MP_cubicSplineBuild(x, y);
    const float decolour = MP_getSliderValue(params, 1);
    // The Reduced worker forms the luminance on the stored values.
    const int index = look.full ? MP_wrapTableIndex(MP_lumOf(params, c[0], c[1], c[2]) * 65535.0f)
                                : MP_wrapTableIndex(MP_lumOf(params, (float)s[0], (float)s[1], (float)s[2]));
    const float gain = MP_splineAt(&curve, (float)index * MP_INV65535) / ((float)max(index, 1) * MP_INV65535);
    const float mask = MP_splineEntry(index, params);
    float boosted[3];
    for (int i = 0; i < 3; ++i)
        boosted[i] = fmin(1.0f, c[i] * gain);
    const float grey = MP_lumOf(params, boosted[0], boosted[1], boosted[2]) * decolour;
    float e[3];
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * (1.0f - mask) + (boosted[i] * (1.0f - decolour) + grey) * mask;
    MP_POINT_END(MP_writeChannel)
}

// ---------------------------------------------------------------------------
// Hue decomposition: "Graustufenumwandlung", "Farbton Sättigung Belichtung",
// "Farbpalette"
// ---------------------------------------------------------------------------

typedef struct
{
    float h; // degrees 0..360
    float s;
    float v;
} MP_HSV;

// V = max, D = V - min (0.001 when not above 0), S = D / V, hue by the
// channel that holds the maximum (red wins a tie, then green).
inline MP_HSV MP_rgbToHsv(float r, float g, float b)
{
    MP_HSV hsv;
    hsv.h = 0.0f;
    hsv.s = 0.0f;
    hsv.v = 0.0f;
    float v = r;
    if (g > v)
        v = g;
    if (b > v)
        v = b;
    float lo = r;
    if (g < lo)
        lo = g;
    if (b < lo)
        lo = b;
    float d = v - lo;
    if (!(d > 0.0f))
        d = 0.001f;
    if (v == 0.0f)
        return hsv;
    hsv.s = d / v;
    hsv.v = v;
    float h;
    if (r == v)
        h = (g - b) / d;
    else if (g == v)
        h = 2.0f + (b - r) / d;
    else
        h = 4.0f + (r - g) / d;
    h = 60.0f * h;
    if (h < 0.0f)
        h += 360.0f;
    hsv.h = h;
    return hsv;
}

// The six-sector reconstruction; the sector position is H 0.016666666 or,
// with divide, H / 60.
inline void MP_hsvToRgb(float h, float s, float v, bool divide, float *rgb)
{
    const float x = divide ? h / 60.0f : h * 0.016666666f;
    const float whole = floor(x);
    const float f = x - whole;
    int i = MP_truncIndex(whole) % 6;
    if (i < 0)
        i += 6;
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    float r, g, b;
    switch (i) {
    case 1:
        r = q, g = v, b = p;
        break;
    case 2:
        r = p, g = v, b = t;
        break;
    case 3:
        r = p, g = q, b = v;
        break;
    case 4:
        r = t, g = p, b = v;
        break;
    case 5:
        r = v, g = p, b = q;
        break;
    default:
        r = v, g = t, b = p;
        break;
    }
    rgb[0] = r;
    rgb[1] = g;
    rgb[2] = b;
}

inline float MP_clampTo(float v, float lo, float hi)
{
    if (v < lo)
        return lo;
    return v > hi ? hi : v;
}

// The grey of the stored values (0..65535), lifted or lowered by the gains of
// the six hue sectors as far as the pixel is saturated.
inline float MP_greyscaleValue(__global const ushort *s, STRUCTTYPE const Params *params)
{
    const float r = (float)s[0];
    const float g = (float)s[1];
    const float b = (float)s[2];
    const MP_HSV hsv = MP_rgbToHsv(r, g, b);
    const float saturation = MP_clampTo(hsv.s, 0.0f, 1.0f);
    const float h = hsv.h;
    float gain = 0.0f;
    for (int k = 0; k < 6; ++k) {
        float weight;
        if (k == 0) {
            weight = h <= 60.0f ? 60.0f - h : (h >= 300.0f ? h - 300.0f : 0.0f);
        } else {
            const float centre = 60.0f * (float)k;
            if (h >= centre - 60.0f && h < centre)
                weight = h - (centre - 60.0f);
            else if (h >= centre && h < centre + 60.0f)
                weight = centre + 60.0f - h;
            else
                weight = 0.0f;
        }
        gain += weight * (2.0f * MP_getSliderValue(params, k));
    }
    const float grey = (r + g + b) * 0.3333f;
    return (1.0f - saturation) * grey + saturation * grey * gain * 0.016666668f;
}

__kernel void MP_calcPixelGreyscale(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(6, 7)
    const float v = MP_greyscaleValue(s, params);
    if (!look.full) {
        d[0] = d[1] = d[2] = (ushort)MP_clampTableIndex(v);
        return;
    }
    const float g = MP_clampTo(v * MP_INV65535, 0.0f, 1.0f);
    const float e[3] = {g, g, g};
    MP_finishFull(&look, m, c, e, d);
}

__kernel void MP_calcPixelHSL(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(4, 5)
    const float turn = 360.0f * (MP_getSliderValue(params, 0) - 0.5f);
    const float satOffset = 2.0f * MP_getSliderValue(params, 1) - 1.0f;
    const float valOffset = 2.0f * MP_getSliderValue(params, 2) - 1.0f;
    const MP_HSV hsv = MP_rgbToHsv(c[0], c[1], c[2]);
    const float sat = MP_clampTo(hsv.s + satOffset, 0.001f, 1.0f);
    const float val = MP_clampTo(hsv.v + valOffset, 0.0f, 1.0f);
    float h = hsv.h + turn;
    if (h < 0.0f)
        h += 360.0f;
    else if (h >= 360.0f)
        h -= 360.0f;
    float turned[3];
    MP_hsvToRgb(h, sat, val, false, turned);
    const float mask = MP_splineEntry(MP_wrapTableIndex(65535.0f * MP_lumOf(params, c[0], c[1], c[2])), params);
    float e[3];
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * (1.0f - mask) + turned[i] * mask;
    MP_POINT_END(MP_writeChannelRaw)
}

// The direction of v (the unit diagonal for length 0).
inline void MP_normalize3(float x, float y, float z, float *n)
{
    const float length = sqrt(x * x + y * y + z * z);
    if (length > 0.0f) {
        const float inv = 1.0f / length;
        n[0] = x * inv;
        n[1] = y * inv;
        n[2] = z * inv;
    } else {
        n[0] = n[1] = n[2] = 0.57735f;
    }
}

__constant float MP_paletteColours[8][3] = {
    {1.0f, 0.01f, 0.01f}, {1.0f, 0.5f, 0.01f}, {1.0f, 1.0f, 0.01f}, {0.01f, 1.0f, 0.01f},
    {0.01f, 1.0f, 1.0f},  {0.01f, 0.01f, 1.0f}, {1.0f, 0.01f, 1.0f}, {1.0f, 0.05f, 0.5f},
};
__constant float MP_paletteExponents[8] = {4.0f, 12.0f, 12.0f, 3.0f, 7.0f, 2.0f, 12.0f, 12.0f};

__kernel void MP_calcPixelColorPalette(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(8, 9)
    const float u[3] = {c[0] + 0.001f, c[1] + 0.001f, c[2] + 0.001f};
    const float inv = 1.0f / sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    const float n[3] = {u[0] * inv, u[1] * inv, u[2] * inv};
    float gain = 0.0f;
    for (int k = 0; k < 8; ++k) {
        float r[3];
        MP_normalize3(MP_paletteColours[k][0], MP_paletteColours[k][1], MP_paletteColours[k][2], r);
        const float similarity = 1.0f - 0.3333f * (fabs(n[0] - r[0]) + fabs(n[1] - r[1]) + fabs(n[2] - r[2]));
        gain += (2.0f * MP_getSliderValue(params, k) - 1.0f) * pow(similarity, MP_paletteExponents[k]);
    }
    const MP_HSV hsv = MP_rgbToHsv(c[0], c[1], c[2]);
    const float sat = MP_clampTo(hsv.s + sqrt(hsv.s) * gain, 0.001f, 1.0f);
    float e[3];
    MP_hsvToRgb(hsv.h, sat, hsv.v, true, e);
    MP_POINT_END(MP_writeChannelRaw)
}

// ---------------------------------------------------------------------------
// Hue sectors: "Farbtöne anpassen", "Farbtöne belichten"
// ---------------------------------------------------------------------------

#define MP_SECTOR_RED 0
#define MP_SECTOR_GREEN 2
#define MP_SECTOR_CYAN 3
#define MP_SECTOR_BLUE 4
#define MP_SECTOR_VIOLET 5

// The sector of a hue (lower bound in, upper bound out) and its weight, 1 at
// the sector's centre falling to 0 at its edges; scale is the operator's
// rounding of 1/30.
inline float MP_hueSectorWeight(float h, float scale, int *sector)
{
    if (h >= 330.0f || h < 30.0f) {
        *sector = MP_SECTOR_RED;
        return h >= 330.0f ? 1.0f - (360.0f - h) * scale : 1.0f - h * scale;
    }
    int k = 1;
    if (h >= 90.0f)
        k = 2;
    if (h >= 150.0f)
        k = 3;
    if (h >= 210.0f)
        k = 4;
    if (h >= 270.0f)
        k = 5;
    *sector = k;
    return 1.0f - fabs(60.0f * (float)k - h) * scale;
}

// Root of a weight that rounding may have put a hair below 0.
inline float MP_weightRoot(float w)
{
    return sqrt(w > 0.0f ? w : 0.0f);
}

// (i / 65535)^e at the table index of v.
inline float MP_tablePow(float v, float e)
{
    return pow((float)MP_clampTableIndex(65535.0f * v) * MP_INV65535, e);
}

__kernel void MP_calcPixelHueShift(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(6, 7)
    const MP_HSV hsv = MP_rgbToHsv(c[0] * c[0], c[1] * c[1], c[2] * c[2]);
    int sector = MP_SECTOR_RED;
    float w = MP_hueSectorWeight(hsv.h, 0.033333335f, &sector);
    // The sector weight shaped: green w^0.8, cyan and violet w^0.6, blue the
    // root, red and yellow as they are.
    if (sector == MP_SECTOR_GREEN)
        w = MP_tablePow(w, 0.8f);
    else if (sector == MP_SECTOR_CYAN || sector == MP_SECTOR_VIOLET)
        w = MP_tablePow(w, 0.6f);
    else if (sector == MP_SECTOR_BLUE)
        w = MP_weightRoot(w);
    float h = hsv.h + (360.0f * MP_getSliderValue(params, sector) - 180.0f);
    if (h < 0.0f)
        h += 360.0f;
    else if (h >= 360.0f)
        h -= 360.0f;
    float sat = hsv.s;
    int index;
    if (sat > 1.0f) {
        sat = 1.0f;
        index = 65535;
    } else if (sat < 0.001f) {
        sat = 0.001f;
        index = 65;
    } else {
        index = MP_clampTableIndex(65535.0f * sat);
    }
    w = w * pow((float)index * MP_INV65535, 0.1f);
    float squared[3];
    MP_hsvToRgb(h, sat, hsv.v, false, squared);
    float e[3];
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * (1.0f - w) + sqrt((float)MP_clampTableIndex(65535.0f * squared[i]) * MP_INV65535) * w;
    MP_POINT_END(MP_writeChannelRaw)
}

__kernel void MP_calcPixelHueExpose(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(6, 7)
    const float lum = MP_lumOf(params, c[0], c[1], c[2]);
    const MP_HSV hsv = MP_rgbToHsv(c[0] * c[0], c[1] * c[1], c[2] * c[2]);
    int sector = MP_SECTOR_RED;
    const float w = MP_hueSectorWeight(hsv.h, 0.0333333f, &sector);
    const float exposure = 2.0f * MP_getSliderValue(params, sector) - 1.0f;
    const float k = (1.0f + MP_weightRoot(w) * hsv.s * exposure) * lum / (lum + 0.001f);
    float e[3];
    for (int i = 0; i < 3; ++i)
        e[i] = MP_clampTo(c[i] * k, 0.0f, 1.0f);
    MP_POINT_END(MP_writeChannel)
}

// ---------------------------------------------------------------------------
// "Farbton hinzumischen"
// ---------------------------------------------------------------------------

// One mixing stage: the direction of base + colour at the luminance of base,
// mixed with the pixel's own colour by the strength.
inline void MP_colorMixStage(STRUCTTYPE const Params *params, float strength, __global const float *colour,
                             const float *base, const float *pixel, float *out)
{
    const float u[3] = {base[0] + colour[0], base[1] + colour[1], base[2] + colour[2]};
    float n[3];
    MP_normalize3(u[0], u[1], u[2], n);
    const float lambda = MP_lumOf(params, base[0], base[1], base[2]) / (MP_lumOf(params, n[0], n[1], n[2]) + 0.001f)
                         * strength;
    const float rest = 1.0f - strength;
    for (int i = 0; i < 3; ++i)
        out[i] = n[i] * lambda + pixel[i] * rest;
}

__kernel void MP_calcPixelColorMix(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(2, 3)
    const float strength = MP_getSliderValue(params, 0);
    __global const float *colour = params->p[1] + 2;
    float p[3];
    MP_colorMixStage(params, strength, colour, c, c, p);
    // The second stage mixes with the pixel's own colour again.
    float e[3];
    MP_colorMixStage(params, strength, colour, p, c, e);
    MP_POINT_END(MP_writeChannel)
}

// ---------------------------------------------------------------------------
// "Sin City", "Sin City Invers", "Psychedelic"
// ---------------------------------------------------------------------------

// 1 / (ln 2)^3 as the CPU computes it, in double and rounded to float.
#define MP_SINCITY_FACTOR 3.00278068f

// The grey value, the boosted colour and the distance of the pixel's colour
// direction from the key's (0 on the key).
typedef struct
{
    float grey;
    float boosted[3];
    float distance;
} MP_KeyedPixel;

inline MP_KeyedPixel MP_keyedPixel(STRUCTTYPE const Params *params, const float *c)
{
    MP_KeyedPixel k;
    k.grey = MP_splineEntry(MP_wrapTableIndex(65535.0f * MP_lumOf(params, c[0], c[1], c[2])), params);
    float b[3];
    for (int i = 0; i < 3; ++i) {
        const float x = (float)MP_wrapTableIndex(65535.0f * c[i]) * MP_INV65535;
        b[i] = pow(log(x + 1.0f), 3.0f) * MP_SINCITY_FACTOR;
    }
    const float sum = b[0] + b[1] + b[2];
    // The boosted colour keeps the source's channel sum.
    const float q = sum > 0.0f ? (c[0] + c[1] + c[2]) / sum : 1.0f;
    for (int i = 0; i < 3; ++i)
        k.boosted[i] = fmin(1.0f, b[i] * q);
    __global const float *key = params->p[1] + 2;
    float kn[3], n[3];
    MP_normalize3(key[0] + 0.001f, key[1] + 0.001f, key[2] + 0.001f, kn);
    MP_normalize3(c[0] + 0.001f, c[1] + 0.001f, c[2] + 0.001f, n);
    k.distance = (fabs(kn[0] - n[0]) + fabs(kn[1] - n[1]) + fabs(kn[2] - n[2])) * 0.333333f;
    return k;
}

__kernel void MP_calcPixelSinCity(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(2, 3)
    const MP_KeyedPixel k = MP_keyedPixel(params, c);
    float w = 1.0f - k.distance;
    w *= w;
    w *= w;
    w *= w;
    float e[3];
    for (int i = 0; i < 3; ++i)
        e[i] = k.boosted[i] * w + k.grey * (1.0f - w);
    MP_POINT_END(MP_writeChannel)
}

__kernel void MP_calcPixelInvSinCity(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(2, 3)
    const MP_KeyedPixel k = MP_keyedPixel(params, c);
    const float apart = k.distance * 1.2f - 0.2f;
    float grey = 1.0f;
    float colour = 0.0f;
    if (!(apart < 0.0f)) {
        grey = 1.0f - apart;
        grey *= grey;
        grey *= grey;
        colour = 1.0f - grey;
    }
    float e[3];
    for (int i = 0; i < 3; ++i)
        e[i] = k.boosted[i] * colour + k.grey * grey;
    MP_POINT_END(MP_writeChannel)
}

// A hue turned into 0 <= h < 360; far-off hues are reduced by the remainder
// first.
inline float MP_wrapTurnedHue(float h)
{
    if (!isfinite(h))
        return 0.0f;
    if (fabs(h) > 3600.0f)
        h = fmod(h, 360.0f);
    while (h < 0.0f)
        h += 360.0f;
    while (h >= 360.0f)
        h -= 360.0f;
    return h;
}

// The colour with its hue turned by turn degrees and its saturation shifted
// by ds (kept within 0.001..1).
inline void MP_turnHue(float r, float g, float b, float turn, float ds, float *out)
{
    const MP_HSV hsv = MP_rgbToHsv(r, g, b);
    float sat = ds + hsv.s;
    sat = !(sat > 0.001f) ? 0.001f : (sat > 1.0f ? 1.0f : sat);
    MP_hsvToRgb(MP_wrapTurnedHue(turn + hsv.h), sat, hsv.v, false, out);
}

__kernel void MP_calcPixelPsycho(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(4, 5)
    const float turn = MP_getSliderValue(params, 0) - 0.5f;
    const float shift = 2.0f * MP_getSliderValue(params, 1) - 1.0f;
    const float spread = 10.0f * MP_getSliderValue(params, 2);
    const float lum = MP_lumOf(params, c[0], c[1], c[2]);
    float turned[3];
    MP_turnHue(c[0], c[1], c[2], (lum - 0.5f) * spread * 360.0f + turn * 360.0f, shift, turned);
    const float w = MP_splineEntry(MP_wrapTableIndex(65535.0f * lum), params);
    float e[3];
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * (1.0f - w) + turned[i] * w;
    MP_POINT_END(MP_writeChannelRaw)
}

// "Pop Art": N x N tiles of the picture, each with its hue turned by its
// number, their tones cut into steps.
// How many of the multiples 1..9 of size lie at or below v.
inline int MP_popartTileOf(float v, int size)
{
    int n = 0;
    for (int k = 1; k <= 9; ++k)
        n += (float)(k * size) <= v ? 1 : 0;
    return n;
}

// v reduced by size while above it.
inline float MP_popartReduce(float v, int size)
{
    while (v > (float)size)
        v -= (float)size;
    return v;
}

__kernel void MP_calcPixelPopart(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(5, 6)
    const int n = (int)(9.01f * MP_getSliderValue(params, 0) + 1.0f);
    const float turn = MP_getSliderValue(params, 1) - 0.5f;
    const float shift = 2.0f * MP_getSliderValue(params, 2) - 1.0f;
    const float spreadArg = 1.0f + 10.0f * MP_getSliderValue(params, 3);
    const float step = (0.5f - 0.5f * MP_getSliderValue(params, 4)) * 0.99f + 0.005f;
    const int w = params->width;
    const int h = params->height;
    const float tiles = (float)n;
    const float X = (float)px.x * tiles;
    const float Y = (float)px.Y * tiles;
    const int tile = MP_popartTileOf(X, w) + n * MP_popartTileOf(Y, h);
    const MP_SamplerCell cell
        = MP_samplerSeamlessCell(sizex, sizey, params, MP_popartReduce(X, w), MP_popartReduce(Y, h));
    float sample[3];
    for (int k = 0; k < 3; ++k)
        sample[k] = (float)MP_samplerCellChannel(&cell, source, k) * MP_INV65535;
    const float spread = 0.8f * spreadArg / (tiles * tiles);
    float turned[3];
    MP_turnHue(sample[0], sample[1], sample[2], (spread * (float)tile - 0.4f) * 360.0f + turn * 360.0f, shift,
               turned);
    // The step table's entry at the sample's luminance.
    const int i = MP_wrapTableIndex(65535.0f * MP_lumOf(params, sample[0], sample[1], sample[2]));
    float f = 0.0f;
    if (i > 0) {
        const float x = (float)i * MP_INV65535;
        f = ((x - fmod(x, step)) / x) * 0.99f + 0.005f;
    }
    float e[3];
    for (int k = 0; k < 3; ++k)
        e[k] = fmin(1.0f, turned[k] * f);
    MP_POINT_END(MP_writeChannelHigh)
}

// ---------------------------------------------------------------------------
// "Apfelmännchen": the Mandelbrot set; escaping points coloured by their
// escape count on a repeating ramp. The effect ignores the source: only the
// blend and the masks look at it.
// ---------------------------------------------------------------------------

// Escape count 1..N-1 of c, or 0 for a point of the set (the limit reached or
// the orbit found periodic, the saved point renewed after 1, 2, 3, ...
// further iterations).
inline int MP_escapeCount(float cr, float ci, int limit)
{
    float zr = 0.0f, zi = 0.0f, zr2 = 0.0f, zi2 = 0.0f;
    float sr = 1.0f, si = 1.0f;
    int period = 1, step = 0, k = 0;
    for (;;) {
        zi = 2.0f * zr * zi + ci;
        zr = zr2 - zi2 + cr;
        if (fabs(zr - sr) < 1e-8f && fabs(zi - si) < 1e-8f)
            return 0;
        if (++step == period) {
            sr = zr;
            si = zi;
            ++period;
            step = 0;
        }
        if (++k >= limit)
            return 0;
        zr2 = zr * zr;
        zi2 = zi * zi;
        if (zr2 + zi2 >= 4.0f)
            return k;
    }
}

__kernel void MP_calcPixelMandelbrot(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(5, 6)
    const int iterations = (int)(9984.0f * MP_getSliderValue(params, 0) + 16.0f);
    const float zoom = (9900.0f * MP_getSliderValue(params, 1) + 100.0f) / 100.0f;
    const float offset = 2.0f * MP_getSliderValue(params, 2);
    const float cx = 3.3f * params->p[3][0] - 2.3f;
    const float cy = 2.6f * params->p[3][1] - 1.3f;
    const float re0 = -1.65f / zoom + cx;
    const float dre = ((1.65f / zoom + cx) - re0) / (float)params->width;
    const float im0 = -1.3f / zoom + cy;
    const float dim = ((1.3f / zoom + cy) - im0) / (float)params->height;
    float ramp[3];
    for (int i = 0; i < 3; ++i)
        ramp[i] = params->p[4][2 + i] + 0.001f;
    float top = ramp[1] > ramp[2] ? ramp[1] : ramp[2];
    top = ramp[0] > top ? ramp[0] : top;
    if (!(top > 0.0f))
        top = 0.001f;
    // The row nearest the real axis lies on it.
    float ci = (float)px.Y * dim + im0;
    ci = fabs(ci) < 0.5f * dim ? 0.0f : ci;
    const int k = MP_escapeCount((float)px.x * dre + re0, ci, iterations);
    float e[3] = {0.0f, 0.0f, 0.0f};
    if (k != 0) {
        // A triangle over 512 iterations: shade 1 falling to 0 and rising back.
        const float t = fmod((float)k / 256.0f + offset, 2.0f);
        const float u = t <= 1.0f ? t : 2.0f - t;
        const float h = 1.0f - u;
        for (int i = 0; i < 3; ++i)
            e[i] = h * (ramp[i] / top);
    }
    MP_POINT_END(MP_writeChannelRaw)
}

// ---------------------------------------------------------------------------
// "Solarisation", "Posterize", "Unterwasser"
// ---------------------------------------------------------------------------

__kernel void MP_calcPixelColorSolarize(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(1, 2)
    const float strength = 5.0f * MP_getSliderValue(params, 0) + 0.999f;
    const float lum = MP_lumOf(params, c[0], c[1], c[2]);
    float x = strength * lum;
    if (x >= 2.0f)
        x -= 2.0f;
    if (x >= 2.0f)
        x -= 2.0f;
    float e[3] = {c[0], c[1], c[2]};
    if (x > 0.0f && lum > 0.0f) {
        const float t = x <= 1.0f ? x : 2.0f - x;
        const float n = 1.0f / sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2] + 0.001f);
        const float top = fmax(fmax(c[1] * n, c[0] * n), c[2] * n);
        for (int i = 0; i < 3; ++i)
            e[i] = c[i] * n * t / top;
    }
    MP_POINT_END(MP_writeChannel)
}

__kernel void MP_calcPixelPosterize(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(1, 2)
    const float step = (0.3f - 0.3f * MP_getSliderValue(params, 0)) * 0.99f + 0.005f;
    // The factor that takes the luminance down to the last step below it.
    const int i = MP_luminance14(s, params);
    float factor = 0.0f;
    if (i > 0) {
        const float x = (float)i * MP_INV65535;
        factor = ((x - fmod(x, step)) / x) * 0.99f + 0.005f;
    }
    if (!look.full) {
        for (int k = 0; k < 3; ++k) {
            const float v = (float)s[k] * factor;
            d[k] = !(v > 0.0f) ? 0 : (v >= 65535.0f ? 65535 : (ushort)(int)v);
        }
        return;
    }
    const float f = factor / 65535.0f;
    const float e[3] = {fmin(1.0f, (float)s[0] * f), fmin(1.0f, (float)s[1] * f), fmin(1.0f, (float)s[2] * f)};
    MP_finishFull(&look, m, c, e, d);
}

inline float MP_absorption(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

__kernel void MP_calcPixelUnderWater(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(1, 2)
    // The 14-bit keep factors of the picture row.
    const float z = ((float)px.Y / (float)params->height) * 0.2f + MP_getSliderValue(params, 0);
    const float k[3] = {MP_absorption(1.5f * z), MP_absorption((z - 0.25f) * 1.5f), MP_absorption(1.5f * (z - 0.5f))};
    int kept[3];
    for (int i = 0; i < 3; ++i)
        kept[i] = (s[i] * (16384 - (int)(16384.0f * k[i]))) >> 14;
    if (!look.full) {
        d[0] = (ushort)kept[0];
        d[1] = (ushort)kept[1];
        d[2] = (ushort)kept[2];
        return;
    }
    const float e[3] = {(float)kept[0] / 65535.0f, (float)kept[1] / 65535.0f, (float)kept[2] / 65535.0f};
    MP_finishFull(&look, m, c, e, d);
}

// trunc(v) limited to 0..65535 (NaN gives 0).
inline ushort MP_clampedWord(float v)
{
    if (!(v > 0.0f))
        return 0;
    return v >= 65535.0f ? 65535 : (ushort)(int)v;
}

// ---------------------------------------------------------------------------
// "Nebel": a fog band along the line of row 3
// ---------------------------------------------------------------------------

// The fog amount of the pixel with the 0..1 channels c; the line counts as
// infinite.
inline float MP_fogAmount(STRUCTTYPE const Params *params, MP_Pixel px, const float *c)
{
    __global const float *line = params->p[3];
    const float band = 4.0f - 4.0f * MP_getSliderValue(params, 0);
    const float dx = line[2] - line[0];
    const float dy = line[3] - line[1];
    float len2 = dx * dx + dy * dy;
    if (!(len2 > 0.0f))
        len2 = 0.001f;
    const float u = (float)px.x / (float)params->width;
    const float w = (float)px.Y / (float)params->height;
    const float t = (dx * u + dy * w - (line[1] * dy + line[0] * dx)) / len2;
    const float ox = u - (dx * t + line[0]);
    const float oy = w - (t * dy + line[1]);
    const float dist = sqrt(ox * ox + oy * oy) * 2.0f * band;
    const float profile = dist > 1.0f ? 0.0f : 1.0f - dist * dist;
    return MP_getSliderValue(params, 1) * profile * (1.0f - MP_lumOf(params, c[0], c[1], c[2]) * MP_getSliderValue(params, 2));
}

__kernel void MP_calcPixelTiltFog(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(5, 6)
    __global const float *fog = params->p[4] + 2;
    const float amount = MP_fogAmount(params, px, c);
    if (!look.full) {
        for (int i = 0; i < 3; ++i)
            d[i] = MP_clampedWord((float)s[i] * (1.0f - amount) + fog[i] * 65535.0f * amount);
        return;
    }
    float e[3];
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * (1.0f - amount) + fog[i] * amount;
    MP_finishFull(&look, m, c, e, d);
}

// ---------------------------------------------------------------------------
// "Rahmen": a frame with soft, rounded inner corners
// ---------------------------------------------------------------------------

#define MP_FRAME_COLOUR 0
#define MP_FRAME_SOURCE 1
#define MP_FRAME_BLEND 2

// What the pixel takes: the frame colour, the source, or the source by keep
// and the frame by 1 - keep. The rightmost column and the bottom row always
// lie on the frame.
inline int MP_framePart(STRUCTTYPE const Params *params, MP_Pixel px, float *keep)
{
    const float rounding = 0.25f * MP_getSliderValue(params, 0) + 0.1f;
    const float width = 0.32f * MP_getSliderValue(params, 1) + 0.001f;
    const int iw = params->width;
    const int ih = params->height;
    const float w = (float)iw;
    const float h = (float)ih;
    const float mn = fmin(w, h);
    const float insetX = width * h / mn;
    const float insetY = width * w / mn;
    *keep = 0.0f;
    const float ey = 0.5f - fabs((float)((ih - 1) - px.Y) * (1.0f / h) - 0.5f) - insetY;
    const bool inside = ey >= 0.0f && ey <= 1.0f;
    const float ex = 0.5f - fabs((float)((iw - 1) - px.x) * (1.0f / w) - 0.5f) - insetX;
    if (ex < 0.0f || ex > 1.0f || !inside)
        return MP_FRAME_COLOUR;
    *keep = 1.0f;
    if (rounding <= 0.1f)
        return MP_FRAME_SOURCE;
    const float q = pow(ey, rounding) + pow((float)MP_clampTableIndex(65535.0f * ex) * MP_INV65535, rounding);
    if (q < 0.0f) {
        *keep = 0.0f;
        return MP_FRAME_COLOUR;
    }
    if (q > 1.0f)
        return MP_FRAME_SOURCE;
    float k = q * q;
    k *= k;
    k *= k;
    *keep = k;
    return MP_FRAME_BLEND;
}

__kernel void MP_calcPixelBorder(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(3, 4)
    __global const float *colour = params->p[2] + 2;
    float keep;
    const int part = MP_framePart(params, px, &keep);
    if (!look.full) {
        for (int i = 0; i < 3; ++i) {
            if (part == MP_FRAME_COLOUR)
                d[i] = MP_clampedWord(65535.0f * colour[i]);
            else if (part == MP_FRAME_SOURCE)
                d[i] = s[i];
            else
                d[i] = MP_clampedWord((float)s[i] * keep + 65535.0f * colour[i] * (1.0f - keep));
        }
        return;
    }
    float e[3];
    for (int i = 0; i < 3; ++i)
        e[i] = part == MP_FRAME_COLOUR ? colour[i] : c[i] * keep + colour[i] * (1.0f - keep);
    MP_finishFull(&look, m, c, e, d);
}

// ---------------------------------------------------------------------------
// Shapes and warps: "Vignettierung", "Linsenkorrektur", "Airbag",
// "Wellenverzerrung"
// ---------------------------------------------------------------------------

// A pixel's distances from the centre of row 3: in units of the shorter
// side at aspect (row 2) 0, in fractions of width and height at aspect 1.
inline void MP_centreOffset(STRUCTTYPE const Params *params, MP_Pixel px, float *dx, float *dy)
{
    const float aspect = MP_getSliderValue(params, 2);
    const float width = (float)max(params->width, 1);
    const float height = (float)max(params->height, 1);
    const float shorter = fmin(width, height);
    const float scaleX = (width / shorter) * (1.0f - aspect) + aspect;
    const float scaleY = (height / shorter) * (1.0f - aspect) + aspect;
    *dx = ((float)px.x / width - params->p[3][0]) * scaleX;
    *dy = ((float)px.Y / height - params->p[3][1]) * scaleY;
}

__kernel void MP_calcPixelVignette(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(5, 6)
    float dx, dy;
    MP_centreOffset(params, px, &dx, &dy);
    const float strength = 3.9f * (MP_getSliderValue(params, 0) - 0.5f);
    const float sigma = 1.0f + 5.0f * MP_getSliderValue(params, 1);
    const float exponent = 3.0f * (sigma * sigma);
    const float depth = 2.0f - fabs(strength);
    __global const float *tint = params->p[4] + 2;

    const float rowTerm = dy * dy + depth * depth;
    const float distance = sqrt(dx * dx + rowTerm);
    const int j = distance > 0.0f ? MP_wrapTableIndex(depth / distance * 65535.0f) : 0;
    const float n = pow((float)j * MP_INV65535, exponent);
    const float o = MP_clampTo(2.0f * (n - 0.25f), 0.0f, 1.0f);
    const float p = 1.0f - o;
    const float q = MP_lumOf(params, c[0], c[1], c[2]);
    float e[3];
    for (int i = 0; i < 3; ++i) {
        const float t = o * c[i] + tint[i] * q * p;
        if (strength > 0.0f) {
            // Divided by a vanishing N: white above 0, and 0 stays 0.
            if (!(t > 0.0f)) {
                e[i] = 0.0f;
            } else {
                const float b = t / n;
                e[i] = b <= FLT_MAX ? b : 1.0f;
            }
        } else if (strength < 0.0f) {
            e[i] = t * n;
        } else {
            e[i] = t;
        }
    }
    MP_POINT_END(MP_writeChannel)
}

// "Zentrum belichten": inside radius 0.5 the exponent runs from 1 - c at
// the centre to 1, outside from 1 to (1 + b)^3 at radius 1 and beyond.
__kernel void MP_calcPixelCenterLight(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(4, 5)
    float dx, dy;
    MP_centreOffset(params, px, &dx, &dy);
    const float centre = 2.0f * MP_getSliderValue(params, 0) - 1.0f;
    const float edges = (1.0f - MP_getSliderValue(params, 1)) * 2.0f - 1.0f;
    const float rho = sqrt(dx * dx + dy * dy);
    const float dd = 1.0f - (2.0f * rho - 0.5f);
    float exponent;
    if (dd > 0.5f) {
        exponent = 1.0f - MP_clampTo(dd - 0.5f, 0.0f, 1.0f) * centre;
    } else {
        const float t = 1.0f + MP_clampTo(0.5f - dd, 0.0f, 1.0f) * edges;
        exponent = t * t * t;
    }
    float e[3];
    for (int i = 0; i < 3; ++i)
        e[i] = pow(c[i], exponent);
    MP_POINT_END(MP_writeChannel)
}

__kernel void MP_calcPixelLensCorrection(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(2, 3)
    const float strength = pow(MP_getSliderValue(params, 0), 0.125f) * 9.9f;
    const float eye = fmax(10.0f - strength, 0.1f);
    const float w = (float)params->width;
    const float h = (float)params->height;
    const float shorter = w < h ? w : h;
    // The ray from an eye above "Position" to the pixel.
    const float u = ((1.0f / w) * (float)px.x - params->p[1][0]) * (w / shorter);
    const float v = ((1.0f / h) * (float)px.Y - params->p[1][1]) * (h / shorter);
    const float kappa = eye / sqrt(u * u + (v * v + eye * eye));
    const float sx = ((float)px.x - 0.5f * w) * kappa + 0.5f * w;
    const float sy = ((float)px.Y - 0.5f * h) * kappa + 0.5f * h;
    int rgb[3] = {0, 0, 0};
    if (sx > -1.0f && sx < w && sy > -1.0f && sy < h) {
        const MP_SamplerCell cell = MP_samplerClampCell(sizex, sizey, params, sx, sy);
        for (int i = 0; i < 3; ++i)
            rgb[i] = clamp(MP_samplerCellChannel(&cell, source, i), 0, 65535);
    }
    if (!look.full) {
        d[0] = (ushort)rgb[0];
        d[1] = (ushort)rgb[1];
        d[2] = (ushort)rgb[2];
        return;
    }
    const float e[3] = {(float)rgb[0] * MP_INV65535, (float)rgb[1] * MP_INV65535, (float)rgb[2] * MP_INV65535};
    MP_finishFull(&look, m, c, e, d);
}

// The warp rule's sample: bilinear inside the picture, black outside.
inline void MP_warpSample(const uint sizex, const uint sizey, __global const ushort *source,
                          STRUCTTYPE const Params *params, float x, float y, float *e)
{
    if (!MP_warpInside(params, x, y)) {
        e[0] = e[1] = e[2] = 0.0f;
        return;
    }
    MP_tex2D16intBilinear(sizex, sizey, source, params, x, y, e);
}

// "Chromatische Verschiebung": each channel magnified by the cosine of its
// own ray from an eye above "Position" (row 4), a larger offset lengthening
// the ray.
__kernel void MP_calcPixelChromaticMove(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(5, 6)
    const float s0 = pow(MP_getSliderValue(params, 0) + 0.001f, 0.125f) * 8.0f;
    const float offsets[3] = {(MP_getSliderValue(params, 1) * 0.25f) / (s0 * 0.125f),
                              (MP_getSliderValue(params, 2) * 0.25f) / (s0 * 0.125f),
                              (0.25f * MP_getSliderValue(params, 3)) / (s0 * 0.125f)};
    const float w = (float)params->width;
    const float h = (float)params->height;
    const float shorter = w < h ? w : h;
    const float u = ((1.0f / w) * (float)px.x - params->p[4][0]) * (w / shorter);
    const float v = ((1.0f / h) * (float)px.Y - params->p[4][1]) * (h / shorter);
    const float ground = u * u + v * v;
    int rgb[3];
    for (int k = 0; k < 3; ++k) {
        const float eye = (offsets[k] + 10.0f) - s0;
        const float kappa = eye / sqrt(eye * eye + ground);
        const float sx = ((float)px.x - 0.5f * w) * kappa + 0.5f * w;
        const float sy = ((float)px.Y - 0.5f * h) * kappa + 0.5f * h;
        rgb[k] = 0;
        if (sx > -1.0f && sx < w && sy > -1.0f && sy < h) {
            const MP_SamplerCell cell = MP_samplerClampCell(sizex, sizey, params, sx, sy);
            rgb[k] = clamp(MP_samplerCellChannel(&cell, source, k), 0, 65535);
        }
    }
    MP_FIXED_POINT_END(rgb)
}

// "Magnet": displacement towards the centre of row 3, A at S/2 and 0 at the
// centre and at S, then the zoom about the centre.
__kernel void MP_calcPixelMagnet(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(4, 5)
    const float width = (float)params->width;
    const float height = (float)params->height;
    const float strength = (2.0f * MP_getSliderValue(params, 0) - 1.0f) * 0.05f;
    const float size = fmin(width, height) * MP_getSliderValue(params, 1);
    const float cx = width * params->p[3][0];
    const float cy = height * params->p[3][1];
    const float amplitude = size * strength;
    const float invSize = 1.0f / size;
    const float invZoom = 1.0f / (1.0f + MP_getSliderValue(params, 2));
    const float j = (float)px.x;
    const float i = (float)px.Y;
    const float ex = cx - j;
    const float ey = cy - i;
    const float d2 = ex * ex + ey * ey;
    float X = j;
    float Y = i;
    if (d2 <= size * size) {
        const float dist = sqrt(d2);
        if (dist > 0.0f) {
            const float q = fabs((dist * invSize - 0.5f) * 2.0f);
            const float q2 = q * q;
            const float q4 = q2 * q2;
            const float f = (1.0f - q4 * q4) * amplitude;
            X = j + ex / dist * f;
            Y = i + ey / dist * f;
        }
    }
    float e[3];
    MP_warpSample(sizex, sizey, source, params, (X - cx) * invZoom + cx, (Y - cy) * invZoom + cy, e);
    MP_POINT_END(MP_writeChannel)
}

// "Motiv verkleinern": the picture shrunk about the centre of row 1; the
// Reduced worker stores the integer sample (0 outside).
__kernel void MP_calcPixelAddFrame(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(2, 3)
    const float cx = (float)params->width * params->p[1][0];
    const float cy = (float)params->height * params->p[1][1];
    const float zoom = 0.5f + 0.5f * MP_getSliderValue(params, 0);
    const float scale = (1.0f / zoom) * 0.9995f;
    const float sx = ((float)px.x - cx) * scale + cx;
    const float sy = ((float)px.Y - cy) * scale + cy;
    if (!look.full) {
        int rgb[3] = {0, 0, 0};
        if (MP_warpInside(params, sx, sy)) {
            const MP_SamplerCell cell = MP_samplerClampCell(sizex, sizey, params, sx, sy);
            for (int k = 0; k < 3; ++k)
                rgb[k] = clamp(MP_samplerCellChannel(&cell, source, k), 0, 65535);
        }
        d[0] = (ushort)rgb[0];
        d[1] = (ushort)rgb[1];
        d[2] = (ushort)rgb[2];
        return;
    }
    float e[3];
    MP_warpSample(sizex, sizey, source, params, sx, sy, e);
    MP_finishFull(&look, m, c, e, d);
}

__kernel void MP_calcPixelAirbag(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(3, 4)
    const float exponent = 1.0f + 0.5f * MP_getSliderValue(params, 0);
    const float invZoom = 1.0f / (1.0f + MP_getSliderValue(params, 1));
    // Each pixel samples along its own ray at the radius rho^e / z.
    const float w = (float)params->width;
    const float h = (float)params->height;
    const float cx = params->p[2][0] * w;
    const float cy = params->p[2][1] * h;
    const float nx = ((float)px.x - cx) * (1.0f / w);
    const float ny = ((float)px.Y - cy) * (1.0f / h);
    const float rho = sqrt(nx * nx + ny * ny);
    const int n = MP_wrapTableIndex(32767.0f * rho);
    const float f = invZoom * pow((float)(n + n) * MP_INV65535, exponent) / (rho + 0.0001f);
    float e[3];
    MP_warpSample(sizex, sizey, source, params, nx * f * w + cx, f * ny * h + cy, e);
    MP_POINT_END(MP_writeChannel)
}

#define MP_PI_F 3.1415927f
#define MP_TWO_PI_F 6.2831855f

// sin and cos of one period at the table index of a f (65536 entries).
inline float MP_tableSin(float a, float f)
{
    return sin((((float)MP_wrapTableIndex(a * f) * MP_INV65535) * MP_PI_F) * 2.0f);
}

inline float MP_tableCos(float a, float f)
{
    return cos((((float)MP_wrapTableIndex(a * f) * MP_INV65535) * MP_PI_F) * 2.0f);
}

// Zoom about the picture's centre, one axis.
inline float MP_zoomed(float u, int size, float zoom)
{
    return ((u * (1.0f / (float)size) - 0.5f) * zoom + 0.5f) * (float)size;
}

// The factor of a lookup at a f: about sin(omega a / size).
inline float MP_tableFactor(int size, float omega)
{
    return (((1.0f / (float)size) * omega) / MP_TWO_PI_F) * 65535.0f;
}

__kernel void MP_calcPixelWaveDistort(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(6, 7)
    const int w = params->width;
    const int h = params->height;
    const float omegaX = 3.0f * MP_getSliderValue(params, 0) * 2.0f * MP_PI_F;
    const float omegaY = 3.0f * MP_getSliderValue(params, 1) * 2.0f * MP_PI_F;
    const float ampX = (float)w * (0.1f * MP_getSliderValue(params, 2));
    const float ampY = (float)h * (0.1f * MP_getSliderValue(params, 3));
    const float zoom = 1.0f / (MP_getSliderValue(params, 4) + 1.0f);
    const float t = isfinite(params->anim_count) ? params->anim_count : 0.0f;
    const int x = px.x;
    const int y = px.Y;
    const float fx = (float)x;
    const float fy = (float)y;
    const float c1 = MP_tableCos((float)(y - x) + (-6.7f * t), MP_tableFactor(h, omegaY));
    const float s1 = MP_tableSin((float)(x + y) + 5.0f * t, MP_tableFactor(w, omegaX));
    const float xs = MP_zoomed(ampX * s1 + fx, w, zoom);
    const float ys = MP_zoomed(ampY * c1 + fy, h, zoom);
    float e[3] = {0.0f, 0.0f, 0.0f};
    if (xs >= 0.0f && xs < (float)w && ys >= 0.0f && ys < (float)h) {
        float rgb[3];
        MP_tex2D16intBilinear(sizex, sizey, source, params, xs, ys, rgb);
        const float l = params->lumr * rgb[0] + params->lumg * rgb[1] + params->lumb * rgb[2];
        // The glint pattern, on places shifted by the luminance.
        const float p = (float)w * l * 0.1f + fx;
        const float q = (float)h * l * -0.1f + fy;
        const float s2 = MP_tableSin(p + q + 2.1f * t, MP_tableFactor(w, omegaX * 3.0f));
        const float x2 = MP_zoomed(ampX * s2 * 1.5f + p, w, zoom);
        const float c2 = MP_tableCos((q - p) + (-2.5f * t), MP_tableFactor(h, omegaY * 3.0f));
        const float y2 = MP_zoomed(ampY * c2 * 1.5f + q, h, zoom);
        const float s3 = MP_tableSin(x2 + y2 + (-1.3f * t), MP_tableFactor(w, omegaX * 1.7f));
        const float c3 = MP_tableCos((y2 - x2) + 1.9f * t, MP_tableFactor(h, omegaY * 2.1f));
        const float gv = 1.0f - 0.5f * fabs(s3 + c3);
        const float gv2 = gv * gv;
        const float gain = gv2 * gv2 * 0.5f + 0.001f + 1.0f;
        const float sp = MP_splineEntry(MP_clampTableIndex(l * 65535.0f), params);
        for (int i = 0; i < 3; ++i)
            e[i] = rgb[i] * (1.0f - sp) + rgb[i] * gain * sp;
    }
    MP_POINT_END(MP_writeChannel)
}

// ---------------------------------------------------------------------------
// Turns: "Drehung", "Horizont ausrichten", "Verwirbeln"; "Perspektive
// korrigieren"
// ---------------------------------------------------------------------------

// 65536 / (2 pi) in single precision: radians to a sine-table index.
#define MP_ANGLE_INDEX_SCALE 10430.378f

// The sine table's entry i, sin(2 pi i / 65535), computed where the CPU
// reads its table.
inline float MP_sineEntry(int i)
{
    const float a = (float)i * MP_INV65535 * 2.0f * MP_PI_F;
#ifdef cl_khr_fp64
    return (float)sin((double)a);
#else
    return sin(a);
#endif
}

// atan2 rounded once from double where the device has it: nearer the C
// library's single-precision results than the device's own, which may be a
// few places off (and a place can move a table index).
inline float MP_atan2(float y, float x)
{
#ifdef cl_khr_fp64
    return (float)atan2((double)y, (double)x);
#else
    return atan2(y, x);
#endif
}

// The table's sine and cosine of theta: index trunc(theta x scale) taken to
// 16 bits, the cosine a quarter turn of entries on.
inline void MP_sineCosineOf(float theta, float *sine, float *cosine)
{
    const int k = MP_wrapTableIndex(theta * MP_ANGLE_INDEX_SCALE);
    *sine = MP_sineEntry(k);
    *cosine = MP_sineEntry((k + 16384) & 0xFFFF);
}

// The distance scale of a zoom argument, (1 / (1 + z)) x 0.9995.
inline float MP_rotationScale(float zoom)
{
    return (1.0f / (1.0f + zoom)) * 0.9995f;
}

// The twist of a twist argument, ((1 - t) - 0.5) x 0.01 radians a pixel.
inline float MP_rotationTwist(float t)
{
    return ((1.0f - t) - 0.5f) * 0.01f;
}

// The turn of pixel px about the centre of row centreRow by the turn argument
// a (0.5 keeps the orientation), a twist and a zoom argument: the position
// it samples.
inline void MP_rotationSource(STRUCTTYPE const Params *params, MP_Pixel px, int centreRow, float a, float twist,
                              float zoom, float *sx, float *sy)
{
    const float cx = (float)params->width * params->p[centreRow][0];
    const float cy = (float)params->height * params->p[centreRow][1];
    const float angle = (a - 0.75f) * 2.0f * MP_PI_F;
    const float scale = MP_rotationScale(zoom);
    const float dx = (float)px.x - cx;
    const float dy = (float)px.Y - cy;
    const float r = sqrt(dx * dx + dy * dy) * scale;
    float sine, cosine;
    MP_sineCosineOf(MP_atan2(dy, dx) + angle + twist * r, &sine, &cosine);
    *sx = cx - sine * r;
    *sy = cy + cosine * r;
}

// The twist is divided by the preview scale, so that a preview shows the full
// picture's spiral.
__kernel void MP_calcPixelRotate(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(4, 5)
    float sx, sy;
    MP_rotationSource(params, px, 3, 1.0f - MP_getSliderValue(params, 0),
                      MP_rotationTwist(MP_getSliderValue(params, 1)) / params->previewscalingfactor,
                      MP_getSliderValue(params, 2), &sx, &sy);
    float e[3];
    MP_warpSample(sizex, sizey, source, params, sx, sy, e);
    MP_POINT_END(MP_writeChannel)
}

// At most 20 degrees either way of the slider's middle.
__kernel void MP_calcPixelHorizon(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(3, 4)
    const float a = (((MP_getSliderValue(params, 0) - 0.5f) / -18.0f) + 1.0f) + 0.5f;
    float sx, sy;
    MP_rotationSource(params, px, 2, a, 0.0f, MP_getSliderValue(params, 1), &sx, &sy);
    float e[3];
    MP_warpSample(sizex, sizey, source, params, sx, sy, e);
    MP_POINT_END(MP_writeChannel)
}

// Inside the circle of radius R the content turns by t r (1 - r/R)^2.
__kernel void MP_calcPixelTwirl(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(4, 5)
    const float w = (float)params->width;
    const float h = (float)params->height;
    const float cx = w * params->p[3][0];
    const float cy = h * params->p[3][1];
    const float radius = fmin(w, h) * (MP_getSliderValue(params, 0) + 0.001f) * 0.5f;
    const float twist = MP_rotationTwist(MP_getSliderValue(params, 1)) / params->previewscalingfactor;
    const float scale = MP_rotationScale(MP_getSliderValue(params, 2));
    const float dx = (float)px.x - cx;
    const float dy = (float)px.Y - cy;
    const float r = sqrt(dx * dx + dy * dy);
    float theta = MP_atan2(dy, dx) - 1.5707964f;
    if (radius > r) {
        const float rest = 1.0f - r / radius;
        theta = theta + twist * r * rest * rest;
    }
    float sine, cosine;
    MP_sineCosineOf(theta, &sine, &cosine);
    float e[3];
    MP_warpSample(sizex, sizey, source, params, (-sine) * r * scale + cx, cosine * r * scale + cy, e);
    MP_POINT_END(MP_writeChannel)
}

// log rounded once from double where the device has it, as near the C
// library's as can be.
inline float MP_logf(float v)
{
#ifdef cl_khr_fp64
    return (float)log((double)v);
#else
    return log(v);
#endif
}

// Zoom about the centre of row 3, then the logarithmic keystone down and
// across.
__kernel void MP_calcPixelPerspective(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(4, 5)
    const float w = (float)params->width;
    const float h = (float)params->height;
    const float vertical = -(MP_getSliderValue(params, 0) - 0.5f);
    const float horizontal = -(MP_getSliderValue(params, 1) - 0.5f);
    const float zoom = 1.0f / (MP_getSliderValue(params, 2) + 1.0f);
    const float cx = w * params->p[3][0];
    const float cy = h * params->p[3][1];
    const float y0 = ((float)px.Y - cy) * zoom + cy;
    const float x0 = ((float)px.x - cx) * zoom + cx;
    const float k = MP_logf(1.0f + ((y0 - cy) / h) * vertical);
    const float x1 = x0 - (x0 - cx) * k;
    const float g = MP_logf(((x1 - cx) / w) * horizontal + 1.0f);
    const float x2 = x1 - (x1 - cx) * g;
    const float y1 = y0 - k * (y0 - cy);
    const float y2 = y1 - (y1 - cy) * g;
    float e[3];
    MP_warpSample(sizex, sizey, source, params, x2, y2, e);
    MP_POINT_END(MP_writeChannel)
}

// ---------------------------------------------------------------------------
// "Warp": streaks towards a chosen centre
// ---------------------------------------------------------------------------

// A centre coordinate in pixels kept on the picture (the last column or row
// for a fraction of 1; NaN gives 0), so that every sample lies inside it.
inline float MP_centreOnPicture(float fraction, int size)
{
    const float v = (float)size * fraction;
    if (!(v > 0.0f))
        return 0.0f;
    return fmin(v, (float)(size - 1));
}

// The streak mean m with the glow share under the curve at the luminance.
inline void MP_streakEffect(STRUCTTYPE const Params *params, const float *c, const float *m, float glow, float *e)
{
    const float s = MP_splineEntry(MP_wrapTableIndex(MP_lumOf(params, c[0], c[1], c[2]) * 65535.0f), params);
    for (int i = 0; i < 3; ++i) {
        const float gl = fmin(1.0f, (c[i] * c[i] + m[i] * m[i]) * 0.707f);
        e[i] = c[i] * (1.0f - s) + (m[i] * (1.0f - glow) + gl * glow) * s;
    }
}

__kernel void MP_calcPixelWarp(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(4, 5)
    const int w = params->width;
    const int h = params->height;
    const float length = 1.0f + 500.0f * MP_getSliderValue(params, 0);
    const float glow = MP_getSliderValue(params, 1);
    const float cx = MP_centreOnPicture(params->p[2][0], w);
    const float cy = MP_centreOnPicture(params->p[2][1], h);
    const float maxSamples = (float)max(1, (int)length);
    const float inverseDiagonal = 1.0f / sqrt((float)w * (float)w + (float)h * (float)h);
    const float stepBase = 0.003f * maxSamples;
    const float ddx = cx - (float)px.x;
    const float ddy = cy - (float)px.Y;
    const float dist = sqrt(ddx * ddx + ddy * ddy) * inverseDiagonal;
    const int n = max(1, (int)(pow(dist, 0.6f) * maxSamples));
    const float f = stepBase / (float)n;
    float sx = (float)px.x;
    float sy = (float)px.Y;
    long sum[3] = {0, 0, 0};
    for (int k = 0; k < n; ++k) {
        __global const ushort *q = source + 3 * MP_bufferIndex(sizex, sizey, params, (int)sx, (int)sy);
        sum[0] += q[0];
        sum[1] += q[1];
        sum[2] += q[2];
        sx = sx + (cx - sx) * f;
        sy = sy + (cy - sy) * f;
    }
    const float mean[3] = {(float)sum[0] * MP_INV65535 / (float)n, (float)sum[1] * MP_INV65535 / (float)n,
                           (float)sum[2] * MP_INV65535 / (float)n};
    float e[3];
    MP_streakEffect(params, c, mean, glow, e);
    MP_POINT_END(MP_writeChannelRaw)
}

// ---------------------------------------------------------------------------
// Samples along a straight line through every pixel: "gerichtete
// Weichzeichnung" and the directional sharpen
// ---------------------------------------------------------------------------

// The channel sums of count samples, the first at (x + startX, y + startY),
// each next one (incX, incY) further (positions added up in float). A
// sample's column and row are its position truncated, limited to the
// picture; in panorama mode the columns wrap around the width instead.
inline void MP_sumLineSamples(const uint sizex, const uint sizey, __global const ushort *source,
                              STRUCTTYPE const Params *params, int x, int y, float startX, float startY,
                              float incX, float incY, int count, long *sums)
{
    const int width = params->width;
    float fx = (float)x + startX;
    float fy = (float)y + startY;
    for (int k = 0; k < count; ++k, fx += incX, fy += incY) {
        int column = MP_truncIndex(fx);
        if (params->panoramamode != 0) {
            column %= width;
            column = column < 0 ? column + width : column;
        } else {
            column = clamp(column, 0, width - 1);
        }
        const int row = clamp(MP_truncIndex(fy), 0, params->height - 1);
        __global const ushort *q = source + 3 * MP_bufferIndex(sizex, sizey, params, column, row);
        sums[0] += q[0];
        sums[1] += q[1];
        sums[2] += q[2];
    }
}

// The preview scale limited to 0..1 (NaN gives 0).
inline float MP_limitedPreviewScale(STRUCTTYPE const Params *params)
{
    const float s = params->previewscalingfactor;
    if (!(s > 0.0f))
        return 0.0f;
    return s < 1.0f ? s : 1.0f;
}

// powf rounded once from double where the device has it, as the C library's.
inline float MP_powf(float x, float y)
{
#ifdef cl_khr_fp64
    return (float)pow((double)x, (double)y);
#else
    return pow(x, y);
#endif
}

// A quarter of the line of row 1, centred on the pixel; very long lines are
// thinned to every stride-th sample. The streak mean with the glow share
// (row 0) under the curve. Always the full worker: the whole picture.
__kernel void MP_calcPixelDirBlur(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(3, 4)
    const float w = (float)params->width;
    const float h = (float)params->height;
    const float dx = w * params->p[1][2] - w * params->p[1][0];
    const float dy = h * params->p[1][3] - h * params->p[1][1];
    const float glow = MP_getSliderValue(params, 0);
    const float startX = -0.125f * dx;
    const float startY = -0.125f * dy;
    const float vx = 0.125f * dx - startX;
    const float vy = 0.125f * dy - startY;
    const int length = max(0, MP_truncIndex(sqrt(vx * vx + vy * vy)));
    const int stride = max(1, (int)MP_powf((float)max(length - 1000, 0), 0.125f));
    const int span = max(1, min((int)(500.0f * MP_limitedPreviewScale(params)), length));
    const float share = (float)stride / (float)span;
    long sum[3] = {0, 0, 0};
    MP_sumLineSamples(sizex, sizey, source, params, px.x, px.Y, startX, startY, vx * share, vy * share,
                      (span + stride - 1) / stride, sum);
    const float norm = share * MP_INV65535;
    const float mean[3] = {(float)sum[0] * norm, (float)sum[1] * norm, (float)sum[2] * norm};
    float e[3];
    MP_streakEffect(params, c, mean, glow, e);
    MP_finishFull(&look, m, c, e, d);
}

// A line end point of the directional sharpen as a fraction: NaN reads 0,
// far values are bounded.
inline float MP_dirLinePoint(float v)
{
    if (!(v == v))
        return 0.0f;
    return clamp(v, -1000.0f, 1000.0f);
}

// The pixel pushed away from the mean of the segment through it (a quarter
// of the line of row 1, at most 500 x preview scale positions, every step-th
// sampled) by the difference compressed to the power 0.65, then mixed by
// strength (row 0) and the curve. Always the full worker: the whole picture.
__kernel void MP_calcPixelDirSharpen(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(3, 4)
    const float w = (float)params->width;
    const float h = (float)params->height;
    const float dx = MP_dirLinePoint(params->p[1][2]) * w - MP_dirLinePoint(params->p[1][0]) * w;
    const float dy = MP_dirLinePoint(params->p[1][3]) * h - MP_dirLinePoint(params->p[1][1]) * h;
    const float spanX = dx / 4.0f;
    const float spanY = dy / 4.0f;
    const int length = (int)sqrt(spanX * spanX + spanY * spanY);
    const int step = max(1, (int)MP_powf((float)max(length - 1000, 0), 0.125f));
    const float limit = params->previewscalingfactor * 500.0f;
    int count = 0;
    if (limit > 0.0f)
        count = limit >= 500.0f ? 500 : (int)limit;
    count = max(1, min(count, length));
    const float add = (float)step / (float)count;
    long sum[3] = {0, 0, 0};
    MP_sumLineSamples(sizex, sizey, source, params, px.x, px.Y, -dx / 8.0f, -dy / 8.0f, spanX * add,
                      spanY * add, (count + step - 1) / step, sum);
    const float scale = add / 65535.0f;
    const float strength = MP_getSliderValue(params, 0);
    const float u = MP_splineEntry(MP_tableIndex(MP_lumOf(params, c[0], c[1], c[2])), params);
    float e[3];
    for (int i = 0; i < 3; ++i) {
        const float mean = (float)sum[i] * scale;
        // The mean can exceed 1 when the step does not divide the count.
        const float diff = fabs(mean - c[i]);
        const float push = MP_powf((float)MP_clampTableIndex(diff * 65535.0f) * (1.0f / 65535.0f), 0.65f);
        const float deblurred = mean >= c[i] ? c[i] - push : c[i] + push;
        const float mixed = deblurred * strength + c[i] * (1.0f - strength);
        e[i] = c[i] * (1.0f - u) + mixed * u;
    }
    MP_finishFull(&look, m, c, e, d);
}

// ---------------------------------------------------------------------------
// 3 x 3 blocks: "Median", "Rauschfilter Mittelwert", "Schärfen"
// ---------------------------------------------------------------------------

#define MP_EDGE_LEFT_OUT 0
#define MP_EDGE_REPLICATED 1
#define MP_EDGE_WRAPPED 2

// The indices i - 1, i, i + 1 along an axis of n, beyond the edges left out,
// replicated or wrapped.
typedef struct
{
    int count;
    int i[3];
} MP_Span3;

inline MP_Span3 MP_span3(int i, int n, int edge)
{
    MP_Span3 s;
    s.count = 0;
    if (i > 0 && i < n - 1) {
        s.count = 3;
        s.i[0] = i - 1;
        s.i[1] = i;
        s.i[2] = i + 1;
        return s;
    }
    for (int d = -1; d <= 1; ++d) {
        int j = i + d;
        if (j < 0 || j >= n) {
            if (edge == MP_EDGE_LEFT_OUT)
                continue;
            if (edge == MP_EDGE_REPLICATED)
                j = clamp(j, 0, n - 1);
            else
                j = (j + n) % n;
        }
        s.i[s.count++] = j;
    }
    return s;
}

// The columns' edge rule: wrapped in panorama mode.
inline int MP_columnEdge(STRUCTTYPE const Params *params, int normal)
{
    return params->panoramamode != 0 ? MP_EDGE_WRAPPED : normal;
}

// c (1 - v) + ce v per channel.
inline void MP_maskMix(const float *c, const float *ce, float v, float *e)
{
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * (1.0f - v) + ce[i] * v;
}

// Puts the smaller value of each channel at position a.
inline void MP_exchange(ushort4 *v, int a, int b)
{
    const ushort4 lo = min(v[a], v[b]);
    const ushort4 hi = max(v[a], v[b]);
    v[a] = lo;
    v[b] = hi;
}

__constant int MP_networkNine[19][2] = {{1, 2}, {4, 5}, {7, 8}, {0, 1}, {3, 4}, {6, 7}, {1, 2}, {4, 5}, {7, 8}, {0, 3},
                                        {5, 8}, {4, 7}, {3, 6}, {1, 4}, {2, 5}, {4, 7}, {4, 2}, {6, 4}, {4, 2}};
__constant int MP_networkSix[5][2] = {{0, 1}, {4, 5}, {1, 2}, {3, 4}, {2, 3}};
__constant int MP_networkFour[3][2] = {{0, 1}, {2, 3}, {1, 2}};

// What the fixed exchange networks leave at their result position: the
// median of 9; for 6 and 4 values partial sequences; for other counts the
// middle position unsorted.
inline ushort4 MP_networkMedian(ushort4 *v, int n)
{
    switch (n) {
    case 9:
        for (int i = 0; i < 19; ++i)
            MP_exchange(v, MP_networkNine[i][0], MP_networkNine[i][1]);
        return v[4];
    case 6:
        for (int i = 0; i < 5; ++i)
            MP_exchange(v, MP_networkSix[i][0], MP_networkSix[i][1]);
        return v[3];
    case 4:
        for (int i = 0; i < 3; ++i)
            MP_exchange(v, MP_networkFour[i][0], MP_networkFour[i][1]);
        return v[2];
    default:
        return v[n / 2];
    }
}

__kernel void MP_calcPixelDeNoiseMedian(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(2, 3)
    const MP_Span3 rows = MP_span3(px.Y, params->height, MP_EDGE_LEFT_OUT);
    const MP_Span3 cols = MP_span3(px.x, params->width, MP_columnEdge(params, MP_EDGE_LEFT_OUT));
    ushort4 v[9];
    int n = 0;
    for (int r = 0; r < rows.count; ++r) {
        for (int k = 0; k < cols.count; ++k, ++n) {
            __global const ushort *q = source + 3 * MP_bufferIndex(sizex, sizey, params, cols.i[k], rows.i[r]);
            v[n] = (ushort4)(q[0], q[1], q[2], 0);
        }
    }
    const ushort4 median = MP_networkMedian(v, n);
    const float mix = MP_getSliderValue(params, 0);
    const float ce[3] = {mix * MP_readChannel(median.x) + (1.0f - mix) * c[0],
                         mix * MP_readChannel(median.y) + (1.0f - mix) * c[1],
                         mix * MP_readChannel(median.z) + (1.0f - mix) * c[2]};
    float e[3];
    MP_maskMix(c, ce, MP_splineEntry(MP_tableIndex(MP_lumOf(params, c[0], c[1], c[2])), params), e);
    MP_POINT_END(MP_writeChannel)
}

// The factor on the pixel: towards the local mean luminance where the 3 x 3
// luminance range is small; 1 for black and flat neighbourhoods.
__kernel void MP_calcPixelDeNoiseMinMax(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(2, 3)
    const float strength = pow(MP_getSliderValue(params, 0), 0.25f) * 0.99f;
    const float root = pow(strength, 0.25f);
    const float spread = (1.0f - strength * strength * strength * strength) * 10.0f + 1.0f;
    const MP_Span3 rows = MP_span3(px.Y, params->height, MP_EDGE_REPLICATED);
    const MP_Span3 cols = MP_span3(px.x, params->width, MP_columnEdge(params, MP_EDGE_REPLICATED));
    const int centre = MP_luminance14(s, params);
    int lo = centre;
    int hi = centre;
    int sum = 0;
    for (int r = 0; r < rows.count; ++r) {
        for (int k = 0; k < cols.count; ++k) {
            const int v = MP_luminance14(source + 3 * MP_bufferIndex(sizex, sizey, params, cols.i[k], rows.i[r]), params);
            lo = min(lo, v);
            hi = max(hi, v);
            sum += v;
        }
    }
    float f = 1.0f;
    if (centre != 0 && hi - lo > 0) {
        const float q = fmin((float)(hi - lo) / 65535.0f * spread, 1.0f);
        const float mean = (float)sum * 0.111111f / ((float)centre + 0.001f);
        f = 1.0f - root + (mean * (1.0f - q) + q) * root;
    }
    const float v = MP_splineEntry(centre, params);
    if (!look.full) {
        // On the 16-bit values, limited.
        for (int i = 0; i < 3; ++i) {
            const float x = (float)s[i];
            d[i] = MP_writeRawChannel(x * (1.0f - v) + x * f * v);
        }
        return;
    }
    const float ce[3] = {c[0] * f, c[1] * f, c[2] * f};
    float e[3];
    MP_maskMix(c, ce, v, e);
    MP_finishFull(&look, m, c, e, d);
}

__kernel void MP_calcPixelDeNoiseAverage(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(2, 3)
    const float exponent = MP_getSliderValue(params, 0) + 0.005f;
    const float lum = MP_lumOf(params, c[0], c[1], c[2]);
    const int l0 = MP_luminanceValue(lum);
    const MP_Span3 rows = MP_span3(px.Y, params->height, MP_EDGE_REPLICATED);
    const MP_Span3 cols = MP_span3(px.x, params->width, MP_columnEdge(params, MP_EDGE_REPLICATED));
    float weight = 0.0f;
    int sum[3] = {0, 0, 0};
    for (int r = 0; r < rows.count; ++r) {
        for (int k = 0; k < cols.count; ++k) {
            __global const ushort *q = source + 3 * MP_bufferIndex(sizex, sizey, params, cols.i[k], rows.i[r]);
            const int ls = MP_luminance16383(q, params);
            weight += pow((float)MP_clampIndex(abs(l0 - ls)) * MP_INV65535, exponent);
            sum[0] += q[0];
            sum[1] += q[1];
            sum[2] += q[2];
        }
    }
    const float keep = weight * 0.11111111f;
    float ce[3];
    for (int i = 0; i < 3; ++i)
        ce[i] = c[i] * keep + (float)sum[i] * 1.6954469e-6f * (1.0f - keep);
    float e[3];
    MP_maskMix(c, ce, MP_splineEntry(MP_tableIndex(lum), params), e);
    MP_POINT_END(MP_writeChannel)
}

// The lowest and highest 14-bit luminance of the pixel's 3 x 3 block (rows
// replicated, columns by the record's edge), starting from the centre's.
inline int2 MP_luminanceRange14(const uint sizex, const uint sizey, __global const ushort *source,
                                STRUCTTYPE const Params *params, MP_Pixel px, int centre)
{
    const MP_Span3 rows = MP_span3(px.Y, params->height, MP_EDGE_REPLICATED);
    const MP_Span3 cols = MP_span3(px.x, params->width, MP_columnEdge(params, MP_EDGE_REPLICATED));
    int2 range = (int2)(centre, centre);
    for (int r = 0; r < rows.count; ++r) {
        for (int k = 0; k < cols.count; ++k) {
            const int v = MP_luminance14(source + 3 * MP_bufferIndex(sizex, sizey, params, cols.i[k], rows.i[r]), params);
            range.x = min(range.x, v);
            range.y = max(range.y, v);
        }
    }
    return range;
}

__kernel void MP_calcPixelSharpen(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(2, 3)
    const int centre = MP_luminance14(s, params);
    const int2 range = MP_luminanceRange14(sizex, sizey, source, params, px, centre);
    const int lo = range.x;
    const int hi = range.y;
    // The centre stretched between half the minimum and half the maximum plus
    // one half, by the block's contrast.
    const float strength = MP_getSliderValue(params, 0);
    float f = 1.0f;
    if (hi != lo) {
        const float q = fmin((float)(hi - lo) * 0.00030518044f, 1.0f);
        float ratio = 0.0f;
        if (centre != 0) {
            const int low = lo / 2;
            const int high = hi / 2 + 32768;
            ratio = (float)(centre - low) / ((float)(high - low) * (float)centre / 65535.0f);
        }
        f = (1.0f - strength) + strength * (q * ratio + (1.0f - q));
    }
    const float u = MP_splineEntry(centre, params);
    float e[3];
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * (1.0f - u) + c[i] * f * u;
    MP_POINT_END(MP_writeChannel)
}

// The integer steps the chain runs between tone-mapping rounds: no blend
// mode, the masks of row 2 where the record needs them. A pixel at opacity 0
// or less keeps its source values and is not computed; the raw results r,
// 0..65535, are mixed with the source below opacity 1 and written truncated.
#define MP_STEP_BEGIN                                                                                    \
    const MP_Pixel px = MP_pixelOf(sizex, params);                                                       \
    __global const ushort *s = source + 3 * px.index;                                                    \
    __global ushort *d = dest + 3 * px.index;                                                            \
    float o = 1.0f;                                                                                      \
    if (params->geometry_needed != 0)                                                                    \
        o = MP_calcGeometryMethodOpacity(px.x, px.Y, params->width, params->height, 2, params);          \
    if (!(o > 0.0f)) {                                                                                   \
        d[0] = s[0];                                                                                     \
        d[1] = s[1];                                                                                     \
        d[2] = s[2];                                                                                     \
        return;                                                                                          \
    }

#define MP_STEP_END                                                                                      \
    if (o < 1.0f) {                                                                                      \
        const float c0[3] = {(float)s[0], (float)s[1], (float)s[2]};                                     \
        MP_calcGeometryMethodBlend(c0, r, o, r);                                                         \
    }                                                                                                    \
    d[0] = MP_writeRawChannel(r[0]);                                                                     \
    d[1] = MP_writeRawChannel(r[1]);                                                                     \
    d[2] = MP_writeRawChannel(r[2]);

// The integer sharpen step: the centre's luminance stretched within its
// 3 x 3 block by the scale (row 1) and intensity (row 0).
__kernel void MP_calcPixelSubSharpen(MP_KERNEL_ARGS)
{
    MP_STEP_BEGIN
    const int l0 = MP_luminance14(s, params);
    const int2 range = MP_luminanceRange14(sizex, sizey, source, params, px, l0);
    const int lo = range.x;
    const int hi = range.y;
    const int sigma = (int)(MP_getSliderValue(params, 1) * 16384.0f);
    const int tau = 16384 - sigma;
    // 1 / (2 x 16384 x 65535).
    const float low = (float)(tau * l0 + sigma * lo) * 4.656684e-10f;
    const float high = (float)(tau * l0 + sigma * hi) * 4.656684e-10f + 0.5f;
    const float lum = (float)l0 / 65535.0f;
    const float intensity = MP_getSliderValue(params, 0);
    const float f = (1.0f - intensity) + (lum - low) / ((high - low) * (lum + MP_EPSILON)) * intensity;
    float r[3];
    for (int k = 0; k < 3; ++k) {
        // std::min's order: NaN stays NaN and is written as 0.
        const float v = (float)s[k] * f;
        r[k] = 65535.0f < v ? 65535.0f : v;
    }
    MP_STEP_END
}

// The chain's integer box step: a weighted mean of the pixel and its 3 x 3
// block's mean, by intensity (row 0) and scale (row 1). Normally three rows
// (edges replicated) and the columns inside the picture, in panorama mode
// three wrapped columns and the rows inside.
__kernel void MP_calcPixelSubDeNoiseAverage(MP_KERNEL_ARGS)
{
    MP_STEP_BEGIN
    const bool panorama = params->panoramamode != 0;
    const MP_Span3 rows = MP_span3(px.Y, params->height, panorama ? MP_EDGE_LEFT_OUT : MP_EDGE_REPLICATED);
    const MP_Span3 cols = MP_span3(px.x, params->width, MP_columnEdge(params, MP_EDGE_LEFT_OUT));
    long sum[3] = {0, 0, 0};
    for (int r = 0; r < rows.count; ++r) {
        for (int k = 0; k < cols.count; ++k) {
            __global const ushort *q = source + 3 * MP_bufferIndex(sizex, sizey, params, cols.i[k], rows.i[r]);
            sum[0] += q[0];
            sum[1] += q[1];
            sum[2] += q[2];
        }
    }
    const long n = (long)rows.count * cols.count;
    const long wr = MP_luminanceWeight16383(params->lumr);
    const long wg = MP_luminanceWeight16383(params->lumg);
    const long wb = MP_luminanceWeight16383(params->lumb);
    const float scale = MP_getSliderValue(params, 1);
    const long iscale = (long)(scale * 16384.0f);
    const long l0 = MP_luminance16383(s, params);
    const long lm = ((wg * sum[1] + wr * sum[0] + wb * sum[2]) / n) >> 14;
    const long l1 = (iscale * lm + (16384 - iscale) * l0) >> 14;
    const long dl = l0 - l1 / n;
    const float e = (float)(dl < 0 ? -dl : dl) / (float)n / 65535.0f;
    const float intensity = MP_getSliderValue(params, 0);
    const float p = 1.0f - intensity + ((1.0f - scale) * (1.0f - e) + e) * intensity;
    const float w = scale * (1.0f - e) * intensity / (float)n;
    float r[3];
    for (int i = 0; i < 3; ++i)
        r[i] = (float)sum[i] * w + (float)s[i] * p;
    MP_STEP_END
}

// ---------------------------------------------------------------------------
// The neighbourhood walk and "lokaler Weißabgleich"
// ---------------------------------------------------------------------------

// The Gaussian weight of offset (dx, dy) at scale: e^(-i/65535) at the
// truncated index i = (dx^2 + dy^2) scale, within the table.
inline float MP_gaussWeight(int dx, int dy, float scale)
{
    const float index = (float)(dx * dx + dy * dy) * scale;
    int i;
    if (!(index < 65535.0f))
        i = index >= 0.0f ? 65535 : 0;
    else
        i = index > 0.0f ? (int)index : 0;
    return exp((float)i / -65535.0f);
}

// The rows of a pixel's window: offsets first, first + step, .. last, the
// rows cut by the top starting on the grid -r, -r + step, .. (fromEdge, as in
// panorama mode: at the edge).
typedef struct
{
    int first;
    int last;
    int step;
} MP_WalkRows;

inline MP_WalkRows MP_walkRowSpan(int y, int height, int radius, int loopstep, bool fromEdge)
{
    MP_WalkRows span;
    span.step = max(loopstep, 1);
    const int r = clamp(radius, 0, MP_MAX_KERNEL_HEIGHT);
    span.last = y + r < height - 1 ? r : height - 1 - y;
    span.first = -r;
    if (y - r < 0)
        span.first = fromEdge ? -y : -r + (-(y - r) + span.step - 1) / span.step * span.step;
    return span;
}

// The half width of window row ky from the record's table (negative: no
// samples).
inline int MP_walkHalfWidth(STRUCTTYPE const Params *params, int ky)
{
    return min((int)params->lx[MP_MAX_KERNEL_HEIGHT + ky], MP_MAX_KERNEL_HEIGHT);
}

// The neighbourhood walk of pixel (x, y) as the CPU walks it: rows on the
// loop-step grid from the radius inwards (panorama or fromEdge: from the top
// edge), half widths from the record's table, columns cut at the edges (on
// the grid, or from the left edge with fromEdge) or wrapped around the width
// in panorama mode. Rows beyond the filledRows the execution manager filled
// take the half width of the outermost filled row. SAMPLE sees the offsets
// kx, ky and the sample pixel q.
#define MP_WALK_FOOTPRINT(x, y, radius, loopstep, panorama, fromEdge, filledRows, SAMPLE)                \
    {                                                                                                    \
        const int width_ = params->width;                                                                \
        const bool wrap_ = (panorama);                                                                   \
        const bool edge_ = (fromEdge);                                                                   \
        const int filled_ = (filledRows);                                                                \
        const MP_WalkRows rows_ = MP_walkRowSpan((y), params->height, (radius), (loopstep), wrap_ || edge_); \
        const int step_ = rows_.step;                                                                    \
        for (int ky = rows_.first; ky <= rows_.last; ky += step_) {                                      \
            const int m_ = MP_walkHalfWidth(params, clamp(ky, -filled_, filled_));                       \
            if (m_ < 0)                                                                                  \
                continue;                                                                                \
            int kx = -m_;                                                                                \
            int xlast_ = m_;                                                                             \
            if (!wrap_) {                                                                                \
                if ((x) + kx < 0)                                                                        \
                    kx = edge_ ? -(x) : kx + (-((x) + kx) + step_ - 1) / step_ * step_;                  \
                xlast_ = (x) + m_ < width_ - 1 ? m_ : width_ - 1 - (x);                                  \
            }                                                                                            \
            for (; kx <= xlast_; kx += step_) {                                                          \
                int column_ = (x) + kx;                                                                  \
                if (wrap_) {                                                                             \
                    column_ %= width_;                                                                   \
                    if (column_ < 0)                                                                     \
                        column_ += width_;                                                               \
                }                                                                                        \
                __global const ushort *q = source + 3 * MP_bufferIndex(sizex, sizey, params, column_, (y) + ky); \
                SAMPLE                                                                                   \
            }                                                                                            \
        }                                                                                                \
    }

// The walk of the neighbourhood operators: on the loop-step grid, every row
// of the record's table filled.
#define MP_WALK_NEIGHBOURHOOD(x, y, radius, loopstep, panorama, SAMPLE)                                   \
    MP_WALK_FOOTPRINT(x, y, radius, loopstep, panorama, false, MP_MAX_KERNEL_HEIGHT, SAMPLE)

// The sums of the smoothing walk: weights, the edge share's sum and the
// weighted channels.
typedef struct
{
    float weight;
    float edge;
    float channel[3];
} MP_NeighbourhoodSums;

// The window of a smoothing operator: radius, loop step, Gaussian scale
// (65535 / 2r^2), the range constant c and whether the columns wrap in
// panorama mode.
typedef struct
{
    int radius;
    int loopstep;
    float scale;
    float range;
    bool panorama;
} MP_SmoothWindow;

inline MP_SmoothWindow MP_smoothWindowOf(STRUCTTYPE const Params *params, float range, bool cut)
{
    MP_SmoothWindow w;
    const int raw = MP_calcRawKernelRadius(MP_MAX_BL_KERNELSIZE, params);
    w.loopstep = MP_calcLoopstep(params->loopstep, raw, params);
    w.radius = raw - raw % w.loopstep;
    if (w.radius < 1)
        w.radius = 1;
    w.scale = 65535.0f / (float)(2 * w.radius * w.radius);
    w.range = range;
    w.panorama = !cut && params->panoramamode != 0;
    return w;
}

// The smoothing walk over pixel (x, y): each sample weighed by its Gaussian
// weight and by 1 / (d + c), d the distance of its 14-bit luminance from the
// centre's lc; with an edge exponent P of 0 or more the edge sum adds
// w d^P.
inline MP_NeighbourhoodSums MP_smoothSums(const uint sizex, const uint sizey, __global const ushort *source,
                                          STRUCTTYPE const Params *params, const MP_SmoothWindow *window, int x,
                                          int y, int lc, float edgeExponent)
{
    MP_NeighbourhoodSums s;
    float w0 = 0.0f, e0 = 0.0f, r = 0.0f, g = 0.0f, b = 0.0f;
    MP_WALK_NEIGHBOURHOOD(x, y, window->radius, window->loopstep, window->panorama, {
        const int d = MP_clampIndex(abs(lc - MP_luminance14(q, params)));
        const float w = MP_gaussWeight(kx, ky, window->scale) * (1.0f / ((float)d * MP_INV65535 + window->range));
        w0 += w;
        if (edgeExponent >= 0.0f)
            e0 += w * pow((float)d * MP_INV65535, edgeExponent);
        r += w * (float)q[0];
        g += w * (float)q[1];
        b += w * (float)q[2];
    })
    s.weight = w0;
    s.edge = e0;
    s.channel[0] = r;
    s.channel[1] = g;
    s.channel[2] = b;
    return s;
}

// The mean colour 0..1 of the sums; a pixel without samples takes its own
// colour.
inline void MP_smoothMean(const MP_NeighbourhoodSums *s, const float *c, float *mean)
{
    if (!(s->weight > 0.0f)) {
        for (int i = 0; i < 3; ++i)
            mean[i] = c[i];
        return;
    }
    const float inv = 1.0f / s->weight;
    for (int i = 0; i < 3; ++i)
        mean[i] = s->channel[i] * inv * MP_INV65535;
}

__kernel void MP_calcPixelLocalWhitebalance(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(2, 3)
    const MP_SmoothWindow window = MP_smoothWindowOf(params, 0.001f, false);
    const int lc = MP_luminanceValue(MP_lumOf(params, c[0], c[1], c[2]));
    const MP_NeighbourhoodSums sums = MP_smoothSums(sizex, sizey, source, params, &window, px.x, px.Y, lc, -1.0f);
    float q[3];
    if (sums.weight > 0.0f) {
        const float inverse = MP_INV65535 / sums.weight;
        for (int i = 0; i < 3; ++i) {
            const float v = (float)MP_clampTableIndex(sums.channel[i] * inverse * 65535.0f) * MP_INV65535;
            q[i] = pow(v, 2.0f);
        }
    } else {
        for (int i = 0; i < 3; ++i)
            q[i] = pow((float)MP_clampTableIndex(c[i] * 65535.0f) * MP_INV65535, 2.0f);
    }
    const float top = fmax(fmax(q[0], q[1]), q[2]);
    if (top > 0.0f)
        for (int i = 0; i < 3; ++i)
            q[i] /= top;
    const float target = (q[0] + q[1] + q[2]) * 0.33333f + 1.0f;
    const float o = 0.45f * MP_getSliderValue(params, 1);
    float e[3];
    for (int i = 0; i < 3; ++i) {
        const float d = target - q[i];
        e[i] = c[i] * (d * d * o + (1.0f - o));
    }
    MP_POINT_END(MP_writeChannel)
}

// ---------------------------------------------------------------------------
// Edge-aware smoothing: "Bild glätten", "Farbglättung", "Kanalglättung",
// "Fokus", "lokaler Farbkontrast"
// ---------------------------------------------------------------------------

// Edge exponent P of the "Schärfe" slider: 0.002 (sharp) to 2 (soft).
inline float MP_smoothEdgeExponent(STRUCTTYPE const Params *params)
{
    return 2.0f * (0.999f * MP_getSliderValue(params, 1) + 0.001f);
}

// c E + mean (1 - E), E the edge share, mixed into the pixel by m; a pixel
// without samples keeps its colour.
inline void MP_edgeAwareMix(const MP_NeighbourhoodSums *s, const float *c, float m, float *e)
{
    float mean[3];
    MP_smoothMean(s, c, mean);
    if (!(s->weight > 0.0f)) {
        for (int i = 0; i < 3; ++i)
            e[i] = c[i];
        return;
    }
    const float edge = s->edge / s->weight;
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * (1.0f - m) + (c[i] * edge + mean[i] * (1.0f - edge)) * m;
}

// The centre's luminance index trunc(65535 lum).
inline int MP_centreLuminance(STRUCTTYPE const Params *params, const float *c)
{
    return MP_luminanceValue(MP_lumOf(params, c[0], c[1], c[2]));
}

__kernel void MP_calcPixelImageSmooth(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(3, 4)
    const MP_SmoothWindow window = MP_smoothWindowOf(params, 0.05f, false);
    const int lc = MP_centreLuminance(params, c);
    const MP_NeighbourhoodSums sums =
        MP_smoothSums(sizex, sizey, source, params, &window, px.x, px.Y, lc, MP_smoothEdgeExponent(params));
    float e[3];
    MP_edgeAwareMix(&sums, c, MP_splineEntry(MP_clampIndex(lc), params), e);
    MP_POINT_END(MP_writeChannel)
}

// Weighted by how close the neighbourhood's hue (from its raw sums) comes to
// the target colour's.
__kernel void MP_calcPixelColorSmooth(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(3, 4)
    const MP_SmoothWindow window = MP_smoothWindowOf(params, 0.05f, false);
    const MP_NeighbourhoodSums sums = MP_smoothSums(sizex, sizey, source, params, &window, px.x, px.Y,
                                                   MP_centreLuminance(params, c), MP_smoothEdgeExponent(params));
    __global const float *rgb = params->p[2] + 2;
    const float target[3] = {rgb[0] + 0.001f, rgb[1] + 0.001f, rgb[2] + 0.001f};
    const float sum[3] = {sums.channel[0] + 0.001f, sums.channel[1] + 0.001f, sums.channel[2] + 0.001f};
    float n[3], dir[3];
    MP_normalize3(target[0], target[1], target[2], n);
    MP_normalize3(sum[0], sum[1], sum[2], dir);
    const float delta = fabs(n[0] - dir[0]) + fabs(n[1] - dir[1]) + fabs(n[2] - dir[2]);
    const float hueMask = pow((float)MP_wrapTableIndex((delta * -0.33333f + 1.0f) * 65535.0f) * MP_INV65535, 24.0f);
    float e[3];
    MP_edgeAwareMix(&sums, c, hueMask, e);
    MP_POINT_END(MP_writeChannel)
}

__kernel void MP_calcPixelChannelSmooth(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(4, 5)
    const MP_SmoothWindow window = MP_smoothWindowOf(params, 0.05f, false);
    const MP_NeighbourhoodSums sums =
        MP_smoothSums(sizex, sizey, source, params, &window, px.x, px.Y, MP_centreLuminance(params, c), -1.0f);
    float mean[3];
    MP_smoothMean(&sums, c, mean);
    float e[3];
    for (int i = 0; i < 3; ++i) {
        const float share = MP_getSliderValue(params, 1 + i);
        e[i] = sums.weight > 0.0f ? (1.0f - share) * c[i] + share * mean[i] : c[i];
    }
    MP_POINT_END(MP_writeChannel)
}

// The sharp zone depends on the pixel's place in the whole picture: the
// window never wraps. The sharp pixel's share is (t^2 / (rho^2 + t^2))^2,
// rho the distance from the centre in units of the shorter side.
__kernel void MP_calcPixelFocus(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(3, 4)
    const MP_SmoothWindow window = MP_smoothWindowOf(params, 0.25f, true);
    const MP_NeighbourhoodSums sums =
        MP_smoothSums(sizex, sizey, source, params, &window, px.x, px.Y, MP_centreLuminance(params, c), -1.0f);
    float e[3];
    if (!(sums.weight > 0.0f)) {
        for (int i = 0; i < 3; ++i)
            e[i] = c[i];
    } else {
        float mean[3];
        MP_smoothMean(&sums, c, mean);
        const float value = 1.99f * pow(1.0f - MP_getSliderValue(params, 1), 0.33f);
        const int width = params->width;
        const int height = params->height;
        const float shorter = (float)max(min(width, height), 1);
        const float t = 2.0f - fabs(value);
        const float ox = ((float)px.x * (1.0f / (float)width) - params->p[2][0]) * ((float)width / shorter);
        const float oy = ((float)px.Y * (1.0f / (float)height) - params->p[2][1]) * ((float)height / shorter);
        const float q = t / sqrt(ox * ox + oy * oy + t * t);
        const float q2 = q * q;
        const float f = q2 * q2;
        for (int i = 0; i < 3; ++i)
            e[i] = c[i] * f + mean[i] * (1.0f - f);
    }
    MP_POINT_END(MP_writeChannel)
}

// The contrast curve x^(1 + 4x) at table index i, and at the clamped table
// index of v.
inline float MP_contrastCurveAt(int i)
{
    const float x = (float)i * MP_INV65535;
    return pow(x, 1.0f + 4.0f * x);
}

inline float MP_contrastCurve(float v)
{
    return MP_contrastCurveAt(MP_clampTableIndex(v));
}

__kernel void MP_calcPixelColorContrast(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(3, 4)
    const MP_SmoothWindow window = MP_smoothWindowOf(params, 0.01f, false);
    const float lum = MP_lumOf(params, c[0], c[1], c[2]);
    const int lc = MP_luminanceValue(lum);
    const MP_NeighbourhoodSums sums = MP_smoothSums(sizex, sizey, source, params, &window, px.x, px.Y, lc, -1.0f);
    float mean[3];
    MP_smoothMean(&sums, c, mean);
    const float strength = (MP_getSliderValue(params, 1) - 0.25f) * 8.0f;
    const float share = strength / 7.0f;
    const float mask = MP_splineEntry(MP_clampIndex(lc), params);
    float e[3];
    for (int i = 0; i < 3; ++i) {
        const float d = c[i] - mean[i];
        const float base = share * mean[i] + (1.0f - share) * lum;
        const float u = d >= 0.0f ? base + strength * MP_contrastCurve(65535.0f * d)
                                  : base - strength * MP_contrastCurve(-65535.0f * d);
        const float changed = MP_limitLayerChannel(u * c[i] * (1.0f / (lum + 0.001f)));
        e[i] = c[i] * (1.0f - mask) + changed * mask;
    }
    MP_POINT_END(MP_writeChannel)
}

// ---------------------------------------------------------------------------
// Bilateral operators: "Kantenverstärker", "Farbton Kantenverstärker",
// "Rauschfilter Varianz", "Himmel glätten"
// ---------------------------------------------------------------------------

// The sums of the bilateral walk in double, as the CPU keeps them: weights,
// the weighted response to the luminance difference and the weighted 16-bit
// colours.
typedef struct
{
    double W;
    double T;
    double colour[3];
} MP_BilateralSums;

#define MP_BILATERAL_ENHANCE 0       // range 1 / (x + 0.001), signed sqrt response
#define MP_BILATERAL_COLOR_ENHANCE 1 // range 1 / (x + 0.001), signed power response, colours
#define MP_BILATERAL_DENOISE 2       // range 1 / (x + 0.05), power response, colours

// The walk around (x, y) for a pixel of luminance L: each sample weighs its
// Gaussian weight times range(|d|), d = L - its 14-bit luminance.
inline MP_BilateralSums MP_bilateralSums(const uint sizex, const uint sizey, __global const ushort *source,
                                         STRUCTTYPE const Params *params, int radius, int loopstep, float scale,
                                         int x, int y, int L, int op, float exponent)
{
    MP_BilateralSums s;
    s.W = 0.0;
    s.T = 0.0;
    s.colour[0] = 0.0;
    s.colour[1] = 0.0;
    s.colour[2] = 0.0;
    const float offset = op == MP_BILATERAL_DENOISE ? 0.05f : MP_EPSILON;
    MP_WALK_NEIGHBOURHOOD(x, y, radius, loopstep, params->panoramamode != 0, {
        const int d = L - MP_luminance14(q, params);
        const int ad = min(d < 0 ? -d : d, 65535);
        const float v = (float)ad * MP_INV65535;
        const float w = MP_gaussWeight(kx, ky, scale) * (1.0f / (v + offset));
        s.W += w;
        if (op == MP_BILATERAL_ENHANCE)
            s.T += (double)((d >= 0 ? w : -w) * sqrt(v));
        else if (op == MP_BILATERAL_COLOR_ENHANCE)
            s.T += (double)((d >= 0 ? w : -w) * pow(v, exponent));
        else
            s.T += (double)(w * pow(v, exponent));
        if (op != MP_BILATERAL_ENHANCE) {
            s.colour[0] += (double)q[0] * w;
            s.colour[1] += (double)q[1] * w;
            s.colour[2] += (double)q[2] * w;
        }
    })
    return s;
}

// The weighted mean colour of the sums, 0..1 units, for the weight sum W.
inline void MP_bilateralMean(const MP_BilateralSums *s, double W, float *mean)
{
    const double inv = 1.0 / (65535.0 * W);
    for (int i = 0; i < 3; ++i)
        mean[i] = (float)(s->colour[i] * inv);
}

inline float MP_length3(const float *c)
{
    return sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
}

// The colour of a row, 0.001 added to each channel, normalised.
inline void MP_rowDirection(STRUCTTYPE const Params *params, int row, float *n)
{
    MP_normalize3(params->p[row][2] + MP_EPSILON, params->p[row][3] + MP_EPSILON, params->p[row][4] + MP_EPSILON, n);
}

// How well the direction n matches the chosen direction: (1 - k delta)^24 at
// its table index, delta the channels' summed distance.
inline float MP_directionMatch(const float *chosen, const float *n, float k)
{
    const float delta = fabs(chosen[0] - n[0]) + fabs(chosen[1] - n[1]) + fabs(chosen[2] - n[2]);
    return pow((float)MP_tableIndex(1.0f - k * delta) * MP_INV65535, 24.0f);
}

// Local contrast by the signed square-root detail of the neighbourhood.
__kernel void MP_calcPixelEnhance(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(4, 5)
    const MP_SmoothWindow window = MP_smoothWindowOf(params, 0.0f, true);
    const int L = MP_luminanceValue(MP_lumOf(params, c[0], c[1], c[2]));
    const MP_BilateralSums sums = MP_bilateralSums(sizex, sizey, source, params, window.radius, window.loopstep,
                                                   window.scale, px.x, px.Y, L, MP_BILATERAL_ENHANCE, 0.0f);
    float e[3] = {c[0], c[1], c[2]};
    // No sample (a picture narrower than the loop step): the source colour.
    if (sums.W > 0.0) {
        const float macro = MP_getSliderValue(params, 1);
        const float micro = MP_getSliderValue(params, 2);
        const float t = (float)(sums.T / sums.W);
        const float n = 1.0f / (MP_length3(c) + MP_EPSILON);
        const float g = micro * (1.0f + MP_TM_MIKRO_MUL * n * t) + (1.0f - micro) * (1.0f + MP_TM_MAKRO_MUL * t);
        const float f = (1.0f - macro) + macro * g;
        const float v = MP_splineEntry(L & 0xFFFF, params);
        for (int i = 0; i < 3; ++i)
            e[i] = c[i] * (1.0f - v) + c[i] * f * v;
    }
    MP_POINT_END(MP_writeChannel)
}

// The same detail gain (power response) where the neighbourhood's mean colour
// points the way of the hue of row 3.
__kernel void MP_calcPixelColorEnhance(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(4, 5)
    const MP_SmoothWindow window = MP_smoothWindowOf(params, 0.0f, true);
    const int L = MP_luminanceValue(MP_lumOf(params, c[0], c[1], c[2]));
    const MP_BilateralSums sums =
        MP_bilateralSums(sizex, sizey, source, params, window.radius, window.loopstep, window.scale, px.x, px.Y, L,
                         MP_BILATERAL_COLOR_ENHANCE, 1.0f - 0.5f * MP_getSliderValue(params, 1));
    // The weight sum starts from 0.0001: an empty neighbourhood gives detail 0.
    const double S = sums.W + 0.0001;
    const float f = (float)(sums.T / S);
    float mean[3];
    MP_bilateralMean(&sums, S, mean);
    const float mInv = 1.0f / (MP_length3(mean) + MP_EPSILON);
    const float n[3] = {mean[0] * mInv, mean[1] * mInv, mean[2] * mInv};
    float hue[3];
    MP_rowDirection(params, 3, hue);
    const float km = MP_directionMatch(hue, n, 0.333333f);
    const float o = MP_getSliderValue(params, 2);
    const float X = MP_length3(c);
    const float G = o * (1.0f + MP_TM_MIKRO_MUL * f / (X + MP_EPSILON)) + (1.0f - o) * (1.0f + f);
    const float g = 1.0f - km + km * G;
    float e[3];
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * g;
    MP_POINT_END(MP_writeChannel)
}

// The pixel mixed with the weighted mean by the mean powered difference K:
// edges keep their contrast, flat areas take the mean. Every row and column
// of the footprint (loop step 1); the radius is not cut.
__kernel void MP_calcPixelDeNoiseVariance(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(3, 4)
    const int radius = max(1, MP_calcRawKernelRadius(MP_MAX_DN_KERNELSIZE, params));
    const float scale = 65535.0f / (float)(radius * 2 * radius);
    const int L = MP_luminanceValue(MP_lumOf(params, c[0], c[1], c[2]));
    const MP_BilateralSums sums =
        MP_bilateralSums(sizex, sizey, source, params, radius, 1, scale, px.x, px.Y, L, MP_BILATERAL_DENOISE,
                         MP_getSliderValue(params, 1) * 0.999f + 0.001f);
    float e[3] = {c[0], c[1], c[2]};
    if (sums.W > 0.0) {
        const float K = (float)(sums.T / sums.W);
        float mean[3];
        MP_bilateralMean(&sums, sums.W, mean);
        const float v = MP_splineEntry(L & 0xFFFF, params);
        for (int i = 0; i < 3; ++i) {
            const float ce = c[i] * K + mean[i] * (1.0f - K);
            e[i] = c[i] * (1.0f - v) + ce * v;
        }
    }
    MP_POINT_END(MP_writeChannel)
}

// The same smoothing where the neighbourhood's colour points the way of the
// sky colour of row 2.
__kernel void MP_calcPixelSkySmooth(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(3, 4)
    const MP_SmoothWindow window = MP_smoothWindowOf(params, 0.0f, true);
    const int L = MP_luminanceValue(MP_lumOf(params, c[0], c[1], c[2]));
    const MP_BilateralSums sums =
        MP_bilateralSums(sizex, sizey, source, params, window.radius, window.loopstep, window.scale, px.x, px.Y, L,
                         MP_BILATERAL_DENOISE, (MP_getSliderValue(params, 1) * 0.999f + 0.001f) * 2.0f);
    float e[3] = {c[0], c[1], c[2]};
    if (sums.W > 0.0) {
        const float contrast = (float)(sums.T / sums.W);
        float mean[3];
        MP_bilateralMean(&sums, sums.W, mean);
        float u[3];
        MP_normalize3((float)sums.colour[0] + MP_EPSILON, (float)sums.colour[1] + MP_EPSILON,
                      (float)sums.colour[2] + MP_EPSILON, u);
        float sky[3];
        MP_rowDirection(params, 2, sky);
        const float o = MP_directionMatch(sky, u, 0.33333f);
        for (int i = 0; i < 3; ++i)
            e[i] = c[i] * (1.0f - o) + o * (contrast * c[i] + (1.0f - contrast) * mean[i]);
    }
    MP_POINT_END(MP_writeChannel)
}

// ---------------------------------------------------------------------------
// "Bildleuchten": the Gaussian mean luminance around each pixel added as
// light of a colour temperature
// ---------------------------------------------------------------------------

__kernel void MP_calcPixelImageBloom(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(4, 5)
    const MP_SmoothWindow window = MP_smoothWindowOf(params, 0.0f, true);
    // The spatial weight exp(-(dx^2 + dy^2) / r^2), wider than the smoothers'.
    const float scale = 65535.0f / (float)(window.radius * window.radius);
    float sumWeight = 0.0f;
    float sumValue = 0.0f;
    MP_WALK_NEIGHBOURHOOD(px.x, px.Y, window.radius, window.loopstep, params->panoramamode != 0, {
        const float w = MP_gaussWeight(kx, ky, scale);
        sumValue += w * (float)MP_luminance14(q, params);
        sumWeight += w;
    })
    // A pixel without samples takes its own luminance.
    const float base = sumWeight > 0.0f ? sumValue / sumWeight * MP_INV65535
                                        : (float)MP_luminance14(s, params) * MP_INV65535;
    float t[3];
    GetRGBFromTemperatur(&t[0], &t[1], &t[2], 1000.0f + 15500.0f * MP_getSliderValue(params, 2));
    const float mean = (t[0] + t[1] + t[2]) * 0.33333f;
    const float strength = 0.5f * MP_getSliderValue(params, 1);
    // Dark pixels take the neighbourhood luminance, bright ones that
    // luminance tinted by their own colour.
    const float lum = MP_lumOf(params, c[0], c[1], c[2]);
    const float root = sqrt(lum);
    const float u = 1.0f / (lum + 0.001f);
    const float mask = MP_splineEntry(MP_wrapTableIndex(65535.0f * lum), params);
    float e[3];
    for (int i = 0; i < 3; ++i) {
        const float glow = (c[i] * base * u * root + (1.0f - root) * base) * (mean + 1.0f - t[i]);
        e[i] = c[i] * (1.0f - mask) + (c[i] * (1.0f - strength) + 1.7f * glow * glow * strength) * mask;
    }
    MP_POINT_END(MP_writeChannel)
}

// ---------------------------------------------------------------------------
// "chromatische Aberrationen korrigieren": a pixel pulled towards the grey of
// its own luminance as far as the colours of its neighbours of similar
// luminance differ from its own
// ---------------------------------------------------------------------------

__kernel void MP_calcPixelChromaticAberration(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(2, 3)
    const int radius = max(1, MP_calcRawKernelRadius(MP_MAX_CA_KERNELSIZE, params));
    const float scale = 65535.0f / (float)(radius * radius);
    const int lum = MP_luminance14(s, params);
    float weights = 0.0f;
    float distances = 0.0f;
    MP_WALK_NEIGHBOURHOOD(px.x, px.Y, radius, 1, params->panoramamode != 0, {
        const float w = MP_gaussWeight(kx, ky, scale)
                        * (1.0f / ((float)abs(lum - MP_luminance14(q, params)) * MP_INV65535 + 0.05f));
        const int distance = abs((int)s[1] - (int)q[1]) + abs((int)s[0] - (int)q[0]) + abs((int)s[2] - (int)q[2]);
        weights += w;
        distances += (float)distance * w;
    })
    float e[3] = {c[0], c[1], c[2]};
    // Only a record without a centre row leaves no sample.
    if (weights > 0.0f) {
        const float fringe = 0.3333f / 65535.0f * distances / weights - 0.02f;
        const float q = MP_clampTo(fringe * (20.0f * MP_getSliderValue(params, 1)), 0.0f, 1.0f);
        const float grey = (float)lum * MP_INV65535;
        for (int i = 0; i < 3; ++i)
            e[i] = c[i] * (1.0f - q) + grey * q;
    }
    MP_POINT_END(MP_writeChannelRaw)
}

// ---------------------------------------------------------------------------
// "künstlerischer Kantenverstärker": the two sides of every luminance
// edge pushed apart by a signed, power-compressed mean of the differences
// between an edge-preserving local mean luminance and the neighbours
// ---------------------------------------------------------------------------

// 1 / (i / 65535 + 0.001): a sample of the centre's luminance weighs up to
// 1000 times more than one of the opposite luminance.
inline float MP_artworkRange(int i)
{
    return 1.0f / ((float)i * MP_INV65535 + 0.001f);
}

__kernel void MP_calcPixelArtworkEnhance(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(2, 3)
    // The catalogue's size: 500 x slider x preview scale.
    const int raw = MP_calcRawKernelRadius(500, params);
    const int loopstep = MP_calcLoopstep(params->loopstep, raw, params);
    const int radius = max(1, raw - raw % loopstep);
    // exp(-(dx^2 + dy^2) / K^2): e^-1 at distance K.
    const float scale = 65535.0f / (float)(radius * radius);
    const float exponent = (0.5f - 0.5f * MP_getSliderValue(params, 1)) + 0.001f;
    const bool panorama = params->panoramamode != 0;
    const int lc = MP_luminanceValue(MP_lumOf(params, c[0], c[1], c[2]));
    // First sweep: the local mean luminance, steered towards the centre's.
    float wa = 0.0f;
    float sa = 0.0f;
    MP_WALK_NEIGHBOURHOOD(px.x, px.Y, radius, loopstep, panorama, {
        const int l = MP_luminance14(q, params);
        const float w = MP_gaussWeight(kx, ky, scale) * MP_artworkRange(MP_clampIndex(abs(lc - l)));
        wa += w;
        sa += (float)l * w;
    })
    float e[3] = {c[0], c[1], c[2]};
    // No sample: no difference to exaggerate, the gain stays 1.
    if (wa > 0.0f) {
        // Rounded, so that samples of one luminance give that luminance.
        const int mean = MP_truncIndex(((sa * MP_INV65535) / wa) * 65535.0f + 0.5f);
        // Second sweep: the signed, compressed differences to that mean.
        float w2 = 0.0f;
        float d2 = 0.0f;
        MP_WALK_NEIGHBOURHOOD(px.x, px.Y, radius, loopstep, panorama, {
            const int diff = mean - MP_luminance14(q, params);
            const int ad = MP_clampIndex(abs(diff));
            const float w = MP_gaussWeight(kx, ky, scale) * MP_artworkRange(ad);
            w2 += w;
            if (diff > 0)
                d2 += w * MP_powf((float)ad * MP_INV65535, exponent);
            else if (diff < 0)
                d2 -= w * MP_powf((float)ad * MP_INV65535, exponent);
        })
        const float gain = (w2 > 0.0f ? d2 / w2 : 0.0f) + 1.0f;
        for (int i = 0; i < 3; ++i)
            e[i] = c[i] * gain;
    }
    MP_POINT_END(MP_writeChannel)
}

// ---------------------------------------------------------------------------
// "Gemälde": a pixel among the darkest or brightest quarter of its
// neighbourhood takes the neighbourhood's mean colour; one in the middle of
// its brightness, or without samples, keeps its own
// ---------------------------------------------------------------------------

__kernel void MP_calcPixelOilpaint(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(1, 2)
    // The catalogue's size: 500 x slider x preview scale.
    const int raw = MP_calcRawKernelRadius(500, params);
    const int loopstep = MP_calcLoopstep(params->loopstep, raw, params);
    const int radius = max(1, raw - raw % loopstep);
    const long threshold = 3 * (long)MP_luminanceValue(MP_lumOf(params, c[0], c[1], c[2]));
    int n = 0;
    int darker = 0;
    long sum[3] = {0, 0, 0};
    MP_WALK_NEIGHBOURHOOD(px.x, px.Y, radius, loopstep, params->panoramamode != 0, {
        sum[0] += q[0];
        sum[1] += q[1];
        sum[2] += q[2];
        if ((long)q[0] + q[1] + q[2] < threshold)
            ++darker;
        ++n;
    })
    float e[3] = {c[0], c[1], c[2]};
    if (!(n == 0 || ((n >> 2) < darker && darker < (3 * n) >> 2))) {
        const float scale = MP_INV65535 / (float)n;
        for (int i = 0; i < 3; ++i)
            e[i] = (float)sum[i] * scale;
    }
    MP_POINT_END(MP_writeChannel)
}

// ---------------------------------------------------------------------------
// Line drawing: "Bleistiftzeichnung" and "Comic-Stil" measure how far the
// luminance around a pixel differs from its own over a footprint of their
// own radius and grid
// ---------------------------------------------------------------------------

// The rows -n..n of lx the execution manager filled for a kernel whose size
// rule gives size: n = trunc(size) within 1..500, times the kernel
// multiplier, truncated, within 1..500.
inline int MP_filledFootprintRows(float size, STRUCTTYPE const Params *params)
{
    int n = 0;
    if (size > 0.0f)
        n = size >= (float)MP_MAX_KERNEL_HEIGHT ? MP_MAX_KERNEL_HEIGHT : (int)size;
    const float scaled = (float)max(n, 1) * params->unit_kernel_multiplier;
    if (!(scaled >= 1.0f))
        return 1;
    return scaled >= (float)MP_MAX_KERNEL_HEIGHT ? MP_MAX_KERNEL_HEIGHT : (int)scaled;
}

// The power of a luminance difference |a - b| (0..65535 after the limit) that
// the CPU kernels keep in a table.
inline float MP_differencePower(int a, int b, float exponent)
{
    return MP_powf((float)MP_clampIndex(abs(a - b)) * MP_INV65535, exponent);
}

// Grey strokes 1 - C^Hd where the mean difference power C of the footprint
// (radius trunc(25 x preview scale x multiplier), at least 2) is large,
// white paper where it is flat, blended in by the curve of row 2.
__kernel void MP_calcPixelPencilPaint(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(3, 4)
    const float size = 25.0f * params->previewscalingfactor;
    const float k = size * params->unit_kernel_multiplier;
    const int radius = !(k >= 2.0f) ? 2 : (k >= (float)MP_MAX_KERNEL_HEIGHT ? MP_MAX_KERNEL_HEIGHT : (int)k);
    const float exponent = (1.0f - (0.16f * MP_getSliderValue(params, 0) + 0.74f)) + 0.001f;
    const float hardness = (1.0f - MP_getSliderValue(params, 1)) * 0.5f + 0.4f;
    const int lc = MP_luminanceValue(MP_lumOf(params, c[0], c[1], c[2]));
    float sum = 0.0f;
    int n = 0;
    MP_WALK_FOOTPRINT(px.x, px.Y, radius, 1, params->panoramamode != 0, false,
                      MP_filledFootprintRows(size, params), {
                          sum += MP_differencePower(lc, MP_luminance14(q, params), exponent);
                          ++n;
                      })
    float stroke = 1.0f;
    if (n > 0) {
        const float edge = (sum / (float)n - 0.4f) * 1.66666f;
        if (edge >= 0.0f)
            stroke = 1.0f - MP_powf((float)MP_clampTableIndex(edge * 65535.0f) * MP_INV65535, hardness);
    }
    const float mask = MP_splineEntry(lc & 0xFFFF, params);
    float e[3];
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * (1.0f - mask) + stroke * mask;
    MP_POINT_END(MP_writeChannel)
}

// A row's integer channel sums added to the float totals.
inline void MP_comicCloseRow(float *total, long *rowSum)
{
    for (int i = 0; i < 3; ++i) {
        total[i] += (float)rowSum[i];
        rowSum[i] = 0;
    }
}

// The neighbourhood's mean colour (every second row and column, from the
// edges) brought to a folded brightness, posterised in steps of the
// luminance and drawn over with the line colour of row 4 where the
// difference power is large. Always the full worker.
__kernel void MP_calcPixelComicPaint(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(5, 6)
    const float size = (50.0f * MP_getSliderValue(params, 0)) * params->previewscalingfactor;
    const int k0 = MP_calcRawKernelRadius(50, params);
    const float exponent = (1.0f - (0.08f * MP_getSliderValue(params, 1) + 0.82f)) + 0.001f;
    const float fold = 1.0f + 2.0f * MP_getSliderValue(params, 2);
    const float step = (0.3f - 0.3f * MP_getSliderValue(params, 3)) * 0.99f + 0.005f;
    const float lum = MP_lumOf(params, c[0], c[1], c[2]);
    const int lc = MP_luminanceValue(lum);
    float sum = 0.0f;
    int n = 0;
    float total[3] = {0.0f, 0.0f, 0.0f};
    long rowSum[3] = {0, 0, 0};
    int row = INT_MIN;
    MP_WALK_FOOTPRINT(px.x, px.Y, k0 > 0 ? k0 : 1, 2, params->panoramamode != 0, true,
                      MP_filledFootprintRows(size, params), {
                          if (ky != row) {
                              MP_comicCloseRow(total, rowSum);
                              row = ky;
                          }
                          sum += MP_differencePower(lc, MP_luminance14(q, params), exponent);
                          rowSum[0] += q[0];
                          rowSum[1] += q[1];
                          rowSum[2] += q[2];
                          ++n;
                      })
    MP_comicCloseRow(total, rowSum);
    // Only a hostile footprint row leaves no sample: the pixel's own colour,
    // without a line.
    float mean[3] = {c[0], c[1], c[2]};
    float edge = -1.0f;
    if (n > 0) {
        const float inv = 1.0f / (float)n;
        const float scale = MP_INV65535 * inv;
        for (int i = 0; i < 3; ++i)
            mean[i] = total[i] * scale;
        edge = (sum * inv - 0.5f) * 2.0f;
    }
    // A triangle wave of L x F between 0 and 1 becomes the largest channel.
    float v = fmod(lum * fold, 2.0f);
    if (v > 1.0f)
        v = 2.0f - v;
    if (v > 0.0f && lum > 0.0f) {
        float u[3];
        MP_normalize3(mean[0], mean[1], mean[2], u);
        const float top = fmax(fmax(u[0], u[1]), u[2]);
        if (top > 0.0f) {
            const float f = v / top;
            for (int i = 0; i < 3; ++i)
                mean[i] = u[i] * f;
        }
    }
    float paint = 1.0f;
    float line = 0.0f;
    if (edge >= 0.0f) {
        const float b = 1.0f - sqrt(sqrt(edge));
        paint = b * b;
        line = 1.0f - paint;
    }
    // Down to the last multiple of Q below the luminance.
    const float rest = fmod(lum, step);
    const float steps = lum > 0.0f ? (lum - rest) / lum : (lum - rest) / 0.001f;
    const float invLn2 = 1.0f / MP_logf(2.0f);
    float e[3];
    for (int i = 0; i < 3; ++i)
        e[i] = (params->p[4][2 + i] * line + MP_logf(1.0f + mean[i]) * invLn2 * paint) * steps;
    MP_finishFull(&look, m, c, e, d);
}

// ---------------------------------------------------------------------------
// The relief machinery: the luminance read as a surface, its gradient by an
// odd weight over the walk, the normal's cosine with a light; "Lichttuner"
// ---------------------------------------------------------------------------

// exp rounded once from double where the device has it, as the C library's.
inline float MP_expf(float v)
{
#ifdef cl_khr_fp64
    return (float)exp((double)v);
#else
    return exp(v);
#endif
}

// The odd weight of the gradient, which the CPU keeps in a table: the
// derivative of a Gaussian of width t, sign(j) / (t pi) exp(-j^2 / t), or
// the relief step sign(j) K / (|j| + 1); 0 beyond the offset limit.
#define MP_RELIEF_GAUSS 0
#define MP_RELIEF_STEP 1

typedef struct
{
    int kind;
    int halfWidth; // K
    int limit;
    float t;
} MP_ReliefKernel;

inline float MP_reliefWeight(const MP_ReliefKernel *k, int j)
{
    if (abs(j) > k->limit)
        return 0.0f;
    const float sign = j > 0 ? 1.0f : (j < 0 ? -1.0f : 0.0f);
    if (k->kind == MP_RELIEF_STEP)
        return sign * (float)k->halfWidth / (float)(abs(j) + 1);
    return sign / (k->t * 3.1415927f) * MP_expf(-(float)(j * j) / k->t);
}

// The sums of the gradient estimate at one pixel: across and down, and the
// weights' magnitudes on each axis.
typedef struct
{
    float x;
    float y;
    float weightX;
    float weightY;
} MP_ReliefGradient;

// The gradient at (x, y) on the walk of loop step 1 with rows at most
// maxHalf wide: d = centre - the sample's 14-bit luminance for every sample,
// weighted across by w(kx) and down by w(ky); the down weight counts each
// row's samples.
inline MP_ReliefGradient MP_sumReliefGradient(const uint sizex, const uint sizey, __global const ushort *source,
                                              STRUCTTYPE const Params *params, int x, int y, int radius,
                                              int maxHalf, const MP_ReliefKernel *k, float centre)
{
    MP_ReliefGradient g = {0.0f, 0.0f, 0.0f, 0.0f};
    int row = 0;
    int rowSamples = 0;
    float wy = 0.0f;
    MP_WALK_NEIGHBOURHOOD(x, y, radius, 1, params->panoramamode != 0, {
        // With loop step 1 a narrower row is the same walk without its ends.
        if (abs(kx) > maxHalf)
            continue;
        if (ky != row || rowSamples == 0) {
            if (ky != row) {
                g.weightY += (float)rowSamples * fabs(MP_reliefWeight(k, row));
                row = ky;
                rowSamples = 0;
            }
            wy = MP_reliefWeight(k, ky);
        }
        const float diff = centre - (float)MP_luminance14(q, params) * MP_INV65535;
        const float wx = MP_reliefWeight(k, kx);
        g.x += diff * wx;
        g.weightX += fabs(wx);
        g.y += diff * wy;
        ++rowSamples;
    })
    g.weightY += (float)rowSamples * fabs(MP_reliefWeight(k, row));
    return g;
}

// The gradient gain x sum / weight, on each axis whose weight is above 0.
inline void MP_normaliseReliefGradient(MP_ReliefGradient *g, float gain)
{
    if (g->weightX > 0.0f)
        g->x = gain * g->x / g->weightX;
    if (g->weightY > 0.0f)
        g->y = gain * g->y / g->weightY;
}

// The light vector with its length.
typedef struct
{
    float x;
    float y;
    float z;
    float length;
} MP_ReliefLight;

inline MP_ReliefLight MP_makeReliefLight(float x, float y, float z)
{
    const MP_ReliefLight light = {x, y, z, sqrt(x * x + y * y + z * z)};
    return light;
}

// The cosine between the surface normal (gx, gy, nz) and the light.
inline float MP_reliefCosine(MP_ReliefLight light, float gx, float gy, float nz)
{
    const float normal = sqrt(gy * gy + gx * gx + nz * nz);
    return (light.x * gx + light.y * gy + light.z * nz) / (normal * light.length);
}

// The shading curve's entry of a cosine: (i / 65535)^e x (1 + e/2) at
// i = trunc(|cos| x 65535) kept inside the table.
inline float MP_shadingFactor(float cosine, float exponent)
{
    const int i = MP_clampTableIndex(fabs(cosine) * 65535.0f);
    return MP_powf((float)i * MP_INV65535, exponent) * (exponent * 0.5f + 1.0f);
}

// The picture relit along the slope of its luminance (radius row 0,
// sharpness row 1, light position row 2); the Reduced worker scales the
// stored values.
__kernel void MP_calcPixelLightTuner(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(3, 4)
    const int radius = max(1, MP_calcRawKernelRadius(MP_MAX_LT_KERNELSIZE, params));
    const float sharpness = 2.0f * MP_getSliderValue(params, 1) + 0.001f;
    const MP_ReliefLight light
        = MP_makeReliefLight((params->p[2][0] - 0.5f) * 0.5f, (params->p[2][1] - 0.5f) * 0.5f, 0.1f);
    const MP_ReliefKernel k = {MP_RELIEF_GAUSS, radius, radius, (float)(radius * radius)};
    MP_ReliefGradient g = MP_sumReliefGradient(sizex, sizey, source, params, px.x, px.Y, radius,
                                               MP_MAX_KERNEL_HEIGHT, &k, MP_lumOf(params, c[0], c[1], c[2]));
    MP_normaliseReliefGradient(&g, 1.0f);
    const float f = MP_shadingFactor(MP_reliefCosine(light, g.x, g.y, 1.0f), sharpness);
    if (!look.full) {
        for (int i = 0; i < 3; ++i)
            d[i] = (ushort)MP_clampTableIndex((float)s[i] * f);
        return;
    }
    const float e[3] = {c[0] * f, c[1] * f, c[2] * f};
    MP_finishFull(&look, m, c, e, d);
}

// K of the relief operators from a slider: int(50 x v x preview scale x
// multiplier), 1 at least and 25 at most.
inline int MP_reliefHalfWidth(STRUCTTYPE const Params *params, float slider)
{
    const float size = ((50.0f * slider) * params->previewscalingfactor) * params->unit_kernel_multiplier;
    if (!(size >= 1.0f))
        return 1;
    return size >= 25.0f ? 25 : (int)size;
}

// The gradient sums of a relief operator at the pixel: the walk over K with
// rows at most K + 1 wide.
inline MP_ReliefGradient MP_reliefGradientAt(const uint sizex, const uint sizey, __global const ushort *source,
                                             STRUCTTYPE const Params *params, MP_Pixel px, const float *c,
                                             const MP_ReliefKernel *k)
{
    return MP_sumReliefGradient(sizex, sizey, source, params, px.x, px.Y, k->halfWidth, k->halfWidth + 1, k,
                                MP_lumOf(params, c[0], c[1], c[2]));
}

// "Wachsbild" and "Folie": the shading factor of the relief step kernel
// (K row 0, sharpness row 1, light position row 2) at a gain of 10.
inline float MP_reliefShade(const uint sizex, const uint sizey, __global const ushort *source,
                            STRUCTTYPE const Params *params, MP_Pixel px, const float *c)
{
    const int halfWidth = MP_reliefHalfWidth(params, MP_getSliderValue(params, 0));
    const MP_ReliefKernel k = {MP_RELIEF_STEP, halfWidth, halfWidth + 1, 0.0f};
    const float exponent = 2.0f * MP_getSliderValue(params, 1) + 0.001f;
    const MP_ReliefLight light
        = MP_makeReliefLight((params->p[2][0] - 0.5f) * 1.0f, (params->p[2][1] - 0.5f) * 1.0f, 0.1f);
    MP_ReliefGradient g = MP_reliefGradientAt(sizex, sizey, source, params, px, c, &k);
    MP_normaliseReliefGradient(&g, 10.0f);
    return MP_shadingFactor(MP_reliefCosine(light, g.x, g.y, 1.0f), exponent);
}

// "Wachsbild": the colour shaded by the light.
__kernel void MP_calcPixelWaxPaint(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(3, 4)
    const float shade = MP_reliefShade(sizex, sizey, source, params, px, c);
    const float e[3] = {c[0] * shade, c[1] * shade, c[2] * shade};
    MP_POINT_END(MP_writeChannel)
}

// "Folie": each channel lifted to the light.
__kernel void MP_calcPixelPlastics(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(3, 4)
    const float shade = MP_reliefShade(sizex, sizey, source, params, px, c);
    const float e[3] = {fmax(c[0], shade), fmax(c[1], shade), fmax(c[2], shade)};
    MP_POINT_END(MP_writeChannel)
}

// "Foto-Reflektor": a coloured reflected light (position row 0, colour row
// 1 with its largest channel just below 1) by the luminance, on the flat
// normal (gx, gy, 0.125) of the Gaussian derivative at the full size.
__kernel void MP_calcPixelAddReflector(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(2, 3)
    const int halfWidth = MP_reliefHalfWidth(params, 1.0f);
    const MP_ReliefKernel k = {MP_RELIEF_GAUSS, halfWidth, halfWidth + 1, (float)(halfWidth * halfWidth)};
    const float exponent = 8.001f;
    const MP_ReliefLight light
        = MP_makeReliefLight((params->p[0][0] - 0.5f) * 0.5f, (params->p[0][1] - 0.5f) * 0.5f, 0.15f);
    const float colour[3] = {params->p[1][2], params->p[1][3], params->p[1][4]};
    const float scale = 1.0f / (fmax(fmax(colour[0], colour[1]), colour[2]) + 0.001f);
    const float lum = MP_lumOf(params, c[0], c[1], c[2]);
    MP_ReliefGradient g = MP_reliefGradientAt(sizex, sizey, source, params, px, c, &k);
    MP_normaliseReliefGradient(&g, 1.0f);
    const float cosine = MP_reliefCosine(light, g.x, g.y, 0.125f);
    const float shade = MP_powf(fabs(cosine), exponent) * (1.0f + exponent * 0.5f);
    const float amount = 0.95f * lum * shade * light.length;
    float e[3];
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] + colour[i] * scale * amount;
    MP_POINT_END(MP_writeChannel)
}

// ---------------------------------------------------------------------------
// "Tilt-Shift": a plain neighbourhood mean blended in by a power of the
// distance from the sharp line of row 3, then a colour curve that keeps the
// pixel's channel sum. The line is tied to the whole picture, so the window
// never wraps round a panorama's edges.
// ---------------------------------------------------------------------------

__kernel void MP_calcPixelTiltShift(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(4, 5)
    const MP_SmoothWindow window = MP_smoothWindowOf(params, 0.0f, true);
    // The unweighted mean: channel sums in integers per footprint row, added
    // as floats over the rows.
    float sum[3] = {0.0f, 0.0f, 0.0f};
    int rowSum[3] = {0, 0, 0};
    int currentRow = 0;
    int count = 0;
    bool open = false;
    MP_WALK_NEIGHBOURHOOD(px.x, px.Y, window.radius, window.loopstep, false, {
        if (open && ky != currentRow) {
            for (int i = 0; i < 3; ++i) {
                sum[i] += (float)rowSum[i];
                rowSum[i] = 0;
            }
        }
        open = true;
        currentRow = ky;
        rowSum[0] += q[0];
        rowSum[1] += q[1];
        rowSum[2] += q[2];
        ++count;
    })
    float e[3] = {c[0], c[1], c[2]};
    // A picture narrower than the loop step can leave a pixel without any
    // sample: it keeps its colour.
    if (count > 0) {
        const float scale = MP_INV65535 / (float)count;
        float mean[3];
        for (int i = 0; i < 3; ++i)
            mean[i] = (sum[i] + (float)rowSum[i]) * scale;
        const float widthExponent = 3.99f * MP_getSliderValue(params, 1) + 0.001f;
        const float colour = MP_getSliderValue(params, 2);
        const float colourExponent = colour < 0.5f ? (colour * 0.25f) * 10.0f : 10.0f * (colour - 0.375f);
        const float colourFactor = 1.0f / pow(log(2.0f), colourExponent);
        __global const float *line = params->p[3];
        // Distance from the infinite line, in fractions of width and height.
        const float fx = (float)px.x * (1.0f / (float)params->width);
        const float fy = (float)px.Y / (float)params->height;
        const float dX = line[2] - line[0];
        const float dY = line[3] - line[1];
        float v = dX * dX + dY * dY;
        if (!(v > 0.0f))
            v = 0.001f;
        const float t = (dX * fx + dY * fy - (line[1] * dY + line[0] * dX)) / v;
        const float ex = fx - (dX * t + line[0]);
        const float ey = fy - (t * dY + line[1]);
        const float twice = 2.0f * sqrt(ex * ex + ey * ey);
        const int bi = twice > 1.0f ? 65535 : MP_clampTableIndex(twice * 65535.0f);
        const float b = pow((float)bi * MP_INV65535, widthExponent);
        const float keep = 1.0f - b;
        float c3[3];
        float n[3];
        for (int i = 0; i < 3; ++i) {
            float v1 = c[i] * keep + b * mean[i];
            v1 = v1 * keep + b * mean[i];
            c3[i] = v1 * keep + b * mean[i];
            n[i] = MP_log2Power(MP_wrapTableIndex(c3[i] * 65535.0f), colourExponent, colourFactor);
        }
        const float nsum = n[0] + n[1] + n[2];
        const float ratio = nsum > 0.0f ? (c3[0] + c3[1] + c3[2]) / nsum : 1.0f;
        for (int i = 0; i < 3; ++i)
            e[i] = ratio * n[i];
    }
    MP_POINT_END(MP_writeChannel)
}

// ---------------------------------------------------------------------------
// Morphology: "Erosion", "Dilatation", "Doppler". Each pixel moves towards
// the mean colour of its darker, brighter or differing neighbours in a
// square window, weighed by the luminance difference and a soft Gaussian.
// ---------------------------------------------------------------------------

// Which neighbours count, and how much their luminance difference weighs.
#define MP_MORPHOLOGY_DARKER 0
#define MP_MORPHOLOGY_BRIGHTER 1
#define MP_MORPHOLOGY_DIFFERING 2

inline int MP_morphologyLuminanceWeight(int kind, int centre, int sample)
{
    if (kind == MP_MORPHOLOGY_DARKER)
        return max(centre - sample, 0);
    if (kind == MP_MORPHOLOGY_BRIGHTER)
        return max(sample - centre, 0);
    return abs(sample - centre);
}

// The window radius trunc(9 quality + 1.01), 1..10 for sliders within 0..1.
// It does not follow the calculation quality: a stripe's halo (10 times the
// quality) holds the window only while the radius stays within it.
inline int MP_morphologyRadius(STRUCTTYPE const Params *params)
{
    return clamp((int)(MP_getSliderValue(params, 0) * 9.0f + 1.01f), 0, 20);
}

// The effect at pixel px: the window walked row by row as the CPU walks it
// (loop step 1, every row r wide, columns cut at the edges or wrapped in
// panorama mode), each sample's 14-bit luminance computed where the CPU
// reads its map, the spatial weight where it reads its table; then the mean
// mixed in by the "Maskierung" curve at the pixel's luminance.
inline void MP_morphologyEffect(const uint sizex, const uint sizey, __global const ushort *source,
                                STRUCTTYPE const Params *params, MP_Pixel px, const float *c, int kind, float *e)
{
    const int r = MP_morphologyRadius(params);
    const float sharpness = MP_getSliderValue(params, 1);
    const float rs = (float)r * (sharpness * 0.5f + 0.5f);
    const float q = MP_powf(sharpness, 0.75f);
    const int J = MP_luminanceValue(MP_lumOf(params, c[0], c[1], c[2]));
    const int width = params->width;
    const bool wrap = params->panoramamode != 0;
    const MP_WalkRows rows = MP_walkRowSpan(px.Y, params->height, r, 1, wrap);
    const int firstColumn = wrap ? -r : max(-r, -px.x);
    const int lastColumn = wrap ? r : min(r, width - 1 - px.x);
    float sum = 0.0f, red = 0.0f, green = 0.0f, blue = 0.0f;
    for (int ky = rows.first; ky <= rows.last; ++ky) {
        for (int kx = firstColumn; kx <= lastColumn; ++kx) {
            const int column = wrap ? MP_samplerWrapIndex(px.x + kx, width) : px.x + kx;
            __global const ushort *sample = source + 3 * MP_bufferIndex(sizex, sizey, params, column, px.Y + ky);
            const int lw = MP_morphologyLuminanceWeight(kind, J, MP_luminance14(sample, params));
            // A sample that does not count adds an exact zero to every sum.
            if (lw == 0)
                continue;
            const float w = (q * MP_expf(-(float)(kx * kx + ky * ky) / (rs * rs)) + (1.0f - q)) / 65535.0f;
            const float weight = (float)lw * w;
            sum += weight;
            red += weight * (float)sample[0];
            green += weight * (float)sample[1];
            blue += weight * (float)sample[2];
        }
    }
    float mean[3] = {c[0], c[1], c[2]};
    if (sum > 0.0f) {
        const float inv = 1.0f / (65535.0f * sum);
        mean[0] = red * inv;
        mean[1] = green * inv;
        mean[2] = blue * inv;
    }
    const float v = MP_splineEntry(J & 0xFFFF, params);
    for (int i = 0; i < 3; ++i)
        e[i] = c[i] * (1.0f - v) + mean[i] * v;
}

__kernel void MP_calcPixelErode(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(3, 4)
    float e[3];
    MP_morphologyEffect(sizex, sizey, source, params, px, c, MP_MORPHOLOGY_DARKER, e);
    MP_POINT_END(MP_writeChannel)
}

__kernel void MP_calcPixelDilate(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(3, 4)
    float e[3];
    MP_morphologyEffect(sizex, sizey, source, params, px, c, MP_MORPHOLOGY_BRIGHTER, e);
    MP_POINT_END(MP_writeChannel)
}

__kernel void MP_calcPixelDoppler(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(3, 4)
    float e[3];
    MP_morphologyEffect(sizex, sizey, source, params, px, c, MP_MORPHOLOGY_DIFFERING, e);
    MP_POINT_END(MP_writeChannel)
}

// ---------------------------------------------------------------------------
// Local contrast: "lokaler Kontrast", "lokale Konturen", "Schleier"
// ---------------------------------------------------------------------------

// The similarity-weighted means of the local operators around (x, y), each
// sample weighed by its Gaussian weight and 1 / (d + 0.010000001), d the
// distance of its 14-bit luminance from li: the luminance (colour false) or
// the colour; false when the walk finds no sample.
inline bool MP_localMean(const uint sizex, const uint sizey, __global const ushort *source,
                         STRUCTTYPE const Params *params, int x, int y, int li, bool colour, float *mean)
{
    const MP_SmoothWindow window = MP_smoothWindowOf(params, 0.010000001f, false);
    float sumWeight = 0.0f;
    float sumValue = 0.0f;
    float sum[3] = {0.0f, 0.0f, 0.0f};
    MP_WALK_NEIGHBOURHOOD(x, y, window.radius, window.loopstep, window.panorama, {
        const int v = MP_luminance14(q, params);
        const float w = MP_gaussWeight(kx, ky, window.scale)
                        * (1.0f / ((float)MP_clampIndex(abs(li - v)) * MP_INV65535 + window.range));
        if (colour) {
            sum[0] += (float)q[0] * w;
            sum[1] += (float)q[1] * w;
            sum[2] += (float)q[2] * w;
        } else {
            sumValue += (float)v * w;
        }
        sumWeight += w;
    })
    if (!(sumWeight > 0.0f))
        return false;
    if (colour) {
        for (int i = 0; i < 3; ++i)
            mean[i] = sum[i] * MP_INV65535 / sumWeight;
    } else {
        mean[0] = sumValue * MP_INV65535 / sumWeight;
    }
    return true;
}

#define MP_LOCAL_CONTRAST 0
#define MP_LOCAL_CONTOUR 1

// The plane operators: the pixel's luminance and its similarity-weighted
// mean give the changed colour, mixed in by the mask curve; a pixel without
// samples keeps its colour.
inline void MP_localPlanePixel(int op, const uint sizex, const uint sizey, __global const ushort *source,
                               __global ushort *dest, STRUCTTYPE const Params *params)
{
    MP_POINT_BEGIN(3, 4)
    const float lum = MP_lumOf(params, c[0], c[1], c[2]);
    const int li = MP_clampIndex(MP_luminanceValue(lum));
    float mean;
    float e[3] = {c[0], c[1], c[2]};
    if (MP_localMean(sizex, sizey, source, params, px.x, px.Y, li, false, &mean)) {
        float changed[3];
        if (op == MP_LOCAL_CONTRAST) {
            // The luminance moves away from (strength below 0: towards) its
            // mean by the push curve x^(1 + 4x) of the difference.
            const float strength = (MP_getSliderValue(params, 1) - 0.25f) * 5.0f;
            const float dl = lum - mean;
            const float moved = dl < 0.0f ? lum - strength * MP_contrastCurveAt(MP_wrapTableIndex(-dl * 65535.0f))
                                          : lum + strength * MP_contrastCurveAt(MP_wrapTableIndex(dl * 65535.0f));
            const float f = moved / (lum + 0.001f);
            for (int i = 0; i < 3; ++i)
                changed[i] = MP_limitLayerChannel(c[i] * f);
        } else {
            // Each channel brightened by t c^2, t growing with the distance of
            // the luminance from its mean.
            const float t = 20.0f * ((MP_getSliderValue(params, 1) - 0.5f) * 3.0f) * fabs(lum - mean);
            for (int i = 0; i < 3; ++i)
                changed[i] = MP_limitLayerChannel(c[i] + t * (c[i] * c[i]));
        }
        MP_maskMix(c, changed, MP_splineEntry(li, params), e);
    }
    MP_POINT_END(MP_writeChannel)
}

__kernel void MP_calcPixelLocalContrast(MP_KERNEL_ARGS)
{
    MP_localPlanePixel(MP_LOCAL_CONTRAST, sizex, sizey, source, dest, params);
}

__kernel void MP_calcPixelLocalContour(MP_KERNEL_ARGS)
{
    MP_localPlanePixel(MP_LOCAL_CONTOUR, sizex, sizey, source, dest, params);
}

// Each channel pushed away from the neighbourhood's mean colour by the
// difference raised to 1 - s/2.
__kernel void MP_calcPixelVeilingGlare(MP_KERNEL_ARGS)
{
    MP_POINT_BEGIN(3, 4)
    const float lum = MP_lumOf(params, c[0], c[1], c[2]);
    const int li = MP_clampIndex(MP_luminanceValue(lum));
    float mean[3];
    float e[3] = {c[0], c[1], c[2]};
    if (MP_localMean(sizex, sizey, source, params, px.x, px.Y, li, true, mean)) {
        const float strength = MP_getSliderValue(params, 1);
        const float exponent = 1.0f - 0.5f * strength;
        float changed[3];
        for (int i = 0; i < 3; ++i) {
            const float pushed = mean[i] > c[i] ? c[i] - MP_tablePow((mean[i] - c[i]), exponent)
                                                : c[i] + MP_tablePow((c[i] - mean[i]), exponent);
            changed[i] = MP_limitLayerChannel(strength * pushed + (1.0f - strength) * c[i]);
        }
        MP_maskMix(c, changed, MP_splineEntry(li & 0xFFFF, params), e);
    }
    MP_POINT_END(MP_writeChannel)
}

// ---------------------------------------------------------------------------
// The patch-similarity (HD) filter: "HD Rauschfilter", "HD Luminanz
// Rauschfilter", "HD Schärfen", "HD Luminanz Schärfen"
// ---------------------------------------------------------------------------

#define MP_HD_DENOISE 0
#define MP_HD_SHARPEN 1
#define MP_HD_LUM_SHARPEN 2

__constant int MP_hdPatchRadius[10] = {1, 1, 2, 2, 2, 3, 3, 3, 3, 3};
__constant int MP_hdSearchRadius[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// What one HD pixel needs: its kind, radii, filter width and picture.
typedef struct
{
    bool lum;          // distances on the luminance (one weight for the three channels)
    int output;        // MP_HD_DENOISE, MP_HD_SHARPEN or MP_HD_LUM_SHARPEN
    int patch;         // K
    int search;        // L
    float inverse;     // 1 / h^2
} MP_HDFilter;

inline MP_HDFilter MP_hdFilterOf(STRUCTTYPE const Params *params, bool lum, int output)
{
    MP_HDFilter f;
    f.lum = lum;
    f.output = output;
    const int index = clamp((int)(MP_getSliderValue(params, 1) * 9.0f + 0.1f), 0, 9);
    f.patch = MP_hdPatchRadius[index];
    f.search = MP_hdSearchRadius[index];
    // The filter width h = (1 - (1 - psf)^0.5) factor f^2 + 0.000001; the
    // sharpeners multiply in the order factor f^2 (1 - ..).
    const float strength = MP_getSliderValue(params, 0);
    const float psf = params->previewscalingfactor;
    const float scale = psf > 0.0f ? fmin(psf, 1.0f) : 0.0f;
    const float root = 1.0f - pow(1.0f - scale, 0.5f);
    const float factor = lum ? 0.09f : 0.27f;
    const float h = output != MP_HD_DENOISE ? factor * (strength * strength) * root + 0.000001f
                                            : root * factor * (strength * strength) + 0.000001f;
    f.inverse = 1.0f / (h * h);
    return f;
}

// The patch weight of offset (dy, dx): e^-(dx^2 + dy^2).
inline float MP_hdPatchWeight(int dy, int dx)
{
    return exp(-(float)(dx * dx + dy * dy) / 1.0f);
}

// The luminance patch leaves out every offset beyond 2.
inline bool MP_hdInReach(const MP_HDFilter *f, int d)
{
    return !f->lum || abs(d) <= 2;
}

// Value k (0..2 the channels, 3 the luminance) of picture pixel (x, y) as
// the filter's float copy holds it.
inline float MP_hdValue(const uint sizex, const uint sizey, __global const ushort *source,
                        STRUCTTYPE const Params *params, int x, int y, int k)
{
    __global const ushort *q = source + 3 * MP_bufferIndex(sizex, sizey, params, x, y);
    if (k < 3)
        return MP_readChannel(q[k]);
    return MP_lumOf(params, MP_readChannel(q[0]), MP_readChannel(q[1]), MP_readChannel(q[2]));
}

// The similarity weight of a distance index: e^(-(i/65535)^2 / h^2).
inline float MP_hdSimilarity(const MP_HDFilter *f, float distance)
{
    const int i = distance < 65535.0f ? (int)distance : 65535;
    const float fi = (float)i;
    const float q = MP_INV65535;
    return exp(-(fi * (fi * q)) * q * f->inverse);
}

// The similarity mean n of picture pixel (x, y). Where a window needs no
// clipping (and the patch radius is 1..3) the patch weights are divided by
// their sum first and the whole diamond is searched; elsewhere the patch is
// clipped to the picture and the distances divided by the clipped sum after.
inline void MP_hdMean(const MP_HDFilter *f, const uint sizex, const uint sizey, __global const ushort *source,
                      STRUCTTYPE const Params *params, int x, int y, float *n)
{
    const int width = params->width;
    const int height = params->height;
    const int K = f->patch;
    const int L = f->search;
    const int reach = K + L;
    const bool interior = x - reach >= 0 && x + reach <= width - 1 && y - reach >= 0 && y + reach <= height - 1;
    const int components = f->lum ? 1 : 3;
    const int first = f->lum ? 3 : 0;
    // The patch extents: clipped on the border path only.
    const int kxS = interior ? -K : max(0, x - K) - x;
    const int kxE = interior ? K : min(width - 1, x + K) - x;
    const int kyS = interior ? -K : max(0, y - K) - y;
    const int kyE = interior ? K : min(height - 1, y + K) - y;
    float sumT = 0.0f;
    for (int dy = kyS; dy <= kyE; ++dy) {
        if (!MP_hdInReach(f, dy))
            continue;
        const int r = K - abs(dy);
        int dxFirst = max(kxS, -r);
        int dxLast = min(kxE, r);
        if (f->lum) {
            dxFirst = max(dxFirst, -2);
            dxLast = min(dxLast, 2);
        }
        for (int dx = dxFirst; dx <= dxLast; ++dx)
            sumT += MP_hdPatchWeight(dy, dx);
    }
    const float norm = 65535.0f / sumT;
    float a[3] = {0.0f, 0.0f, 0.0f};
    float z[3] = {0.0f, 0.0f, 0.0f};
    const int yFirst = max(y - L, -kyS);
    const int yLast = min(y + L, height - 1 - kyE);
    for (int yc = yFirst; yc <= yLast; ++yc) {
        const int r = L - abs(yc - y);
        const int xFirst = max(x - r, -kxS);
        const int xLast = min(x + r, width - 1 - kxE);
        for (int xc = xFirst; xc <= xLast; ++xc) {
            float distance[3] = {0.0f, 0.0f, 0.0f};
            for (int dy = kyS; dy <= kyE; ++dy) {
                if (!MP_hdInReach(f, dy))
                    continue;
                const int rr = K - abs(dy);
                int dxFirst = max(kxS, -rr);
                int dxLast = min(kxE, rr);
                if (f->lum) {
                    dxFirst = max(dxFirst, -2);
                    dxLast = min(dxLast, 2);
                }
                for (int dx = dxFirst; dx <= dxLast; ++dx) {
                    const float t = MP_hdPatchWeight(dy, dx);
                    const float weight = interior ? t * norm : t;
                    for (int k = 0; k < components; ++k) {
                        const float d = MP_hdValue(sizex, sizey, source, params, xc + dx, yc + dy, first + k)
                                        - MP_hdValue(sizex, sizey, source, params, x + dx, y + dy, first + k);
                        distance[k] += weight * (d * d);
                    }
                }
            }
            if (!interior)
                for (int k = 0; k < components; ++k)
                    distance[k] = norm * distance[k];
            float candidate[3];
            for (int k = 0; k < 3; ++k)
                candidate[k] = MP_hdValue(sizex, sizey, source, params, xc, yc, k);
            if (f->lum) {
                const float w = MP_hdSimilarity(f, distance[0]);
                for (int k = 0; k < 3; ++k)
                    a[k] += w * candidate[k];
                z[0] += w;
            } else {
                for (int k = 0; k < 3; ++k) {
                    const float w = MP_hdSimilarity(f, distance[k]);
                    a[k] += w * candidate[k];
                    z[k] += w;
                }
            }
        }
    }
    for (int k = 0; k < 3; ++k)
        n[k] = a[k] / z[f->lum ? 0 : k];
}

// One HD pixel: the mean replaces the pixel (denoise) or is taken off it
// (sharpen), mixed in by the mask curve.
inline void MP_hdPixel(bool lum, int output, const uint sizex, const uint sizey, __global const ushort *source,
                       __global ushort *dest, STRUCTTYPE const Params *params)
{
    MP_POINT_BEGIN(3, 4)
    const MP_HDFilter f = MP_hdFilterOf(params, lum, output);
    float n[3];
    MP_hdMean(&f, sizex, sizey, source, params, px.x, px.Y, n);
    const float mask = MP_splineEntry(MP_tableIndex(MP_lumOf(params, c[0], c[1], c[2])), params);
    float e[3];
    for (int i = 0; i < 3; ++i) {
        float o = n[i];
        if (output != MP_HD_DENOISE) {
            const float sharpened = (c[i] + c[i]) - n[i];
            o = output == MP_HD_SHARPEN ? sharpened : sharpened + (sharpened - c[i]) * 0.2f;
        }
        e[i] = c[i] * (1.0f - mask) + o * mask;
    }
    MP_POINT_END(MP_writeChannel)
}

__kernel void MP_calcPixelDeNoiseHD(MP_KERNEL_ARGS)
{
    MP_hdPixel(false, MP_HD_DENOISE, sizex, sizey, source, dest, params);
}

__kernel void MP_calcPixelDeNoiseLumHD(MP_KERNEL_ARGS)
{
    MP_hdPixel(true, MP_HD_DENOISE, sizex, sizey, source, dest, params);
}

__kernel void MP_calcPixelHDSharpen(MP_KERNEL_ARGS)
{
    MP_hdPixel(false, MP_HD_SHARPEN, sizex, sizey, source, dest, params);
}

__kernel void MP_calcPixelHDLumSharpen(MP_KERNEL_ARGS)
{
    MP_hdPixel(true, MP_HD_LUM_SHARPEN, sizex, sizey, source, dest, params);
}

// ---------------------------------------------------------------------------
// What the HDR weighting and the focus-stacking kernels share
// ---------------------------------------------------------------------------

// The float luminance (R/65535) lumr + (G/65535) lumg + (B/65535) lumb.
inline float MP_hdrLuminance(__global const ushort *px, STRUCTTYPE const Params *params)
{
    return (float)px[0] * MP_INV65535 * params->lumr + (float)px[1] * MP_INV65535 * params->lumg
           + (float)px[2] * MP_INV65535 * params->lumb;
}

// The radius of a weight kernel, a multiple of its loop step, and the scale
// of its spatial weights (1 / r^2).
typedef struct
{
    int radius;
    int loopstep;
    float scale;
} MP_WeightRadius;

inline MP_WeightRadius MP_calcHDRWeightRadius(STRUCTTYPE const Params *params)
{
    MP_WeightRadius r;
    const int raw = MP_calcRawKernelRadius(MP_MAX_HDR_KERNELSIZE, params);
    r.loopstep = MP_calcLoopstep(params->loopstep, raw, params);
    r.radius = raw - raw % r.loopstep;
    if (r.radius < 1) {
        r.radius = 1;
        r.scale = 1.0f;
    } else {
        r.scale = 1.0f / (float)(r.radius * r.radius);
    }
    return r;
}

// ===========================================================================
// HDR weighting kernels: one 16-bit weight per pixel
// ===========================================================================

#ifdef CL_COMPILE_ALG_HDR

// The derived rows of a weight kernel.
typedef struct
{
    float edge;     // b = (1 - p[1][0]) 1.99 + 0.001
    float gain;     // W = (2 p[2][0])^3
    float dayNight; // d = p[3][0]
    float gamma;    // p[5][0], linear when not finite
} MP_WeightShape;

inline MP_WeightShape MP_readWeightShape(STRUCTTYPE const Params *params)
{
    MP_WeightShape s;
    s.edge = (1.0f - MP_getSliderValue(params, 1)) * 1.99f + 0.001f;
    s.gain = pow(2.0f * MP_getSliderValue(params, 2), 3.0f);
    s.dayNight = MP_getSliderValue(params, 3);
    const float gamma = params->p[5][0];
    s.gamma = isfinite(gamma) ? gamma : 1.0f;
    return s;
}

// The day/night factor 1 - |d - lum|.
inline float MP_dayNight(const MP_WeightShape *s, float lum)
{
    return 1.0f - fabs(s->dayNight - lum);
}

inline float MP_clamp01(float v)
{
    if (!(v > 0.0f))
        return 0.0f;
    return v < 1.0f ? v : 1.0f;
}

// trunc(65535 f^e) as a table index.
inline int MP_powIndex(float f, float exponent)
{
    return MP_clampTableIndex(pow(f, exponent) * 65535.0f);
}

// The spatial weight of (dy, dx): e^(-i/65535), i = (dx^2 + dy^2) scale
// truncated within the table.
inline float MP_spatialWeight(const MP_WeightRadius *r, int dy, int dx)
{
    const float index = (float)(dx * dx + dy * dy) * r->scale;
    return exp((float)(index < 65535.0f ? (int)index : 65535) / -65535.0f);
}

// The samples of a weight kernel's window: rows from max(-r, -y), columns
// from max(-l, -x) with l from the record's table, both in loop steps, cut
// at every edge. Every sample calls MP_WEIGHT_SAMPLE(dy, dx, n) with n the
// sample's picture row and column as (column, row).
#define MP_WALK_WEIGHT_WINDOW(radius, x, y, SAMPLE)                                                     \
    {                                                                                                    \
        const int step_ = max((radius).loopstep, 1);                                                     \
        const int r_ = clamp((radius).radius, 0, MP_MAX_KERNEL_HEIGHT);                                  \
        const int ylast_ = min(r_, params->height - 1 - (y));                                            \
        for (int dy = max(-r_, -(y)); dy <= ylast_; dy += step_) {                                       \
            const int l_ = clamp((int)params->lx[MP_MAX_KERNEL_HEIGHT + dy], 0, MP_MAX_KERNEL_HEIGHT);    \
            const int xlast_ = min(l_, params->width - 1 - (x));                                         \
            for (int dx = max(-l_, -(x)); dx <= xlast_; dx += step_) {                                   \
                SAMPLE                                                                                   \
            }                                                                                            \
        }                                                                                                \
    }

// The weight kernels' sample pixel at (dx, dy) from the work item's pixel.
#define MP_SAMPLE_PIXEL (source + 3 * MP_bufferIndex(sizex, sizey, params, px.x + dx, px.Y + dy))

// The gamma luminance of a pixel: itemp2 of the linear member (16383
// weights) and itemp of the quadric and entropy members (14-bit weights).
inline int MP_gammaLuminance16383(__global const ushort *q, STRUCTTYPE const Params *params, float gamma)
{
    return MP_powIndex((float)MP_clampIndex(MP_luminance16383(q, params)) * MP_INV65535, gamma);
}

inline int MP_gammaLuminance14(__global const ushort *q, STRUCTTYPE const Params *params, float gamma)
{
    return MP_powIndex((float)MP_clampIndex(MP_luminance14(q, params)) * MP_INV65535, gamma);
}

// --- linear: the plain mean of the gamma-luminance differences ------------

__kernel void MP_calcPixelHDRlinear(MP_KERNEL_ARGS)
{
    const MP_Pixel px = MP_pixelOf(sizex, params);
    const MP_WeightShape shape = MP_readWeightShape(params);
    const MP_WeightRadius radius = MP_calcHDRWeightRadius(params);
    const int c = MP_gammaLuminance16383(source + 3 * px.index, params, shape.gamma);
    long h = 0;
    int n = 0;
    MP_WALK_WEIGHT_WINDOW(radius, px.x, px.Y, {
        const int delta = abs(MP_gammaLuminance16383(MP_SAMPLE_PIXEL, params, shape.gamma) - c);
        h += MP_powIndex((float)delta * MP_INV65535, shape.edge);
        ++n;
    })
    const float v = MP_dayNight(&shape, (float)c * MP_INV65535) * ((float)h * MP_INV65535 / (float)n) * shape.gain;
    dest[px.index] = MP_encodeWeight(v);
}

// --- quadric: the mean of |delta|^(4b), large steps counting less ---------

__kernel void MP_calcPixelHDRquadriclinear(MP_KERNEL_ARGS)
{
    const MP_Pixel px = MP_pixelOf(sizex, params);
    const MP_WeightShape shape = MP_readWeightShape(params);
    const MP_WeightRadius radius = MP_calcHDRWeightRadius(params);
    const int c = MP_gammaLuminance14(source + 3 * px.index, params, shape.gamma);
    float s1 = 0.0f;
    float s0 = 0.0f;
    MP_WALK_WEIGHT_WINDOW(radius, px.x, px.Y, {
        const int delta = abs(c - MP_gammaLuminance14(MP_SAMPLE_PIXEL, params, shape.gamma));
        const float f = (float)delta * MP_INV65535;
        const float omega = MP_spatialWeight(&radius, dy, dx) * (1.0f / (f + 0.001f));
        s1 += omega * pow(f, 4.0f * shape.edge);
        s0 += omega;
    })
    const float mean = s1 / s0;
    const float v = (1.0f - fabs(shape.dayNight - (float)c / 65536.0f)) * mean * shape.gain * 150.0f;
    // Eighth root: three square roots in a row.
    dest[px.index] = MP_encodeWeight(sqrt(sqrt(sqrt(MP_clamp01(v)))));
}

// --- loglinear: squared log-luminance differences -------------------------

// The gamma luminance q of a pixel and log2(q + 0.001).
inline float MP_logGamma(__global const ushort *q, STRUCTTYPE const Params *params, float gamma)
{
    return pow((float)MP_tableIndex(MP_hdrLuminance(q, params)) * MP_INV65535, gamma);
}

inline float MP_log2Of(float v)
{
    return log(v + 0.001f) / 0.6931472f;
}

__kernel void MP_calcPixelHDRloglinear(MP_KERNEL_ARGS)
{
    const MP_Pixel px = MP_pixelOf(sizex, params);
    const MP_WeightShape shape = MP_readWeightShape(params);
    const MP_WeightRadius radius = MP_calcHDRWeightRadius(params);
    const float c = MP_logGamma(source + 3 * px.index, params, shape.gamma);
    const float j = MP_log2Of(c);
    const float b = shape.edge;
    float s1 = 0.0f;
    float s0 = 0.0f;
    MP_WALK_WEIGHT_WINDOW(radius, px.x, px.Y, {
        const float qn = MP_logGamma(MP_SAMPLE_PIXEL, params, shape.gamma);
        const float u = MP_log2Of(qn) - j;
        const float uu = u * u;
        // A step of 0 gives 0 without the power, as the power does for b > 0.
        const float value = uu == 0.0f && b > 0.0f ? 0.0f : pow(uu, b);
        const float omega = MP_spatialWeight(&radius, dy, dx) / (fabs(c - qn) + 0.001f);
        s1 += omega * value;
        s0 += omega;
    })
    const float v = MP_dayNight(&shape, c) * (s1 / s0) * shape.gain * 150.0f;
    // Fourth root: two square roots.
    dest[px.index] = MP_encodeWeight(sqrt(sqrt(MP_clamp01(v))));
}

// --- lumentropy: entropy of the neighbours plus |delta|^0.1 ---------------

__kernel void MP_calcPixelHDRlumentropy(MP_KERNEL_ARGS)
{
    const MP_Pixel px = MP_pixelOf(sizex, params);
    const MP_WeightShape shape = MP_readWeightShape(params);
    const MP_WeightRadius radius = MP_calcHDRWeightRadius(params);
    const int c = MP_gammaLuminance14(source + 3 * px.index, params, shape.gamma);
    float s1 = 0.0f;
    float s0 = 0.0f;
    MP_WALK_WEIGHT_WINDOW(radius, px.x, px.Y, {
        const int q = MP_gammaLuminance14(MP_SAMPLE_PIXEL, params, shape.gamma);
        const int delta = abs(c - q);
        const float fq = (float)q * MP_INV65535;
        const float fd = (float)delta * MP_INV65535;
        const float m = -fq * log2(0.999f * fq + 0.001f) + pow(fd, 0.1f);
        // The entropy term's index: 0 below 0 (and for NaN), the last above 2.
        const int k = !(m >= 0.0f) ? 0 : (m > 2.0f ? 65535 : (int)(m * 32767.5f));
        const float omega = MP_spatialWeight(&radius, dy, dx) * (1.0f / (fd + 0.001f));
        s1 += omega * pow(2.0f * ((float)k * MP_INV65535), shape.edge);
        s0 += omega;
    })
    const int g = (int)(65535.0f * shape.dayNight);
    const float v = (1.0f - (float)abs(g - c) * MP_INV65535) * (s1 / s0) * shape.gain;
    dest[px.index] = MP_encodeWeight(v);
}

// --- lumrgb: the chroma deviation relative to the centre's luminance ------

// The pixel's 14-bit luminance and its chroma deviation.
inline float MP_chromaDeviation(__global const ushort *q, int l)
{
    return (float)((abs(q[0] - l) + abs(q[1] - l) + abs(q[2] - l)) >> 2);
}

__kernel void MP_calcPixelHDRlumrgb(MP_KERNEL_ARGS)
{
    const MP_Pixel px = MP_pixelOf(sizex, params);
    const MP_WeightShape shape = MP_readWeightShape(params);
    const MP_WeightRadius radius = MP_calcHDRWeightRadius(params);
    const float lum0 = MP_hdrLuminance(source + 3 * px.index, params);
    const int l0 = MP_luminanceValue(lum0);
    const float inverse = 1.0f / (lum0 + 0.001f);
    float s1 = 0.0f;
    float s0 = 0.0f;
    MP_WALK_WEIGHT_WINDOW(radius, px.x, px.Y, {
        __global const ushort *q = MP_SAMPLE_PIXEL;
        const int ln = MP_luminance14(q, params);
        const int k = MP_clampTableIndex(inverse * MP_chromaDeviation(q, ln));
        const float fd = (float)MP_clampIndex(abs(l0 - ln)) * MP_INV65535;
        const float omega = MP_spatialWeight(&radius, dy, dx) * (1.0f / (fd + 0.001f));
        s1 += omega * pow(4.0f * ((float)k * MP_INV65535), shape.edge);
        s0 += omega;
    })
    dest[px.index] = MP_encodeWeight(MP_dayNight(&shape, lum0) * (s1 / s0) * shape.gain);
}

// --- satlig: value and saturation ratio of red and green ------------------

// The value max(R, G) and the ratio min(R, G) / max(R, G).
inline float MP_redGreenValue(__global const ushort *q)
{
    return (float)max(q[0], q[1]) * MP_INV65535;
}

inline float MP_redGreenRatio(__global const ushort *q)
{
    const float v = MP_redGreenValue(q);
    return v > 0.0f ? (float)min(q[0], q[1]) * MP_INV65535 / v : 0.0f;
}

__kernel void MP_calcPixelHDRsatlig(MP_KERNEL_ARGS)
{
    const MP_Pixel px = MP_pixelOf(sizex, params);
    const MP_WeightShape shape = MP_readWeightShape(params);
    const MP_WeightRadius radius = MP_calcHDRWeightRadius(params);
    __global const ushort *own = source + 3 * px.index;
    const float lum0 = MP_hdrLuminance(own, params);
    const int j = MP_luminanceValue(lum0);
    const float v0 = MP_redGreenValue(own);
    const float q0 = MP_redGreenRatio(own);
    float s1 = 0.0f;
    float s0 = 0.0f;
    MP_WALK_WEIGHT_WINDOW(radius, px.x, px.Y, {
        __global const ushort *q = MP_SAMPLE_PIXEL;
        const int d = j - MP_luminance16383(q, params);
        const int kq = MP_tableIndex(fabs(MP_redGreenRatio(q) - q0) * 0.5f);
        const int kv = MP_tableIndex(fabs(MP_redGreenValue(q) - v0) * 0.5f);
        const float fd = (float)MP_clampIndex(abs(d)) * MP_INV65535;
        const float omega = MP_spatialWeight(&radius, dy, dx) * (1.0f / (fd + 0.001f));
        s1 += omega * (pow((float)kq * MP_INV65535, shape.edge) + pow((float)kv * MP_INV65535, shape.edge));
        s0 += omega;
    })
    const float v = MP_dayNight(&shape, lum0) * (s1 / s0) * shape.gain * 10.0f;
    dest[px.index] = MP_encodeWeight(sqrt(MP_clamp01(v)));
}

// --- per-pixel members: entropy, absolute distance, distance, colour mix --

// The table index of a pixel's 16383-weight luminance and its 0..1 value.
inline int MP_weightIndex(__global const ushort *q, STRUCTTYPE const Params *params)
{
    return MP_clampIndex(MP_luminance16383(q, params));
}

__kernel void MP_calcPixelFastHDRentropy(MP_KERNEL_ARGS)
{
    const MP_Pixel px = MP_pixelOf(sizex, params);
    const MP_WeightShape shape = MP_readWeightShape(params);
    const int j = MP_weightIndex(source + 3 * px.index, params);
    const float l = pow((0.999f * (float)j + 0.001f) * MP_INV65535, shape.gamma);
    const float e = -l * log2(l);
    // The day/night term compares d with the entropy, not the luminance.
    dest[px.index] = MP_encodeWeight(MP_dayNight(&shape, e) * e * shape.gain);
}

__kernel void MP_calcPixelFastHDRabsdist(MP_KERNEL_ARGS)
{
    const MP_Pixel px = MP_pixelOf(sizex, params);
    const MP_WeightShape shape = MP_readWeightShape(params);
    const float l = (float)MP_weightIndex(source + 3 * px.index, params) * MP_INV65535;
    const float q = 0.5f * shape.dayNight + 1.0f;
    // Row 5 is a plain scale here.
    dest[px.index] = MP_encodeWeight(MP_dayNight(&shape, l) * shape.gain * (fabs(q - l) * shape.gamma / q));
}

__kernel void MP_calcPixelFastHDRdistance(MP_KERNEL_ARGS)
{
    const MP_Pixel px = MP_pixelOf(sizex, params);
    const MP_WeightShape shape = MP_readWeightShape(params);
    const float l = pow((float)MP_weightIndex(source + 3 * px.index, params) * MP_INV65535, shape.gamma);
    const float v = pow(log2(2.0f - 2.0f * fabs(0.5f - l)), shape.edge);
    dest[px.index] = MP_encodeWeight(MP_dayNight(&shape, v) * v * shape.gain);
}

__kernel void MP_calcPixelFastHDRrgrbgb(MP_KERNEL_ARGS)
{
    const MP_Pixel px = MP_pixelOf(sizex, params);
    const MP_WeightShape shape = MP_readWeightShape(params);
    __global const ushort *q = source + 3 * px.index;
    const int r = q[0];
    const int g = q[1];
    const int b = q[2];
    const int c = MP_gammaLuminance14(q, params, shape.gamma);
    const long mix = ((long)abs(r - b) * MP_luminanceWeight14(params->lumg)
                      + (long)abs(r - g) * MP_luminanceWeight14(params->lumb)
                      + (long)abs(g - b) * MP_luminanceWeight14(params->lumr))
                     >> 14;
    const float f = (float)MP_clampIndex((int)min(mix, (long)65535)) * MP_INV65535;
    const float v = (1.0f - fabs(shape.dayNight - (float)c * MP_INV65535)) * pow(f, shape.edge) * shape.gain;
    dest[px.index] = MP_encodeWeight(v);
}

#endif

// ===========================================================================
// Focus-stacking kernels: the local sharpness as a 16-bit weight per pixel
// ===========================================================================

#ifdef CL_COMPILE_ALG_FOCUS

// The rows of a focus member's footprint around picture pixel (x, y): rows
// max(-r, -y)..min(r, h - 1 - y), in each the columns max(-l, -x)..min(l,
// w - 1 - x) with l from the record's table, every pixel. Every row calls
// ROW with first_ (its first column), n_ (its pixel count) and the picture
// row y_.
#define MP_WALK_FOOTPRINT_ROWS(r, x, y, ROW)                                                            \
    {                                                                                                    \
        const int r_ = clamp((r), 0, MP_MAX_KERNEL_HEIGHT);                                              \
        const int ylast_ = min(r_, params->height - 1 - (y));                                            \
        for (int dy_ = max(-r_, -(y)); dy_ <= ylast_; ++dy_) {                                           \
            const int l_ = clamp((int)params->lx[MP_MAX_KERNEL_HEIGHT + dy_], 0, MP_MAX_KERNEL_HEIGHT);   \
            const int first_ = (x) + max(-l_, -(x));                                                     \
            const int n_ = (x) + min(l_, params->width - 1 - (x)) - first_ + 1;                          \
            const int y_ = (y) + dy_;                                                                    \
            ROW                                                                                          \
        }                                                                                                \
    }

// The threshold of a member: the base divided by the megapixel count raised
// to exponent (above one megapixel only), then scaled by the sharpness.
inline float MP_focusThreshold(int width, int height, float base, float exponent, float sharpness)
{
    const float megapixels = (float)((long)width * height) / 1000000.0f;
    if (megapixels > 1.0f)
        base = base / pow(megapixels, exponent);
    if (sharpness > 0.75f)
        return base * ((0.75f - sharpness) * 1.8f + 1.0f);
    return base * ((0.75f - sharpness) * 3.5f + 1.0f);
}

// Radius, gain and threshold of a member (always of the whole picture).
typedef struct
{
    int radius;
    float gain;
    float threshold;
} MP_FocusRun;

inline MP_FocusRun MP_focusRunOf(STRUCTTYPE const Params *params, float base, float exponent)
{
    MP_FocusRun run;
    run.radius = MP_calcHDRWeightRadius(params).radius;
    run.gain = pow(2.0f * MP_getSliderValue(params, 2), 3.0f);
    run.threshold = MP_focusThreshold(params->width, params->height, base * MP_getSliderValue(params, 3), exponent,
                                      MP_getSliderValue(params, 0));
    return run;
}

inline ushort MP_focusWeight(const MP_FocusRun *run, float v)
{
    return MP_encodeWeight(v * run->gain - run->threshold);
}

// The pixel (x, y) of the picture, its neighbours clamped to the picture.
#define MP_FOCUS_PIXEL(x, y) (source + 3 * MP_bufferIndex(sizex, sizey, params, (x), (y)))

inline int MP_focusLum14(const uint sizex, const uint sizey, __global const ushort *source,
                         STRUCTTYPE const Params *params, int x, int y)
{
    return MP_luminance14(MP_FOCUS_PIXEL(x, y), params);
}

// The sharpness measures of the four gradient members at picture pixel (x, y).
#define MP_FOCUS_RGB 0
#define MP_FOCUS_VAR 1
#define MP_FOCUS_MSE 2
#define MP_FOCUS_MCE 3

inline float MP_focusEnergy(int member, const uint sizex, const uint sizey, __global const ushort *source,
                            STRUCTTYPE const Params *params, int x, int y)
{
    const int w = params->width;
    const int h = params->height;
    const int up = max(y - 1, 0);
    const int down = min(y + 1, h - 1);
    const int left = max(x - 1, 0);
    const int right = min(x + 1, w - 1);
    const int nx[4] = {x, x, left, right};
    const int ny[4] = {up, down, y, y};
    __global const ushort *c = MP_FOCUS_PIXEL(x, y);
    if (member == MP_FOCUS_RGB) {
        // Mean absolute channel step to the four edge neighbours, in integers.
        int sum = 0;
        for (int k = 0; k < 4; ++k) {
            __global const ushort *q = MP_FOCUS_PIXEL(nx[k], ny[k]);
            sum += abs((int)q[0] - (int)c[0]) + abs((int)q[1] - (int)c[1]) + abs((int)q[2] - (int)c[2]);
        }
        return (float)(sum / 12);
    }
    if (member == MP_FOCUS_VAR) {
        // Mean deviation of the five luminances from their mean, in integers.
        int l[5];
        l[0] = MP_luminance14(c, params);
        for (int k = 0; k < 4; ++k)
            l[k + 1] = MP_focusLum14(sizex, sizey, source, params, nx[k], ny[k]);
        const int mean = (l[0] + l[1] + l[2] + l[3] + l[4]) / 5;
        int deviation = 0;
        for (int k = 0; k < 5; ++k)
            deviation += abs(l[k] - mean);
        return (float)(deviation / 5);
    }
    if (member == MP_FOCUS_MSE) {
        // Sum of the squared channel steps to the four edge neighbours.
        float sum = 0.0f;
        for (int k = 0; k < 4; ++k) {
            __global const ushort *q = MP_FOCUS_PIXEL(nx[k], ny[k]);
            for (int ch = 0; ch < 3; ++ch) {
                const float d = (float)q[ch] - (float)c[ch];
                sum += d * d;
            }
        }
        return sum;
    }
    // Root of the weighted mean cubic contrast of the channel sums to the
    // eight neighbours, the edge neighbours counting twice.
    const float centre = (float)c[0] + (float)c[1] + (float)c[2];
    const int ex[8] = {x, x, left, right, left, right, left, right};
    const int ey[8] = {up, down, y, y, up, up, down, down};
    float sum = 0.0f;
    for (int k = 0; k < 8; ++k) {
        __global const ushort *q = MP_FOCUS_PIXEL(ex[k], ey[k]);
        const float sigma = (float)q[0] + (float)q[1] + (float)q[2];
        const float d = fabs(sigma - centre) * MP_INV65535 * 0.33333f;
        sum += (k < 4 ? 2.0f : 1.0f) * d * d * d;
    }
    return sqrt(sum / 12.0f);
}

// The energy summed over the footprint of (x, y) as the CPU sums its plane:
// four values at a time (each group added left to right) while four or
// more of the row remain, then one at a time.
inline float MP_focusFootprintSum(int member, const uint sizex, const uint sizey, __global const ushort *source,
                                  STRUCTTYPE const Params *params, int radius, int x, int y, int *count)
{
    float sum = 0.0f;
    int n = 0;
    MP_WALK_FOOTPRINT_ROWS(radius, x, y, {
        int i = first_;
        int rest = n_;
        for (; rest >= 4; rest -= 4, i += 4)
            sum += MP_focusEnergy(member, sizex, sizey, source, params, i, y_)
                   + MP_focusEnergy(member, sizex, sizey, source, params, i + 1, y_)
                   + MP_focusEnergy(member, sizex, sizey, source, params, i + 2, y_)
                   + MP_focusEnergy(member, sizex, sizey, source, params, i + 3, y_);
        for (; rest > 0; --rest, ++i)
            sum += MP_focusEnergy(member, sizex, sizey, source, params, i, y_);
        n += n_;
    })
    *count = n;
    return sum;
}

inline float MP_focusInverseLuminance(__global const ushort *q, STRUCTTYPE const Params *params)
{
    return 1.0f / (MP_hdrLuminance(q, params) + 0.001f);
}

// The members that sum an energy plane.
inline void MP_focusEnergyPixel(int member, float base, float exponent, const uint sizex, const uint sizey,
                                __global const ushort *source, __global ushort *dest,
                                STRUCTTYPE const Params *params)
{
    const MP_Pixel px = MP_pixelOf(sizex, params);
    const MP_FocusRun run = MP_focusRunOf(params, base, exponent);
    int count = 0;
    const float sum = MP_focusFootprintSum(member, sizex, sizey, source, params, run.radius, px.x, px.Y, &count);
    __global const ushort *own = source + 3 * px.index;
    float v;
    if (member == MP_FOCUS_RGB)
        v = MP_focusInverseLuminance(own, params) * 0.3333f * (12.0f * sum) * MP_INV65535 / (4.0f * (float)count);
    else if (member == MP_FOCUS_VAR)
        v = MP_focusInverseLuminance(own, params) * (5.0f * sum) * MP_INV65535 / (5.0f * (float)count);
    else if (member == MP_FOCUS_MSE)
        v = sqrt(sum * MP_INV65535 * MP_INV65535) / (float)count;
    else
        v = sum / (float)count;
    dest[px.index] = MP_focusWeight(&run, v);
}

// --- lin: distance of the luminance from the footprint mean ---------------

__kernel void MP_calcPixelHDRfocusstacklin(MP_KERNEL_ARGS)
{
    const MP_Pixel px = MP_pixelOf(sizex, params);
    const MP_FocusRun run = MP_focusRunOf(params, 0.13f, 0.0f);
    const long centre = MP_luminance14(source + 3 * px.index, params);
    long sum = 0;
    int count = 0;
    MP_WALK_FOOTPRINT_ROWS(run.radius, px.x, px.Y, {
        for (int k = 0; k < n_; ++k)
            sum += MP_focusLum14(sizex, sizey, source, params, first_ + k, y_);
        count += n_;
    })
    const long distance = centre * count - sum;
    const float v = (float)(distance < 0 ? -distance : distance) * (MP_INV65535 / (float)count);
    dest[px.index] = MP_focusWeight(&run, v);
}

// --- lum: mean luminance distance between the pixel and its footprint -----

__kernel void MP_calcPixelHDRfocusstacklum(MP_KERNEL_ARGS)
{
    const MP_Pixel px = MP_pixelOf(sizex, params);
    const MP_FocusRun run = MP_focusRunOf(params, 0.29f, 0.01f);
    const int centre = MP_luminance14(source + 3 * px.index, params);
    float total = 0.0f;
    int count = 0;
    MP_WALK_FOOTPRINT_ROWS(run.radius, px.x, px.Y, {
        long rowSum = 0;
        for (int k = 0; k < n_; ++k)
            rowSum += abs(centre - MP_focusLum14(sizex, sizey, source, params, first_ + k, y_));
        total += (float)rowSum;
        count += n_;
    })
    dest[px.index] = MP_focusWeight(&run, MP_INV65535 / (float)count * total);
}

__kernel void MP_calcPixelHDRfocusstackrgb(MP_KERNEL_ARGS)
{
    MP_focusEnergyPixel(MP_FOCUS_RGB, 0.32f, 0.05f, sizex, sizey, source, dest, params);
}

__kernel void MP_calcPixelHDRfocusstackvar(MP_KERNEL_ARGS)
{
    MP_focusEnergyPixel(MP_FOCUS_VAR, 0.2f, 0.05f, sizex, sizey, source, dest, params);
}

__kernel void MP_calcPixelHDRfocusstackmse(MP_KERNEL_ARGS)
{
    MP_focusEnergyPixel(MP_FOCUS_MSE, 0.05f, 0.45f, sizex, sizey, source, dest, params);
}

__kernel void MP_calcPixelHDRfocusstackmce(MP_KERNEL_ARGS)
{
    MP_focusEnergyPixel(MP_FOCUS_MCE, 0.006f, 0.11f, sizex, sizey, source, dest, params);
}

#endif

// ===========================================================================
// Tone-mapping kernels: each pixel against a bilateral statistic of its
// neighbourhood, then light compression, detail stage, mask curve, layer and
// masks
// ===========================================================================

#ifdef CL_COMPILE_ALG_TONEMAPPING

// The slider rows of every tone mapper.
#define MP_TM_ROW_RADIUS 0
#define MP_TM_ROW_STRENGTH 1
#define MP_TM_ROW_LIGHTCOMPRESSION 2
#define MP_TM_ROW_MACRO 3
#define MP_TM_ROW_MICRO 4
#define MP_TM_CURVE_ROW 5
#define MP_TM_LAYER_ROW 6
#define MP_TM_GEOMETRY_ROW 7

// ---------------------------------------------------------------------------
// The tone-compression functions
// ---------------------------------------------------------------------------

// Light compression of bright pixels: pixels with lum0 above 1 - v move
// linearly towards ch^q as lum0 approaches 1, q = c 0.999 + 1 + 0.001 taken
// at the channel's table index.
inline void MP_calcTMtonecompression(const float *c0, float lum0, float lightcompression, float *out)
{
    const float v = lightcompression * 0.99f + 0.01f;
    const float d = lum0 - (1.0f - v);
    const float q = lightcompression * 0.999f + 1.0f + 0.001f;
    const float u = d / v;
    const float rest = 1.0f - u;
    for (int i = 0; i < 3; ++i)
        out[i] = d > 0.0f ? u * pow((float)MP_tableIndex(c0[i]) * MP_INV65535, q) + rest * c0[i] : c0[i];
}

// The luminance of ce limited to 0..1 (NaN gives 0).
inline float MP_calcTMlumClamped(const float *ce, STRUCTTYPE const Params *params)
{
    float lume = ce[0] * params->lumr + ce[1] * params->lumg + ce[2] * params->lumb;
    lume = lume > 0.0f ? lume : 0.0f;
    return lume < 1.0f ? lume : 1.0f;
}

// Bright results pulled towards c0 by up to the share l: the k of the
// damping.
inline float MP_calcTMdampbrightness(const float *ce, STRUCTTYPE const Params *params, float l)
{
    return 1.0f - l * MP_calcTMlumClamped(ce, params);
}

// (e^3)^2 with e = (0.5 - lum0) 2: 1 at black and white, 0 at mid grey.
inline float MP_calcTMdarkcompression(float lum0)
{
    const float e = (0.5f - lum0) * 2.0f;
    const float e3 = e * e * e;
    return e3 * e3;
}

// 1 / |c|, 0 for a colour of length 0 or not finite.
inline float MP_calcTMinverseLength(const float *c)
{
    const float len = sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    return len > 0.0f && len < INFINITY ? 1.0f / len : 0.0f;
}

// Damping, macro and micro detail and the fall-back to c0 near black and
// white in one pass.
inline void MP_calcTMdampdetdark(const float *c0, float *ce, STRUCTTYPE const Params *params, float l,
                                 float detailvalue, float detail, float microdetail, float lum0)
{
    const float k = MP_calcTMdampbrightness(ce, params, l);
    const float n = MP_calcTMinverseLength(ce);
    const float g = microdetail * (1.0f + MP_TM_MIKRO_MUL * n * detailvalue)
                    + (1.0f - microdetail) * (1.0f + MP_TM_MAKRO_MUL * detailvalue);
    const float e6 = MP_calcTMdarkcompression(lum0);
    const float f = ((1.0f - detail) + detail * g) * (1.0f - e6);
    const float a = (1.0f - k) * f + e6;
    const float b = k * f;
    for (int i = 0; i < 3; ++i)
        ce[i] = c0[i] * a + ce[i] * b;
}

// ---------------------------------------------------------------------------
// The neighbourhood sums
// ---------------------------------------------------------------------------

// Which sums a member needs, and its detail response.
#define MP_TM_SUM_S 1  // sum of Ls w
#define MP_TM_SUM_A 2  // sum of |d| w
#define MP_TM_SUM_D 4  // sum of d w
#define MP_TM_COLOUR 8 // the weighted colours (TMmeandiff), its detail response sqrt(i / 65535)

// The sums in double, as the CPU keeps them.
typedef struct
{
    double W;
    double S;
    double A;
    double D;
    double T;
    double colour[3];
} MP_TMSums;

// The means of the sums, each rounded once to float.
typedef struct
{
    float m; // weighted mean luminance
    float a; // mean absolute difference
    float g; // mean signed difference
    float t; // detail value
    float ca[3];
} MP_TMMeans;

// The radius, loop step and spatial weight scale of a tone mapper: Gaussian
// exp(-d^2 / (2 r^2)) or the flat 1 / r^2 window.
typedef struct
{
    int radius;
    int loopstep;
    float scale;
} MP_TMWindow;

inline MP_TMWindow MP_tmWindowOf(STRUCTTYPE const Params *params, bool gauss)
{
    MP_TMWindow w;
    const int raw = MP_calcRawKernelRadius(MP_MAX_TM_KERNELSIZE, params);
    w.loopstep = MP_calcLoopstep(params->loopstep, raw, params);
    w.radius = raw - raw % w.loopstep;
    if (w.radius < 1)
        w.radius = 1;
    w.scale = gauss ? 65535.0f / (float)(2 * w.radius * w.radius) : 1.0f / (float)(w.radius * w.radius);
    return w;
}

// The sums of pixel (x, y) of 14-bit luminance L over its window, walked as
// the CPU walks it: each sample weighed by its spatial weight and by
// 1 / (|d| / 65535 + 0.001), d = L - Ls.
inline MP_TMSums MP_tmSums(const uint sizex, const uint sizey, __global const ushort *source,
                           STRUCTTYPE const Params *params, const MP_TMWindow *window, int x, int y, int L,
                           int sums)
{
    MP_TMSums s;
    s.W = 0.0;
    s.S = 0.0;
    s.A = 0.0;
    s.D = 0.0;
    s.T = 0.0;
    s.colour[0] = 0.01;
    s.colour[1] = 0.01;
    s.colour[2] = 0.01;
    MP_WALK_NEIGHBOURHOOD(x, y, window->radius, window->loopstep, params->panoramamode != 0, {
        const int Ls = MP_luminance14(q, params);
        const int d = L - Ls;
        const int ad = min(d < 0 ? -d : d, 65535);
        const float w = MP_gaussWeight(kx, ky, window->scale) * (1.0f / ((float)ad * MP_INV65535 + MP_EPSILON));
        s.W += w;
        if (sums & MP_TM_SUM_S)
            s.S += (double)Ls * w;
        if (sums & MP_TM_SUM_A)
            s.A += (double)ad * w;
        if (sums & MP_TM_SUM_D)
            s.D += (double)d * w;
        const float detail = (sums & MP_TM_COLOUR) ? sqrt((float)ad / 65535.0f) : sqrt((float)ad * MP_INV65535);
        s.T += (double)((d > 0 ? w : -w) * detail);
        if (sums & MP_TM_COLOUR) {
            s.colour[0] += (double)q[0] * w;
            s.colour[1] += (double)q[1] * w;
            s.colour[2] += (double)q[2] * w;
        }
    })
    return s;
}

inline MP_TMMeans MP_tmMeansOf(const MP_TMSums *s)
{
    MP_TMMeans mn;
    const double inv = 1.0 / s->W;
    mn.m = (float)(s->S * inv) * MP_INV65535;
    mn.a = (float)(s->A * inv) * MP_INV65535;
    mn.g = (float)(s->D * inv) * MP_INV65535;
    mn.t = (float)(s->T / s->W);
    for (int i = 0; i < 3; ++i)
        mn.ca[i] = (float)(s->colour[i] * inv) * MP_INV65535;
    return mn;
}

// ---------------------------------------------------------------------------
// The members' tone curves
// ---------------------------------------------------------------------------

#define MP_TM_FATTAL 0
#define MP_TM_INTENSE 1
#define MP_TM_CONSTGRADLUM 2
#define MP_TM_GRADLUM 3
#define MP_TM_LUMMEANGRAD 4
#define MP_TM_MEANEXP 5
#define MP_TM_MEANLIN 6
#define MP_TM_MEANLOG 7
#define MP_TM_SIGMOID 8
#define MP_TM_MEANDIFF 9

// log2(1 + i / 65535) as the engine's table holds it (0.001 where it is not
// above 0).
inline float MP_tmLog2Entry(int i)
{
    const float l = log(1.0f + (float)i / 65535.0f) / log(2.0f);
    return l > 0.0f ? l : 0.001f;
}

inline float MP_tmLengthSquared(const float *c)
{
    return c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
}

// The tone curve ce of member op from the light-compressed colour c0b.
inline void MP_tmCurve(int op, float s, const float *c0b, float lum0, int L, const MP_TMSums *sums,
                       const MP_TMMeans *mn, float *ce)
{
    switch (op) {
    case MP_TM_FATTAL: {
        const float k = mn->m > 0.0f ? (s / mn->m) * pow((1.0f / s) * mn->m, mn->a + 0.05f) : 0.0f;
        for (int i = 0; i < 3; ++i)
            ce[i] = c0b[i] * (k * s + (1.0f - s));
        return;
    }
    case MP_TM_INTENSE: {
        const float e = lum0 > 0.0f ? 1.5f * (0.4f * s + 0.1f) / lum0 : 0.0f;
        const float p = fmax(0.001f, 1.0f - 0.25f * s - mn->t);
        for (int i = 0; i < 3; ++i)
            ce[i] = pow(e * c0b[i], p);
        return;
    }
    case MP_TM_CONSTGRADLUM: {
        const float P = sqrt(sqrt(mn->a));
        const float Q = 0.75f * (1.0f - P) / (mn->m + 0.01f);
        for (int i = 0; i < 3; ++i)
            ce[i] = c0b[i] * (1.0f - s) + (c0b[i] * P + c0b[i] * Q) * s;
        return;
    }
    case MP_TM_GRADLUM: {
        const float u = 0.99f * s;
        const float Q = 1.0f / (lum0 + 0.01f);
        const float v = Q * mn->m * mn->a;
        const float len = sqrt(MP_tmLengthSquared(c0b) + MP_EPSILON);
        for (int i = 0; i < 3; ++i) {
            const float ch = c0b[i];
            ce[i] = (ch * (1.0f - u) + 0.75f * ch * Q * u) * (1.0f - v) + ch * v / len;
        }
        return;
    }
    case MP_TM_LUMMEANGRAD: {
        const float e = 1.0f - 0.5f * s;
        const float base = 1.0f / (mn->m + 0.01f);
        const float H = mn->g >= 0.0f ? base + pow(mn->g, e) : base - pow(-mn->g, e);
        for (int i = 0; i < 3; ++i)
            ce[i] = c0b[i] * (1.0f - s) + c0b[i] * s * H;
        return;
    }
    case MP_TM_MEANEXP: {
        const float u = 0.999f * s;
        const float k = mn->m > 0.0f ? pow((lum0 + u) * 0.5f / mn->m, 1.5f * u) : 1.0f;
        for (int i = 0; i < 3; ++i)
            ce[i] = c0b[i] * k;
        return;
    }
    case MP_TM_MEANLIN: {
        const float v = clamp(mn->m - mn->t, 0.0f, 1.0f);
        const float len = sqrt(MP_tmLengthSquared(c0b) + MP_EPSILON);
        const float k = s * (lum0 + 1.0f) / ((1.0f + v) * len) + (1.0f - s);
        for (int i = 0; i < 3; ++i)
            ce[i] = c0b[i] * k;
        return;
    }
    case MP_TM_MEANLOG: {
        const float u = 0.999f * s;
        const float B = pow(MP_tmLog2Entry(MP_tableIndex(u)), u);
        const float k = B * (1.0f / pow(MP_tmLog2Entry(MP_tableIndex(mn->m)), u));
        for (int i = 0; i < 3; ++i)
            ce[i] = c0b[i] * k;
        return;
    }
    case MP_TM_SIGMOID: {
        const float f = (float)(16.0 * sums->D / (65535.0 * sums->W));
        const float q = exp(-4.0f * (2.0f * MP_tmLog2Entry(L & 0xFFFF) - 1.0f));
        const float v = 1.0f / (q * exp(f) + 1.0f);
        const float K = lum0 / v;
        const float n = 1.0f / sqrt(MP_tmLengthSquared(c0b) + MP_EPSILON);
        for (int i = 0; i < 3; ++i) {
            const float l = c0b[i];
            ce[i] = l * (1.0f - s) + (l + l * n) * s * 0.5f * K;
        }
        return;
    }
    default: {
        const float len = sqrt(MP_tmLengthSquared(mn->ca) + MP_EPSILON);
        const float lum = lum0 + 0.001f;
        const float mean = mn->m + 0.001f;
        for (int i = 0; i < 3; ++i)
            ce[i] = c0b[i] * (1.0f - s) + mn->ca[i] * lum / mean * s / len;
        return;
    }
    }
}

// One pixel of member op: masks, sums, tone curve, detail stage, mask
// curve, layer and masks. A pixel whose window holds no sample keeps its
// colour.
inline void MP_tmPixel(int op, bool gauss, float damping, const uint sizex, const uint sizey,
                       __global const ushort *source, __global ushort *dest, STRUCTTYPE const Params *params)
{
    const MP_Pixel px = MP_pixelOf(sizex, params);
    __global const ushort *src = source + 3 * px.index;
    __global ushort *dst = dest + 3 * px.index;
    float c0[3];
    MP_readPixel(src, c0);
    float opacity = 1.0f;
    if (MP_geometrySetCount(params, MP_TM_GEOMETRY_ROW) != 0) {
        opacity = MP_calcGeometryMethodOpacity(px.x, px.Y, params->width, params->height, MP_TM_GEOMETRY_ROW,
                                               params);
        if (opacity <= 0.0f) {
            MP_writePixel(dst, c0);
            return;
        }
    }
    const float lum0 = params->lumr * c0[0] + params->lumg * c0[1] + params->lumb * c0[2];
    const int L = MP_luminanceValue(lum0);
    const MP_TMWindow window = MP_tmWindowOf(params, gauss);
    int sums = MP_TM_SUM_S | MP_TM_SUM_A | MP_TM_SUM_D;
    if (op == MP_TM_MEANDIFF)
        sums = MP_TM_SUM_S | MP_TM_COLOUR;
    const MP_TMSums s = MP_tmSums(sizex, sizey, source, params, &window, px.x, px.Y, L, sums);
    if (!(s.W > 0.0)) {
        dst[0] = src[0];
        dst[1] = src[1];
        dst[2] = src[2];
        return;
    }
    const MP_TMMeans mn = MP_tmMeansOf(&s);
    const float strength = op == MP_TM_MEANDIFF ? MP_getSliderValue(params, MP_TM_ROW_STRENGTH) * 0.99f + 0.01f
                                                : MP_getSliderValue(params, MP_TM_ROW_STRENGTH) + 0.001f;
    float c0b[3];
    MP_calcTMtonecompression(c0, lum0, MP_getSliderValue(params, MP_TM_ROW_LIGHTCOMPRESSION), c0b);
    float ce[3];
    MP_tmCurve(op, strength, c0b, lum0, L, &s, &mn, ce);
    MP_calcTMdampdetdark(c0b, ce, params, damping, mn.t, MP_getSliderValue(params, MP_TM_ROW_MACRO),
                         MP_getSliderValue(params, MP_TM_ROW_MICRO), lum0);
    const float v = MP_splineEntry(L & 0xFFFF, params);
    for (int i = 0; i < 3; ++i)
        ce[i] = c0[i] * (1.0f - v) + ce[i] * v;
    const MP_Layer layer = MP_getLayerSettings(params, MP_TM_LAYER_ROW);
    float out[3];
    MP_calcLayerMethodOpacity(layer.mode, c0, ce, layer.opacity, out);
    if (opacity < 1.0f)
        MP_calcGeometryMethodBlend(c0, out, opacity, out);
    MP_writePixel(dst, out);
}

__kernel void MP_calcPixelTMfattal(MP_KERNEL_ARGS)
{
    MP_tmPixel(MP_TM_FATTAL, false, 0.9f, sizex, sizey, source, dest, params);
}

__kernel void MP_calcPixelTMintense(MP_KERNEL_ARGS)
{
    MP_tmPixel(MP_TM_INTENSE, false, 0.9f, sizex, sizey, source, dest, params);
}

__kernel void MP_calcPixelTMconstgradlum(MP_KERNEL_ARGS)
{
    MP_tmPixel(MP_TM_CONSTGRADLUM, false, 0.8f, sizex, sizey, source, dest, params);
}

__kernel void MP_calcPixelTMgradlum(MP_KERNEL_ARGS)
{
    MP_tmPixel(MP_TM_GRADLUM, false, 0.8f, sizex, sizey, source, dest, params);
}

__kernel void MP_calcPixelTMlummeangrad(MP_KERNEL_ARGS)
{
    MP_tmPixel(MP_TM_LUMMEANGRAD, false, 0.8f, sizex, sizey, source, dest, params);
}

__kernel void MP_calcPixelTMsigmoid(MP_KERNEL_ARGS)
{
    MP_tmPixel(MP_TM_SIGMOID, false, 0.8f, sizex, sizey, source, dest, params);
}

__kernel void MP_calcPixelTMmeanexp(MP_KERNEL_ARGS)
{
    MP_tmPixel(MP_TM_MEANEXP, true, 0.8f, sizex, sizey, source, dest, params);
}

__kernel void MP_calcPixelTMmeanlin(MP_KERNEL_ARGS)
{
    MP_tmPixel(MP_TM_MEANLIN, true, 0.8f, sizex, sizey, source, dest, params);
}

__kernel void MP_calcPixelTMmeanlog(MP_KERNEL_ARGS)
{
    MP_tmPixel(MP_TM_MEANLOG, true, 0.8f, sizex, sizey, source, dest, params);
}

__kernel void MP_calcPixelTMmeandiff(MP_KERNEL_ARGS)
{
    MP_tmPixel(MP_TM_MEANDIFF, true, 0.8f, sizex, sizey, source, dest, params);
}

#endif
