#pragma once
// The other installed applications of the product family, from the version
// files every family application writes into the family folder.

#include <QList>
#include <QString>

struct SFamilyApplication
{
    QString m_strDisplayName;
    // What opens a file with it (see platform/opener.h).
    QString m_strApplication;
};

class CFamilyApplications
{
public:
    // Versions above this are never listed.
    static constexpr int NEWEST_VERSION = 4;

    // The applications of the "*.ini" files of the folder whose Path and
    // Display_Name form an existing path, this program's own family and
    // version left out: by family ascending, then newest version first, then
    // by file name. Negative families and versions are never listed. Each
    // file is read once.
    static QList<SFamilyApplication> Find(const QString &familyFolder);
};
