// Kernel entry frame on a 24-megapixel picture: the main pass in row blocks
// (with its wait after every block) against one pass of T bands, for a light
// point worker, so the frame's own cost shows; and the Gaussian weight table
// at the largest radius.

#include "bench_support.h"

#include "engine/MP_calc.h"
#include "engine/MP_kernelframe.h"
#include "engine/MP_params.h"

#include <QThread>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using benchsupport::kHeight;
using benchsupport::kWidth;

// Handed to the frame as its shared pointer: the picture and its width in pixels.
struct InvertArgs
{
    uint16_t *m_pPicture;
    int m_iWidth;
};

// Rows y0 to y1 are one contiguous run of width * 3 values; with y0 = 10 and a width of 6000, the
// run starts at value 180000.
void invertRows(TaskFuncParams task)
{
    const auto *args = static_cast<const InvertArgs *>(task.shared);
    uint16_t *row = args->m_pPicture + (size_t)task.y0 * args->m_iWidth * 3;
    uint16_t *end = args->m_pPicture + (size_t)task.y1 * args->m_iWidth * 3;
    for (; row < end; ++row)
        *row = MP_writeChannel(1.0f - MP_readChannel(*row));
}

// Every channel starts at 12345 and the parameters are value-initialised; m_Args points into
// m_Picture, so it is set only once the vector exists.
struct FrameFixture
{
    FrameFixture()
        : m_Picture((size_t)kWidth * kHeight * 3, 12345)
        , m_pParams(std::make_unique<MP_Params>())
    {
        MP_UI_SetIdealThreadCount(QThread::idealThreadCount());
        m_Args = {m_Picture.data(), kWidth};
    }
    std::vector<uint16_t> m_Picture;
    std::unique_ptr<MP_Params> m_pParams;
    InvertArgs m_Args;
};

void BM_FrameMainPassBlocks(benchmark::State &state)
{
    FrameFixture fixture;
    // Built once outside the loop; each iteration reruns a pass over the same picture.
    CKernelFrame frame(kWidth, kHeight, fixture.m_pParams.get(), &fixture.m_Args);
    for (auto _ : state)
        frame.runMainPass(invertRows, MP_ProgressEvery::Block);
    state.SetItemsProcessed(state.iterations() * (int64_t)kWidth * kHeight);
}
BENCHMARK(BM_FrameMainPassBlocks)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_FrameSinglePass(benchmark::State &state)
{
    FrameFixture fixture;
    CKernelFrame frame(kWidth, kHeight, fixture.m_pParams.get(), &fixture.m_Args);
    for (auto _ : state)
        frame.runPlanePass(invertRows);
    state.SetItemsProcessed(state.iterations() * (int64_t)kWidth * kHeight);
}
BENCHMARK(BM_FrameSinglePass)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_FrameGaussWeightsRadius500(benchmark::State &state)
{
    FrameFixture fixture;
    // Every one of the 2 * MP_MAX_KERNEL_HEIGHT + 1 entries of lx is set before the frame is
    // built.
    for (int i = 0; i < MP_MAX_KERNEL_HEIGHT * 2 + 1; ++i)
        fixture.m_pParams->lx[i] = MP_MAX_KERNEL_HEIGHT;
    CKernelFrame frame(kWidth, kHeight, fixture.m_pParams.get(), nullptr);
    // 65535 / (2 * 500 * 500) = 65535 / 500000, about 0.131.
    const float scale = 65535.0f / (2.0f * 500.0f * 500.0f);
    for (auto _ : state)
        frame.fillGaussWeights(500, scale, MP_WeightColumns::FootprintFormula);
}
BENCHMARK(BM_FrameGaussWeightsRadius500)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace
