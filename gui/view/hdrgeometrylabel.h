#pragma once
// The geometry painter's view: the picture on screen fitted 12 pixels in
// from each edge, with the mask of the shown sets rendered over it by the
// engine, and the 32 shapes of the operator's sets drawn on top. Mouse input
// goes to the shapes while the view holds a picture; every event renders the
// view again.

#include "gui/base/AK_Global.h"
#include "gui/base/AK_GlobalGui.h"
#include "model/geometrydata.h"

#include <array>

class CGeometry;
class CGeometryPainter;
class HDRPositionPicker;

class CGeometryLabel : public _gui::CBaseLabel
{
    Q_OBJECT

public:
    // One pulse of the idle shapes' centre dots, in milliseconds.
    static constexpr float fFLASH_TIME = 2000.0f;
    // The picture lies this far in from each edge, the outer frame as far around it.
    static constexpr int FRAME_MARGIN = 12;
    static constexpr int NONE = -1;

    explicit CGeometryLabel(QWidget *parent);
    ~CGeometryLabel() override;

    // Renders the picture on screen with the mask of the shown sets; without
    // a picture, in a view of 24 pixels or less, or when the renderer fails,
    // the view keeps what it shows.
    void Update();
    // Advances the pulse of the idle shapes while a picture is shown.
    void OnTimer(double milliseconds);
    float FlashTime() const { return m_fFlashTime; }

    // The picture's place in the label (edges left..right, top..bottom), and
    // it grown by 12 pixels within the label.
    const _hlp::SRangedRect<int> &GetImageFrame() const { return m_ImageFrame; }
    const _hlp::SRangedRect<int> &GetFrame() const { return m_Frame; }
    // Puts the picture's frame at these edges and the outer frame around it.
    void PlaceImageFrame(int left, int top, int right, int bottom);

    // The painter's display settings (none shown without a painter).
    bool ShowGeometries() const;
    unsigned int DisplayGeometriesMode() const;
    float DisplayGeometriesIntensity() const;

    CGeometry *Geometry(int index) const { return m_apGeometries[static_cast<size_t>(index)]; }
    // Every shape reset and loaded from the picker, or written into it after
    // the picker's reset.
    void SetGeometries(const HDRPositionPicker *picker);
    void GetGeometries(HDRPositionPicker *picker) const;

    void DeselectGeometries();
    // Lowest selected, lowest unused and highest used index, or NONE.
    int GetSelectedGeometry() const;
    bool IsGeometrySelected() const { return GetSelectedGeometry() != NONE; }
    int GetUnusedGeometry() const;
    bool IsGeometryUnused() const { return GetUnusedGeometry() != NONE; }
    int GetHighestUsedGeometry() const;
    bool IsGeometryInUse() const { return GetHighestUsedGeometry() != NONE; }

    // The commands: each leaves the changed shape selected where one remains.
    void AddGeometry(bool positive);
    void InvertSelectedGeometry();
    void DuplicateSelectedGeometry();
    void DeleteSelectedGeometry();
    SGeometryData GetSelectedData() const;
    void SetSelectedData(const SGeometryData &data);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    const CGeometryPainter *Painter() const;
    bool HoldsPixmap() const;
    // The shapes' sets as a block, for the block's editing rules.
    CGeometryBlock Block() const;
    // Fills the sets array with the shown shapes; their count, or 0.
    int CollectShownSets();

    std::array<CGeometry *, MP_MAX_GEOMETRYSETS> m_apGeometries{};
    float m_fFlashTime = 0.0f;
    _hlp::CGrowingBuffer<unsigned int> m_ViewBuffer;
    _hlp::SRangedRect<int> m_ImageFrame;
    _hlp::SRangedRect<int> m_Frame;
    float m_afSets[GEOMETRY_BLOCK_FLOATS] = {};
};
