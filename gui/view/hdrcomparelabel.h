#pragma once
// The compare window's picture: both stages of the current picture rendered
// into one view, split by the divider it owns. The stages are the master
// picture and the merged HDR picture while the exposure panel is shown, the
// HDR picture and the post-processed result otherwise. Every update renders
// the whole view again; a missing picture, or two of different sizes, keeps
// the last view.

#include "gui/base/AK_Global.h"
#include "gui/base/AK_GlobalGui.h"
#include "gui/view/hdrcomparedivider.h"

class CLuminanceLabel;

class CCompareLabel : public _gui::CBaseLabel
{
    Q_OBJECT

public:
    explicit CCompareLabel(QWidget *parent);
    ~CCompareLabel() override;

    // Renders the view with the effective band mode (0 none, 1..3), the flip
    // flag and the bar's thresholds.
    void Update(unsigned int mode, bool flip, const CLuminanceLabel *lum);

    // The pictures of the current stage (RGB16, not owned) and their sizes;
    // null and 0 x 0 when there is none.
    unsigned short *GetLeftBuffer(int &width, int &height) const;
    unsigned short *GetRightBuffer(int &width, int &height) const;
    bool GetLeftShowGamma() const;
    bool GetRightShowGamma() const;

    CCompareDivider::SPointsRel GetDividerPointsRel() const;
    bool IsCompareAvailable() const;
    void SetOrientation(CCompareDivider::EOrientation orientation);
    void Reset();

    const CCompareDivider &Divider() const { return *m_pDivider; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool HoldsPixmap() const;

    _hlp::CGrowingBuffer<unsigned int> m_ViewBuffer;
    CCompareDivider *m_pDivider;
};
