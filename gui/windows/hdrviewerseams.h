#pragma once
// The clock and the screen the viewer windows measure and size themselves
// by, replaceable in tests. Without an answer set, the engine's wall clock
// (milliseconds) and the primary screen's geometry are used.

#include <QRect>

#include <functional>

class HDRViewerSeams
{
public:
    static double Now();
    static QRect ScreenGeometry();

    static std::function<double()> s_Clock;
    static std::function<QRect()> s_Screen;
};
