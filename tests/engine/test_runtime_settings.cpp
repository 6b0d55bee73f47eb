// Engine settings: clamps, start values, calculation modes, colour getters,
// lookup tables, colour disc and start-up log lines.

#include "engine/MP_calc.h"
#include "engine/imaging/stats.h"
#include "engine/MP_calccl.h"
#include "engine/kernelthreads.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Puts back the settings that MP_UI_Init leaves alone, so no test depends on
// another's leftovers.
void restoreStaticOnlySettings()
{
    // Resets every setting that MP_UI_Init does not touch, to the value it had before the first
    // init. Without this, a value set by one test would carry into the next.
    MP_UI_SetCalcMode(MP_CALCMODE_CPU);
    MP_UI_SetCalcForceMode(0);
    for (int mode = 0; mode < 4; ++mode)
        MP_UI_SetMaxMemAllocSize(mode, 0.0);
    MP_UI_SetRandomSeed(0x7F3DCB49);
    MP_UI_SetPreviewScalingFactor(1.0f);
    MP_UI_SetLineColor(0x8F8F8F);
    MP_UI_SetFillColor(0x9F9F9F);
    MP_UI_SetBorderColor(0x3F3F3F);
    MP_UI_SetAlignMultiPassMode(0);
    MP_UI_SetAnimCount(0.0f);
    MP_UI_SetAnimModeFrameTime(0.0f);
    MP_UI_SetKeyPressedMode(0);
    MP_UI_SetPixelPerKernelPack(8192);
    MP_UI_SetActualRadiusSize(1.0f);
    MP_UI_SetIsHDRLuminanceBalanceNeeded(0);
    MP_UI_SetPPFinishedMode(0);
    MP_UI_SetTestModeAbsolut(0);
}

// SetUp restores first and inits second; TearDown releases first and restores second. Every test
// therefore sees both kinds of setting at their known values.
class EngineSettings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        restoreStaticOnlySettings();
        // The thread count 4 passed here becomes IdealThreadCount's start value.
        MP_UI_Init("/tmp/textures/", 4);
    }
    void TearDown() override
    {
        MP_UI_Release();
        restoreStaticOnlySettings();
    }
};

// Pairs a named setter and getter with the value expected after MP_UI_Init, so the tables below
// can drive one loop for many settings.
struct IntSetting
{
    const char *name;
    void (*set)(int);
    int (*get)();
    int startValue; // after MP_UI_Init
};

struct FloatSetting
{
    const char *name;
    void (*set)(float);
    float (*get)();
    float startValue;
};

