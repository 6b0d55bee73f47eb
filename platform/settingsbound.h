#pragma once
// How many bytes an INI file takes before it is written. Every settings file
// is read only within a size limit (settingsfile.h), so a write must never
// leave a file that the next reading refuses: a refused file counts as
// missing, and what the program stored in it is lost.

#include "platform/settingsfile.h"

#include <QSettings>
#include <QString>

#include <memory>

// The bytes Qt's INI writer gives a text value: exact for a text without
// control characters and lone surrogates (its UTF-8 bytes, with escaped
// quotes and backslashes, the quotes around it where Qt puts them and the
// doubled "@" of a text that starts with one), an upper bound for any other
// text.
qint64 PL_IniTextBytes(const QString &text);

// The bytes of the INI file that settings would write now, with every key
// at the top level of settings: exact for keys of letters, digits, "_", "-",
// "." and "/" with texts, numbers and flags that PL_IniTextBytes counts
// exactly; an upper bound for anything else.
qint64 PL_SettingsFileBound(const QSettings &settings);

// PL_WriteSettingsFile for the small settings files whose writer sets a few
// keys of its own and keeps the others there (keys added by hand, or by
// another version). A file the program writes that way must still be read,
// so the keys already there are kept only while, written again, they take
// at most half of limit; otherwise the file starts empty ("Settings file
// emptied: <path>"). The keys the program writes itself take far less than
// the other half in each of these files: flags, numbers, a date, the 72
// counters of "statistic.ini", the window's saved layout, and at most one
// path or program name, which names an existing entry and so has at most
// PATH_MAX bytes (each written as a four-byte escape at worst).
std::unique_ptr<CSettingsFile> PL_WriteSettingsFileWithRoom(const QString &path, qint64 limit = PL_SETTINGS_FILE_LIMIT);
// The same rule for settings about to be written to path: emptied when the
// keys already there would take more than half of limit.
void PL_MakeSettingsRoom(QSettings &settings, const QString &path, qint64 limit);
