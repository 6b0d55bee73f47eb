// Program start-up and shutdown, in their fixed order.
#include "app/hdrapplication.h"
#include "app/startup.h"
#include "engine/MP_calc.h"
#include "engine/openclmanager.h"
#include "gui/base/globalstate.h"
#include "gui/base/hdricontheme.h"
#include "gui/main/hdrmainwindow.h"
#include "model/options.h"
#include "platform/filewrite.h"
#include "platform/log.h"
#include "platform/paths.h"

#include <QDir>
#include <QPixmap>
#include <QSplashScreen>
#include <QTimer>

#include <memory>

namespace {

// The splash closes and the window shows this long into the event loop.
constexpr int SPLASH_MS = 2500;
const char *const RULE_LINE = "_____________________________________________________________";

void ShowSplash(QSplashScreen &splash)
{
    splash.setPixmap(QPixmap(PL_ContentsFolder() + QStringLiteral("/images/") + QStringLiteral("varnelo") +
                             QStringLiteral("startup.png")));
    splash.show();
    splash.showMessage(QCoreApplication::translate("SplashScreen", "Initialisiere System") + QStringLiteral("  "),
                       Qt::AlignBottom | Qt::AlignRight, QColor(0, 13, 59, 255));
}

} // namespace

int main(int argc, char *argv[])
{
    // A pipe's reader that goes away (the start-up log's, an export's) must
    // fail that write, not end the program.
    PL_IgnoreBrokenPipes();
    const double startTime = MP_UI_GetActualTime();
    const QString instanceIdentifier = InstanceIdentifier();
    ChooseInstallerSwitchPlatform(argc, argv);
    HDRApplication app(argc, argv, instanceIdentifier);
    // Paths given on the command line arrive as the desktop's file-open events would.
    app.PostFileOpenEvents(QCoreApplication::arguments().mid(1));
    WriteVersionIni();

    if (HandleInstallerSwitch(QCoreApplication::arguments()))
        return 0;

    StartLogging();
    LogProgramIdentity(instanceIdentifier);
    QDir::setCurrent(PL_ApplicationFolder());
    OpenBrowserPageOnFirstStarts();

    COptions::getInstance()->init();
    COptions::getInstance()->InstallTranslators();

    // Before any window asks for an icon.
    HDRIconTheme::Install();
    QSplashScreen splash;
    ShowSplash(splash);
    // A file-open event of the launch is delivered here.
    app.processEvents();

    LogSystemVersion();
    StartEngine();
    SelectCalculationMethods();
    FreeImage_SetOutputMessage(FreeImageErrorHandler);

    const QString startMessage = app.PendingMessage();
    PL_Log("Argc: %d Argv: %s", argc, qPrintable(startMessage));
    auto window = std::make_unique<HDRMainWindow>(-1, startMessage);

    QTimer::singleShot(SPLASH_MS, &splash, &QSplashScreen::close);
    QTimer::singleShot(SPLASH_MS, window.get(), &HDRMainWindow::show);
    PL_Log("%s", RULE_LINE);
    PL_Log("Starting...");
    StopLogging();
    PL_Log("Startup-Time: %d ms", static_cast<int>(MP_UI_CalcTimeDifference(startTime)));

    const int exitCode = app.exec();

    MP_UI_Release();
    COptions::destroy();
    OpenCLManager::destroy();
    CGlobalState::DeleteInstance();
    // The window deletes the series; it needs no engine for that.
    window.reset();
    return exitCode;
}
