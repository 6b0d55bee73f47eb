// Geometry of the whole series as worker jobs, and the preview rebuild that
// keeps the preview size in step with the preview window.

#include "model/exposureseries.h"

#include "model/alignmentthreads.h"
#include "model/documenthooks.h"
#include "model/modelmemory.h"

#include "engine/MP_calc.h"
#include "engine/MP_params.h"
#include "engine/openclmanager.h"

#include "platform/log.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr const char *kUnderscores = "_____________________________________________________________";
// A preview size beyond these megapixels is not worth the time; below it
// the preview shows too little.
constexpr float kMinScrollPreview = 0.3f;
constexpr float kMaxScrollPreview = 2.5f;
// A scroll area this small is not laid out yet.
constexpr int kMinScrollArea = 150;

// width x height x 6 bytes, reallocated unfilled; the old block is freed
// first. Null when it cannot be had.
void reallocateRGB16(uint16_t *&buffer, int width, int height)
{
    CModelMemory::Release(buffer);
    buffer = CModelMemory::AllocatePixels<uint16_t>(width, height, 3);
}

void previewResolution(int width, int height, int &previewWidth, int &previewHeight)
{
    float fWidth = 0.0f;
    float fHeight = 0.0f;
    MP_UI_calcPreviewResolution(&fWidth, &fHeight, nullptr, static_cast<float>(width), static_cast<float>(height),
                                MP_UI_GetPreviewSize());
    previewWidth = static_cast<int>(fWidth);
    previewHeight = static_cast<int>(fHeight);
}

} // namespace

namespace {

// One geometry job per picture, timed under name.
template <typename After> long turnAll(CExposureSeries &series, EAlignmentType kind, const char *timing, After after)
{
    const double start = MP_UI_GetActualTime();
    MP_ClearBuffer();
    const int threads = MP_UI_getPossibleThreadsFromMemorySize(series.m_iWidth + 20, series.m_iHeight + 20, 6);
    CAlignmentScheduler scheduler(threads);
    CAlignmentScheduler::ReportThreads(threads);
    for (CExposure *exposure : series.m_vecExposures)
        scheduler.Enqueue(kind)->m_pExposure = exposure;
    scheduler.Process();
    after();
    PL_Log(timing, MP_UI_GetActualTime() - start);
    return 0;
}

} // namespace

long CExposureSeries::RotateRight()
{
    return turnAll(*this, eAT_ROTATE_RIGHT, "%11.4f ms RotateRight", [this] {
        std::swap(m_iWidth, m_iHeight);
        std::swap(m_iPreviewWidth, m_iPreviewHeight);
    });
}

long CExposureSeries::RotateLeft()
{
    return turnAll(*this, eAT_ROTATE_LEFT, "%11.4f ms RotateLeft", [this] {
        std::swap(m_iWidth, m_iHeight);
        std::swap(m_iPreviewWidth, m_iPreviewHeight);
    });
}

long CExposureSeries::Flip()
{
    return turnAll(*this, eAT_FLIP, "%11.4f ms Flip", [] {});
}

long CExposureSeries::Mirror()
{
    return turnAll(*this, eAT_MIRROR, "%11.4f ms Mirror", [] {});
}

long CExposureSeries::Resize(int left, int top, int right, int bottom)
{
    MP_ClearBuffer();
    const int threads = MP_UI_getPossibleThreadsFromMemorySize(m_iWidth, m_iHeight, 6);
    CAlignmentScheduler scheduler(threads);
    CAlignmentScheduler::ReportThreads(threads);
    for (CExposure *exposure : m_vecExposures) {
        CAlignmentThread *job = scheduler.Enqueue(eAT_RESIZE);
        job->m_pExposure = exposure;
        job->m_iLeft = left;
        job->m_iTop = top;
        job->m_iRight = right;
        job->m_iBottom = bottom;
    }
    scheduler.Process();

    m_iWidth = right - left;
    m_iHeight = bottom - top;
    bool bFailed = false;
    if (m_pusBuffer) {
        reallocateRGB16(m_pusBuffer, m_iWidth, m_iHeight);
        bFailed = !m_pusBuffer;
    }
    // The shared render buffer grows on demand; make room for the new size now.
    IExposure::GetRenderBuffer(CModelMemory::PixelBytes(m_iWidth, m_iHeight, 1));
    previewResolution(m_iWidth, m_iHeight, m_iPreviewWidth, m_iPreviewHeight);
    if (m_pusPreviewBuffer) {
        reallocateRGB16(m_pusPreviewBuffer, m_iPreviewWidth, m_iPreviewHeight);
        bFailed = bFailed || !m_pusPreviewBuffer;
    }
    // A result buffer that could not be had leaves both to the next merge's
    // checked allocation.
    if (bFailed)
        FreeRGB16Buffers();
    return 0;
}

