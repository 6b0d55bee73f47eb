/*
 * Declares the kernel registry, its dispatcher, the property queries and the kernel entries that
 * the registry table in MP_calccl.cpp points at. A caller resolves a name once to a const
 * MP_KernelInfo row with MP_kernelRow, which never returns null. It then runs that row through
 * MP_executeKernelRow or asks the row-based property functions. A run first stores the progress
 * values in _category, _progressstart and _progressdelta, then refuses null buffers and broken
 * byte widths with -2, and only then calls the row's entry. The MP_UI_ functions repeat the name
 * lookup on every call. Rows are read-only; the mutable state they reach is the forceCPU_ globals
 * behind each calibrated row's forceCpu pointer, plus the one test kernel set by MP_setTestKernel.
 */
#pragma once
// The kernel registry, the dispatcher and the kernel property tables. Kernels
// are addressed by name ("MP_calcPixel" + operator name) everywhere above the
// engine; the registry holds one row per name with the kernel's entry and all
// its properties. A run resolves the name to its row once and works from the
// row. Names match exactly: an incomplete or unknown name runs nothing and
// gets the answers of an unknown kernel.

#include "engine/MP_params.h"

#include <cstddef>
#include <cstdint>

// A kernel entry: picture size, source and destination (the same buffer for
// in-place runs), bytes per pixel in and out, and the record. Result 0 done,
// -1 a needed buffer was missing (picture untouched).
using MP_KernelEntry = int32_t (*)(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                   int32_t inBPP, int32_t outBPP, MP_Params *params);

// ---------------------------------------------------------------------------
// The registry: one row per kernel name with its entry and all its properties
// ---------------------------------------------------------------------------

// Whether the parameters of a kernel are neutral (the kernel would be a no-op).
using MP_KernelIsNeutral = bool (*)(const MP_Params *params);

// How the neighbourhood half size follows from the record (p0 = p[0][0]
// clamped to 0..1, psf = previewscalingfactor).
enum class MP_KernelSizeRule : uint8_t
{
    // Ignores the record entirely: a row with size 3 answers a half size of 3 for every p and
    // every preview scale.
    Fixed,          // size
    // Worked example: size 20, p[0][0] = 0.5 and psf 2 give (20 x 0.5) x 2 = 20. A p[0][0] of 1.7
    // is clamped to 1 first, giving 40, and a negative one is clamped to 0, giving 0.
    SliderTimesPsf, // (size x p0) x psf
    // Follows only the preview scale: size 10 gives 5 at psf 0.5 and 10 at psf 1, whatever the
    // slider holds.
    FixedTimesPsf,  // size x psf
    // Uses p[0][0] without the 0..1 clamp and without psf, so a value of 12 means 12 pixels at
    // every preview scale; the by-name answer is still documented to stay within 0..500.
    RawSlider,      // p[0][0] itself, in pixels
};

// Single-bit flags ORed into MP_KernelInfo::flags, so one row can carry several at once:
// MP_KERNEL_FULL_SIZE | MP_KERNEL_NO_SCALING is 8 | 16 = 24. Only bits 0..6 are used, well inside
// the uint16_t underlying type that the flags field shares.
enum MP_KernelFlags : uint16_t
{
    MP_KERNEL_TONEMAPPING = 1 << 0,
    MP_KERNEL_FOCUSSTACKING = 1 << 1,
    // The size of each such work call is the answer of MP_kernelMaxPixelPerKernel for the row and
    // record.
    MP_KERNEL_SLOW_GPU = 1 << 2,   // one small work call at a time on devices
    // Such a kernel is handed the whole picture in one call, so the width and height it receives
    // are the picture's own.
    MP_KERNEL_FULL_SIZE = 1 << 3,  // whole picture, never stripes
    MP_KERNEL_NO_SCALING = 1 << 4, // ignores the calculation quality
    MP_KERNEL_ALWAYS_CPU = 1 << 5,
    // Such rows have a null entry and are not among the first MP_dispatchableKernelCount() rows of
    // MP_kernelInfoTable. MP_findKernelInfo still finds them, so their property answers work while
    // a run of them executes nothing.
    MP_KERNEL_NO_CPU_ENTRY = 1 << 6, // catalogue kernel that only has table answers
};

