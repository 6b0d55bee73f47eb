// The kernel entry frame: band and block split, progress, worker choice, the
// radius rule, the preparation passes and the scratch-buffer patterns, run
// through small kernels built on the frame (reachable only from these tests).

#include "engine/MP_calc.h"
#include "engine/MP_calccl.h"
#include "engine/MP_kernelframe.h"
#include "engine/kernelthreads.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace test_kernelframe {

namespace {

// Quiet NaN fed into sliders, scaling factors, layer mode and opacity below; the cases expect it
// to read as 0, so a NaN never becomes a radius or picks the full worker.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// ---------------------------------------------------------------------------
// Progress capture
// ---------------------------------------------------------------------------

struct Message
{
    int m_iCategory;
    float m_fProgress;
};
// Guards s_Messages, because the sink may be entered by more than one thread while a pass runs.
std::mutex s_MessageMutex;
std::vector<Message> s_Messages;

// Installed as the message sink in SetUp; keeps every report in arrival order so the tests can
// match each report against the block it follows.
void collectMessage(int category, float progress)
{
    std::lock_guard<std::mutex> lock(s_MessageMutex);
    s_Messages.push_back({category, progress});
}

// ---------------------------------------------------------------------------
// Test kernels built on the frame
// ---------------------------------------------------------------------------

struct FrameTestArgs
{
    // Everything the test tasks get through task.shared: entries fill source, destination and
    // width, and resetArgs clears the counters.
    const uint16_t *m_pSource = nullptr;
    uint16_t *m_pDest = nullptr;
    int m_iWidth = 0;
    // Optional per-index visit counter, indexed by task.y; it must hold at least y1 entries. The
    // table pass reuses it for table indices.
    std::vector<std::atomic<int>> *m_pRowVisits = nullptr;
    // Atomic because tasks of one pass run on several threads at once.
    std::atomic<int> m_iTasks{0};
    std::atomic<int> m_iEmptyTasks{0};
};
// One shared argument block for the frame entries and the tests; resetArgs clears its counters but
// leaves source, destination and width as the last entry set them.
FrameTestArgs s_Args;
// Progress policy the two test entries pass to runMainPass; SetUp puts it back to Block after each
// test.
MP_ProgressEvery s_eProgressEvery = MP_ProgressEvery::Block;

// Counts every task and each one with no rows, and marks rows y0 to y1 - 1 as visited, so a test
// can tell gaps, overlaps and empty bands apart.
void countBand(TaskFuncParams task)
{
    auto *args = static_cast<FrameTestArgs *>(task.shared);
    args->m_iTasks.fetch_add(1);
    if (task.y1 <= task.y0)
        args->m_iEmptyTasks.fetch_add(1);
    if (args->m_pRowVisits)
        for (int y = task.y0; y < task.y1; ++y)
            (*args->m_pRowVisits)[(size_t)y].fetch_add(1);
}

// A point operator: a fixed tone curve per channel, mixed with the position so
// that a misplaced band shows.
void MP_Task_frameTestPoint(TaskFuncParams task)
{
    // Counts before working so that a band is recorded even when it has no rows.
    countBand(task);
    auto *args = static_cast<FrameTestArgs *>(task.shared);
    for (int y = task.y0; y < task.y1; ++y) {
        for (int x = 0; x < args->m_iWidth; ++x) {
            const size_t i = ((size_t)y * args->m_iWidth + x) * 3;
            for (int c = 0; c < 3; ++c) {
                const float v = MP_readChannel(args->m_pSource[i + c]);
                // The shift is 0 to 16/64, so v * v + shift can pass 1; MP_writeChannel then
                // clamps to 65535, as ChannelConversions shows for 1.5.
                const float shift = (float)((x * 7 + y * 13 + c) % 17) / 64.0f;
                args->m_pDest[i + c] = MP_writeChannel(v * v + shift);
            }
        }
    }
}

// A neighbourhood operator: average of the pixel and its left and right
// neighbours, which only works in place through the scratch buffer.
void MP_Task_frameTestBox(TaskFuncParams task)
{
    // Unlike the point task this one reads neighbours, so writing into its own source would change
    // pixels the next column still has to read.
    countBand(task);
    auto *args = static_cast<FrameTestArgs *>(task.shared);
    const int w = args->m_iWidth;
    for (int y = task.y0; y < task.y1; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 3; ++c) {
                float sum = 0.0f;
                for (int dx = -1; dx <= 1; ++dx) {
                    // Clamps at the picture edges: at x = 0 the left neighbour is the pixel
                    // itself, so it counts twice.
                    const int sx = std::min(std::max(x + dx, 0), w - 1);
                    sum += MP_readChannel(args->m_pSource[((size_t)y * w + sx) * 3 + c]);
                }
                args->m_pDest[((size_t)y * w + x) * 3 + c] = MP_writeChannel(sum / 3.0f);
            }
        }
    }
}

// Matches the MP_KernelEntry signature; the unnamed ints are the bytes per pixel in and out. The
// frame is built inside, so it picks up the dispatcher's progress values current at that moment.
int32_t frameTestPointEntry(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                            int32_t, MP_Params *params)
{
    s_Args.m_pSource = source;
    s_Args.m_pDest = dest;
    s_Args.m_iWidth = width;
    CKernelFrame frame(width, height, params, &s_Args);
    frame.runMainPass(MP_Task_frameTestPoint, s_eProgressEvery);
    return 0;
}

