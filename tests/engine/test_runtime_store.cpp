// Engine store: textures, scratch buffer, random numbers, memory and disk,
// display and preview sizes, splines and scalar helpers; release frees all.

#include "engine/MP_calc.h"
#include "engine/kernelthreads.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <QDir>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace {

class EngineStore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Another suite's kernels may have left a scratch buffer behind.
        MP_ClearBuffer();
        MP_UI_Init("/tmp/textures/", 4);
        MP_UI_SetRandomSeed(0x7F3DCB49);
        MP_UI_SetPreviewScalingFactor(1.0f);
    }
    void TearDown() override
    {
        MP_UI_Release();
        MP_UI_SetRandomSeed(0x7F3DCB49);
        MP_UI_SetPreviewScalingFactor(1.0f);
    }
};

} // namespace

// Indices 512, -1, 600 and 100000 all lie outside the texture table. Getters answer null, -1 or 0
// for them. The needed-flag setter and both allocations must ignore them silently, which leaves
// the memory total at 0.
TEST_F(EngineStore, TextureSlotsOutsideTheTable)
{
    EXPECT_EQ(MP_UI_GetTexturePointer(512), nullptr);
    EXPECT_EQ(MP_UI_GetTexturePointer(-1), nullptr);
    EXPECT_EQ(MP_UI_GetTextureSizeX(-1), -1);
    EXPECT_EQ(MP_UI_GetTextureSizeY(512), -1);
    EXPECT_EQ(MP_UI_GetTextureTyp(100000), -1);
    EXPECT_EQ(MP_UI_GetTextureNeeded(600), 0);
    MP_UI_SetTextureNeeded(600, 1);
    MP_UI_AllocTextureData(-5, 4, 4, 6, 1);
    MP_UI_AllocTextureData(512, 4, 4, 6, 1);
    EXPECT_EQ(MP_UI_GetTextureMemory(), 0.0);
}

// Walks slot 7 through empty, allocated, failed reallocation and release, checking which fields
// each step resets and which survive.
TEST_F(EngineStore, TextureSlotLifecycle)
{
    EXPECT_EQ(MP_UI_GetTextureSizeX(7), -1);
    MP_UI_SetTextureNeeded(7, 1);
    MP_UI_AllocTextureData(7, 5, 3, 6, 11);
    ASSERT_NE(MP_UI_GetTexturePointer(7), nullptr);
    std::memset(MP_UI_GetTexturePointer(7), 0xAB, 5 * 3 * 6); // whole allocation writable
    EXPECT_EQ(MP_UI_GetTextureSizeX(7), 5);
    EXPECT_EQ(MP_UI_GetTextureSizeY(7), 3);
    EXPECT_EQ(MP_UI_GetTextureTyp(7), 11);
    MP_UI_AllocTextureData(511, 2, 2, 8, 3); // counted with 6 bytes per pixel whatever it holds
    // 5*3*6 = 90 plus 2*2*6 = 24 gives 114, not the 90 + 32 = 122 that slot 511's eight bytes per
    // pixel would give.
    EXPECT_EQ(MP_UI_GetTextureMemory(), 5.0 * 3 * 6 + 2.0 * 2 * 6);

    // A failing reallocation empties the slot.
    MP_UI_AllocTextureData(7, -1, 3, 6, 12);
    // After the failed reallocation (negative width), pointer, size and type all return to their
    // empty values.
    EXPECT_EQ(MP_UI_GetTexturePointer(7), nullptr);
    EXPECT_EQ(MP_UI_GetTextureSizeX(7), -1);
    EXPECT_EQ(MP_UI_GetTextureTyp(7), -1);

    // Release drops pixel data and sizes but keeps the needed flags and slot 511's type. Only
    // InitTexturesData clears the needed flags.
    MP_UI_Release();
    EXPECT_EQ(MP_UI_GetTexturePointer(511), nullptr);
    EXPECT_EQ(MP_UI_GetTextureSizeX(511), -1);
    EXPECT_EQ(MP_UI_GetTextureNeeded(7), 1); // survives a release
    EXPECT_EQ(MP_UI_GetTextureTyp(511), 3);
    MP_UI_InitTexturesData();
    EXPECT_EQ(MP_UI_GetTextureNeeded(7), 0);
}

