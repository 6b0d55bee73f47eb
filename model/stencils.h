#pragma once
// Clone stencils: a destination circle whose content is replaced by that of a
// source circle of the same radius. Up to 100 stencils live in the stencil
// painter's memory only; this holds their records, the slots with their
// hover and grab state, and every editing rule of the collection: clamping,
// hover order, adding, deleting, selecting, ordering by radius, the automatic
// source search and the re-search of stencils whose source a destination
// covers. Positions are relative to the picture (0 the left or top edge, 1
// the right or bottom edge); a radius is relative to the picture's shorter
// side. The view that shows the stencils supplies the mapping to its pixels.

#include <QPointF>

#include <array>
#include <cstdint>
#include <memory>

constexpr unsigned int MAX_STENCILS = 100;

// One stencil.
struct SStencilData
{
    static constexpr float fRADIUS_REL_MIN = 0.009f;
    static constexpr float fRADIUS_REL_MAX = 0.05f;
    static constexpr float fRADIUS_REL_SPAN = 0.041f;
    static constexpr float fRADIUS_REL_DEFAULT = 0.025f;

    // Set: the source comes from the automatic search; cleared: placed by
    // hand, or the search found nothing.
    bool m_bBestMatch = true;
    float m_fRadius = fRADIUS_REL_DEFAULT;
    float m_fReserved = 1.0f; // copied with the record, read by nothing
    QPointF m_DstPos{0.5, 0.5};
    QPointF m_SrcPos{0.5, 0.5};

    void Reset() { *this = SStencilData(); }
    // A radius as the 0..1 position of a size slider, and back.
    static float RadiusRelToPercent(float radius);
    static float PercentToRadiusRel(float percent);
};

// All stencils as the engine's flat arrays; entry i < count is slot i.
struct SStencilRawData
{
    uint32_t m_uCount = 0;
    float m_afDstX[MAX_STENCILS] = {};
    float m_afDstY[MAX_STENCILS] = {};
    float m_afSrcX[MAX_STENCILS] = {};
    float m_afSrcY[MAX_STENCILS] = {};
    float m_afRadius[MAX_STENCILS] = {};

    void Reset() { *this = SStencilRawData(); }
};

// The picture under edit (not owned).
struct SImageMetric
{
    const unsigned short *m_pusPixels = nullptr;
    uint32_t m_uWidth = 0;
    uint32_t m_uHeight = 0;

    bool IsValid() const { return m_pusPixels && m_uWidth > 0 && m_uHeight > 0; }
    void Reset() { *this = SImageMetric(); }
    void Set(const unsigned short *pixels, uint32_t width, uint32_t height)
    {
        m_pusPixels = pixels;
        m_uWidth = width;
        m_uHeight = height;
    }
};

// A position relative to the picture.
class CImagePosRel : public QPointF
{
public:
    CImagePosRel() = default;
    CImagePosRel(const QPointF &p)
        : QPointF(p)
    {
    }
    CImagePosRel &operator=(const QPointF &p)
    {
        QPointF::operator=(p);
        return *this;
    }
    void Reset() { *this = QPointF(0.0, 0.0); }
    bool IsHittingImage() const { return x() >= 0.0 && x() < 1.0 && y() >= 0.0 && y() < 1.0; }
};

// What the stencils need of the view that shows them and of its painter.
class IStencilView
{
public:
    virtual ~IStencilView() = default;
    // A relative radius in view pixels (0 while nothing is shown).
    virtual float RadiusRelToRadius(float radius) const = 0;
    // A relative picture position in view pixels.
    virtual QPointF GetImagePos(const QPointF &rel) const = 0;
    // Stencils can be hovered, grabbed and added only while the smallest one
    // would be shown large enough.
    virtual bool IsStencilEditEnabled() const = 0;
    virtual bool ShowSources() const = 0;
    virtual const SImageMetric &ImageMetric() const = 0;
    // The record every new stencil starts from.
    virtual SStencilData NewStencilData() const = 0;
    // The corrected picture must be computed again.
    virtual void StencilsChanged() = 0;
};

class CStencil;

// One circle of a stencil.
class CStencilElement
{
public:
    enum EType { eDestination = 1, eSource = 2 };

    CStencilElement(CStencil *owner, EType type);

    EType Type() const { return m_eType; }
    QPointF PosRel() const;
    // The centre and the radius in view pixels.
    QPointF Pos() const;
    float Radius() const;
    // A source set by hand loses its best-match flag.
    void SetPosRel(const QPointF &p);
    void Reset();

