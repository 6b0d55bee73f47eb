#pragma once
// The engine's runtime: process-wide settings behind MP_UI_Set/Get, start-up
// and release, the fixed lookup tables, the texture table, the shared scratch
// buffer, random numbers, timing, memory and disk queries, size rules for
// displayed pictures and previews, and the scalar helpers every kernel uses.

#include <cstdint>

// Calculation modes.
enum
{
    MP_CALCMODE_NONE = 0,
    MP_CALCMODE_CPU = 1,
    MP_CALCMODE_OPENCL_CPU = 2,
    MP_CALCMODE_OPENCL_GPU = 3
};

constexpr int MP_TEXTURE_SLOTS = 512;
constexpr int MP_TABLE_SIZE = 65536;
// The per-run kernel tables keep a little room beyond the used 65536 entries.
constexpr int MP_TEMP_TABLE_ROOM = 65664;
constexpr int MP_TRIG_TABLE_SIZE = 16384;
constexpr int MP_COLORCIRCLE_SIZE = 80;
constexpr int MP_MANDELBROT_SIZE = 250;
constexpr int MP_TEXTURE_PATH_SIZE = 2048;
// An RGB16 channel v reads as v * MP_INV65535 (the float nearest 1/65535).
constexpr float MP_INV65535 = 1.5259022e-05f;
constexpr float MP_PI = 3.1415927f;

// ---------------------------------------------------------------------------
// Start-up and release
// ---------------------------------------------------------------------------

// Records the texture folder and the band count, puts every setting it owns to
// its start value, builds the lookup tables, the colour disc and the fractal.
void MP_UI_Init(const char *texturePath, int threadCount);
// Frees the engine's heap memory: scratch buffer, texture slots, geometry
// tables, brush cursor. Settings and fixed tables stay valid.
void MP_UI_Release();
// Fills MP_izoomtable with easing curve type (1..6; others give zeros).
void MP_UI_CalcZoomTable(int type);

// Nine debug counters, cleared and printed around an alignment.
extern int64_t MP_debugCounter[9];
void MP_C1C9_CLEAR();
void MP_C1C9_PRINT();

// ---------------------------------------------------------------------------
// Process-wide records filled by MP_UI_Init
// ---------------------------------------------------------------------------

extern char MP_texturePath[MP_TEXTURE_PATH_SIZE];
extern float MP_exp_table[MP_TABLE_SIZE];  // e^(-i/65535)
extern float MP_sqrt_table[MP_TABLE_SIZE]; // sqrt(i/65535)
extern float MP_log2_table[MP_TABLE_SIZE]; // log2(1 + i/65535), entry 0 = 0.001
extern float MP_sin_table[MP_TRIG_TABLE_SIZE];
extern float MP_cos_table[MP_TRIG_TABLE_SIZE];
extern int32_t MP_izoomtable[MP_TABLE_SIZE]; // interpolation weights 0..16384
// RGB16 pictures of the position picker, rows back to back.
extern uint16_t MP_pic_colorcicle[MP_COLORCIRCLE_SIZE * MP_COLORCIRCLE_SIZE * 3];
extern uint16_t MP_pic_mandelbrot[MP_MANDELBROT_SIZE * MP_MANDELBROT_SIZE * 3];

// Per-run tables of the kernels, rewritten by every kernel that uses them.
extern float MP_temp_table[MP_TEMP_TABLE_ROOM];
extern float MP_temp2_table[MP_TEMP_TABLE_ROOM];
extern float MP_temp3_table[MP_TEMP_TABLE_ROOM];
extern float MP_temp4_table[MP_TEMP_TABLE_ROOM];
extern int32_t MP_itemp_table[MP_TEMP_TABLE_ROOM];
extern int32_t MP_itemp2_table[MP_TEMP_TABLE_ROOM];
extern float MP_litemp_table[MP_TEMP_TABLE_ROOM];

// Band count of every multi-threaded entry, read directly by the entries.
extern int MP_idealThreadCount;

// ---------------------------------------------------------------------------
// Settings
// ---------------------------------------------------------------------------

