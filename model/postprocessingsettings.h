#pragma once
// What the chain run and the assistants read of the post-processing dock: the
// film type with its two sliders and the film-type table, and the optimiser's
// rows. The dock implements this interface and registers itself; tests
// register fakes. Without a registration the model reads
// CDefaultPostProcessingSettings: no dock, so nothing is taken from it, the
// table is empty and every optimiser row is off.

#include <array>

// One row of the film-type table, in the order of the film-types file's
// attributes.
struct SFilmType
{
    float m_fGradation = 0.0f;
    float m_fBrightness = 0.0f;
    float m_fContrast = 0.0f;
    float m_fDenoiseSharp = 0.0f;
    float m_fSaturation = 0.0f;
    float m_fTemperature = 0.0f;
    float m_fGrainStrength = 0.0f;
    float m_fGrainSize = 0.0f;
    // red, orange, yellow, green, cyan, blue, purple, magenta
    std::array<float, 8> m_fPalette{};
    float m_fInfrared = 0.0f;
};

// The optimiser's rows.
enum class EOptimizeRow
{
    DeNoise,  // noise
    Gamma,    // tone
    Contrast, // contrast
    Color,    // colour
    Sharpen   // sharpness
};

class IPostProcessingSettings
{
public:
    virtual ~IPostProcessingSettings() = default;

    // False while the dock does not exist; the chain then keeps its own film
    // values.
    virtual bool HasDock() const = 0;
    // Current entry of the film-type combo box.
    virtual int GetFilmTypeIndex() const = 0;
    // The film sliders "Intensität" and "Körnung", relative 0..1.
    virtual float GetFilmIntensity() const = 0;
    virtual float GetFilmGrain() const = 0;
    // Row of the film-type table; false when the table has no such row.
    virtual bool GetFilmType(int row, SFilmType &filmType) const = 0;

    // The row's on/off button.
    virtual bool IsOptimizeChecked(EOptimizeRow row) const = 0;
    // The user's trend, added to the estimated optimum.
    virtual float GetOptimizeTrend(EOptimizeRow row) const = 0;
    // Show an estimated optimum on the row's slider.
    virtual void SetOptimizeDenoiseSliderValueF(float value) = 0;
    virtual void SetOptimizeGammaSliderValueF(float value) = 0;
    virtual void SetOptimizeContrastSliderValueF(float value) = 0;
    virtual void SetOptimizeColorSliderValueF(float value) = 0;
    virtual void SetOptimizeSharpenSliderValueF(float value) = 0;

    // The registered settings, or the defaults. Null unregisters; the
    // registered object must outlive its registration.
    static IPostProcessingSettings &Current();
    static void SetCurrent(IPostProcessingSettings *settings);
};

// No dock: film type 0 at intensity 1 without grain, no table rows, every
// optimiser row off with trend 0, sliders that show nothing.
class CDefaultPostProcessingSettings : public IPostProcessingSettings
{
public:
    bool HasDock() const override;
    int GetFilmTypeIndex() const override;
    float GetFilmIntensity() const override;
    float GetFilmGrain() const override;
    bool GetFilmType(int row, SFilmType &filmType) const override;
    bool IsOptimizeChecked(EOptimizeRow row) const override;
    float GetOptimizeTrend(EOptimizeRow row) const override;
    void SetOptimizeDenoiseSliderValueF(float value) override;
    void SetOptimizeGammaSliderValueF(float value) override;
    void SetOptimizeContrastSliderValueF(float value) override;
    void SetOptimizeColorSliderValueF(float value) override;
    void SetOptimizeSharpenSliderValueF(float value) override;
};
