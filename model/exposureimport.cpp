// Picture loading and preparation: a loaded bitmap becomes the picture's
// working buffers with the import treatment that the loading parameters ask
// for; later re-exposure, synthetic copies, reloading and new previews.
//
// Order of the treatment: RGB16 conversion, RAW preview match, HD luminance
// denoising, hot-pixel median, then one combined pre-pass (denoising of
// quality 0, dark areas, white balance, colour space) or the colour-space
// conversion alone.

#include "model/exposure.h"

#include "model/exposureseries.h"
#include "model/imageloader.h"
#include "model/importsettings.h"
#include "model/modelmemory.h"
#include "model/options.h"
#include "model/progressreport.h"

#include "engine/MP_calc.h"
#include "engine/MP_params.h"
#include "engine/analysis/estimators.h"
#include "engine/imaging/colorspaces.h"
#include "engine/imaging/stats.h"
#include "engine/imaging/zoom.h"
#include "engine/openclmanager.h"

#include "platform/log.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Steps of the combined pre-pass, as bits of the step set.
enum EPrePassStep : unsigned
{
    // Each step is one bit, so the steps taken are ORed into one set; ApplyImportTreatment
    // compares that set with kStepColorSpace alone to choose between the colour-space kernel and
    // the combined pre-pass.
    kStepDarkAreas = 1,
    kStepWhiteBalance = 2,
    // Set only for denoising quality 0; higher qualities are denoised by DeNoiseLuminanceHD before
    // the pre-pass.
    kStepDeNoise = 4,
    kStepColorSpace = 8
};

// The largest side of a picture the batch window refuses.
constexpr unsigned kBatchSmallestRefusedSide = 499;
// Passed as the megapixel limit to the preview-size calculation in CExposureBatch::Load, where
// CExposure::Load passes the engine's current preview size.
constexpr float kBatchPreviewMegapixels = 0.1f;

// Rows of the parameter table.
constexpr float kFlatMaskCurve[12] = {0.0f, 1.0f, 0.2f, 1.0f, 0.4f, 1.0f, 0.6f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f};

// Read on every call, so Synthetic and the batch conversion see the flag as it is at that moment.
bool previewMode()
{
    return COptions::getInstance()->m_bPreviewMode;
}

// The import settings that every treatment step below queries.
const IImportSettings &settings()
{
    return IImportSettings::Current();
}

// A new record owned by the caller; ReExpose and Synthetic start from it and set only the entries
// they use.
std::unique_ptr<MP_Params> clearedRecord()
{
    return std::make_unique<MP_Params>();
}

// A record as the import builds it: loop step 1, preview scaling 1, the
// engine's kernel exponent and luminance weights; everything else 0.
std::unique_ptr<MP_Params> importRecord()
{
    // Starts from a new record, so only the fields set below are written here.
    auto record = clearedRecord();
    record->loopstep = 1;
    record->previewscalingfactor = 1.0f;
    // Taken from the engine's current setting at each import.
    record->kernel_exponent = MP_UI_GetKernelExponent();
    // The luminance weights are written straight into the record's lumr, lumg and lumb fields.
    MP_UI_GetLuminanzConvRGB(&record->lumr, &record->lumg, &record->lumb);
    return record;
}

// Mask curve, normal layer at opacity 100 and no geometry masks from row.
void setOperatorRows(MP_Params &record, int curveRow)
{
    // The twelve table values fill the first twelve entries of row curveRow, which must hold at
    // least that many.
    std::copy(std::begin(kFlatMaskCurve), std::end(kFlatMaskCurve), record.p[curveRow]);
    record.p[curveRow + 1][0] = 0.0f;
    record.p[curveRow + 1][1] = 100.0f;
    // The third row is cleared over its whole length. With curveRow 2, rows 2 to 4 are written and
    // rows 0 and 1 stay free for the caller's own values.
    std::fill(std::begin(record.p[curveRow + 2]), std::end(record.p[curveRow + 2]), 0.0f);
}

void setMatrix(float *row, const float *matrix)
{
    // Copies MP_COLORSPACE_MATRIX floats; the target row must hold that many.
    std::copy(matrix, matrix + MP_COLORSPACE_MATRIX, row);
}