// The registered loader fills an empty slot when a getter first asks for it:
// once, whatever it achieved, until the slot is freed; filled slots and
// slots outside the table never reach it.
TEST_F(EngineStore, TextureLoaderFillsAnEmptySlotOnFirstUse)
{
    // The vector is static so the lambda can record slots without capturing anything. It is
    // cleared because static storage outlives one run when tests are repeated.
    static std::vector<int> s_Asked;
    s_Asked.clear();
    // The loader records every slot it is asked for but fills only 68, so slot 300 shows a request
    // that leaves the slot empty.
    MP_UI_SetTextureLoader([](int slot) {
        s_Asked.push_back(slot);
        // It may read the slot back (no second request) and may fail.
        EXPECT_EQ(MP_UI_GetTexturePointer(slot), nullptr);
        if (slot == 68)
            MP_UI_AllocTextureData(slot, 3, 2, 6, 0);
    });
    // Slot 5 is filled directly and 512 is outside the table, so neither reaches the loader and
    // the list stays empty.
    MP_UI_AllocTextureData(5, 2, 2, 6, 0);
    EXPECT_NE(MP_UI_GetTexturePointer(5), nullptr);
    EXPECT_EQ(MP_UI_GetTexturePointer(512), nullptr);
    EXPECT_TRUE(s_Asked.empty());

    // The first getter on empty slot 68 triggers one load. The size and pointer reads that follow
    // see the filled slot and ask no more.
    EXPECT_EQ(MP_UI_GetTextureSizeX(68), 3); // any getter asks
    EXPECT_EQ(MP_UI_GetTextureSizeY(68), 2);
    EXPECT_NE(MP_UI_GetTexturePointer(68), nullptr);
    // Slot 300 stays empty after its load, yet the next getter does not ask again, so 300 appears
    // once in the list.
    EXPECT_EQ(MP_UI_GetTexturePointer(300), nullptr); // nothing there
    EXPECT_EQ(MP_UI_GetTextureSizeX(300), -1);
    EXPECT_EQ(s_Asked, (std::vector<int>{68, 300}));

    // Freeing empties slot 68 and makes it eligible again, so the pointer read asks a third time
    // and the loader refills it.
    MP_UI_FreeTexturesData();
    EXPECT_EQ(MP_UI_GetTextureMemory(), 0.0); // the sum asks nobody
    EXPECT_NE(MP_UI_GetTexturePointer(68), nullptr);
    EXPECT_EQ(s_Asked, (std::vector<int>{68, 300, 68}));

    // With no loader registered, the freed slot stays empty and the list stops at three requests.
    MP_UI_SetTextureLoader(nullptr);
    MP_UI_FreeTexturesData();
    EXPECT_EQ(MP_UI_GetTexturePointer(68), nullptr);
    EXPECT_EQ(s_Asked.size(), 3u);
}

// The buffer is replaced only when a request exceeds the recorded size. Smaller or equal requests
// return the same pointer and leave MP_buffer_size unchanged.
TEST_F(EngineStore, ScratchBufferGrowsOnly)
{
    void *first = MP_UpdateBuffer(1000);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(MP_buffer_size, 1000);
    EXPECT_EQ(MP_UpdateBuffer(500), first);
    EXPECT_EQ(MP_UpdateBuffer(1000), first);
    void *grown = MP_UpdateBuffer(2000);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(MP_buffer_size, 2000);
    // Writing all 2000 bytes shows the grown buffer really has the new size.
    std::memset(grown, 0, 2000);
    // Clearing resets both pointer and size, the state SetUp also establishes before each test.
    MP_ClearBuffer();
    EXPECT_EQ(MP_buffer, nullptr);
    EXPECT_EQ(MP_buffer_size, 0);
}

// Reserving grows the buffer as a request does; a buffer already large
// enough is handed back as it is, its content untouched (only the pages of a
// fresh buffer are written).
TEST_F(EngineStore, ReservedScratchBufferKeepsWhatItHolds)
{
    // 3*4096 + 5 = 12293 bytes, so the last of four pages is only partly used.
    constexpr int64_t kBytes = 3 * 4096 + 5;
    auto *buffer = static_cast<uint8_t *>(MP_ReserveBuffer(kBytes));
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(MP_buffer, buffer);
    EXPECT_EQ(MP_buffer_size, kBytes);
    std::memset(buffer, 0x5A, kBytes);
    // A smaller and an equal reservation both return the buffer unchanged, and the loop confirms
    // every one of the 12293 bytes still reads 0x5A.
    EXPECT_EQ(MP_ReserveBuffer(4096), buffer);
    EXPECT_EQ(MP_ReserveBuffer(kBytes), buffer);
    for (int64_t i = 0; i < kBytes; ++i)
        ASSERT_EQ(buffer[i], 0x5A) << i;
    // Doubling to 24586 bytes exceeds the recorded size and forces a new buffer.
    auto *grown = static_cast<uint8_t *>(MP_ReserveBuffer(2 * kBytes));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(MP_buffer_size, 2 * kBytes);
    MP_ClearBuffer();
    EXPECT_EQ(MP_buffer, nullptr);
}

