#pragma once
// The loading parameters as the model reads them, at the moment it needs a
// value: the loading-parameters window implements this interface and
// registers itself; tests register fakes. Without a registration the model
// reads CDefaultImportSettings, the window's state after its reset.
//
// The names follow the window's captions; a reader ignores the boxes of a
// group that is not checked.

// The window's checkable groups.
enum class EImportGroup
{
    ColorSpace,       // "Farbraum"
    WhiteBalance,     // "Weißabgleich"
    DeNoise,          // "Entrauschen"
    OptimizeExposure, // "Optimierung der Belichtung"
    Alignment,        // "Ausrichtung"
    DeGhosting        // "Geisterbildkorrektur"
};

// The window's check boxes.
enum class EImportBox
{
    DeNoiseDarkPictures,     // "dunkle Bilder stärker entrauschen"
    HotPixels,               // "Hotpixel korrigieren"
    OptimizeExposure,        // "Belichtung optimieren"
    DarkAreaColors,          // "dunkle Bereiche farblich optimieren"
    AlignShift,              // "Verschiebung korrigieren"
    AlignCameraRotation,     // "Kamerarotation korrigieren"
    AlignCameraZoom,         // "Kamerazoom korrigieren"
    AlignMotionShearRotation, // "Bewegung/ Scherung/ Drehung korrigieren"
    AlignMicroDetails,       // "Mikrodetails korrigieren"
    AlignAutoCrop,           // "automatischer Beschnitt ausgerichteter Bilder"
    AlignGenetic,            // "genetischen Algorithmus verwenden"
    LocalMTB                 // "use local MTB"
};

// The window's sliders, read as relative values 0..1.
enum class EImportSlider
{
    DeNoiseStrength,   // "Schärfe" of the denoise group
    AlignAccuracy,     // "Genauigkeit"
    AlignSearchRadius, // "Suchradius"
    DeGhostStrength    // "Schärfe" of the de-ghosting group
};

class IImportSettings
{
public:
    virtual ~IImportSettings() = default;

    virtual bool IsGroupChecked(EImportGroup group) const = 0;
    virtual bool IsBoxChecked(EImportBox box) const = 0;
    // (value - minimum) / (maximum - minimum) of the slider.
    virtual float GetSliderValueF(EImportSlider slider) const = 0;
    // Entry 0..8 of the "Farbraum" list.
    virtual int GetColorSpaceIndex() const = 0;
    // White-balance temperature in kelvin; negative: measure the picture.
    virtual float GetColorTemperature() const = 0;
    // Pixel count of a loaded picture in percent of the file's.
    virtual double GetScalingPercent() const = 0;
    // Rescale filter index 0..5.
    virtual int GetScalingMethod() const = 0;
    // Alignment-artefact interpolation index 0..6.
    virtual int GetInterpolationIndex() const = 0;
    // 0 "Qualität normal", 1 "Qualität hoch", 2 "Qualität ultra"; 1 when none
    // is checked.
    virtual int GetDenoiseQualityByCheckdState() const = 0;
    // 0 "Qualität schnell", 1 normal, 2 high, 3 ultra; 1 when none is checked.
    virtual int GetAlignQualityByCheckdState() const = 0;

    // The registered settings, or the defaults. Null unregisters; the
    // registered object must outlive its registration.
    static const IImportSettings &Current();
    static void SetCurrent(const IImportSettings *settings);
};

// The window's state after its reset: every group unchecked, scaling 100 %
// with method 4, colour space entry 1, measured white, denoise "Qualität
// normal" at strength 25 of 1..100 with dark pictures denoised more,
// "Belichtung optimieren" and "use local MTB" checked, alignment "Qualität
// normal" with accuracy and de-ghosting strength 50 of 1..100 and search
// radius 50 of 0..100.
class CDefaultImportSettings : public IImportSettings
{
public:
    bool IsGroupChecked(EImportGroup group) const override;
    bool IsBoxChecked(EImportBox box) const override;
    float GetSliderValueF(EImportSlider slider) const override;
    int GetColorSpaceIndex() const override;
    float GetColorTemperature() const override;
    double GetScalingPercent() const override;
    int GetScalingMethod() const override;
    int GetInterpolationIndex() const override;
    int GetDenoiseQualityByCheckdState() const override;
    int GetAlignQualityByCheckdState() const override;
};