// The box task writes only into scratch; the copy runs after the whole main pass, so every read of
// the source happens before the destination changes. If no scratch is given it fails with -1
// before s_Args is touched.
int32_t frameTestBoxEntry(int32_t width, int32_t height, uint16_t *source, uint16_t *dest, int32_t,
                          int32_t outBPP, MP_Params *params)
{
    uint16_t *scratch = MP_getScratchPicture(width, height, outBPP);
    if (!scratch)
        return -1;
    s_Args.m_pSource = source;
    s_Args.m_pDest = scratch;
    s_Args.m_iWidth = width;
    CKernelFrame frame(width, height, params, &s_Args);
    frame.runMainPass(MP_Task_frameTestBox, s_eProgressEvery);
    MP_copyScratchToDest(dest, scratch, width, height, outBPP);
    return 0;
}

// SetUp saves the thread count and the sink and installs the collector; TearDown restores both,
// clears any cancel request and test kernel, and sets _category to -1 so later tests do not report
// progress.
class KernelFrame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_iOldThreads = MP_idealThreadCount;
        m_pOldSink = C_GetMessageSink();
        C_SetMessageSink(collectMessage);
        MP_UI_SetIsCalculatingCancelRequest(0);
        resetArgs(nullptr);
        s_eProgressEvery = MP_ProgressEvery::Block;
        s_Messages.clear();
    }
    void TearDown() override
    {
        MP_UI_SetIdealThreadCount(m_iOldThreads);
        MP_UI_SetIsCalculatingCancelRequest(0);
        C_SetMessageSink(m_pOldSink);
        MP_setTestKernel(nullptr, nullptr);
        _category = -1;
    }

    static void resetArgs(std::vector<std::atomic<int>> *visits)
    {
        s_Args.m_pRowVisits = visits;
        s_Args.m_iTasks = 0;
        s_Args.m_iEmptyTasks = 0;
    }

    // Runs an entry in place with the given thread count; records row visits.
    static testsupport::Picture runInPlace(MP_KernelEntry entry, const testsupport::Picture &input,
                                           int threads, std::vector<std::atomic<int>> &visits)
    {
        MP_UI_SetIdealThreadCount(threads);
        testsupport::Picture picture = input;
        visits = std::vector<std::atomic<int>>((size_t)input.height);
        resetArgs(&visits);
        MP_Params params{};
        EXPECT_EQ(entry(picture.width, picture.height, picture.data(), picture.data(), 6, 6, &params), 0);
        return picture;
    }

    int m_iOldThreads = 1;
    C_MessageSink m_pOldSink = nullptr;
};

} // namespace

// ---------------------------------------------------------------------------
// Main pass
// ---------------------------------------------------------------------------

TEST_F(KernelFrame, EveryRowOnceAndSameBytesForAnyThreadCount)
{
    // No category, so the runs below report no progress.
    _category = -1;
    for (MP_KernelEntry entry : {frameTestPointEntry, frameTestBoxEntry}) {
        // Heights sit on both sides of multiples of 64, the rows a thread gets per block, and
        // include 0 and heights below the largest thread count.
        for (int height : {0, 1, 2, 3, 5, 7, 8, 23, 63, 64, 65, 127, 129, 191, 385, 513, 1100}) {
            const int width = height == 23 ? 37 : 5;
            const testsupport::Picture input = testsupport::makeNoisePicture(width, height, 17u + height);
            testsupport::Picture reference;
            // One thread runs first, so its result is the reference every larger thread count must
            // match byte for byte.
            for (int threads : {1, 2, 3, 8}) {
                SCOPED_TRACE(::testing::Message() << "height " << height << " threads " << threads);
                std::vector<std::atomic<int>> visits;
                const testsupport::Picture result = runInPlace(entry, input, threads, visits);
                for (int y = 0; y < height; ++y)
                    ASSERT_EQ(visits[(size_t)y].load(), 1) << "row " << y;
                EXPECT_EQ(s_Args.m_iEmptyTasks.load(), 0);
                // A short picture gets one band per row, never an empty one.
                if (height < threads) {
                    EXPECT_EQ(s_Args.m_iTasks.load(), height);
                }
                if (threads == 1) {
                    reference = result;
                } else {
                    EXPECT_EQ(testsupport::comparePictures(result, reference), "");
                }
            }
        }
    }
}

// Builds the expected picture by running the box task once over all rows with separate source and
// destination, then checks the in-place entry, which goes through scratch, gives the same bytes.
TEST_F(KernelFrame, ScratchThenCopyEqualsAnOutOfPlaceRun)
{
    MP_UI_SetIdealThreadCount(3);
    const testsupport::Picture input = testsupport::makeNoisePicture(37, 23, 5);
    testsupport::Picture expected = input;
    s_Args.m_pSource = input.data();
    s_Args.m_pDest = expected.data();
    s_Args.m_iWidth = input.width;
    TaskFuncParams all;
    all.shared = &s_Args;
    all.y0 = 0;
    all.y1 = input.height;
    MP_Task_frameTestBox(all);

    testsupport::Picture picture = input;
    MP_Params params{};
    EXPECT_EQ(frameTestBoxEntry(37, 23, picture.data(), picture.data(), 6, 6, &params), 0);
    EXPECT_EQ(testsupport::comparePictures(picture, expected), "");
}