float averageLuminance(const uint16_t *buffer, int width, int height)
{
    // The engine's luminance call takes the sizes as floats.
    return MP_UI_GetAverageLuminance(buffer, static_cast<float>(width), static_cast<float>(height));
}

// Switches the engine's panorama mode on for one run and back afterwards.
class CPanoramaModeOn
{
public:
    // The current mode is saved before it is set to 1.
    CPanoramaModeOn() : m_iPrevious(MP_UI_GetPanoramaMode()) { MP_UI_SetPanoramaMode(1); }
    // The saved mode comes back when the enclosing block ends, on whatever path leaves it.
    ~CPanoramaModeOn() { MP_UI_SetPanoramaMode(m_iPrevious); }
    // Copying is deleted, so the saved mode is restored only once.
    CPanoramaModeOn(const CPanoramaModeOn &) = delete;
    CPanoramaModeOn &operator=(const CPanoramaModeOn &) = delete;

private:
    int m_iPrevious;
};

bool alignmentBuildsPreview()
{
    // True only when the alignment group is checked and at least one of the three alignment boxes
    // is checked as well.
    const IImportSettings &s = settings();
    return s.IsGroupChecked(EImportGroup::Alignment)
           && (s.IsBoxChecked(EImportBox::AlignShift) || s.IsBoxChecked(EImportBox::AlignMotionShearRotation)
               || s.IsBoxChecked(EImportBox::AlignMicroDetails));
}

} // namespace

// ---- kernels and shared steps ------------------------------------------------

int CExposure::RunKernel(const char *name, int width, int height, uint16_t *source, uint16_t *buffer,
                         MP_Params *record)
{
    // A buffer the picture does not hold (the batch variant's full size in
    // preview mode) has nothing to treat.
    if (!source || !buffer)
        return 0;
    // Source and buffer are both passed with 6 bytes per pixel (three 16-bit samples); a negative
    // width or height is sent as 0.
    const int32_t result = OpenCLManager::getInstance()->executeKernel(
        name, static_cast<uint32_t>(std::max(width, 0)), static_cast<uint32_t>(std::max(height, 0)), source,
        buffer, 6, 6, record, -1, 0.0f, 0.0f, true, true);
    // A negative result counts as a failed kernel. ConvertToExposure sets the count to zero before
    // the treatment and reports if it is above zero afterwards.
    if (result < 0)
        ++m_iFailedKernels;
    return result;
}

void CExposure::FreeConversionBuffers()
{
    // Drops the picture buffers and both weight maps, so a conversion starts with no buffers from
    // an earlier one.
    FreeRGB16Buffers();
    CModelMemory::Release(m_pusWeightMap);
    CModelMemory::Release(m_pusPreviewWeightMap);
}

bool CExposure::ConvertIntoFullSize(FIBITMAP *bitmap)
{
    MP_UI_SetTime();
    // Multi-threaded conversion into the full-size buffer. False comes back for a bitmap without
    // pixels, an unsupported image type, or a failed 24-bit copy.
    const bool bWritten = own_FreeImage_ConvertToRGB16(bitmap, m_pusBuffer, true);
    PL_Log("%11.4f ms own_FreeImage_ConvertToRGB16", MP_UI_GetTimeDifference());
    return bWritten;
}

void CExposure::ScaleFullSizeIntoPreview()
{
    // Single-threaded zoom of the whole full-size picture, from (0, 0) to its width and height,
    // into the preview buffer.
    MP_UI_zoomPreviewPicture(m_pusBuffer, m_pusPreviewBuffer, static_cast<float>(m_iPreviewWidth),
                             static_cast<float>(m_iPreviewHeight), static_cast<float>(m_iPreviewWidth),
                             static_cast<float>(m_iWidth), static_cast<float>(m_iHeight), 0.0f, 0.0f,
                             static_cast<float>(m_iWidth), static_cast<float>(m_iHeight));
}

void CExposure::ZoomFullSizeIntoPreview()
{
    MP_UI_SetTime();
    // In bands on the pool (the picture is loaded in the calling thread);
    // the same pixels as the single-threaded form.
    MP_MT_zoomPreviewPicture(m_pusBuffer, m_pusPreviewBuffer, static_cast<float>(m_iPreviewWidth),
                             static_cast<float>(m_iPreviewHeight), static_cast<float>(m_iPreviewWidth),
                             static_cast<float>(m_iWidth), static_cast<float>(m_iHeight), 0.0f, 0.0f,
                             static_cast<float>(m_iWidth), static_cast<float>(m_iHeight));
    PL_Log("%11.4f ms MP_UI_zoomPreviewPicture(%d,%d) to (%d,%d)", MP_UI_GetTimeDifference(), m_iWidth, m_iHeight,
           m_iPreviewWidth, m_iPreviewHeight);
}