// Settings that MP_UI_Init puts to a start value.
const IntSetting kIntSettings[] = {
    {"BlurMode", MP_UI_SetBlurMode, MP_UI_GetBlurMode, 1},
    {"IdealThreadCount", MP_UI_SetIdealThreadCount, MP_UI_GetIdealThreadCount, 4},
    {"PreviewScaleMode", MP_UI_SetPreviewScaleMode, MP_UI_GetPreviewScaleMode, 0},
    {"Loopstep", MP_UI_SetLoopstep, MP_UI_GetLoopstep, 1},
    {"ShowExexcuteKernelOutput", MP_UI_SetShowExexcuteKernelOutput, MP_UI_GetShowExexcuteKernelOutput, 1},
    {"AlignMeshSmooth", MP_UI_SetAlignMeshSmooth, MP_UI_GetAlignMeshSmooth, 1},
    {"LimitPixelMode", MP_UI_SetLimitPixelMode, MP_UI_GetLimitPixelMode, 0},
    {"HeatmapMode", MP_UI_SetHeatmapMode, MP_UI_GetHeatmapMode, 0},
    {"PanoramaMode", MP_UI_SetPanoramaMode, MP_UI_GetPanoramaMode, 0},
    {"RadiusDisplayMode", MP_UI_SetRadiusDisplayMode, MP_UI_GetRadiusDisplayMode, 0},
    {"ImageSizeMode", MP_UI_SetImageSizeMode, MP_UI_GetImageSizeMode, 1},
    {"LoadedIsHDRMode", MP_UI_SetLoadedIsHDRMode, MP_UI_GetLoadedIsHDRMode, 0},
    {"DeGhostLocalMode", MP_UI_SetDeGhostLocalMode, MP_UI_GetDeGhostLocalMode, 1},
    {"TM3dIterations", MP_UI_SetTM3dIterations, MP_UI_GetTM3dIterations, 2},
    {"HDRNormalizeMode", MP_UI_SetHDRNormalizeMode, MP_UI_GetHDRNormalizeMode, 0},
    {"CompressionLevel", MP_UI_SetCompressionLevel, MP_UI_GetCompressionLevel, 1},
    {"RawDevOnLoadMode", MP_UI_SetRawDevOnLoadMode, MP_UI_GetRawDevOnLoadMode, 1},
    {"AskForSaveProjectMode", MP_UI_SetAskForSaveProjectMode, MP_UI_GetAskForSaveProjectMode, 1},
    {"BufferCompressionMode", MP_UI_SetBufferCompressionMode, MP_UI_GetBufferCompressionMode, 1},
    {"UseMultithreadingMode", MP_UI_SetUseMultithreadingMode, MP_UI_GetUseMultithreadingMode, 1},
    {"SuppressAutoSyntheticsMode", MP_UI_SetSuppressAutoSyntheticsMode, MP_UI_GetSuppressAutoSyntheticsMode, 0},
    {"FilmTypeAfterPPMode", MP_UI_SetFilmTypeAfterPPMode, MP_UI_GetFilmTypeAfterPPMode, 1},
    {"AnimMode", MP_UI_SetAnimMode, MP_UI_GetAnimMode, 0},
    {"DisplayGammaHDRMode", MP_UI_SetDisplayGammaHDRMode, MP_UI_GetDisplayGammaHDRMode, 0},
    {"BackgroundColor", MP_UI_SetBackgroundColor, MP_UI_GetBackgroundColor, 0x2E2E2E},
    {"HighlightColor", MP_UI_SetHighlightColor, MP_UI_GetHighlightColor, 0xFFFFFF},
    {"TonemappingMultipleMode", MP_UI_SetTonemappingMultipleMode, MP_UI_GetTonemappingMultipleMode, 0},
    {"IsCalculatingMode", MP_UI_SetIsCalculatingMode, MP_UI_GetIsCalculatingMode, 0},
    {"IsCalculatingCancelRequest", MP_UI_SetIsCalculatingCancelRequest, MP_UI_GetIsCalculatingCancelRequest, 0},
    {"IsBatchMode", MP_UI_SetIsBatchMode, MP_UI_GetIsBatchMode, 0},
    {"PPStencilCopyMode", MP_UI_SetPPStencilCopyMode, MP_UI_GetPPStencilCopyMode, 1},
    {"SaveTimeLineMode", MP_UI_SetSaveTimeLineMode, MP_UI_GetSaveTimeLineMode, 0},
    {"BrushTypeMode", MP_UI_SetBrushTypeMode, MP_UI_GetBrushTypeMode, 0},
    {"PainterPanoramaMode", MP_UI_SetPainterPanoramaMode, MP_UI_GetPainterPanoramaMode, 0},
    {"ShowNoiseAreaMode", MP_UI_SetShowNoiseAreaMode, MP_UI_GetShowNoiseAreaMode, 0},
};

// Float settings that MP_UI_Init resets, with their start values.
const FloatSetting kFloatSettings[] = {
    {"PreviewSize", MP_UI_SetPreviewSize, MP_UI_GetPreviewSize, 1.0f},
    {"KernelExponent", MP_UI_SetKernelExponent, MP_UI_GetKernelExponent, 4.0f},
    {"LatitudeOptimizeExponent", MP_UI_SetLatitudeOptimizeExponent, MP_UI_GetLatitudeOptimizeExponent, 1.7f},
    {"CalculationQuality", MP_UI_SetCalculationQuality, MP_UI_GetCalculationQuality, 0.5f},
    {"KernelSampleRate", MP_UI_SetKernelSampleRate, MP_UI_GetKernelSampleRate, 0.8f},
    {"HDRGammaValue", MP_UI_SetHDRGammaValue, MP_UI_GetHDRGammaValue, 2.2f},
    {"HighlightOpacity", MP_UI_SetHighlightOpacity, MP_UI_GetHighlightOpacity, 0.0f},
};

