/*
 * Renders two stages of the current picture into one view, split by a divider the label owns, and
 * passes pointer events to that divider. Update fetches both buffers from the main window and has
 * the engine place the picture inside the label. It hands that pixel frame to the divider. The
 * engine then fills a member ARGB buffer from both pictures, the divider's points, the band
 * thresholds and the gamma flags. That buffer becomes the label's pixmap. paintEvent draws it
 * unblended and lets the divider paint over it. The mouse handlers act only once a pixmap exists,
 * and each emits SigUpdate so the owner renders again.
 */
#include "gui/view/hdrcomparelabel.h"

#include "engine/imaging/compareview.h"
#include "gui/main/hdrmainwindow.h"
#include "gui/main/hdrpixmapcreator.h"
#include "gui/view/hdrluminancelabel.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Least width and height of the label in pixels, so the dock's view keeps at least 100 x 100.
constexpr int kMinimumSide = 100;

// Reports "no picture": both sizes become 0 and the result is null, so the size check in Update
// also fails.
unsigned short *noBuffer(int &width, int &height)
{
    width = 0;
    height = 0;
    return nullptr;
}

// The exposure panel is shown: the exposure stage.
bool isExposureStage(const HDRMainWindow &window)
{
    return window.IsHDRView();
}

} // namespace