void MP_UI_SetBlurMode(int value);
int MP_UI_GetBlurMode();
// 1 always; 2 and 3 only when that mode has an allocation size, else falling
// back (3 -> 2 -> 1); any other value changes nothing.
void MP_UI_SetCalcMode(int mode);
int MP_UI_GetCalcMode();
void MP_UI_SetCalcForceMode(int mode);
int MP_UI_GetCalcForceMode();
void MP_UI_SetIdealThreadCount(int count); // <= 0 becomes 1
int MP_UI_GetIdealThreadCount();
// Per calculation mode 0..3, in bytes; other modes are ignored (getter: 0).
void MP_UI_SetMaxMemAllocSize(int mode, double bytes);
double MP_UI_GetMaxMemAllocSize(int mode);
// The largest picture in megapixels at 12 bytes per pixel.
double MP_UI_GetMegapixelMaxMemAllocSize(int mode);
void MP_UI_SetPreviewSize(float megapixels); // below 0.1 becomes 0.1
float MP_UI_GetPreviewSize();
void MP_UI_SetPreviewScaleMode(int value);
int MP_UI_GetPreviewScaleMode();
void MP_UI_SetPreviewScalingFactor(float factor); // limited to 0..1
float MP_UI_GetPreviewScalingFactor();
void MP_UI_SetKernelExponent(float value);
float MP_UI_GetKernelExponent();
void MP_UI_SetLoopstep(int value);
int MP_UI_GetLoopstep();
void MP_UI_SetLatitudeOptimizeExponent(float value);
float MP_UI_GetLatitudeOptimizeExponent();
void MP_UI_SetShowExexcuteKernelOutput(int value);
int MP_UI_GetShowExexcuteKernelOutput();
void MP_UI_SetAlignMeshSmooth(int value);
int MP_UI_GetAlignMeshSmooth();
void MP_UI_SetAlignMultiPassMode(int value);
int MP_UI_GetAlignMultiPassMode();
void MP_UI_SetCalculationQuality(float value);
float MP_UI_GetCalculationQuality();
void MP_UI_SetLimitPixelMode(int value);
int MP_UI_GetLimitPixelMode();
void MP_UI_SetHeatmapMode(int value);
int MP_UI_GetHeatmapMode();
void MP_UI_SetKernelSampleRate(float value);
float MP_UI_GetKernelSampleRate();
void MP_UI_SetRandomSeed(int seed);
int MP_UI_GetRandomSeed();
void MP_UI_SetAnimCount(float value);
float MP_UI_GetAnimCount();
void MP_UI_SetPanoramaMode(int value);
int MP_UI_GetPanoramaMode();
void MP_UI_SetRadiusDisplayMode(int value);
int MP_UI_GetRadiusDisplayMode();
void MP_UI_SetImageSizeMode(int value);
int MP_UI_GetImageSizeMode();
void MP_UI_SetLoadedIsHDRMode(int value);
int MP_UI_GetLoadedIsHDRMode();
void MP_UI_SetDeGhostLocalMode(int value);
int MP_UI_GetDeGhostLocalMode();
void MP_UI_SetTM3dIterations(int value); // negative becomes 0
int MP_UI_GetTM3dIterations();
void MP_UI_SetHDRNormalizeMode(int value);
int MP_UI_GetHDRNormalizeMode();
void MP_UI_SetHDRGammaValue(float value); // limited to 0.01..9.99
float MP_UI_GetHDRGammaValue();
void MP_UI_SetCompressionLevel(int value); // limited to 0..5
int MP_UI_GetCompressionLevel();
void MP_UI_SetRawDevOnLoadMode(int value);
int MP_UI_GetRawDevOnLoadMode();
void MP_UI_SetAskForSaveProjectMode(int value);
int MP_UI_GetAskForSaveProjectMode();
void MP_UI_SetBufferCompressionMode(int value);
int MP_UI_GetBufferCompressionMode();
void MP_UI_SetUseMultithreadingMode(int value);
int MP_UI_GetUseMultithreadingMode();
void MP_UI_SetSuppressAutoSyntheticsMode(int value);
int MP_UI_GetSuppressAutoSyntheticsMode();
void MP_UI_SetFilmTypeAfterPPMode(int value);
int MP_UI_GetFilmTypeAfterPPMode();
void MP_UI_SetAnimMode(int value);
int MP_UI_GetAnimMode();
void MP_UI_SetAnimModeFrameTime(float value);
float MP_UI_GetAnimModeFrameTime();
void MP_UI_SetKeyPressedMode(int value);
int MP_UI_GetKeyPressedMode();
void MP_UI_SetPixelPerKernelPack(int value);
int MP_UI_GetPixelPerKernelPack();
void MP_UI_SetActualRadiusSize(float value);
float MP_UI_GetActualRadiusSize();
void MP_UI_SetDisplayGammaHDRMode(int value);
int MP_UI_GetDisplayGammaHDRMode();
// Colours are 0xRRGGBB.
void MP_UI_SetBackgroundColor(int color);
int MP_UI_GetBackgroundColor();
void MP_UI_SetHighlightColor(int color);
int MP_UI_GetHighlightColor();
void MP_UI_SetHighlightOpacity(float value);
float MP_UI_GetHighlightOpacity();
// Getter mode 0: darker (channels halved), 2: lighter (x1.5, max 255), else as
// stored.
void MP_UI_SetLineColor(int color);
int MP_UI_GetLineColor(int mode);
void MP_UI_SetFillColor(int color);
int MP_UI_GetFillColor(int mode);
void MP_UI_SetBorderColor(int color);
int MP_UI_GetBorderColor(int mode);
void MP_UI_SetTonemappingMultipleMode(int value);
int MP_UI_GetTonemappingMultipleMode();
void MP_UI_SetIsHDRLuminanceBalanceNeeded(int value);
int MP_UI_GetIsHDRLuminanceBalanceNeeded();
void MP_UI_SetIsCalculatingMode(int value);
int MP_UI_GetIsCalculatingMode();
// While set, the task pool drops tasks (see kernelthreads.h).
void MP_UI_SetIsCalculatingCancelRequest(int value);
int MP_UI_GetIsCalculatingCancelRequest();
void MP_UI_SetPPFinishedMode(int value);
int MP_UI_GetPPFinishedMode();
void MP_UI_SetIsBatchMode(int value);
int MP_UI_GetIsBatchMode();
void MP_UI_SetPPStencilCopyMode(int value);
int MP_UI_GetPPStencilCopyMode();
void MP_UI_SetSaveTimeLineMode(int value);
int MP_UI_GetSaveTimeLineMode();
void MP_UI_SetBrushTypeMode(int value);
int MP_UI_GetBrushTypeMode();
void MP_UI_SetPainterPanoramaMode(int value);
int MP_UI_GetPainterPanoramaMode();
void MP_UI_SetShowNoiseAreaMode(int value);
int MP_UI_GetShowNoiseAreaMode();
// Test flags: bit n for n = 0..31; other n are ignored (getter: 0).
void MP_UI_SetTestMode(int n);
void MP_UI_SetTestModeAbsolut(uint32_t mask);
uint32_t MP_UI_GetTestMode(int n);

