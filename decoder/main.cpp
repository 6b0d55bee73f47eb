// The picture decoder: reads one picture file with FreeImage in a process of
// its own, under limits, and hands the result to the program through the
// shared-memory file it was given. Whatever FreeImage does with a hostile
// file happens here, not in the program holding the user's work.

#include "decoder/decoderprotocol.h"
#include "decoder/handover.h"
#include "decoder/shortfile.h"

#include <FreeImage.h>

#include <dlfcn.h>
#include <malloc.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {

// Room for the decoder's own code, libraries, thread stacks and the readers'
// working buffers, beside the copies of the picture a reader makes.
constexpr uint64_t kWorkingRoom = uint64_t(1) << 30;
// A reader holds the bitmap, a converted or turned copy and buffers of its
// own (LibRaw's development about three and a half times the developed
// picture): four times the declared picture suffices.
constexpr uint64_t kPictureCopies = 4;
// A hostile file must not flood the answer with messages.
constexpr size_t kMaxMessages = 64;
constexpr size_t kMaxMessageBytes = 1024;

std::vector<std::string> s_Messages;

void collectMessage(FREE_IMAGE_FORMAT, const char *message)
{
    if (!message || s_Messages.size() >= kMaxMessages)
        return;
    std::string text(message);
    if (text.size() > kMaxMessageBytes)
        text.resize(kMaxMessageBytes);
    // libpng and others end their messages with a line break.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    s_Messages.push_back(std::move(text));
}

#if !defined(DEC_ADDRESS_SANITIZER)
uint64_t addressSpaceInUse()
{
    unsigned long long pages = 0;
    FILE *statm = std::fopen("/proc/self/statm", "r");
    if (statm) {
        if (std::fscanf(statm, "%llu", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return uint64_t(pages) * uint64_t(sysconf(_SC_PAGESIZE));
}
#endif

// Lowers the address-space cap to what is in use, the working room and
// pictureBytes. A cap can only be lowered, so a later, tighter call wins.
void limitAddressSpace(uint64_t pictureBytes)
{
#if defined(DEC_ADDRESS_SANITIZER)
    // The sanitizer reserves terabytes for its shadow memory; its allocator
    // limits, which the program sets for this process, stand in for the cap.
    (void)pictureBytes;
#else
    const rlim_t limit = addressSpaceInUse() + kWorkingRoom + pictureBytes;
    rlimit current{};
    if (getrlimit(RLIMIT_AS, &current) == 0 && current.rlim_max != RLIM_INFINITY && current.rlim_max < limit)
        return;
    const rlimit cap{limit, limit};
    setrlimit(RLIMIT_AS, &cap);
#endif
}

void applyLimits(const SDecodeRequest &request)
{
    // The decoder never outlives the program that waits for it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    const rlimit cpu{request.m_uCpuSeconds, request.m_uCpuSeconds + 1};
    setrlimit(RLIMIT_CPU, &cpu);
    // The answer file holds at most the picture the memory may hold.
    const rlimit fileSize{request.m_uMemoryBytes + kWorkingRoom, request.m_uMemoryBytes + kWorkingRoom};
    setrlimit(RLIMIT_FSIZE, &fileSize);
    // Reader threads (LibRaw's) would each reserve an arena of address space.
    mallopt(M_ARENA_MAX, 2);
    limitAddressSpace(request.m_uMemoryBytes);
}

// FreeImage's EXR reader leaves OpenEXR's thread pool at no threads, so a
// large EXR decodes its line blocks one after another. The OpenEXR library
// FreeImage links is already loaded; its setter is found by its C++ name
// (one per OpenEXR release line) and given the machine's cores. Without it
// the reader stays single-threaded.
void useReaderThreads()
{
    static const char *const kSetters[] = {
        "_ZN7Imf_3_120setGlobalThreadCountEi", "_ZN7Imf_3_220setGlobalThreadCountEi",
        "_ZN7Imf_3_320setGlobalThreadCountEi", "_ZN7Imf_3_420setGlobalThreadCountEi",
        "_ZN7Imf_3_020setGlobalThreadCountEi", "_ZN7Imf_2_520setGlobalThreadCountEi",
        "_ZN7Imf_2_420setGlobalThreadCountEi", "_ZN7Imf_2_320setGlobalThreadCountEi",
    };
    const int cores = static_cast<int>(std::min(64u, std::max(1u, std::thread::hardware_concurrency())));
    for (const char *name : kSetters) {
        if (void *setter = dlsym(RTLD_DEFAULT, name)) {
            reinterpret_cast<void (*)(int)>(setter)(cores);
            return;
        }
    }
}

FREE_IMAGE_FORMAT identify(const char *path)
{
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path, 0);
    if (format == FIF_UNKNOWN)
        format = FreeImage_GetFIFFromFilename(path);
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format))
        return FIF_UNKNOWN;
    return format;
}

bool validFormat(int32_t format)
{
    return format >= 0 && format < FreeImage_GetFIFCount()
           && FreeImage_FIFSupportsReading(static_cast<FREE_IMAGE_FORMAT>(format));
}

// Reserves the answer's pages beside the decode; joined before the answer
// is written.
std::thread s_Reservation;