// One registry row, written in MP_calccl.cpp with designated initialisers; a
// field left out keeps the value below (no entry, size 0, no rows, no flags).
struct MP_KernelInfo
{
    // The exact key of MP_findKernelInfo and MP_kernelRow: "MP_calcPixel" alone or a name with
    // different case matches no row. A lookup yields one row, so a second row under the same name
    // could never be reached by name.
    const char *name = "";                 // complete kernel name
    // A run of a row whose entry is null calls nothing, and MP_UI_executeKernel returns 0 for it
    // rather than an error.
    MP_KernelEntry entry = nullptr;        // null while the kernel is not built
    int8_t family = 0;                     // subsystem that holds the entry: 3, 5, 9, 10, 11
    // Together with size this yields the half size that MP_kernelSize computes; the default Fixed
    // with size 0 answers 0.
    MP_KernelSizeRule sizeRule = MP_KernelSizeRule::Fixed;
    float size = 0.0f;                     // the number of the size rule
    // Stored as int8_t, so a row index is 0..127. MP_UI_getKernelGeometryIndex widens it to
    // int32_t and passes -1 through unchanged for a row without geometry.
    int8_t geometryRow = -1;               // row of p with the geometry sets, -1 for none
    // Answered by name through MP_UI_getKernelSplineIndex, with the same -1 for none.
    int8_t splineRow = -1;                 // row of p with the curve, -1 for none
    // No by-name query is declared for this row; a family's entry reads it from its own row
    // through MP_kernelRowOf.
    int8_t layerRow = -1;                  // row of p with blend mode and opacity, -1 for none
    // Holds MP_KernelFlags bits; MP_kernelHasFlag masks this field, so a row that leaves it out
    // has no flag set.
    uint16_t flags = 0;                    // MP_KernelFlags
    // Points at one of the forceCPU_ globals declared below. The registry hands out const rows,
    // but the int32_t behind the pointer is not const, so a value the calibration writes there is
    // seen by every later MP_kernelForcesCPU call on that row without the table changing.
    int32_t *forceCpu = nullptr;           // stored CPU flag of a calibrated kernel
    // Feeds MP_kernelIsNeutral and MP_UI_isKernelExecutionNeeded. The latter answers 0 exactly
    // when the record is neutral, so a caller can skip the whole run.
    MP_KernelIsNeutral isNeutral = nullptr; // skip rule, null for none
    // Buffers are uint16_t, so 6 bytes is three 16-bit values per pixel.
    // MP_kernelCallKeepsContract requires inBPP >= inBytes, so a default row accepts inBPP 6 or 8
    // but returns -2 for inBPP 4. With 0, any inBPP passes because nothing is read.
    uint8_t inBytes = 6;                   // bytes per pixel the entry reads (0: no source)
    // Checked the same way against outBPP: a weight-map row with 2 accepts any outBPP from 2 up,
    // while a default row refuses outBPP 2 with -2 before its entry is called.
    uint8_t outBytes = 6;                  // bytes per pixel the entry writes (2: a weight map)
};

