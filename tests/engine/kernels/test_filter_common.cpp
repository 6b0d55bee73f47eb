// What every kernel of the import preparation, denoise, sharpen, HD filter,
// enhance, morphology and artefact-removal families shares: the same bytes
// for any thread count, tiny pictures, hostile parameter rows, a missing
// buffer, the entry's contract, and the columns that wrap in panorama mode.

#include "tests/engine/kernels/test_filter_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace test_filter_common {

namespace {

using namespace filtertest;

// A mask over the left part of the picture, soft-edged, so the full worker
// runs and mixes.
void addPartialMask(MP_Params &p, int geometryRow)
{
    colourtest::addMask(p, geometryRow, 0.3f, 0.5f, 0.35f);
    p.p[geometryRow][3] = 0.2f;
}

} // namespace

TEST_F(FilterKernelTest, EveryKernelGivesTheSameBytesForAnyThreadCount)
{
    const Picture input = mixedNoisePicture(37, 23, 9001);
    for (const FilterKernel &k : allFilterKernels()) {
        for (int panorama : {0, 1}) {
            for (bool masked : {false, true}) {
                if (masked && k.m_iGeometryRow < 0)
                    continue;
                SCOPED_TRACE(::testing::Message() << k.m_pName << " panorama " << panorama << " masked " << masked);
                MP_UI_SetPanoramaMode(panorama);
                auto record = k.m_MakeRecord();
                if (masked)
                    addPartialMask(*record, k.m_iGeometryRow);
                const Picture reference = runDirect(k.m_pName, input, *record, 1);
                EXPECT_NE(comparePictures(reference, input), "") << "the run changed nothing";
                for (int threads : {2, 3, 8})
                    EXPECT_EQ(comparePictures(runDirect(k.m_pName, input, *record, threads), reference), "")
                        << threads << " threads";
            }
        }
    }
}

TEST_F(FilterKernelTest, TinyPicturesAndFewRowsReadOnlyThePicture)
{
    // One or two pixels wide or high, fewer rows than threads, fewer columns
    // than threads (idle tasks of a column block); the sanitizer build sees
    // any read outside.
    const int sizes[][2] = {{1, 1}, {1, 6}, {6, 1}, {2, 2}, {2, 7}, {7, 2}, {3, 5}, {37, 3}};
    for (const FilterKernel &k : allFilterKernels()) {
        for (const auto &size : sizes) {
            for (int panorama : {0, 1}) {
                SCOPED_TRACE(::testing::Message() << k.m_pName << " " << size[0] << " x " << size[1]
                                                  << " panorama " << panorama);
                MP_UI_SetPanoramaMode(panorama);
                Picture picture = makeNoisePicture(size[0], size[1], 77);
                auto record = k.m_MakeRecord();
                if (k.m_iGeometryRow >= 0)
                    addPartialMask(*record, k.m_iGeometryRow);
                EXPECT_EQ(runRaw(k.m_pName, picture, *record, 8), 0);
                Picture again = makeNoisePicture(size[0], size[1], 77);
                runRaw(k.m_pName, again, *record, 1);
                EXPECT_EQ(comparePictures(again, picture), "");
            }
        }
    }
}

TEST_F(FilterKernelTest, HostileRowsGiveADefinedResult)
{
    // Preset files can hold anything: values beyond 0..1, NaN, huge numbers.
    // Every kernel still runs, reads no table outside, writes the same bytes
    // each time and, for the sliders, acts as at the nearest end of 0..1.
    // NaN luminance weights count as 0.
    const float hostile[] = {kNaN, 1.0e9f, -1.0e9f, 4294967.0f, 1.5f};
    const Picture input = makeNoisePicture(19, 11, 31);
    for (const FilterKernel &k : allFilterKernels()) {
        for (float v : hostile) {
            SCOPED_TRACE(::testing::Message() << k.m_pName << " value " << v);
            auto record = k.m_MakeRecord();
            for (int row = 0; row < MP_MAX_PARAMETER; ++row) {
                if (row == k.m_iGeometryRow)
                    continue;
                for (int column = 0; column < 12; ++column)
                    record->p[row][column] = v;
            }
            record->previewscalingfactor = v;
            if (std::isnan(v))
                record->lumr = record->lumg = record->lumb = v;
            Picture first = input;
            EXPECT_EQ(runRaw(k.m_pName, first, *record, 3), 0);
            Picture second = input;
            runRaw(k.m_pName, second, *record, 1);
            EXPECT_EQ(comparePictures(first, second), "");
        }
    }
}