// A clear from another thread waits for the running engine operation, whose
// kernel may still be reading and writing the scratch buffer.
TEST_F(EngineStore, ScratchBufferIsNotFreedUnderARunningOperation)
{
    void *inUse = MP_UpdateBuffer(4096);
    ASSERT_NE(inUse, nullptr);
    std::atomic<bool> cleared{false};
    std::thread other;
    {
        // Holding the engine lock here is what a running operation does. The clear started on the
        // other thread must block until this scope ends.
        MP_EngineLock running;
        other = std::thread([&] {
            MP_ClearBuffer();
            cleared = true;
        });
        // The 50 ms give the other thread time to reach the clear. Had it not waited, cleared
        // would be true and the memset below would write freed memory.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(cleared);
        EXPECT_EQ(MP_buffer, inUse);
        std::memset(inUse, 7, 4096);
    }
    // Joining after the lock's scope has ended lets the blocked clear finish. Joining inside the
    // scope would wait on a thread that waits on this one.
    other.join();
    EXPECT_EQ(MP_buffer, nullptr);
    EXPECT_EQ(MP_buffer_size, 0);
}

// After a request that cannot be served the next smaller one must succeed;
// recording the failed size would starve every later kernel.
TEST_F(EngineStore, ScratchBufferRecoversFromFailedRequest)
{
    ASSERT_NE(MP_UpdateBuffer(100), nullptr);
    // 2^62 bytes cannot be allocated. The recorded size drops to 0 rather than keeping the old 100
    // or the failed request.
    EXPECT_EQ(MP_UpdateBuffer(int64_t(1) << 62), nullptr);
    EXPECT_EQ(MP_buffer_size, 0);
    void *buffer = MP_UpdateBuffer(1000);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(MP_buffer_size, 1000);
    // Writing the full 1000 bytes proves the recovered buffer is usable.
    std::memset(buffer, 1, 1000);
}

// Each MP_rand advances the stored seed that GetRandomSeed reads back. The values are pinned for
// the seed SetUp installs.
TEST_F(EngineStore, RandomSequenceFromStaticSeed)
{
    EXPECT_EQ(MP_UI_GetRandomSeed(), 0x7F3DCB49);
    EXPECT_EQ(MP_rand(), 20039);
    EXPECT_EQ(static_cast<uint32_t>(MP_UI_GetRandomSeed()), 0x4E47A0E8u);
    EXPECT_EQ(MP_rand(), 32453);
    EXPECT_EQ(MP_rand(), 1130);
    // Reseeding restarts the sequence at the same first value.
    MP_UI_SetRandomSeed(0x7F3DCB49);
    EXPECT_EQ(MP_rand(), 20039);
    // After one draw from the reseeded state, SetNewRandomSeed stores 32453, the value the next
    // MP_rand would have returned.
    MP_UI_SetNewRandomSeed();
    EXPECT_EQ(MP_UI_GetRandomSeed(), 32453);
}

// Unlike MP_rand, MP_randXY derives its value from position and seed without advancing the stored
// seed. This holds for negative coordinates and a zero seed too.
TEST_F(EngineStore, PositionHashLeavesSeed)
{
    struct Case
    {
        int x, y, seed, expected;
    };
    const Case cases[] = {
        {0, 0, 0x7F3DCB49, 8705},
        {3, 5, 0x7F3DCB49, 25271},
        {-4, 1000, 0x7F3DCB49, 11236},
        {123456, -99, 0, 3214},
    };
    for (const Case &c : cases) {
        MP_UI_SetRandomSeed(c.seed);
        EXPECT_EQ(MP_randXY(c.x, c.y), c.expected) << c.x << "," << c.y;
        EXPECT_EQ(MP_UI_GetRandomSeed(), c.seed);
    }
}

// Only signs and magnitude are checked, so scheduling delays cannot make the test fail.
TEST_F(EngineStore, TimingIsMonotonicEnough)
{
    MP_UI_SetTime();
    const double t0 = MP_UI_GetActualTime();
    EXPECT_GE(MP_UI_GetTimeDifference(), 0.0);
    EXPECT_GE(MP_UI_CalcTimeDifference(t0), 0.0);
    EXPECT_GT(t0, 1.0e12); // milliseconds since 1970
}

