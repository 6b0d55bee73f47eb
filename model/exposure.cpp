// Picture record and buffers: construction, buffer creation and clearing,
// the size fitting and the file-path helpers.

#include "model/exposure.h"

#include "model/modelmemory.h"
#include "model/options.h"
#include "model/progressreport.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <cstring>

// Raised by each constructor and lowered by each destructor; when it returns to 0 the shared
// render buffer is freed.
unsigned int IExposure::m_uiInstances = 0;
uint8_t *IExposure::sm_pbRGBA = nullptr;
size_t IExposure::sm_uiRGBAPixels = 0;
uint8_t IExposure::sm_pbBackgroundColor[3] = {0, 0, 0};

namespace {

// Three 16-bit channels: a 4000 x 3000 picture buffer holds 72,000,000 bytes.
constexpr size_t kRGB16Bytes = 6;
constexpr size_t kWeightBytes = 2;
constexpr size_t kARGBBytes = 4;

bool previewMode()
{
    return COptions::getInstance()->m_bPreviewMode;
}

// A fresh block's pages are first touched here: a large one is cleared in
// parts on the engine's task pool, which fault its pages in side by side.
void zeroPixels(void *block, int width, int height, size_t bytesPerPixel)
{
    CModelMemory::Clear(block, CModelMemory::PixelBytes(width, height, bytesPerPixel));
}

} // namespace

// ---- IExposure ---------------------------------------------------------------

IExposure::IExposure()
{
    ++m_uiInstances;
}

IExposure::~IExposure()
{
    --m_uiInstances;
    FreeRGB16Buffers();
    if (m_uiInstances == 0)
        ReleaseRenderBuffer();
}

void IExposure::FreeRGB16Buffers()
{
    CModelMemory::Release(m_pusBuffer);
    CModelMemory::Release(m_pusPreviewBuffer);
}

bool IExposure::CreateBuffer()
{
    return CreatePictureBuffers(true);
}

bool IExposure::CreatePictureBuffers(bool bZeroPicture)
{
    // Buffers held from an earlier creation are freed first, so a re-creation for a new size does
    // not keep both.
    FreeRGB16Buffers();
    m_pusBuffer = bZeroPicture ? CModelMemory::AllocateZeroedPixels<uint16_t>(m_iWidth, m_iHeight, 3)
                               : CModelMemory::AllocatePixels<uint16_t>(m_iWidth, m_iHeight, 3);
    // The preview is allocated only after the full-size picture succeeded; a failed full-size
    // allocation leaves the preview unallocated too.
    if (m_pusBuffer)
        m_pusPreviewBuffer = CModelMemory::AllocateZeroedPixels<uint16_t>(m_iPreviewWidth, m_iPreviewHeight, 3);
    // One ARGB pixel per full-size pixel is asked for, so the largest view of this picture fits:
    // 4000 x 3000 asks for 12,000,000 pixels, 48,000,000 bytes when the buffer has to grow.
    const bool bRender = m_pusPreviewBuffer
                         && GetRenderBuffer(CModelMemory::PixelBytes(m_iWidth, m_iHeight, 1));
    // Any of the three failures gives the one message; what was allocated stays owned by the
    // fields.
    if (!m_pusBuffer || !m_pusPreviewBuffer || !bRender) {
        SendOutOfMemMessage();
        return false;
    }
    return true;
}

void IExposure::ClearBuffer()
{
    zeroPixels(m_pusBuffer, m_iWidth, m_iHeight, kRGB16Bytes);
    zeroPixels(m_pusPreviewBuffer, m_iPreviewWidth, m_iPreviewHeight, kRGB16Bytes);
}

void IExposure::SendOutOfMemMessage()
{
    CProgressReport::AddMessage(
        0, QCoreApplication::translate("IExposure", "Es steht nicht genügend Arbeitsspeicher zur Verfügung."), 2);
}

bool IExposure::GetScaledSize(int &width, int &height, unsigned int pictureWidth,
                              unsigned int pictureHeight)
{
    const int W = static_cast<int>(pictureWidth);
    const int H = static_cast<int>(pictureHeight);
    // A box without a positive width means the natural size; it still returns true when the height
    // is positive, so (0, 300) becomes the picture's size and true.
    if (width <= 0) {
        const bool bResult = height > 0;
        width = W;
        height = H;
        return bResult;
    }
    // A box wider or higher than the picture, or without a positive height, cannot be fitted
    // inside it and becomes the picture's size.
    if (width > W || height <= 0 || height > H) {
        width = W;
        height = H;
        return true;
    }
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float fW = static_cast<float>(pictureWidth);
    const float fH = static_cast<float>(pictureHeight);
    // Keeps the binding side and truncates the other: for 4000 x 3000, box 800 x 800 gives 1 <
    // 1.333 and height 600; box 800 x 400 gives 2 >= 1.333 and width 4000 x 400 / 3000 = 533.
    if (w / h >= fW / fH)
        width = static_cast<int>(fW * (h / fH));
    else
        height = static_cast<int>(fH * (w / fW));
    return true;
}

