/*
 * Each query is answered by its test hook when one is set, otherwise by the engine clock or the
 * primary screen. With no primary screen, the geometry is an empty rectangle.
 */
#include "gui/windows/hdrviewerseams.h"

#include "engine/MP_calc.h"

#include <QGuiApplication>
#include <QScreen>

std::function<double()> HDRViewerSeams::s_Clock;
std::function<QRect()> HDRViewerSeams::s_Screen;

double HDRViewerSeams::Now()
{
    return s_Clock ? s_Clock() : MP_UI_GetActualTime();
}

QRect HDRViewerSeams::ScreenGeometry()
{
    if (s_Screen)
        return s_Screen();
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}