TEST_F(KernelFrame, BlockCountsAndBandEnds)
{
    // Blocks of T x 64 rows; fewer rows make one block.
    EXPECT_EQ(MP_mainPassBlockCount(0, 8), 1);
    // The cases fit max(1, rows / (T x 64)) rounded down: 1100 rows at T = 3 is 1100 / 192 = 5.7,
    // so 5 blocks, and 385 at T = 1 gives 6.
    EXPECT_EQ(MP_mainPassBlockCount(511, 8), 1);
    EXPECT_EQ(MP_mainPassBlockCount(1024, 8), 2);
    EXPECT_EQ(MP_mainPassBlockCount(385, 1), 6);
    EXPECT_EQ(MP_mainPassBlockCount(1100, 3), 5);
    // 385 rows, one thread: six blocks, the last closing the picture.
    std::vector<int> ends;
    for (int block = 0; block < 6; ++block)
        ends.push_back(MP_mainPassBandEnd(385, 1, 6, block, 1));
    EXPECT_EQ(ends, (std::vector<int>{64, 128, 192, 256, 320, 385}));
    // Band split of a short picture: 3 rows over 8 threads.
    ends.clear();
    for (int band = 1; band <= 8; ++band)
        ends.push_back(MP_mainPassBandEnd(3, 8, 1, 0, band));
    // These ends equal floor(3 x band / 8): band 3 gives 9 / 8 = 1, band 8 gives 3.
    EXPECT_EQ(ends, (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 3}));
}

// Progress is sent after the blocks a policy names: Block after each one, EighthBlock and
// FourthBlock after blocks 0, 8, 16 or 0, 4, 8, ... counted from the first, Never not at all. An
// empty picture sends nothing.
TEST_F(KernelFrame, ProgressAfterTheBlocksEachPolicyNames)
{
    struct Case
    {
        MP_ProgressEvery m_eEvery;
        int m_iHeight;
        int m_iThreads;
        std::vector<int> m_ReportedBlocks;
    };
    // 1100 rows, one thread: 17 blocks of 64 or 65 rows.
    const std::vector<Case> cases = {
        {MP_ProgressEvery::Block, 385, 1, {0, 1, 2, 3, 4, 5}},
        {MP_ProgressEvery::EighthBlock, 385, 1, {0}},
        {MP_ProgressEvery::EighthBlock, 1100, 1, {0, 8, 16}},
        {MP_ProgressEvery::FourthBlock, 1100, 1, {0, 4, 8, 12, 16}},
        {MP_ProgressEvery::Never, 1100, 1, {}},
        {MP_ProgressEvery::Block, 20, 8, {0}},
        {MP_ProgressEvery::Block, 0, 8, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "height " << c.m_iHeight << " policy " << (int)c.m_eEvery);
        MP_UI_SetIdealThreadCount(c.m_iThreads);
        // Taken before the run so the expected band ends use the same block split as the frame.
        const int blocks = MP_mainPassBlockCount(c.m_iHeight, c.m_iThreads);
        _category = 7;
        _progressstart = 0.25f;
        _progressdelta = 0.5f;
        s_Messages.clear();
        s_eProgressEvery = c.m_eEvery;
        testsupport::Picture picture = testsupport::makePicture(3, c.m_iHeight, 1, 2, 3);
        MP_Params params{};
        EXPECT_EQ(frameTestPointEntry(3, c.m_iHeight, picture.data(), picture.data(), 6, 6, &params), 0);
        ASSERT_EQ(s_Messages.size(), c.m_ReportedBlocks.size());
        for (size_t i = 0; i < s_Messages.size(); ++i) {
            const int block = c.m_ReportedBlocks[i];
            // The end of the last band of the reported block, i.e. the rows finished once that
            // block is done.
            const int end = MP_mainPassBandEnd(c.m_iHeight, c.m_iThreads, blocks, block, c.m_iThreads);
            EXPECT_EQ(s_Messages[i].m_iCategory, 7);
            // Worked example: block 0 of 385 rows at T = 1 ends at row 64, so 64 / 385 x 0.5 +
            // 0.25.
            EXPECT_EQ(s_Messages[i].m_fProgress, (float)end / (float)c.m_iHeight * 0.5f + 0.25f);
        }
        if (c.m_eEvery == MP_ProgressEvery::Block && !s_Messages.empty()) {
            // The last block ends at the picture's height, so with Block the final report is start
            // + delta, 0.25 + 0.5.
            EXPECT_EQ(s_Messages.back().m_fProgress, 0.75f);
        }
    }
}

TEST_F(KernelFrame, NoProgressWithoutCategory)
{
    MP_UI_SetIdealThreadCount(2);
    // Without a category even 300 rows over two threads produce no report.
    _category = -1;
    testsupport::Picture picture = testsupport::makePicture(3, 300, 1, 2, 3);
    MP_Params params{};
    frameTestPointEntry(3, 300, picture.data(), picture.data(), 6, 6, &params);
    EXPECT_TRUE(s_Messages.empty());
}

