// Cost of the task-pool frame alone: one pass of empty band tasks, queued and
// waited for, so a kernel's timing can be read against it.
#include "engine/MP_calc.h"
#include "engine/kernelthreads.h"

#include <QThread>

#include <benchmark/benchmark.h>

namespace {

void emptyBand(TaskFuncParams) {}

void BM_EmptyBandPass(benchmark::State &state)
{
    const int bands = static_cast<int>(state.range(0));
    TaskFuncParams params;
    for (auto _ : state)
        MP_RunBands(emptyBand, params, 4000, bands);
    state.SetItemsProcessed(state.iterations() * bands);
}

void bandCounts(benchmark::internal::Benchmark *b)
{
    for (int bands : {1, 2, 4, 8})
        b->Arg(bands);
    b->Arg(QThread::idealThreadCount());
    b->Arg(64);
}

} // namespace

BENCHMARK(BM_EmptyBandPass)->Apply(bandCounts)->UseRealTime();
