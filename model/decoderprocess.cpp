// The picture decoder process: start, wait, kill and hand-over.

#include "model/decoderprocess.h"

#include "model/guiwait.h"

#include "engine/MP_calc.h"

#include "platform/memory.h"

#include <QDeadlineTimer>
#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

extern char **environ;

namespace {

// How often a waiting load thread looks at the cancel flag, and for the
// layout the decoder declares.
constexpr int kWorkerSliceMs = 50;
constexpr int kDeclarationSliceMs = 4;

class CFileDescriptor
{
public:
    explicit CFileDescriptor(int fd = -1) : m_iFd(fd) {}
    ~CFileDescriptor()
    {
        if (m_iFd >= 0)
            close(m_iFd);
    }
    CFileDescriptor(const CFileDescriptor &) = delete;
    CFileDescriptor &operator=(const CFileDescriptor &) = delete;
    int Get() const { return m_iFd; }
    bool Valid() const { return m_iFd >= 0; }

private:
    int m_iFd;
};

// The value of an environment entry "name=value" when it has that name.
bool takeValue(const char *entry, const char *name, std::string &value)
{
    const size_t length = std::strlen(name);
    if (std::strncmp(entry, name, length) != 0 || entry[length] != '=')
        return false;
    value = entry + length + 1;
    return true;
}

// The program's environment. The decoder's allocator backs its large blocks
// with huge pages: a picture's memory is then a few dozen page faults, not
// tens of thousands. A sanitizer build also gives the decoder the allocator
// limits that stand in for the address-space cap there, and lets crashes end
// it by their signal.
std::vector<std::string> decoderEnvironment(const SDecodeRequest &request)
{
    std::vector<std::string> env;
    std::string sanitizer;
    std::string tunables;
    for (char **entry = environ; entry && *entry; ++entry) {
        if (!takeValue(*entry, "ASAN_OPTIONS", sanitizer) && !takeValue(*entry, "GLIBC_TUNABLES", tunables))
            env.emplace_back(*entry);
    }
    env.push_back("GLIBC_TUNABLES=" + tunables + (tunables.empty() ? "" : ":") + "glibc.malloc.hugetlb=1");
#if defined(DEC_ADDRESS_SANITIZER)
    const uint64_t megabytes = request.m_uMemoryBytes >> 20;
    if (!sanitizer.empty())
        sanitizer += ':';
    sanitizer += "detect_leaks=0:allocator_may_return_null=1:handle_segv=0:handle_sigbus=0:handle_abort=0"
                 ":handle_sigfpe=0:handle_sigill=0:max_allocation_size_mb="
                 + std::to_string(megabytes) + ":hard_rss_limit_mb=" + std::to_string(megabytes + 1024);
#else
    (void)request;
#endif
    if (!sanitizer.empty())
        env.push_back("ASAN_OPTIONS=" + sanitizer);
    return env;
}

std::vector<char *> pointers(std::vector<std::string> &strings)
{
    std::vector<char *> out;
    for (std::string &s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Starts the decoder with the shared-memory file as its only descriptor
// beside /dev/null for the standard streams. Returns 0 or the error number.
int spawnDecoder(const QString &decoder, const SDecodeRequest &request, int handoverFd, pid_t &pid)
{
    std::vector<std::string> args = request.ToArguments();
    args.insert(args.begin(), QFile::encodeName(decoder).toStdString());
    std::vector<std::string> env = decoderEnvironment(request);
    std::vector<char *> argv = pointers(args);
    std::vector<char *> envp = pointers(env);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The answer's file first: it may itself be a low descriptor.
    posix_spawn_file_actions_adddup2(&actions, handoverFd, DEC_HANDOVER_FD);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, DEC_HANDOVER_FD + 1);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    const int error = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error;
}

// True when the child has ended; status receives how. A child someone else
// reaped counts as ended well: its answer, written last, tells the rest.
bool reaped(pid_t pid, int &status)
{
    for (;;) {
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid)
            return true;
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0 && errno == ECHILD) {
            status = 0;
            return true;
        }
        return false;
    }
}