TEST_F(KernelFrame, AFrameReportsIntoTheRangeItWasGiven)
{
    MP_UI_SetIdealThreadCount(1);
    const testsupport::Picture input = testsupport::makeNoisePicture(4, 130, 3);
    testsupport::Picture picture = input;
    s_Args.m_pSource = input.data();
    s_Args.m_pDest = picture.data();
    s_Args.m_iWidth = 4;
    MP_Params params{};
    // The dispatcher's values play no part once the frame has its own range.
    _category = 7;
    _progressstart = 0.0f;
    _progressdelta = 1.0f;
    // Range fields are category, start and delta. 130 rows at T = 1 make two blocks, the first
    // ending at row 65, so reports are 65 / 130 x 0.5 + 0.25 = 0.5 and then 0.75.
    const CKernelFrame frame(4, 130, &params, &s_Args, MP_ProgressRange{5, 0.25f, 0.5f});
    EXPECT_EQ(frame.runMainPass(MP_Task_frameTestPoint), 2);
    ASSERT_EQ(s_Messages.size(), 2u);
    EXPECT_EQ(s_Messages[0].m_iCategory, 5);
    EXPECT_EQ(s_Messages[0].m_fProgress, 65.0f / 130.0f * 0.5f + 0.25f);
    EXPECT_EQ(s_Messages[1].m_fProgress, 0.75f);

    // A range without a category reports nothing.
    s_Messages.clear();
    // An empty range has no category, so the frame stays silent whatever the globals hold.
    const CKernelFrame silent(4, 130, &params, &s_Args, MP_ProgressRange{});
    silent.runMainPass(MP_Task_frameTestPoint);
    EXPECT_TRUE(s_Messages.empty());
    // By default a frame takes the range the dispatcher stored when it is built.
    const CKernelFrame dispatched(4, 130, &params, &s_Args);
    // Cleared only after the frame is built; the reports still carry category 7, so the frame
    // keeps the values it read at construction.
    _category = -1;
    dispatched.runMainPass(MP_Task_frameTestPoint);
    ASSERT_EQ(s_Messages.size(), 2u);
    EXPECT_EQ(s_Messages[0].m_iCategory, 7);
}

TEST_F(KernelFrame, DispatcherHandsItsProgressValuesToTheFrame)
{
    MP_UI_SetIdealThreadCount(1);
    // Registers the entry under a name the dispatcher can find; TearDown clears it.
    ASSERT_TRUE(MP_setTestKernel("frame test point kernel", frameTestPointEntry));
    testsupport::Picture picture = testsupport::makeNoisePicture(4, 130, 2);
    const testsupport::Picture before = picture;
    MP_Params params{};
    // The last three arguments are category 3, start 0.5 and delta 0.25, so the first report is 65
    // / 130 x 0.25 + 0.5 = 0.625 and the last 0.75.
    EXPECT_EQ(MP_UI_executeKernel("frame test point kernel", 4, 130, picture.data(), picture.data(), 6, 6,
                                  &params, 3, 0.5f, 0.25f),
              0);
    EXPECT_NE(testsupport::comparePictures(picture, before), "");
    ASSERT_EQ(s_Messages.size(), 2u);
    EXPECT_EQ(s_Messages[0].m_iCategory, 3);
    EXPECT_EQ(s_Messages[0].m_fProgress, 65.0f / 130.0f * 0.25f + 0.5f);
    EXPECT_EQ(s_Messages[1].m_fProgress, 0.75f);
}

TEST_F(KernelFrame, CancelQueuesNothingButTheEntryRunsThrough)
{
    MP_UI_SetIdealThreadCount(3);
    _category = 1;
    _progressstart = 0.0f;
    _progressdelta = 1.0f;
    testsupport::Picture picture = testsupport::makeNoisePicture(5, 400, 4);
    const testsupport::Picture before = picture;
    std::vector<std::atomic<int>> visits(400);
    resetArgs(&visits);
    // Cancel is already set when the entry starts; the frame queues no task, yet the entry returns
    // 0 and progress is still reported.
    MP_UI_SetIsCalculatingCancelRequest(1);
    MP_Params params{};
    EXPECT_EQ(frameTestPointEntry(5, 400, picture.data(), picture.data(), 6, 6, &params), 0);
    MP_UI_SetIsCalculatingCancelRequest(0);
    EXPECT_EQ(s_Args.m_iTasks.load(), 0);
    EXPECT_EQ(testsupport::comparePictures(picture, before), "");
    EXPECT_EQ(s_Messages.size(), 2u); // 400 rows at T = 3: two blocks, both reported
}

TEST_F(KernelFrame, SerialRunCoversAllRowsInTheCallingThread)
{
    MP_UI_SetIdealThreadCount(8);
    // Statics rather than captures, so the lambda captures nothing and can be passed as a plain
    // task function.
    static std::thread::id s_Caller;
    static std::atomic<int> s_iOtherThreads{0};
    s_Caller = std::this_thread::get_id();
    s_iOtherThreads = 0;
    std::vector<std::atomic<int>> visits(11);
    resetArgs(&visits);
    CKernelFrame frame(3, 11, nullptr, &s_Args);
    // Even with 8 threads set, the serial run is one task over all 11 rows on the calling thread.
    frame.runSerial([](TaskFuncParams task) {
        if (std::this_thread::get_id() != s_Caller)
            s_iOtherThreads.fetch_add(1);
        countBand(task);
    });
    EXPECT_EQ(s_iOtherThreads.load(), 0);
    EXPECT_EQ(s_Args.m_iTasks.load(), 1);
    for (auto &v : visits)
        EXPECT_EQ(v.load(), 1);
}

// ---------------------------------------------------------------------------
// Preparation passes
// ---------------------------------------------------------------------------

TEST_F(KernelFrame, PlaneAndTablePassesCoverTheirRangesOnce)
{
    for (int threads : {1, 3, 7, 8}) {
        MP_UI_SetIdealThreadCount(threads);
        // The table pass splits MP_TABLE_SIZE indices, not picture rows, into one band per thread,
        // so the visit vector is sized to the table.
        std::vector<std::atomic<int>> table(MP_TABLE_SIZE);
        resetArgs(&table);
        CKernelFrame frame(4, 5, nullptr, &s_Args);
        frame.runTablePass(countBand);
        for (int i = 0; i < MP_TABLE_SIZE; ++i)
            ASSERT_EQ(table[(size_t)i].load(), 1) << "index " << i << " threads " << threads;
        EXPECT_EQ(s_Args.m_iTasks.load(), threads);

        std::vector<std::atomic<int>> rows(5);
        resetArgs(&rows);
        // The same frame runs the plane pass over its 5 rows: never more tasks than rows, and by
        // default no empty band is queued.
        frame.runPlanePass(countBand);
        for (auto &v : rows)
            EXPECT_EQ(v.load(), 1);
        EXPECT_EQ(s_Args.m_iTasks.load(), std::min(threads, 5));
        EXPECT_EQ(s_Args.m_iEmptyTasks.load(), 0);
    }
}

