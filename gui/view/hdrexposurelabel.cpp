/*
 * A framed QLabel of 104 by 60 pixels that switches between a selected and a plain stylesheet. It
 * reports presses, double clicks and the pointer entering or leaving as signals.
 */
#include "gui/view/hdrexposurelabel.h"

#include "gui/base/hdrstylesheet.h"

#include <QEnterEvent>

HDRExposureLabel::HDRExposureLabel(QWidget *parent, Qt::WindowFlags flags)
    : QLabel(parent, flags)
{
    setFixedSize(DEFAULT_WIDTH, DEFAULT_HEIGHT);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}

void HDRExposureLabel::SetFixedSize(int width, int height)
{
    setFixedSize(width, height);
}

void HDRExposureLabel::UpdateStyle(bool selected)
{
    // The selected look draws its border m_iBorderWidth pixels wide, the plain look a 1-pixel
    // gradient border; the global engine resolves the STYLE codes.
    const QString sheet =
        selected ? QStringLiteral("QLabel { border-radius: STYLE_BORDERRADIUS; border-style: solid; border-width: "
                                  "%1px; border-color: #STYLE_SELECTCOLOR; background: #STYLE_BACKGROUND; }")
                       .arg(m_iBorderWidth)
                 : QStringLiteral("QLabel { border-radius: STYLE_BORDERRADIUS-2; border-style: solid; border-width: "
                                  "%1px; border-color: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 1, stop: 0 "
                                  "#STYLE_BORDERCOLOR+2, stop: 1 #STYLE_BORDERCOLOR+3); background: "
                                  "#STYLE_BACKGROUND; }")
                       .arg(1);
    setStyleSheet(CStyleSheetEngine::Global().ReplaceStyleSheetCodes(sheet));
}

void HDRExposureLabel::SetChecked(bool checked)
{
    if (!m_bHighlightable)
        return;
    UpdateStyle(checked);
    m_bChecked = checked;
}

void HDRExposureLabel::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    if (m_bIgnoreClicks)
        return;
    const bool wasChecked = m_bChecked;
    emit clicked();
    // An unchecked label becomes checked; a checked one stays checked only with m_bStayChecked,
    // otherwise it is cleared.
    SetChecked((wasChecked && m_bStayChecked) || !wasChecked);
}

void HDRExposureLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLabel::mouseDoubleClickEvent(event);
    // The first click of a double click has already gone through mousePressEvent before this
    // signal.
    emit doubleClicked();
}

void HDRExposureLabel::enterEvent(QEnterEvent *event)
{
    // Both enter and leave signals go out before the base class handles the event.
    emit entered();
    QLabel::enterEvent(event);
}

void HDRExposureLabel::leaveEvent(QEvent *event)
{
    emit left();
    QLabel::leaveEvent(event);
}
