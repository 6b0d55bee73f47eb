/*
 * Models stencils on a picture. Each stencil pairs a destination point with a source point, both
 * stored relative to the picture size, plus a relative radius. CStencil owns the data, a validity
 * flag and two CStencilElement handles that read and write that data through it. An IStencilView
 * supplies the picture metric, view coordinates, fresh data and the change notice.
 * CStencilCollection holds a fixed row of MAX_STENCILS slots: it lets the analysis engine place
 * sources that have best-match on, re-places sources that a changed destination overlaps, and
 * sorts by falling radius when a stencil is added.
 */
#include "model/stencils.h"

#include "engine/analysis/stencil.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// v kept to lo..hi; NaN becomes lo.
float clampRel(float v, float lo, float hi)
{
    return v > lo ? (v < hi ? v : hi) : lo;
}

// The slot's picture size in pixels, at least 1 a side.
void pictureSize(const IStencilView &view, float *w, float *h)
{
    // Clamping to 1 keeps the divisions in Update and DetectCollision away from zero for an empty
    // picture.
    const SImageMetric &m = view.ImageMetric();
    *w = static_cast<float>(std::max<uint32_t>(m.m_uWidth, 1));
    *h = static_cast<float>(std::max<uint32_t>(m.m_uHeight, 1));
}

} // namespace

// ---- SStencilData ---------------------------------------------------------------------

float SStencilData::RadiusRelToPercent(float radius)
{
    // Maps the valid radius range linearly onto 0..1, with PercentToRadiusRel as its inverse; both
    // clamp first, so NaN input lands on the low end.
    const float r = clampRel(radius, fRADIUS_REL_MIN, fRADIUS_REL_MAX);
    return clampRel((r - fRADIUS_REL_MIN) / fRADIUS_REL_SPAN, 0.0f, 1.0f);
}

float SStencilData::PercentToRadiusRel(float percent)
{
    const float p = clampRel(percent, 0.0f, 1.0f);
    return clampRel(p * fRADIUS_REL_SPAN + fRADIUS_REL_MIN, fRADIUS_REL_MIN, fRADIUS_REL_MAX);
}

// ---- CStencilElement ------------------------------------------------------------------

CStencilElement::CStencilElement(CStencil *owner, EType type)
    : m_pOwner(owner), m_eType(type)
{
}

QPointF CStencilElement::PosRel() const
{
    return m_eType == eDestination ? m_pOwner->GetData().m_DstPos : m_pOwner->GetData().m_SrcPos;
}

QPointF CStencilElement::Pos() const
{
    return m_eType == eDestination ? m_pOwner->DstPos() : m_pOwner->SrcPos();
}

float CStencilElement::Radius() const
{
    return m_pOwner->Radius();
}

void CStencilElement::SetPosRel(const QPointF &p)
{
    if (m_eType == eDestination)
        m_pOwner->SetDstPosRel(p);
    else
        m_pOwner->SetSrcPosRel(p);
}

void CStencilElement::Reset()
{
    m_bMouseOver = false;
    m_bSelected = false;
    m_GrabOffset = QPointF();
}

void CStencilElement::SetSelected(bool on)
{
    m_bSelected = on;
    if (!on)
        m_GrabOffset = QPointF();
}

// A press away from the element deselects it. A press over it grabs only when action is set, and
// it keeps the grab offset: an element at x 0.50 pressed at 0.52 and then dragged to 0.60 ends at
// 0.58.
void CStencilElement::OnMousePress(const QPointF &rel, bool action)
{
    if (!m_bMouseOver) {
        SetSelected(false);
        return;
    }
    if (!action)
        return;
    m_bSelected = true;
    m_GrabOffset = rel - PosRel();
}

void CStencilElement::OnMouseMove(const QPointF &point, const CImagePosRel &rel, bool dragging)
{
    // A destination is tested when the pointer is over the picture; either element is tested when
    // the view shows sources or the stencil is selected.
    const bool tested = (rel.IsHittingImage() && m_eType == eDestination) || m_pOwner->Owner().ShowSources()
                        || m_pOwner->IsSelected();
    if (!tested)
        return;
    const QPointF d = point - Pos();
    m_bMouseOver = std::sqrt(d.x() * d.x() + d.y() * d.y()) <= static_cast<double>(Radius());
    // Only a selected element moves, and only while dragging; the grab offset keeps the grabbed
    // spot under the pointer.
    if (m_bSelected && dragging)
        SetPosRel(rel - m_GrabOffset);
}

// ---- CStencil -------------------------------------------------------------------------

