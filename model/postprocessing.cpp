// The chain records, their small operations and the shared output pictures.

#include "model/postprocessing.h"

#include "model/documenthooks.h"
#include "model/exposure.h"
#include "model/modelmemory.h"
#include "model/options.h"

#include "engine/MP_calc.h"
#include "engine/imaging/stats.h"
#include "engine/imaging/zoom.h"
#include "engine/kernelthreads.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>

namespace {

// The background colour around pictures when the border is not sampled.
constexpr uint8_t kNeutralBackground = 46;
// Layer icons of the operator list.
constexpr int kLayerIconNormal = 0;
constexpr int kLayerIconBlend = 1;
constexpr int kLayerIconNone = 4;
// The most scratch a chain's kernel takes per pixel: the tone mappers that
// render apart hold a picture and a luminance plane (6 + 2 bytes).
constexpr int kPreviewScratchBytesPerPixel = 8;

// Bytes of the preview picture's block: the preset tiles and the preview
// window take turns with it at their sizes, and a smaller picture keeps the
// block instead of asking for fresh pages at every change.
size_t s_uPreviewCapacity = 0;

} // namespace

// Null and empty until the first InitBuffer or ReservePreviewBuffers. The size fields hold the
// pictures' dimensions, while s_uPreviewCapacity holds the preview block's bytes, which may be
// more.
unsigned short *CPostProcessing::_s_pusBuffer = nullptr;
QSize CPostProcessing::_s_Size;
unsigned short *CPostProcessing::_s_pusPreviewBuffer = nullptr;
QSize CPostProcessing::_s_PreviewSize;

// ---- SOperator -------------------------------------------------------------------

void SOperator::SetKernel(const QString &kernel)
{
    // Sets the name and its id together; assigning m_strKernel directly would leave m_uiId
    // describing the old kernel.
    m_strKernel = kernel;
    m_uiId = KernelId(kernel);
}

unsigned int SOperator::KernelId(const QString &kernel)
{
    // qHash's value is narrowed to unsigned int; an id is only comparable with other ids made by
    // this function.
    return static_cast<unsigned int>(qHash(kernel));
}

// ---- CPostProcessing -----------------------------------------------------------

CPostProcessing::CPostProcessing() = default;

CPostProcessing::~CPostProcessing() = default;

void CPostProcessing::SetGreyScaleColor(float value)
{
    m_fGreyScaleColor = value;
}

float CPostProcessing::GetGreyScaleColor() const
{
    return m_fGreyScaleColor;
}

void CPostProcessing::SetGreyScaleSaturation(float value)
{
    m_fGreyScaleSaturation = value;
}

float CPostProcessing::GetGreyScaleSaturation() const
{
    return m_fGreyScaleSaturation;
}

void CPostProcessing::SetStructureData(int type, float v0, float v1, float v2, float v3, float v4, bool flag,
                                       int c0, int c1, int c2, int c3)
{
    m_iStructureType = type;
    const float values[5] = {v0, v1, v2, v3, v4};
    // v0 lands in m_fStructureValues[0] and v4 in [4]; c0 to c3 fill m_iStructureColors in the
    // same order.
    std::copy(std::begin(values), std::end(values), m_fStructureValues);
    m_bStructureFlag = flag;
    const int colours[4] = {c0, c1, c2, c3};
    std::copy(std::begin(colours), std::end(colours), m_iStructureColors);
}

void CPostProcessing::SetFilmTyp(int row)
{
    m_iFilmTyp = row;
}

void CPostProcessing::SetAccordingExposureSeries(CExposureSeries *series)
{
    m_pAccordingExposureSeries = series;
}

void CPostProcessing::SetSettingsPath(const QString &path)
{
    m_strSettingsPath = path;
}

void CPostProcessing::SetCategory(const QString &category)
{
    m_strCategory = category;
}

void CPostProcessing::SetDisplayName(const QString &name)
{
    m_strDisplayName = name;
}

QString CPostProcessing::GetDisplayName() const
{
    // A user preset's name is shown exactly as typed. Under de_DE the stored name itself is shown,
    // and under other locales it is the translation key, passed as its Latin-1 bytes.
    if (m_strCategory == QLatin1String("user"))
        return m_strDisplayName;
    if (COptions::getInstance()->m_sLocale == QLatin1String("de_DE"))
        return m_strDisplayName;
    return QCoreApplication::translate("PPPreset", m_strDisplayName.toLatin1().constData());
}

