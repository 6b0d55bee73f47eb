// Running copies of the program on one user data folder and their undo
// folders: the first copy's is the user data folder itself, each further
// one gets a folder of its own, and a copy that ended without giving its
// folder up (killed) leaves one that the next claim removes. Copies are
// claims of this process (a lock is per opening, so they exclude each other
// as processes do) and children that end without a word.

#include "platform/undofolder.h"
#include "tests/support/childrun.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/lockrefusal.h"
#include "tests/support/owndevice.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include <sys/stat.h>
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

namespace test_undofolder {

// The copies of this process (two claims) and a child that claims while
// both run: each has its own place, and nothing else is made.
void ExpectEachCopyHasItsOwnPlace(const QString &user)
{
    auto first = std::make_unique<CUndoFolderClaim>(user);
    EXPECT_EQ(first->Folder(), user);
    EXPECT_TRUE(Entries(user).isEmpty()) << Entries(user).join(' ').toStdString();
    auto second = std::make_unique<CUndoFolderClaim>(user);
    EXPECT_EQ(second->Folder(), user + QStringLiteral("/undo-copy2"));
    EXPECT_EQ(Entries(user), QStringList{"undo-copy2"});
    Write(first->Folder() + QStringLiteral("/temp0/undo.dat"));
    Write(second->Folder() + QStringLiteral("/temp0/undo.dat"));

    const testsupport::SChildRun child =
        testsupport::RunInChild("claim an undo folder and end without a word", user, std::chrono::seconds(60));
    ASSERT_TRUE(child.m_bEnded);
    EXPECT_EQ(child.m_iExitCode, 42);
    EXPECT_EQ(Entries(user), (QStringList{"temp0", "undo-copy2", "undo-copy3"}));
    EXPECT_EQ(Entries(user + QStringLiteral("/undo-copy2/temp0")), QStringList{"undo.dat"});

    second.reset();
    EXPECT_FALSE(QFileInfo::exists(user + QStringLiteral("/undo-copy2")));
    EXPECT_TRUE(QFileInfo::exists(user + QStringLiteral("/temp0/undo.dat")));
    const CUndoFolderClaim third(user);
    EXPECT_EQ(third.Folder(), user + QStringLiteral("/undo-copy2"));
    first.reset();
    EXPECT_TRUE(QFileInfo::exists(user + QStringLiteral("/temp0/undo.dat")));
}

} // namespace test_undofolder

// A home on a file system that refuses kernel locks, as a network home does:
// an exclusive lock on a descriptor not opened for writing fails (EBADF),
// or every lock does (ENOLCK). The claim does not depend on them: the first
// copy keeps the user data folder, each further one a folder of its own,
// and no claim leaves a folder behind.
TEST(UndoFolderClaim, AHomeThatRefusesKernelLocksStillGivesEachCopyItsOwnPlace)
{
    using namespace test_undofolder;
    for (const auto refusal : {testsupport::ELockRefusal::NotOpenForWriting, testsupport::ELockRefusal::NoLocks}) {
        SCOPED_TRACE(static_cast<int>(refusal));
        const testsupport::TempHome home;
        const testsupport::CLockRefusal refused(refusal);
        ExpectEachCopyHasItsOwnPlace(UserFolder(home));
    }
}