TEST_F(FilterKernelTest, WithoutItsBufferAKernelFailsAndLeavesThePicture)
{
    const Picture input = makeNoisePicture(13, 9, 4);
    for (const FilterKernel &k : allFilterKernels()) {
        SCOPED_TRACE(k.m_pName);
        MP_SetScratchBufferUnavailable(true);
        Picture picture = input;
        const int result = runRaw(k.m_pName, picture, *k.m_MakeRecord(), 3);
        MP_SetScratchBufferUnavailable(false);
        if (k.m_bNeedsBuffer) {
            EXPECT_EQ(result, -1);
            EXPECT_EQ(comparePictures(picture, input), "");
        } else {
            EXPECT_EQ(result, 0);
        }
    }
}

TEST_F(FilterKernelTest, ACallOutsideTheContractWritesNothing)
{
    const Picture input = makeNoisePicture(5, 4, 8);
    for (const FilterKernel &k : allFilterKernels()) {
        SCOPED_TRACE(k.m_pName);
        const MP_KernelInfo *row = MP_findKernelInfo(k.m_pName);
        ASSERT_NE(row, nullptr);
        ASSERT_NE(row->entry, nullptr);
        Picture picture = input;
        auto record = k.m_MakeRecord();
        EXPECT_EQ(row->entry(5, 4, nullptr, picture.data(), 6, 6, record.get()), -2);
        EXPECT_EQ(row->entry(5, 4, picture.data(), picture.data(), 6, 6, nullptr), -2);
        // An empty picture has nothing to treat.
        EXPECT_EQ(row->entry(0, 4, picture.data(), picture.data(), 6, 6, record.get()), 0);
        EXPECT_EQ(row->entry(5, -3, picture.data(), picture.data(), 6, 6, record.get()), 0);
        // The kernels that size a copy by the output bytes per pixel take
        // only RGB16.
        const std::string name = k.m_pName;
        const bool copies = (name.find("DeNoise") != std::string::npos && name.find("HD") == std::string::npos)
                            || name == "MP_calcPixelCombinedPrePass";
        EXPECT_EQ(row->entry(5, 4, picture.data(), picture.data(), 6, 8, record.get()) == -2, copies);
    }
}

TEST_F(FilterKernelTest, PanoramaModeWrapsTheColumnsOfThe3x3Kernels)
{
    // With wrapped columns, rolling the picture rolls the result; with the
    // edges left out or replicated it does not.
    const char *wrapping[] = {"MP_calcPixelCombinedPrePass", "MP_calcPixelDeNoiseMedian",
                              "MP_calcPixelDeNoiseMinMax",   "MP_calcPixelDeNoiseAverage",
                              "MP_calcPixelSubDeNoiseAverage", "MP_calcPixelSharpen",
                              "MP_calcPixelSubSharpen"};
    const Picture input = mixedNoisePicture(17, 9, 2024);
    const Picture rolled = rollColumns(input, 5);
    for (const FilterKernel &k : allFilterKernels()) {
        bool wraps = false;
        for (const char *name : wrapping)
            wraps = wraps || std::strcmp(name, k.m_pName) == 0;
        if (!wraps)
            continue;
        SCOPED_TRACE(k.m_pName);
        auto record = k.m_MakeRecord();
        for (int panorama : {1, 0}) {
            MP_UI_SetPanoramaMode(panorama);
            const Picture plain = runDirect(k.m_pName, input, *record);
            const Picture fromRolled = runDirect(k.m_pName, rolled, *record);
            if (panorama)
                EXPECT_EQ(comparePictures(fromRolled, rollColumns(plain, 5)), "");
            else
                EXPECT_NE(comparePictures(fromRolled, rollColumns(plain, 5)), "");
        }
    }
}

TEST_F(FilterKernelTest, ACancelledRunLeavesThePictureAsItWas)
{
    // The tasks are dropped; the kernels that render into a copy must not
    // copy its stale memory over the picture.
    const Picture input = makeNoisePicture(13, 9, 12);
    for (const FilterKernel &k : allFilterKernels()) {
        SCOPED_TRACE(k.m_pName);
        void *scratch = MP_UpdateBuffer(13 * 9 * 16 + 64);
        ASSERT_NE(scratch, nullptr);
        std::memset(scratch, 0xAB, 13 * 9 * 16 + 64);
        const MP_KernelInfo *row = MP_findKernelInfo(k.m_pName);
        Picture picture = input;
        auto record = k.m_MakeRecord();
        MP_UI_SetIdealThreadCount(3);
        MP_UI_SetIsCalculatingCancelRequest(1);
        const int result = row->entry(13, 9, picture.data(), picture.data(), 6, 6, record.get());
        MP_UI_SetIsCalculatingCancelRequest(0);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(comparePictures(picture, input), "");
    }
}

} // namespace test_filter_common
