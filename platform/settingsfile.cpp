// Settings files judged before they are opened.

#include "platform/settingsfile.h"

#include "platform/filewrite.h"
#include "platform/log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <mutex>
#include <optional>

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

// Takes the lock of the settings file path within the wait, held by lock
// until it goes; false (logged) when another writer holds it all along. A
// lock left by an ended process goes at once; one that cannot be created at
// all (a read-only or missing folder) is left out, and the write fails at
// once on its folder or creates the folder first.
bool TakeLock(const QString &path, std::optional<QLockFile> &lock)
{
    lock.emplace(path + QStringLiteral(".lock"));
    if (lock->tryLock(LOCK_WAIT_MS) || lock->error() != QLockFile::LockFailedError)
        return true;
    PL_Log("Settings file not written, locked: %s", qPrintable(path + QStringLiteral(".lock")));
    return false;
}

// Whether a write can take the lock within the wait.
bool LockFree(const QString &path)
{
    std::optional<QLockFile> lock;
    return TakeLock(path, lock);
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

using SSource = CSettingsFile::SSource;

SSource SourceOf(const struct stat &info)
{
    SSource source;
    source.m_bFile = true;
    source.m_uiDevice = quint64(info.st_dev);
    source.m_uiInode = quint64(info.st_ino);
    source.m_iSize = qint64(info.st_size);
    source.m_iModified = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return source;
}

// The regular file of at most limit bytes at path, a link never followed;
// an empty source for anything else.
SSource RegularFileAt(const QString &path, qint64 limit)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > limit)
        return SSource();
    return SourceOf(info);
}

// What reading a settings file gave.
enum class ERead
{
    // Nothing there, or nothing that is read (logged when it is there).
    Nothing,
    Read,
    // A file that is read but could not be: a write would lose its keys.
    Failed
};

// What the regular file at path (a link never followed) of at most limit
// bytes holds, with its status.
ERead ReadRegularFile(const QString &path, qint64 limit, QByteArray &bytes, struct stat &info)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error != ENOENT)
            PL_Log("Settings file not read: %s", qPrintable(path));
        // A link or a missing folder on the way counts as nothing there.
        return error == ENOENT || error == ELOOP || error == ENOTDIR ? ERead::Nothing : ERead::Failed;
    }
    QFile file;
    ERead read = ERead::Nothing;
    if (::fstat(fd, &info) != 0)
        read = ERead::Failed;
    else if (!S_ISREG(info.st_mode) || info.st_size > limit)
        PL_Log("Settings file not read: %s", qPrintable(path));
    else if (!file.open(fd, QIODevice::ReadOnly))
        read = ERead::Failed;
    else {
        bytes = file.readAll();
        read = file.error() == QFileDevice::NoError && bytes.size() == info.st_size ? ERead::Read : ERead::Failed;
    }
    ::close(fd);
    return read;
}

// QSettings keeps what it read of a file name for the whole program, also
// what it could not write, and hands it to the next settings of that name.
// So no fresh name is ever used twice in a program.
QString FreshName(const QString &target)
{
    static std::mutex s_Mutex;
    static QSet<QString> s_Used;
    const QString absolute = QFileInfo(target).absoluteFilePath();
    const std::lock_guard<std::mutex> lock(s_Mutex);
    for (;;) {
        QString name = PL_NameBeside(absolute);
        if (!s_Used.contains(name)) {
            s_Used.insert(name);
            return name;
        }
    }
}

// A name no settings can read or write: its folder would be /dev/null, which
// is never a folder, so a sync with changes fails at once, before any lock.
// Each such settings has a name of its own, so none sees another's changes.
QString UnwritableName()
{
    static std::atomic<quint64> s_iNext{0};
    return QStringLiteral("/dev/null/settings-%1.ini").arg(++s_iNext);
}

// Writes bytes into the new, empty file fd, with the modification time of
// source when there is one: QSettings reads its file again only when the
// size or that time differ from what it read before.
bool FillFile(int fd, const QByteArray &bytes, const struct stat *source)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written <= 0)
            return false;
        done += written;
    }
    if (!source)
        return true;
    const struct timespec times[2] = {{0, UTIME_OMIT}, source->st_mtim};
    return ::futimens(fd, times) == 0;
}

// A fresh file beside target holding bytes (none: empty) with source's time;
// the fresh file's own status, or false when it could not be made whole.
bool MakeFresh(const QString &target, const QString &fresh, const QByteArray &bytes, const struct stat *source,
               struct stat &made)
{
    const int fd = PL_CreateFileFor(target, fresh);
    if (fd < 0)
        return false;
    const bool filled = FillFile(fd, bytes, source) && ::fstat(fd, &made) == 0;
    const int error = errno;
    ::close(fd);
    if (!filled)
        ::unlink(QFile::encodeName(fresh).constData());
    // The caller tells a name taken from a failed write by it.
    errno = filled ? 0 : error;
    return filled;
}