// Settings only defined with a value; MP_UI_Init leaves them as they are.
const IntSetting kStaticIntSettings[] = {
    {"CalcForceMode", MP_UI_SetCalcForceMode, MP_UI_GetCalcForceMode, 0},
    {"AlignMultiPassMode", MP_UI_SetAlignMultiPassMode, MP_UI_GetAlignMultiPassMode, 0},
    {"RandomSeed", MP_UI_SetRandomSeed, MP_UI_GetRandomSeed, 0x7F3DCB49},
    {"KeyPressedMode", MP_UI_SetKeyPressedMode, MP_UI_GetKeyPressedMode, 0},
    {"PixelPerKernelPack", MP_UI_SetPixelPerKernelPack, MP_UI_GetPixelPerKernelPack, 8192},
    {"IsHDRLuminanceBalanceNeeded", MP_UI_SetIsHDRLuminanceBalanceNeeded, MP_UI_GetIsHDRLuminanceBalanceNeeded, 0},
    {"PPFinishedMode", MP_UI_SetPPFinishedMode, MP_UI_GetPPFinishedMode, 0},
    {"LineColor", MP_UI_SetLineColor, [] { return MP_UI_GetLineColor(1); }, 0x8F8F8F},
    {"FillColor", MP_UI_SetFillColor, [] { return MP_UI_GetFillColor(1); }, 0x9F9F9F},
    {"BorderColor", MP_UI_SetBorderColor, [] { return MP_UI_GetBorderColor(1); }, 0x3F3F3F},
};

// Float settings that MP_UI_Init leaves unchanged; restoreStaticOnlySettings sets them back.
const FloatSetting kStaticFloatSettings[] = {
    {"AnimCount", MP_UI_SetAnimCount, MP_UI_GetAnimCount, 0.0f},
    {"AnimModeFrameTime", MP_UI_SetAnimModeFrameTime, MP_UI_GetAnimModeFrameTime, 0.0f},
    {"ActualRadiusSize", MP_UI_SetActualRadiusSize, MP_UI_GetActualRadiusSize, 1.0f},
    {"PreviewScalingFactor", MP_UI_SetPreviewScalingFactor, MP_UI_GetPreviewScalingFactor, 1.0f},
};

} // namespace

TEST_F(EngineSettings, StartValuesAfterInit)
{
    for (const IntSetting &s : kIntSettings)
        EXPECT_EQ(s.get(), s.startValue) << s.name;
    for (const FloatSetting &s : kFloatSettings)
        EXPECT_EQ(s.get(), s.startValue) << s.name;
    // The three luminance weights, 0.3333, 0.3334 and 0.3333, sum to exactly 1.
    float r = 0, g = 0, b = 0;
    MP_UI_GetLuminanzConvRGB(&r, &g, &b);
    EXPECT_EQ(r, 0.3333f);
    EXPECT_EQ(g, 0.3334f);
    EXPECT_EQ(b, 0.3333f);
}

TEST_F(EngineSettings, PlainSettingsRoundTripAnyValue)
{
    const int intValues[] = {3, 0, 1};
    for (const IntSetting &s : kIntSettings) {
        // These three settings clamp their input, so a plain round trip would fail for them.
        if (std::string(s.name) == "IdealThreadCount" || std::string(s.name) == "TM3dIterations"
            || std::string(s.name) == "CompressionLevel")
            continue; // clamped, see the next test
        for (int v : intValues) {
            s.set(v);
            EXPECT_EQ(s.get(), v) << s.name;
        }
        // -7 is stored as it is, so these settings have no lower bound.
        s.set(-7);
        EXPECT_EQ(s.get(), -7) << s.name;
    }
    for (const FloatSetting &s : kFloatSettings) {
        // PreviewSize and HDRGammaValue clamp their input; ClampedSettings covers them.
        if (std::string(s.name) == "PreviewSize" || std::string(s.name) == "HDRGammaValue")
            continue;
        s.set(3.25f);
        EXPECT_EQ(s.get(), 3.25f) << s.name;
        s.set(-1.5f);
        EXPECT_EQ(s.get(), -1.5f) << s.name;
    }
}