namespace {

// Full and preview size of a loaded bitmap; the preview within megapixels.
void sizesOf(FIBITMAP *bitmap, float megapixels, int &width, int &height, int &previewWidth, int &previewHeight)
{
    // Full size as FreeImage reports it; the preview size is truncated from the float result to
    // int.
    width = static_cast<int>(FreeImage_GetWidth(bitmap));
    height = static_cast<int>(FreeImage_GetHeight(bitmap));
    float fPreviewWidth = 0.0f;
    float fPreviewHeight = 0.0f;
    MP_UI_calcPreviewResolution(&fPreviewWidth, &fPreviewHeight, nullptr, static_cast<float>(width),
                                static_cast<float>(height), megapixels);
    previewWidth = static_cast<int>(fPreviewWidth);
    previewHeight = static_cast<int>(fPreviewHeight);
}

bool hasSize(FIBITMAP *bitmap, int width, int height)
{
    // A null bitmap counts as not matching, so callers test presence and size in one call.
    return bitmap && static_cast<int>(FreeImage_GetWidth(bitmap)) == width
           && static_cast<int>(FreeImage_GetHeight(bitmap)) == height;
}

} // namespace

// ---- CExposure: load, prepare, convert ---------------------------------------------

bool CExposure::Load(const QString &path, FIBITMAP *bitmap)
{
    if (!bitmap) {
        // Reported with the file name. The picture's path and sizes stay as they were.
        ReportAbout(ExtractFileName(path), 1, QT_TRANSLATE_NOOP("IExposure", "Datei konnte nicht geladen werden."), 2);
        return false;
    }
    SetFilePath(path);
    // Only the sizes are recorded here; the buffers are made later, in Prepare.
    sizesOf(bitmap, MP_UI_GetPreviewSize(), m_iWidth, m_iHeight, m_iPreviewWidth, m_iPreviewHeight);
    return true;
}

bool CExposure::Prepare(FIBITMAP *bitmap, float previewLuminance)
{
    // The conversion creates (and clears) the buffers itself and unloads the
    // bitmap on every way out; buffers made here first would only be freed
    // again.
    if (!ConvertToExposure(bitmap, previewLuminance))
        return false;
    // Measured after the whole treatment, so the stored average describes the treated picture.
    m_fAverageLuminance = averageLuminance(m_pusBuffer, m_iWidth, m_iHeight);
    return true;
}

bool CExposure::ConvertToExposure(FIBITMAP *&bitmap, float previewLuminance)
{
    // Reset so the memory report below counts only this conversion's kernels.
    m_iFailedKernels = 0;
    FreeConversionBuffers();
    // A bitmap of another size than the picture's would be written past the
    // buffers. The conversion writes every pixel of the full-size picture
    // (or the picture is dropped).
    if (!hasSize(bitmap, m_iWidth, m_iHeight) || !CreateBufferToFill()) {
        // Every failing path unloads the bitmap, as the caller expects on any return.
        if (bitmap)
            CPictureFile::Unload(bitmap);
        return false;
    }
    const bool bWritten = ConvertIntoFullSize(bitmap);
    // The bitmap is unloaded right after the conversion, before the treatment kernels run, and
    // whether or not the conversion succeeded.
    CPictureFile::Unload(bitmap);
    if (!bWritten)
        return false;

    // Returns at once when no preview luminance was given (negative).
    ReExposeRAWPrv(previewLuminance);
    ApplyImportTreatment();
    // A kernel without its working memory left the picture as it was.
    if (m_iFailedKernels > 0)
        Report(2, QT_TRANSLATE_NOOP("IExposure", "Es steht nicht genügend Arbeitsspeicher zur Verfügung."), 1);

    // The alignment builds the preview after it has aligned the pictures.
    if (alignmentBuildsPreview())
        return true;
    ZoomFullSizeIntoPreview();
    return true;
}