TEST_F(EngineStore, MemoryAndDisk)
{
    float total = 0, usable = 0;
    // The call returns 0, and usable is at least 1024 and at most the larger of total and 1024. A
    // null second pointer is also accepted.
    EXPECT_EQ(MP_UI_GetMemoryInformation(&total, &usable), 0);
    EXPECT_GT(total, 0.0f);
    EXPECT_GE(usable, 1024.0f);
    EXPECT_LE(usable, std::max(total, 1024.0f));
    EXPECT_EQ(MP_UI_GetMemoryInformation(&total, nullptr), 0);

    double diskTotal = 0, diskFree = 0;
    MP_UI_GetDiskSpaceInformationInGB(QDir::tempPath().toUtf8().constData(), &diskTotal, &diskFree);
    EXPECT_GT(diskTotal, 0.0);
    EXPECT_GE(diskFree, 0.0);
    EXPECT_LE(diskFree, diskTotal);
    // A missing folder and a null path both report -1 through the output pointers.
    MP_UI_GetDiskSpaceInformationInGB("/no/such/folder/anywhere", &diskTotal, &diskFree);
    EXPECT_EQ(diskTotal, -1.0);
    EXPECT_EQ(diskFree, -1.0);
    MP_UI_GetDiskSpaceInformationInGB(nullptr, &diskTotal, &diskFree);
    EXPECT_EQ(diskTotal, -1.0);
}

// The result stays between 1 and 32. Tiny, zero and negative sizes give the upper bound 32, and
// 2e9 x 2e9 gives 1.
TEST_F(EngineStore, ThreadsFromMemoryStayInRange)
{
    EXPECT_EQ(MP_UI_getPossibleThreadsFromMemorySize(10, 10, 6), 32);
    EXPECT_EQ(MP_UI_getPossibleThreadsFromMemorySize(0, 0, 6), 32);
    EXPECT_EQ(MP_UI_getPossibleThreadsFromMemorySize(2000000000, 2000000000, 6), 1);
    EXPECT_EQ(MP_UI_getPossibleThreadsFromMemorySize(-5, 100, 6), 32);
    const int some = MP_UI_getPossibleThreadsFromMemorySize(20000, 20000, 6);
    EXPECT_GE(some, 1);
    EXPECT_LE(some, 32);
}

// Mode is reset to 77 before each call, so a 77 afterwards means the call did not touch it.
// 20000x10000 halves to 10000x5000 (mode 2), and 40000x1000 quarters to 10000x250 (mode 4). 500x10
// keeps its size but sets mode 1. Zero and negative sizes pass through unchanged.
TEST_F(EngineStore, DisplaySizeHalvesLargePictures)
{
    struct Case
    {
        int w, h;
        int outW, outH, mode;
    };
    const Case cases[] = {
        {20000, 10000, 10000, 5000, 2}, {40000, 1000, 10000, 250, 4},  {400, 300, 400, 300, 77},
        {500, 10, 500, 10, 1},          {30000, 30000, 15000, 15000, 2}, {0, 0, 0, 0, 77},
        {-40000, 3, -40000, 3, 77},
    };
    for (const Case &c : cases) {
        MP_UI_SetImageSizeMode(77);
        unsigned int w = 0, h = 0;
        MP_UI_CalcImageSize(c.w, c.h, &w, &h);
        EXPECT_EQ(static_cast<int>(w), c.outW) << c.w << "x" << c.h;
        EXPECT_EQ(static_cast<int>(h), c.outH) << c.w << "x" << c.h;
        EXPECT_EQ(MP_UI_GetImageSizeMode(), c.mode) << c.w << "x" << c.h;
        MP_UI_SetImageSizeMode(77);
        int sw = 0, sh = 0;
        // The signed variant must give the same sizes for every case, the negative width included.
        MP_UI_CalcImageSizeSigned(c.w, c.h, &sw, &sh);
        EXPECT_EQ(sw, c.outW);
        EXPECT_EQ(sh, c.outH);
    }
}

