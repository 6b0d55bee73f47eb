// Running copies of the program on one user data folder and their undo
// folders: the first copy's is the user data folder itself, each further
// one gets a folder of its own, and a copy that ended without giving its
// folder up (killed) leaves one that the next claim removes. Copies are
// claims of this process (a lock is per opening, so they exclude each other
// as processes do) and children that end without a word.

#include "platform/undofolder.h"
#include "tests/support/childrun.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include <unistd.h>

namespace test_undofolder {

// Below a folder whose name is no ASCII: paths reach the system in its own encoding.
QString UserFolder(const testsupport::TempHome &home)
{
    return home.path() + QString::fromUtf8("/jürgen/Varnelo Orvanta");
}

QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void Write(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("point");
}

// A copy that claims its folder, puts a point there and ends at once,
// without giving the claim up, as a killed copy does.
int ClaimAndEndWithoutAWord(const QString &userFolder)
{
    CUndoFolderClaim claim(userFolder);
    QFile file(claim.Folder() + QStringLiteral("/temp0/undo.dat"));
    QDir().mkpath(QFileInfo(file).absolutePath());
    if (!claim.IsOwnFolder() || !file.open(QIODevice::WriteOnly))
        return 1;
    file.write("killed");
    file.close();
    ::_exit(42);
}
const testsupport::SChildStep s_ClaimAndEnd("claim an undo folder and end without a word", ClaimAndEndWithoutAWord);

} // namespace test_undofolder

TEST(UndoFolderClaim, TheFirstCopyUsesTheUserFolderAndEachFurtherOneAFolderOfItsOwn)
{
    using namespace test_undofolder;
    const testsupport::TempHome home;
    const QString user = UserFolder(home);
    // Made when missing; a copy alone adds nothing to it.
    auto first = std::make_unique<CUndoFolderClaim>(user);
    EXPECT_EQ(first->Folder(), user);
    EXPECT_FALSE(first->IsOwnFolder());
    EXPECT_TRUE(Entries(user).isEmpty()) << Entries(user).join(' ').toStdString();

    auto second = std::make_unique<CUndoFolderClaim>(user);
    auto third = std::make_unique<CUndoFolderClaim>(user);
    EXPECT_EQ(second->Folder(), user + QStringLiteral("/undo-copy2"));
    EXPECT_EQ(third->Folder(), user + QStringLiteral("/undo-copy3"));
    EXPECT_TRUE(second->IsOwnFolder());
    Write(first->Folder() + QStringLiteral("/temp0/undo.dat"));
    Write(second->Folder() + QStringLiteral("/temp0/undo.dat"));
    Write(third->Folder() + QStringLiteral("/temp0/undo.dat"));

    // A copy that ends takes its own folder with it and nothing else.
    second.reset();
    EXPECT_EQ(Entries(user), (QStringList{"temp0", "undo-copy3"}));
    EXPECT_TRUE(QFileInfo::exists(third->Folder() + QStringLiteral("/temp0/undo.dat")));
    // The next copy takes the free number; the first copy's place stays taken.
    auto fourth = std::make_unique<CUndoFolderClaim>(user);
    EXPECT_EQ(fourth->Folder(), user + QStringLiteral("/undo-copy2"));
    // The first copy's end leaves its points for its own close to remove,
    // and frees its place for the next copy.
    first.reset();
    EXPECT_TRUE(QFileInfo::exists(user + QStringLiteral("/temp0/undo.dat")));
    const CUndoFolderClaim fifth(user);
    EXPECT_EQ(fifth.Folder(), user);
    EXPECT_TRUE(QFileInfo::exists(third->Folder() + QStringLiteral("/temp0/undo.dat")));
}

TEST(UndoFolderClaim, AKilledCopysFolderGoesAtTheNextClaimAndLookAlikesStay)
{
    using namespace test_undofolder;
    const testsupport::TempHome home;
    const QString user = UserFolder(home);
    const CUndoFolderClaim running(user);
    const CUndoFolderClaim other(user);
    ASSERT_EQ(other.Folder(), user + QStringLiteral("/undo-copy2"));
    Write(other.Folder() + QStringLiteral("/temp0/undo.dat"));

    const testsupport::SChildRun killed =
        testsupport::RunInChild("claim an undo folder and end without a word", user, std::chrono::seconds(60));
    ASSERT_TRUE(killed.m_bEnded);
    ASSERT_EQ(killed.m_iExitCode, 42);
    const QString left = user + QStringLiteral("/undo-copy3");
    ASSERT_TRUE(QFileInfo::exists(left + QStringLiteral("/temp0/undo.dat")));

    // A folder of a copy that ended so long ago that no number of it is held.
    Write(user + QStringLiteral("/undo-copy5/temp3/undo.dat"));
    // Names a copy never takes, and a link under a copy's name to a folder
    // elsewhere: none of them is a running copy's, and none goes.
    QTemporaryDir outside;
    Write(outside.filePath(QStringLiteral("keep.dat")));
    ASSERT_TRUE(QFile::link(outside.path(), user + QStringLiteral("/undo-copy7")));
    Write(user + QStringLiteral("/undo-copy-alt/keep.dat"));
    Write(user + QStringLiteral("/undo-copy9"));

    const CUndoFolderClaim later(user);
    EXPECT_EQ(later.Folder(), user + QStringLiteral("/undo-copy3"));
    EXPECT_TRUE(Entries(later.Folder()).isEmpty()) << Entries(later.Folder()).join(' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(user + QStringLiteral("/undo-copy5")));
    EXPECT_TRUE(QFileInfo::exists(other.Folder() + QStringLiteral("/temp0/undo.dat")));
    EXPECT_TRUE(QFileInfo(user + QStringLiteral("/undo-copy7")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(outside.filePath(QStringLiteral("keep.dat"))));
    EXPECT_TRUE(QFileInfo::exists(user + QStringLiteral("/undo-copy-alt/keep.dat")));
    EXPECT_TRUE(QFileInfo(user + QStringLiteral("/undo-copy9")).isFile());
}
