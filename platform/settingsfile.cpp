// Settings files judged before they are opened.

#include "platform/settingsfile.h"

#include "platform/filewrite.h"
#include "platform/log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class EEntry
{
    Missing,
    Refused,
    Readable
};

// How long a write waits for a lock another writer holds: a write of a small
// INI file holds it for milliseconds.
constexpr int LOCK_WAIT_MS = 1000;
// Far above the five short lines QLockFile writes into a lock (process
// number, program, host, machine and boot), which it reads a line at a time.
constexpr qint64 LOCK_FILE_LIMIT = 4096;

// Looked at without opening it: opening a pipe for reading waits for a writer.
// A lock entry's link is judged as itself, never followed.
EEntry Judge(const QString &path, qint64 limit, bool bFollowLink = true)
{
    struct stat info = {};
    const QByteArray name = QFile::encodeName(path);
    if ((bFollowLink ? ::stat(name.constData(), &info) : ::lstat(name.constData(), &info)) != 0)
        return EEntry::Missing;
    return S_ISREG(info.st_mode) && info.st_size <= limit ? EEntry::Readable : EEntry::Refused;
}

// An entry at path that is not read goes as a name ("Settings file
// replaced"), so a write leaves a regular file in its place; false (logged)
// when it cannot go.
bool ClearRefusedEntry(const QString &path, qint64 limit)
{
    if (Judge(path, limit) != EEntry::Refused)
        return true;
    if (!QFile::remove(path)) {
        PL_Log("Settings file not replaced: %s", qPrintable(path));
        return false;
    }
    PL_Log("Settings file replaced: %s", qPrintable(path));
    return true;
}

// What a regular file at path (never a link, a pipe or a file over the
// limit) holds, into fd; true also when there is no such file.
bool CopyReadableFile(const QString &path, qint64 limit, int fd)
{
    const int source = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (source < 0)
        return true;
    struct stat info = {};
    bool copied = true;
    if (::fstat(source, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= limit) {
        QFile in;
        QFile out;
        copied = in.open(source, QIODevice::ReadOnly) && out.open(fd, QIODevice::WriteOnly);
        const QByteArray bytes = copied ? in.readAll() : QByteArray();
        copied = copied && out.write(bytes) == bytes.size() && out.flush();
    } else {
        PL_Log("Settings file not read: %s", qPrintable(path));
    }
    ::close(source);
    return copied;
}

// Takes the entry away as a name: a link alone, a folder only when empty.
bool RemoveEntry(const QString &path)
{
    const bool removed = QFile::remove(path) || QDir().rmdir(path);
    PL_Log(removed ? "Settings file replaced: %s" : "Settings file not replaced: %s", qPrintable(path));
    return removed;
}

// QSettings takes "<file>.lock" before a write and waits for it without end.
// QLockFile reads a lock that is there to tell whether it is stale, and takes
// "<lock>.rmlock" to remove a stale one: a pipe holds it in open, a huge
// file fills the memory, and a folder or a link is never removed. So each
// such entry that is not a regular file of a lock's size goes; one that
// cannot go gives the write up.
bool ClearLockEntries(const QString &path)
{
    // Ends at the first missing name, at the latest when the name grows too long.
    for (QString entry = path + QStringLiteral(".lock");; entry += QStringLiteral(".rmlock")) {
        const EEntry judged = Judge(entry, LOCK_FILE_LIMIT, false);
        if (judged == EEntry::Missing)
            return true;
        if (judged == EEntry::Refused)
            return RemoveEntry(entry);
    }
}

// Whether the write can take the lock within the wait. A lock left by an
// ended process goes at once; one held by a live writer is waited for; one
// that cannot be created at all (a read-only or missing folder) is left to
// QSettings, which fails at once on it or creates the folder first.
bool LockFree(const QString &path)
{
    QLockFile lock(path + QStringLiteral(".lock"));
    if (lock.tryLock(LOCK_WAIT_MS) || lock.error() != QLockFile::LockFailedError)
        return true;
    PL_Log("Settings file not written, locked: %s", qPrintable(path + QStringLiteral(".lock")));
    return false;
}

// Settings that hold what the readable file at path holds (if any) and never
// write. They are given the root folder as their file, which no INI reader or
// writer can open, so a sync fails at once, before it would take a lock
// (settings without a file name would take ".lock" in the working folder).
std::unique_ptr<CSettingsFile> Unwritable(const QString &path = QString(), qint64 limit = PL_SETTINGS_FILE_LIMIT)
{
    auto settings = std::make_unique<CSettingsFile>(QDir::rootPath());
    if (!path.isEmpty() && Judge(path, limit) == EEntry::Readable) {
        const QSettings stored(path, QSettings::IniFormat);
        for (const QString &key : stored.allKeys())
            settings->setValue(key, stored.value(key));
    }
    return settings;
}

// The file QSaveFile replaces when QSettings writes path: the end of a chain
// of links (not one that loops), else path itself.
QString ReplacedFile(const QString &path)
{
    QFileInfo info(path);
    int depth = 128;
    while (--depth && info.isSymLink())
        info.setFile(info.symLinkTarget());
    return depth > 0 ? info.filePath() : path;
}

// A second name of the regular file path beside it (a copy where the file
// system has no links); empty when none could be made.
QString KeepBeside(const QString &path)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString kept = PL_NameBeside(path);
        struct stat taken = {};
        if (::lstat(QFile::encodeName(kept).constData(), &taken) == 0)
            continue;
        return PL_LinkOrCopyFile(path, kept) ? kept : QString();
    }
    return QString();
}