// ---------------------------------------------------------------------------
// Texture table: 512 slots of raw picture bytes (RGB16 in practice)
// ---------------------------------------------------------------------------

extern uint16_t *MP_texturePointer[MP_TEXTURE_SLOTS];
extern int32_t MP_textureSizeX[MP_TEXTURE_SLOTS];
extern int32_t MP_textureSizeY[MP_TEXTURE_SLOTS];
extern int32_t MP_textureTyp[MP_TEXTURE_SLOTS];
extern int32_t MP_textureNeeded[MP_TEXTURE_SLOTS];

void MP_UI_InitTexturesData();
void MP_UI_FreeTexturesData();
// Frees what the slot held, then allocates width x height x bytesPerPixel
// bytes. On failure (or a non-positive size) the slot stays empty.
void MP_UI_AllocTextureData(int slot, int width, int height, int bytesPerPixel, int type);
void MP_UI_SetTextureNeeded(int slot, int flag);
int MP_UI_GetTextureNeeded(int slot);
uint16_t *MP_UI_GetTexturePointer(int slot);
int MP_UI_GetTextureSizeX(int slot);
int MP_UI_GetTextureSizeY(int slot);
int MP_UI_GetTextureTyp(int slot);
// Sum of width x height x 6 over the slots holding data.
double MP_UI_GetTextureMemory();
// Fills an empty slot the first time one of the getters above is asked for
// it: the application registers a loader that reads the slot's texture file;
// nullptr unregisters. The loader runs in the asking thread under the engine
// lock, usually inside a kernel run, so it must neither report progress nor
// process events. It is asked once per slot until the slot is freed; a slot
// it leaves empty stays empty.
using MP_TextureLoader = void (*)(int slot);
void MP_UI_SetTextureLoader(MP_TextureLoader loader);

// ---------------------------------------------------------------------------
// Shared scratch buffer: grows only, content not kept across growth
// ---------------------------------------------------------------------------