TEST_F(EngineSettings, ClampedSettings)
{
    struct IntCase
    {
        void (*set)(int);
        int (*get)();
        int in;
        int out;
    };
    // IdealThreadCount has a floor of 1, CompressionLevel is held to 0..5, and TM3dIterations has
    // a floor of 0 with 6 passing through.
    const IntCase intCases[] = {
        {MP_UI_SetIdealThreadCount, MP_UI_GetIdealThreadCount, 0, 1},
        {MP_UI_SetIdealThreadCount, MP_UI_GetIdealThreadCount, -4, 1},
        {MP_UI_SetIdealThreadCount, MP_UI_GetIdealThreadCount, 7, 7},
        {MP_UI_SetCompressionLevel, MP_UI_GetCompressionLevel, 9, 5},
        {MP_UI_SetCompressionLevel, MP_UI_GetCompressionLevel, -3, 0},
        {MP_UI_SetCompressionLevel, MP_UI_GetCompressionLevel, 3, 3},
        {MP_UI_SetTM3dIterations, MP_UI_GetTM3dIterations, -1, 0},
        {MP_UI_SetTM3dIterations, MP_UI_GetTM3dIterations, 6, 6},
    };
    for (const IntCase &c : intCases) {
        c.set(c.in);
        EXPECT_EQ(c.get(), c.out) << "in " << c.in;
    }
    struct FloatCase
    {
        void (*set)(float);
        float (*get)();
        float in;
        float out;
    };
    // HDRGammaValue is held to 0.01..9.99 and PreviewSize has a floor of 0.1. PreviewScalingFactor
    // is held to 0..1, and NaN becomes 1.
    const FloatCase floatCases[] = {
        {MP_UI_SetHDRGammaValue, MP_UI_GetHDRGammaValue, 0.0f, 0.01f},
        {MP_UI_SetHDRGammaValue, MP_UI_GetHDRGammaValue, 12.0f, 9.99f},
        {MP_UI_SetHDRGammaValue, MP_UI_GetHDRGammaValue, 1.8f, 1.8f},
        {MP_UI_SetPreviewSize, MP_UI_GetPreviewSize, 0.05f, 0.1f},
        {MP_UI_SetPreviewSize, MP_UI_GetPreviewSize, 24.0f, 24.0f},
        {MP_UI_SetPreviewScalingFactor, MP_UI_GetPreviewScalingFactor, 1.5f, 1.0f},
        {MP_UI_SetPreviewScalingFactor, MP_UI_GetPreviewScalingFactor, -0.2f, 0.0f},
        {MP_UI_SetPreviewScalingFactor, MP_UI_GetPreviewScalingFactor, 0.25f, 0.25f},
        {MP_UI_SetPreviewScalingFactor, MP_UI_GetPreviewScalingFactor, NAN, 1.0f},
    };
    for (const FloatCase &c : floatCases) {
        c.set(c.in);
        EXPECT_EQ(c.get(), c.out) << "in " << c.in;
    }
}

TEST_F(EngineSettings, SecondInitResetsOnlyWhatInitSets)
{
    for (const IntSetting &s : kIntSettings)
        s.set(s.startValue + 3);
    for (const FloatSetting &s : kFloatSettings)
        s.set(s.startValue + 0.5f);
    // 0x123456 differs from every static start value, so a reset by init would be seen.
    for (const IntSetting &s : kStaticIntSettings)
        s.set(0x123456);
    for (const FloatSetting &s : kStaticFloatSettings)
        s.set(0.375f);
    // Changes to memory limit, mode, test flag and luminance conversion; the checks after init
    // show which of them MP_UI_Init keeps.
    MP_UI_SetMaxMemAllocSize(2, 5e8);
    MP_UI_SetCalcMode(2);
    MP_UI_SetTestMode(5);
    MP_UI_SetLuminanzConv(3);

    MP_UI_Init("/tmp/textures/", 4);

    for (const IntSetting &s : kIntSettings)
        EXPECT_EQ(s.get(), s.startValue) << s.name;
    for (const FloatSetting &s : kFloatSettings)
        EXPECT_EQ(s.get(), s.startValue) << s.name;
    for (const IntSetting &s : kStaticIntSettings)
        EXPECT_EQ(s.get(), 0x123456) << s.name;
    for (const FloatSetting &s : kStaticFloatSettings)
        EXPECT_EQ(s.get(), 0.375f) << s.name;
    EXPECT_EQ(MP_UI_GetMaxMemAllocSize(2), 5e8);
    EXPECT_EQ(MP_UI_GetCalcMode(), 2);
    EXPECT_NE(MP_UI_GetTestMode(5), 0u);
    float r = 0, g = 0, b = 0;
    MP_UI_GetLuminanzConvRGB(&r, &g, &b);
    // Green is back at 0.3334 after init, so init resets the conversion chosen by
    // MP_UI_SetLuminanzConv(3).
    EXPECT_EQ(g, 0.3334f);
}