bool IExposure::GetScaledSize(int &width, int &height) const
{
    return GetScaledSize(width, height, static_cast<unsigned int>(CurrentWidth()),
                         static_cast<unsigned int>(CurrentHeight()));
}

uint8_t *IExposure::GetRenderBuffer(size_t pixelCount)
{
    // A buffer that is large enough is returned as it is, with the pixels of the last render still
    // in it.
    if (sm_pbRGBA && pixelCount <= sm_uiRGBAPixels)
        return sm_pbRGBA;
    // The new block is allocated before the old one is released, so a failed growth leaves the old
    // buffer and its size in place; contents are not copied.
    auto *grown = static_cast<uint8_t *>(CModelMemory::Allocate(pixelCount * kARGBBytes));
    if (!grown)
        return nullptr;
    CModelMemory::Release(sm_pbRGBA);
    sm_pbRGBA = grown;
    sm_uiRGBAPixels = pixelCount;
    return sm_pbRGBA;
}

void IExposure::ReleaseRenderBuffer()
{
    CModelMemory::Release(sm_pbRGBA);
    sm_uiRGBAPixels = 0;
}

int IExposure::CurrentWidth() const
{
    // Preview mode is read at each call, so width, height and buffer agree only while the mode
    // does not change between the calls.
    return previewMode() ? m_iPreviewWidth : m_iWidth;
}

int IExposure::CurrentHeight() const
{
    return previewMode() ? m_iPreviewHeight : m_iHeight;
}

uint16_t *IExposure::CurrentBuffer() const
{
    return previewMode() ? m_pusPreviewBuffer : m_pusBuffer;
}

// ---- CExposure ----------------------------------------------------------------

