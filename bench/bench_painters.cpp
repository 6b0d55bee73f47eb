// The geometry and stencil painters on a 24-megapixel picture. The geometry
// view is rendered on every mouse move over the painter: into 70 % of a
// 1920 x 1080 screen with 32 sets shown, beside the same view without sets
// (the plain fitted picture). The stencil painter recomputes its corrected
// picture after every edit: 100 stencils applied, with and without the
// variation map, and turned into a pixmap, beside a copy of the picture.

#include "bench_support.h"

#include "engine/MP_calc.h"
#include "engine/imaging/geometryview.h"
#include "gui/base/hdrdialogseams.h"
#include "gui/view/hdrstencilpainter.h"

#include <QPushButton>
#include <QThread>
#include <benchmark/benchmark.h>

#include <cstring>
#include <ctime>
#include <vector>

namespace {

using benchsupport::kHeight;
using benchsupport::kPixels;
using benchsupport::kWidth;
// The painter's label is 70 % of the screen; its view 24 pixels less each way.
constexpr int kViewWidth = 1344 - 24;
constexpr int kViewHeight = 756 - 24;

const std::vector<uint16_t> &Picture()
{
    static const std::vector<uint16_t> picture =
        benchsupport::makePhotoPicture({53, 0.2f, 0.5f, 0.15f, 0.004f, 0.08f});
    return picture;
}

// CPU time of every thread of the process, in milliseconds: on a shared
// machine the real time alone does not tell work from waiting.
double ProcessCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

void UseAllThreads()
{
    MP_UI_SetIdealThreadCount(QThread::idealThreadCount());
}

// 32 sets of both kinds, sizes and shapes spread over the picture.
std::vector<float> ThirtyTwoSets()
{
    std::vector<float> sets(256);
    for (int i = 0; i < 32; ++i) {
        float *s = sets.data() + 8 * i;
        s[0] = i % 3 == 2 ? 2.0f : 1.0f;
        s[1] = 0.05f + 0.01f * (i % 7);
        s[2] = 0.04f + 0.012f * (i % 5);
        s[3] = 0.1f + 0.025f * (i % 9);
        s[4] = 0.03f * i;
        s[5] = 0.5f + 0.015f * i;
        s[6] = 0.1f + 0.025f * i;
        s[7] = 0.9f - 0.024f * i;
    }
    return sets;
}

void BM_GeometryView(benchmark::State &state)
{
    UseAllThreads();
    const std::vector<float> sets = ThirtyTwoSets();
    const bool withSets = state.range(0) != 0;
    std::vector<uint32_t> view(static_cast<size_t>(kViewWidth) * kViewHeight);
    const uint16_t *picture = Picture().data();
    for (auto _ : state) {
        MP_UI_previewGeometryViewGeometries(kViewWidth, kViewHeight, view.data(), kWidth, kHeight, picture, 0.5f,
                                            withSets ? sets.data() : nullptr, withSets ? 256 : 0);
        benchmark::DoNotOptimize(view.data());
    }
}
BENCHMARK(BM_GeometryView)->ArgName("sets")->Arg(0)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StencilPixmapFloor(benchmark::State &state)
{
    std::vector<uint16_t> copy(kPixels * 3);
    const uint16_t *picture = Picture().data();
    for (auto _ : state) {
        std::memcpy(copy.data(), picture, kPixels * 3 * sizeof(uint16_t));
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_StencilPixmapFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// The recomputation runs while the painter is open: inside its modal run.
void BM_StencilPixmap(benchmark::State &state)
{
    UseAllThreads();
    CStencilPainter painter(nullptr);
    HDRDialogSeams::s_Exec = [&](QDialog *) {
        for (unsigned i = 0; i < 100; ++i) {
            SStencilData d;
            d.m_bBestMatch = false;
            d.m_fRadius = 0.01f + 0.0003f * i;
            d.m_DstPos = QPointF(0.05 + 0.009 * i, 0.1 + 0.008 * (i % 97));
            d.m_SrcPos = QPointF(0.95 - 0.009 * i, 0.5 + 0.004 * (i % 89));
            painter.SetStencilData(i, d);
        }
        painter.VariationButton()->setChecked(state.range(0) != 0);
        // The open window has shown both pixmaps once: their buffers exist.
        painter.OnCreatePixmap();
        benchmark::DoNotOptimize(painter.GetPixmap(0));
        const double cpuStart = ProcessCpuMs();
        for (auto _ : state) {
            painter.OnCreatePixmap();
            benchmark::DoNotOptimize(painter.GetPixmap(0));
        }
        state.counters["all threads cpu ms"] = (ProcessCpuMs() - cpuStart) / static_cast<double>(state.iterations());
        return 0;
    };
    painter.Show(Picture().data(), kWidth, kHeight);
    HDRDialogSeams::s_Exec = nullptr;
}
BENCHMARK(BM_StencilPixmap)->ArgName("variation")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