// The registry row of exactly this name, or null. Covers the 169 dispatchable
// kernels and the catalogue kernels without a CPU entry.
const MP_KernelInfo *MP_findKernelInfo(const char *name);
// The row a run of this name works from: its registry row, the test kernel's
// row, or the row of an unknown kernel (no entry, the answers below for an
// unknown name). One lookup; never null.
const MP_KernelInfo &MP_kernelRow(const char *name);
// The registry row whose entry is entry (an unknown kernel's row for none).
const MP_KernelInfo &MP_kernelRowOfEntry(MP_KernelEntry entry);
// The registry row of a kernel entry, looked up once per process: a family's
// entry reads its geometry, curve and layer rows from it.
template <MP_KernelEntry Entry>
const MP_KernelInfo &MP_kernelRowOf()
{
    // A function-local static, so the language initialises it once per Entry instantiation, also
    // under concurrent first calls. Later calls skip the registry search. It binds a reference
    // into the registry, so it stays valid as long as the registry's rows do.
    static const MP_KernelInfo &s_Row = MP_kernelRowOfEntry(Entry);
    // Each distinct Entry instantiates its own function and cached reference, so two families
    // never share a cached row.
    return s_Row;
}
// All rows in table order (dispatchable kernels first).
const MP_KernelInfo *MP_kernelInfoTable(size_t *count);
// Number of dispatchable kernel names (169).
size_t MP_dispatchableKernelCount();

// Test seam: one extra kernel under a name outside the catalogue, so that tests
// can run a kernel through the dispatcher. It answers the property tables as
// an unknown name does. Returns false (and registers nothing) for a catalogue
// name or an empty name; a null entry removes it.
bool MP_setTestKernel(const char *name, MP_KernelEntry entry);

// ---------------------------------------------------------------------------
// Dispatcher
// ---------------------------------------------------------------------------

// Stores the progress values, then runs the kernel of that name. Returns the
// kernel's result, 0 when no kernel of that name is built, -2 for a null
// buffer or a broken call contract (the progress values are stored all the
// same; nothing is written).
int32_t MP_UI_executeKernel(const char *name, int32_t width, int32_t height, uint16_t *source,
                            uint16_t *dest, int32_t inBPP, int32_t outBPP, MP_Params *params,
                            int32_t category, float progressStart, float progressRange);
// Whether a call keeps the kernel's contract: pixels of the input and output
// at least as wide as the entry reads and writes them. A broken contract runs
// nothing (-2). Luminance weights are no part of it: entries clamp them (a
// huge or not-a-number weight from a record runs like a limited one).
bool MP_kernelCallKeepsContract(const MP_KernelInfo &row, int32_t inBPP, int32_t outBPP);
// The same for a resolved row.
int32_t MP_executeKernelRow(const MP_KernelInfo &row, int32_t width, int32_t height, uint16_t *source,
                            uint16_t *dest, int32_t inBPP, int32_t outBPP, MP_Params *params,
                            int32_t category, float progressStart, float progressRange);

// Progress values of the last dispatch: the progress category (below 0:
// report nothing), where this run starts and the share of the category's
// range that it covers. A kernel's frame takes them when it is built
// (MP_dispatchedProgress in MP_kernelframe.h).
extern int32_t _category;
// Holds progressStart as the last dispatch passed it. Both dispatch functions store it before the
// buffer and contract checks, so even a run that returned -2 leaves its start here.
extern float _progressstart;
// Holds progressRange as the last dispatch passed it; like _category and _progressstart, it is
// process-wide and is replaced by every dispatch.
extern float _progressdelta;

// ---------------------------------------------------------------------------
// Property tables (pure; any thread). The answers of a row, and the same by
// name for the callers above the engine.
// ---------------------------------------------------------------------------

bool MP_kernelIsNeutral(const MP_KernelInfo &row, const MP_Params *params);
// The row-based forms take a row already resolved by MP_kernelRow, so a run that asks several
// questions pays for one name lookup. The MP_UI_ forms below resolve the name on each call.
int32_t MP_kernelSize(const MP_KernelInfo &row, const MP_Params *params);
// The pixel count of one device work call for this row and record; the same answer by name is
// MP_UI_getMaxPixelPerKernel.
int32_t MP_kernelMaxPixelPerKernel(const MP_KernelInfo &row, const MP_Params *params);
// Reads only the row, including the calibration value behind forceCpu when there is one, so its
// answer can change after the calibration writes a stored flag.
bool MP_kernelForcesCPU(const MP_KernelInfo &row);
// True when any bit of flag is set in the row: for flags 8 and a query of 24 (FULL_SIZE |
// NO_SCALING), 8 & 24 = 8, so the answer is true. Pass a single flag to test exactly one property.
inline bool MP_kernelHasFlag(const MP_KernelInfo &row, uint16_t flag)
{
    // The mask keeps only the requested bits, so the bits of other flags never change the answer.
    return (row.flags & flag) != 0;
}

