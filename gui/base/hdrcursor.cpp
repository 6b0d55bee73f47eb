#include "gui/base/hdrcursor.h"

#include <QCoreApplication>
#include <QPixmap>


QCursor HDRCursor::Arrow;
QCursor HDRCursor::Pipette;
QCursor HDRCursor::ClosedHand;
QCursor HDRCursor::OpenHand;
QCursor HDRCursor::Cross;
QCursor HDRCursor::Paint;
QCursor HDRCursor::PaintStamp;
QCursor HDRCursor::Smooth;
QCursor HDRCursor::SmoothStamp;
QCursor HDRCursor::DeGhost;
QCursor HDRCursor::Clear;
QCursor HDRCursor::ClearStamp;
QCursor HDRCursor::DragDirection;

namespace {

QCursor *const s_pCursors[] = {
    &HDRCursor::Arrow, &HDRCursor::Pipette, &HDRCursor::ClosedHand, &HDRCursor::OpenHand, &HDRCursor::Cross,
    &HDRCursor::Paint, &HDRCursor::PaintStamp, &HDRCursor::Smooth, &HDRCursor::SmoothStamp, &HDRCursor::DeGhost,
    &HDRCursor::Clear, &HDRCursor::ClearStamp, &HDRCursor::DragDirection,
};

// A cursor made before the application object exists has no shape data yet,
// and one with a shape cannot be made then; so the cursors become arrows as
// soon as the application object is there.
void MakeArrows()
{
    for (QCursor *cursor : s_pCursors)
        *cursor = QCursor(Qt::ArrowCursor);
}

struct SCursorPicture
{
    QCursor *pCursor;
    const char *pszName;
    int iHotX; // -1, -1: the centre of the picture
    int iHotY;
};

} // namespace

Q_COREAPP_STARTUP_FUNCTION(MakeArrows)

void HDRCursor::Init()
{
    const SCursorPicture pictures[] = {
        {&Arrow, "Arrow", 0, 0},
        {&Pipette, "Pipette", 0, 31},
        {&ClosedHand, "ClosedHand", 8, 8},
        {&OpenHand, "OpenHand", 8, 8},
        {&Cross, "Cross", -1, -1},
        {&Paint, "Paint", 0, 0},
        {&PaintStamp, "PaintStamp", 0, 0},
        {&Smooth, "Smooth", 0, 0},
        {&SmoothStamp, "SmoothStamp", 0, 0},
        {&DeGhost, "DeGhost", 0, 0},
        {&Clear, "Clear", 0, 0},
        {&ClearStamp, "ClearStamp", 0, 0},
        {&DragDirection, "DragDirection", 8, 8},
    };
    for (const SCursorPicture &p : pictures) {
        const QPixmap picture(QStringLiteral(":/cursor/Cursor_") + QLatin1String(p.pszName) + QStringLiteral(".png"));
        *p.pCursor = QCursor(picture, p.iHotX, p.iHotY);
    }
}