TEST_F(KernelFrame, PlanePassCanQueueItsEmptyBands)
{
    // 3 rows over 8 threads: band ends 0, 0, 1, 1, 1, 2, 2, 3; every band is
    // queued, rows still once each.
    MP_UI_SetIdealThreadCount(8);
    std::vector<std::atomic<int>> rows(3);
    resetArgs(&rows);
    CKernelFrame frame(4, 3, nullptr, &s_Args);
    // With Queue every one of the 8 bands becomes a task, 5 of them empty, and still each row is
    // visited once.
    frame.runPlanePass(countBand, MP_EmptyBands::Queue);
    for (auto &v : rows)
        EXPECT_EQ(v.load(), 1);
    EXPECT_EQ(s_Args.m_iTasks.load(), 8);
    EXPECT_EQ(s_Args.m_iEmptyTasks.load(), 5);
}

namespace {

// Column visits of the interleaved column pass, per (row, column).
std::vector<std::atomic<int>> *s_pCellVisits = nullptr;
int s_iCellWidth = 0;
std::atomic<int> s_iColumnTasks{0};
std::atomic<int> s_iIdleColumnTasks{0};

// A task covers columns x0, x0 + count, ... below x1, so the T tasks of a block interleave column
// by column; x0 at or past x1 marks a task with no column.
void countColumns(TaskFuncParams task)
{
    s_iColumnTasks.fetch_add(1);
    if (task.x0 >= task.x1)
        s_iIdleColumnTasks.fetch_add(1);
    for (int y = task.y0; y < task.y1; ++y)
        for (int x = task.x0; x < task.x1; x += task.count)
            (*s_pCellVisits)[(size_t)y * s_iCellWidth + x].fetch_add(1);
}

} // namespace

TEST_F(KernelFrame, InterleavedColumnPassCoversEveryPixelOnce)
{
    struct Case
    {
        int m_iWidth;
        int m_iThreads;
        int m_iBlocks;
        int m_iIdleTasks;
    };
    // Blocks of T x 64 columns; a picture narrower than T leaves tasks idle.
    const Case cases[] = {{37, 1, 1, 0}, {37, 3, 1, 0}, {3, 8, 1, 5}, {1100, 2, 8, 0}, {1100, 8, 2, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "width " << c.m_iWidth << " threads " << c.m_iThreads);
        MP_UI_SetIdealThreadCount(c.m_iThreads);
        const int height = 5;
        std::vector<std::atomic<int>> cells((size_t)c.m_iWidth * height);
        s_pCellVisits = &cells;
        s_iCellWidth = c.m_iWidth;
        s_iColumnTasks = 0;
        s_iIdleColumnTasks = 0;
        s_Messages.clear();
        CKernelFrame frame(c.m_iWidth, height, nullptr, &s_Args, MP_ProgressRange{4, 0.5f, 0.25f});
        EXPECT_EQ(frame.runInterleavedColumnPass(countColumns), c.m_iBlocks);
        for (size_t i = 0; i < cells.size(); ++i)
            ASSERT_EQ(cells[i].load(), 1) << "pixel " << i;
        // Every block queues one task per thread, idle ones included.
        EXPECT_EQ(s_iColumnTasks.load(), c.m_iBlocks * c.m_iThreads);
        EXPECT_EQ(s_iIdleColumnTasks.load(), c.m_iIdleTasks);
        // Progress after every block: (k + 1) / blocks of the range.
        ASSERT_EQ(s_Messages.size(), (size_t)c.m_iBlocks);
        for (int k = 0; k < c.m_iBlocks; ++k) {
            EXPECT_EQ(s_Messages[(size_t)k].m_iCategory, 4);
            EXPECT_EQ(s_Messages[(size_t)k].m_fProgress, (float)(k + 1) / (float)c.m_iBlocks * 0.25f + 0.5f);
        }
    }
    EXPECT_EQ(MP_columnBlockStart(1100, 8, 0), 0);
    // The values match floor(1100 x k / 8): block 3 starts at 412, and k = 8 closes the picture at
    // 1100.
    EXPECT_EQ(MP_columnBlockStart(1100, 8, 3), 412);
    EXPECT_EQ(MP_columnBlockStart(1100, 8, 8), 1100);
    // Cleared so no later code reaches a counter vector that has gone out of scope.
    s_pCellVisits = nullptr;
}

TEST_F(KernelFrame, MainPassBlocksOfFewerRowsPerThread)
{
    // Blocks of T x 16 rows instead of T x 64.
    EXPECT_EQ(MP_mainPassBlockCount(385, 1, 16), 24);
    // With 16 rows per thread: 385 / 16 = 24 blocks, 127 rows at T = 8 stay under 128 so one
    // block, 1100 / 48 = 22.9 so 22.
    EXPECT_EQ(MP_mainPassBlockCount(127, 8, 16), 1);
    EXPECT_EQ(MP_mainPassBlockCount(1100, 3, 16), 22);
    for (int threads : {1, 3, 8}) {
        MP_UI_SetIdealThreadCount(threads);
        std::vector<std::atomic<int>> rows(385);
        resetArgs(&rows);
        CKernelFrame frame(4, 385, nullptr, &s_Args, MP_ProgressRange{});
        // runMainPass returns the number of blocks it split the picture into.
        EXPECT_EQ(frame.runMainPass(countBand, MP_ProgressEvery::Never, 16), MP_mainPassBlockCount(385, threads, 16));
        for (auto &v : rows)
            ASSERT_EQ(v.load(), 1);
        EXPECT_EQ(s_Args.m_iEmptyTasks.load(), 0);
    }
}

