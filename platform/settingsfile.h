#pragma once
// The one way to a settings file outside the program's Contents (the user
// folder, the family folder, a project's data folder, desktop entries): it is
// judged with stat, without opening it, and read only as a regular file
// within a size limit. A pipe there would hold the reader for good and a
// huge file exhausts memory, so either counts as absent, with a log line
// naming it. A write puts a regular file in its place rather than opening
// what is there.

#include "platform/filewrite.h"

#include <QByteArray>
#include <QEvent>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <memory>

// The largest settings file that is read unless a kind names its own limit:
// far above every small INI file the program writes (a project file with a
// picture path of the longest name the system allows comes to about 21 KB;
// the writers refuse a file that would pass its limit, see settingsbound.h).
constexpr qint64 PL_SETTINGS_FILE_LIMIT = qint64(1) << 20;

// Whether path is a regular file (a link followed) of at most limit bytes.
// A missing path is false without a word; anything else that fails is
// logged as "Settings file not read: <path>".
bool PL_IsReadableSettingsFile(const QString &path, qint64 limit = PL_SETTINGS_FILE_LIMIT);

// The INI file for reading; null unless PL_IsReadableSettingsFile.
std::unique_ptr<QSettings> PL_ReadSettingsFile(const QString &path, qint64 limit = PL_SETTINGS_FILE_LIMIT);

// An INI file written so that a write that does not reach the disk whole
// fails and keeps the old file. Qt's own sync reports success when the last
// flush of its temporary file fails (a full disk, a file-size limit), and
// after a sync that failed outright it keeps the changes for the next
// QSettings of that name in the program, which writes them unchecked. So
// the settings never live under the file's own name: QSettings reads and
// writes a fresh file beside the file replaced (at a link's end when links
// are written through), which holds what that file holds. Sync checks what
// Qt wrote there against the keys written and only a whole file is renamed
// over the name; anything else leaves the name as it was. Changes not synced
// by hand are written the same way when settings written through a link go,
// never on the event loop; settings that replace the name write only on Sync.
class CSettingsFile : public QSettings
{
public:
    explicit CSettingsFile(const QString &path, EFileLink link = EFileLink::WriteThrough,
                           qint64 limit = PL_SETTINGS_FILE_LIMIT);
    ~CSettingsFile() override;
    CSettingsFile(const CSettingsFile &) = delete;
    CSettingsFile &operator=(const CSettingsFile &) = delete;

    // Settings that hold what the readable file at path (if any) holds and
    // never write: a Sync with changes fails.
    static std::unique_ptr<CSettingsFile> Unwritable(const QString &path = QString(),
                                                     qint64 limit = PL_SETTINGS_FILE_LIMIT);

    // Writes what changed and gives the write's status: QSettings' own, or
    // AccessError when nothing whole reached the name.
    Status Sync();
    // Sync in its place.
    void sync() = delete;
    // The name the settings are written to (fileName() is the fresh file).
    const QString &Path() const { return m_State.m_strPath; }

    // What the settings keep of their files; public for the writer's own
    // helpers only.
    // A regular file as it stood: which one, its size and modification time.
    struct SSource
    {
        bool m_bFile = false;
        quint64 m_uiDevice = 0;
        quint64 m_uiInode = 0;
        qint64 m_iSize = 0;
        qint64 m_iModified = 0; // nanoseconds
        bool operator==(const SSource &other) const = default;
    };
    struct SState
    {
        QString m_strPath;
        // The file a write replaces: the name, or the end of its links.
        QString m_strTarget;
        // The file QSettings reads and writes: the fresh file beside the
        // target, or a name nothing can write when the settings never write.
        QString m_strFresh;
        EFileLink m_eLink = EFileLink::WriteThrough;
        qint64 m_iLimit = PL_SETTINGS_FILE_LIMIT;
        bool m_bWrites = false;
        // The target as the fresh file was filled from it or replaced it.
        SSource m_Source;
        // The fresh file as last made here; another one there is QSettings'.
        SSource m_Fresh;
    };

protected:
    bool event(QEvent *event) override;

private:
    explicit CSettingsFile(SState state);
    // Fills the fresh file anew when the file written through has changed
    // since it was read, so that the changes go over what it holds now.
    bool FollowTarget();
    // Renames the checked fresh file over the name.
    bool Replace();
    // The keys of the whole file, whatever group is open.
    qsizetype KeyCount();

    SState m_State;
};

// The INI file for writing, holding what a readable file there holds. An
// entry that fails the check is removed first ("Settings file replaced:
// <path>"), so the write leaves a regular file in its place; one that cannot
// be removed is left alone, and the settings returned then read nothing and
// fail to sync. The lock a write takes beside the file ("<path>.lock", and
// the ".rmlock" of a stale one) is judged alike, never followed as a link:
// anything but a regular file of a lock's size is removed as a name, logged
// the same way. When such an entry cannot be removed, or a lock stays held
// through a bounded wait ("Settings file not written, locked: <path>.lock"),
// the write is given up: the settings returned read what the file holds and
// fail to sync.
std::unique_ptr<CSettingsFile> PL_WriteSettingsFile(const QString &path, qint64 limit = PL_SETTINGS_FILE_LIMIT);

// A settings file the program writes by hand (its keys in an order of its
// own): an entry at path that is not read is removed first, as
// PL_WriteSettingsFile removes it, and a link to a regular file is written
// through. False (logged) when the bytes pass the limit or were not written.
bool PL_WriteSettingsBytes(const QString &path, const QByteArray &bytes, qint64 limit = PL_SETTINGS_FILE_LIMIT);

// A settings file written in one step that tells whether it reached the
// disk. WriteThrough is PL_WriteSettingsFile. ReplaceName is for a project's
// data and staging folders, where a link at the name is never followed: the
// settings hold what a regular file at the name holds (a link, a pipe or a
// file over the limit counts as missing), and Commit renames them over the
// name, which replaces whatever stands there as a name. What was not
// committed leaves nothing behind.
class CSettingsFileWriter
{
public:
    CSettingsFileWriter(const QString &path, qint64 limit, EFileLink link);
    CSettingsFileWriter(const CSettingsFileWriter &) = delete;
    CSettingsFileWriter &operator=(const CSettingsFileWriter &) = delete;

    QSettings &Settings();
    // Writes the settings; true when the name now holds them.
    bool Commit();

private:
    std::unique_ptr<CSettingsFile> m_pSettings;
};

// The names in folder that match one of the wildcard patterns and pass the
// check, in name order; pipes and devices among them are logged as well.
QStringList PL_ListSettingsFiles(const QString &folder, const QStringList &patterns,
                                 qint64 limit = PL_SETTINGS_FILE_LIMIT);