// Static values hold only before the first MP_UI_Init of the process, so they
// are checked in a fresh process.
TEST(EngineSettingsStatic, StaticValuesBeforeInit)
{
    // The "threadsafe" style starts the test binary again for the child. The child then reads the
    // settings before any MP_UI_Init has run in its process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Several values here differ from the start values after init: IdealThreadCount is 32 rather
    // than 4, KernelExponent 1 rather than 4, and the zoom and exp tables are still zero.
    EXPECT_EXIT(
        {
            bool ok = MP_UI_GetBlurMode() == 0 && MP_UI_GetCalcMode() == 0 && MP_UI_GetCalcForceMode() == 0
                      && MP_UI_GetIdealThreadCount() == 32 && MP_UI_GetPreviewScalingFactor() == 1.0f
                      && MP_UI_GetKernelExponent() == 1.0f && MP_UI_GetKernelSampleRate() == 0.5f
                      && MP_UI_GetRandomSeed() == 0x7F3DCB49 && MP_UI_GetLoadedIsHDRMode() == 1
                      && MP_UI_GetHDRGammaValue() == 1.0f && MP_UI_GetPixelPerKernelPack() == 8192
                      && MP_UI_GetActualRadiusSize() == 1.0f && MP_UI_GetLineColor(1) == 0x8F8F8F
                      && MP_UI_GetFillColor(1) == 0x9F9F9F && MP_UI_GetBorderColor(1) == 0x3F3F3F
                      && MP_UI_GetTestMode(0) == 0u && MP_izoomtable[65535] == 0 && MP_exp_table[0] == 0.0f;
            for (int mode = 0; mode < 4; ++mode)
                ok = ok && MP_UI_GetMaxMemAllocSize(mode) == 0.0;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(EngineSettings, CalcModeFollowsAllocationSizes)
{
    // Mode 1 keeps 1 GiB of memory in every case, so the CPU mode is always available as the
    // fallback.
    MP_UI_SetMaxMemAllocSize(1, 1073741824.0);
    struct Case
    {
        double size2;
        double size3;
        int start;   // mode set while both device modes have memory
        int request;
        int expected;
    };
    // A request for a mode with no memory falls back: from 3 to 2 when 2 has memory, otherwise to
    // 1, and from 2 to 1 even when 3 has memory. A request of 0, 4 or -1 leaves the mode as it
    // was.
    const Case cases[] = {
        {0, 0, 3, 3, 1},   {0, 0, 3, 2, 1},   {0, 0, 3, 1, 1},     {0, 0, 3, 0, 3},
        {0, 0, 2, 4, 2},   {0, 0, 2, -1, 2},  {1e9, 0, 1, 3, 2},   {1e9, 0, 1, 2, 2},
        {1e9, 1e9, 1, 3, 3}, {0, 1e9, 3, 2, 1}, {0, 1e9, 1, 3, 3},
    };
    for (const Case &c : cases) {
        // Both device limits are set first, so the start mode is accepted as given before the
        // case's limits apply.
        MP_UI_SetMaxMemAllocSize(2, 1e9);
        MP_UI_SetMaxMemAllocSize(3, 1e9);
        MP_UI_SetCalcMode(c.start);
        ASSERT_EQ(MP_UI_GetCalcMode(), c.start);
        MP_UI_SetMaxMemAllocSize(2, c.size2);
        MP_UI_SetMaxMemAllocSize(3, c.size3);
        MP_UI_SetCalcMode(c.request);
        EXPECT_EQ(MP_UI_GetCalcMode(), c.expected) << "request " << c.request << " from " << c.start;
    }
    MP_UI_SetMaxMemAllocSize(1, 1073741824.0);
    // 1073741824 / 12 / 1e6 = 89.478485.
    EXPECT_NEAR(MP_UI_GetMegapixelMaxMemAllocSize(1), 89.478485, 1e-6);
    // Index 7 is out of range, so the set is ignored. Getters for out-of-range indices such as 7
    // and -1 answer 0.
    MP_UI_SetMaxMemAllocSize(7, 5.0); // ignored
    EXPECT_EQ(MP_UI_GetMaxMemAllocSize(7), 0.0);
    EXPECT_EQ(MP_UI_GetMaxMemAllocSize(-1), 0.0);
}

TEST_F(EngineSettings, ColourGettersShadeByMode)
{
    struct Case
    {
        int stored;
        int mode;
        int expected;
    };
    // Mode 0 halves each channel (0x8F to 0x47). Mode 2 multiplies each channel by 1.5 and caps it
    // at 0xFF (0x8F to 0xD6, 0xAA to 0xFF). Mode 1 and any other mode, such as 7, return the
    // stored colour.
    const Case cases[] = {
        {0x8F8F8F, 0, 0x474747},  {0x8F8F8F, 1, 0x8F8F8F}, {0x8F8F8F, 2, 0xD6D6D6},
        {0x8F8F8F, 7, 0x8F8F8F},  {0x10AA20, 2, 0x18FF30}, {0x10AA20, 0, 0x085510},
        {0x7F102030, 1, 0x102030}, // the top byte is dropped
    };
    // The three colour settings share one shading rule, so the same cases run through each setter
    // and getter pair.
    int (*getters[])(int) = {MP_UI_GetLineColor, MP_UI_GetFillColor, MP_UI_GetBorderColor};
    void (*setters[])(int) = {MP_UI_SetLineColor, MP_UI_SetFillColor, MP_UI_SetBorderColor};
    for (int k = 0; k < 3; ++k) {
        for (const Case &c : cases) {
            setters[k](c.stored);
            EXPECT_EQ(getters[k](c.mode), c.expected) << std::hex << c.stored << " mode " << c.mode;
        }
    }
}

TEST_F(EngineSettings, TestModeFlags)
{
    // Flags 3 and 31 are set; 32 and -1 are out of range and set nothing.
    MP_UI_SetTestMode(3);
    MP_UI_SetTestMode(31);
    MP_UI_SetTestMode(32);
    MP_UI_SetTestMode(-1);
    EXPECT_EQ(MP_UI_GetTestMode(3), 1u << 3);
    EXPECT_EQ(MP_UI_GetTestMode(31), 1u << 31);
    EXPECT_EQ(MP_UI_GetTestMode(4), 0u);
    // Even with every bit set, out-of-range flag numbers answer 0.
    MP_UI_SetTestModeAbsolut(0xFFFFFFFFu);
    EXPECT_EQ(MP_UI_GetTestMode(32), 0u);
    EXPECT_EQ(MP_UI_GetTestMode(-1), 0u);
    MP_UI_SetTestModeAbsolut(0);
    EXPECT_EQ(MP_UI_GetTestMode(3), 0u);
}

TEST_F(EngineSettings, FunctionTables)
{
    // Entry i of the log2 table is log2(1 + i / 65535), except entry 0, which holds 0.001.
    EXPECT_EQ(MP_log2_table[0], 0.001f);
    EXPECT_EQ(MP_log2_table[65535], 1.0f);
    EXPECT_NEAR(MP_log2_table[32768], std::log2(1.0 + 32768.0 / 65535.0), 1e-6);
    // Entry i of the exp table is exp(-i / 65535).
    EXPECT_EQ(MP_exp_table[0], 1.0f);
    EXPECT_NEAR(MP_exp_table[65535], std::exp(-1.0), 1e-7);
    EXPECT_NEAR(MP_exp_table[16384], std::exp(-16384.0 / 65535.0), 1e-7);
    EXPECT_EQ(MP_sqrt_table[0], 0.0f);
    EXPECT_EQ(MP_sqrt_table[65535], 1.0f);
    EXPECT_NEAR(MP_sqrt_table[16384], 0.5, 1e-5);
    // The sin and cos tables cover one full turn in 16384 steps, so 4096 is a quarter turn and
    // 8192 a half turn.
    EXPECT_EQ(MP_sin_table[0], 0.0f);
    EXPECT_EQ(MP_cos_table[0], 1.0f);
    EXPECT_NEAR(MP_sin_table[4096], 1.0, 1e-6); // a quarter turn
    EXPECT_NEAR(MP_cos_table[8192], -1.0, 1e-6);
    EXPECT_NEAR(MP_sin_table[16383], std::sin(16383.0 * 2.0 * M_PI / 16384.0), 1e-5);
}

TEST_F(EngineSettings, ZoomTableCurves)
{
    // The default table is linear, i * 16384 / 65535 truncated: 32768 gives 8192.125, stored as
    // 8192.
    EXPECT_EQ(MP_izoomtable[0], 0);
    EXPECT_EQ(MP_izoomtable[32768], 8192);
    EXPECT_EQ(MP_izoomtable[65535], 16384);
    EXPECT_EQ(MP_izoomtable[16384], 4096); // 16384/65535 * 16384 = 4096.06
    // Each curve type logs its number, starts at 0, reaches at least 16383, and never decreases
    // from one entry to the next.
    for (int type = 1; type <= 6; ++type) {
        testsupport::LogCapture log;
        MP_UI_CalcZoomTable(type);
        EXPECT_TRUE(log.contains("MP_UI_CalcZoomTable: " + std::to_string(type))) << type;
        EXPECT_EQ(MP_izoomtable[0], 0) << type;
        EXPECT_GE(MP_izoomtable[65535], 16383) << type;
        // Just past the middle: the cube-root curves jump furthest.
        EXPECT_GE(MP_izoomtable[32768], 8192) << type;
        EXPECT_LE(MP_izoomtable[32768], 8600) << type;
        for (int i = 1; i < 65536; ++i)
            ASSERT_GE(MP_izoomtable[i], MP_izoomtable[i - 1]) << "type " << type << " at " << i;
    }
    // The steep curves move fast around the middle: type 2 is sqrt-shaped.
    MP_UI_CalcZoomTable(2);
    // Recomputes type 2 in float for index 49151, which is above the middle, so it can be compared
    // exactly.
    EXPECT_EQ(MP_izoomtable[49151], static_cast<int>((std::sqrt(2.0f * (49151.0f / 65535.0f - 0.5f)) + 1.0f) * 0.5f * 16384.0f));
    testsupport::LogCapture log;
    // Type 7 matches no curve: the line is still logged and the table is left at 0.
    MP_UI_CalcZoomTable(7);
    EXPECT_TRUE(log.contains("MP_UI_CalcZoomTable: 7"));
    for (int i : {0, 1, 32768, 65535})
        EXPECT_EQ(MP_izoomtable[i], 0);
}

TEST_F(EngineSettings, InitLogsItsZoomTableLine)
{
    testsupport::LogCapture log;
    // Init builds the type 1 curve and logs it, the same way MP_UI_CalcZoomTable does.
    MP_UI_Init("/tmp/textures/", 2);
    EXPECT_TRUE(log.contains("MP_UI_CalcZoomTable: 1"));
}

TEST_F(EngineSettings, ColourDiscPositions)
{
    struct Case
    {
        float x, y;
        float r, g, b;
    };
    // Radius 0.5 around the centre: v = 0.5, s = 0.5.
    const Case cases[] = {
        {0.5f, 0.5f, 1.0f, 1.0f, 1.0f},     // centre white
        {0.0f, 0.0f, 0.0f, 0.0f, 0.0f},     // outside black
        {0.5f, 0.0f, 0.0f, 0.0f, 0.0f},     // rim black
        {0.5f, 0.25f, 0.5f, 0.25f, 0.25f},  // top red
        {0.75f, 0.5f, 0.375f, 0.5f, 0.25f}, // right yellow-green
        {0.5f, 0.75f, 0.25f, 0.5f, 0.5f},   // bottom cyan
        {0.25f, 0.5f, 0.375f, 0.25f, 0.5f}, // left blue-violet
        {NAN, 0.5f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case &c : cases) {
        float r = -1, g = -1, b = -1;
        // The outputs start at -1, so the check also proves that every channel gets written.
        MP_UI_PostoRGB(&r, &g, &b, c.x, c.y);
        EXPECT_NEAR(r, c.r, 1e-5) << c.x << "," << c.y;
        EXPECT_NEAR(g, c.g, 1e-5) << c.x << "," << c.y;
        EXPECT_NEAR(b, c.b, 1e-5) << c.x << "," << c.y;
    }
}

TEST_F(EngineSettings, ColourDiscPicture)
{
    auto pixel = [](int c, int r) { return MP_pic_colorcicle + (r * MP_COLORCIRCLE_SIZE + c) * 3; };
    // The centre pixel is white (65535), and the corner pixels outside the disc are black.
    EXPECT_EQ(pixel(40, 40)[0], 65535);
    EXPECT_EQ(pixel(40, 40)[2], 65535);
    EXPECT_EQ(pixel(0, 0)[0], 0);
    EXPECT_EQ(pixel(79, 79)[1], 0);
    // Row 20 is halfway between rim and centre at the top: (0.5, 0.25, 0.25).
    EXPECT_EQ(pixel(40, 20)[0], 32767);
    EXPECT_EQ(pixel(40, 20)[1], 16383);
    EXPECT_EQ(pixel(40, 20)[2], 16383);
    // Below the centre, a tolerance of 2 allows for rounding in the stored values.
    EXPECT_NEAR(pixel(40, 60)[1], 32767, 2);
    EXPECT_NEAR(pixel(40, 60)[0], 16383, 2);
}

TEST_F(EngineSettings, LongTexturePathIsCutSafely)
{
    // 3000 characters are cut to 2047. Init still completes: the thread count, gamma and zoom
    // table are set as usual.
    const std::string path(3000, 'p');
    MP_UI_Init(path.c_str(), 3);
    EXPECT_EQ(std::string(MP_texturePath), std::string(2047, 'p'));
    EXPECT_EQ(MP_UI_GetIdealThreadCount(), 3);
    EXPECT_EQ(MP_UI_GetHDRGammaValue(), 2.2f);
    EXPECT_EQ(MP_izoomtable[65535], 16384);
    // A null path leaves the texture path empty.
    MP_UI_Init(nullptr, 3);
    EXPECT_EQ(MP_texturePath[0], '\0');
}

TEST_F(EngineSettings, DebugCountersPrintNineLines)
{
    // The counter is set before the clear, so the printed zero shows the clear worked.
    MP_debugCounter[2] = 5;
    MP_C1C9_CLEAR();
    testsupport::LogCapture log;
    MP_C1C9_PRINT();
    // Prints c1 to c9, one line per counter, each after the clear.
    ASSERT_EQ(log.lines().size(), 9u);
    EXPECT_EQ(log.lines()[0], "c1:0");
    EXPECT_EQ(log.lines()[8], "c9:0");
}

// The fractal picture is drawn by its kernel at start-up (through the
// dispatcher); while that kernel is not built the picture stays black.
TEST_F(EngineSettings, FractalPictureFromItsKernel)
{
    const MP_KernelInfo *info = MP_findKernelInfo("MP_calcPixelMandelbrot");
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->entry, nullptr);
    size_t lit = 0;
    // At least one non-zero value shows the kernel drew the picture during init.
    for (uint16_t v : MP_pic_mandelbrot)
        lit += v != 0;
    EXPECT_GT(lit, 0u);
    // Same picture for any band count.
    std::vector<uint16_t> first(std::begin(MP_pic_mandelbrot), std::end(MP_pic_mandelbrot));
    // Each init redraws the picture with a different band count; the result must match the first
    // picture exactly.
    for (int threads : {1, 3, 8}) {
        MP_UI_Init("/tmp/textures/", threads);
        EXPECT_TRUE(std::equal(first.begin(), first.end(), std::begin(MP_pic_mandelbrot))) << threads;
    }
}