// 0 when the parameters make the kernel a no-op, else 1.
int32_t MP_UI_isKernelExecutionNeeded(const char *name, const MP_Params *params);
// Row of p with the geometry sets, -1 for none.
int32_t MP_UI_getKernelGeometryIndex(const char *name);
// Row of p with the spline, -1 for none.
int32_t MP_UI_getKernelSplineIndex(const char *name);
// Neighbourhood half size in pixels (0..500); 500 for an unknown name.
int32_t MP_UI_getKernelSize(const char *name, const MP_Params *params);
// Pixels per device work call.
int32_t MP_UI_getMaxPixelPerKernel(const char *name, const MP_Params *params);
// The MP_UI_check answers are int32_t for callers above the engine and resolve the name once per
// call. An incomplete, unknown or test-kernel name gets the unknown kernel's answers here.
int32_t MP_UI_checkKernelAllowsScaling(const char *name);
int32_t MP_UI_checkKernelIsFocusStacking(const char *name);
int32_t MP_UI_checkKernelIsTonemapping(const char *name);
int32_t MP_UI_checkKernelForcesCPU(const char *name);
int32_t MP_UI_checkKernelForcesSlowGPUExecution(const char *name);
int32_t MP_UI_checkKernelNeedFullSize(const char *name);
float MP_UI_getSpecificKernelMultiplier(const char *name);

// ---------------------------------------------------------------------------
// Stored CPU flags of the calibrated kernels (0 at start; only the kernel
// speed calibration writes them)
// ---------------------------------------------------------------------------