CStencil::CStencil(IStencilView *owner)
    : m_pOwner(owner)
{
    m_apElements[0] = std::make_unique<CStencilElement>(this, CStencilElement::eDestination);
    m_apElements[1] = std::make_unique<CStencilElement>(this, CStencilElement::eSource);
}

void CStencil::Reset()
{
    m_bValid = false;
    m_Data.Reset();
    Destination().Reset();
    Source().Reset();
}

void CStencil::SetData(const SStencilData &data)
{
    m_Data = data;
    m_bValid = true;
}

void CStencil::CopyData(const CStencil &other)
{
    // Takes the other stencil's data and validity but not its hover or selection, which Reset has
    // just cleared here.
    Reset();
    m_Data = other.m_Data;
    m_bValid = other.m_bValid;
}

void CStencil::SetDstPosRel(const QPointF &p)
{
    m_Data.m_DstPos = p;
}

void CStencil::SetSrcPosRel(const QPointF &p)
{
    m_Data.m_SrcPos = p;
    // A source placed by hand turns best-match off, so FindBestMatch will not move it away again.
    m_Data.m_bBestMatch = false;
}

bool CStencil::Select(bool on)
{
    // An invalid stencil refuses selection, which lets SelectOther skip empty slots; on a valid
    // one, either call clears the source's selection.
    if (!m_bValid)
        return false;
    Destination().SetSelected(on);
    Source().SetSelected(false);
    return true;
}

bool CStencil::IsSelected() const
{
    return m_bValid && (Destination().IsSelected() || Source().IsSelected());
}

bool CStencil::IsMouseOver() const
{
    return m_bValid && (Destination().IsMouseOver() || Source().IsMouseOver());
}

void CStencil::ClrMouseOver()
{
    Destination().ClrMouseOver();
    Source().ClrMouseOver();
}

int CStencil::MouseOverElement() const
{
    if (!m_bValid)
        return 0;
    if (Source().IsMouseOver())
        return CStencilElement::eSource;
    return Destination().IsMouseOver() ? CStencilElement::eDestination : 0;
}

float CStencil::Radius() const
{
    return m_pOwner->RadiusRelToRadius(m_Data.m_fRadius);
}

QPointF CStencil::DstPos() const
{
    return m_pOwner->GetImagePos(m_Data.m_DstPos);
}

QPointF CStencil::SrcPos() const
{
    return m_pOwner->GetImagePos(m_Data.m_SrcPos);
}

void CStencil::Update()
{
    float w = 1.0f;
    float h = 1.0f;
    pictureSize(*m_pOwner, &w, &h);
    const float r = clampRel(m_Data.m_fRadius, SStencilData::fRADIUS_REL_MIN, SStencilData::fRADIUS_REL_MAX);
    m_Data.m_fRadius = r;
    // Keeps the destination within the last pixel: for a width of 100, its x runs 0..0.99.
    m_Data.m_DstPos = QPointF(clampRel(static_cast<float>(m_Data.m_DstPos.x()), 0.0f, (w - 1.0f) / w),
                              clampRel(static_cast<float>(m_Data.m_DstPos.y()), 0.0f, (h - 1.0f) / h));
    // The radius counts along the shorter side: the longer one takes less of it.
    const float rx = h > w ? r : r * h / w;
    // Example: a 200 x 100 picture with r = 0.1 gives rx = 0.05 and ry = 0.1, so the source's
    // 10-pixel circle stays inside the picture.
    const float ry = h > w ? r * w / h : r;
    m_Data.m_SrcPos = QPointF(clampRel(static_cast<float>(m_Data.m_SrcPos.x()), rx, 1.0f - rx),
                              clampRel(static_cast<float>(m_Data.m_SrcPos.y()), ry, 1.0f - ry));
}

bool CStencil::DetectCollision(const CStencil &other) const
{
    if (!m_bValid || !other.m_bValid)
        return false;
    // In picture pixels: the view shows the picture at one scale on both axes,
    // so this is the view's test at any zoom, also before anything is shown.
    float w = 1.0f;
    float h = 1.0f;
    pictureSize(*m_pOwner, &w, &h);
    // Tests this stencil's source against the other's destination. Example: at 200 x 100 with both
    // radii 0.1, the reach is 20 pixels, so an x gap of 0.05 (10 pixels) collides.
    const double dx = (other.m_Data.m_DstPos.x() - m_Data.m_SrcPos.x()) * w;
    const double dy = (other.m_Data.m_DstPos.y() - m_Data.m_SrcPos.y()) * h;
    const double reach = static_cast<double>(m_Data.m_fRadius + other.m_Data.m_fRadius) * std::min(w, h);
    return std::sqrt(dx * dx + dy * dy) <= reach;
}

