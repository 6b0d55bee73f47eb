#pragma once
// The picture area of the crop window: shows the rendered view, lets the user
// draw the selection to keep and previews the caption inside it. The view
// pixmap is drawn 6 pixels in from each edge; the picture's frame lies in
// that area.

#include "gui/base/AK_Global.h"
#include "gui/base/AK_GlobalGui.h"
#include "gui/view/hdrcropselection.h"
#include "model/cropdata.h"

#include <QRect>
#include <QSize>

class CCropLabel : public _gui::CBaseLabel
{
    Q_OBJECT

public:
    // Where and how large a caption is drawn on a paint device.
    struct SCaptionLayout
    {
        bool m_bValid = false;
        float m_fPointSize = 0.0f;
        int m_iMargin = 0;
        QRect m_TextBox;
        int m_iFlags = 0;
    };

    // The empty border around the view pixmap.
    static constexpr int VIEW_MARGIN = 6;

    explicit CCropLabel(QWidget *parent);

    // The picture's frame relative to the view pixmap; a new frame and the
    // aspect reach the selection only after a reset.
    void SetImageFrameRel(const _hlp::SRangedRectRel &frame, float aspect);
    // Places the handles.
    void Update();
    // The whole picture is selected again at the next update.
    void Reset();
    bool HasSelection() const;
    // The selection relative to the picture.
    _hlp::SRangedRectRel GetSelectionRel() const;

    // The caption of data inside rect: the point size the smaller side / 40,
    // 30 or 20, a margin of a twentieth of the height (at least 1) above and
    // below, centred at the bottom or the top; invalid for an empty rectangle
    // or an unknown size.
    static SCaptionLayout CaptionLayout(const _hlp::SRangedRect<int> &rect, const SCropData &data,
                                        const QSize &device);
    // Draws the caption in opaque white, on the preview's translucent box when
    // asked for, without antialiasing.
    void DrawText(QPainter &painter, const _hlp::SRangedRect<int> &rect, const SCropData &data, bool preview) const;
    bool IsMouseInRange(const QMouseEvent *) const { return true; }

    const CCropSelection &Selection() const { return m_Selection; }
    const _hlp::SRangedRect<int> &ImageFrame() const { return m_ImageFrame; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool HoldsPixmap() const;

    CCropSelection m_Selection;
    _hlp::SRangedRect<int> m_ImageFrame;
};
