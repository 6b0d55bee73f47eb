// Engine settings, start-up and release, and the fixed lookup tables.

#include "engine/MP_calc.h"

#include "engine/analysis/align.h"
#include "engine/analysis/brush.h"
#include "engine/imaging/stats.h"
#include "engine/MP_calccl.h"
#include "engine/imaging/geometry.h"
#include "engine/MP_params.h"
#include "engine/kernelthreads.h"
#include "platform/log.h"

#include <cmath>
#include <cstring>

// ---------------------------------------------------------------------------
// Records filled by MP_UI_Init
// ---------------------------------------------------------------------------

char MP_texturePath[MP_TEXTURE_PATH_SIZE] = {};
// Zero from program start until MP_UI_Init fills it, so anything that reads these tables or
// pictures before start-up gets zeros.
float MP_exp_table[MP_TABLE_SIZE] = {};
float MP_sqrt_table[MP_TABLE_SIZE] = {};
float MP_log2_table[MP_TABLE_SIZE] = {};
float MP_sin_table[MP_TRIG_TABLE_SIZE] = {};
float MP_cos_table[MP_TRIG_TABLE_SIZE] = {};
int32_t MP_izoomtable[MP_TABLE_SIZE] = {};
uint16_t MP_pic_colorcicle[MP_COLORCIRCLE_SIZE * MP_COLORCIRCLE_SIZE * 3] = {};
uint16_t MP_pic_mandelbrot[MP_MANDELBROT_SIZE * MP_MANDELBROT_SIZE * 3] = {};

// MP_UI_Init leaves these tables zero. Each kernel that uses one writes its entries for its own
// run, so no value here outlasts the next kernel that uses the same table.
float MP_temp_table[MP_TEMP_TABLE_ROOM] = {};
float MP_temp2_table[MP_TEMP_TABLE_ROOM] = {};
float MP_temp3_table[MP_TEMP_TABLE_ROOM] = {};
float MP_temp4_table[MP_TEMP_TABLE_ROOM] = {};
int32_t MP_itemp_table[MP_TEMP_TABLE_ROOM] = {};
int32_t MP_itemp2_table[MP_TEMP_TABLE_ROOM] = {};
float MP_litemp_table[MP_TEMP_TABLE_ROOM] = {};

// Counters are zero-based here, but MP_C1C9_PRINT labels them c1..c9.
int64_t MP_debugCounter[9] = {};

// ---------------------------------------------------------------------------
// Settings with their static values (the value before MP_UI_Init)
// ---------------------------------------------------------------------------

int MP_idealThreadCount = 32;