void CStencil::OnMouseMove(const QPointF &point, const CImagePosRel &rel, bool dragging)
{
    if (!m_bValid)
        return;
    Destination().OnMouseMove(point, rel, dragging);
    Source().OnMouseMove(point, rel, dragging);
}

void CStencil::OnMousePress(const QPointF &rel, bool action)
{
    if (!m_bValid)
        return;
    Destination().OnMousePress(rel, action);
    // The destination gets the press first; the source sees it only when the destination did not
    // take the selection.
    if (!IsSelected())
        Source().OnMousePress(rel, action);
}

// ---- CStencilCollection ---------------------------------------------------------------

CStencilCollection::CStencilCollection(IStencilView *view)
    : m_pView(view)
{
    for (auto &slot : m_apSlots)
        slot = std::make_unique<CStencil>(view);
}

unsigned int CStencilCollection::GetNumStencils() const
{
    return static_cast<unsigned int>(
        std::count_if(m_apSlots.begin(), m_apSlots.end(), [](const auto &s) { return s->IsValid(); }));
}

bool CStencilCollection::IsStencilValid(unsigned int i) const
{
    return i < MAX_STENCILS && m_apSlots[i]->IsValid();
}

SStencilData CStencilCollection::GetStencilData(unsigned int i) const
{
    return IsStencilValid(i) ? m_apSlots[i]->GetData() : SStencilData();
}

void CStencilCollection::SetStencilData(unsigned int i, const SStencilData &data)
{
    if (i < MAX_STENCILS)
        m_apSlots[i]->SetData(data);
}

const SStencilRawData &CStencilCollection::GetStencilRawData()
{
    // Packs the valid slots in slot order, so a raw index matches its slot index only while no
    // invalid slot lies before it.
    m_RawData.Reset();
    for (const auto &slot : m_apSlots) {
        if (!slot->IsValid())
            continue;
        const SStencilData &d = slot->GetData();
        const uint32_t n = m_RawData.m_uCount++;
        m_RawData.m_afDstX[n] = static_cast<float>(d.m_DstPos.x());
        m_RawData.m_afDstY[n] = static_cast<float>(d.m_DstPos.y());
        m_RawData.m_afSrcX[n] = static_cast<float>(d.m_SrcPos.x());
        m_RawData.m_afSrcY[n] = static_cast<float>(d.m_SrcPos.y());
        m_RawData.m_afRadius[n] = d.m_fRadius;
    }
    return m_RawData;
}

unsigned int CStencilCollection::AddStencil(const QPointF &p)
{
    // New data goes into the slot whose index equals the number of valid stencils; a full
    // collection returns that count.
    const unsigned int n = GetNumStencils();
    if (n >= MAX_STENCILS)
        return n;
    SStencilData data = m_pView->NewStencilData();
    data.m_DstPos = p;
    // The object is remembered because sorting swaps slot pointers. Example: radii 0.3, 0.2 and
    // 0.1 plus a new 0.25 in slot 3 end as 0.3, 0.25, 0.2, 0.1, so 1 is returned.
    const CStencil *added = m_apSlots[n].get();
    m_apSlots[n]->SetData(data);
    UpdateStencilData(n, true);
    for (unsigned int i = 0; i < MAX_STENCILS; ++i)
        if (m_apSlots[i].get() == added)
            return i;
    return NONE;
}

void CStencilCollection::DeleteSelected()
{
    const unsigned int s = SelectedIdx();
    if (s >= MAX_STENCILS)
        return;
    // Copies each later slot one down and empties the last, closing the gap; the copies carry no
    // selection.
    for (unsigned int k = s + 1; k < MAX_STENCILS; ++k)
        m_apSlots[k - 1]->CopyData(*m_apSlots[k]);
    m_apSlots[MAX_STENCILS - 1]->Reset();
    // Selects the nearest valid slot below the deleted one, wrapping to the top; with no valid
    // slot left, nothing is selected.
    SelectOther(s, false);
    m_pView->StencilsChanged();
}

void CStencilCollection::Clear()
{
    for (auto &slot : m_apSlots)
        slot->Reset();
}

bool CStencilCollection::Select(unsigned int i)
{
    if (i >= MAX_STENCILS)
        return false;
    Deselect();
    return m_apSlots[i]->Select(true);
}

void CStencilCollection::Deselect()
{
    for (auto &slot : m_apSlots)
        slot->Select(false);
}

void CStencilCollection::SelectOther(unsigned int from, bool next)
{
    unsigned int i = from;
    // Makes at most MAX_STENCILS tries and reaches the start slot last: from 2 going forward, it
    // tries 3 and onward, wraps to 0 and 1, and ends at 2.
    for (unsigned int attempt = 0; attempt < MAX_STENCILS; ++attempt) {
        // Unsigned: one before slot 0 lies beyond 99 as well.
        i = next ? i + 1 : i - 1;
        if (i >= MAX_STENCILS)
            i = next ? 0 : MAX_STENCILS - 1;
        if (Select(i))
            return;
    }
}