void killAndReap(pid_t pid, int &status)
{
    kill(pid, SIGKILL);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

// Sleeps until the child ends or the slice passes.
void waitSlice(int pidFd, int milliseconds)
{
    if (pidFd >= 0) {
        pollfd entry{pidFd, POLLIN, 0};
        poll(&entry, 1, milliseconds);
    } else {
        usleep(static_cast<useconds_t>(std::min(milliseconds, 2) * 1000));
    }
}

// A bitmap laid out as the decoder declared, made while it decodes (laying
// out a large picture's memory takes long); unloaded unless the answer
// takes it over. None is wanted when the pixels are shown in place.
class CPreparedBitmap
{
public:
    CPreparedBitmap(int fd, const SDecodeRequest &request, bool pixelsInPlace)
        : m_iFd(fd), m_uMaxPixels(request.m_uMaxPixels), m_uMaxBytes(request.m_uMemoryBytes),
          m_bWanted(!pixelsInPlace && request.m_eMode == DECODE_MODE_PICTURE
                    && (request.m_iFlags & FIF_LOAD_NOPIXELS) == 0)
    {
    }
    ~CPreparedBitmap()
    {
        if (m_pBitmap)
            FreeImage_Unload(m_pBitmap);
    }
    CPreparedBitmap(const CPreparedBitmap &) = delete;
    CPreparedBitmap &operator=(const CPreparedBitmap &) = delete;

    bool Pending() const { return m_bWanted && !m_pBitmap; }
    void TryPrepare()
    {
        if (Pending())
            m_pBitmap = DEC_PrepareDeclared(m_iFd, m_uMaxPixels, m_uMaxBytes);
    }
    FIBITMAP *Take() { return std::exchange(m_pBitmap, nullptr); }

private:
    int m_iFd;
    uint64_t m_uMaxPixels;
    uint64_t m_uMaxBytes;
    bool m_bWanted;
    FIBITMAP *m_pBitmap = nullptr;
};

// Waits for the child; kills it when the deadline passes or the user
// cancels. Returns END_ANSWERED while the end is still to be read from status.
SDecoderRun::EEnd waitForDecoder(pid_t pid, int wallMilliseconds, int &status, CPreparedBitmap &prepared)
{
    const CFileDescriptor pidFd(static_cast<int>(syscall(SYS_pidfd_open, pid, 0)));
    const QDeadlineTimer deadline(wallMilliseconds);
    const int slice = CGuiWait::OnGuiThread() ? CGuiWait::SLICE_MS : kWorkerSliceMs;
    while (!reaped(pid, status)) {
        if (deadline.hasExpired()) {
            killAndReap(pid, status);
            return SDecoderRun::END_TIME_LIMIT;
        }
        if (MP_UI_GetIsCalculatingCancelRequest()) {
            killAndReap(pid, status);
            return SDecoderRun::END_CANCELLED;
        }
        prepared.TryPrepare();
        const int left = static_cast<int>(std::max<qint64>(1, deadline.remainingTime()));
        waitSlice(pidFd.Get(), std::min({left, slice, prepared.Pending() ? kDeclarationSliceMs : slice}));
        CGuiWait::DeliverEvents();
    }
    return SDecoderRun::END_ANSWERED;
}

SDecoderRun::EEnd endFromStatus(int status, QString &cause)
{
    if (WIFEXITED(status)) {
        if (WEXITSTATUS(status) == DEC_EXIT_ANSWERED)
            return SDecoderRun::END_ANSWERED;
        cause = QStringLiteral("decoder ended with status %1").arg(WEXITSTATUS(status));
        return SDecoderRun::END_CRASHED;
    }
    const int signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    cause = QStringLiteral("decoder killed by signal %1 (%2)").arg(signal).arg(QString::fromLocal8Bit(strsignal(signal)));
    // SIGKILL that was not ours: the CPU time hard limit, the system or
    // someone outside.
    if (signal == SIGXCPU || signal == SIGXFSZ || signal == SIGKILL)
        return SDecoderRun::END_LIMIT;
    return SDecoderRun::END_CRASHED;
}

// The pool's blocks that decoded bitmaps show their pixels in, by bitmap:
// each block is given back with its bitmap.
struct SAnswerPixels
{
    void *m_pBlock = nullptr;
    size_t m_uBytes = 0;
};

std::mutex s_PixelsMutex;
std::unordered_map<FIBITMAP *, SAnswerPixels> s_Pixels;

// The part of the file [offset, offset + bytes) into block, in parts on
// several cores; false when not all of it could be read.
bool readPart(int fd, uint8_t *block, uint64_t offset, uint64_t bytes)
{
    while (bytes > 0) {
        const ssize_t got = pread(fd, block, static_cast<size_t>(bytes), static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        block += got;
        offset += uint64_t(got);
        bytes -= uint64_t(got);
    }
    return true;
}

bool readSection(int fd, uint8_t *block, uint64_t offset, uint64_t bytes)
{
    constexpr uint64_t kMinPartBytes = uint64_t(8) << 20;
    const uint64_t cores = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    const uint64_t parts = std::max<uint64_t>(1, std::min(cores, bytes / kMinPartBytes));
    const uint64_t step = bytes / parts;
    std::vector<char> done(parts, 0);
    std::vector<std::thread> threads;
    for (uint64_t i = 1; i < parts; ++i) {
        const uint64_t length = i + 1 == parts ? bytes - i * step : step;
        threads.emplace_back([&, i, length] { done[i] = readPart(fd, block + i * step, offset + i * step, length); });
    }
    done[0] = readPart(fd, block, offset, step);
    for (std::thread &t : threads)
        t.join();
    return std::all_of(done.begin(), done.end(), [](char d) { return d != 0; });
}

// Freezes the file (the child could still hold it in a grandchild) and
// returns its size; 0 when it cannot be frozen or is empty.
size_t sealedSize(int fd)
{
    struct stat info{};
    if (fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0 || fstat(fd, &info) != 0
        || info.st_size <= 0)
        return 0;
    return static_cast<size_t>(info.st_size);
}

// Reads the answer from a mapping of the frozen file into a bitmap of its own.
bool readAnswerCopied(int fd, uint64_t maxPixels, FIBITMAP *prepared, SDecoderRun &run)
{
    std::unique_ptr<FIBITMAP, void (*)(FIBITMAP *)> owned(prepared, FreeImage_Unload);
    const size_t size = sealedSize(fd);
    if (size == 0)
        return false;
    // Its page table filled here in one call: the pixels' tens of thousands
    // of pages would otherwise each cost the copying threads a fault.
    void *map = mmap(nullptr, size, PROT_READ, MAP_SHARED | MAP_POPULATE, fd, 0);
    if (map == MAP_FAILED)
        return false;
    const bool ok = DEC_ReadAnswer(static_cast<const uint8_t *>(map), size, maxPixels, run.m_Answer, &run.m_pBitmap,
                                   owned.release());
    munmap(map, size);
    return ok;
}

// Reads the answer's description from a mapping of the frozen file and its
// pixels from the file straight into a full-size block of the pool, which
// the bitmap shows: FreeImage lays out and clears no block, and no page of
// the answer is faulted in for them (a block kept from the last picture has
// its pages touched already).
bool readAnswerInPlace(int fd, uint64_t maxPixels, SDecoderRun &run)
{
    const size_t size = sealedSize(fd);
    if (size == 0)
        return false;
    void *map = mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    if (map == MAP_FAILED)
        return false;
    SAnswerPixels pixels;
    const DEC_PixelPlacer place = [&](uint64_t offset, uint64_t bytes) -> uint8_t * {
        pixels.m_pBlock = PL_TakeBlock(static_cast<size_t>(bytes));
        pixels.m_uBytes = static_cast<size_t>(bytes);
        auto *block = static_cast<uint8_t *>(pixels.m_pBlock);
        return block && readSection(fd, block, offset, bytes) ? block : nullptr;
    };
    const bool ok =
        DEC_ReadAnswerPlaced(static_cast<const uint8_t *>(map), size, maxPixels, place, run.m_Answer, &run.m_pBitmap);
    munmap(map, size);
    if (ok && run.m_pBitmap && pixels.m_pBlock) {
        const std::lock_guard<std::mutex> lock(s_PixelsMutex);
        s_Pixels[run.m_pBitmap] = pixels;
        return true;
    }
    PL_GiveBackBlock(pixels.m_pBlock, pixels.m_uBytes);
    return ok;
}

} // namespace

void CDecoderProcess::Unload(FIBITMAP *bitmap)
{
    if (!bitmap)
        return;
    SAnswerPixels pixels;
    {
        const std::lock_guard<std::mutex> lock(s_PixelsMutex);
        const auto found = s_Pixels.find(bitmap);
        if (found != s_Pixels.end()) {
            pixels = found->second;
            s_Pixels.erase(found);
        }
    }
    FreeImage_Unload(bitmap);
    PL_GiveBackBlock(pixels.m_pBlock, pixels.m_uBytes);
}

int CDecoderProcess::AnswersInPlace()
{
    const std::lock_guard<std::mutex> lock(s_PixelsMutex);
    return static_cast<int>(s_Pixels.size());
}

SDecoderRun CDecoderProcess::Run(const QString &decoder, const SDecodeRequest &request, int wallMilliseconds,
                                 bool pixelsInPlace)
{
    SDecoderRun run;
    const CFileDescriptor handover(memfd_create("varnelo-decoder", MFD_CLOEXEC | MFD_ALLOW_SEALING));
    if (!handover.Valid()) {
        run.m_strCause = QStringLiteral("no shared memory: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        return run;
    }
    pid_t pid = 0;
    if (const int error = spawnDecoder(decoder, request, handover.Get(), pid)) {
        run.m_eEnd = error == ENOENT || error == EACCES || error == ENOEXEC ? SDecoderRun::END_NO_DECODER
                                                                            : SDecoderRun::END_START_FAILED;
        run.m_strCause = QStringLiteral("cannot start %1: %2").arg(decoder, QString::fromLocal8Bit(strerror(error)));
        return run;
    }
    int status = 0;
    CPreparedBitmap prepared(handover.Get(), request, pixelsInPlace);
    run.m_eEnd = waitForDecoder(pid, wallMilliseconds, status, prepared);
    if (run.m_eEnd == SDecoderRun::END_TIME_LIMIT) {
        run.m_strCause = QStringLiteral("time limit of %1 ms passed, decoder killed").arg(wallMilliseconds);
        return run;
    }
    if (run.m_eEnd == SDecoderRun::END_CANCELLED) {
        run.m_strCause = QStringLiteral("cancelled, decoder killed");
        return run;
    }
    run.m_eEnd = endFromStatus(status, run.m_strCause);
    const auto readAnswer = [&] {
        return pixelsInPlace ? readAnswerInPlace(handover.Get(), request.m_uMaxPixels, run)
                             : readAnswerCopied(handover.Get(), request.m_uMaxPixels, prepared.Take(), run);
    };
    if (run.m_eEnd == SDecoderRun::END_ANSWERED && !readAnswer()) {
        run.m_eEnd = SDecoderRun::END_BAD_ANSWER;
        run.m_strCause = QStringLiteral("malformed answer");
    }
    return run;
}

