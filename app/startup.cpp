/*
 * Carries out the start-up steps in the order main calls them, on state kept in this file.
 * StartLogging swaps std::cout onto a file descriptor and saves the old buffer in consolebuffer;
 * StopLogging puts it back and closes the file. WriteVersionIni builds its INI text by hand from
 * IniStringValue and IniLine. OpenBrowserPageOnFirstStarts reads the page from one INI file and
 * increments a start counter in another. ChooseInstallerSwitchPlatform must run before the
 * application object exists, and HandleInstallerSwitch after it.
 */
#include "app/startup.h"

#include "engine/MP_calc.h"
#include "platform/filewrite.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/productinfo.h"
#include "platform/settingsbound.h"
#include "platform/settingsfile.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QSysInfo>
#include <QThread>
#include <QUrl>

#include <cstdio>
#include <cstring>
#include <ext/stdio_filebuf.h>
#include <fstream>
#include <iostream>
#include <memory>

#include <fcntl.h>

namespace {

const char *const RULE_LINE = "_____________________________________________________________";
// Starts at which the browser page opens.
constexpr unsigned BROWSER_PAGE_STARTS = 2;

// Null whenever std::cout is not redirected, which lets StopLogging return early when there is
// nothing to undo.
std::streambuf *consolebuffer = nullptr;
// The log's stream on a descriptor opened without waiting: a pipe at its
// name that no one reads would hold the start before any window shows.
std::unique_ptr<__gnu_cxx::stdio_filebuf<char>> filestr;
// Where standard output goes when the log could not be opened: a buffer
// that takes nothing.
std::filebuf closedlog;

} // namespace

QByteArray IniStringValue(const QString &value)
{
    // A leading '@' is doubled, so "@foo" is written as "@@foo" and is not read back as a special
    // value.
    const QString text = value.startsWith(QLatin1Char('@')) ? QStringLiteral("@") + value : value;
    QByteArray out;
    bool quote = false;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        // These characters would split or end the value when it is read back, so their presence
        // forces quotes around the whole value.
        if (c == u';' || c == u',' || c == u'=')
            quote = true;
        if (c == u'"' || c == u'\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            out += "\\x" + QByteArray::number(c, 16);
        } else {
            // Every other character is written as its UTF-8 bytes.
            out += QString(ch).toUtf8();
        }
    }
    // Quotes keep leading and trailing spaces, which would otherwise be trimmed; for example "a b
    // " becomes "\"a b \"".
    if (quote || text.startsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char(' ')))
        out = '"' + out + '"';
    return out;
}

namespace {

QByteArray IniLine(const char *key, const QByteArray &value)
{
    return QByteArray(key) + '=' + value + '\n';
}

QString OemIniPath()
{
    return PL_UserDataFolder() + QStringLiteral("/oem.ini");
}

QString LinkIniPath()
{
    return PL_ContentsFolder() + QStringLiteral("/settings/link_varnelo.ini");
}

QString BrowserPage()
{
    // Without the link file there is no page, so the start is not counted.
    if (!QFileInfo::exists(LinkIniPath()))
        return QString();
    const QSettings link(LinkIniPath(), QSettings::IniFormat);
    return link.value(QStringLiteral("openbrowserpage"), QString()).toString();
}

// Writes the count and returns it.
unsigned CountStartWithPage()
{
    const std::unique_ptr<CSettingsFile> oem = PL_WriteSettingsFileWithRoom(OemIniPath());
    // A missing key counts as 0, so the first start stores 1, and the next stores 2.
    const unsigned count = oem->value(QStringLiteral("loaded"), 0u).toUInt() + 1;
    oem->setValue(QStringLiteral("loaded"), count);
    // When the write fails, the incremented count is still returned and logged.
    if (oem->Sync() != QSettings::NoError)
        PL_Log("oem.ini could not be written: %s", qPrintable(OemIniPath()));
    return count;
}

} // namespace

QString InstanceIdentifier()
{
    return QStringLiteral("VARNELO_%1_%2_C935FDA1").arg(PL_PRODUCT_VERSION_FAMILY).arg(PL_PRODUCT_VERSION_VERSION);
}

QString VersionIniPath()
{
    return PL_FamilyFolder() + QLatin1Char('/') + QStringLiteral(PL_PRODUCT_DISPLAY_NAME) + QStringLiteral(".ini");
}

bool WriteVersionIni()
{
    // Written by hand: QSettings would sort the keys, and the family reads them in this order.
    QByteArray text = "[General]\n";
    text += IniLine("Path", IniStringValue(PL_ApplicationFolder()));
    text += IniLine("Display_Name", IniStringValue(QStringLiteral(PL_PRODUCT_DISPLAY_NAME)));
    text += IniLine("Application", IniStringValue(QStringLiteral(PL_PRODUCT_IDENTIFIER)));
    text += IniLine("Version_Family", QByteArray::number(PL_PRODUCT_VERSION_FAMILY));
    text += IniLine("Version_Version", QByteArray::number(PL_PRODUCT_VERSION_VERSION));
    text += IniLine("Version_Major", QByteArray::number(PL_PRODUCT_VERSION_MAJOR));
    text += IniLine("Version_Minor", QByteArray::number(PL_PRODUCT_VERSION_MINOR));
    text += IniLine("Version_Build", QByteArray::number(PL_PRODUCT_VERSION_BUILD));

    const QString path = VersionIniPath();
    // Because of the short-circuit, no write is attempted when the folder cannot be created.
    const bool written = QDir().mkpath(QFileInfo(path).absolutePath()) && PL_WriteSettingsBytes(path, text);
    if (!written)
        PL_Log("Family version file could not be written: %s", qPrintable(path));
    return written;
}