void CExposure::DeNoiseLuminanceHD(int quality)
{
    const IImportSettings &s = settings();
    // The strength is clamp(sharpness^exponent · sqrt(sigma), 0, 1). For example, sharpness 0.5,
    // exponent 0.1 and sigma 0.25 give 0.933 · 0.5 ≈ 0.47.
    const float sigma = MP_UI_CalcOptimizeDeNoiseValue(m_iWidth, m_iHeight, m_pusBuffer, 2);
    const float sharpness = s.GetSliderValueF(EImportSlider::DeNoiseStrength);
    float exponent = 0.1f;
    if (s.IsBoxChecked(EImportBox::DeNoiseDarkPictures))
        exponent = 0.12f - 0.04f * (1.0f - averageLuminance(m_pusBuffer, m_iWidth, m_iHeight));
    const float strength = std::clamp(std::pow(sharpness, exponent) * std::pow(sigma, 0.5f), 0.0f, 1.0f);
    PL_Log("DeNoiseLumHD -> sigma: %f -> %f", sigma, strength);

    auto record = importRecord();
    record->p[0][0] = strength;
    // Quality 2 gives 0.667; any other quality above zero gives 0.334.
    record->p[1][0] = quality == 2 ? 0.667f : 0.334f;
    // Operator rows start at 2, after the strength in row 0 and the quality in row 1.
    setOperatorRows(*record, 2);
    RunKernel("MP_calcPixelDeNoiseLumHD", m_iWidth, m_iHeight, m_pusBuffer, m_pusBuffer, record.get());
}

void CExposure::ApplyImportTreatment()
{
    const IImportSettings &s = settings();
    const bool bDeNoise = s.IsGroupChecked(EImportGroup::DeNoise);
    // Quality 0 folds denoising into the pre-pass below; above 0 it runs as the separate HD pass
    // first.
    const int quality = s.GetDenoiseQualityByCheckdState();
    if (bDeNoise && quality > 0)
        DeNoiseLuminanceHD(quality);

    auto record = importRecord();
    MP_Params &p = *record;
    if (bDeNoise && s.IsBoxChecked(EImportBox::HotPixels)) {
        Report(2, QT_TRANSLATE_NOOP("IExposure", "Hotpixel werden entfernt"), 0);
        p.p[0][0] = 1.0f;
        setOperatorRows(p, 1);
        // The median runs in panorama mode; the previous mode is back when this block closes.
        CPanoramaModeOn panorama;
        RunKernel("MP_calcPixelDeNoiseMedian", m_iWidth, m_iHeight, m_pusBuffer, m_pusBuffer, &p);
    }

    unsigned steps = 0;
    // The record is reused from the median. Row 1 entry 0 becomes the dark-area switch and is 0
    // unless the box is checked.
    p.p[1][0] = 0.0f;
    if (s.IsGroupChecked(EImportGroup::OptimizeExposure) && s.IsBoxChecked(EImportBox::DarkAreaColors)) {
        Report(2, QT_TRANSLATE_NOOP("IExposure", "dunkle Bereiche werden optimiert"), 0);
        p.p[1][0] = 1.0f;
        steps |= kStepDarkAreas;
    }

    // Neutral gains of 1 stay in row 2 unless the white balance computes others.
    p.p[2][0] = p.p[2][1] = p.p[2][2] = 1.0f;
    if (s.IsGroupChecked(EImportGroup::WhiteBalance)) {
        Report(2, QT_TRANSLATE_NOOP("IExposure", "Weißabgleich wird berechnet"), 0);
        steps |= kStepWhiteBalance;
        MP_UI_SetTime();
        // The red, green and blue gains are written into row 2 from the full-size buffer and the
        // chosen colour temperature.
        MP_UI_GetWhiteValue(m_pusBuffer, &p.p[2][0], &p.p[2][1], &p.p[2][2], s.GetColorTemperature(),
                            static_cast<float>(m_iWidth), static_cast<float>(m_iHeight));
        PL_Log("%11.4f ms MP_GetWhiteValue r:%f g:%f b:%f", MP_UI_GetTimeDifference(), p.p[2][0], p.p[2][1],
               p.p[2][2]);
    }

    // −1 means no denoising in the pre-pass; otherwise row 0 holds the strength.
    p.p[0][0] = -1.0f;
    if (bDeNoise && quality == 0) {
        Report(2, QT_TRANSLATE_NOOP("IExposure", "Entrauschen wird berechnet"), 0);
        steps |= kStepDeNoise;
        // v = sqrt(strength); dark pictures move it towards 1 by (1 − L)(1 − v). For example,
        // strength 0.36 gives v 0.6, and with L 0.5 this becomes 0.6 + 0.5 · 0.4 = 0.8.
        float v = std::pow(s.GetSliderValueF(EImportSlider::DeNoiseStrength), 0.5f);
        if (s.IsBoxChecked(EImportBox::DeNoiseDarkPictures)) {
            MP_UI_SetTime();
            const float luminance = averageLuminance(m_pusBuffer, m_iWidth, m_iHeight);
            v = v + (1.0f - luminance) * (1.0f - v);
            PL_Log("%11.4f ms MP_UI_GetAverageLuminance Lum:%f -> Schärfe:%f", MP_UI_GetTimeDifference(), luminance,
                   v);
        }
        p.p[0][0] = v;
    }

    // Row 3 always holds ColorSpacesRGBXYZ. Row 4 holds entry 0 of ColorSpacesXYZRGB unless a
    // colour space is chosen.
    setMatrix(p.p[3], ColorSpacesRGBXYZ);
    setMatrix(p.p[4], ColorSpacesXYZRGB);
    if (s.IsGroupChecked(EImportGroup::ColorSpace)) {
        const int index = s.GetColorSpaceIndex();
        // An entry outside the list asks for no conversion, like entry 0.
        if (index > 0 && index < MP_COLORSPACE_COUNT) {
            // Entry index starts index · MP_COLORSPACE_MATRIX floats into the table.
            setMatrix(p.p[4], ColorSpacesXYZRGB + index * MP_COLORSPACE_MATRIX);
            steps |= kStepColorSpace;
        }
    }

    // The colour-space step alone uses its own kernel. Any other non-empty set uses the combined
    // pass in panorama mode, and an empty set runs no kernel.
    if (steps == kStepColorSpace) {
        RunKernel("MP_calcPixelColorSpaceConversion", m_iWidth, m_iHeight, m_pusBuffer, m_pusBuffer, &p);
    } else if (steps != 0) {
        CPanoramaModeOn panorama;
        RunKernel("MP_calcPixelCombinedPrePass", m_iWidth, m_iHeight, m_pusBuffer, m_pusBuffer, &p);
    }
}