unsigned int CStencilCollection::SelectedIdx() const
{
    for (unsigned int i = 0; i < MAX_STENCILS; ++i)
        if (m_apSlots[i]->IsSelected())
            return i;
    return NONE;
}

unsigned int CStencilCollection::MouseOverIdx() const
{
    for (unsigned int i = 0; i < MAX_STENCILS; ++i)
        if (m_apSlots[i]->IsMouseOver())
            return i;
    return NONE;
}

bool CStencilCollection::UpdateStencilData(unsigned int i, bool sort)
{
    if (!IsStencilValid(i))
        return false;
    // The order matters: i's source is placed, then the sources that i's destination now covers
    // are re-placed, and sorting comes last because the first two steps work by slot index.
    FindBestMatch(i);
    DetectCollisions(i);
    if (sort)
        SortStencils();
    return true;
}

void CStencilCollection::FindBestMatch(unsigned int i)
{
    const SImageMetric &picture = m_pView->ImageMetric();
    if (!IsStencilValid(i) || !picture.IsValid() || !m_apSlots[i]->GetData().m_bBestMatch)
        return;
    const SStencilRawData &raw = GetStencilRawData();
    // The slot index serves as the index into the packed arrays; an index at or past their count
    // stops here.
    if (i >= raw.m_uCount)
        return;
    float x = -1.0f;
    float y = -1.0f;
    const int found = MP_MT_StencilFindBestMatch(static_cast<int>(raw.m_uCount), static_cast<int>(i), raw.m_afDstX,
                                                 raw.m_afDstY, raw.m_afRadius, static_cast<int>(picture.m_uWidth),
                                                 1.0f, static_cast<int>(picture.m_uHeight), picture.m_pusPixels, &x,
                                                 &y);
    SStencilData data = m_apSlots[i]->GetData();
    // A result of 0 takes the found point as the source; any other result turns best-match off for
    // this stencil.
    if (found == 0)
        data.m_SrcPos = QPointF(x, y);
    else
        data.m_bBestMatch = false; // the source stays where it was
    SetStencilData(i, data);
    m_pView->StencilsChanged();
}

void CStencilCollection::DetectCollisions(unsigned int i)
{
    if (!IsStencilValid(i))
        return;
    // Each other slot whose source collides with i's destination runs FindBestMatch again, which
    // acts only where that slot still has best-match on.
    for (unsigned int j = 0; j < MAX_STENCILS; ++j)
        if (j != i && m_apSlots[j]->DetectCollision(*m_apSlots[i]))
            FindBestMatch(j);
}

void CStencilCollection::SortStencils()
{
    // A swap sort on the owning pointers: each valid slot ends up holding the largest radius among
    // the later valid slots, and invalid slots keep their places.
    for (unsigned int i = 0; i + 1 < MAX_STENCILS; ++i) {
        if (!m_apSlots[i]->IsValid())
            continue;
        for (unsigned int j = i + 1; j < MAX_STENCILS; ++j)
            if (m_apSlots[j]->IsValid() && m_apSlots[j]->GetData().m_fRadius > m_apSlots[i]->GetData().m_fRadius)
                std::swap(m_apSlots[i], m_apSlots[j]);
    }
}

void CStencilCollection::OnMouseMove(const QPointF &point, const CImagePosRel &rel, bool dragging)
{
    // Hover is cleared everywhere first. The selected stencil is tested first, then the slots from
    // the last down until one hovers, so after sorting the smaller stencils win.
    for (auto &slot : m_apSlots)
        slot->ClrMouseOver();
    const unsigned int selected = SelectedIdx();
    if (selected < MAX_STENCILS)
        m_apSlots[selected]->OnMouseMove(point, rel, dragging);
    for (int i = static_cast<int>(MAX_STENCILS) - 1; i >= 0 && !IsMouseOver(); --i)
        m_apSlots[static_cast<size_t>(i)]->OnMouseMove(point, rel, dragging);
}

void CStencilCollection::OnMousePress(unsigned int i, const QPointF &rel, bool action)
{
    // A press reaches slot i only while the collection reports no selection.
    if (i < MAX_STENCILS && !IsSelected())
        m_apSlots[i]->OnMousePress(rel, action);
}

void CStencilCollection::UpdateAll()
{
    for (auto &slot : m_apSlots)
        if (slot->IsValid())
            slot->Update();
}
