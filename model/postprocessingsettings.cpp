// Registration of the post-processing dock's settings and the state without
// a dock.

#include "model/postprocessingsettings.h"

#include <atomic>

namespace {

// The registration slot. It is atomic so that a pointer stored on one thread is read whole on
// another, but it does not keep the registered object alive.
std::atomic<IPostProcessingSettings *> s_pSettings{nullptr};

} // namespace

IPostProcessingSettings &IPostProcessingSettings::Current()
{
    // A function-local static is built on the first call and lives until program end, so the
    // reference Current returns never dangles.
    static CDefaultPostProcessingSettings s_Defaults;
    IPostProcessingSettings *settings = s_pSettings.load();
    // A null slot means nothing is registered, so the defaults answer.
    return settings ? *settings : s_Defaults;
}

void IPostProcessingSettings::SetCurrent(IPostProcessingSettings *settings)
{
    s_pSettings.store(settings);
}

bool CDefaultPostProcessingSettings::HasDock() const
{
    return false;
}

int CDefaultPostProcessingSettings::GetFilmTypeIndex() const
{
    return 0;
}

float CDefaultPostProcessingSettings::GetFilmIntensity() const
{
    return 1.0f;
}

float CDefaultPostProcessingSettings::GetFilmGrain() const
{
    return 0.0f;
}

// Answers false for every row and leaves filmType untouched, so callers must not use filmType
// after false.
bool CDefaultPostProcessingSettings::GetFilmType(int, SFilmType &) const
{
    return false;
}

bool CDefaultPostProcessingSettings::IsOptimizeChecked(EOptimizeRow) const
{
    return false;
}

float CDefaultPostProcessingSettings::GetOptimizeTrend(EOptimizeRow) const
{
    return 0.0f;
}

// Each setter discards its value because there is no dock to show it on.
void CDefaultPostProcessingSettings::SetOptimizeDenoiseSliderValueF(float) {}
void CDefaultPostProcessingSettings::SetOptimizeGammaSliderValueF(float) {}
void CDefaultPostProcessingSettings::SetOptimizeContrastSliderValueF(float) {}
void CDefaultPostProcessingSettings::SetOptimizeColorSliderValueF(float) {}
void CDefaultPostProcessingSettings::SetOptimizeSharpenSliderValueF(float) {}
