#pragma once
// The program's own mouse cursors, made from pictures in the resources. They
// are plain arrows until Init() (run once by the main window) gives them
// their pictures; every window then sets them by name.

#include <QCursor>

class HDRCursor
{
public:
    // Needs the application object; a picture that cannot be loaded gives the
    // cursor of an empty picture.
    static void Init();

    static QCursor Arrow;
    static QCursor Pipette;
    static QCursor ClosedHand;
    static QCursor OpenHand;
    static QCursor Cross;
    static QCursor Paint;
    static QCursor PaintStamp;
    static QCursor Smooth;
    static QCursor SmoothStamp;
    static QCursor DeGhost;
    static QCursor Clear;
    static QCursor ClearStamp;
    static QCursor DragDirection;

    HDRCursor() = delete;
};