// A file QSettings of this program read keeps counting as read while its
// size and modification time, in milliseconds, stay the same. A new file of
// the old one's size written within the same millisecond therefore gets a
// time one millisecond later.
void KeepTimeApart(const QString &fresh, const struct stat &old)
{
    struct stat made = {};
    const QByteArray name = QFile::encodeName(fresh);
    const auto milliseconds = [](const struct timespec &t) { return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000; };
    if (::lstat(name.constData(), &made) != 0 || made.st_size != old.st_size ||
        milliseconds(made.st_mtim) != milliseconds(old.st_mtim))
        return;
    struct timespec later = old.st_mtim;
    later.tv_nsec += 1000000;
    if (later.tv_nsec >= 1000000000) {
        later.tv_nsec -= 1000000000;
        ++later.tv_sec;
    }
    const struct timespec times[2] = {{0, UTIME_OMIT}, later};
    ::utimensat(AT_FDCWD, name.constData(), times, AT_SYMLINK_NOFOLLOW);
}

// The settings' files for path: the file a write replaces, and a fresh file
// beside it that holds what that file holds. Where no fresh file can be made
// (or filled) the settings never write.
CSettingsFile::SState Prepare(const QString &path, EFileLink link, qint64 limit)
{
    CSettingsFile::SState state;
    state.m_strPath = path;
    state.m_eLink = link;
    state.m_iLimit = limit;
    state.m_strTarget = link == EFileLink::WriteThrough ? ReplacedFile(path) : path;
    QByteArray bytes;
    struct stat source = {};
    const ERead read = ReadRegularFile(state.m_strTarget, limit, bytes, source);
    const bool readable = read == ERead::Read;
    for (int attempt = 0; attempt < 100 && read != ERead::Failed; ++attempt) {
        const QString fresh = FreshName(state.m_strTarget);
        struct stat made = {};
        if (MakeFresh(state.m_strTarget, fresh, bytes, readable ? &source : nullptr, made)) {
            state.m_strFresh = fresh;
            state.m_bWrites = true;
            state.m_Source = readable ? SourceOf(source) : SSource();
            state.m_Fresh = SourceOf(made);
            return state;
        }
        if (errno == EEXIST)
            continue;
        // A folder that is not there yet: QSettings makes it when it writes,
        // and the fresh file with it.
        if (errno == ENOENT && !readable && !QFileInfo::exists(QFileInfo(fresh).absolutePath())) {
            state.m_strFresh = fresh;
            state.m_bWrites = true;
            return state;
        }
        break;
    }
    state.m_strFresh = UnwritableName();
    return state;
}

} // namespace

CSettingsFile::CSettingsFile(const QString &path, EFileLink link, qint64 limit)
    : CSettingsFile(Prepare(path, link, limit))
{
}

CSettingsFile::CSettingsFile(SState state)
    : QSettings(state.m_strFresh, QSettings::IniFormat), m_State(std::move(state))
{
    // Settings that never write still read what a readable file holds.
    if (m_State.m_bWrites || m_State.m_strPath.isEmpty() || m_State.m_eLink != EFileLink::WriteThrough ||
        Judge(m_State.m_strPath, m_State.m_iLimit) != EEntry::Readable)
        return;
    const QSettings stored(m_State.m_strPath, QSettings::IniFormat);
    for (const QString &key : stored.allKeys())
        setValue(key, stored.value(key));
}

std::unique_ptr<CSettingsFile> CSettingsFile::Unwritable(const QString &path, qint64 limit)
{
    SState state;
    state.m_strPath = path;
    state.m_strTarget = path;
    state.m_iLimit = limit;
    state.m_strFresh = UnwritableName();
    return std::unique_ptr<CSettingsFile>(new CSettingsFile(std::move(state)));
}

CSettingsFile::~CSettingsFile()
{
    if (m_State.m_eLink == EFileLink::WriteThrough)
        Sync();
    // Whatever is still pending goes now, into the fresh file that goes with
    // the settings, rather than in QSettings' own destructor after it.
    QSettings::sync();
    if (m_State.m_bWrites)
        ::unlink(QFile::encodeName(m_State.m_strFresh).constData());
}