QString CPostProcessing::GetDisplayNameWithCategory() const
{
    if (m_strCategory.isEmpty())
        return GetDisplayName();
    // The category is translated in its own context even when the name is not; a user preset's
    // category goes through translate as well.
    return QCoreApplication::translate("PPPresetCategory", m_strCategory.toLatin1().constData())
           + QLatin1Char(' ') + GetDisplayName();
}

int CPostProcessing::GetLayerIconIndex(int row) const
{
    if (row < 0 || row >= m_vecOperators.size())
        return kLayerIconNone;
    int icon = kLayerIconNone;
    // Every parameter is scanned, so the last LAYER parameter decides. Its value is truncated, so
    // a blend value of 0.7 still counts as normal (0).
    for (const SParameter &parameter : m_vecOperators[row].m_vecParameters) {
        if (parameter.m_eType == SParameter::LAYER)
            icon = static_cast<int>(parameter.m_pfValues[0]) == 0 ? kLayerIconNormal : kLayerIconBlend;
    }
    return icon;
}

// ---- Shared output pictures --------------------------------------------------------

bool CPostProcessing::EnsureOutputPicture(const QSize &size, bool preview)
{
    // References to the static pair of the mode, so the steps below write through to the right
    // picture and size.
    unsigned short *&picture = preview ? _s_pusPreviewBuffer : _s_pusBuffer;
    QSize &pictureSize = preview ? _s_PreviewSize : _s_Size;
    const size_t bytes = CModelMemory::PixelBytes(size.width(), size.height(), 6);
    // The full-size picture is kept only at exactly the same size. The preview picture is also
    // kept when its block is big enough: a block made for 800 x 600 (2,880,000 bytes) holds a
    // later 600 x 400 (1,440,000 bytes).
    const bool fits = pictureSize == size || (preview && bytes <= s_uPreviewCapacity);
    if (picture && !fits)
        CModelMemory::Release(picture);
    if (picture)
        return true;
    picture = CModelMemory::AllocatePixels<unsigned short>(size.width(), size.height(), 3);
    // The capacity is recorded only for the preview and set to zero on failure, so no later size
    // is judged to fit a block that does not exist.
    if (preview)
        s_uPreviewCapacity = picture ? bytes : 0;
    if (!picture) {
        // With the size emptied, CreatePixmap returns a null pixmap for the full-size picture and
        // CreateHistogram returns one for the preview picture, instead of reading a picture that
        // was never allocated.
        pictureSize = QSize();
        IDocumentHooks::Current().FatalOutOfMemory(
            QCoreApplication::translate("IExposure", "Kritischer Fehler"),
            QCoreApplication::translate("IExposure", "Es steht nicht genug Arbeitsspeicher zur Verfügung."));
        return false;
    }
    return true;
}

void CPostProcessing::InitBuffer(unsigned short *source, const QSize &sourceSize, const QSize &targetSize,
                                 bool preview)
{
    if (!source || sourceSize.width() < 1 || sourceSize.height() < 1)
        return;
    int w = targetSize.width();
    int h = targetSize.height();
    // w and h are in-out: they enter as the box and come back as the fitted size, at which the
    // picture is allocated and then recorded.
    IExposure::GetScaledSize(w, h, static_cast<unsigned int>(sourceSize.width()),
                             static_cast<unsigned int>(sourceSize.height()));
    if (!EnsureOutputPicture(QSize(w, h), preview))
        return;
    // Read after EnsureOutputPicture, because that call may have replaced the picture.
    unsigned short *picture = preview ? _s_pusPreviewBuffer : _s_pusBuffer;
    // In bands on the pool: a plain copy at full size is a pass over the
    // picture, and a new picture's fresh pages are touched on every core.
    MP_MT_zoomPreviewPicture(source, picture, static_cast<float>(w), static_cast<float>(h), static_cast<float>(w),
                             static_cast<float>(sourceSize.width()), static_cast<float>(sourceSize.height()), 0.0f,
                             0.0f, static_cast<float>(sourceSize.width()), static_cast<float>(sourceSize.height()));
    (preview ? _s_PreviewSize : _s_Size) = QSize(w, h);
}

