#pragma once
// What a test puts at the lock name beside a settings file, where the lock
// QSettings takes for a write would wait for good: a pipe, an empty folder,
// or a folder that holds a file (which cannot be taken away).

#include <QDir>
#include <QFile>
#include <QString>

#include <sys/stat.h>

namespace testsupport {

enum class ELockEntry
{
    Pipe,
    Folder,
    FolderWithAFile
};

struct SLockEntryForm
{
    const char *m_pszName;
    ELockEntry m_eEntry;
};

inline constexpr SLockEntryForm LOCK_ENTRY_FORMS[] = {{"a pipe", ELockEntry::Pipe},
                                                      {"a folder", ELockEntry::Folder},
                                                      {"a folder with a file", ELockEntry::FolderWithAFile}};

// Makes the entry at path; false when it could not be made.
inline bool MakeLockEntry(const QString &path, ELockEntry entry)
{
    if (entry == ELockEntry::Pipe)
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (!QDir().mkdir(path))
        return false;
    QFile held(path + QStringLiteral("/held"));
    return entry == ELockEntry::Folder || held.open(QIODevice::WriteOnly);
}

// Whether a write may take the entry away.
inline bool RemovableLockEntry(ELockEntry entry)
{
    return entry != ELockEntry::FolderWithAFile;
}

} // namespace testsupport
