// Checked writes: the old file stays whole whenever the new one does not
// reach the disk in full.

#include "platform/filewrite.h"
#include "tests/support/owndevice.h"
#include "tests/support/piperelease.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <functional>
#include <iterator>
#include <thread>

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

// The entry itself, a link not followed: its kind and inode.
struct stat entryOf(const QString &path)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        info.st_ino = 0;
    return info;
}

QStringList everyEntry(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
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

    // A device is written in place and keeps its node; a full one fails.
    // Devices of the test's own, with the machine's numbers, where the
    // suite may make them.
    const QString full = dir.filePath("full");
    const QString null = dir.filePath("null");
    if (testsupport::MakeOwnDevice(full, testsupport::FULL_DEVICE_MINOR)
        && testsupport::MakeOwnDevice(null, testsupport::NULL_DEVICE_MINOR)) {
        const testsupport::SNode fullNode = testsupport::NodeOf(full);
        const testsupport::SNode nullNode = testsupport::NodeOf(null);
        EXPECT_FALSE(PL_WriteFile(full, old.constData(), old.size()));
        EXPECT_TRUE(PL_WriteFile(null, old.constData(), old.size()));
        EXPECT_EQ(testsupport::NodeOf(full), fullNode);
        EXPECT_EQ(testsupport::NodeOf(null), nullNode);
        EXPECT_EQ(fullNode.m_iKind, mode_t(S_IFCHR));
        EXPECT_EQ(everyEntry(dir.path()).join(' ').toStdString(), "data.bin full null");
    }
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

// A name that is a link to a file elsewhere is replaced as a name: the file
// it points to keeps its bytes and its inode, the name becomes a regular
// file with the new bytes, and a write that fails leaves the link as it was.
TEST(FileWrite, ALinkIsReplacedAsANameAndNeverWrittenThrough)
{
    QTemporaryDir dir;
    const QString outside = dir.filePath("outside");
    const QString folder = dir.filePath("project");
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray thesis("the user's own text, not a map");
    ASSERT_TRUE(PL_WriteFile(outside + "/thesis.txt", thesis.constData(), thesis.size()));
    const ino_t thesisInode = entryOf(outside + "/thesis.txt").st_ino;
    QByteArray update(3296, '\0');
    for (int i = 0; i < update.size(); ++i)
        update[i] = char(i * 7 % 251);
    // A new file for comparison: the name gets the mode any new file gets,
    // not that of the file the link pointed to.
    ASSERT_TRUE(::chmod(QFile::encodeName(outside + "/thesis.txt").constData(), 0600) == 0);
    ASSERT_TRUE(PL_WriteFile(dir.filePath("fresh"), update.constData(), update.size()));
    const QFile::Permissions freshMode = QFileInfo(dir.filePath("fresh")).permissions();
    const QStringList outsideEntries = everyEntry(outside);

    const std::function<bool(const QString &)> writes[] = {
        [&](const QString &path) { return PL_WriteFile(path, update.constData(), update.size()); },
        // An encoder's pieces, read back before the commit.
        [&](const QString &path) {
            CFileWriter file(path);
            char back[4] = {};
            return file.IsOpen() && file.Seek(100) && file.Write(update.constData() + 100, update.size() - 100)
                   && file.Seek(0) && file.Write(update.constData(), 100) && file.Seek(96)
                   && file.Read(back, 4) == 4 && QByteArray(back, 4) == update.mid(96, 4) && file.Commit();
        },
    };
    const struct
    {
        const char *name;
        QString target;
    } links[] = {
        {"a relative link", "../outside/thesis.txt"},
        {"an absolute link", outside + "/thesis.txt"},
        {"a link to a file not there", outside + "/new.txt"},
        {"a link to a folder", outside},
    };
    for (const auto &link : links)
        for (size_t way = 0; way < std::size(writes); ++way) {
            SCOPED_TRACE(std::string(link.name) + ", way " + std::to_string(way));
            const QString path = folder + "/MWMap0000.dat";
            QFile::remove(path);
            ASSERT_TRUE(QFile::link(link.target, path));
            const QString linkTarget = QFileInfo(path).symLinkTarget();

            // A full disk: the link stays as it was, and nothing is left beside it.
            for (const qint64 room : {qint64(0), qint64(3000)}) {
                PL_SetWriteRoom(room);
                EXPECT_FALSE(writes[way](path)) << room;
                PL_SetWriteRoom(-1);
                EXPECT_TRUE(S_ISLNK(entryOf(path).st_mode)) << room;
                EXPECT_EQ(QFileInfo(path).symLinkTarget(), linkTarget) << room;
                EXPECT_EQ(everyEntry(folder).join(' ').toStdString(), "MWMap0000.dat") << room;
            }

            ASSERT_TRUE(writes[way](path));
            EXPECT_TRUE(S_ISREG(entryOf(path).st_mode));
            EXPECT_TRUE(contents(path) == update);
            EXPECT_EQ(QFileInfo(path).permissions(), freshMode);
            EXPECT_EQ(everyEntry(folder).join(' ').toStdString(), "MWMap0000.dat");
            // Nothing outside changed, and nothing came there.
            EXPECT_TRUE(contents(outside + "/thesis.txt") == thesis);
            EXPECT_EQ(entryOf(outside + "/thesis.txt").st_ino, thesisInode);
            EXPECT_EQ(everyEntry(outside).join(' ').toStdString(), outsideEntries.join(' ').toStdString());
        }
}

// A name outside a project's folders is written through a link to a regular
// file: the file it points to gets the new bytes and keeps its permissions,
// and the link stays. A device or pipe, at a link's end or named directly,
// keeps its node under either rule: a device is written in place, a pipe
// that no one reads refuses the write at once.
TEST(FileWrite, ALinkOutsideAProjectIsWrittenThroughAndADeviceOrPipeKeepsItsNode)
{
    QTemporaryDir dir;
    const QString outside = dir.filePath("outside");
    ASSERT_TRUE(QDir().mkpath(outside));
    const QByteArray update("the new result");
    const auto write = [&](const QString &path, EFileLink link, int way) {
        if (way == 0)
            return PL_WriteFile(path, update.constData(), update.size(), link);
        // A writer that streams into a device.
        CFileWriterDevice device(path, link);
        return device.open(QIODevice::WriteOnly) && device.write(update) == update.size() && device.Commit();
    };
    const QString device = dir.filePath("device");
    const bool ownDevice = testsupport::MakeOwnDevice(device, testsupport::NULL_DEVICE_MINOR);
    if (!ownDevice)
        ASSERT_EQ(::mkfifo(QFile::encodeName(device).constData(), 0600), 0);
    const QString pipe = dir.filePath("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // A write that waits for a reader goes on after a while and fails the
    // test instead of hanging the suite.
    testsupport::CPipeReader late(ownDevice ? QStringList{pipe} : QStringList{pipe, device}, std::chrono::seconds(20));

    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE("way " + std::to_string(way));
        const QString name = dir.filePath("result.tif");
        // A link to a regular file, relative and with permissions of its own.
        const QString target = outside + "/kept.tif";
        QFile::remove(target);
        ASSERT_TRUE(PL_WriteFile(target, "old", 3));
        ASSERT_TRUE(::chmod(QFile::encodeName(target).constData(), 0604) == 0);
        QFile::remove(name);
        ASSERT_TRUE(QFile::link("outside/kept.tif", name));
        EXPECT_TRUE(write(name, EFileLink::WriteThrough, way));
        EXPECT_TRUE(S_ISLNK(entryOf(name).st_mode));
        EXPECT_EQ(QFileInfo(name).symLinkTarget(), QFileInfo(target).absoluteFilePath());
        EXPECT_TRUE(contents(target) == update);
        EXPECT_EQ(entryOf(target).st_mode & 07777, mode_t(0604));
        EXPECT_EQ(everyEntry(outside).join(' ').toStdString(), "kept.tif");

        // A link to a file not there yet makes it.
        QFile::remove(target);
        EXPECT_TRUE(write(name, EFileLink::WriteThrough, way));
        EXPECT_TRUE(S_ISLNK(entryOf(name).st_mode));
        EXPECT_TRUE(contents(target) == update);

        // A link to a folder writes nothing.
        QFile::remove(name);
        ASSERT_TRUE(QFile::link(outside, name));
        EXPECT_FALSE(write(name, EFileLink::WriteThrough, way));
        EXPECT_TRUE(S_ISLNK(entryOf(name).st_mode));
        EXPECT_EQ(everyEntry(outside).join(' ').toStdString(), "kept.tif");

        // A device or pipe at a link's end, or named directly, under both rules.
        const testsupport::SNode deviceNode = testsupport::NodeOf(device);
        const testsupport::SNode pipeNode = testsupport::NodeOf(pipe);
        for (const EFileLink link : {EFileLink::WriteThrough, EFileLink::ReplaceName}) {
            SCOPED_TRACE(link == EFileLink::WriteThrough ? "write through" : "replace the name");
            QFile::remove(name);
            ASSERT_TRUE(QFile::link(device, name));
            const bool written = write(name, link, way);
            EXPECT_EQ(testsupport::NodeOf(device), deviceNode);
            if (link == EFileLink::WriteThrough) {
                // Written in place, or refused by a pipe no one reads.
                EXPECT_EQ(written, ownDevice);
                EXPECT_TRUE(S_ISLNK(entryOf(name).st_mode));
            } else {
                EXPECT_TRUE(written);
                EXPECT_TRUE(S_ISREG(entryOf(name).st_mode));
                EXPECT_TRUE(contents(name) == update);
            }
            QFile::remove(name);
            ASSERT_TRUE(QFile::link(pipe, name));
            EXPECT_EQ(write(name, link, way), link == EFileLink::ReplaceName);
            EXPECT_FALSE(write(pipe, link, way));
            EXPECT_EQ(testsupport::NodeOf(pipe), pipeNode);
            EXPECT_EQ(ownDevice, write(device, link, way));
            EXPECT_EQ(testsupport::NodeOf(device), deviceNode);
        }
        QFile::remove(name);
        EXPECT_EQ(everyEntry(dir.path()).join(' ').toStdString(), "device outside pipe");
    }
    late.Stop();
    EXPECT_FALSE(late.Read()) << "a write waited for a reader of the pipe";
}

// Inside a project's folders the new file never takes its way through the
// name: a link made there while the file is written is replaced at the
// commit. A regular file there keeps its permissions, and one that may not
// be written is not replaced.
TEST(FileWrite, ALinkMadeAtAProjectsNameWhileItIsWrittenIsReplacedAsAName)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("CMap0000.dat");
    const QString outside = dir.filePath("thesis.txt");
    ASSERT_TRUE(PL_WriteFile(outside, "thesis", 6));
    const ino_t inode = entryOf(outside).st_ino;
    ASSERT_TRUE(PL_WriteFile(name, "old map", 7));
    ASSERT_TRUE(::chmod(QFile::encodeName(name).constData(), 0640) == 0);
    {
        CFileWriter file(name, EFileLink::ReplaceName);
        ASSERT_TRUE(file.Write("new map", 7));
        ASSERT_TRUE(QFile::remove(name));
        ASSERT_TRUE(QFile::link(outside, name));
        EXPECT_TRUE(file.Commit());
    }
    EXPECT_TRUE(S_ISREG(entryOf(name).st_mode));
    EXPECT_EQ(contents(name), QByteArray("new map"));
    EXPECT_EQ(contents(outside), QByteArray("thesis"));
    EXPECT_EQ(entryOf(outside).st_ino, inode);

    ASSERT_TRUE(PL_WriteFile(name, "map", 3));
    EXPECT_EQ(entryOf(name).st_mode & 07777, mode_t(0640));
    if (::geteuid() != 0) {
        ASSERT_TRUE(::chmod(QFile::encodeName(name).constData(), 0440) == 0);
        EXPECT_FALSE(PL_WriteFile(name, "other", 5));
        EXPECT_EQ(contents(name), QByteArray("map"));
    }
    EXPECT_EQ(everyEntry(dir.path()).join(' ').toStdString(), "CMap0000.dat thesis.txt");
}