CCompareLabel::CCompareLabel(QWidget *parent)
    : _gui::CBaseLabel(parent)
    , m_pDivider(new CCompareDivider())
{
    // Move events arrive without a pressed button, so the divider can follow the pointer for
    // hovering.
    setMouseTracking(true);
    setMinimumSize(kMinimumSide, kMinimumSide);
    // Ignored policy: the label's size follows the dock, not the size of the pixmap it holds.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

// The divider is created in the constructor and owned here.
CCompareLabel::~CCompareLabel()
{
    delete m_pDivider;
}

// Master picture in the exposure stage, HDR picture otherwise. The buffer belongs to the main
// window.
unsigned short *CCompareLabel::GetLeftBuffer(int &width, int &height) const
{
    HDRMainWindow *window = g_pHDRMainWindow;
    if (!window)
        return noBuffer(width, height);
    return isExposureStage(*window) ? window->GetActualMasterBuffer(&width, &height)
                                    : window->GetActualHDRBuffer(&width, &height);
}

// The HDR picture is on the right in the exposure stage and on the left otherwise.
unsigned short *CCompareLabel::GetRightBuffer(int &width, int &height) const
{
    HDRMainWindow *window = g_pHDRMainWindow;
    if (!window)
        return noBuffer(width, height);
    return isExposureStage(*window) ? window->GetActualHDRBuffer(&width, &height)
                                    : window->GetActualPPBuffer(&width, &height);
}

bool CCompareLabel::GetLeftShowGamma() const
{
    return g_pHDRMainWindow && g_pHDRMainWindow->IsGammaViewChecked();
}

bool CCompareLabel::GetRightShowGamma() const
{
    // The post-processed result is shown as it is.
    return g_pHDRMainWindow && isExposureStage(*g_pHDRMainWindow) && g_pHDRMainWindow->IsGammaViewChecked();
}

// Both sizes must match. For example, a 4000 x 3000 master against a 2000 x 1500 HDR picture
// returns here and leaves the pixmap unchanged.
void CCompareLabel::Update(unsigned int mode, bool flip, const CLuminanceLabel *lum)
{
    int width = 0, height = 0, rightWidth = 0, rightHeight = 0;
    const unsigned short *left = GetLeftBuffer(width, height);
    const unsigned short *right = GetRightBuffer(rightWidth, rightHeight);
    // Nothing to compare: the last view and frame stay.
    if (!left || !right || width != rightWidth || height != rightHeight)
        return;
    const QRect contents = contentsRect();
    const int vw = contents.width();
    const int vh = contents.height();
    // A collapsed contents rectangle returns before the divider or the buffer is touched.
    if (vw < 1 || vh < 1)
        return;
    _hlp::SRangedRectRel frameRel;
    float l = 0.0f, t = 0.0f, r = 0.0f, b = 0.0f;
    // The engine gives the picture's place in the vw x vh view as relative edges. CombineRects
    // maps them onto the view's pixel range for the divider.
    MP_UI_previewCompareViewCalcValues(vw, vh, width, height, &l, &t, &r, &b);
    frameRel.Set(l, t, r, b);
    _hlp::SRangedRect<int> view;
    view.SetRange(_hlp::SRange<int>(0, vw), _hlp::SRange<int>(0, vh));
    view.Maximise();
    m_pDivider->SetImageFrame(_hlp::CombineRects<int>(view, frameRel));

    // One 32-bit pixel per view pixel, multiplied in unsigned arithmetic. A null buffer keeps the
    // previous pixmap.
    unsigned int *buffer = m_ViewBuffer.Create(static_cast<unsigned int>(vw) * static_cast<unsigned int>(vh));
    if (!buffer)
        return;
    const CCompareDivider::SPointsRel points = m_pDivider->GetDividerPointsRel();
    // Without a bar, the thresholds span the full range, 0 to 1.
    const float lum0 = lum ? lum->GetPosRel(0) : 0.0f;
    const float lum1 = lum ? lum->GetPosRel(1) : 1.0f;
    MP_UI_previewCompareViewLumMode(vw, vh, buffer, width, height, left, points.p1.X(), points.p1.Y(), points.p2.X(),
                                    points.p2.Y(), lum0, lum1, right, GetLeftShowGamma() ? 1 : 0,
                                    GetRightShowGamma() ? 1 : 0, flip ? 1 : 0, static_cast<int>(mode));
    // The image reads the buffer in place, with rows of vw * 4 bytes in ARGB32 order.
    QImage image(reinterpret_cast<uchar *>(buffer), vw, vh, vw * 4, QImage::Format_ARGB32);
    const HDRPixmapCreator creator(&image);
    setPixmap(creator.pixmap);
}

CCompareDivider::SPointsRel CCompareLabel::GetDividerPointsRel() const
{
    return m_pDivider->GetDividerPointsRel();
}

bool CCompareLabel::IsCompareAvailable() const
{
    return m_pDivider->IsAvailable();
}

void CCompareLabel::SetOrientation(CCompareDivider::EOrientation orientation)
{
    m_pDivider->SetOrientation(orientation);
}

void CCompareLabel::Reset()
{
    m_pDivider->Reset();
}

bool CCompareLabel::HoldsPixmap() const
{
    return !pixmap().isNull();
}

// The base class gets every event, whether or not the divider handled it.
void CCompareLabel::mousePressEvent(QMouseEvent *event)
{
    if (HoldsPixmap()) {
        m_pDivider->OnMousePressEvent(*event);
        emit SigUpdate();
    }
    _gui::CBaseLabel::mousePressEvent(event);
}

void CCompareLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (HoldsPixmap()) {
        m_pDivider->OnMouseReleaseEvent(*event);
        emit SigUpdate();
    }
    _gui::CBaseLabel::mouseReleaseEvent(event);
}

void CCompareLabel::mouseMoveEvent(QMouseEvent *event)
{
    if (HoldsPixmap()) {
        m_pDivider->OnMouseMoveEvent(*event);
        emit SigUpdate();
    }
    _gui::CBaseLabel::mouseMoveEvent(event);
}

void CCompareLabel::leaveEvent(QEvent *event)
{
    if (HoldsPixmap()) {
        m_pDivider->OnLeaveEvent(*event);
        emit SigUpdate();
    }
    _gui::CBaseLabel::leaveEvent(event);
}

// Source mode copies the pixmap at 0,0 unscaled, replacing what the label held.
void CCompareLabel::paintEvent(QPaintEvent *)
{
    if (!HoldsPixmap())
        return;
    const QPixmap view = pixmap();
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(0, 0, view);
    // The divider's soft edges blend over the view.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_pDivider->OnPaint(painter);
}