namespace {

// Values set before MP_UI_Init runs. The unnamed namespace keeps them reachable only through the
// MP_UI_Set/Get functions below. setStartValues replaces several of them with different values,
// for example the kernel exponent 1 -> 4, the sample rate 0.5 -> 0.8 and the HDR gamma 1 -> 2.2.
int MP_blurMode = 0;
// Stays MP_CALCMODE_NONE until MP_UI_SetCalcMode is called; neither MP_UI_Init nor setStartValues
// sets it.
int MP_calcMode = MP_CALCMODE_NONE;
int MP_calcForceMode = MP_CALCMODE_NONE;
// Indexed by calculation mode 0..3. A size of 0 means MP_UI_SetCalcMode treats that OpenCL mode as
// unavailable.
double MP_maxMemAllocSize[4] = {0.0, 0.0, 0.0, 0.0};
float MP_PreviewSize = 1.0f;
int MP_previewScaleMode = 0;
float MP_previewScalingFactor = 1.0f;
float MP_kernelExponent = 1.0f;
int MP_loopstep = 1;
float MP_latitudeOptimizeExponent = 1.7f;
int MP_showExecuteKernelOutput = 1;
int MP_alignMeshSmooth = 1;
int MP_alignMultiPassMode = 0;
float MP_calculationQuality = 0.5f;
int MP_limitPixelMode = 0;
int MP_heatmapMode = 0;
float MP_kernelSampleRate = 0.5f;
float MP_animCount = 0.0f;
int MP_panoramaMode = 0;
int MP_radiusDisplayMode = 0;
int MP_imageSizeMode = 1;
int MP_loadedIsHDRMode = 1;
int MP_deGhostLocalMode = 1;
int MP_tm3dIterations = 2;
int MP_hdrNormalizeMode = 0;
float MP_hdrgammavalue = 1.0f;
int MP_compressionLevel = 1;
int MP_rawDevOnLoadMode = 1;
int MP_askForSaveProjectMode = 1;
int MP_bufferCompressionMode = 1;
int MP_useMultithreadingMode = 1;
int MP_suppressAutoSyntheticsMode = 0;
int MP_filmTypeAfterPPMode = 1;
int MP_animMode = 0;
float MP_animModeFrameTime = 0.0f;
int MP_keyPressedMode = 0;
int MP_pixelPerKernelPack = 8192;
float MP_actualRadiusSize = 1.0f;
int MP_displayGammaHDRMode = 0;
int MP_backgroundColor = 0x2E2E2E;
int MP_highlightColor = 0xFFFFFF;
float MP_highlightOpacity = 0.0f;
int MP_lineColor = 0x8F8F8F;
int MP_fillColor = 0x9F9F9F;
int MP_borderColor = 0x3F3F3F;
int MP_tonemappingMultipleMode = 0;
int MP_isHDRLuminanceBalanceNeeded = 0;
int MP_isCalculatingMode = 0;
int MP_ppFinishedMode = 0;
int MP_isBatchMode = 0;
int MP_ppStencilCopyMode = 1;
int MP_saveTimeLineMode = 0;
int MP_brushTypeMode = 0;
int MP_painterPanoramaMode = 0;
int MP_showNoiseAreaMode = 0;
// One flag per bit 0..31. Only MP_UI_SetTestModeAbsolut ever clears bits.
uint32_t MP_testMode = 0;

// Accepts exactly the four indices of MP_maxMemAllocSize, so the getter and setter never index
// outside that array.
bool isValidMode(int mode)
{
    return mode >= 0 && mode <= 3;
}

// Shade of a 0xRRGGBB colour: 0 darker, 2 lighter, anything else unchanged.
int shadeColor(int color, int mode)
{
    // Bits above the low 24 are dropped here, so the result is always a plain 0xRRGGBB value.
    int channel[3] = {(color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF};
    // Each channel is shaded separately. For example, 0x8F (143) halves to 0x47 in mode 0 and
    // becomes 143*150/100 = 214 (0xD6) in mode 2. A channel of 0xC0 (192) would give 288 and is
    // held at 255.
    for (int &c : channel) {
        if (mode == 0)
            c = c >> 1;
        else if (mode == 2)
            c = c * 150 / 100 > 255 ? 255 : c * 150 / 100;
    }
    // Every channel is at most 255 here, so shifting and adding cannot carry into the next
    // channel.
    return (channel[0] << 16) + (channel[1] << 8) + channel[2];
}

} // namespace

void MP_UI_SetBlurMode(int value) { MP_blurMode = value; }
int MP_UI_GetBlurMode() { return MP_blurMode; }

// Other values, including MP_CALCMODE_NONE, leave the mode unchanged. For example, a request for 3
// with MP_maxMemAllocSize[3] == 0 and [2] > 0 yields 2; if both are 0 it yields 1. The stored mode
// therefore depends on sizes set earlier through MP_UI_SetMaxMemAllocSize.
void MP_UI_SetCalcMode(int mode)
{
    if (mode == MP_CALCMODE_CPU) {
        MP_calcMode = MP_CALCMODE_CPU;
    } else if (mode == MP_CALCMODE_OPENCL_CPU || mode == MP_CALCMODE_OPENCL_GPU) {
        if (mode == MP_CALCMODE_OPENCL_GPU && MP_maxMemAllocSize[3] > 0.0)
            MP_calcMode = MP_CALCMODE_OPENCL_GPU;
        else if (MP_maxMemAllocSize[2] > 0.0)
            MP_calcMode = MP_CALCMODE_OPENCL_CPU;
        else
            MP_calcMode = MP_CALCMODE_CPU;
    }
}
int MP_UI_GetCalcMode() { return MP_calcMode; }
void MP_UI_SetCalcForceMode(int mode) { MP_calcForceMode = mode; }
int MP_UI_GetCalcForceMode() { return MP_calcForceMode; }

// The thread count, the calculation quality and the luminance weights are read
// by running kernels: a change waits for the running engine operation.
void MP_UI_SetIdealThreadCount(int count)
{
    MP_EngineLock lock;
    // Any count of zero or less becomes 1, so the engine always has at least one band.
    MP_idealThreadCount = count <= 0 ? 1 : count;
}
int MP_UI_GetIdealThreadCount() { return MP_idealThreadCount; }

// A mode outside 0..3 is ignored without any notice.
void MP_UI_SetMaxMemAllocSize(int mode, double bytes)
{
    if (isValidMode(mode))
        MP_maxMemAllocSize[mode] = bytes;
}
double MP_UI_GetMaxMemAllocSize(int mode)
{
    // A mode outside 0..3 reads as 0, the same value as a mode that has no allocation size.
    return isValidMode(mode) ? MP_maxMemAllocSize[mode] : 0.0;
}
double MP_UI_GetMegapixelMaxMemAllocSize(int mode)
{
    // Example: 1.2e9 bytes / 12 bytes per pixel / 1e6 gives 100 megapixels.
    return MP_UI_GetMaxMemAllocSize(mode) / 12.0 / 1000000.0;
}

void MP_UI_SetPreviewSize(float megapixels) { MP_PreviewSize = megapixels < 0.1f ? 0.1f : megapixels; }
float MP_UI_GetPreviewSize() { return MP_PreviewSize; }
void MP_UI_SetPreviewScaleMode(int value) { MP_previewScaleMode = value; }
int MP_UI_GetPreviewScaleMode() { return MP_previewScaleMode; }
void MP_UI_SetPreviewScalingFactor(float factor)
{
    // A NaN factor (from a zero-sized picture) counts as "no scaling".
    if (!(factor <= 1.0f))
        factor = 1.0f;
    // The test above turns NaN and anything over 1 into 1, and this line turns negatives into 0.
    // For example, 1.5 -> 1, -0.2 -> 0 and NaN -> 1.
    MP_previewScalingFactor = factor < 0.0f ? 0.0f : factor;
}
float MP_UI_GetPreviewScalingFactor() { return MP_previewScalingFactor; }
void MP_UI_SetKernelExponent(float value) { MP_kernelExponent = value; }
float MP_UI_GetKernelExponent() { return MP_kernelExponent; }
void MP_UI_SetLoopstep(int value) { MP_loopstep = value; }
int MP_UI_GetLoopstep() { return MP_loopstep; }
void MP_UI_SetLatitudeOptimizeExponent(float value) { MP_latitudeOptimizeExponent = value; }
float MP_UI_GetLatitudeOptimizeExponent() { return MP_latitudeOptimizeExponent; }
void MP_UI_SetShowExexcuteKernelOutput(int value) { MP_showExecuteKernelOutput = value; }
int MP_UI_GetShowExexcuteKernelOutput() { return MP_showExecuteKernelOutput; }
void MP_UI_SetAlignMeshSmooth(int value) { MP_alignMeshSmooth = value; }
int MP_UI_GetAlignMeshSmooth() { return MP_alignMeshSmooth; }
void MP_UI_SetAlignMultiPassMode(int value) { MP_alignMultiPassMode = value; }
int MP_UI_GetAlignMultiPassMode() { return MP_alignMultiPassMode; }
void MP_UI_SetCalculationQuality(float value)
{
    MP_EngineLock lock;
    MP_calculationQuality = value;
}
float MP_UI_GetCalculationQuality() { return MP_calculationQuality; }
void MP_UI_SetLimitPixelMode(int value) { MP_limitPixelMode = value; }
int MP_UI_GetLimitPixelMode() { return MP_limitPixelMode; }
void MP_UI_SetHeatmapMode(int value) { MP_heatmapMode = value; }
int MP_UI_GetHeatmapMode() { return MP_heatmapMode; }
void MP_UI_SetKernelSampleRate(float value) { MP_kernelSampleRate = value; }
float MP_UI_GetKernelSampleRate() { return MP_kernelSampleRate; }
void MP_UI_SetAnimCount(float value) { MP_animCount = value; }
float MP_UI_GetAnimCount() { return MP_animCount; }
void MP_UI_SetPanoramaMode(int value) { MP_panoramaMode = value; }
int MP_UI_GetPanoramaMode() { return MP_panoramaMode; }
void MP_UI_SetRadiusDisplayMode(int value) { MP_radiusDisplayMode = value; }
int MP_UI_GetRadiusDisplayMode() { return MP_radiusDisplayMode; }
void MP_UI_SetImageSizeMode(int value) { MP_imageSizeMode = value; }
int MP_UI_GetImageSizeMode() { return MP_imageSizeMode; }
void MP_UI_SetLoadedIsHDRMode(int value) { MP_loadedIsHDRMode = value; }
int MP_UI_GetLoadedIsHDRMode() { return MP_loadedIsHDRMode; }
void MP_UI_SetDeGhostLocalMode(int value) { MP_deGhostLocalMode = value; }
int MP_UI_GetDeGhostLocalMode() { return MP_deGhostLocalMode; }
// Only negative values are corrected. Large iteration counts are stored as given.
void MP_UI_SetTM3dIterations(int value) { MP_tm3dIterations = value < 0 ? 0 : value; }
int MP_UI_GetTM3dIterations() { return MP_tm3dIterations; }
void MP_UI_SetHDRNormalizeMode(int value) { MP_hdrNormalizeMode = value; }
int MP_UI_GetHDRNormalizeMode() { return MP_hdrNormalizeMode; }
void MP_UI_SetHDRGammaValue(float value)
{
    // Clamped to 0.01..9.99 at both ends, so the stored gamma is never zero or negative.
    if (value < 0.01f)
        value = 0.01f;
    if (value > 9.99f)
        value = 9.99f;
    MP_hdrgammavalue = value;
}
float MP_UI_GetHDRGammaValue() { return MP_hdrgammavalue; }
// For example, 7 is stored as 5 and -1 as 0.
void MP_UI_SetCompressionLevel(int value) { MP_compressionLevel = value < 0 ? 0 : (value > 5 ? 5 : value); }
int MP_UI_GetCompressionLevel() { return MP_compressionLevel; }
void MP_UI_SetRawDevOnLoadMode(int value) { MP_rawDevOnLoadMode = value; }
int MP_UI_GetRawDevOnLoadMode() { return MP_rawDevOnLoadMode; }
void MP_UI_SetAskForSaveProjectMode(int value) { MP_askForSaveProjectMode = value; }
int MP_UI_GetAskForSaveProjectMode() { return MP_askForSaveProjectMode; }
void MP_UI_SetBufferCompressionMode(int value) { MP_bufferCompressionMode = value; }
int MP_UI_GetBufferCompressionMode() { return MP_bufferCompressionMode; }
void MP_UI_SetUseMultithreadingMode(int value) { MP_useMultithreadingMode = value; }
int MP_UI_GetUseMultithreadingMode() { return MP_useMultithreadingMode; }
void MP_UI_SetSuppressAutoSyntheticsMode(int value) { MP_suppressAutoSyntheticsMode = value; }
int MP_UI_GetSuppressAutoSyntheticsMode() { return MP_suppressAutoSyntheticsMode; }
void MP_UI_SetFilmTypeAfterPPMode(int value) { MP_filmTypeAfterPPMode = value; }
int MP_UI_GetFilmTypeAfterPPMode() { return MP_filmTypeAfterPPMode; }
void MP_UI_SetAnimMode(int value) { MP_animMode = value; }
int MP_UI_GetAnimMode() { return MP_animMode; }
void MP_UI_SetAnimModeFrameTime(float value) { MP_animModeFrameTime = value; }
float MP_UI_GetAnimModeFrameTime() { return MP_animModeFrameTime; }
void MP_UI_SetKeyPressedMode(int value) { MP_keyPressedMode = value; }
int MP_UI_GetKeyPressedMode() { return MP_keyPressedMode; }
void MP_UI_SetPixelPerKernelPack(int value) { MP_pixelPerKernelPack = value; }
int MP_UI_GetPixelPerKernelPack() { return MP_pixelPerKernelPack; }
void MP_UI_SetActualRadiusSize(float value) { MP_actualRadiusSize = value; }
float MP_UI_GetActualRadiusSize() { return MP_actualRadiusSize; }
void MP_UI_SetDisplayGammaHDRMode(int value) { MP_displayGammaHDRMode = value; }
int MP_UI_GetDisplayGammaHDRMode() { return MP_displayGammaHDRMode; }
void MP_UI_SetBackgroundColor(int color) { MP_backgroundColor = color; }
int MP_UI_GetBackgroundColor() { return MP_backgroundColor; }
void MP_UI_SetHighlightColor(int color) { MP_highlightColor = color; }
int MP_UI_GetHighlightColor() { return MP_highlightColor; }
void MP_UI_SetHighlightOpacity(float value) { MP_highlightOpacity = value; }
float MP_UI_GetHighlightOpacity() { return MP_highlightOpacity; }
void MP_UI_SetLineColor(int color) { MP_lineColor = color; }
// The shade is applied on every read while the stored colour stays as set. Mode 1 and any other
// mode return it unchanged.
int MP_UI_GetLineColor(int mode) { return shadeColor(MP_lineColor, mode); }
void MP_UI_SetFillColor(int color) { MP_fillColor = color; }
int MP_UI_GetFillColor(int mode) { return shadeColor(MP_fillColor, mode); }
void MP_UI_SetBorderColor(int color) { MP_borderColor = color; }
int MP_UI_GetBorderColor(int mode) { return shadeColor(MP_borderColor, mode); }
void MP_UI_SetTonemappingMultipleMode(int value) { MP_tonemappingMultipleMode = value; }
int MP_UI_GetTonemappingMultipleMode() { return MP_tonemappingMultipleMode; }
void MP_UI_SetIsHDRLuminanceBalanceNeeded(int value) { MP_isHDRLuminanceBalanceNeeded = value; }
int MP_UI_GetIsHDRLuminanceBalanceNeeded() { return MP_isHDRLuminanceBalanceNeeded; }
void MP_UI_SetIsCalculatingMode(int value) { MP_isCalculatingMode = value; }
int MP_UI_GetIsCalculatingMode() { return MP_isCalculatingMode; }
void MP_UI_SetPPFinishedMode(int value) { MP_ppFinishedMode = value; }
int MP_UI_GetPPFinishedMode() { return MP_ppFinishedMode; }
void MP_UI_SetIsBatchMode(int value) { MP_isBatchMode = value; }
int MP_UI_GetIsBatchMode() { return MP_isBatchMode; }
void MP_UI_SetPPStencilCopyMode(int value) { MP_ppStencilCopyMode = value; }
int MP_UI_GetPPStencilCopyMode() { return MP_ppStencilCopyMode; }
void MP_UI_SetSaveTimeLineMode(int value) { MP_saveTimeLineMode = value; }
int MP_UI_GetSaveTimeLineMode() { return MP_saveTimeLineMode; }
void MP_UI_SetBrushTypeMode(int value) { MP_brushTypeMode = value; }
int MP_UI_GetBrushTypeMode() { return MP_brushTypeMode; }
void MP_UI_SetPainterPanoramaMode(int value) { MP_painterPanoramaMode = value; }
int MP_UI_GetPainterPanoramaMode() { return MP_painterPanoramaMode; }
void MP_UI_SetShowNoiseAreaMode(int value) { MP_showNoiseAreaMode = value; }
int MP_UI_GetShowNoiseAreaMode() { return MP_showNoiseAreaMode; }

// Only ORs bit n in; calling it again for the same n changes nothing. MP_UI_SetTestModeAbsolut
// replaces the whole mask.
void MP_UI_SetTestMode(int n)
{
    if (n >= 0 && n <= 31)
        MP_testMode |= 1u << n;
}
void MP_UI_SetTestModeAbsolut(uint32_t mask) { MP_testMode = mask; }
uint32_t MP_UI_GetTestMode(int n)
{
    // Returns the masked bit itself, not 0/1. For example, with flag 3 set the result is 8.
    return (n >= 0 && n <= 31) ? (MP_testMode & (1u << n)) : 0u;
}

void MP_C1C9_CLEAR()
{
    for (int64_t &counter : MP_debugCounter)
        counter = 0;
}

void MP_C1C9_PRINT()
{
    // Prints the nine counters as c1..c9 through the platform log.
    for (int i = 0; i < 9; ++i)
        PL_Log("c%d:%lld", i + 1, static_cast<long long>(MP_debugCounter[i]));
}

// ---------------------------------------------------------------------------
// Tables and pictures
// ---------------------------------------------------------------------------

namespace {

// Maps t in 0..1 to a weight in about 0..1. d is the offset from the midpoint and a is that offset
// rescaled to 0..1. At t = 0.5, a is 0, so types 1 to 6 all give 0.5.
float zoomWeight(int type, float t)
{
    const float d = t - 0.5f;
    const float s = MP_sign(d);
    const float a = 2.0f * MP_fabs(d);
    switch (type) {
    case 1:
        return t;
    case 2:
        // Example: t = 0.75 gives d = 0.25 and a = 0.5, so sqrt(0.5) = 0.707 and the weight is
        // (0.707 + 1) / 2 = 0.854. Values move away from 0.5 faster near the middle than with type
        // 1.
        return (s * MP_sqrt(a) + 1.0f) * 0.5f;
    case 3:
        return (s * MP_pow(a, 0.333f) + 1.0f) * 0.5f;
    case 4:
        // Sine ease: t = 0.75 gives sin(0.25 * pi) = 0.707, so the weight is 0.854 as well. The
        // ends stay at 0 and 1.
        return (1.0f + MP_sin(d * MP_PI)) * 0.5f;
    case 5:
        return (1.0f + MP_sin(s * MP_sqrt(a) * 0.5f * MP_PI)) * 0.5f;
    case 6:
        return (1.0f + MP_sin(s * MP_pow(a, 0.333f) * 0.5f * MP_PI)) * 0.5f;
    // Any type outside 1..6 gives 0, so MP_UI_CalcZoomTable fills the whole table with zeros.
    default:
        return 0.0f;
    }
}

void buildFunctionTables()
{
    // Index i stands for i/65535, so the 65536 entries cover 0..1 inclusive.
    for (int i = 0; i < MP_TABLE_SIZE; ++i) {
        const float fi = static_cast<float>(i);
        // Runs from e^0 = 1 at i = 0 down to e^-1, about 0.368, at i = 65535.
        MP_exp_table[i] = MP_exp(fi / -65535.0f);
        MP_sqrt_table[i] = MP_sqrt(fi / 65535.0f);
        const float l = MP_log2(1.0f + fi / 65535.0f);
        // Entry 0 (log2 of 1 = 0) and any other non-positive result are stored as 0.001 instead.
        MP_log2_table[i] = l > 0.0f ? l : 0.001f;
    }
}

void buildTrigTables()
{
    MP_sin_table[0] = MP_sin(0.0f);
    MP_cos_table[0] = MP_cos(0.0f);
    for (int i = 1; i < MP_TRIG_TABLE_SIZE; ++i) {
        // The factor is 1/16384, so with MP_TRIG_TABLE_SIZE entries the angle 2*pi*i/16384 covers
        // one full turn, stopping one step short of 2*pi.
        const float half = static_cast<float>(i) * 0.00006103515625f;
        const float angle = (half + half) * MP_PI;
        MP_sin_table[i] = MP_sin(angle);
        MP_cos_table[i] = MP_cos(angle);
    }
}

void buildColorCircle()
{
    // Pixel (c, r) samples the disc at (c/80, r/80). Each 0..1 channel is scaled to 0..65535 and
    // stored as RGB16 at offset (r*80 + c)*3.
    const float size = static_cast<float>(MP_COLORCIRCLE_SIZE);
    for (int r = 0; r < MP_COLORCIRCLE_SIZE; ++r) {
        for (int c = 0; c < MP_COLORCIRCLE_SIZE; ++c) {
            float red = 0.0f, green = 0.0f, blue = 0.0f;
            MP_UI_PostoRGB(&red, &green, &blue, static_cast<float>(c) / size, static_cast<float>(r) / size);
            uint16_t *pixel = MP_pic_colorcicle + (static_cast<size_t>(r) * MP_COLORCIRCLE_SIZE + c) * 3;
            pixel[0] = static_cast<uint16_t>(static_cast<int>(65535.0f * red));
            pixel[1] = static_cast<uint16_t>(static_cast<int>(65535.0f * green));
            pixel[2] = static_cast<uint16_t>(static_cast<int>(65535.0f * blue));
        }
    }
}

// The fractal of the position picker, drawn in place by its kernel through
// the dispatcher; while no kernel of that name is registered it stays black.
void drawMandelbrotPicture()
{
    // Cleared first, so the picture is black whenever the kernel below writes nothing.
    std::memset(MP_pic_mandelbrot, 0, sizeof MP_pic_mandelbrot);
    static MP_Params s_record; // large; the unnamed fields stay zero
    // The record is static, so clearing it on every call means a second MP_UI_Init starts from the
    // same values.
    MP_ClearParams(&s_record);
    s_record.p[0][0] = 0.0241f; // iterations
    s_record.p[1][0] = 0.0f;    // zoom
    s_record.p[2][0] = 0.25f;   // colour offset
    s_record.p[3][0] = 0.5f;    // centre
    s_record.p[3][1] = 0.5f;
    s_record.p[4][2] = 0.5f;    // colour
    s_record.p[4][3] = 0.7f;
    s_record.p[4][4] = 0.7f;
    s_record.p[5][0] = 0.0f;    // layer mode normal
    s_record.p[5][1] = 100.0f;  // opacity
    const int size = MP_MANDELBROT_SIZE;
    // Category -1: the start-up reports no progress.
    MP_UI_executeKernel("MP_calcPixelMandelbrot", size, size, MP_pic_mandelbrot, MP_pic_mandelbrot, 6, 6,
                        &s_record, -1, 0.0f, 1.0f);
}

void copyTexturePath(const char *texturePath)
{
    // Bounded: an installation path of any length must not overrun the record.
    std::memset(MP_texturePath, 0, sizeof MP_texturePath);
    // A null path leaves MP_texturePath empty. Because the array is zeroed and at most size-1
    // bytes are copied, the path always ends in a terminating zero.
    if (texturePath)
        std::strncpy(MP_texturePath, texturePath, sizeof MP_texturePath - 1);
}

void setStartValues()
{
    // Settings not set here keep their current values across a repeated MP_UI_Init. These include
    // the calculation mode, the memory sizes, the line, fill and border colours, the preview
    // scaling factor and the test flags.
    MP_UI_SetPreviewSize(1.0f);
    MP_UI_SetPreviewScaleMode(0);
    MP_UI_SetLuminanzConv(1);
    MP_UI_SetBlurMode(1);
    MP_UI_SetKernelExponent(4.0f);
    MP_UI_SetLatitudeOptimizeExponent(1.7f);
    // This setter takes MP_EngineLock again, while MP_UI_Init already holds it.
    MP_UI_SetCalculationQuality(0.5f);
    MP_UI_SetLoopstep(1);
    MP_UI_SetShowExexcuteKernelOutput(1);
    MP_UI_SetAlignMeshSmooth(1);
    MP_UI_SetLimitPixelMode(0);
    MP_UI_SetHeatmapMode(0);
    MP_UI_SetKernelSampleRate(0.8f);
    MP_UI_SetPanoramaMode(0);
    MP_UI_SetRadiusDisplayMode(0);
    MP_UI_SetDeGhostLocalMode(1);
    MP_UI_SetTM3dIterations(2);
    MP_UI_SetHDRNormalizeMode(0);
    MP_UI_SetHDRGammaValue(2.2f);
    MP_UI_SetCompressionLevel(1);
    MP_UI_SetRawDevOnLoadMode(1);
    MP_UI_SetAskForSaveProjectMode(1);
    MP_UI_SetBufferCompressionMode(1);
    MP_UI_SetUseMultithreadingMode(1);
    MP_UI_SetSuppressAutoSyntheticsMode(0);
    MP_UI_SetFilmTypeAfterPPMode(1);
    MP_UI_SetAnimMode(0);
    MP_UI_SetDisplayGammaHDRMode(0);
    MP_UI_SetBackgroundColor(0x2E2E2E);
    MP_UI_SetHighlightColor(0xFFFFFF);
    MP_UI_SetHighlightOpacity(0.0f);
    MP_UI_SetTonemappingMultipleMode(0);
    MP_UI_SetIsCalculatingMode(0);
    MP_UI_SetIsCalculatingCancelRequest(0);
    MP_UI_SetIsBatchMode(0);
    MP_UI_SetPPStencilCopyMode(1);
    MP_UI_SetSaveTimeLineMode(0);
    MP_UI_SetBrushTypeMode(0);
    MP_UI_SetPainterPanoramaMode(0);
    MP_UI_SetShowNoiseAreaMode(0);
    MP_UI_SetImageSizeMode(1);
    // Differs from the static value of 1, so after start-up the mode reads 0.
    MP_UI_SetLoadedIsHDRMode(0);
}

} // namespace

void MP_UI_CalcZoomTable(int type)
{
    for (int i = 0; i < MP_TABLE_SIZE; ++i) {
        const float t = static_cast<float>(i) / 65535.0f;
        // The weight is clamped to 0..1 and scaled to 0..16384. For example, with type 1 entry
        // 65535 becomes 16384 and entry 32768 becomes 8192.
        MP_izoomtable[i] = static_cast<int32_t>(MP_clamp(zoomWeight(type, t), 0.0f, 1.0f) * 16384.0f);
    }
    PL_Log("MP_UI_CalcZoomTable: %d", type);
}

void MP_UI_PostoRGB(float *red, float *green, float *blue, float x, float y)
{
    // Centres the square on (0.5, 0.5) and scales it so that the disc's rim lies at d = 1.
    const float dx = 2.0f * (x - 0.5f);
    const float dy = 2.0f * (y - 0.5f);
    const float d = MP_sqrt(dx * dx + dy * dy);
    float r = 0.0f, g = 0.0f, b = 0.0f;
    // The exact centre has no hue, so it is set to white directly. Nearby points are still close
    // to white, because v = 1 - d.
    if (d == 0.0f) {
        r = g = b = 1.0f;
    } else if (d <= 1.0f) { // also keeps NaN positions black
        // Rotated so that the top (dy = -1, dx = 0, where atan2 gives -90 degrees) becomes hue 0,
        // which is red. The wrap keeps h within 0..360.
        float h = std::atan2(dy, dx) * 180.0f / MP_PI + 90.0f;
        if (h < 0.0f)
            h += 360.0f;
        else if (h >= 360.0f)
            h -= 360.0f;
        const float s = d;
        const float v = 1.0f - d;
        // This is the standard HSV-to-RGB sextant, with saturation = distance and value = 1 -
        // distance. Example: (0.5, 0.25) gives d = 0.5 and h = 0, so v = 0.5 and s = 0.5. Then i =
        // 0, f = 0, p = 0.25 and t = 0.25, so the result is r = 0.5, g = 0.25, b = 0.25.
        int i = static_cast<int>(MP_floor(h / 60.0f));
        const float f = h / 60.0f - static_cast<float>(i);
        // h / 60 can round up to 6 for h just below 360. The clamp sends that case to sextant 5.
        i = MP_iclamp(i, 0, 5);
        const float p = v * (1.0f - s);
        const float q = v * (1.0f - s * f);
        const float t = v * (1.0f - s * (1.0f - f));
        switch (i) {
        case 0: r = v; g = t; b = p; break;
        case 1: r = q; g = v; b = p; break;
        case 2: r = p; g = v; b = t; break;
        case 3: r = p; g = q; b = v; break;
        case 4: r = t; g = p; b = v; break;
        default: r = v; g = p; b = q; break;
        }
    }
    // Each output pointer may be null; a null pointer just skips that channel.
    if (red)
        *red = r;
    if (green)
        *green = g;
    if (blue)
        *blue = b;
}

void MP_UI_Init(const char *texturePath, int threadCount)
{
    // Held for the whole start-up, so no kernel run can read the settings or tables while they are
    // half built. The setters called inside take the same lock again.
    MP_EngineLock lock;
    copyTexturePath(texturePath);
    MP_UI_SetIdealThreadCount(threadCount);
    // The engine start time is recorded before any other step.
    MP_UI_SetTime();
    setStartValues();
    MP_UI_SetAlignQualityValues(1);
    MP_geometryFreeBuffers();
    MP_UI_InitTexturesData();
    buildFunctionTables();
    buildTrigTables();
    // Type 1 is linear, so after start-up entry i holds i * 16384 / 65535, truncated.
    MP_UI_CalcZoomTable(1);
    buildColorCircle();
    // Runs last because it dispatches a kernel. At that point the texture path, thread count,
    // start values and tables are all in place.
    drawMandelbrotPicture();
}

void MP_UI_Release()
{
    // Taken so that memory is not freed while an engine operation holds the lock. Settings, fixed
    // tables and the two pictures stay valid, and MP_UI_Init can rebuild everything.
    MP_EngineLock lock;
    MP_ClearBuffer();
    MP_UI_FreeTexturesData();
    MP_geometryFreeBuffers();
    MP_BrushFreeCursor();
}
