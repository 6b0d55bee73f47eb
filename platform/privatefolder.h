#pragma once
// Folders for files that only this user may see or remove, such as a
// picture handed to another program.

#include <QString>

// Whether path is a real folder (not a link) owned by this user; a missing
// folder is created with mode 0700 first (its parent must exist).
bool PL_IsOwnedFolder(const QString &path);

// The folder "name" in the system's temporary folder when that passes
// PL_IsOwnedFolder; otherwise "name" in the runtime folder ($XDG_RUNTIME_DIR),
// else in the user data folder. With a trailing "/"; "" when none passes.
// Nothing is removed from a folder that fails the check.
QString PL_PrivateFolder(const QString &name);
