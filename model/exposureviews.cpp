// Pictures, weight maps and histograms of a picture as pixmaps.

#include "model/exposure.h"

#include "model/documenthooks.h"
#include "model/options.h"

#include "engine/MP_calc.h"
#include "engine/imaging/diagrams.h"
#include "engine/imaging/previews.h"
#include "engine/imaging/stats.h"

#include "platform/log.h"

#include <QImage>

#include <algorithm>

namespace {

// The smallest box side that is drawn from the buffer of the current mode.
constexpr int FULL_VIEW_SIDE = 500;
// SetDiagramBackground writes this value into each of the three background channels after weighted
// views and histograms.
constexpr uint8_t DIAGRAM_BACKGROUND = 46;

// Read from the global options on every call, so each view follows the mode in force at the moment
// it is drawn.
bool previewMode()
{
    return COptions::getInstance()->m_bPreviewMode;
}

// The render buffer with room for w x h words, or null.
uint32_t *RenderBuffer(unsigned int w, unsigned int h)
{
    // Zero sides give null before any render buffer is requested. The product is taken in size_t:
    // a 300 x 200 box asks for 60000 words.
    if (w < 1 || h < 1)
        return nullptr;
    return reinterpret_cast<uint32_t *>(IExposure::GetRenderBuffer(static_cast<size_t>(w) * h));
}

// Reads the pixels just drawn into sm_pbRGBA and stores the measured colour in the three
// sm_pbBackgroundColor channels.
void MeasureBorderColour(int w, int h)
{
    MP_UI_GetBorderColorFromBuffer(w, h, reinterpret_cast<const uint32_t *>(IExposure::sm_pbRGBA),
                                   &IExposure::sm_pbBackgroundColor[0], &IExposure::sm_pbBackgroundColor[1],
                                   &IExposure::sm_pbBackgroundColor[2]);
}

void SetDiagramBackground()
{
    std::fill(std::begin(IExposure::sm_pbBackgroundColor), std::end(IExposure::sm_pbBackgroundColor),
              DIAGRAM_BACKGROUND);
}

// A buffer of this picture with its size.
struct SPictureBuffer
{
    // Borrowed pointer into the picture; null when the picture has no such buffer.
    uint16_t *buffer = nullptr;
    int width = 0;
    int height = 0;
};

// Small boxes always show the preview.
SPictureBuffer BufferForBox(const IExposure &picture, int w, int h)
{
    // Either side below 500 picks the preview: an 800 x 400 box draws from the preview buffer, a
    // 500 x 500 box from the current mode's buffer. A negative side also picks the preview.
    if (w < FULL_VIEW_SIDE || h < FULL_VIEW_SIDE)
        return {picture.m_pusPreviewBuffer, picture.m_iPreviewWidth, picture.m_iPreviewHeight};
    return {picture.CurrentBuffer(), picture.CurrentWidth(), picture.CurrentHeight()};
}

// The maps of the current mode when they belong to a picture of the buffer's
// size; otherwise none.
void WeightMapsOf(const CExposure *exposure, unsigned int width, unsigned int height, const uint16_t *&automatic,
                  const int16_t *&manual)
{
    // Both maps are reset first, so a null exposure or a size mismatch hands null maps on to the
    // fusion.
    automatic = nullptr;
    manual = nullptr;
    // Maps are only paired with a buffer of exactly their size. A preview-sized buffer drawn in
    // full-size mode therefore gets no maps.
    if (!exposure || exposure->CurrentWidth() != static_cast<int>(width)
        || exposure->CurrentHeight() != static_cast<int>(height))
        return;
    automatic = previewMode() ? exposure->m_pusPreviewWeightMap : exposure->m_pusWeightMap;
    manual = previewMode() ? exposure->m_psPreviewManualWeightMap : exposure->m_psManualWeightMap;
}

} // namespace