// Reads the size the file declares without its pixels, where the reader can.
// False when it is above the maximum; otherwise the cap is tightened to what
// a picture of that size needs.
bool acceptDeclaredSize(const SDecodeRequest &request, FREE_IMAGE_FORMAT format, SDecodeAnswer &answer)
{
    if (!FreeImage_FIFSupportsNoPixels(format))
        return true;
    FIBITMAP *header = FreeImage_Load(format, request.m_strPath.c_str(), request.m_iFlags | FIF_LOAD_NOPIXELS);
    if (!header)
        return true; // the full load decides
    answer.m_uDeclaredWidth = FreeImage_GetWidth(header);
    answer.m_uDeclaredHeight = FreeImage_GetHeight(header);
    const uint64_t bytes = uint64_t(FreeImage_GetPitch(header)) * FreeImage_GetHeight(header);
    const bool accepted =
        answer.m_uDeclaredWidth * answer.m_uDeclaredHeight <= request.m_uMaxPixels && bytes <= request.m_uMemoryBytes;
    if (accepted) {
        // The program lays out its bitmap, and this process the answer's
        // pages, while the decode runs.
        DEC_WriteDeclaration(DEC_HANDOVER_FD, header);
        s_Reservation = std::thread(DEC_ReservePixels, DEC_HANDOVER_FD, bytes);
        limitAddressSpace(std::min(request.m_uMemoryBytes, kPictureCopies * bytes));
    }
    FreeImage_Unload(header);
    return accepted;
}

bool anyMemoryMessage()
{
    return std::any_of(s_Messages.begin(), s_Messages.end(), DEC_IsMemoryMessage);
}

// A header-only request of a reader that has one: the description and
// metadata without pixels, under the same size limit as a picture.
FIBITMAP *decodeHeader(const SDecodeRequest &request, FREE_IMAGE_FORMAT format, SDecodeAnswer &answer)
{
    errno = 0;
    FIBITMAP *header = FreeImage_Load(format, request.m_strPath.c_str(), request.m_iFlags);
    if (!header) {
        answer.m_eOutcome = errno == ENOMEM || anyMemoryMessage() ? DECODE_OUT_OF_MEMORY : DECODE_FAILED;
        return nullptr;
    }
    answer.m_uDeclaredWidth = FreeImage_GetWidth(header);
    answer.m_uDeclaredHeight = FreeImage_GetHeight(header);
    if (answer.m_uDeclaredWidth == 0 || answer.m_uDeclaredHeight == 0) {
        answer.m_eOutcome = DECODE_FAILED;
        FreeImage_Unload(header);
        return nullptr;
    }
    if (answer.m_uDeclaredWidth * answer.m_uDeclaredHeight > request.m_uMaxPixels) {
        answer.m_eOutcome = DECODE_REFUSED;
        FreeImage_Unload(header);
        return nullptr;
    }
    answer.m_eOutcome = DECODE_LOADED;
    return header;
}

FIBITMAP *decode(const SDecodeRequest &request, SDecodeAnswer &answer)
{
    answer.m_iFormat = request.m_iFormat;
    if (!validFormat(request.m_iFormat)) {
        answer.m_eOutcome = DECODE_FAILED;
        return nullptr;
    }
    const auto format = static_cast<FREE_IMAGE_FORMAT>(request.m_iFormat);
    if ((request.m_iFlags & FIF_LOAD_NOPIXELS) != 0) {
        if (FreeImage_FIFSupportsNoPixels(format))
            return decodeHeader(request, format, answer);
        // A reader without a header-only load reads the whole picture.
        SDecodeRequest whole = request;
        whole.m_iFlags &= ~FIF_LOAD_NOPIXELS;
        return decode(whole, answer);
    }
    if (!acceptDeclaredSize(request, format, answer)) {
        answer.m_eOutcome = DECODE_REFUSED;
        return nullptr;
    }
    if (format == FIF_EXR)
        useReaderThreads();
    errno = 0;
    FIBITMAP *bitmap = FreeImage_Load(format, request.m_strPath.c_str(), request.m_iFlags);
    if (!bitmap) {
        answer.m_eOutcome = errno == ENOMEM || anyMemoryMessage() ? DECODE_OUT_OF_MEMORY : DECODE_FAILED;
        return nullptr;
    }
    // Readers without a header-only load are measured afterwards.
    const uint64_t pixels = uint64_t(FreeImage_GetWidth(bitmap)) * FreeImage_GetHeight(bitmap);
    if (pixels > request.m_uMaxPixels || !FreeImage_HasPixels(bitmap)) {
        answer.m_uDeclaredWidth = FreeImage_GetWidth(bitmap);
        answer.m_uDeclaredHeight = FreeImage_GetHeight(bitmap);
        answer.m_eOutcome = DECODE_REFUSED;
        FreeImage_Unload(bitmap);
        return nullptr;
    }
    answer.m_eOutcome = DECODE_LOADED;
    // The readers that fill in a file cut short without a word.
    const std::string shortNote = DEC_ShortFileNote(format, request.m_strPath);
    if (!shortNote.empty())
        collectMessage(format, shortNote.c_str());
    return bitmap;
}

} // namespace

int main(int argc, char **argv)
{
    SDecodeRequest request;
    struct stat handover{};
    if (!request.FromArguments(argc, argv) || fstat(DEC_HANDOVER_FD, &handover) != 0)
        _exit(DEC_EXIT_BAD_REQUEST);
    applyLimits(request);
    FreeImage_SetOutputMessage(collectMessage);

    SDecodeAnswer answer;
    FIBITMAP *bitmap = nullptr;
    if (request.m_eMode == DECODE_MODE_IDENTIFY) {
        answer.m_eOutcome = DECODE_IDENTIFIED;
        answer.m_iFormat = identify(request.m_strPath.c_str());
    } else {
        bitmap = decode(request, answer);
    }
    answer.m_vecMessages = s_Messages;
    if (s_Reservation.joinable())
        s_Reservation.join();
    const bool written = DEC_WriteAnswer(DEC_HANDOVER_FD, answer, bitmap);
    // No clean-up: the process ends here and its memory with it.
    _exit(written ? DEC_EXIT_ANSWERED : DEC_EXIT_HANDOVER_FAILED);
}