void CExposureSeries::RecalcPreview()
{
    MP_ClearBuffer();
    bool bAll = true;
    for (CExposure *exposure : m_vecExposures)
        bAll = exposure->RecalcPreview() && bAll;
    // A picture that kept its old preview keeps the series' size too.
    if (!bAll)
        return;
    previewResolution(m_iWidth, m_iHeight, m_iPreviewWidth, m_iPreviewHeight);
    if (m_pusPreviewBuffer) {
        reallocateRGB16(m_pusPreviewBuffer, m_iPreviewWidth, m_iPreviewHeight);
        if (!m_pusPreviewBuffer)
            FreeRGB16Buffers();
    }
}

float CExposureSeries::ScrollAreaPreviewMegapixels(int width, int height, QSize area, int scaleMode, QSize *fitted)
{
    float w = static_cast<float>(width);
    float h = static_cast<float>(height);
    do {
        w *= 0.999f;
        h *= 0.999f;
    } while (std::floor(w) >= static_cast<float>(area.width() - 10)
             || std::floor(h) >= static_cast<float>(area.height() - 10));
    if (fitted)
        *fitted = QSize(static_cast<int>(std::floor(w)), static_cast<int>(std::floor(h)));
    const float m = static_cast<float>(scaleMode);
    const float megapixels = std::floor(h / m) * std::floor(w / m) / 1000000.0f;
    return std::clamp(megapixels, kMinScrollPreview, kMaxScrollPreview);
}

void CExposureSeries::RecalcPreviewSeries()
{
    if (m_vecExposures.isEmpty())
        return;
    for (const CExposure *exposure : m_vecExposures)
        if (!exposure->m_pusBuffer)
            return;
    const float scalingFactor = MP_UI_GetPreviewScalingFactor();
    const int scaleMode = MP_UI_GetPreviewScaleMode();
    const QSize area = IDocumentHooks::Current().GetPreviewScrollAreaSize();
    if (scaleMode > 0 && area.width() > kMinScrollArea && area.height() > kMinScrollArea && m_iWidth > 0
        && m_iHeight > 0) {
        QSize fitted;
        MP_UI_SetPreviewSize(ScrollAreaPreviewMegapixels(m_iWidth, m_iHeight, area, scaleMode, &fitted));
        PL_Log("%d,%d -> %d,%d", area.width(), area.height(), fitted.width(), fitted.height());
    }
    int previewWidth = 0;
    int previewHeight = 0;
    previewResolution(m_iWidth, m_iHeight, previewWidth, previewHeight);
    MP_UI_SetPreviewScalingFactor(scalingFactor);
    if (previewWidth == m_iPreviewWidth && previewHeight == m_iPreviewHeight)
        return;

    PL_Log("%s", kUnderscores);
    PL_Log("Previews neu erzeugen: %d,%d -> %d,%d", m_iPreviewWidth, m_iPreviewHeight, previewWidth, previewHeight);
    RecalcPreview();
    // Pictures that kept their old previews are not scaled into them.
    if (previewWidth != m_iPreviewWidth || previewHeight != m_iPreviewHeight)
        return;
    RebuildPreviews();
}

namespace {

// source re-exposed from one exposure value to another into target.
void reExpose(uint16_t *source, uint16_t *target, int width, int height, float from, float to)
{
    auto params = std::make_unique<MP_Params>();
    params->p[0][0] = from;
    params->p[1][0] = to;
    OpenCLManager::getInstance()->executeKernel("MP_calcPixelReExposePicture", static_cast<uint32_t>(width),
                                                static_cast<uint32_t>(height), source, target, 6, 6, params.get(), -1,
                                                0.0f, 0.0f, true, true);
}

} // namespace

void CExposureSeries::ReExposeFull(uint16_t *buffer, int width, int height, float from, float to)
{
    reExpose(buffer, buffer, width, height, from, to);
}

void CExposureSeries::RebuildPreviews()
{
    const double start = MP_UI_GetActualTime();
    const int threads = MP_UI_getPossibleThreadsFromMemorySize(m_iWidth, m_iHeight, 0);
    CAlignmentScheduler scheduler(threads);
    CAlignmentScheduler::ReportThreads(threads);
    for (CExposure *exposure : m_vecExposures) {
        // A synthetic picture without a master keeps its own full size.
        if (exposure->m_bSynthetic && m_pMaster && m_pMaster->m_pusBuffer && exposure->m_pusBuffer)
            reExpose(m_pMaster->m_pusBuffer, exposure->m_pusBuffer, m_iWidth, m_iHeight, 0.5f,
                     exposure->m_fExposureValue);
        scheduler.Enqueue(eAT_PREVIEW)->m_pExposure = exposure;
    }
    scheduler.Process();
    PL_Log("%11.4f ms build Preview exposure", MP_UI_GetActualTime() - start);
}

// ---- Depth map ------------------------------------------------------------------------

void CExposureSeries::PrepareDepthMap(float radius)
{
    // No operation of this program builds a depth map, so there is never
    // one to prepare.
    (void)radius;
}

void CExposureSeries::CreateDepthMap(MP_HDR_DATA *data)
{
    (void)data;
}

void CExposureSeries::SetDenoiseSourceValue() {}