// The factor is returned and also stored globally, where GetPreviewScalingFactor reads it back.
TEST_F(EngineStore, PreviewResolution)
{
    float w = 0, h = 0, f = 0;
    MP_UI_calcPreviewResolution(&w, &h, &f, 4000, 3000, 1.0f);
    EXPECT_EQ(w, 1152.0f);
    EXPECT_EQ(h, 864.0f);
    EXPECT_NEAR(f, 0.28801f, 1e-5);
    EXPECT_EQ(MP_UI_GetPreviewScalingFactor(), f);

    // 800x600 is already small enough, so it is kept with factor 1.
    MP_UI_calcPreviewResolution(&w, &h, &f, 800, 600, 1.0f);
    EXPECT_EQ(w, 800.0f);
    EXPECT_EQ(h, 600.0f);
    EXPECT_EQ(f, 1.0f);

    // 40000x30000 at scale 0.1 lands on 800x600, with factor about 800/40000 = 0.02. A null factor
    // pointer is accepted and the factor is still stored.
    MP_UI_calcPreviewResolution(&w, &h, nullptr, 40000, 30000, 0.1f);
    EXPECT_EQ(w, 800.0f);
    EXPECT_EQ(h, 600.0f);
    EXPECT_NEAR(MP_UI_GetPreviewScalingFactor(), 0.020f, 1e-4);

    // A 0x0 picture yields factor 1, and 1000 over 4000 gives exactly 0.25.
    MP_UI_calcPreviewResolution(&w, &h, &f, 0, 0, 1.0f);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(MP_UI_GetPreviewScalingFactorFromResolution(4000, 3000, 1000, 750), 0.25f);
}

TEST_F(EngineStore, CubicSplinePassesThroughItsPoints)
{
    const float x[] = {0.0f, 0.2f, 0.5f, 0.7f, 1.0f};
    const float y[] = {0.0f, 0.4f, 0.45f, 0.8f, 1.0f};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(MP_CubicNPtSpline(5, x, y, x[i]), y[i], 1e-5) << i;
    // Points on a line give the line, also outside the points.
    const float lx[] = {0.0f, 0.3f, 0.6f, 1.0f};
    const float ly[] = {0.1f, 0.4f, 0.7f, 1.1f};
    for (float t : {-0.2f, 0.15f, 0.45f, 0.9f, 1.3f})
        EXPECT_NEAR(MP_CubicNPtSpline(4, lx, ly, t), t + 0.1f, 1e-5) << t;
    // Natural ends: no curvature at the first and last point.
    EXPECT_EQ(MP_CubicNPtSpline(0, x, y, 0.5f), 0.0f);
    // A single point returns 0 as well, not the lone y value.
    EXPECT_EQ(MP_CubicNPtSpline(1, x, y, 0.5f), 0.0f);
    // Equal positions must not poison the curve.
    const float dx[] = {0.0f, 0.4f, 0.4f, 1.0f};
    const float dy[] = {0.0f, 0.2f, 0.6f, 1.0f};
    for (float t : {0.0f, 0.3f, 0.4f, 0.7f, 1.0f})
        EXPECT_TRUE(std::isfinite(MP_CubicNPtSpline(4, dx, dy, t))) << t;
}

// Three points taken from t^2 reproduce t^2 exactly, including the extrapolation 1.2 to 1.44.
// Counts below 2, negative ones included, return 0.
TEST_F(EngineStore, LagrangePolynomial)
{
    const float x[] = {0.0f, 0.5f, 1.0f};
    const float y[] = {0.0f, 0.25f, 1.0f}; // t^2
    for (float t : {0.0f, 0.25f, 0.5f, 0.8f, 1.2f})
        EXPECT_NEAR(MP_LagrangeNPtSpline(3, x, y, t), t * t, 1e-5) << t;
    EXPECT_EQ(MP_LagrangeNPtSpline(0, x, y, 0.5f), 0.0f);
    EXPECT_EQ(MP_LagrangeNPtSpline(-3, x, y, 0.5f), 0.0f);
    EXPECT_EQ(MP_LagrangeNPtSpline(1, x, y, 0.5f), 0.0f);
}

