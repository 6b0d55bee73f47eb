// Task pool: band split, queuing and waiting, cancel, long queues, progress
// hand-over and the engine lock.

#include "engine/MP_calc.h"
#include "engine/kernelthreads.h"

#include <gtest/gtest.h>

#include <QThreadPool>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Holds one atomic counter per row, so bands running on different pool threads can count rows at
// the same time without a data race.
struct RowCounts
{
    std::vector<std::atomic<int>> rows;
    explicit RowCounts(int n) : rows(static_cast<size_t>(n)) {}
};

// Adds one to each row in the band's half-open range [y0, y1), so a row counted twice shows
// overlapping bands and a zero shows a gap.
void countRows(TaskFuncParams p)
{
    auto *counts = static_cast<RowCounts *>(p.shared);
    for (int y = p.y0; y < p.y1; ++y)
        counts->rows[static_cast<size_t>(y)].fetch_add(1);
}

// A plain global because tasks are plain functions that cannot capture state; SetUp resets it
// before every test.
std::atomic<int> s_iRuns{0};
void countRun(TaskFuncParams)
{
    s_iRuns.fetch_add(1);
}

class TaskPool : public ::testing::Test
{
protected:
    // Clears any cancel request left by an earlier test, since a leftover request would make tasks
    // in this test disappear.
    void SetUp() override
    {
        MP_UI_SetIsCalculatingCancelRequest(0);
        s_iRuns = 0;
    }
    void TearDown() override
    {
        // Waits first so no task is still running when the cancel flag and the message sink are
        // reset below.
        C_WaitTasks();
        MP_UI_SetIsCalculatingCancelRequest(0);
        C_SetMessageSink(nullptr);
    }
};

} // namespace

TEST_F(TaskPool, BandEndsOfTheWorkedExamples)
{
    // The expected ends follow floor(i * rows / bands): for 3 rows over 8 bands, band 3 ends at
    // 9/8 = 1 and band 8 at 24/8 = 3. Five of the bands come out empty.
    const int threeRowsEightBands[] = {0, 0, 1, 1, 1, 2, 2, 3};
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(MP_BandEnd(i, 8, 3), threeRowsEightBands[i - 1]) << i;
    // Here 1000 / 3 gives ends 333 and 666, and the last band takes the leftover row to reach
    // 1000.
    EXPECT_EQ(MP_BandEnd(1, 3, 1000), 333);
    EXPECT_EQ(MP_BandEnd(2, 3, 1000), 666);
    EXPECT_EQ(MP_BandEnd(3, 3, 1000), 1000);
    EXPECT_EQ(MP_BandEnd(1, 0, 10), 10); // no band count counts as one band
}

TEST_F(TaskPool, BandsCoverEveryRowOnce)
{
    std::vector<int> heights;
    // Heights 0 to 130 cover every small case, including zero rows and fewer rows than bands. The
    // larger heights are added afterwards.
    for (int h = 0; h <= 130; ++h)
        heights.push_back(h);
    for (int h : {1000, 1079, 4000, 65536, 99991})
        heights.push_back(h);
    // For each case, band ends must never decrease and never pass the height, and the last end
    // must equal the height, so the bands tile [0, h) with no gap or overlap.
    for (int bands = 1; bands <= 40; ++bands) {
        for (int h : heights) {
            int previous = 0;
            for (int i = 1; i <= bands; ++i) {
                const int end = MP_BandEnd(i, bands, h);
                ASSERT_GE(end, previous) << h << " rows, " << bands << " bands, band " << i;
                ASSERT_LE(end, h);
                previous = end;
            }
            ASSERT_EQ(previous, h) << h << " rows, " << bands << " bands";
        }
    }
}

TEST_F(TaskPool, EveryRowRunsExactlyOnce)
{
    for (int bands : {1, 2, 3, 8, 37}) {
        // Zero rows checks that empty input runs nothing. Cases such as 37 bands over 1 row check
        // that empty bands are harmless.
        for (int rows : {0, 1, 23, 37}) {
            RowCounts counts(rows);
            TaskFuncParams params;
            params.shared = &counts;
            MP_RunBands(countRows, params, rows, bands);
            for (int y = 0; y < rows; ++y)
                ASSERT_EQ(counts.rows[static_cast<size_t>(y)].load(), 1) << "row " << y << ", " << bands << " bands";
            // MP_RunBands waits for its own tasks before returning, so none should still be
            // pending.
            EXPECT_EQ(CKernelThreads::PendingCount(), 0);
        }
    }
}

