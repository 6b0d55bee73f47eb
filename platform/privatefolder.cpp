/*
 * Finds a folder only the current user owns, trying the temporary folder, then $XDG_RUNTIME_DIR,
 * then the user data folder. Each candidate is created with mode 0700 when missing and accepted
 * only after lstat shows an owned directory.
 */
#include "platform/privatefolder.h"

#include "platform/log.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t PRIVATE_MODE = 0700;

bool IsOwnedDirectory(const QByteArray &path)
{
    struct stat info = {};
    // lstat does not follow links, so a link in the folder's place is rejected.
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
}

} // namespace

bool PL_IsOwnedFolder(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), PRIVATE_MODE) != 0 && errno != EEXIST)
        return false;
    return IsOwnedDirectory(native);
}

QString PL_PrivateFolder(const QString &name)
{
    QStringList parents{PL_TempFolder()};
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        parents << runtime;
    parents << PL_UserDataFolder();
    for (const QString &parent : parents) {
        const QString folder = QDir::cleanPath(parent + QLatin1Char('/') + name);
        // Only the user data folder is created when missing.
        if (parent == PL_UserDataFolder())
            QDir().mkpath(parent);
        if (PL_IsOwnedFolder(folder))
            return folder + QLatin1Char('/');
        PL_Log("Not a private folder of this user: %s", qPrintable(folder));
    }
    return QString();
}