namespace {

// Visits per row offset dy, stored at MP_LOCALEXP_CENTER + dy.
std::atomic<int> s_WeightRows[MP_LOCALEXP_SIZE];
std::atomic<int> s_iWeightBadBands{0};

// Weight bands are inclusive at both ends, y0 to y1, unlike the main pass; a reversed band or a
// row outside -CENTER to CENTER counts as bad.
void countWeightRows(TaskFuncParams task)
{
    if (task.y1 < task.y0)
        s_iWeightBadBands.fetch_add(1);
    for (int dy = task.y0; dy <= task.y1; ++dy) {
        if (dy < -MP_LOCALEXP_CENTER || dy > MP_LOCALEXP_CENTER)
            s_iWeightBadBands.fetch_add(1);
        else
            s_WeightRows[MP_LOCALEXP_CENTER + dy].fetch_add(1);
    }
}

} // namespace

TEST_F(KernelFrame, WeightPassCoversTheRadiusRows)
{
    for (int threads : {1, 2, 3, 8, 64}) {
        // Radius 900 must act as 500, the rows that fit; 0 must still cover the centre row.
        for (int radius : {0, 1, 2, 5, 117, 500, 900}) {
            SCOPED_TRACE(::testing::Message() << "radius " << radius << " threads " << threads);
            MP_UI_SetIdealThreadCount(threads);
            for (auto &row : s_WeightRows)
                row = 0;
            s_iWeightBadBands = 0;
            // The weight pass uses no picture or shared data, so a 1 x 1 frame with no record
            // works.
            CKernelFrame frame(1, 1, nullptr, nullptr);
            frame.runWeightPass(countWeightRows, radius);
            const int r = std::min(radius, 500);
            EXPECT_EQ(s_iWeightBadBands.load(), 0);
            for (int dy = -MP_LOCALEXP_CENTER; dy <= MP_LOCALEXP_CENTER; ++dy) {
                const int visits = s_WeightRows[MP_LOCALEXP_CENTER + dy].load();
                if (dy < -r || dy > r)
                    ASSERT_EQ(visits, 0) << dy;
                else
                    ASSERT_GE(visits, 1) << dy; // a border row may be filled by two bands
            }
        }
    }
}

TEST_F(KernelFrame, GaussWeightsAndTheColumnsBeyondTheRadius)
{
    // The table is replaced by exp(-i / 65535) so expected weights can be computed here; the saved
    // copy is put back at the end.
    std::vector<float> savedExp(MP_exp_table, MP_exp_table + MP_TABLE_SIZE);
    for (int i = 0; i < MP_TABLE_SIZE; ++i)
        MP_exp_table[i] = std::exp((float)i / -65535.0f);
    MP_UI_SetIdealThreadCount(3);
    MP_Params params{};
    // Every row's extent is 5 columns, wider than the radius 3, so the footprint modes have
    // columns beyond the radius to fill.
    for (int dy = -MP_LOCALEXP_CENTER; dy <= MP_LOCALEXP_CENTER; ++dy)
        params.lx[MP_LOCALEXP_CENTER + dy] = 5;
    params.lx[MP_LOCALEXP_CENTER - 3] = 30000; // hostile: limited to the table
    CKernelFrame frame(10, 10, &params, nullptr);
    const int r = 3;
    // For r = 3, 65535 / 18 = 3640.8; the corner (3, 3) gives 18 x 3640.8 = 65535, the table's
    // last index, and the centre gives exp(0) = 1.
    const float scale = 65535.0f / (float)(2 * r * r);
    auto weight = [](int dx, int dy) { return localexp[MP_LOCALEXP_CENTER + dy][MP_LOCALEXP_CENTER + dx]; };
    auto expected = [&](int dx, int dy) {
        const int index = std::min(65535, (int)((float)(dx * dx + dy * dy) * scale));
        return MP_exp_table[index];
    };
    struct Case
    {
        MP_WeightColumns m_eColumns;
        bool m_bBeyondTouched;
        bool m_bBeyondZero;
    };
    for (Case c : {Case{MP_WeightColumns::Radius, false, false}, Case{MP_WeightColumns::FootprintFormula, true, false},
                   Case{MP_WeightColumns::FootprintZero, true, true}}) {
        for (auto &row : localexp)
            for (float &v : row)
                v = -1.0f;
        // Radius fills only -r to r; FootprintFormula carries the same Gauss formula out to each
        // row's extent; FootprintZero writes 0 there instead. Rows beyond r stay untouched in
        // every mode.
        frame.fillGaussWeights(r, scale, c.m_eColumns);
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                ASSERT_EQ(weight(dx, dy), expected(dx, dy)) << dx << "," << dy;
        EXPECT_EQ(weight(0, 0), 1.0f);
        const float beyond = weight(5, 1);
        const float expectedBeyond = !c.m_bBeyondTouched ? -1.0f : c.m_bBeyondZero ? 0.0f : expected(5, 1);
        EXPECT_EQ(beyond, expectedBeyond);
        EXPECT_EQ(weight(6, 1), -1.0f);  // beyond the footprint
        EXPECT_EQ(weight(0, 4), -1.0f);  // rows beyond the radius stay
        if (c.m_bBeyondTouched) {
            // Row -3 asked for 30000 columns; the last column of localexp being written shows the
            // extent was limited to the table, not carried past it.
            EXPECT_NE(weight(MP_LOCALEXP_CENTER, -3), -1.0f);
        }
    }
    std::copy(savedExp.begin(), savedExp.end(), MP_exp_table);
}

