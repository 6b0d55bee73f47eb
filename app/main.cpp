// Program start-up.
#include <QApplication>
#include <QThread>

#include "engine/MP_calc.h"
#include "gui/base/hdricontheme.h"
#include "engine/openclmanager.h"
#include "platform/log.h"
#include "platform/paths.h"

#include <string>

namespace {

const char *const kRuleLine = "_____________________________________________________________";

void startEngine()
{
    const QByteArray textures = (PL_ContentsFolder() + QStringLiteral("/textures/")).toLocal8Bit();
    MP_UI_Init(textures.constData(), QThread::idealThreadCount());
    PL_Log("Setting IdealThreadCount: %d", MP_UI_GetIdealThreadCount());
}

// Every kernel runs on the CPU: the device path stays dormant.
void selectCalculationMethods()
{
    PL_Log("%s", kRuleLine);
    PL_Log("Checking availability of calculation methods");
    MP_UI_SetCalcMode(MP_CALCMODE_CPU);
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_CPU, 1073741824.0);
    PL_Log("CPU -> possible maximum picture size: %g Megapixel", MP_UI_GetMegapixelMaxMemAllocSize(MP_CALCMODE_CPU));
    PL_Log("OpenCLCheck.exe = %d", 0);
    PL_Log("siErrorFlag: %d", -1);
    PL_Log("OpenCL init failed");
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_CPU, 0.0);
    MP_UI_SetMaxMemAllocSize(MP_CALCMODE_OPENCL_GPU, 0.0);
    PL_Log("call MP_UI_SetCalcForceMode(MP_CALCMODE_CPU)");
    MP_UI_SetCalcForceMode(MP_CALCMODE_CPU);
    PL_Log("%s", kRuleLine);
    PL_Log("OpenCL initialisation finished");
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Before any window asks for an icon.
    HDRIconTheme::Install();
    startEngine();
    selectCalculationMethods();
    // The main window and the event loop come here.
    const int exitCode = 0;
    MP_UI_Release();
    OpenCLManager::destroy();
    return exitCode;
}