// ---- CExposure: exposure value, synthetic pictures, reload, preview ----------------

void CExposure::ReExposeRAWPrv(float previewLuminance)
{
    // Written as a negated comparison so that NaN is skipped as well as the −1 that Reload passes
    // when it has no preview luminance.
    if (!(previewLuminance >= 0.0f))
        return;
    const int forceMode = MP_UI_GetCalcForceMode();
    const int showOutput = MP_UI_GetShowExexcuteKernelOutput();
    // The force mode and the kernel-output setting are saved, changed for this match, and restored
    // at the end.
    MP_UI_SetCalcForceMode(1);
    MP_UI_SetShowExexcuteKernelOutput(0);

    // ReExpose reads m_fExposureValue as the starting value, so it is set to 0.5 first. It is set
    // to 0.5 again afterwards, so the matched picture counts as unchanged.
    m_fExposureValue = 0.5f;
    const float raw = averageLuminance(m_pusBuffer, m_iWidth, m_iHeight);
    const float d = previewLuminance - raw;
    const float sign = d > 0.0f ? 1.0f : (d < 0.0f ? -1.0f : 0.0f);
    // The slider is 0.5 + sign · 0.5 · |d|^0.175, kept within 0.01 to 1. For example, d = 0.2
    // gives 0.5 + 0.5 · 0.754 ≈ 0.88, d = −0.2 gives ≈ 0.12, and d = 0 gives 0.5.
    const float slider = std::clamp(0.5f + sign * 0.5f * std::pow(std::fabs(d), 0.175f), 0.01f, 1.0f);
    ReExpose(slider);
    m_fExposureValue = 0.5f;
    PL_Log("Raw:%f, Preview:%f - Slider:%f -> New:%f", raw, previewLuminance, slider, m_fAverageLuminance);

    MP_UI_SetShowExexcuteKernelOutput(showOutput);
    MP_UI_SetCalcForceMode(forceMode);
}

