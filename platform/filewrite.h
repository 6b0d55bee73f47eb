#pragma once
// The one checked way a file the user keeps reaches the disk. The bytes go
// into a temporary file beside the target in one write; it replaces the
// target only when every byte was written, its size on disk is the size
// written and the commit (flush, sync, rename) succeeded. A full disk, a
// read-only folder or a failing device therefore leaves an existing file
// byte for byte as it was, and the write reports the failure.

#include <QString>
#include <QtGlobal>

// True when path holds the size bytes of data. An existing target that is
// not a regular file (a device) is written in place.
bool PL_WriteFile(const QString &path, const char *data, qint64 size);

// A hard link of the regular file source at target (which must not exist),
// or a copy where the file system has no links. False when neither worked.
bool PL_LinkOrCopyFile(const QString &source, const QString &target);

// Commits a folder's entries (created, renamed, removed) to the disk.
void PL_SyncFolder(const QString &path);

// Test seam for a full disk: the room the file system has left for what
// PL_WriteFile writes, in bytes. A write beyond it stops where the room ends
// and fails, as one on a full file system does. A negative room (the
// default) sets no limit.
void PL_SetWriteRoom(qint64 bytes);