void CPostProcessing::ReservePreviewBuffers(const QSize &previewSize)
{
    if (previewSize.width() < 1 || previewSize.height() < 1)
        return;
    // Decided before EnsureOutputPicture changes anything: a new pointer or a different size
    // counts as fresh, so the pages are touched again even when the preview block is kept for a
    // smaller size.
    const bool fresh = !_s_pusPreviewBuffer || _s_PreviewSize != previewSize;
    if (!EnsureOutputPicture(previewSize, true))
        return;
    // The picture holds nothing yet: InitBuffer fills it before a chain runs.
    _s_PreviewSize = previewSize;
    // 6 bytes per pixel; bytes / 6 is the pixel count. At 1000 x 750 that is 4,500,000 bytes and
    // 750,000 pixels, so 6,000,000 scratch bytes are reserved.
    const auto bytes = static_cast<int64_t>(CModelMemory::PixelBytes(previewSize.width(), previewSize.height(), 6));
    // The engine lock is held across the touching and the reservation, so no kernel runs on the
    // engine's buffers meanwhile.
    MP_EngineLock lock;
    if (fresh)
        MP_TouchPages(_s_pusPreviewBuffer, bytes);
    MP_ReserveBuffer(bytes / 6 * kPreviewScratchBytesPerPixel);
}

QPixmap CPostProcessing::CreatePixmap(bool sampleBorder, bool preview)
{
    unsigned short *picture = preview ? _s_pusPreviewBuffer : _s_pusBuffer;
    const QSize size = preview ? _s_PreviewSize : _s_Size;
    if (!picture || size.isEmpty())
        return QPixmap();
    const auto w = static_cast<unsigned int>(size.width());
    const auto h = static_cast<unsigned int>(size.height());
    // The picture's own size is passed both as the buffer size and as the size shown.
    QPixmap pixmap = IExposure::CreatePixmap(picture, w, h, w, h);
    // Sampling needs the RGBA picture left behind by the drawing; without it, or when not asked
    // for, the background becomes neutral grey.
    if (sampleBorder && IExposure::sm_pbRGBA) {
        // Measured over what was drawn, which the display limit may have reduced.
        unsigned int rw = 0;
        unsigned int rh = 0;
        MP_UI_CalcImageSize(size.width(), size.height(), &rw, &rh);
        MP_UI_GetBorderColorFromBuffer(static_cast<int>(rw), static_cast<int>(rh),
                                       reinterpret_cast<const uint32_t *>(IExposure::sm_pbRGBA),
                                       &IExposure::sm_pbBackgroundColor[0], &IExposure::sm_pbBackgroundColor[1],
                                       &IExposure::sm_pbBackgroundColor[2]);
    } else {
        std::fill(std::begin(IExposure::sm_pbBackgroundColor), std::end(IExposure::sm_pbBackgroundColor),
                  kNeutralBackground);
    }
    return pixmap;
}

QPixmap CPostProcessing::CreateHistogram(int width, int height, bool luminance, bool red, bool green, bool blue,
                                         bool cumulative)
{
    // Always the full-size picture, whatever mode the last chain ran in; null when that picture
    // does not exist or the requested size is empty.
    if (!_s_pusBuffer || _s_Size.isEmpty() || width < 1 || height < 1)
        return QPixmap();
    return IExposure::CreateHistogram(_s_pusBuffer, static_cast<unsigned int>(_s_Size.width()),
                                      static_cast<unsigned int>(_s_Size.height()), static_cast<unsigned int>(width),
                                      static_cast<unsigned int>(height), luminance, red, green, blue, cumulative);
}

unsigned short *CPostProcessing::GetBuffer()
{
    // The pointer stays owned by the class: callers must not free it, and it becomes invalid after
    // DeleteBuffer or a reallocation in InitBuffer.
    return _s_pusBuffer;
}

QSize CPostProcessing::GetBufferSize()
{
    return _s_Size;
}

void CPostProcessing::DeleteBuffer()
{
    // Frees both output pictures through the memory module that allocated them.
    CModelMemory::Release(_s_pusBuffer);
    CModelMemory::Release(_s_pusPreviewBuffer);
}