void CExposure::ReExpose(float value)
{
    // The record carries the old exposure value in row 0 and the new one in row 1. No luminance
    // weights are set, unlike the record in Synthetic.
    auto record = clearedRecord();
    record->p[0][0] = m_fExposureValue;
    record->p[1][0] = value;
    RunKernel("MP_calcPixelReExposePicture", m_iPreviewWidth, m_iPreviewHeight, m_pusPreviewBuffer,
              m_pusPreviewBuffer, record.get());
    // Preview first, then the full-size picture, both in place. The stored value changes only
    // after both kernels.
    RunKernel("MP_calcPixelReExposePicture", m_iWidth, m_iHeight, m_pusBuffer, m_pusBuffer, record.get());
    m_fExposureValue = value;
    m_fAverageLuminance = averageLuminance(m_pusBuffer, m_iWidth, m_iHeight);
}

bool CExposure::Synthetic(const CExposure *source, float value)
{
    // With no source the picture goes back to its file: it stops being synthetic and is reloaded.
    // Without a path it is refused.
    if (!source) {
        if (m_strFilePath.isEmpty())
            return false;
        m_bSynthetic = false;
        return Reload();
    }
    // The source's buffer is read at this picture's size: buffers of another
    // size are made anew.
    const bool bSameSize = source->m_iWidth == m_iWidth && source->m_iHeight == m_iHeight
                           && source->m_iPreviewWidth == m_iPreviewWidth
                           && source->m_iPreviewHeight == m_iPreviewHeight;
    // A missing buffer or any size difference takes over all four of the source's sizes before new
    // buffers are made.
    if (!m_pusBuffer || !bSameSize) {
        m_iWidth = source->m_iWidth;
        m_iHeight = source->m_iHeight;
        m_iPreviewWidth = source->m_iPreviewWidth;
        m_iPreviewHeight = source->m_iPreviewHeight;
        if (!CreateBuffer())
            return false;
    }
    m_bSynthetic = true;
    // A negative value means the neutral 0.5.
    m_fExposureValue = value < 0.0f ? 0.5f : value;
    m_bBuiltInPreviewMode = previewMode();

    auto record = clearedRecord();
    MP_UI_GetLuminanzConvRGB(&record->lumr, &record->lumg, &record->lumb);
    record->p[0][0] = 0.5f;
    record->p[1][0] = m_fExposureValue;
    // Re-exposes from 0.5 to the new value, reading the source's current buffer and writing this
    // picture's.
    RunKernel("MP_calcPixelReExposePicture", CurrentWidth(), CurrentHeight(), source->CurrentBuffer(),
              CurrentBuffer(), record.get());
    m_fAverageLuminance = averageLuminance(CurrentBuffer(), CurrentWidth(), CurrentHeight());
    return true;
}

bool CExposure::Reload()
{
    CProgressReport::OpenCategory(1, false);
    CProgressReport::SetTitle(QCoreApplication::translate("ProgressWindowTitle", "Ladevorgang"));
    FIBITMAP *bitmap = nullptr;
    // −1 stays when the loader yields nothing, so ReExposeRAWPrv skips its match.
    float previewLuminance = -1.0f;
    {
        // The loader is scoped so that it is gone before the conversion runs.
        CImageLoader loader;
        loader.Enqueue(m_strFilePath, true);
        loader.Load();
        if (!loader.m_vecBitmaps.isEmpty()) {
            bitmap = CExposureSeries::RescaleFreeImage(loader.m_vecBitmaps.first(), -1.0f);
            previewLuminance = loader.m_vecPreviewLuminance.first();
        }
    }
    // The file is read again: its metadata too.
    m_bExifLoaded = false;
    DropMetadata();
    if (!bitmap) {
        Report(1, QT_TRANSLATE_NOOP("IExposure", "Die Bilddatei konnte nicht neu geladen werden"), 2);
        return false;
    }
    // A reloaded file of another size is refused and its bitmap unloaded, since the buffers fit
    // the old size.
    if (!hasSize(bitmap, m_iWidth, m_iHeight)) {
        Report(1, QT_TRANSLATE_NOOP("IExposure", "Die neu geladene Bilddatei hat nicht die passene Auflösung"), 2);
        CPictureFile::Unload(bitmap);
        return false;
    }
    // ConvertToExposure unloads the bitmap on every path.
    if (!ConvertToExposure(bitmap, previewLuminance))
        return false;
    MP_UI_SetTime();
    m_fAverageLuminance = averageLuminance(m_pusBuffer, m_iWidth, m_iHeight);
    PL_Log("%11.4f ms MP_UI_GetAverageLuminance", MP_UI_GetTimeDifference());
    m_fExposureValue = 0.5f;
    return true;
}

