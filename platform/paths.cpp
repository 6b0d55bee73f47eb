/*
 * Answers where the program's files live: the executable's folder comes from the /proc/self/exe
 * link, the Contents folder is its parent unless overridden, and the user folders are built on
 * HOME, read on every call. The override is the only shared state and is guarded by a mutex.
 */
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex s_pathMutex;
QString s_contentsOverride;

// Works without a QCoreApplication, so engine code and tools can ask too.
QString executableFolder()
{
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    const QString target = exe.symLinkTarget();
    // An empty target means the link could not be read, so the current folder is used.
    if (!target.isEmpty())
        return QFileInfo(target).absolutePath();
    return QDir::currentPath();
}
} // namespace

QString PL_ApplicationFolder()
{
    return executableFolder();
}

QString PL_ContentsFolder()
{
    {
        // The lock is released before the /proc lookup, which touches no shared state.
        QMutexLocker lock(&s_pathMutex);
        if (!s_contentsOverride.isEmpty())
            return s_contentsOverride;
    }
    return QDir::cleanPath(executableFolder() + QStringLiteral("/.."));
}

void PL_SetContentsFolder(const QString &path)
{
    QMutexLocker lock(&s_pathMutex);
    s_contentsOverride = path.isEmpty() ? QString() : QDir::cleanPath(path);
}

QString PL_HomeFolder()
{
    // Read the environment every time: tests move HOME to a temporary folder.
    const QByteArray home = qgetenv("HOME");
    // An unset or empty HOME falls back to Qt's own home folder.
    return home.isEmpty() ? QDir::homePath() : QDir::cleanPath(QString::fromLocal8Bit(home));
}

QString PL_UserDataFolder()
{
    return PL_HomeFolder() + QStringLiteral("/Varnelo Orvanta");
}

QString PL_FamilyFolder()
{
    return PL_HomeFolder() + QStringLiteral("/Quendra Series");
}

QString PL_TempFolder()
{
    return QDir::cleanPath(QDir::tempPath());
}