    bool IsMouseOver() const { return m_bMouseOver; }
    void ClrMouseOver() { m_bMouseOver = false; }
    bool IsSelected() const { return m_bSelected; }
    void SetSelected(bool on);
    // A hovered element is grabbed by the action button; any other is let go.
    void OnMousePress(const QPointF &rel, bool action);
    // Hover test at point (view pixels); a grabbed element follows rel while dragging.
    void OnMouseMove(const QPointF &point, const CImagePosRel &rel, bool dragging);

private:
    CStencil *m_pOwner;
    EType m_eType;
    bool m_bMouseOver = false;
    bool m_bSelected = false;
    QPointF m_GrabOffset;
};

// One slot of the collection.
class CStencil
{
public:
    explicit CStencil(IStencilView *owner);

    IStencilView &Owner() const { return *m_pOwner; }
    void Reset();
    // Stores the record; the slot then holds a stencil.
    void SetData(const SStencilData &data);
    const SStencilData &GetData() const { return m_Data; }
    // The other slot's record and validity, without its hover and grab state.
    void CopyData(const CStencil &other);
    bool IsValid() const { return m_bValid; }

    void SetDstPosRel(const QPointF &p);
    // Clears the best-match flag.
    void SetSrcPosRel(const QPointF &p);

    // The destination grabbed (on) or both let go; false for an empty slot.
    bool Select(bool on);
    bool IsSelected() const;
    bool IsMouseOver() const;
    void ClrMouseOver();
    // 2 the source is hovered, 1 the destination, 0 neither (or an empty slot).
    int MouseOverElement() const;

    float Radius() const;
    QPointF DstPos() const;
    QPointF SrcPos() const;
    CStencilElement &Destination() { return *m_apElements[0]; }
    CStencilElement &Source() { return *m_apElements[1]; }
    const CStencilElement &Destination() const { return *m_apElements[0]; }
    const CStencilElement &Source() const { return *m_apElements[1]; }

    // Keeps the radius in its range, the destination on the picture and the
    // whole source circle inside it.
    void Update();
    // Whether other's destination circle touches this stencil's source circle.
    bool DetectCollision(const CStencil &other) const;
    void OnMouseMove(const QPointF &point, const CImagePosRel &rel, bool dragging);
    // The destination, then the source, as long as neither is grabbed.
    void OnMousePress(const QPointF &rel, bool action);

private:
    IStencilView *m_pOwner;
    bool m_bValid = false;
    SStencilData m_Data;
    std::unique_ptr<CStencilElement> m_apElements[2];
};

// The 100 slots. The stencils always fill slots 0 to n - 1, so a slot's index
// is its index in the engine's arrays.
class CStencilCollection
{
public:
    static constexpr unsigned int NONE = 0xFFFFFFFFu;

    explicit CStencilCollection(IStencilView *view);

    unsigned int GetNumStencils() const;
    bool IsStencilValid(unsigned int i) const;
    // The default record for an empty or unknown slot.
    SStencilData GetStencilData(unsigned int i) const;
    void SetStencilData(unsigned int i, const SStencilData &data);
    const SStencilRawData &GetStencilRawData();

    // A stencil from the new-stencil record with its destination at p,
    // searched, re-searched around and ordered; its slot, or a value above 99
    // when the collection is full.
    unsigned int AddStencil(const QPointF &p);
    void DeleteSelected();
    void Clear();
    bool Select(unsigned int i);
    void Deselect();
    // The next (or previous) stencil after from, wrapping around.
    void SelectOther(unsigned int from, bool next);
    unsigned int SelectedIdx() const;
    bool IsSelected() const { return SelectedIdx() < MAX_STENCILS; }
    unsigned int MouseOverIdx() const;
    bool IsMouseOver() const { return MouseOverIdx() < MAX_STENCILS; }

    // Source search, re-search of the stencils it collides with and, with
    // sort, the ordering; false for an empty slot.
    bool UpdateStencilData(unsigned int i, bool sort);
    void FindBestMatch(unsigned int i);
    void DetectCollisions(unsigned int i);
    // Larger radius first.
    void SortStencils();

    // At most one stencil hovered: the selected one first, then from slot 99 down.
    void OnMouseMove(const QPointF &point, const CImagePosRel &rel, bool dragging);
    // A press on slot i while no stencil is grabbed.
    void OnMousePress(unsigned int i, const QPointF &rel, bool action);
    // CStencil::Update on every slot that holds a stencil.
    void UpdateAll();

    CStencil &Slot(unsigned int i) { return *m_apSlots[i]; }
    const CStencil &Slot(unsigned int i) const { return *m_apSlots[i]; }

private:
    IStencilView *m_pView;
    std::array<std::unique_ptr<CStencil>, MAX_STENCILS> m_apSlots;
    SStencilRawData m_RawData;
};