extern void *MP_buffer;
extern int64_t MP_buffer_size;
// Returns a buffer of at least size bytes, or null (then nothing is recorded,
// so the next request tries again). Valid until the next growing call or clear.
void *MP_UpdateBuffer(int64_t size);
// MP_UpdateBuffer, and where the buffer grew, its pages touched in bands on
// the pool: the kernels that take it next pay no page faults for it.
void *MP_ReserveBuffer(int64_t size);
// Writes one byte of every page of a block that holds nothing yet, in bands
// on the pool, so that its first user does not meet fresh pages.
void MP_TouchPages(void *block, int64_t bytes);
void MP_ClearBuffer();
// A kernel's own heap buffer of size bytes (freed with std::free), or null.
void *MP_AllocKernelBuffer(int64_t size);
// Test seam: while set, every request (scratch buffer and kernel buffers)
// returns null and the buffer stays as it is, so that the entries'
// missing-buffer path can be run.
void MP_SetScratchBufferUnavailable(bool unavailable);

// ---------------------------------------------------------------------------
// Random numbers
// ---------------------------------------------------------------------------

int MP_rand(); // 0..32767, advances the seed
void MP_UI_SetNewRandomSeed();
int MP_randXY(int x, int y); // hash of a position and the seed, no state change

// ---------------------------------------------------------------------------
// Time in milliseconds
// ---------------------------------------------------------------------------

// Engine start time (ms), set by MP_UI_SetTime.
extern double g_time;

double MP_UI_GetActualTime();
double MP_UI_CalcTimeDifference(double t0);
void MP_UI_SetTime();
double MP_UI_GetTimeDifference();

// ---------------------------------------------------------------------------
// Memory and disk
// ---------------------------------------------------------------------------

// In units of 2^30 bytes; both -1 when the path cannot be examined.
void MP_UI_GetDiskSpaceInformationInGB(const char *path, double *total, double *free);
// 0 on success; -1 when the memory size is unknown (then 4095 / 2047 stay).
int MP_UI_GetMemoryInformation(float *totalMB, float *usableMB);
// How many pictures of this size (plus two working copies) fit into the memory
// that is available now: 1..32.
int MP_UI_getPossibleThreadsFromMemorySize(int width, int height, int bytesPerPixel);

// ---------------------------------------------------------------------------
// Sizes for display and preview
// ---------------------------------------------------------------------------

void MP_UI_CalcImageSize(int width, int height, unsigned int *outWidth, unsigned int *outHeight);
void MP_UI_CalcImageSizeSigned(int width, int height, int *outWidth, int *outHeight);
float MP_UI_GetPreviewScalingFactorFromResolution(float w1, float h1, float w2, float h2);
void MP_UI_calcPreviewResolution(float *outWidth, float *outHeight, float *outFactor, float width,
                                 float height, float megapixels);

// ---------------------------------------------------------------------------
// Colour disc of the position picker
// ---------------------------------------------------------------------------

// Colour of the disc at the relative position (x, y) of a square: white centre,
// black rim and outside, red at the top, hue turning clockwise.
void MP_UI_PostoRGB(float *red, float *green, float *blue, float x, float y);

// ---------------------------------------------------------------------------
// Splines and scalar helpers
// ---------------------------------------------------------------------------

float MP_CubicNPtSpline(int n, const float *positions, const float *values, float t);
float MP_LagrangeNPtSpline(int n, const float *positions, const float *values, float t);

struct MP_float3
{
    float x;
    float y;
    float z;
};

float MP_fabs(float x);
int MP_f2int(float x);
void MP_swapf(float *a, float *b);
float MP_min(float a, float b);
float MP_max(float a, float b);
int MP_imin(int a, int b);
int MP_imax(int a, int b);
float MP_sign(float x);
float MP_clamp(float x, float lo, float hi);
int MP_iclamp(int x, int lo, int hi);
// The engine's luminance weights applied to the vector.
float MP_dotLum(MP_float3 rgb);
float MP_dot(MP_float3 a, MP_float3 b);
float MP_length(MP_float3 v);
MP_float3 MP_normalize(MP_float3 v);
MP_float3 MP_tex2D(const float *picture, float x, float y, float w, float h);
float MP_val2D(const float *plane, float x, float y, float w, float h);
float MP_sqrt(float x);
float MP_pow(float x, float y);
float MP_exp(float x);
float MP_log(float x);
float MP_log10(float x);
float MP_floor(float x);
float MP_ceil(float x);
float MP_sin(float x);
float MP_cos(float x);
float MP_tan(float x);
float MP_atan(float x);
float MP_asin(float x);
float MP_acos(float x);
float MP_sinh(float x);
float MP_cosh(float x);
float MP_tanh(float x);
float MP_log2(float x);
float MP_logb(float a, float b);