namespace {

// Pictures are made on load threads too; 0 stays free for "no picture".
uint64_t nextExposureIdentity()
{
    static std::atomic<uint64_t> s_uNext{1};
    // Relaxed order is enough: only the uniqueness of the numbers is needed, not their order
    // relative to other memory.
    return s_uNext.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

CExposure::CExposure()
    : m_uIdentity(nextExposureIdentity())
{
}

CExposure::~CExposure()
{
    // Only the weight maps are freed here; the RGB16 buffers go with the IExposure destructor that
    // runs afterwards.
    CModelMemory::Release(m_pusWeightMap);
    CModelMemory::Release(m_psManualWeightMap);
    CModelMemory::Release(m_pusPreviewWeightMap);
    CModelMemory::Release(m_psPreviewManualWeightMap);
    DropMetadata();
}

namespace {

// The maps of a mode, zeroed: the automatic one anew, the manual one only
// while it does not exist (one that does is named in kept). False when an
// allocation fails.
bool allocateWeightMaps(uint16_t *&automatic, int16_t *&manual, int width, int height, int16_t *&kept)
{
    CModelMemory::Release(automatic);
    automatic = CModelMemory::AllocateZeroedPixels<uint16_t>(width, height, 1);
    // Records the manual map before the check: it names an existing map that was not zeroed, and
    // stays null when a fresh zeroed one is made below.
    kept = manual;
    if (!manual)
        manual = CModelMemory::AllocateZeroedPixels<int16_t>(width, height, 1);
    return automatic && manual;
}

} // namespace

bool CExposure::CreateBuffer()
{
    return CreateBuffers(true);
}

bool CExposure::CreateBufferToFill()
{
    return CreateBuffers(false);
}

bool CExposure::CreateBuffers(bool bZeroPicture)
{
    int16_t *keptManual = nullptr;
    int16_t *keptPreviewManual = nullptr;
    if (!allocateWeightMaps(m_pusWeightMap, m_psManualWeightMap, m_iWidth, m_iHeight, keptManual)
        || !allocateWeightMaps(m_pusPreviewWeightMap, m_psPreviewManualWeightMap, m_iPreviewWidth,
                               m_iPreviewHeight, keptPreviewManual)) {
        SendOutOfMemMessage();
        return false;
    }
    // The picture buffers come after the weight maps; when they fail, the maps already made stay
    // with the object.
    if (!CreatePictureBuffers(bZeroPicture))
        return false;
    // The first clear in the picture's life also takes manual maps it kept.
    if (!m_bManualWeightsCleared) {
        zeroPixels(keptManual, m_iWidth, m_iHeight, kWeightBytes);
        zeroPixels(keptPreviewManual, m_iPreviewWidth, m_iPreviewHeight, kWeightBytes);
    }
    // Set even when nothing was zeroed, so every later creation or clear leaves the painted manual
    // weights alone.
    m_bManualWeightsCleared = true;
    return true;
}

void CExposure::ClearBuffer()
{
    zeroPixels(m_pusWeightMap, m_iWidth, m_iHeight, kWeightBytes);
    if (!m_bManualWeightsCleared)
        zeroPixels(m_psManualWeightMap, m_iWidth, m_iHeight, kWeightBytes);
    zeroPixels(m_pusPreviewWeightMap, m_iPreviewWidth, m_iPreviewHeight, kWeightBytes);
    if (!m_bManualWeightsCleared)
        zeroPixels(m_psPreviewManualWeightMap, m_iPreviewWidth, m_iPreviewHeight, kWeightBytes);
    m_bManualWeightsCleared = true;
    IExposure::ClearBuffer();
}

void CExposure::SetFilePath(const QString &path)
{
    m_strFilePath = path;
    m_strFileName = ExtractFileName(path);
}

QString CExposure::ExtractFileName(const QString &path)
{
    // section with -1, -1 gives the text after the last separator, or the whole path without that
    // separator; the shorter wins: for C:\fotos/a.jpg it is a.jpg, not fotos/a.jpg.
    const QString afterBackslash = path.section(QLatin1Char('\\'), -1, -1);
    const QString afterSlash = path.section(QLatin1Char('/'), -1, -1);
    return afterBackslash.size() < afterSlash.size() ? afterBackslash : afterSlash;
}

void CExposure::ReportAbout(const QString &fileName, unsigned int category, const char *text,
                            unsigned int level)
{
    // Translated in the context IExposure whatever the caller's class, so all picture classes
    // share one set of translations.
    CProgressReport::AddMessage(
        category, fileName + QStringLiteral(": ") + QCoreApplication::translate("IExposure", text), level);
}

void CExposure::Report(unsigned int category, const char *text, unsigned int level) const
{
    ReportAbout(m_strFileName, category, text, level);
}

// ---- CExposureBatch -------------------------------------------------------------

CExposureBatch::CExposureBatch() = default;

CExposureBatch::~CExposureBatch() = default;

bool CExposureBatch::CreateBuffer()
{
    int16_t *keptManual = nullptr;
    // Only the maps of the current mode are made; those of the other mode stay as they are.
    const bool bAllocated =
        previewMode()
            ? allocateWeightMaps(m_pusPreviewWeightMap, m_psPreviewManualWeightMap, m_iPreviewWidth,
                                 m_iPreviewHeight, keptManual)
            : allocateWeightMaps(m_pusWeightMap, m_psManualWeightMap, m_iWidth, m_iHeight, keptManual);
    if (!bAllocated) {
        SendOutOfMemMessage();
        return false;
    }
    // Qualified call: the base version allocates both RGB16 buffers zeroed and does not repeat
    // CExposure's weight maps.
    if (!IExposure::CreateBuffer())
        return false;
    // A batch picture's manual map of the mode is cleared every time.
    if (previewMode())
        zeroPixels(keptManual, m_iPreviewWidth, m_iPreviewHeight, kWeightBytes);
    else
        zeroPixels(keptManual, m_iWidth, m_iHeight, kWeightBytes);
    return true;
}

void CExposureBatch::ClearBuffer()
{
    // m_bManualWeightsCleared is not consulted here: both maps of the mode are zeroed on every
    // clear.
    if (previewMode()) {
        zeroPixels(m_pusPreviewWeightMap, m_iPreviewWidth, m_iPreviewHeight, kWeightBytes);
        zeroPixels(m_psPreviewManualWeightMap, m_iPreviewWidth, m_iPreviewHeight, kWeightBytes);
    } else {
        zeroPixels(m_pusWeightMap, m_iWidth, m_iHeight, kWeightBytes);
        zeroPixels(m_psManualWeightMap, m_iWidth, m_iHeight, kWeightBytes);
    }
    IExposure::ClearBuffer();
}
