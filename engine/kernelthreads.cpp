#include "engine/kernelthreads.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <vector>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

thread_local QVarLengthArray<QFuture<void>, 256> CKernelThreads::s_FutureList;

namespace {

std::atomic<int> s_iCancelRequest{0};
std::atomic<C_MessageSink> s_pMessageSink{nullptr};
std::atomic<int> s_iEngineLockDepth{0};

// The pool hands a task over and reports its end inside Qt, which the thread
// checker cannot see; these tell it, so that a task's reads of what its queuer
// wrote (and the queuer's reads of the task's results after the wait) are not
// taken for races. Nothing in other builds.
#if defined(__SANITIZE_THREAD__)
char s_cTaskHandOver;
void publishToTasks() { __tsan_release(&s_cTaskHandOver); }
void takeFromTasks() { __tsan_acquire(&s_cTaskHandOver); }
#else
void publishToTasks() {}
void takeFromTasks() {}
#endif

// A task that has not started when a cancel arrives is skipped as well, so a
// cancel also drops the tail of an already queued pass.
void runTaskUnlessCancelled(TaskFunc function, TaskFuncParams params)
{
    takeFromTasks();
    MP_clearUpperVectorState();
    if (s_iCancelRequest.load(std::memory_order_relaxed) == 0)
        function(params);
    publishToTasks();
}

__attribute__((target("avx"))) void clearUpperHalves()
{
    __builtin_ia32_vzeroupper();
}

} // namespace

void MP_clearUpperVectorState()
{
    static const bool s_bAvx = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx") != 0;
    }();
    if (s_bAvx)
        clearUpperHalves();
}

void CKernelThreads::AddTask(TaskFunc function, TaskFuncParams params)
{
    QThreadPool *pool = QThreadPool::globalInstance();
    publishToTasks();
    s_FutureList.append(QtConcurrent::run(pool, runTaskUnlessCancelled, function, params));
}

void CKernelThreads::WaitTasks()
{
    for (QFuture<void> &future : s_FutureList)
        future.waitForFinished();
    takeFromTasks();
    // Keeps the capacity: the next pass queues without allocating.
    s_FutureList.resize(0);
}

int CKernelThreads::PendingCount()
{
    return static_cast<int>(s_FutureList.size());
}

extern "C" void C_AddTask(TaskFunc function, TaskFuncParams params)
{
    if (!function || s_iCancelRequest.load(std::memory_order_relaxed) != 0)
        return;
    CKernelThreads::AddTask(function, params);
}

extern "C" void C_WaitTasks(void)
{
    CKernelThreads::WaitTasks();
}

extern "C" void C_AddMessage(int category, float progress)
{
    C_MessageSink sink = s_pMessageSink.load(std::memory_order_acquire);
    if (sink)
        sink(category, progress);
}

void C_SetMessageSink(C_MessageSink sink)
{
    s_pMessageSink.store(sink, std::memory_order_release);
}

C_MessageSink C_GetMessageSink()
{
    return s_pMessageSink.load(std::memory_order_acquire);
}

int MP_UI_GetIsCalculatingCancelRequest()
{
    return s_iCancelRequest.load(std::memory_order_relaxed);
}

void MP_UI_SetIsCalculatingCancelRequest(int value)
{
    s_iCancelRequest.store(value, std::memory_order_relaxed);
}

int MP_BandEnd(int i, int bandCount, int rows)
{
    if (bandCount <= 0)
        bandCount = 1;
    const float end = static_cast<float>(i) * static_cast<float>(rows) / static_cast<float>(bandCount);
    // Past 2^24 rows the float product is inexact; never cut beyond the rows.
    if (!(end < static_cast<float>(rows)))
        return rows;
    return std::min(rows, static_cast<int>(end));
}

void MP_QueueBands(TaskFunc function, TaskFuncParams params, int first, int last, int bandCount)
{
    if (bandCount <= 0)
        bandCount = 1;
    const int rows = std::max(0, last - first);
    params.y0 = first;
    for (int i = 1; i <= bandCount; ++i) {
        params.y1 = first + MP_BandEnd(i, bandCount, rows);
        C_AddTask(function, params);
        params.y0 = params.y1;
    }
}

void MP_RunBands(TaskFunc function, TaskFuncParams params, int rows, int bandCount)
{
    MP_QueueBands(function, params, 0, rows, bandCount);
    C_WaitTasks();
}

namespace {

// A band of MP_RunEveryBand: the caller's task, then its mark. Each band
// writes only its own mark, which the caller reads after the wait.
struct SEveryBand
{
    TaskFunc m_pFunction;
    TaskFuncParams m_Params;
    std::vector<char> m_Done;
};

void runMarkedBand(TaskFuncParams task)
{
    SEveryBand &job = *static_cast<SEveryBand *>(task.shared);
    TaskFuncParams own = job.m_Params;
    own.y0 = task.y0;
    own.y1 = task.y1;
    job.m_pFunction(own);
    job.m_Done[static_cast<size_t>(task.index)] = 1;
}

} // namespace

void MP_RunEveryBand(TaskFunc function, TaskFuncParams params, int rows, int bandCount)
{
    bandCount = std::max(1, bandCount);
    rows = std::max(0, rows);
    SEveryBand job{function, params, std::vector<char>(static_cast<size_t>(bandCount), 0)};
    TaskFuncParams task;
    task.shared = &job;
    for (int i = 0; i < bandCount; ++i) {
        task.index = i;
        task.y0 = MP_BandEnd(i, bandCount, rows);
        task.y1 = MP_BandEnd(i + 1, bandCount, rows);
        if (task.y1 > task.y0)
            C_AddTask(runMarkedBand, task);
        else
            job.m_Done[static_cast<size_t>(i)] = 1;
    }
    C_WaitTasks();
    for (int i = 0; i < bandCount; ++i) {
        if (job.m_Done[static_cast<size_t>(i)] != 0)
            continue;
        params.y0 = MP_BandEnd(i, bandCount, rows);
        params.y1 = MP_BandEnd(i + 1, bandCount, rows);
        function(params);
    }
}

std::recursive_mutex &MP_EngineMutex()
{
    static std::recursive_mutex s_mutex;
    return s_mutex;
}

bool MP_EngineIsBusy()
{
    return s_iEngineLockDepth.load(std::memory_order_acquire) > 0;
}

MP_EngineLock::MP_EngineLock(Mode mode)
{
    if (mode == TryOnly) {
        m_bOwns = MP_EngineMutex().try_lock();
    } else {
        MP_EngineMutex().lock();
        m_bOwns = true;
    }
    if (m_bOwns)
        s_iEngineLockDepth.fetch_add(1, std::memory_order_acq_rel);
}

MP_EngineLock::~MP_EngineLock()
{
    if (!m_bOwns)
        return;
    s_iEngineLockDepth.fetch_sub(1, std::memory_order_acq_rel);
    MP_EngineMutex().unlock();
}
