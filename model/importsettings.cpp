// Registration of the loading parameters and their start state.

#include "model/importsettings.h"

#include <atomic>

namespace {

// Holds the registered settings as an atomic pointer, so a thread that calls Current() sees either
// null or a complete pointer stored by SetCurrent(); null means nothing is registered.
std::atomic<const IImportSettings *> s_pSettings{nullptr};

// A slider's relative value at a position of its range.
constexpr float relative(float value, float minimum, float maximum)
{
    // Maps the value onto 0..1 of its range, so maximum must differ from minimum; for example, 25
    // of 1..100 gives 24 / 99 ≈ 0.242.
    return (value - minimum) / (maximum - minimum);
}

} // namespace

const IImportSettings &IImportSettings::Current()
{
    // The fallback is a function-local static, built once on the first call, so it exists even
    // before anything registers.
    static const CDefaultImportSettings s_Defaults;
    const IImportSettings *settings = s_pSettings.load();
    return settings ? *settings : s_Defaults;
}

void IImportSettings::SetCurrent(const IImportSettings *settings)
{
    s_pSettings.store(settings);
}

bool CDefaultImportSettings::IsGroupChecked(EImportGroup) const
{
    return false;
}

bool CDefaultImportSettings::IsBoxChecked(EImportBox box) const
{
    switch (box) {
    case EImportBox::DeNoiseDarkPictures:
    case EImportBox::OptimizeExposure:
    case EImportBox::LocalMTB:
        return true;
    default:
        return false;
    }
}

float CDefaultImportSettings::GetSliderValueF(EImportSlider slider) const
{
    switch (slider) {
    case EImportSlider::DeNoiseStrength:
        return relative(25.0f, 1.0f, 100.0f);
    case EImportSlider::AlignSearchRadius:
        // 50 of 0..100 gives exactly 0.5.
        return relative(50.0f, 0.0f, 100.0f);
    case EImportSlider::AlignAccuracy:
    case EImportSlider::DeGhostStrength:
        // 50 of 1..100 gives 49 / 99 ≈ 0.495, not 0.5.
        return relative(50.0f, 1.0f, 100.0f);
    }
    // This is reached only for a value outside the listed enumerators, such as an integer cast to
    // EImportSlider.
    return 0.0f;
}

int CDefaultImportSettings::GetColorSpaceIndex() const
{
    return 1;
}

float CDefaultImportSettings::GetColorTemperature() const
{
    return -1.0f;
}

double CDefaultImportSettings::GetScalingPercent() const
{
    return 100.0;
}

int CDefaultImportSettings::GetScalingMethod() const
{
    return 4;
}

int CDefaultImportSettings::GetInterpolationIndex() const
{
    return 0;
}

int CDefaultImportSettings::GetDenoiseQualityByCheckdState() const
{
    return 0;
}

int CDefaultImportSettings::GetAlignQualityByCheckdState() const
{
    return 1;
}
