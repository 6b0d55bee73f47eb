#pragma once
// The engine's CPU task pool: an entry cuts its rows into bands, queues one task
// per band on Qt's global pool and waits for all of them before it goes on.
// Also home of the process-wide engine lock and of the progress hand-over.

#include <QFuture>
#include <QVarLengthArray>

#include <atomic>
#include <cstdint>
#include <mutex>

struct MP_Params;

// The record every band task receives by value. A task reads only the fields
// its entry sets; the others carry whatever the previous operation left.
struct TaskFuncParams
{
    int32_t x0 = 0;              // first column (or index) where an entry cuts by columns
    int32_t x1 = 0;              // end column of that range
    int32_t y0 = 0;              // first row (or table index) of the band
    int32_t y1 = 0;              // end row of the band, exclusive
    int32_t index = 0;           // the task's number, where an entry numbers them
    int32_t count = 0;           // number of tasks of the pass, where numbered
    MP_Params *params = nullptr; // kernel record of the running kernel
    void *shared = nullptr;      // the queuing entry's argument block
};

// A band task: runs exactly once, in a worker thread of the pool. It must not
// queue tasks or wait on the pool itself.
using TaskFunc = void (*)(TaskFuncParams);

// Keeps the futures of the queued, not yet collected tasks.
class CKernelThreads
{
public:
    static void AddTask(TaskFunc function, TaskFuncParams params);
    static void WaitTasks();
    // Number of tasks this thread queued since its last wait.
    static int PendingCount();

private:
    // Room for 256 futures before the list moves to the heap, so a normal pass
    // queues without allocating for the list. One list per queuing thread: a
    // wait collects exactly the tasks its own thread queued, even if a caller
    // forgot the engine lock.
    static thread_local QVarLengthArray<QFuture<void>, 256> s_FutureList;
};

extern "C" {
// Queues one task; dropped silently while the cancel request is set.
void C_AddTask(TaskFunc function, TaskFuncParams params);
// Returns when every task queued since the last wait has finished.
void C_WaitTasks(void);

// Progress report of a running engine operation: category of the operation and
// the finished fraction 0..1. Forwarded to the registered sink; without one the
// call does nothing.
void C_AddMessage(int category, float progress);
}

using C_MessageSink = void (*)(int category, float progress);
// The progress service registers itself here; nullptr unregisters.
void C_SetMessageSink(C_MessageSink sink);
C_MessageSink C_GetMessageSink();

// Cancel request (the flag behind MP_UI_SetIsCalculatingCancelRequest): while
// it is non-zero no task is queued and tasks that have not started yet are
// skipped. Entries notice nothing and return as usual.
int MP_UI_GetIsCalculatingCancelRequest();
void MP_UI_SetIsCalculatingCancelRequest(int value);

// Clears the upper halves of the vector registers (vzeroupper) on a processor
// with AVX. A thread can hold them set (the state it inherited, or 256-bit
// library code that left them so), and then every legacy SSE instruction of
// the base-instruction-set code pays a merge, the library's VEX-encoded powf
// and logf a transition on every call: a table pass of powf ran ten times
// slower. Every pool task and every kernel run starts with it.
void MP_clearUpperVectorState();

// Band split: end row (exclusive) of band i (1..bandCount) over rows rows.
// Computed in single precision like every multi-threaded entry does it:
// min(rows, (int)((float)i * (float)rows / (float)bandCount)).
int MP_BandEnd(int i, int bandCount, int rows);

// Queues bandCount tasks covering the rows first..last-1 (ends by MP_BandEnd
// over last - first, offset by first). params is copied for every band with
// y0/y1 set; the other fields pass unchanged. Does not wait. A bandCount of 0
// or less counts as 1.
void MP_QueueBands(TaskFunc function, TaskFuncParams params, int first, int last, int bandCount);
// MP_QueueBands over 0..rows followed by C_WaitTasks().
void MP_RunBands(TaskFunc function, TaskFuncParams params, int rows, int bandCount);
// MP_RunBands for work that must be whole (a block cleared, a picture
// copied): the bands a cancel request dropped run afterwards on the calling
// thread. The function sees the caller's params with y0/y1 of its band.
void MP_RunEveryBand(TaskFunc function, TaskFuncParams params, int rows, int bandCount);

// One engine operation at a time in the whole process: every multi-threaded
// engine operation (and every caller that uses the engine's process-wide task
// record, scratch buffer or tables) holds this lock while it runs. Recursive,
// so an operation may call other engine operations from the same thread.
std::recursive_mutex &MP_EngineMutex();

// True while some thread holds the engine lock. A caller inside an event that
// progress processing delivered in the middle of an operation uses it to refuse
// (or defer) a nested recalculation.
bool MP_EngineIsBusy();

class MP_EngineLock
{
public:
    enum Mode { Wait, TryOnly };
    explicit MP_EngineLock(Mode mode = Wait);
    ~MP_EngineLock();
    MP_EngineLock(const MP_EngineLock &) = delete;
    MP_EngineLock &operator=(const MP_EngineLock &) = delete;
    // False only for TryOnly when another thread held the lock.
    bool owns() const { return m_bOwns; }

private:
    bool m_bOwns = false;
};