bool CExposure::RecalcPreview()
{
    float fWidth = 0.0f;
    float fHeight = 0.0f;
    MP_UI_calcPreviewResolution(&fWidth, &fHeight, nullptr, static_cast<float>(m_iWidth),
                                static_cast<float>(m_iHeight), MP_UI_GetPreviewSize());
    const int width = static_cast<int>(fWidth);
    const int height = static_cast<int>(fHeight);
    // New buffers first, so a failure keeps the old preview intact.
    auto *picture = CModelMemory::AllocatePixels<uint16_t>(width, height, 3);
    auto *weights = CModelMemory::AllocatePixels<uint16_t>(width, height, 1);
    auto *manual = CModelMemory::AllocatePixels<int16_t>(width, height, 1);
    if (!picture || !weights || !manual) {
        CModelMemory::Release(picture);
        CModelMemory::Release(weights);
        CModelMemory::Release(manual);
        SendOutOfMemMessage();
        return false;
    }
    CModelMemory::Release(m_pusPreviewBuffer);
    CModelMemory::Release(m_pusPreviewWeightMap);
    CModelMemory::Release(m_psPreviewManualWeightMap);
    m_pusPreviewBuffer = picture;
    m_pusPreviewWeightMap = weights;
    m_psPreviewManualWeightMap = manual;
    m_iPreviewWidth = width;
    m_iPreviewHeight = height;
    // Only the manual weight map is cleared here; the picture and weight buffers are filled
    // elsewhere.
    std::fill_n(m_psPreviewManualWeightMap, CModelMemory::PixelBytes(width, height, 1), int16_t(0));
    return true;
}

// ---- CExposureBatch ---------------------------------------------------------------

bool CExposureBatch::Load(const QString &path, FIBITMAP *bitmap)
{
    // Unlike CExposure::Load, a null bitmap is refused without a report.
    if (!bitmap)
        return false;
    SetFilePath(path);
    // The preview is sized to the fixed batch megapixels.
    sizesOf(bitmap, kBatchPreviewMegapixels, m_iWidth, m_iHeight, m_iPreviewWidth, m_iPreviewHeight);
    return true;
}

bool CExposureBatch::Prepare(FIBITMAP *bitmap, float previewLuminance)
{
    if (!ConvertToExposure(bitmap, previewLuminance))
        return false;
    // Measured on the preview, since preview mode releases the full-size buffer.
    m_fAverageLuminance = averageLuminance(m_pusPreviewBuffer, m_iPreviewWidth, m_iPreviewHeight);
    return true;
}

bool CExposureBatch::ConvertToExposure(FIBITMAP *&bitmap, float previewLuminance)
{
    FreeConversionBuffers();
    // A side of 499 or fewer pixels is refused. This conversion leaves the bitmap for the caller
    // to unload on every path.
    if (!bitmap || !FreeImage_HasPixels(bitmap) || FreeImage_GetWidth(bitmap) <= kBatchSmallestRefusedSide
        || FreeImage_GetHeight(bitmap) <= kBatchSmallestRefusedSide)
        return false;
    // CreateBuffer here, where CExposure uses CreateBufferToFill.
    if (!hasSize(bitmap, m_iWidth, m_iHeight) || !CreateBuffer())
        return false;
    if (!own_FreeImage_ConvertToRGB16(bitmap, m_pusBuffer, true))
        return false;
    ReExposeRAWPrv(previewLuminance);
    if (previewMode()) {
        // In preview mode the preview is zoomed from the full size, which is then released;
        // RunKernel skips its null buffer later.
        ScaleFullSizeIntoPreview();
        CModelMemory::Release(m_pusBuffer);
    }
    return true;
}
