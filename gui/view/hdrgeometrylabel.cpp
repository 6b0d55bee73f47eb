/*
 * Shows the picture on screen inside the label with a 12-pixel margin, overlays it with a mask
 * rendered by the engine, and draws one CGeometry shape per set on top. Update asks the engine to
 * fit the picture into the view and places the image frame. It then updates each shape and renders
 * the mask into m_ViewBuffer before setting the pixmap. Mouse events go to every shape and then
 * emit SigUpdate. The editing commands copy all shapes into a CGeometryBlock, let the block apply
 * its rule and load the changed sets back.
 */
#include "gui/view/hdrgeometrylabel.h"

#include "engine/imaging/compareview.h"
#include "engine/imaging/geometryview.h"
#include "gui/main/hdrpixmapcreator.h"
#include "gui/postprocessing/hdrpositionpicker.h"
#include "gui/view/hdrgeometrypainter.h"
#include "gui/view/hdrgeometryshape.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Views of this size or less show nothing.
constexpr int kSmallestView = 2 * CGeometryLabel::FRAME_MARGIN;

} // namespace

CGeometryLabel::CGeometryLabel(QWidget *parent)
    : _gui::CBaseLabel(parent)
{
    setMouseTracking(true);
    // One shape per set, each given its index; the destructor deletes them.
    for (unsigned int i = 0; i < m_apGeometries.size(); ++i)
        m_apGeometries[i] = new CGeometry(i, this);
}

CGeometryLabel::~CGeometryLabel()
{
    for (CGeometry *shape : m_apGeometries)
        delete shape;
}

const CGeometryPainter *CGeometryLabel::Painter() const
{
    // When BaseParent is not a CGeometryPainter, the getters below report shapes hidden, mode 0
    // and the painter's default intensity.
    return qobject_cast<const CGeometryPainter *>(BaseParent());
}

bool CGeometryLabel::ShowGeometries() const
{
    const CGeometryPainter *painter = Painter();
    return painter && painter->ShowGeometries();
}

unsigned int CGeometryLabel::DisplayGeometriesMode() const
{
    const CGeometryPainter *painter = Painter();
    return painter ? painter->DisplayGeometriesMode() : 0;
}

float CGeometryLabel::DisplayGeometriesIntensity() const
{
    const CGeometryPainter *painter = Painter();
    return painter ? painter->DisplayGeometriesIntensity() : CGeometryPainter::fDISPLAY_INTENSITY;
}

bool CGeometryLabel::HoldsPixmap() const
{
    const QPixmap shown = pixmap();
    return _gui::IsPixmapValid(&shown);
}

// ---- the view -------------------------------------------------------------------------------

void CGeometryLabel::PlaceImageFrame(int left, int top, int right, int bottom)
{
    const QRect contents = contentsRect();
    // The image frame's range is its own edges. The outer frame's range is the label's contents,
    // 0..width-1 by 0..height-1, and its edges lie 12 pixels outside the image's.
    m_ImageFrame.SetRange(_hlp::SRange<int>(left, right), _hlp::SRange<int>(top, bottom));
    m_ImageFrame.Set(left, top, right, bottom);
    m_Frame.SetRange(_hlp::SRange<int>(0, contents.width() - 1), _hlp::SRange<int>(0, contents.height() - 1));
    m_Frame.Set(left - FRAME_MARGIN, top - FRAME_MARGIN, right + FRAME_MARGIN, bottom + FRAME_MARGIN);
    m_Frame.InheritRange();
}

int CGeometryLabel::CollectShownSets()
{
    // Hidden shapes or display mode 0 give 0, which Update turns into a null set array.
    if (!ShowGeometries() || DisplayGeometriesMode() == 0)
        return 0;
    // Cleared first, so any part of the array that no shape writes stays zero.
    std::fill(std::begin(m_afSets), std::end(m_afSets), 0.0f);
    for (const CGeometry *shape : m_apGeometries)
        shape->GetData(m_afSets);
    // The returned length is the whole block of floats, not the number of shapes in use.
    return GEOMETRY_BLOCK_FLOATS;
}

