// Checked writes: the old file stays whole whenever the new one does not
// reach the disk in full.

#include "platform/filewrite.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The descriptor this process holds open on a file inside folder; -1 for
// none. Unnamed temporary files count too ("folder/#123 (deleted)").
int openFileIn(const QString &folder)
{
    const QByteArray prefix = QFile::encodeName(QDir(folder).canonicalPath()) + '/';
    const QDir::Filters every = QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot;
    const QStringList fds = QDir(QStringLiteral("/proc/self/fd")).entryList(every);
    for (const QString &fd : fds) {
        char target[PATH_MAX] = {};
        const QByteArray link = QFile::encodeName(QStringLiteral("/proc/self/fd/") + fd);
        if (::readlink(link.constData(), target, sizeof(target) - 1) > 0 && QByteArray(target).startsWith(prefix))
            return fd.toInt();
    }
    return -1;
}

} // namespace

TEST(FileWrite, ANewFileReplacesTheOldOnlyWhenAllOfItIsWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("data.bin");
    const QByteArray old(5000, 'o');
    const QByteArray update(7000, 'u');
    ASSERT_TRUE(PL_WriteFile(path, old.constData(), old.size()));
    EXPECT_EQ(contents(path), old);

    // A file system with less room than the file: what fits is written to
    // the temporary file, then the write fails.
    for (const qint64 room : {qint64(0), qint64(1), qint64(6999)}) {
        PL_SetWriteRoom(room);
        EXPECT_FALSE(PL_WriteFile(path, update.constData(), update.size())) << room;
        PL_SetWriteRoom(-1);
        EXPECT_EQ(contents(path), old) << room;
    }
    // The room is shared by every write until it is set again.
    PL_SetWriteRoom(7000);
    EXPECT_TRUE(PL_WriteFile(path, update.constData(), update.size()));
    EXPECT_FALSE(PL_WriteFile(path, old.constData(), old.size()));
    PL_SetWriteRoom(-1);
    EXPECT_EQ(contents(path), update);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"data.bin"});

    // A device is written in place; a full one fails.
    EXPECT_FALSE(PL_WriteFile("/dev/full", old.constData(), old.size()));
    EXPECT_TRUE(PL_WriteFile("/dev/null", old.constData(), old.size()));
    EXPECT_FALSE(PL_WriteFile(dir.filePath("no/such/folder/x.bin"), old.constData(), old.size()));
    EXPECT_TRUE(PL_WriteFile(dir.filePath("empty.bin"), nullptr, 0));
}

TEST(FileWrite, LinksShareTheFileAndCopiesStandInForThem)
{
    QTemporaryDir dir;
    const QByteArray bytes("linked");
    ASSERT_TRUE(PL_WriteFile(dir.filePath("a"), bytes.constData(), bytes.size()));
    ASSERT_TRUE(PL_LinkOrCopyFile(dir.filePath("a"), dir.filePath("b")));
    EXPECT_EQ(contents(dir.filePath("b")), bytes);
    // A replaced original leaves the link's content alone.
    ASSERT_TRUE(PL_WriteFile(dir.filePath("a"), "new", 3));
    EXPECT_EQ(contents(dir.filePath("b")), bytes);
    EXPECT_FALSE(PL_LinkOrCopyFile(dir.filePath("a"), dir.filePath("b"))) << "the target exists";
    EXPECT_FALSE(PL_LinkOrCopyFile(dir.filePath("missing"), dir.filePath("c")));
}

// An encoder's output: blocks at any position, gaps of zeros, reads of what
// was written, and only the file's growth taking room.
TEST(FileWrite, AWriterInBlocksKeepsEveryByteWhereItWasPut)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("blocks.bin");
    {
        CFileWriter file(path);
        ASSERT_TRUE(file.IsOpen());
        EXPECT_TRUE(file.Write("header..", 8));
        EXPECT_TRUE(file.Seek(12));
        EXPECT_TRUE(file.Write("body", 4));
        EXPECT_TRUE(file.Seek(0));
        EXPECT_TRUE(file.Write("HE", 2));
        EXPECT_EQ(file.Position(), 2);
        EXPECT_EQ(file.Size(), 16);
        char back[6] = {};
        EXPECT_TRUE(file.Seek(6));
        EXPECT_EQ(file.Read(back, 6), 6);
        EXPECT_EQ(QByteArray(back, 6), QByteArray("..\0\0\0\0", 6));
        // Nothing reaches the target before the commit.
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_TRUE(file.Commit());
    }
    EXPECT_EQ(contents(path), QByteArray("HEader..\0\0\0\0body", 16));

    // Writing over what is there takes no room; growing takes what it grows by.
    PL_SetWriteRoom(4);
    {
        CFileWriter file(path);
        EXPECT_TRUE(file.Write("abcd", 4));
        EXPECT_TRUE(file.Seek(0));
        EXPECT_TRUE(file.Write("AB", 2));
        EXPECT_TRUE(file.Seek(4));
        EXPECT_FALSE(file.Write("e", 1));
        EXPECT_TRUE(file.Failed());
        // Once lost, the file stays lost.
        EXPECT_TRUE(file.Seek(0));
        EXPECT_FALSE(file.Write("x", 1));
        EXPECT_FALSE(file.Commit());
    }
    PL_SetWriteRoom(-1);
    EXPECT_EQ(contents(path), QByteArray("HEader..\0\0\0\0body", 16));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"blocks.bin"});

    // A writer dropped without a commit leaves nothing behind.
    {
        CFileWriter file(dir.filePath("dropped.bin"));
        EXPECT_TRUE(file.Write("x", 1));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"blocks.bin"});
}

// A file system (or another program) that keeps less of the temporary file
// than was written to it, with every write reported as done: the commit
// notices the shortfall, fails and leaves the old file as it was.
TEST(FileWrite, ATemporaryFileShorterThanItsWritesIsNotCommitted)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("short.bin");
    const QByteArray old(3000, 'o');
    ASSERT_TRUE(PL_WriteFile(path, old.constData(), old.size()));
    // Larger than any write buffer, so every byte is on its way to the file.
    const QByteArray update(200000, 'u');
    {
        CFileWriter file(path);
        ASSERT_TRUE(file.IsOpen());
        ASSERT_TRUE(file.Write(update.constData(), update.size()));
        const int fd = openFileIn(dir.path());
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, update.size() / 2), 0);
        EXPECT_FALSE(file.Commit());
    }
    EXPECT_TRUE(contents(path) == old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"short.bin"});
}
