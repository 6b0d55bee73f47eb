/*
 * Lists the other installed applications of the product family from the "*.ini" settings files in
 * the family folder. Find reads each file once into an SVersionFile and keeps it only if IsListed
 * accepts it. Survivors are stable-sorted by family ascending and version descending, and their
 * application records are copied out in that order.
 */
#include "model/familyapplications.h"

#include "platform/productinfo.h"
#include "platform/settingsfile.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>
#include <vector>

namespace {

struct SVersionFile
{
    int m_iFamily = 0;
    int m_iVersion = 0;
    // Path: the folder that holds the application.
    QString m_strFolder;
    SFamilyApplication m_Application;
};

// Missing keys read as 0 or empty. A file that cannot be read returns the default record, which
// IsListed rejects because its display name is empty.
SVersionFile ReadVersionFile(const QString &path)
{
    SVersionFile file;
    const std::unique_ptr<QSettings> read = PL_ReadSettingsFile(path);
    if (!read)
        return file;
    const QSettings &settings = *read;
    file.m_iFamily = settings.value(QStringLiteral("Version_Family"), 0).toInt();
    file.m_iVersion = settings.value(QStringLiteral("Version_Version"), 0).toInt();
    file.m_strFolder = settings.value(QStringLiteral("Path")).toString();
    file.m_Application.m_strDisplayName = settings.value(QStringLiteral("Display_Name")).toString();
    file.m_Application.m_strApplication = settings.value(QStringLiteral("Application")).toString();
    return file;
}

bool IsListed(const SVersionFile &file)
{
    if (file.m_iFamily < 0 || file.m_iVersion < 0 || file.m_iVersion > CFamilyApplications::NEWEST_VERSION)
        return false;
    // A file without a name (an empty or unreadable one) names no application.
    if (file.m_Application.m_strDisplayName.isEmpty())
        return false;
    // The entry matching this build's own family and version is the running program itself, so it
    // is not offered.
    if (file.m_iFamily == PL_PRODUCT_VERSION_FAMILY && file.m_iVersion == PL_PRODUCT_VERSION_VERSION)
        return false;
    // The display name is joined to the folder as a path element. For example, Path "/opt/fam" and
    // Display_Name "App" are tested as "/opt/fam/App".
    return QFileInfo::exists(file.m_strFolder + QLatin1Char('/') + file.m_Application.m_strDisplayName);
}

} // namespace

QList<SFamilyApplication> CFamilyApplications::Find(const QString &familyFolder)
{
    const QDir dir(familyFolder);
    std::vector<SVersionFile> listed;
    for (const QString &name : PL_ListSettingsFiles(familyFolder, {QStringLiteral("*.ini")})) {
        SVersionFile file = ReadVersionFile(dir.filePath(name));
        if (IsListed(file))
            listed.push_back(std::move(file));
    }
    // Stable: files of the same family and version stay in name order.
    std::stable_sort(listed.begin(), listed.end(), [](const SVersionFile &a, const SVersionFile &b) {
        // For example, (family 1, version 2), (1, 4) and (0, 3) sort to (0, 3), (1, 4), (1, 2).
        return a.m_iFamily != b.m_iFamily ? a.m_iFamily < b.m_iFamily : a.m_iVersion > b.m_iVersion;
    });
    QList<SFamilyApplication> applications;
    for (const SVersionFile &file : listed)
        applications.append(file.m_Application);
    return applications;
}