// Whether bytes are a whole INI file of keys keys as QSettings writes it:
// a line for each key and each section, each ending in a line feed (a value
// keeps its line feeds escaped), and a key's line never starts with "[". A
// write cut short leaves the start of such a file, which lacks its last line
// feed or whole lines, and the file's last line is always a key's.
bool IsWholeIniFile(const QByteArray &bytes, qsizetype keys)
{
    if (bytes.isEmpty())
        return keys == 0;
    if (!bytes.endsWith('\n'))
        return false;
    qsizetype keyLines = 0;
    for (qsizetype start = 0; start < bytes.size();) {
        const qsizetype found = bytes.indexOf('\n', start);
        const qsizetype end = found < 0 ? bytes.size() : found;
        if (end > start && bytes.at(start) != '[')
            ++keyLines;
        start = end + 1;
    }
    return keyLines == keys;
}

// What the regular file written at path holds, if it is still the entry
// written (info).
bool ReadWritten(const QString &path, const struct stat &info, QByteArray &bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat opened = {};
    QFile file;
    const bool read = ::fstat(fd, &opened) == 0 && opened.st_dev == info.st_dev && opened.st_ino == info.st_ino
                      && file.open(fd, QIODevice::ReadOnly);
    if (read)
        bytes = file.readAll();
    ::close(fd);
    return read && file.error() == QFileDevice::NoError;
}

// After a cut write: the file kept beside path goes back to its name, or a
// cut file that replaced nothing goes. A file that could not be kept is lost
// with its cut successor.
void TakeBack(const QString &path, const QString &kept)
{
    const QByteArray name = QFile::encodeName(path);
    const bool restored = !kept.isEmpty() && std::rename(QFile::encodeName(kept).constData(), name.constData()) == 0;
    if (!restored)
        ::unlink(name.constData());
}

} // namespace

CSettingsFile::CSettingsFile(const QString &path)
    : QSettings(path, QSettings::IniFormat)
{
}

CSettingsFile::~CSettingsFile()
{
    // Before QSettings' own destructor, which would write unchecked.
    Sync();
}