TEST_F(TaskPool, QueueBandsOverASubrange)
{
    RowCounts counts(100);
    TaskFuncParams params;
    params.shared = &counts;
    // Queues without waiting, so all 3 band tasks are still counted as pending until C_WaitTasks.
    // Rows outside 40 to 63 must stay at zero.
    MP_QueueBands(countRows, params, 40, 64, 3);
    EXPECT_EQ(CKernelThreads::PendingCount(), 3);
    C_WaitTasks();
    for (int y = 0; y < 100; ++y)
        ASSERT_EQ(counts.rows[static_cast<size_t>(y)].load(), (y >= 40 && y < 64) ? 1 : 0) << y;
}

TEST_F(TaskPool, TaskReceivesItsRecord)
{
    // Static so the capture-less lambda can convert to the task function type and still reach the
    // sum.
    static std::atomic<int> s_sum{0};
    s_sum = 0;
    auto task = [](TaskFuncParams p) { s_sum.fetch_add(p.x0 + p.x1 + p.index + p.count); };
    TaskFuncParams params;
    params.x0 = 1;
    params.x1 = 10;
    params.count = 4;
    for (int i = 0; i < 4; ++i) {
        params.index = i;
        C_AddTask(task, params);
    }
    C_WaitTasks();
    // Each of the 4 tasks adds 1 + 10 + 4 = 15 plus its own index 0 to 3, so the total is 60 + 6 =
    // 66.
    EXPECT_EQ(s_sum.load(), 4 * (1 + 10 + 4) + (0 + 1 + 2 + 3));
}

TEST_F(TaskPool, WaitWithoutTasksReturns)
{
    C_WaitTasks();
    C_WaitTasks();
    EXPECT_EQ(CKernelThreads::PendingCount(), 0);
}

TEST_F(TaskPool, CancelRequestDropsTasksSilently)
{
    MP_UI_SetIsCalculatingCancelRequest(1);
    RowCounts counts(10);
    TaskFuncParams params;
    params.shared = &counts;
    MP_RunBands(countRows, params, 10, 4);
    for (int i = 0; i < 5; ++i)
        C_AddTask(countRun, TaskFuncParams{});
    // Tasks dropped because of the cancel request are never counted as pending.
    EXPECT_EQ(CKernelThreads::PendingCount(), 0);
    C_WaitTasks();
    EXPECT_EQ(s_iRuns.load(), 0);
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(counts.rows[static_cast<size_t>(y)].load(), 0);
    // Once the request is cleared, the same pass runs normally, so the cancel is not sticky.
    MP_UI_SetIsCalculatingCancelRequest(0);
    MP_RunBands(countRows, params, 10, 4);
    EXPECT_EQ(counts.rows[9].load(), 1);
}

// Work that must be whole covers every row once, also while a cancel request
// drops the pool's tasks.
TEST_F(TaskPool, EveryBandRunsEvenUnderACancelRequest)
{
    for (int cancel : {0, 1}) {
        MP_UI_SetIsCalculatingCancelRequest(cancel);
        for (int bands : {1, 3, 8}) {
            for (int rows : {0, 1, 23}) {
                RowCounts counts(rows);
                TaskFuncParams params;
                params.shared = &counts;
                // Unlike MP_RunBands, this call must cover every row whether or not a cancel
                // request is set.
                MP_RunEveryBand(countRows, params, rows, bands);
                for (int y = 0; y < rows; ++y)
                    ASSERT_EQ(counts.rows[static_cast<size_t>(y)].load(), 1)
                        << "row " << y << ", " << bands << " bands, cancel " << cancel;
                EXPECT_EQ(CKernelThreads::PendingCount(), 0);
            }
        }
    }
    MP_UI_SetIsCalculatingCancelRequest(0);
}