void CGeometryLabel::Update()
{
    int width = 0;
    int height = 0;
    const unsigned short *picture = CGeometryPainter::PictureOnScreen(&width, &height);
    // Without a picture of at least 1 by 1 the label keeps its old pixmap.
    if (!picture || width < 1 || height < 1)
        return;
    const QRect contents = contentsRect();
    const int w = contents.width();
    const int h = contents.height();
    if (w <= kSmallestView || h <= kSmallestView)
        return;
    // The rendered view is the contents less 12 pixels on each side: a label 400 wide renders 376
    // columns.
    const int viewWidth = w - kSmallestView;
    const int viewHeight = h - kSmallestView;
    float l = 0.0f, t = 0.0f, r = 0.0f, b = 0.0f;
    MP_UI_previewCompareViewCalcValues(viewWidth, viewHeight, width, height, &l, &t, &r, &b);
    // Maps a relative edge into label pixels. For w = 400, rel 0 gives 12 and rel 1 gives 12 +
    // round(375) = 387, so the frame covers the same 376 columns as the view drawn at offset 12.
    const auto edge = [](float rel, int extent) {
        return FRAME_MARGIN + _hlp::MathRound(rel * static_cast<float>(extent - FRAME_MARGIN * 2 - 1));
    };
    PlaceImageFrame(edge(l, w), edge(t, h), edge(r, w), edge(b, h));
    // Each shape updates after the image frame has its new edges.
    for (CGeometry *shape : m_apGeometries)
        shape->Update();

    const int count = CollectShownSets();
    unsigned int *view =
        m_ViewBuffer.Create(static_cast<unsigned int>(viewWidth) * static_cast<unsigned int>(viewHeight));
    // Any result other than 1 leaves the previous pixmap in place.
    if (MP_UI_previewGeometryViewGeometries(viewWidth, viewHeight, view, width, height, picture,
                                            DisplayGeometriesIntensity(), count > 0 ? m_afSets : nullptr, count)
        != 1)
        return;
    // This QImage wraps the buffer without copying it, at 4 bytes per pixel per row, so the buffer
    // must stay untouched while the image is in use within this call.
    QImage image(reinterpret_cast<uchar *>(view), viewWidth, viewHeight, viewWidth * 4, QImage::Format_ARGB32);
    const HDRPixmapCreator creator(&image);
    setPixmap(creator.pixmap);
}

void CGeometryLabel::OnTimer(double milliseconds)
{
    if (!HoldsPixmap())
        return;
    const double t = m_fFlashTime + milliseconds;
    // Wraps the pulse into 0..2000 ms: 1900 plus 250 gives 2150, and one period less gives 150.
    m_fFlashTime = std::max(0.0f, static_cast<float>(t - std::floor(t / fFLASH_TIME) * fFLASH_TIME));
}

void CGeometryLabel::paintEvent(QPaintEvent *)
{
    if (!HoldsPixmap())
        return;
    QPainter painter(this);
    // Source mode copies the pixmap's pixels, alpha included, instead of blending them over what
    // is there.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // QLabel's own painting is skipped; the picture goes 12 pixels in and the shapes are drawn
    // over it.
    painter.drawPixmap(FRAME_MARGIN, FRAME_MARGIN, pixmap());
    for (const CGeometry *shape : m_apGeometries)
        shape->OnPaint(painter);
}

// ---- mouse ---------------------------------------------------------------------------------

void CGeometryLabel::mousePressEvent(QMouseEvent *event)
{
    if (HoldsPixmap()) {
        // Every shape sees the event; SigUpdate then makes the painter render the view again.
        for (CGeometry *shape : m_apGeometries)
            shape->OnMousePressEvent(*event);
        emit SigUpdate();
    }
    // The base handler runs whether or not a picture is shown.
    _gui::CBaseLabel::mousePressEvent(event);
}

void CGeometryLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (HoldsPixmap()) {
        for (CGeometry *shape : m_apGeometries)
            shape->OnMouseReleaseEvent(*event);
        emit SigUpdate();
    }
    _gui::CBaseLabel::mouseReleaseEvent(event);
}

