// A project save under temporary names, committed in one rename.
//
// The folders beside the data folder D ("x.varnelodata"):
//   .x.varnelodata.saving  the staging folder while the save writes;
//   .x.varnelodata.commit  the staging folder once every write succeeded;
//   .x.varnelodata.old     the old data folder while the new one moves in.
// The new project file travels inside them as ".varneloProject.pending" and
// takes the project file's place last. Every step is a rename, so a state
// left by a kill tells how far the save came.

#include "model/projectsave.h"

#include "platform/filewrite.h"
#include "platform/log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include <sys/stat.h>

namespace {

const char *const PENDING_PROJECT = ".varneloProject.pending";

std::function<void(CProjectSave::EStep, const QString &)> s_StepSeam;

QString sibling(const QString &dataFolder, const char *suffix)
{
    const QFileInfo info(dataFolder);
    return info.path() + QStringLiteral("/.") + info.fileName() + QLatin1String(suffix);
}

QString stagingFolder(const QString &dataFolder)
{
    return sibling(dataFolder, ".saving");
}

QString committedFolder(const QString &dataFolder)
{
    return sibling(dataFolder, ".commit");
}

QString oldFolder(const QString &dataFolder)
{
    return sibling(dataFolder, ".old");
}

QString parentOf(const QString &path)
{
    return QFileInfo(path).path();
}

bool present(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The entry's own kind, a link not followed: a link is neither.
bool isRealFolder(const QString &path)
{
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isRegularFile(const QString &path)
{
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

// The entry itself, a link not followed; false when there is none.
bool entryOf(const QString &path, struct stat &info)
{
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

bool sameEntry(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void runStepSeam(CProjectSave::EStep step, const QString &folder)
{
    if (s_StepSeam)
        s_StepSeam(step, folder);
}

// A folder with everything in it, or a file or link; true when it is gone.
bool removeEntry(const QString &path)
{
    const QFileInfo info(path);
    if (!present(path))
        return true;
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

// rename(2): atomic, and replacing a file of the target's name.
bool renameEntry(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// An entry under a save's own name that no save made (a link, say) goes as
// itself, never followed.
void removeForeign(const QString &path)
{
    PL_Log("Project recovery: removed %s, which no save made", qPrintable(path));
    removeEntry(path);
}

// The folder's entries at target (a new folder): regular files linked,
// real folders made alike. A link would lead the save's writes to the file
// it points to, and a pipe or device would be written in place, so anything
// else stays out of the new project.
bool mirror(const QString &from, const QString &to)
{
    if (!QDir().mkdir(to))
        return false;
    const QStringList names =
        QDir(from).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QString source = from + QLatin1Char('/') + name;
        const QString target = to + QLatin1Char('/') + name;
        bool made = true;
        if (isRealFolder(source))
            made = mirror(source, target);
        else if (isRegularFile(source))
            made = PL_LinkOrCopyFile(source, target);
        else
            PL_Log("Project save: left out %s, which is no regular file or folder", qPrintable(source));
        if (!made)
            return false;
    }
    return true;
}

} // namespace

CProjectSave::CProjectSave(const QString &projectPath, const QString &dataFolder)
    : m_strProjectPath(projectPath), m_strDataFolder(dataFolder)
{
}

CProjectSave::~CProjectSave()
{
    if (m_bBegun && !m_bCommitted)
        removeEntry(stagingFolder(m_strDataFolder));
}

bool CProjectSave::Recover(const QString &projectPath, const QString &dataFolder)
{
    // Never committed: the old project is whole beside it.
    removeEntry(stagingFolder(dataFolder));
    const QString committed = committedFolder(dataFolder);
    const QString old = oldFolder(dataFolder);
    bool bInPlace = true;
    // Only a real folder beside the data folder is a committed save; a link
    // there would put another folder in the data folder's place.
    if (present(committed) && !isRealFolder(committed))
        removeForeign(committed);
    if (present(committed)) {
        // The old data folder steps aside (unless it already did), then the
        // committed one takes its name.
        if (present(dataFolder))
            bInPlace = removeEntry(old) && renameEntry(dataFolder, old);
        bInPlace = bInPlace && renameEntry(committed, dataFolder);
        PL_SyncFolder(parentOf(dataFolder));
    }
    // The pending project file is this project's only inside its own data
    // folder: through a linked one it would be another project's.
    const QString pending = dataFolder + QLatin1Char('/') + QLatin1String(PENDING_PROJECT);
    if (bInPlace && isRealFolder(dataFolder) && present(pending)) {
        if (isRegularFile(pending))
            bInPlace = renameEntry(pending, projectPath);
        else
            removeForeign(pending);
        PL_SyncFolder(parentOf(projectPath));
    }
    if (bInPlace)
        removeEntry(old);
    return bInPlace;
}

bool CProjectSave::Begin()
{
    if (!Recover(m_strProjectPath, m_strDataFolder))
        return false;
    const QString staging = stagingFolder(m_strDataFolder);
    // A data folder that is a link is no folder of this project: the save
    // starts empty and the link steps aside at the commit.
    const bool bMade = isRealFolder(m_strDataFolder) ? mirror(m_strDataFolder, staging) : QDir().mkdir(staging);
    struct stat folder = {};
    if (!bMade || !entryOf(staging, folder)) {
        removeEntry(staging);
        return false;
    }
    m_iFolderDevice = folder.st_dev;
    m_iFolderInode = folder.st_ino;
    m_bBegun = true;
    runStepSeam(EStep::Begun, staging);
    return true;
}

QString CProjectSave::Folder() const
{
    return stagingFolder(m_strDataFolder);
}

QString CProjectSave::ProjectFile() const
{
    return Folder() + QLatin1Char('/') + QLatin1String(PENDING_PROJECT);
}

bool CProjectSave::Commit()
{
    if (!m_bBegun || m_bCommitted)
        return false;
    runStepSeam(EStep::Committing, Folder());
    // Judged as entries, never followed: renamed into the project's place, a
    // link would be dropped as foreign and the old project file stay.
    struct stat folder = {};
    struct stat pending = {};
    if (!entryOf(Folder(), folder) || !S_ISDIR(folder.st_mode) || folder.st_dev != m_iFolderDevice
        || folder.st_ino != m_iFolderInode || !entryOf(ProjectFile(), pending) || !S_ISREG(pending.st_mode)
        || pending.st_nlink != 1) {
        PL_Log("Project save: %s is not the project file this save wrote", qPrintable(ProjectFile()));
        return false;
    }
    PL_SyncFolder(Folder());
    if (!renameEntry(Folder(), committedFolder(m_strDataFolder)))
        return false;
    m_bCommitted = true;
    PL_SyncFolder(parentOf(m_strDataFolder));
    // The project is saved only when the files it judged are in place.
    struct stat data = {};
    struct stat project = {};
    return Recover(m_strProjectPath, m_strDataFolder) && entryOf(m_strDataFolder, data) && sameEntry(data, folder)
           && entryOf(m_strProjectPath, project) && sameEntry(project, pending);
}

void CProjectSave::SetStepSeam(std::function<void(EStep, const QString &)> seam)
{
    s_StepSeam = std::move(seam);
}