void ChooseInstallerSwitchPlatform(int argc, char **argv)
{
    // Only an exact match in the first argument counts; the switch given in any later position is
    // ignored.
    if (argc < 2 || std::strcmp(argv[1], "-InitializeAndExit") != 0)
        return;
    // The switch draws nothing, so it never needs a display, not even one that is set.
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

bool HandleInstallerSwitch(const QStringList &arguments)
{
    if (arguments.size() < 2 || arguments.at(1) != QLatin1String("-InitializeAndExit"))
        return false;
    static const struct
    {
        const char *argument;
        const char *locale;
    } languages[] = {{"-Lang_DE", "de_DE"}, {"-Lang_EN", "en_GB"}, {"-Lang_FR", "fr_FR"}};
    // A bare switch writes no language file but still ends the program.
    if (arguments.size() < 3)
        return true;
    // An unknown language argument matches no entry, so nothing is written and the switch still
    // answers true.
    for (const auto &language : languages) {
        if (arguments.at(2) != QLatin1String(language.argument))
            continue;
        const QString path = PL_UserDataFolder() + QStringLiteral("/language.ini");
        const std::unique_ptr<CSettingsFile> ini = PL_WriteSettingsFileWithRoom(path);
        ini->setValue(QStringLiteral("locale"), QLatin1String(language.locale));
        if (ini->Sync() != QSettings::NoError)
            std::fprintf(stderr, "language.ini could not be written: %s\n", qPrintable(path));
    }
    return true;
}

QString StartupLogPath()
{
    return PL_UserDataFolder() + QStringLiteral("/startup.log");
}

void StartLogging()
{
    consolebuffer = std::cout.rdbuf();
    // O_TRUNC empties the log on every start, so it only ever holds the current start.
    const int fd = PL_OpenForWriting(StartupLogPath(), O_CREAT | O_TRUNC);
    if (fd >= 0)
        filestr = std::make_unique<__gnu_cxx::stdio_filebuf<char>>(fd, std::ios::out);
    // With no descriptor, writes go to an unopened filebuf, so each one fails and sets the error
    // state of std::cout instead of printing.
    std::cout.rdbuf(filestr ? static_cast<std::streambuf *>(filestr.get()) : &closedlog);
}

void StopLogging()
{
    // Makes a second call, or a call without StartLogging, do nothing.
    if (!consolebuffer)
        return;
    // Also clears the stream's error state of a log that could not be opened.
    std::cout.rdbuf(consolebuffer);
    consolebuffer = nullptr;
    // Flushes and closes the descriptor.
    filestr.reset();
}

void LogProgramIdentity(const QString &instanceIdentifier)
{
    PL_Log("Programm-ID: %s", qPrintable(instanceIdentifier));
    PL_Log("Programm-Version: %d.%d.%d", PL_PRODUCT_VERSION_MAJOR, PL_PRODUCT_VERSION_MINOR, PL_PRODUCT_VERSION_BUILD);
}

void OpenBrowserPageOnFirstStarts()
{
    const QString page = BrowserPage();
    if (page.isEmpty())
        return;
    // The count keeps rising after the page has stopped opening.
    if (CountStartWithPage() <= BROWSER_PAGE_STARTS)
        QDesktopServices::openUrl(QUrl(page));
}

void LogSystemVersion()
{
    PL_Log("%s (64-Bit)", qPrintable(QSysInfo::prettyProductName()));
    PL_Log("QSysInfo::kernelVersion: %s", qPrintable(QSysInfo::kernelVersion()));
}

void StartEngine()
{
    // The local 8-bit copy stays alive across the call, so the pointer passed to the engine
    // remains valid.
    const QByteArray textures = (PL_ContentsFolder() + QStringLiteral("/textures/")).toLocal8Bit();
    MP_UI_Init(textures.constData(), QThread::idealThreadCount());
    PL_Log("Setting IdealThreadCount: %d", MP_UI_GetIdealThreadCount());
}

void SelectCalculationMethods()
{
    PL_Log("%s", RULE_LINE);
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
    PL_Log("%s", RULE_LINE);
    PL_Log("OpenCL initialisation finished");
}

void FreeImageErrorHandler(FREE_IMAGE_FORMAT fif, const char *message)
{
    // The process's standard output, not the start-up log's stream.
    std::printf("\n*** ");
    // An unknown format, or one without a name, leaves out the format line.
    const char *format = fif != FIF_UNKNOWN ? FreeImage_GetFormatFromFIF(fif) : nullptr;
    if (format)
        std::printf("%s Format\n", format);
    // A null message prints an empty line.
    std::printf("%s\n", message ? message : "");
    std::printf(" ***\n");
    std::fflush(stdout);
}