void CGeometryLabel::mouseMoveEvent(QMouseEvent *event)
{
    if (HoldsPixmap()) {
        for (CGeometry *shape : m_apGeometries)
            shape->OnMouseMoveEvent(*event);
        emit SigUpdate();
    }
    _gui::CBaseLabel::mouseMoveEvent(event);
}

// ---- the shapes ---------------------------------------------------------------------------

void CGeometryLabel::SetGeometries(const HDRPositionPicker *picker)
{
    for (CGeometry *shape : m_apGeometries)
        shape->SetData(picker);
}

void CGeometryLabel::GetGeometries(HDRPositionPicker *picker) const
{
    if (!picker)
        return;
    // The picker is reset first, so anything the shapes do not write keeps its default value.
    picker->ResetToDefaultValues();
    for (const CGeometry *shape : m_apGeometries)
        shape->GetData(picker);
}

void CGeometryLabel::DeselectGeometries()
{
    for (CGeometry *shape : m_apGeometries)
        shape->Deselect();
}

int CGeometryLabel::GetSelectedGeometry() const
{
    // If several shapes are selected, the lowest index wins.
    for (int i = 0; i < MP_MAX_GEOMETRYSETS; ++i)
        if (Geometry(i)->IsSelected())
            return i;
    return NONE;
}

int CGeometryLabel::GetUnusedGeometry() const
{
    for (int i = 0; i < MP_MAX_GEOMETRYSETS; ++i)
        if (!Geometry(i)->IsInUse())
            return i;
    return NONE;
}

int CGeometryLabel::GetHighestUsedGeometry() const
{
    for (int i = MP_MAX_GEOMETRYSETS - 1; i >= 0; --i)
        if (Geometry(i)->IsInUse())
            return i;
    return NONE;
}

CGeometryBlock CGeometryLabel::Block() const
{
    CGeometryBlock block;
    for (int i = 0; i < MP_MAX_GEOMETRYSETS; ++i)
        block[i] = Geometry(i)->GetData();
    return block;
}

void CGeometryLabel::AddGeometry(bool positive)
{
    const int index = GetUnusedGeometry();
    // When every set is in use nothing is added.
    if (index == NONE)
        return;
    DeselectGeometries();
    // The new shape takes the positive or negative defaults and becomes the only selection.
    Geometry(index)->SetDefaults(positive);
    Geometry(index)->Select(true);
}

void CGeometryLabel::InvertSelectedGeometry()
{
    const int index = GetSelectedGeometry();
    if (index == NONE)
        return;
    CGeometryBlock block = Block();
    // The block inverts the selected set, and only that shape is reloaded.
    block.Invert(index);
    Geometry(index)->SetData(block[index]);
}

void CGeometryLabel::DuplicateSelectedGeometry()
{
    const int index = GetSelectedGeometry();
    // Duplicating needs a free set; the copy's index comes from the block, and the copy becomes
    // the only selection.
    if (index == NONE || !IsGeometryUnused())
        return;
    DeselectGeometries();
    CGeometryBlock block = Block();
    const int copy = block.Duplicate(index);
    Geometry(copy)->SetData(block[copy]);
    Geometry(copy)->Select(true);
}

void CGeometryLabel::DeleteSelectedGeometry()
{
    const int index = GetSelectedGeometry();
    if (index == NONE)
        return;
    DeselectGeometries();
    CGeometryBlock block = Block();
    block.Delete(index);
    // The shapes from the deleted index up are reset and reloaded from the block, which may have
    // moved the sets above it; the highest shape still in use is then selected.
    for (int i = index; i < MP_MAX_GEOMETRYSETS; ++i) {
        Geometry(i)->Reset();
        Geometry(i)->SetData(block[i]);
    }
    const int highest = GetHighestUsedGeometry();
    if (highest != NONE)
        Geometry(highest)->Select(true);
}

SGeometryData CGeometryLabel::GetSelectedData() const
{
    const int index = GetSelectedGeometry();
    // Without a selection a default-constructed set is returned.
    return index == NONE ? SGeometryData() : Geometry(index)->GetData();
}

void CGeometryLabel::SetSelectedData(const SGeometryData &data)
{
    const int index = GetSelectedGeometry();
    if (index != NONE)
        Geometry(index)->SetData(data);
}