TEST_F(EngineStore, ScalarHelpers)
{
    // MP_f2int rounds halves away from zero, -2.5 to -3 and 2.5 to 3, and -0.4 to 0.
    EXPECT_EQ(MP_f2int(-2.5f), -3);
    EXPECT_EQ(MP_f2int(2.5f), 3);
    EXPECT_EQ(MP_f2int(2.49f), 2);
    EXPECT_EQ(MP_f2int(-0.4f), 0);
    // Both zeros give sign 0, while any negative value, however small, gives -1.
    EXPECT_EQ(MP_sign(0.0f), 0.0f);
    EXPECT_EQ(MP_sign(-0.0f), 0.0f);
    EXPECT_EQ(MP_sign(3.0f), 1.0f);
    EXPECT_EQ(MP_sign(-1e-30f), -1.0f);
    EXPECT_EQ(MP_clamp(-1.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(MP_clamp(2.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(MP_clamp(NAN, 0.0f, 1.0f), 1.0f); // the comparison fails: the upper bound
    EXPECT_EQ(MP_iclamp(-5, 0, 9), 0);
    EXPECT_EQ(MP_iclamp(50, 0, 9), 9);
    // With NaN as the first argument, both min and max return the second.
    EXPECT_EQ(MP_min(NAN, 2.0f), 2.0f);
    EXPECT_EQ(MP_max(NAN, 2.0f), 2.0f);
    float a = 1.0f, b = 2.0f;
    MP_swapf(&a, &b);
    EXPECT_EQ(a, 2.0f);
    EXPECT_EQ(b, 1.0f);
    // A zero vector normalises to 0.57735 (1/sqrt 3) in each checked component instead of NaN.
    // (3,0,4) has length 5 and gives 0.6 and 0.8.
    const MP_float3 n = MP_normalize({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(n.x, 0.57735f);
    EXPECT_EQ(n.z, 0.57735f);
    const MP_float3 u = MP_normalize({3.0f, 0.0f, 4.0f});
    EXPECT_FLOAT_EQ(u.x, 0.6f);
    EXPECT_FLOAT_EQ(u.z, 0.8f);
    EXPECT_EQ(MP_log2(8.0f), 3.0f);
    EXPECT_FLOAT_EQ(MP_logb(100.0f, 10.0f), 2.0f);
    // White maps to luminance 1, so the weights sum to 1.
    EXPECT_FLOAT_EQ(MP_dotLum({1.0f, 1.0f, 1.0f}), 1.0f);
}

// Coordinates are truncated, then clamped to the edges. (2.9,1.9) is pixel (2,1) = 5, x 100 clamps
// to column 2 of row 0, y 100 clamps to row 1 giving 1*3+1 = 4, and NaN falls to pixel 0.
TEST_F(EngineStore, PictureLookupsClampToTheEdges)
{
    // 3 x 2 float RGB picture whose red channel is the pixel number.
    float picture[3 * 2 * 3] = {};
    float plane[3 * 2] = {};
    for (int i = 0; i < 6; ++i) {
        picture[i * 3] = static_cast<float>(i);
        plane[i] = static_cast<float>(i);
    }
    struct Case
    {
        float x, y;
        int index;
    };
    const Case cases[] = {{0, 0, 0}, {2.9f, 1.9f, 5}, {-4, 0, 0}, {100, 0, 2}, {1, 100, 4}, {NAN, NAN, 0}};
    for (const Case &c : cases) {
        EXPECT_EQ(MP_tex2D(picture, c.x, c.y, 3.0f, 2.0f).x, static_cast<float>(c.index)) << c.x << "," << c.y;
        // MP_val2D is given width 3.9 yet returns the same indices, so its rows are three values
        // apart.
        EXPECT_EQ(MP_val2D(plane, c.x, c.y, 3.9f, 2.0f), static_cast<float>(c.index)) << c.x << "," << c.y;
    }
}

// Under the sanitizer build the leak checker reports anything the cycle keeps.
TEST(EngineRelease, InitReleaseCycleFreesEverything)
{
    // Two cycles check that Init works again after Release and that the second Release frees as
    // much as the first.
    for (int cycle = 0; cycle < 2; ++cycle) {
        MP_UI_Init("/tmp/textures/", 2);
        MP_UI_AllocTextureData(0, 16, 16, 6, 1);
        MP_UI_AllocTextureData(300, 8, 8, 6, 1);
        ASSERT_NE(MP_UpdateBuffer(4096), nullptr);
        MP_UI_Release();
        EXPECT_EQ(MP_buffer, nullptr);
        EXPECT_EQ(MP_buffer_size, 0);
        EXPECT_EQ(MP_UI_GetTexturePointer(0), nullptr);
        EXPECT_EQ(MP_UI_GetTexturePointer(300), nullptr);
        EXPECT_EQ(MP_UI_GetTextureMemory(), 0.0);
        // Settings and tables stay valid after a release.
        EXPECT_EQ(MP_exp_table[0], 1.0f);
        EXPECT_EQ(MP_UI_GetHDRGammaValue(), 2.2f);
    }
}