// ---------------------------------------------------------------------------
// Radius rule, worker choice, slider and pixel conversions
// ---------------------------------------------------------------------------

TEST_F(KernelFrame, RadiusRule)
{
    struct Case
    {
        int m_iMax;
        float m_fSlider;
        float m_fPsf;
        float m_fUnit;
        int m_iLoopstep;
        float m_fDivisor;
        int m_iRaw;
        int m_iStep;
        int m_iRadius;
    };
    // Every case fits step = floor(raw / max(divisor, 1)) + max(loopstep, 1) and radius = raw
    // rounded down to a multiple of step, at least 1: raw 125 gives step 8 + 1 = 9 and radius 13 x
    // 9 = 117; raw 25 with loopstep 2 gives 1 + 2 = 3 and radius 24.
    const std::vector<Case> cases = {
        {MP_MAX_TM_KERNELSIZE, 0.25f, 1.0f, 1.0f, 1, 14.0f, 125, 9, 117},
        {MP_MAX_TM_KERNELSIZE, 0.0f, 1.0f, 1.0f, 1, 14.0f, 0, 1, 1},
        {MP_MAX_TM_KERNELSIZE, 1.0f, 1.0f, 0.5f, 1, 14.0f, 250, 18, 234},
        {MP_MAX_DN_KERNELSIZE, 0.5f, 1.0f, 1.0f, 2, 14.0f, 25, 3, 24},
        {MP_MAX_RB_KERNELSIZE, 0.01f, 1.0f, 1.0f, 1, 14.0f, 2, 1, 2},
        // Sliders from preset files above 1 read as 1; the radius never
        // exceeds the 500 half size of localexp and lx.
        {MP_MAX_TM_KERNELSIZE, 4.0f, 1.0f, 0.5f, 1, 14.0f, 250, 18, 234},
        {MP_MAX_TM_KERNELSIZE, 1.0f, 3.0f, 2.0f, 1, 14.0f, 500, 36, 468},
        {MP_MAX_TM_KERNELSIZE, kNaN, 1.0f, 1.0f, 1, 14.0f, 0, 1, 1},
        {MP_MAX_TM_KERNELSIZE, 0.5f, kNaN, 1.0f, 1, 14.0f, 0, 1, 1},
        // A divisor below 1 and a step below 1 stay usable.
        {MP_MAX_TM_KERNELSIZE, 0.1f, 1.0f, 1.0f, 1, 0.0f, 50, 51, 1},
        {MP_MAX_TM_KERNELSIZE, 0.0f, 1.0f, 1.0f, -5, 14.0f, 0, 1, 1},
    };
    for (const Case &c : cases) {
        MP_Params params{};
        params.p[0][0] = c.m_fSlider;
        params.previewscalingfactor = c.m_fPsf;
        params.unit_kernel_multiplier = c.m_fUnit;
        params.loopstep = c.m_iLoopstep;
        params.cpu_loopstep_mulitplier = c.m_fDivisor;
        const MP_KernelRadius radius = MP_calcKernelRadius(c.m_iMax, &params);
        SCOPED_TRACE(::testing::Message() << "max " << c.m_iMax << " slider " << c.m_fSlider);
        EXPECT_EQ(radius.m_iRawRadius, c.m_iRaw);
        EXPECT_EQ(radius.m_iLoopstep, c.m_iStep);
        EXPECT_EQ(radius.m_iRadius, c.m_iRadius);
        // The weight scale follows the final radius: 65535 / (2 x 117 x 117) for the first case.
        EXPECT_EQ(radius.m_fWeightScale, 65535.0f / (float)(2 * c.m_iRadius * c.m_iRadius));
    }
    MP_Params zero{};
    zero.loopstep = 1;
    zero.cpu_loopstep_mulitplier = 14.0f;
    // A zero slider gives radius 1, so the scale is 65535 / 2.
    EXPECT_EQ(MP_calcKernelRadius(MP_MAX_TM_KERNELSIZE, &zero).m_fWeightScale, 32767.5f);
}

TEST_F(KernelFrame, FullOrReducedWorker)
{
    struct Case
    {
        float m_fMode;
        float m_fOpacity;
        int m_iGeometry;
        bool m_bHasReduced;
        bool m_bFull;
    };
    // The full worker is picked when mode reads 1 or more, opacity below 100, geometry is needed
    // or there is no reduced worker; NaN or negative mode, NaN opacity and opacity 250 all keep
    // the reduced one.
    const std::vector<Case> cases = {
        {0.0f, 100.0f, 0, true, false},  {0.9f, 100.0f, 0, true, false}, {1.0f, 100.0f, 0, true, true},
        {0.0f, 99.9f, 0, true, true},    {0.0f, 99.99f, 0, true, true},  {0.0f, 100.0f, 1, true, true},
        {0.0f, 100.0f, 0, false, true},  {0.0f, kNaN, 0, true, false},   {kNaN, 100.0f, 0, true, false},
        {-3.0f, 100.0f, 0, true, false}, {0.0f, 250.0f, 0, true, false}, {1.0e30f, 100.0f, 0, true, true},
    };
    // The two tasks are only compared as function pointers here, never run.
    const TaskFunc full = MP_Task_frameTestPoint;
    const TaskFunc reduced = MP_Task_frameTestBox;
    for (const Case &c : cases) {
        MP_Params params{};
        params.p[4][0] = c.m_fMode;
        params.p[4][1] = c.m_fOpacity;
        params.geometry_needed = c.m_iGeometry;
        const MP_LayerSettings layer = MP_getLayerSettings(&params, 4);
        EXPECT_EQ(MP_chooseWorker(full, c.m_bHasReduced ? reduced : nullptr, layer, &params) == full, c.m_bFull)
            << "mode " << c.m_fMode << " opacity " << c.m_fOpacity << " geometry " << c.m_iGeometry;
    }
    MP_Params params{};
    params.p[2][0] = 3.7f;
    params.p[2][1] = 50.0f;
    const MP_LayerSettings layer = MP_getLayerSettings(&params, 2);
    EXPECT_EQ(layer.m_iMode, 3);
    // Mode is truncated, 3.7 to 3, and opacity scaled from percent, 50 to 0.5.
    EXPECT_EQ(layer.m_fOpacity, 50.0f * 0.01f);
}

