// Settings files judged before they are opened.

#include "platform/settingsfile.h"

#include "platform/log.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace {

enum class EEntry
{
    Missing,
    Refused,
    Readable
};

// Looked at without opening it: opening a pipe for reading waits for a writer.
EEntry Judge(const QString &path, qint64 limit)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return EEntry::Missing;
    return S_ISREG(info.st_mode) && info.st_size <= limit ? EEntry::Readable : EEntry::Refused;
}

} // namespace

bool PL_IsReadableSettingsFile(const QString &path, qint64 limit)
{
    const EEntry entry = Judge(path, limit);
    if (entry == EEntry::Refused)
        PL_Log("Settings file not read: %s", qPrintable(path));
    return entry == EEntry::Readable;
}

std::unique_ptr<QSettings> PL_ReadSettingsFile(const QString &path, qint64 limit)
{
    if (!PL_IsReadableSettingsFile(path, limit))
        return nullptr;
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

std::unique_ptr<QSettings> PL_WriteSettingsFile(const QString &path, qint64 limit)
{
    if (Judge(path, limit) == EEntry::Refused) {
        if (!QFile::remove(path)) {
            PL_Log("Settings file not replaced: %s", qPrintable(path));
            // Settings without a file: nothing to read, and a sync that fails.
            return std::make_unique<QSettings>(QString(), QSettings::IniFormat);
        }
        PL_Log("Settings file replaced: %s", qPrintable(path));
    }
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

QStringList PL_ListSettingsFiles(const QString &folder, const QStringList &patterns, qint64 limit)
{
    const QDir dir(folder);
    QStringList names;
    // With the system entries, so that a pipe of a matching name is reported too.
    for (const QString &name : dir.entryList(patterns, QDir::Files | QDir::System, QDir::Name))
        if (PL_IsReadableSettingsFile(dir.filePath(name), limit))
            names << name;
    return names;
}