extern int32_t forceCPU_MP_calcPixelDeNoiseMedian;
// The stored CPU flags are plain process-wide int32_t values that start at 0. A row reaches its
// flag only through its forceCpu pointer, so which global belongs to which kernel is fixed by the
// registry table, not by the spelling of the global's name.
extern int32_t forceCPU_MP_calcPixelReExposePicture;
extern int32_t forceCPU_MP_calcPixelSyntheticExposePicture;
extern int32_t forceCPU_MP_calcPixelmanualbwpoint;
extern int32_t forceCPU_MP_calcPixelBasicTools;
extern int32_t forceCPU_MP_calcPixelColorTint;
extern int32_t forceCPU_MP_calcPixelNegative;
extern int32_t forceCPU_MP_calcPixelGreyscale;
extern int32_t forceCPU_MP_calcPixelColorSolarize;
extern int32_t forceCPU_MP_calcPixelGammaColor;
extern int32_t forceCPU_MP_calcPixelColorIntensity;
extern int32_t forceCPU_MP_calcPixelColorTemperature;
extern int32_t forceCPU_MP_calcPixelColorBalance;
extern int32_t forceCPU_MP_calcPixelWhitebalance;
extern int32_t forceCPU_MP_calcPixelGradationLagrange;
extern int32_t forceCPU_MP_calcPixelXFlip;
extern int32_t forceCPU_MP_calcPixelYFlip;
extern int32_t forceCPU_MP_calcPixelUnderWater;
// Until the calibration has written a flag, every query that reads it sees the starting 0.
extern int32_t forceCPU_MP_calcPixelDeNoiseAverage;
extern int32_t forceCPU_MP_calcPixelSepia;
extern int32_t forceCPU_MP_calcPixelPosterize;
extern int32_t forceCPU_MP_calcPixelSharpen;
extern int32_t forceCPU_MP_calcPixelLocalWhiteBalance;
extern int32_t forceCPU_MP_calcPixelLightShadow;
extern int32_t forceCPU_MP_calcPixelColorLightShadow;
extern int32_t forceCPU_MP_calcPixelHSL;
extern int32_t forceCPU_MP_calcPixelVignette;
extern int32_t forceCPU_MP_calcPixelLensCorrection;
extern int32_t forceCPU_MP_calcPixelAirbag;
extern int32_t forceCPU_MP_calcPixelWaveDistort;
extern int32_t forceCPU_MP_calcPixelColorPalette;
extern int32_t forceCPU_MP_calcPixelBleachBypass;
extern int32_t forceCPU_MP_calcPixelColorSpaceConversion;
extern int32_t forceCPU_MP_calcPixelDeNoiseHD;
extern int32_t forceCPU_MP_calcPixelDeNoiseLumHD;
extern int32_t forceCPU_MP_calcPixelHDSharpen;
extern int32_t forceCPU_MP_calcPixelHDLumSharpen;
// The calibration is the only writer, and the property queries read through the row pointer. A
// test that sets one of these by hand changes the answer for that kernel's row in the whole
// process.
extern int32_t forceCPU_MP_calcPixelHDRaverage;
extern int32_t forceCPU_MP_calcPixelFastHDRentropy;
extern int32_t forceCPU_MP_calcPixelFastHDRrgrbgb;
extern int32_t forceCPU_MP_calcPixelFastHDRdistance;
extern int32_t forceCPU_MP_calcPixelHDRlumentropy;
extern int32_t forceCPU_MP_calcPixelHDRlumrgb;
extern int32_t forceCPU_MP_calcPixelHDRlinear;
extern int32_t forceCPU_MP_calcPixelHDRloglinear;
extern int32_t forceCPU_MP_calcPixelHDRquadriclinear;
extern int32_t forceCPU_MP_calcPixelHDRsatlig;
extern int32_t forceCPU_MP_calcPixelFastHDRabsdist;

// ---------------------------------------------------------------------------
// Kernel entries, defined by the operator families (engine/kernels/<family>)
// and entered in the registry table of MP_calccl.cpp. A definition must use
// exactly these parameter types (int32_t for the bytes per pixel), or it
// becomes an overload and the table's reference fails to link.
// ---------------------------------------------------------------------------