TEST_F(KernelFrame, SliderValuesAreReadWithinZeroToOne)
{
    struct Case
    {
        float m_fStored;
        float m_fRead;
    };
    // Sliders are clamped to 0..1: values above 1 and infinity read 1, negatives and NaN read 0.
    const std::vector<Case> cases = {{0.0f, 0.0f},       {0.37f, 0.37f}, {1.0f, 1.0f},
                                     {1.0001f, 1.0f},    {4294967.0f, 1.0f},
                                     {-0.5f, 0.0f},      {kNaN, 0.0f},
                                     {std::numeric_limits<float>::infinity(), 1.0f}};
    for (const Case &c : cases) {
        MP_Params params{};
        params.p[6][0] = c.m_fStored;
        EXPECT_EQ(MP_getSliderValue(&params, 6), c.m_fRead) << c.m_fStored;
    }
    MP_Params params{};
    EXPECT_EQ(MP_getSliderValue(&params, 10), 0.0f);
    EXPECT_EQ(MP_getSliderValue(&params, -1), 0.0f);
}

TEST_F(KernelFrame, ChannelConversions)
{
    // Read and written back, 512 of the 65536 values lose one step.
    int lost = 0;
    for (int v = 0; v < 65536; ++v) {
        // The round trip is exact or one step low; for example 257 comes back as 256 while 65535
        // survives.
        const int back = MP_writeChannel(MP_readChannel((uint16_t)v));
        ASSERT_TRUE(back == v || back == v - 1) << v;
        lost += back != v;
    }
    EXPECT_EQ(lost, 512);
    EXPECT_EQ(MP_writeChannel(MP_readChannel(257)), 256);
    EXPECT_EQ(MP_writeChannel(MP_readChannel(65535)), 65535);
    for (auto [value, stored] : std::vector<std::pair<float, int>>{
             {1.5f, 65535}, {-0.2f, 0}, {kNaN, 0}, {0.5f, 32767}, {1.0e30f, 65535}})
        EXPECT_EQ(MP_writeChannel(value), stored) << value;
}

// ---------------------------------------------------------------------------
// Scratch buffer
// ---------------------------------------------------------------------------

TEST_F(KernelFrame, ScratchBufferPatterns)
{
    const testsupport::Picture input = testsupport::makeNoisePicture(7, 3, 11);
    // Returns a scratch copy of the picture, which the next call copies back into a cleared
    // destination.
    uint16_t *copy = MP_copyPictureToScratch(input.data(), 7, 3, 6);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(testsupport::compareBuffers(copy, input.data(), input.pixels.size()), "");

    testsupport::Picture dest = testsupport::makePicture(7, 3, 0, 0, 0);
    MP_copyScratchToDest(dest.data(), copy, 7, 3, 6);
    EXPECT_EQ(testsupport::comparePictures(dest, input), "");

    // A weight map copies 2 bytes per pixel.
    std::vector<uint16_t> map(7 * 3, 0);
    // With 2 bytes per pixel only width x height values are copied, so the map receives the first
    // 21 values of the copy.
    MP_copyScratchToDest(map.data(), copy, 7, 3, 2);
    EXPECT_EQ(testsupport::compareBuffers(map.data(), input.data(), map.size()), "");

    // A negative size gives 0 bytes; 70000 x 70000 x 6 is computed in 64 bits, past the 32-bit
    // range.
    EXPECT_EQ(MP_pictureBytes(-1, 5, 6), 0);
    EXPECT_EQ(MP_pictureBytes(70000, 70000, 6), 70000LL * 70000LL * 6);
    // Even a 0 x 0 request yields a buffer.
    EXPECT_NE(MP_getScratchPicture(0, 0, 6), nullptr);
}

TEST_F(KernelFrame, ScratchRequestsBeyondMemoryFailAndTheNextOneWorks)
{
    // The byte count saturates at INT64_MAX instead of wrapping.
    EXPECT_EQ(MP_pictureBytes(INT32_MAX, INT32_MAX, INT32_MAX), INT64_MAX);
    // 2^40 pixels at 6 bytes cannot be had, so null is returned, and the small request after it
    // must still succeed.
    EXPECT_EQ(MP_getScratchPicture(1 << 20, 1 << 20, 6), nullptr);
    EXPECT_EQ(MP_getScratchPicture(INT32_MAX, INT32_MAX, INT32_MAX), nullptr);
    EXPECT_NE(MP_getScratchPicture(3, 2, 6), nullptr);
}

} // namespace test_kernelframe