namespace test_filewrite {

// More than a pipe holds, so that the writer meets a full pipe.
constexpr qint64 PIPE_WRITE_SIZE = qint64(1) << 20;

QByteArray patterned(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char(i * 31 % 251);
    return bytes;
}

// A slow reader of a named pipe: it takes the bytes in small pieces with a
// pause after each, up to a number of them (every one for -1), and closes its
// end once more wait. Its end is open from the start, so that a writer's open,
// which does not wait for a reader, finds it.
class CSlowReader
{
public:
    CSlowReader(const QString &pipe, qint64 take)
        : m_iEnd(::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC))
        , m_Thread([this, take] { Run(take); })
    {
    }
    ~CSlowReader() { Join(); }
    bool IsOpen() const { return m_iEnd >= 0; }
    // What came; call once the writer is done.
    QByteArray Join()
    {
        m_bWriterDone = true;
        if (m_Thread.joinable())
            m_Thread.join();
        return m_Bytes;
    }

private:
    void Run(qint64 take)
    {
        for (;;) {
            pollfd ready = {m_iEnd, POLLIN, 0};
            if (::poll(&ready, 1, 50) <= 0) {
                // A writer that never opened the pipe sends nothing.
                if (m_bWriterDone)
                    break;
                continue;
            }
            if (take >= 0 && m_Bytes.size() >= take)
                break;
            char buffer[4096];
            const qint64 left = take < 0 ? qint64(sizeof buffer) : take - m_Bytes.size();
            const ssize_t n = ::read(m_iEnd, buffer, size_t(std::min<qint64>(sizeof buffer, left)));
            // The writer closed its end.
            if (n == 0)
                break;
            if (n > 0) {
                m_Bytes.append(buffer, n);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        if (m_iEnd >= 0)
            ::close(m_iEnd);
    }

    const int m_iEnd;
    QByteArray m_Bytes;
    std::atomic<bool> m_bWriterDone{false};
    std::thread m_Thread;
};

// The three ways into a file: at once, in blocks, as a stream.
bool writeEveryWay(int way, const QString &path, const QByteArray &bytes)
{
    if (way == 0)
        return PL_WriteFile(path, bytes.constData(), bytes.size(), EFileLink::WriteThrough);
    if (way == 1) {
        CFileWriter file(path, EFileLink::WriteThrough);
        return file.IsOpen() && file.Write(bytes.constData(), bytes.size()) && file.Commit();
    }
    CFileWriterDevice device(path, EFileLink::WriteThrough);
    return device.open(QIODevice::WriteOnly) && device.write(bytes) == bytes.size() && device.Commit();
}

} // namespace test_filewrite

// A pipe named directly is written in place. A slow reader gets every byte
// of a write larger than the pipe holds: the writer waits for room as on any
// file. A reader that goes away before the last byte fails the write, and
// the process goes on: the writer meets a broken pipe instead of the signal
// that would end the program.
TEST(FileWrite, APipeNamedDirectlyGetsEveryByteOrFailsTheWriteWhenItsReaderGoes)
{
    using namespace test_filewrite;
    const QByteArray bytes = patterned(PIPE_WRITE_SIZE);
    struct
    {
        const char *name;
        qint64 take;
    } const readers[] = {
        {"a slow reader of every byte", -1},
        {"a reader that closes the pipe once bytes wait", 0},
        {"a reader that takes a piece and closes the pipe", 4096},
    };
    for (const auto &reader : readers)
        for (int way = 0; way < 3; ++way) {
            SCOPED_TRACE(std::string(reader.name) + ", way " + std::to_string(way));
            QTemporaryDir dir;
            const QString pipe = dir.filePath("pipe");
            ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
            const testsupport::SNode node = testsupport::NodeOf(pipe);
            CSlowReader slow(pipe, reader.take);
            ASSERT_TRUE(slow.IsOpen());
            EXPECT_EQ(writeEveryWay(way, pipe, bytes), reader.take < 0);
            const QByteArray got = slow.Join();
            EXPECT_EQ(got.size(), reader.take < 0 ? bytes.size() : reader.take);
            EXPECT_TRUE(bytes.startsWith(got));
            EXPECT_EQ(testsupport::NodeOf(pipe), node);
        }
}
