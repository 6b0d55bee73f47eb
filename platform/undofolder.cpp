#include "platform/undofolder.h"

#include "platform/log.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// More copies than anyone runs at once; beyond it the user data folder is shared.
constexpr int MAX_COPIES = 1000;
const char *const COPY_FOLDER_PREFIX = "undo-copy";

QByteArray Native(const QString &path)
{
    return QFile::encodeName(path);
}

// The folder opened and locked for this copy alone; -1 when another copy
// holds it or it is no folder. A link is never followed.
int LockFolder(const QString &path, bool followLink)
{
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW);
    const int fd = ::open(Native(path).constData(), flags);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether the locked descriptor is still the folder at path: a copy that
// removed the folder meanwhile leaves the lock on a folder that is gone.
bool IsFolderAt(int fd, const QString &path)
{
    struct stat locked = {};
    struct stat named = {};
    return ::fstat(fd, &locked) == 0 && ::lstat(Native(path).constData(), &named) == 0 && S_ISDIR(named.st_mode) &&
           locked.st_dev == named.st_dev && locked.st_ino == named.st_ino;
}

// Everything inside the folder, links as links; the folder stays.
void RemoveContents(const QString &path)
{
    const QFileInfoList entries =
        QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(entry.absoluteFilePath());
    }
}

} // namespace

CUndoFolderClaim::CUndoFolderClaim(const QString &userFolder)
    : m_sUserFolder(QDir::cleanPath(userFolder))
    , m_sFolder(m_sUserFolder)
{
    QDir().mkpath(m_sUserFolder);
    if (!ClaimUserFolder() && !ClaimOwnFolder())
        PL_Log("Undo points: no folder of this copy's own in %s", qPrintable(m_sUserFolder));
    RemoveFoldersOfEndedCopies();
}

CUndoFolderClaim::~CUndoFolderClaim()
{
    // Removed while the lock is held: no other copy takes the folder meanwhile.
    if (IsOwnFolder() && m_iLock >= 0)
        QDir(m_sFolder).removeRecursively();
    if (m_iLock >= 0)
        ::close(m_iLock);
}

bool CUndoFolderClaim::IsCopyFolderName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("\\A%1[0-9]+\\z").arg(QLatin1String(COPY_FOLDER_PREFIX)));
    return pattern.match(name).hasMatch();
}

bool CUndoFolderClaim::ClaimUserFolder()
{
    // The user data folder may be a link the user made: it is followed.
    m_iLock = LockFolder(m_sUserFolder, true);
    return m_iLock >= 0;
}

bool CUndoFolderClaim::ClaimOwnFolder()
{
    // The second running copy is copy 2.
    int retries = 0;
    for (int n = 2; n < MAX_COPIES; ++n) {
        const QString path = m_sUserFolder + QLatin1Char('/') + QLatin1String(COPY_FOLDER_PREFIX) + QString::number(n);
        const bool bMade = ::mkdir(Native(path).constData(), 0777) == 0;
        if (!bMade && errno != EEXIST)
            return false;
        const int fd = LockFolder(path, false);
        if (fd < 0)
            continue;
        if (!IsFolderAt(fd, path)) {
            // Removed by a later start between the folder's making and its
            // lock: that number is tried again, a few times.
            ::close(fd);
            if (++retries < 3)
                --n;
            continue;
        }
        // A killed copy's folder that no start has removed yet.
        if (!bMade)
            RemoveContents(path);
        m_iLock = fd;
        m_sFolder = path;
        return true;
    }
    return false;
}

void CUndoFolderClaim::RemoveFoldersOfEndedCopies() const
{
    const QStringList names = QDir(m_sUserFolder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QString path = m_sUserFolder + QLatin1Char('/') + name;
        if (!IsCopyFolderName(name) || path == m_sFolder)
            continue;
        // A running copy holds its folder's lock; a link is no copy's folder.
        const int fd = LockFolder(path, false);
        if (fd < 0)
            continue;
        if (IsFolderAt(fd, path)) {
            PL_Log("Undo points of a copy that no longer runs removed: %s", qPrintable(path));
            QDir(path).removeRecursively();
        }
        ::close(fd);
    }
}
