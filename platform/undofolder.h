#pragma once
// Where a running copy of the program keeps its undo points. A second start
// runs a second copy on the same user data folder, and the copies must not
// replace or remove each other's points. The first copy keeps them directly
// in the user data folder, as a copy alone always does; every further copy
// in a folder of its own there, "undo-copy<n>". A copy holds a lock on its
// folder while it runs. The system drops the lock however the copy ends, so
// a later start can tell a killed copy's folder from a running one's and
// removes it.

#include <QString>

class CUndoFolderClaim
{
public:
    // Claims a place in userFolder (made when missing) and removes the
    // folders of copies that no longer run. Where no lock can be had, the
    // user data folder itself is used, unlocked.
    explicit CUndoFolderClaim(const QString &userFolder);
    // Gives the claim up; a folder of the copy's own goes with all it holds.
    ~CUndoFolderClaim();
    CUndoFolderClaim(const CUndoFolderClaim &) = delete;
    CUndoFolderClaim &operator=(const CUndoFolderClaim &) = delete;

    // The folder the undo points go into, without a trailing "/".
    const QString &Folder() const { return m_sFolder; }
    // The user data folder the claim was made in.
    const QString &UserFolder() const { return m_sUserFolder; }
    // Whether the points go into a folder of this copy's own.
    bool IsOwnFolder() const { return m_sFolder != m_sUserFolder; }

    // "undo-copy" and decimal digits: a folder of a copy.
    static bool IsCopyFolderName(const QString &name);

private:
    bool ClaimUserFolder();
    bool ClaimOwnFolder();
    void RemoveFoldersOfEndedCopies() const;

    QString m_sUserFolder;
    QString m_sFolder;
    int m_iLock = -1;
};
