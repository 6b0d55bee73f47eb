// The chain run on a 24-megapixel output picture: one tone-mapping operator
// with its catalogue defaults and two 3-D rounds, and the film-type pass with
// a film that runs every built kernel of the pass. The floor is a copy of the
// same picture.

#include "bench_support.h"

#include "model/postprocessing.h"
#include "model/postprocessingsettings.h"

#include "tests/engine/catalogue_defaults.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

using namespace benchsupport;

const std::vector<uint16_t> &sourcePicture()
{
    static const std::vector<uint16_t> picture = makePhotoPicture({11, 0.15f, 0.6f, 0.3f, 0.003f, 0.2f});
    return picture;
}

// Row 1 of the table: palette, gradation, sharpening, saturation and
// temperature away from their neutral values, no infrared and no grain.
class BenchDock : public CDefaultPostProcessingSettings
{
public:
    bool HasDock() const override { return true; }
    int GetFilmTypeIndex() const override { return 1; }
    float GetFilmIntensity() const override { return 1.0f; }
    float GetFilmGrain() const override { return 0.0f; }
    bool GetFilmType(int row, SFilmType &film) const override
    {
        if (row != 1)
            return false;
        film.m_fGradation = 0.05f;
        film.m_fBrightness = 0.5f;
        film.m_fContrast = 0.5f;
        film.m_fDenoiseSharp = 0.2f;
        film.m_fSaturation = 0.6f;
        film.m_fTemperature = 0.4f;
        film.m_fPalette = {0.6f, 0.55f, 0.5f, 0.45f, 0.5f, 0.4f, 0.5f, 0.55f};
        return true;
    }
};

// Puts the source into the full-size output picture before each run (not timed).
void resetOutput(benchmark::State &state)
{
    state.PauseTiming();
    CPostProcessing::InitBuffer(const_cast<uint16_t *>(sourcePicture().data()), QSize(kWidth, kHeight), QSize(),
                                false);
    state.ResumeTiming();
}

void finish(benchmark::State &state)
{
    CPostProcessing::DeleteBuffer();
    MP_UI_SetCalculationQuality(0.5f);
    MP_UI_SetShowExexcuteKernelOutput(1);
    state.SetItemsProcessed(state.iterations() * int64_t(kPixels));
}

void BM_ChainCopyFloor(benchmark::State &state)
{
    runCopyFloor(state, sourcePicture());
}
BENCHMARK(BM_ChainCopyFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ChainToneMapping3D(benchmark::State &state)
{
    startEngine(0.5f);
    MP_UI_SetTM3dIterations(2);
    MP_UI_SetTonemappingMultipleMode(0);
    MP_UI_SetFilmTypeAfterPPMode(1);
    MP_Params defaults{};
    enginetest::fillCatalogueDefaults("MP_calcPixelTMsigmoid", &defaults);
    SOperator op;
    op.SetKernel(QStringLiteral("MP_calcPixelTMsigmoid"));
    op.m_eType = SOperator::TONEMAPPING;
    for (const auto &row : defaults.p) {
        SParameter parameter;
        std::memcpy(parameter.m_pfValues, row, sizeof(parameter.m_pfValues));
        op.m_vecParameters.append(parameter);
    }
    CPostProcessing chain;
    chain.m_vecOperators = {op};
    for (auto _ : state) {
        resetOutput(state);
        chain.Process(kWidth, kHeight, false);
        benchmark::DoNotOptimize(CPostProcessing::GetBuffer());
    }
    MP_UI_SetTM3dIterations(0);
    finish(state);
}
BENCHMARK(BM_ChainToneMapping3D)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_FilmTypePass(benchmark::State &state)
{
    startEngine(0.5f);
    BenchDock dock;
    IPostProcessingSettings::SetCurrent(&dock);
    CPostProcessing chain;
    chain.SetProcessData();
    for (auto _ : state) {
        resetOutput(state);
        chain.ProcessFilmType(kWidth, kHeight, false, CPostProcessing::GetBuffer(), CPostProcessing::GetBufferSize());
        benchmark::DoNotOptimize(CPostProcessing::GetBuffer());
    }
    IPostProcessingSettings::SetCurrent(nullptr);
    finish(state);
}
BENCHMARK(BM_FilmTypePass)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
