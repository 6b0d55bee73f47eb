#pragma once
// The steps of the program's start-up that main runs in its fixed order:
// the family version INI, the installer switch, the start-up log, the
// browser page of the first starts, the system line, the engine in forced
// CPU mode and the FreeImage message handler.

#include <FreeImage.h>
#include <QString>
#include <QStringList>

// "VARNELO_<family>_<version>_C935FDA1".
QString InstanceIdentifier();

// A string as QSettings writes it into an INI file, so that QSettings reads it
// back unchanged.
QByteArray IniStringValue(const QString &value);

// <family folder>/Varnelo Orvanta.ini, with its keys in their fixed order.
QString VersionIniPath();
// False when the file could not be written; the start goes on either way.
bool WriteVersionIni();

// The installer switch shows no window, yet Qt's windowing platform aborts
// the start when it cannot reach a display (none set, or one that names no
// running server): the switch always runs on the offscreen platform. Call
// before the application object exists.
void ChooseInstallerSwitchPlatform(int argc, char **argv);

// "-InitializeAndExit" as the first argument: stores the language of a
// known "-Lang_" second argument in "language.ini" and answers true (main
// then exits with 0); any other first argument answers false.
bool HandleInstallerSwitch(const QStringList &arguments);

// Standard output goes into <user data folder>/startup.log between these
// two; when the file cannot be opened that output is lost.
QString StartupLogPath();
void StartLogging();
void StopLogging();

void LogProgramIdentity(const QString &instanceIdentifier);

// Counts the start under "loaded" in "oem.ini" and opens the page that
// "openbrowserpage" of "link_varnelo.ini" names while the count is at most 2.
// Nothing without a page.
void OpenBrowserPageOnFirstStarts();

void LogSystemVersion();
// The engine with the textures folder and the ideal thread count.
void StartEngine();
// CPU mode with 2^30 bytes; both OpenCL modes get no memory, CPU is forced.
void SelectCalculationMethods();

void FreeImageErrorHandler(FREE_IMAGE_FORMAT fif, const char *message);