QSettings::Status CSettingsFile::Sync()
{
    const QString path = ReplacedFile(fileName());
    const QByteArray name = QFile::encodeName(path);
    struct stat before = {};
    const bool existed = ::lstat(name.constData(), &before) == 0 && S_ISREG(before.st_mode);
    const QString kept = existed ? KeepBeside(path) : QString();
    QSettings::sync();
    // QSettings writes a new file and renames it over the name: another entry
    // there means it wrote, and what it wrote is checked.
    struct stat after = {};
    const bool written = ::lstat(name.constData(), &after) == 0 && S_ISREG(after.st_mode)
                         && (!existed || after.st_dev != before.st_dev || after.st_ino != before.st_ino);
    QByteArray bytes;
    const bool whole = !written || (ReadWritten(path, after, bytes) && IsWholeIniFile(bytes, KeyCount()));
    if (!whole) {
        PL_Log("Settings file not written whole, %lld bytes reached the disk: %s", static_cast<long long>(bytes.size()),
               qPrintable(path));
        TakeBack(path, kept);
    } else if (!kept.isEmpty()) {
        ::unlink(QFile::encodeName(kept).constData());
    }
    return whole ? status() : AccessError;
}

bool CSettingsFile::event(QEvent *event)
{
    // Qt writes pending changes on the event loop unchecked: they wait for
    // Sync or the destructor.
    if (event->type() == QEvent::UpdateRequest)
        return true;
    return QSettings::event(event);
}

qsizetype CSettingsFile::KeyCount()
{
    // The open groups, outermost first, are left and opened again.
    QStringList open;
    while (!group().isEmpty()) {
        open.prepend(group());
        endGroup();
    }
    const qsizetype keys = allKeys().size();
    QString prefix;
    for (const QString &name : open) {
        beginGroup(prefix.isEmpty() ? name : name.mid(prefix.size() + 1));
        prefix = name;
    }
    return keys;
}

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

std::unique_ptr<CSettingsFile> PL_WriteSettingsFile(const QString &path, qint64 limit)
{
    if (!ClearRefusedEntry(path, limit))
        return Unwritable();
    if (!ClearLockEntries(path) || !LockFree(path))
        return Unwritable(path, limit);
    return std::make_unique<CSettingsFile>(path);
}

bool PL_WriteSettingsBytes(const QString &path, const QByteArray &bytes, qint64 limit)
{
    if (bytes.size() > limit) {
        PL_Log("Settings file not written: %lld bytes, more than the limit of %lld: %s",
               static_cast<long long>(bytes.size()), static_cast<long long>(limit), qPrintable(path));
        return false;
    }
    return ClearRefusedEntry(path, limit) && PL_WriteFile(path, bytes.constData(), bytes.size(), EFileLink::WriteThrough);
}

CSettingsFileWriter::CSettingsFileWriter(const QString &path, qint64 limit, EFileLink link)
    : m_strPath(path), m_eLink(link)
{
    if (link == EFileLink::WriteThrough) {
        m_pSettings = PL_WriteSettingsFile(path, limit);
        return;
    }
    const int fd = PL_CreateFileBeside(path, m_strFresh);
    const bool copied = fd >= 0 && CopyReadableFile(path, limit, fd);
    if (fd >= 0)
        ::close(fd);
    if (!copied) {
        RemoveFresh();
        m_pSettings = Unwritable();
        return;
    }
    m_pSettings = std::make_unique<CSettingsFile>(m_strFresh);
}

CSettingsFileWriter::~CSettingsFileWriter()
{
    // Settings first: they would write their file again when they go.
    m_pSettings.reset();
    RemoveFresh();
}

QSettings &CSettingsFileWriter::Settings()
{
    return *m_pSettings;
}

bool CSettingsFileWriter::Commit()
{
    if (m_pSettings->Sync() != QSettings::NoError)
        return false;
    if (m_eLink == EFileLink::WriteThrough)
        return true;
    struct stat entry = {};
    const bool replaced = ::lstat(QFile::encodeName(m_strPath).constData(), &entry) == 0 && !S_ISREG(entry.st_mode);
    if (std::rename(QFile::encodeName(m_strFresh).constData(), QFile::encodeName(m_strPath).constData()) != 0)
        return false;
    m_strFresh.clear();
    if (replaced)
        PL_Log("Settings file replaced: %s", qPrintable(m_strPath));
    return true;
}

void CSettingsFileWriter::RemoveFresh()
{
    if (!m_strFresh.isEmpty())
        ::unlink(QFile::encodeName(m_strFresh).constData());
    m_strFresh.clear();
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