bool IExposure::RenderColourView(const uint16_t *buffer, unsigned int bufferWidth, unsigned int bufferHeight,
                                 unsigned int &w, unsigned int &h)
{
    // w and h are in-out: the adjusted size reaches the caller even when the function then returns
    // false.
    MP_UI_CalcImageSize(static_cast<int>(w), static_cast<int>(h), &w, &h);
    uint32_t *output = RenderBuffer(w, h);
    if (!buffer || !output || bufferWidth < 1 || bufferHeight < 1)
        return false;
    // The source rectangle is always the whole buffer, from (0,0) to its width and height, and the
    // output row stride is w.
    MP_UI_previewColor(buffer, output, DisplayGammaFlag(), static_cast<float>(w), static_cast<float>(h),
                       static_cast<float>(w), static_cast<float>(bufferWidth), static_cast<float>(bufferHeight), 0.0f,
                       0.0f, static_cast<float>(bufferWidth), static_cast<float>(bufferHeight));
    return true;
}

int IExposure::DisplayGammaFlag()
{
    // Gives 1 only when the gamma view is checked and the engine's HDR display gamma mode is
    // nonzero.
    return IDocumentHooks::Current().IsGammaViewChecked() && MP_UI_GetDisplayGammaHDRMode() != 0 ? 1 : 0;
}

QPixmap IExposure::HandOverRenderBuffer(int w, int h)
{
    // The QImage points into sm_pbRGBA with a stride of w*4 bytes, so the pixmap has to be made
    // before the render buffer is written again.
    const QImage image(sm_pbRGBA, w, h, w * 4, QImage::Format_ARGB32);
    return IDocumentHooks::Current().CreatePixmap(image);
}

QPixmap IExposure::CreatePixmap(uint16_t *buffer, unsigned int bufferWidth, unsigned int bufferHeight,
                                unsigned int w, unsigned int h)
{
    if (!RenderColourView(buffer, bufferWidth, bufferHeight, w, h))
        return QPixmap();
    return HandOverRenderBuffer(static_cast<int>(w), static_cast<int>(h));
}

QPixmap IExposure::CreatePixmap(int w, int h)
{
    // When GetScaledSize returns false, the border colour is measured after the picture is drawn.
    const bool bNatural = !GetScaledSize(w, h);
    const SPictureBuffer source = BufferForBox(*this, w, h);
    // Negative sides clamp to 0, which makes RenderBuffer return null and the render fail.
    unsigned int rw = static_cast<unsigned int>(std::max(w, 0));
    unsigned int rh = static_cast<unsigned int>(std::max(h, 0));
    if (!RenderColourView(source.buffer, static_cast<unsigned int>(std::max(source.width, 0)),
                          static_cast<unsigned int>(std::max(source.height, 0)), rw, rh))
        return QPixmap();
    // Measured over what was drawn, which the display limit may have reduced.
    if (bNatural)
        MeasureBorderColour(static_cast<int>(rw), static_cast<int>(rh));
    return HandOverRenderBuffer(static_cast<int>(rw), static_cast<int>(rh));
}

QPixmap IExposure::CreatePixmapWeighted(uint16_t *buffer, unsigned int bufferWidth, unsigned int bufferHeight,
                                        unsigned int w, unsigned int h, float blend, CExposure *e1, CExposure *e2,
                                        CExposure *e3)
{
    // All three slots are filled, with null maps for null exposures, because the fusion always
    // takes three pairs.
    const uint16_t *automatic[3];
    const int16_t *manual[3];
    const CExposure *exposures[3] = {e1, e2, e3};
    for (int k = 0; k < 3; ++k)
        WeightMapsOf(exposures[k], bufferWidth, bufferHeight, automatic[k], manual[k]);
    MP_UI_CalcImageSize(static_cast<int>(w), static_cast<int>(h), &w, &h);
    uint32_t *output = RenderBuffer(w, h);
    if (!buffer || !output || bufferWidth < 1 || bufferHeight < 1)
        return QPixmap();
    MP_UI_previewWeightmapFusion(static_cast<int>(w), static_cast<int>(h), static_cast<int>(w),
                                 static_cast<int>(bufferWidth), static_cast<int>(bufferHeight), buffer, 0.0f, 0.0f,
                                 static_cast<float>(bufferWidth), static_cast<float>(bufferHeight), blend, automatic[0],
                                 automatic[1], automatic[2], manual[0], manual[1], manual[2], output,
                                 DisplayGammaFlag());
    return HandOverRenderBuffer(static_cast<int>(w), static_cast<int>(h));
}