// A cancel that arrives while a pass is queued drops the tasks that have not
// started yet.
TEST_F(TaskPool, CancelDropsTasksAlreadyQueued)
{
    QThreadPool *pool = QThreadPool::globalInstance();
    const int oldMax = pool->maxThreadCount();
    // With a single worker, the blocker holds the only thread, so the 20 counting tasks stay
    // queued behind it.
    pool->setMaxThreadCount(1);

    static std::atomic<bool> s_release{false};
    static std::atomic<bool> s_started{false};
    s_release = false;
    s_started = false;
    auto blocker = [](TaskFuncParams) {
        s_started = true;
        while (!s_release.load())
            std::this_thread::yield();
    };
    C_AddTask(blocker, TaskFuncParams{});
    for (int i = 0; i < 20; ++i)
        C_AddTask(countRun, TaskFuncParams{});
    // Waits until the blocker is running, so the cancel below lands while the other tasks are
    // queued but not yet started.
    while (!s_started.load())
        std::this_thread::yield();
    // The request is raised before the blocker is released, so every queued task sees it when its
    // turn comes.
    MP_UI_SetIsCalculatingCancelRequest(1);
    s_release = true;
    C_WaitTasks();
    EXPECT_EQ(s_iRuns.load(), 0);

    pool->setMaxThreadCount(oldMax);
}

TEST_F(TaskPool, MoreThan256OutstandingTasks)
{
    for (int i = 0; i < 1000; ++i)
        C_AddTask(countRun, TaskFuncParams{});
    EXPECT_EQ(CKernelThreads::PendingCount(), 1000);
    C_WaitTasks();
    EXPECT_EQ(s_iRuns.load(), 1000);
    EXPECT_EQ(CKernelThreads::PendingCount(), 0);
    // The list works the same after it moved to the heap.
    for (int i = 0; i < 300; ++i)
        C_AddTask(countRun, TaskFuncParams{});
    C_WaitTasks();
    EXPECT_EQ(s_iRuns.load(), 1300);
}

TEST_F(TaskPool, ProgressGoesToTheRegisteredSink)
{
    C_AddMessage(3, 0.5f); // no sink: nothing happens
    static int s_category = -1;
    static float s_progress = -1.0f;
    // The lambda captures nothing, so it records its arguments in statics that the checks read.
    C_SetMessageSink([](int category, float progress) {
        s_category = category;
        s_progress = progress;
    });
    EXPECT_NE(C_GetMessageSink(), nullptr);
    C_AddMessage(7, 0.25f);
    EXPECT_EQ(s_category, 7);
    EXPECT_EQ(s_progress, 0.25f);
    C_SetMessageSink(nullptr);
    C_AddMessage(9, 1.0f);
    // After the sink is cleared, message 9 reaches nothing and the last recorded values stay
    // unchanged.
    EXPECT_EQ(s_category, 7);
}

TEST_F(TaskPool, EngineLockSerialisesOperations)
{
    EXPECT_FALSE(MP_EngineIsBusy());
    {
        MP_EngineLock lock;
        EXPECT_TRUE(lock.owns());
        EXPECT_TRUE(MP_EngineIsBusy());
        {
            MP_EngineLock nested(MP_EngineLock::TryOnly); // same thread: recursive
            EXPECT_TRUE(nested.owns());
        }
        EXPECT_TRUE(MP_EngineIsBusy());
        bool otherGotIt = true;
        // A try-only lock from a different thread must fail while this thread holds the lock. The
        // join makes the result safe to read afterwards.
        std::thread other([&] {
            MP_EngineLock attempt(MP_EngineLock::TryOnly);
            otherGotIt = attempt.owns();
        });
        other.join();
        EXPECT_FALSE(otherGotIt);
    }
    EXPECT_FALSE(MP_EngineIsBusy());

    // Two threads running band passes one after the other under the lock.
    std::atomic<int> total{0};
    // A static pointer lets the capture-less task reach the local total.
    static std::atomic<int> *s_pTotal = nullptr;
    s_pTotal = &total;
    auto addRows = [](TaskFuncParams p) { s_pTotal->fetch_add(p.y1 - p.y0); };
    auto worker = [&] {
        for (int i = 0; i < 20; ++i) {
            MP_EngineLock lock;
            MP_RunBands(addRows, TaskFuncParams{}, 37, 3);
        }
    };
    std::thread a(worker), b(worker);
    a.join();
    b.join();
    // Two workers each run 20 passes over 37 rows, so 2 × 20 × 37 = 1480 rows are counted only if
    // every pass completes whole.
    EXPECT_EQ(total.load(), 2 * 20 * 37);
}
