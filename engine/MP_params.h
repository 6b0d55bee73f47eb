#pragma once
// The kernel parameter record. The device kernels declare the same record and
// receive it byte for byte, so its layout is a binary format: every offset and
// the size are pinned below.

#include <cstddef>
#include <cstdint>
#include <cstring>

constexpr int MP_MAX_PARAMETER = 10;       // rows of p
constexpr int MP_MAX_PARAMETERSETS = 256;  // floats per row
constexpr int MP_MAX_GEOMETRYSETS = 32;    // geometry sets of a geometry row
constexpr int MP_MAX_KERNEL_HEIGHT = 500;  // half size of lx and of localexp
constexpr int MP_SPLINE_COEFFICIENTS = 7;  // index 0 is never read
constexpr int MP_GEOMETRY_SET_FLOATS = 8;  // floats of one geometry set
constexpr int MP_LX_SIZE = 2 * MP_MAX_KERNEL_HEIGHT + 1;

struct MP_Params
{
    int32_t loopstep;                 // base loop step: 1 best .. 4 low quality
    float lumr;                       // luminance weights
    float lumg;
    float lumb;
    float lummin;                     // luminance range of the picture, 0..1
    float lummax;
    float previewscalingfactor;       // worked size relative to the full picture
    float kernel_exponent;            // superquadric window exponent
    float anim_count;
    float gpu_loopstep_mulitplier;    // loop-step divisor on devices
    float cpu_loopstep_mulitplier;    // loop-step divisor on the CPU
    float unit_kernel_multiplier;     // factor on every kernel radius
    int32_t panoramamode;             // 1: rows wrap horizontally
    int32_t geometry_needed;          // active geometry sets; 0 = no mask
    int32_t geometry_addidx[MP_MAX_GEOMETRYSETS];
    int32_t geometry_addam;
    int32_t geometry_subidx[MP_MAX_GEOMETRYSETS];
    int32_t geometry_subam;
    int32_t width;
    int32_t height;
    int32_t y_offset;                 // first picture row of a device stripe
    float a[MP_SPLINE_COEFFICIENTS];  // spline coefficients per segment
    float b[MP_SPLINE_COEFFICIENTS];
    float c[MP_SPLINE_COEFFICIENTS];
    float d[MP_SPLINE_COEFFICIENTS];
    float xp[MP_SPLINE_COEFFICIENTS]; // left knot of each segment
    float p[MP_MAX_PARAMETER][MP_MAX_PARAMETERSETS];
    int16_t lx[MP_LX_SIZE];           // window half width for row offset dy at 500 + dy
    int16_t lx_padding;
    int32_t depthmapwidth;            // no kernel reads the depth-map fields
    int32_t depthmapheight;
    int32_t depthmap_padding;         // keeps the pointer 8-byte aligned
    void *depthmap;
};

// Every caller starts from a cleared record: MP_Params record{} or this.
inline void MP_ClearParams(MP_Params *params)
{
    std::memset(params, 0, sizeof(MP_Params));
}

static_assert(sizeof(void *) == 8, "the record layout assumes 64-bit pointers");
static_assert(offsetof(MP_Params, loopstep) == 0);
static_assert(offsetof(MP_Params, lumr) == 4);
static_assert(offsetof(MP_Params, lumg) == 8);
static_assert(offsetof(MP_Params, lumb) == 12);
static_assert(offsetof(MP_Params, lummin) == 16);
static_assert(offsetof(MP_Params, lummax) == 20);
static_assert(offsetof(MP_Params, previewscalingfactor) == 24);
static_assert(offsetof(MP_Params, kernel_exponent) == 28);
static_assert(offsetof(MP_Params, anim_count) == 32);
static_assert(offsetof(MP_Params, gpu_loopstep_mulitplier) == 36);
static_assert(offsetof(MP_Params, cpu_loopstep_mulitplier) == 40);
static_assert(offsetof(MP_Params, unit_kernel_multiplier) == 44);
static_assert(offsetof(MP_Params, panoramamode) == 48);
static_assert(offsetof(MP_Params, geometry_needed) == 52);
static_assert(offsetof(MP_Params, geometry_addidx) == 56);
static_assert(offsetof(MP_Params, geometry_addam) == 184);
static_assert(offsetof(MP_Params, geometry_subidx) == 188);
static_assert(offsetof(MP_Params, geometry_subam) == 316);
static_assert(offsetof(MP_Params, width) == 320);
static_assert(offsetof(MP_Params, height) == 324);
static_assert(offsetof(MP_Params, y_offset) == 328);
static_assert(offsetof(MP_Params, a) == 332);
static_assert(offsetof(MP_Params, b) == 360);
static_assert(offsetof(MP_Params, c) == 388);
static_assert(offsetof(MP_Params, d) == 416);
static_assert(offsetof(MP_Params, xp) == 444);
static_assert(offsetof(MP_Params, p) == 472);
static_assert(offsetof(MP_Params, p[1][0]) == 472 + 1024);
static_assert(offsetof(MP_Params, p[9][255]) == 472 + 1024 * 9 + 4 * 255);
static_assert(offsetof(MP_Params, lx) == 10712);
static_assert(offsetof(MP_Params, lx[MP_MAX_KERNEL_HEIGHT]) == 10712 + 1000);
static_assert(offsetof(MP_Params, lx_padding) == 12714);
static_assert(offsetof(MP_Params, depthmapwidth) == 12716);
static_assert(offsetof(MP_Params, depthmapheight) == 12720);
static_assert(offsetof(MP_Params, depthmap_padding) == 12724);
static_assert(offsetof(MP_Params, depthmap) == 12728);
static_assert(sizeof(MP_Params) == 12736);
static_assert(alignof(MP_Params) == 8);
