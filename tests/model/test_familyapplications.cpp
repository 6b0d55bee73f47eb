// The family applications found in the family folder: which version files
// are listed, in which order, and that hostile files are passed over.
#include "model/familyapplications.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct SVersionFileCase
{
    const char *file;
    const char *family;
    const char *version;
    const char *name;   // also the application folder's name
    bool installed;     // whether Path/Display_Name exists
};

// Writes an INI version file whose Path points at the shared apps folder; the application's folder
// is created only for installed cases, so the others name a folder that does not exist.
void WriteVersionFile(const QTemporaryDir &dir, const SVersionFileCase &c)
{
    const QString apps = dir.path() + QStringLiteral("/apps");
    if (c.installed)
        QDir().mkpath(apps + QLatin1Char('/') + QLatin1String(c.name));
    QFile file(dir.path() + QStringLiteral("/family/") + QLatin1String(c.file));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[General]\nPath=" + apps.toUtf8() + "\nDisplay_Name=" + c.name + "\nApplication=org.example." +
               c.name + "\nVersion_Family=" + c.family + "\nVersion_Version=" + c.version + "\n");
}

} // namespace

TEST(FamilyApplications, ListedByFamilyThenNewestVersionThenFileName)
{
    QTemporaryDir dir;
    // The family folder must exist before writing, because WriteVersionFile opens files inside it
    // but creates only the apps folders.
    const QString family = dir.path() + QStringLiteral("/family");
    QDir().mkpath(family);
    const SVersionFileCase files[] = {
        {"a.ini", "1", "1", "One", true},
        {"b.ini", "1", "3", "Three", true},
        // This program itself.
        {"c.ini", "1", "2", "Self", true},
        {"d.ini", "1", "5", "Five", true},
        {"e.ini", "0", "0", "Zero", true},
        {"f.ini", "2", "4", "Two", true},
        // A hand-edited family number costs nothing and lists nothing.
        {"g.ini", "2000000000", "1", "Huge", false},
        {"h.ini", "-1", "1", "Negative", true},
        {"i.ini", "1", "3", "ThreeToo", true},
        {"j.ini", "3", "1", "NotInstalled", false},
        {"k.ini", "2147483647", "0", "Largest", true},
        {"l.ini", "abc", "-2", "Garbage", true},
        {"m.txt", "1", "4", "NoIni", true},
    };
    for (const SVersionFileCase &c : files)
        WriteVersionFile(dir, c);
    QFile corrupt(family + QStringLiteral("/n.ini"));
    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
    // Seven bytes with embedded zeros; the explicit length keeps QByteArray from stopping at the
    // first zero byte.
    corrupt.write(QByteArray("\x00\xff[\x01=\n\xfe", 7));
    corrupt.close();
    // A directory named like a version file, which must not appear among the results.
    QDir().mkpath(family + QStringLiteral("/folder.ini"));

    QStringList names;
    QStringList applications;
    for (const SFamilyApplication &application : CFamilyApplications::Find(family)) {
        names << application.m_strDisplayName;
        applications << application.m_strApplication;
    }
    // Worked order: family 0 comes first; family 1 follows by newest version, with Three and
    // ThreeToo (both version 3) ordered by file name b before i, then One; then family 2, then the
    // largest int family. Self, Five and every other case are absent.
    EXPECT_EQ(names, QStringList({"Zero", "Three", "ThreeToo", "One", "Two", "Largest"}));
    EXPECT_EQ(applications, QStringList({"org.example.Zero", "org.example.Three", "org.example.ThreeToo",
                                         "org.example.One", "org.example.Two", "org.example.Largest"}));
}

TEST(FamilyApplications, NoFolderOrNoFilesListNothing)
{
    QTemporaryDir dir;
    // An empty existing folder and a path that does not exist both give an empty list rather than
    // a failure.
    EXPECT_TRUE(CFamilyApplications::Find(dir.path()).isEmpty());
    EXPECT_TRUE(CFamilyApplications::Find(dir.path() + QStringLiteral("/missing")).isEmpty());
}