QPixmap IExposure::CreatePixmapWeighted(int w, int h, float blend, CExposure *e1, CExposure *e2, CExposure *e3)
{
    // The return value is ignored here: no border colour is measured, and the diagram background
    // is set whether or not a pixmap came back.
    GetScaledSize(w, h);
    const SPictureBuffer source = BufferForBox(*this, w, h);
    if (!source.buffer || w < 1 || h < 1)
        return QPixmap();
    QPixmap pixmap = CreatePixmapWeighted(source.buffer, static_cast<unsigned int>(source.width),
                                          static_cast<unsigned int>(source.height), static_cast<unsigned int>(w),
                                          static_cast<unsigned int>(h), blend, e1, e2, e3);
    SetDiagramBackground();
    return pixmap;
}

QPixmap IExposure::CreateHistogram(uint16_t *buffer, unsigned int bufferWidth, unsigned int bufferHeight,
                                   unsigned int w, unsigned int h, bool luminance, bool red, bool green, bool blue,
                                   bool cumulative)
{
    // The box is clamped to the buffer before sizing. A 1000 x 300 box over a 640 x 480 buffer
    // asks for 640 x 300.
    MP_UI_CalcImageSize(static_cast<int>(std::min(w, bufferWidth)), static_cast<int>(std::min(h, bufferHeight)), &w,
                        &h);
    uint32_t *output = RenderBuffer(w, h);
    if (!buffer || !output)
        return QPixmap();
    MP_UI_SetTime();
    // A nonzero result gives an empty pixmap and leaves the background colour untouched.
    const int result = MP_UI_calcHistogram(buffer, output, static_cast<int>(w), static_cast<int>(bufferWidth),
                                           static_cast<int>(bufferHeight), static_cast<int>(w), static_cast<int>(h),
                                           luminance, red, green, blue, cumulative);
    PL_Log("%11.4f ms MP_UI_calcHistogram", MP_UI_GetTimeDifference());
    if (result != 0)
        return QPixmap();
    SetDiagramBackground();
    return HandOverRenderBuffer(static_cast<int>(w), static_cast<int>(h));
}

QPixmap IExposure::CreateHistogram(int w, int h, bool luminance, bool red, bool green, bool blue, bool cumulative)
{
    // Only when both sides are negative is the scaled size used. A single negative side fails the
    // w < 1 or h < 1 check below.
    if (w < 0 && h < 0)
        GetScaledSize(w, h);
    const SPictureBuffer source = BufferForBox(*this, w, h);
    if (!source.buffer || w < 1 || h < 1 || source.width < 1 || source.height < 1)
        return QPixmap();
    return CreateHistogram(source.buffer, static_cast<unsigned int>(source.width),
                           static_cast<unsigned int>(source.height), static_cast<unsigned int>(w),
                           static_cast<unsigned int>(h), luminance, red, green, blue, cumulative);
}

QPixmap CExposure::CreatePixmapFromWeightmap(int w, int h)
{
    const bool bNatural = !GetScaledSize(w, h);
    // Signed variant; it adjusts w and h in place.
    MP_UI_CalcImageSizeSigned(w, h, &w, &h);
    const uint16_t *automatic = previewMode() ? m_pusPreviewWeightMap : m_pusWeightMap;
    const int16_t *manual = previewMode() ? m_psPreviewManualWeightMap : m_psManualWeightMap;
    const int width = CurrentWidth();
    const int height = CurrentHeight();
    uint32_t *output = w > 0 && h > 0 ? RenderBuffer(static_cast<unsigned int>(w), static_cast<unsigned int>(h))
                                      : nullptr;
    // Both the automatic and the manual map of the current mode must exist, and their size comes
    // from CurrentWidth and CurrentHeight.
    if (!automatic || !manual || !output || width < 1 || height < 1)
        return QPixmap();
    MP_UI_previewWeightmap(automatic, manual, output, static_cast<float>(w), static_cast<float>(h),
                           static_cast<float>(w), static_cast<float>(width), static_cast<float>(height), 0.0f, 0.0f,
                           static_cast<float>(width), static_cast<float>(height));
    // As in CreatePixmap, the border colour is measured over the drawn weight map only when
    // GetScaledSize returned false.
    if (bNatural)
        MeasureBorderColour(w, h);
    return HandOverRenderBuffer(w, h);
}