QSettings::Status CSettingsFile::Sync()
{
    if (!m_State.m_bWrites) {
        QSettings::sync();
        return status();
    }
    // Other writers of the file take its lock too, so what it holds is read
    // and replaced in one go.
    std::optional<QLockFile> lock;
    if (m_State.m_eLink == EFileLink::WriteThrough && !TakeLock(m_State.m_strPath, lock))
        return AccessError;
    // Without a fresh file that holds what the name holds, QSettings would
    // write its changes over nothing: they wait.
    if (!FollowTarget())
        return AccessError;
    QSettings::sync();
    // QSettings writes a new file and renames it over the fresh name: another
    // file there than the one last made means it wrote, and what it wrote is
    // checked before it goes to the name.
    struct stat after = {};
    const QString &fresh = m_State.m_strFresh;
    if (::lstat(QFile::encodeName(fresh).constData(), &after) != 0 || !S_ISREG(after.st_mode))
        return status();
    const SSource written = SourceOf(after);
    if (m_State.m_Fresh.m_bFile && written.m_uiDevice == m_State.m_Fresh.m_uiDevice &&
        written.m_uiInode == m_State.m_Fresh.m_uiInode)
        return status();
    m_State.m_Fresh = written;
    QByteArray bytes;
    if (!ReadWritten(fresh, after, bytes) || !IsWholeIniFile(bytes, KeyCount())) {
        PL_Log("Settings file not written whole, %lld bytes reached the disk: %s", static_cast<long long>(bytes.size()),
               qPrintable(m_State.m_strTarget));
        return AccessError;
    }
    return Replace() ? status() : AccessError;
}

bool CSettingsFile::FollowTarget()
{
    const QString &fresh = m_State.m_strFresh;
    struct stat there = {};
    const bool freshThere = ::lstat(QFile::encodeName(fresh).constData(), &there) == 0;
    const SSource current = RegularFileAt(m_State.m_strTarget, m_State.m_iLimit);
    // Settings that replace the name read it once: what stands there later is
    // replaced, never read. They only take back the file they wrote.
    const bool changed = m_State.m_eLink == EFileLink::WriteThrough && current != m_State.m_Source;
    if (!changed && (freshThere || !m_State.m_Source.m_bFile))
        return true;
    if (freshThere)
        ::unlink(QFile::encodeName(fresh).constData());
    m_State.m_Fresh = SSource();
    QByteArray bytes;
    struct stat source = {};
    const ERead read = changed || current == m_State.m_Source
                           ? ReadRegularFile(m_State.m_strTarget, m_State.m_iLimit, bytes, source)
                           : ERead::Nothing;
    if (read == ERead::Failed)
        return false;
    const bool readable = read == ERead::Read;
    struct stat made = {};
    if (!MakeFresh(m_State.m_strTarget, fresh, bytes, readable ? &source : nullptr, made))
        return false;
    m_State.m_Source = readable ? SourceOf(source) : SSource();
    m_State.m_Fresh = SourceOf(made);
    return true;
}

bool CSettingsFile::Replace()
{
    const QString &target = m_State.m_strTarget;
    const QByteArray name = QFile::encodeName(target);
    struct stat old = {};
    const bool present = ::lstat(name.constData(), &old) == 0;
    const bool regular = present && S_ISREG(old.st_mode);
    // A device or pipe at a link's end keeps its node; inside a project's
    // folders the name is replaced whatever stands there.
    if (present && !regular && m_State.m_eLink == EFileLink::WriteThrough) {
        PL_Log("Settings file not replaced: %s", qPrintable(target));
        return false;
    }
    if (regular)
        KeepTimeApart(m_State.m_strFresh, old);
    const QByteArray fresh = QFile::encodeName(m_State.m_strFresh);
    if (std::rename(fresh.constData(), name.constData()) != 0)
        return false;
    if (present && !regular)
        PL_Log("Settings file replaced: %s", qPrintable(target));
    // The fresh name holds what QSettings wrote again, for its next sync.
    struct stat written = {};
    m_State.m_Source = ::lstat(name.constData(), &written) == 0 ? SourceOf(written) : SSource();
    const bool again = PL_LinkOrCopyFile(target, m_State.m_strFresh);
    m_State.m_Fresh = again ? RegularFileAt(m_State.m_strFresh, std::numeric_limits<qint64>::max()) : SSource();
    return true;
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
        return CSettingsFile::Unwritable();
    if (!ClearLockEntries(path) || !LockFree(path))
        return CSettingsFile::Unwritable(path, limit);
    return std::make_unique<CSettingsFile>(path, EFileLink::WriteThrough, limit);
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
    : m_pSettings(link == EFileLink::WriteThrough ? PL_WriteSettingsFile(path, limit)
                                                  : std::make_unique<CSettingsFile>(path, link, limit))
{
}

QSettings &CSettingsFileWriter::Settings()
{
    return *m_pSettings;
}

bool CSettingsFileWriter::Commit()
{
    return m_pSettings->Sync() == QSettings::NoError;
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