int32_t MP_calcPixelCombinedPrePass(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                    int32_t inBPP, int32_t outBPP, MP_Params *params);
// Every entry takes the picture size in pixels and bytes per pixel, so source spans width x height
// x inBPP bytes and dest width x height x outBPP. For 4000 x 3000 at 6 bytes, each span is
// 72,000,000 bytes, or 36,000,000 uint16_t values.
int32_t MP_calcPixelYFlip(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                          int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelXFlip(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                          int32_t inBPP, int32_t outBPP, MP_Params *params);
// Bytes per pixel count bytes while the pointers are uint16_t, so one pixel is inBPP / 2 elements
// of source and outBPP / 2 elements of dest: 6 bytes is 3 elements and 8 bytes is 4.
int32_t MP_calcPixelEnhance(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                            int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelColorEnhance(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                 int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelArtworkEnhance(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                   int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelOilpaint(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                             int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelTMmeandiff(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                               int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelTMmeanlog(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                              int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelTMmeanlin(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                              int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelTMmeanexp(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                              int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelTMfattal(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                             int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelTMgradlum(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                              int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelTMconstgradlum(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                   int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelTMsigmoid(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                              int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelTMlummeangrad(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                  int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelTMintense(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                              int32_t inBPP, int32_t outBPP, MP_Params *params);
// Byte counts such as width x height x inBPP outgrow int32_t on large pictures: 20000 x 20000 x 6
// is 2,400,000,000, above 2,147,483,647. Such products need a 64-bit type before they are used as
// sizes or offsets.
int32_t MP_calcPixelDeNoiseAverage(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                   int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelSubDeNoiseAverage(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                      int32_t inBPP, int32_t outBPP, MP_Params *params);
// For an in-place run, source and dest are the same pointer, so what an entry writes into dest is
// also what it later reads from source.
int32_t MP_calcPixelDeNoiseMedian(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                  int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelDeNoiseVariance(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                    int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelDeNoiseMinMax(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                  int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelDeNoiseIterative(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                     int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelDeNoiseHD(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                              int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelDeNoiseLumHD(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                 int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelSyntheticExposePicture(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                           int32_t inBPP, int32_t outBPP, MP_Params *params);
// When called through the dispatcher, the entry runs only after MP_kernelCallKeepsContract has
// passed. It can rely on inBPP >= its row's inBytes and outBPP >= its row's outBytes only in that
// case.
int32_t MP_calcPixelReExposePicture(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                    int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelLocalWhitebalance(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                      int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelColorIntensity(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                   int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelColorMix(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                             int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelColorTemperature(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                     int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelDaytime(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                            int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelYeartime(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                             int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelPolfilter(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                              int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelWeighedBW(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                              int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelColorTint(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                              int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelbwpoint(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                            int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelmanualbwpoint(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                  int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelautomaticbwpoint(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                     int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelManualRGBpoint(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                   int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelLightShadow(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                int32_t inBPP, int32_t outBPP, MP_Params *params);
// Entries get a non-const MP_Params, unlike the property queries, which take a const one. Only a
// run, never a size or neutrality question, can change the record.
int32_t MP_calcPixelColorLightShadow(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                     int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelChromaticAberration(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                        int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelComicPaint(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                               int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelPencilPaint(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelChannelSmooth(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                  int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelImageSmooth(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelVeilingGlare(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                 int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelLocalContrast(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                  int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelLocalContour(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                 int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelColorContrast(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                  int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelColorSmooth(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelSkySmooth(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                              int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelImageBloom(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                               int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelNeonLight(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                              int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelSharpen(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                            int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelHDSharpen(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                              int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelHDLumSharpen(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                 int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelSubSharpen(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                               int32_t inBPP, int32_t outBPP, MP_Params *params);
// The result goes back unchanged through MP_UI_executeKernel and MP_executeKernelRow: 0 when done
// and -1 for a missing needed buffer. The dispatcher's own -2 never comes from an entry call.
int32_t MP_calcPixelBasicTools(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                               int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelAddGrain(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                             int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelHSL(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                        int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelHueShift(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                             int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelHueExpose(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                              int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelVignette(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                             int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelCenterLight(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelLensCorrection(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                   int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelChromaticMove(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                  int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelFocus(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                          int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelBokehBlur(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                              int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelTiltShift(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                              int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelTiltFog(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                            int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelTiltColor(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                              int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelHistogramEqualize(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                      int32_t inBPP, int32_t outBPP, MP_Params *params);
// The kernel's frame takes _category, _progressstart and _progressdelta from the last dispatch
// when it is built. An entry called directly, without a dispatch, reports progress under whatever
// values the previous dispatch stored.
int32_t MP_calcPixelWhitebalance(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                 int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelGradationLagrange(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                      int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelBleachBypass(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                 int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelPosterize(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                              int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelLightTuner(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                               int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelWaxPaint(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                             int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelSoftRelief(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                               int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelOelbild(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                            int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelPlastics(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                             int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelAddReflector(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                 int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelUnderWater(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                               int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelColorSolarize(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                  int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelGreyscale(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                              int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelNegative(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                             int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelGammaColor(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                               int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelSepia(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                          int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelColorBalance(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                 int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelColorPalette(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                 int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelMandelbrot(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                               int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelC64(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                        int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelPainting(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                             int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelBubble(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                           int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelAirbag(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                           int32_t inBPP, int32_t outBPP, MP_Params *params);
// A family's entry that needs its geometry, curve or layer row reads it from MP_kernelRowOf
// instantiated with its own address. That costs one registry search per process, and an entry
// missing from the table would get the unknown kernel's row with all three rows at -1.
int32_t MP_calcPixelRotate(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                           int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelAddFrame(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                             int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelPerspective(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelHorizon(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                            int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelTwirl(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                          int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelMagnet(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                           int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelWarp(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                         int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelDirBlur(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                            int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelDirSharpen(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                               int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelRadialBlur(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                               int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelWaveDistort(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelBorder(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                           int32_t inBPP, int32_t outBPP, MP_Params *params);
// The row-based size and property answers do not call the entry, so a query on this name costs a
// lookup and no pixel work.
int32_t MP_calcPixelColorSpaceConversion(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                         int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelSinCity(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                            int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelInvSinCity(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                               int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelStars(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                          int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelMoon(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                         int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelGlasStruct(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                               int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelCubify(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                           int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelStructureTone(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                  int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelStructureDust(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                  int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelStructureLight(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                   int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelStructureDouble(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                    int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelStructureFilmframe(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                       int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelStructureProjection(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                        int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelStructureVignette(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                      int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelStructureCloth(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                   int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelStructureCrack(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                   int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelStructureStone(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                   int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelStructurePaper(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                   int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelStructureMetal(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                   int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelStructurePuzzle(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                    int32_t inBPP, int32_t outBPP, MP_Params *params);
// The table stores each entry's address as MP_KernelEntry, so every entry declared here needs
// exactly one definition with this signature for the registry to link.
int32_t MP_calcPixelBlackWhite(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                               int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelLensFlare(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                              int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelRain(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                         int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelSnow(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                         int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelAirBubbles(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                               int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelSoapBubbles(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelRegenbogen(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                               int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelPolarLight(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                               int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelPopart(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                           int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelPsycho(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                           int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelSoftContrast(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                 int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelSoftRGBContrast(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                    int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelRemoveArtifacts(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                    int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelpercentbwpoint(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                   int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelErode(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                          int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelDilate(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                           int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelDoppler(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                            int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelRedEyes(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                            int32_t inBPP, int32_t outBPP, MP_Params *params);
// With CombinedPrePass, this list holds 169 entry declarations, the same number that
// MP_dispatchableKernelCount documents.
int32_t MP_calcPixelHDRaverage(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                               int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelFastHDRentropy(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                   int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelFastHDRdistance(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                    int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelFastHDRrgrbgb(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                  int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelHDRlumentropy(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                  int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelHDRlumrgb(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                              int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelHDRlinear(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                              int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelHDRloglinear(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                 int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelHDRquadriclinear(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                     int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelHDRsatlig(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                              int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelFastHDRabsdist(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                   int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelHDRdetail(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                              int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelHDRrgbdetail(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                 int32_t inBPP, int32_t outBPP, MP_Params *params);
// Every entry has the same seven-parameter signature and is reached through MP_KernelEntry
// pointers held in registry rows. Callers dispatch by name or row rather than calling these
// functions by their own names.
int32_t MP_calcPixelHDRfocusstacklin(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                     int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelHDRfocusstacklum(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                     int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelHDRfocusstackrgb(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                     int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelHDRfocusstackvar(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                     int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelHDRfocusstackmse(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                     int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelHDRfocusstackmce(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                     int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelHDRfocusstackpyramidmse(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                            int32_t inBPP, int32_t outBPP, MP_Params *params);
int32_t MP_calcPixelHDRfocusstackpyramidmce(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                            int32_t inBPP, int32_t outBPP, MP_Params *params);
// The last declared entry; a kernel added after it also needs a row in the registry table of
// MP_calccl.cpp, or no name can reach it.
int32_t MP_calcPixelHDRlinBlurHorVer(int32_t width, int32_t height, uint16_t *source, uint16_t *dest,
                                     int32_t inBPP, int32_t outBPP, MP_Params *params);
