#include "platform/undofolder.h"

#include "platform/log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>

#include <cerrno>
#include <sys/stat.h>

namespace {

// More copies than anyone runs at once.
constexpr int MAX_COPIES = 1000;
const char *const COPY_FOLDER_PREFIX = "undo-copy";
const char *const USER_PLACE_LOCK = "undo.lock";
const char *const LOCK_SUFFIX = ".lock";
// QLockFile reads a lock in its way to tell whether it is stale, and takes
// "<lock>.rmlock" to remove a stale one.
const char *const STALE_REMOVAL_SUFFIX = ".rmlock";
// Far above the five short lines QLockFile writes into a lock.
constexpr qint64 LOCK_FILE_LIMIT = 4096;

QByteArray Native(const QString &path)
{
    return QFile::encodeName(path);
}

// Nothing at path, or a regular file of a lock's size. Anything else (a
// pipe, which would hold the reading of the lock, a folder, a link) is no
// lock of a copy: its place counts as taken and the entry stays untouched.
bool MayBeLock(const QString &path)
{
    struct stat info = {};
    if (::lstat(Native(path).constData(), &info) != 0)
        return errno == ENOENT;
    return S_ISREG(info.st_mode) && info.st_size <= LOCK_FILE_LIMIT;
}

// A real folder at path, never a link to one.
bool IsRealFolder(const QString &path)
{
    struct stat info = {};
    return ::lstat(Native(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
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

QString CopyFolderName(int n)
{
    return QLatin1String(COPY_FOLDER_PREFIX) + QString::number(n);
}

} // namespace

CUndoFolderClaim::CUndoFolderClaim(const QString &userFolder)
    : m_sUserFolder(QDir::cleanPath(userFolder))
    , m_sLockFolder(LockFolder(m_sUserFolder))
{
    Claim();
}

CUndoFolderClaim::~CUndoFolderClaim()
{
    // Removed while the lock is held: no other copy takes the folder meanwhile.
    if (IsOwnFolder())
        QDir(m_sFolder).removeRecursively();
    m_pLock.reset();
}

QString CUndoFolderClaim::LockFolder(const QString &userFolder)
{
    const QFileInfo user(QDir::cleanPath(userFolder));
    return user.path() + QStringLiteral("/.") + user.fileName() + QStringLiteral(".locks");
}

bool CUndoFolderClaim::IsCopyFolderName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("\\A%1[0-9]+\\z").arg(QLatin1String(COPY_FOLDER_PREFIX)));
    return pattern.match(name).hasMatch();
}

bool CUndoFolderClaim::Claim()
{
    if (IsHeld())
        return true;
    m_sRefusedPath.clear();
    QDir().mkpath(m_sUserFolder);
    if (!QDir().mkpath(m_sLockFolder)) {
        m_sRefusedPath = m_sLockFolder;
    } else {
        switch (TakeLock(QLatin1String(USER_PLACE_LOCK), m_pLock)) {
        case ELock::Held:
            m_sFolder = m_sUserFolder;
            break;
        case ELock::Taken:
            ClaimOwnFolder();
            break;
        case ELock::Refused:
            m_sRefusedPath = m_sLockFolder + QLatin1Char('/') + QLatin1String(USER_PLACE_LOCK);
            break;
        }
    }
    if (!IsHeld())
        PL_Log("Undo points: no place of this copy's own, %s not made", qPrintable(m_sRefusedPath));
    RemoveFoldersOfEndedCopies();
    return IsHeld();
}

CUndoFolderClaim::ELock CUndoFolderClaim::TakeLock(const QString &name, std::unique_ptr<QLockFile> &lock) const
{
    const QString path = m_sLockFolder + QLatin1Char('/') + name;
    if (!MayBeLock(path) || !MayBeLock(path + QLatin1String(STALE_REMOVAL_SUFFIX)))
        return ELock::Taken;
    auto candidate = std::make_unique<QLockFile>(path);
    // A running copy holds its lock for as long as it runs; only the lock of
    // a process that has ended counts as stale.
    candidate->setStaleLockTime(0);
    if (candidate->tryLock(0)) {
        lock = std::move(candidate);
        return ELock::Held;
    }
    return candidate->error() == QLockFile::LockFailedError ? ELock::Taken : ELock::Refused;
}

bool CUndoFolderClaim::ClaimOwnFolder()
{
    // The second running copy is copy 2.
    for (int n = 2; n < MAX_COPIES; ++n) {
        const QString path = m_sUserFolder + QLatin1Char('/') + CopyFolderName(n);
        std::unique_ptr<QLockFile> lock;
        const ELock taken = TakeLock(CopyFolderName(n) + QLatin1String(LOCK_SUFFIX), lock);
        if (taken == ELock::Taken)
            continue;
        if (taken == ELock::Refused) {
            m_sRefusedPath = path;
            return false;
        }
        // Made or taken over under the lock: a sweeping copy removes a folder
        // only under its lock too.
        const bool bMade = ::mkdir(Native(path).constData(), 0777) == 0;
        if (!bMade && errno != EEXIST) {
            m_sRefusedPath = path;
            return false;
        }
        // A link or a file under a copy's name is no copy's folder.
        if (!IsRealFolder(path))
            continue;
        // A killed copy's folder that no start has removed yet.
        if (!bMade)
            RemoveContents(path);
        m_pLock = std::move(lock);
        m_sFolder = path;
        return true;
    }
    m_sRefusedPath = m_sUserFolder + QLatin1Char('/') + CopyFolderName(MAX_COPIES);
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
        std::unique_ptr<QLockFile> lock;
        if (TakeLock(name + QLatin1String(LOCK_SUFFIX), lock) != ELock::Held || !IsRealFolder(path))
            continue;
        PL_Log("Undo points of a copy that no longer runs removed: %s", qPrintable(path));
        QDir(path).removeRecursively();
    }
}