// A claim whose lock cannot be made for another reason than another copy
// holding it (the disk full: the lock file cannot be written; no folder for
// the locks) ends the search at once, holds no place and leaves no folder
// behind; it never falls back to another copy's place. Claimed again with
// room, it takes its place.
TEST(UndoFolderClaim, AClaimTheDiskRefusesHoldsNothingAndTakesItsPlaceLater)
{
    using namespace test_undofolder;
    const testsupport::TempHome home;
    const QString user = UserFolder(home);
    const CUndoFolderClaim first(user);
    ASSERT_EQ(first.Folder(), user);
    Write(user + QStringLiteral("/temp0/undo.dat"));
    std::unique_ptr<CUndoFolderClaim> second;
    {
        const testsupport::CFileSizeLimit disk(0);
        ASSERT_TRUE(disk.IsSet());
        second = std::make_unique<CUndoFolderClaim>(user);
        EXPECT_FALSE(second->IsHeld());
        EXPECT_TRUE(second->Folder().isEmpty());
        EXPECT_EQ(second->RefusedPath(), user + QStringLiteral("/undo-copy2"));
        EXPECT_FALSE(second->Claim());
    }
    EXPECT_EQ(Entries(user), QStringList{"temp0"});
    EXPECT_TRUE(second->Claim());
    EXPECT_EQ(second->Folder(), user + QStringLiteral("/undo-copy2"));
    second.reset();
    EXPECT_EQ(Entries(user), QStringList{"temp0"});

    // A file where the locks' folder belongs: no copy of that home holds a
    // place, and the user data folder gets nothing.
    const testsupport::TempHome other;
    const QString blocked = UserFolder(other);
    Write(CUndoFolderClaim::LockFolder(blocked));
    const CUndoFolderClaim alone(blocked);
    EXPECT_FALSE(alone.IsHeld());
    EXPECT_EQ(alone.RefusedPath(), CUndoFolderClaim::LockFolder(blocked));
    EXPECT_TRUE(Entries(blocked).isEmpty());
}

// What stands at a lock's name and is no lock a copy writes (a pipe, whose
// reading would hold the start, a device of the test's own, a folder, a
// link, a file larger than a lock) is never read or replaced: its place
// counts as taken and the claim goes on to the next. A lock the program
// itself wrote and left (a killed copy's) is taken over as always.
TEST(UndoFolderClaim, ALockNameHoldingNoLockIsLeftAloneAndItsPlaceSkipped)
{
    using namespace test_undofolder;
    const testsupport::TempHome home;
    const QString user = UserFolder(home);
    const QString locks = CUndoFolderClaim::LockFolder(user);
    ASSERT_TRUE(QDir().mkpath(locks));
    ASSERT_TRUE(QDir().mkpath(user));
    ASSERT_EQ(::mkfifo(QFile::encodeName(locks + QStringLiteral("/undo.lock")).constData(), 0600), 0);
    const bool bDevice = testsupport::MakeOwnDevice(locks + QStringLiteral("/undo-copy2.lock"),
                                                    testsupport::NULL_DEVICE_MINOR);
    if (!bDevice)
        Write(locks + QStringLiteral("/undo-copy2.lock"));
    ASSERT_TRUE(QDir().mkpath(locks + QStringLiteral("/undo-copy3.lock")));
    ASSERT_TRUE(QFile::link(locks + QStringLiteral("/elsewhere"), locks + QStringLiteral("/undo-copy4.lock")));
    {
        QFile large(locks + QStringLiteral("/undo-copy5.lock"));
        ASSERT_TRUE(large.open(QIODevice::WriteOnly));
        large.write(QByteArray(4097, '1'));
    }
    const QStringList before = Entries(locks);
    std::vector<testsupport::SNode> nodes;
    for (const QString &name : before)
        nodes.push_back(testsupport::NodeOf(locks + QLatin1Char('/') + name));

    const CUndoFolderClaim claim(user);
    EXPECT_EQ(claim.Folder(), user + QStringLiteral("/undo-copy6"));
    EXPECT_EQ(Entries(user), QStringList{"undo-copy6"});
    for (size_t i = 0; i < nodes.size(); ++i)
        EXPECT_TRUE(testsupport::NodeOf(locks + QLatin1Char('/') + before[int(i)]) == nodes[i])
            << before[int(i)].toStdString();

    // A killed copy's own lock, left behind with its folder, is taken over.
    const testsupport::SChildRun killed =
        testsupport::RunInChild("claim an undo folder and end without a word", user, std::chrono::seconds(60));
    ASSERT_TRUE(killed.m_bEnded);
    ASSERT_EQ(killed.m_iExitCode, 42);
    ASSERT_TRUE(QFileInfo(locks + QStringLiteral("/undo-copy7.lock")).isFile());
    const CUndoFolderClaim later(user);
    EXPECT_EQ(later.Folder(), user + QStringLiteral("/undo-copy7"));
    EXPECT_TRUE(Entries(later.Folder()).isEmpty());
}
