// The picture decoder: reads one picture file with FreeImage in a process of
// its own, under limits, and hands the result to the program through the
// shared-memory file it was given. Whatever FreeImage does with a hostile
// file happens here, not in the program holding the user's work.

#include "decoder/decoderprotocol.h"
#include "decoder/handover.h"
#include "decoder/shortfile.h"

#include <FreeImage.h>
#include <tiffio.h>

#include <dlfcn.h>
#include <malloc.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <new>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <thread>
#include <vector>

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

// libtiff's warnings. FreeImage installs no handler for them, so they went
// to stderr unread, among them the notes on pixels lost (a strip table or a
// colour map cut short) while the file still loads. Those the damage check
// knows are kept; the rest (private tags and the like) would only crowd the
// answer's messages.
void collectTiffWarning(const char *module, const char *format, va_list arguments)
{
    char text[kMaxMessageBytes];
    std::vsnprintf(text, sizeof text, format, arguments);
    const std::string message = module && *module ? std::string(module) + ": " + text : std::string(text);
    if (DEC_IsDamageMessage(message))
        collectMessage(FIF_TIFF, message.c_str());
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

// ---- 16-bit RGB TIFF strips on every core -----------------------------------

// FreeImage decodes a TIFF's strips one after another. A plain 16-bit RGB
// TIFF (what raw converters write) decodes its strips on every core here,
// into the scan lines FreeImage would fill (row r into scan line
// height - 1 - r, padding zero); its description is FreeImage's own
// header-only load. Any other TIFF, and any message of libtiff on the way,
// leaves the decode to FreeImage, whose messages then tell of a damaged file.

std::atomic<bool> s_bTiffMessage{false};

void noteTiffMessage(const char *, const char *, va_list)
{
    s_bTiffMessage = true;
}

// libtiff's messages go to this process's note while the strips decode.
class CTiffMessages
{
public:
    CTiffMessages()
        : m_Error(TIFFSetErrorHandler(noteTiffMessage)), m_Warning(TIFFSetWarningHandler(noteTiffMessage))
    {
        s_bTiffMessage = false;
    }
    ~CTiffMessages()
    {
        TIFFSetErrorHandler(m_Error);
        TIFFSetWarningHandler(m_Warning);
    }
    CTiffMessages(const CTiffMessages &) = delete;
    CTiffMessages &operator=(const CTiffMessages &) = delete;

private:
    TIFFErrorHandler m_Error;
    TIFFErrorHandler m_Warning;
};

struct TiffCloser
{
    void operator()(TIFF *tiff) const { TIFFClose(tiff); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

template <typename T> T tiffField(TIFF *tiff, ttag_t tag, T otherwise)
{
    T value = otherwise;
    return TIFFGetFieldDefaulted(tiff, tag, &value) == 1 ? value : otherwise;
}

// A first directory of strips of 16-bit R, G, B samples side by side, top row
// first, of the header's size.
bool isPlainRgb16(TIFF *tiff, FIBITMAP *header)
{
    uint32_t width = 0, height = 0;
    uint16_t extraCount = 0;
    uint16_t *extra = nullptr;
    return tiff && !TIFFIsTiled(tiff) && TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) == 1
           && TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height) == 1 && width == FreeImage_GetWidth(header)
           && height == FreeImage_GetHeight(header) && tiffField<uint16_t>(tiff, TIFFTAG_SAMPLESPERPIXEL, 0) == 3
           && tiffField<uint16_t>(tiff, TIFFTAG_BITSPERSAMPLE, 0) == 16
           && tiffField<uint16_t>(tiff, TIFFTAG_SAMPLEFORMAT, 0) == SAMPLEFORMAT_UINT
           && tiffField<uint16_t>(tiff, TIFFTAG_PLANARCONFIG, 0) == PLANARCONFIG_CONTIG
           && tiffField<uint16_t>(tiff, TIFFTAG_PHOTOMETRIC, 0) == PHOTOMETRIC_RGB
           && tiffField<uint16_t>(tiff, TIFFTAG_ORIENTATION, 0) == ORIENTATION_TOPLEFT
           && (TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extra) != 1 || extraCount == 0)
           && TIFFScanlineSize64(tiff) == uint64_t(width) * 6;
}

// Strips [first, end) of the file into the answer's scan lines; false on any
// failure.
bool decodeStrips(const char *path, uint32_t pitch, uint32_t height, uint32_t first, uint32_t end)
{
    const TiffPtr tiff(TIFFOpen(path, "rm"));
    if (!tiff)
        return false;
    const uint32_t rowsPerStrip = std::min(height, tiffField<uint32_t>(tiff.get(), TIFFTAG_ROWSPERSTRIP, height));
    const tmsize_t line = TIFFScanlineSize(tiff.get());
    std::vector<uint8_t> strip(static_cast<size_t>(TIFFStripSize(tiff.get())));
    for (uint32_t s = first; s < end && !s_bTiffMessage; ++s) {
        const uint64_t row = uint64_t(s) * rowsPerStrip;
        // A strip beyond the picture's rows is a broken file.
        if (row >= height)
            return false;
        const uint32_t rows = std::min(rowsPerStrip, uint32_t(height - row));
        if (TIFFReadEncodedStrip(tiff.get(), s, strip.data(), line * rows) != line * tmsize_t(rows))
            return false;
        for (uint32_t r = 0; r < rows; ++r) {
            if (!DEC_WritePixels(DEC_HANDOVER_FD, uint64_t(height - 1 - (row + r)) * pitch, strip.data() + line * r,
                                 static_cast<size_t>(line)))
                return false;
        }
    }
    return !s_bTiffMessage;
}

// The pixels of a plain 16-bit RGB TIFF into the answer in the header's
// layout (zeros before); false when it is not one or anything goes wrong.
bool decodeRgb16Tiff(const char *path, FIBITMAP *header)
{
    if (FreeImage_GetImageType(header) != FIT_RGB16 || FreeImage_GetBPP(header) != 48)
        return false;
    const CTiffMessages messages;
    uint32_t strips = 0;
    {
        const TiffPtr tiff(TIFFOpen(path, "rm"));
        if (!isPlainRgb16(tiff.get(), header) || s_bTiffMessage)
            return false;
        strips = TIFFNumberOfStrips(tiff.get());
        const uint32_t rowsPerStrip = tiffField<uint32_t>(tiff.get(), TIFFTAG_ROWSPERSTRIP, 0);
        if (rowsPerStrip == 0 || uint64_t(strips) * rowsPerStrip < FreeImage_GetHeight(header))
            return false;
    }
    const uint32_t pitch = FreeImage_GetPitch(header);
    const uint32_t height = FreeImage_GetHeight(header);
    const uint32_t parts = std::max(1u, std::min({8u, std::thread::hardware_concurrency(), strips}));
    std::vector<char> done(parts, 0);
    std::vector<std::thread> threads;
    for (uint32_t i = 0; i < parts; ++i) {
        const uint32_t first = uint32_t(uint64_t(strips) * i / parts);
        const uint32_t end = uint32_t(uint64_t(strips) * (i + 1) / parts);
        threads.emplace_back([&, i, first, end] {
            done[i] = decodeStrips(path, pitch, height, first, end) ? 1 : 0;
        });
    }
    for (std::thread &t : threads)
        t.join();
    return !s_bTiffMessage && std::all_of(done.begin(), done.end(), [](char d) { return d != 0; });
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
// The answer's pixels were decoded straight into it.
bool s_bPixelsInPlace = false;

// The reader of this process that decodes straight into the answer: a
// plain 16-bit RGB TIFF. False, with nothing to hand over, for any other
// file or any failure.
bool decodeIntoAnswer(const SDecodeRequest &request, FREE_IMAGE_FORMAT format, FIBITMAP *header)
{
    if (format != FIF_TIFF || FreeImage_GetImageType(header) != FIT_RGB16)
        return false;
    // The reservation of the answer's pages ends before they are mapped.
    if (s_Reservation.joinable())
        s_Reservation.join();
    const uint64_t bytes = uint64_t(FreeImage_GetPitch(header)) * FreeImage_GetHeight(header);
    return DEC_SizePixels(DEC_HANDOVER_FD, bytes) && decodeRgb16Tiff(request.m_strPath.c_str(), header);
}

// Reads the size the file declares without its pixels, where the reader can.
// False when it is above the maximum; otherwise the cap is tightened to what
// a picture of that size needs.
bool acceptDeclaredSize(const SDecodeRequest &request, FREE_IMAGE_FORMAT format, SDecodeAnswer &answer,
                        FIBITMAP **keptHeader = nullptr)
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
    if (accepted && keptHeader)
        *keptHeader = header;
    else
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
    FIBITMAP *header = nullptr;
    const bool ownReader = request.m_iFlags == 0 && format == FIF_TIFF;
    if (!acceptDeclaredSize(request, format, answer, ownReader ? &header : nullptr)) {
        answer.m_eOutcome = DECODE_REFUSED;
        return nullptr;
    }
    if (format == FIF_EXR)
        useReaderThreads();
    if (header) {
        if (decodeIntoAnswer(request, format, header)) {
            s_bPixelsInPlace = true;
            answer.m_eOutcome = DECODE_LOADED;
            return header;
        }
        FreeImage_Unload(header);
    }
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

// Identification and decode in one start: the loader's way of opening a file,
// the writer's of reading a result's metadata and the Exif tables' of
// reading a picture's.
FIBITMAP *identifyAndDecode(const SDecodeRequest &request, SDecodeAnswer &answer)
{
    const FREE_IMAGE_FORMAT format = identify(request.m_strPath.c_str());
    if (format == FIF_UNKNOWN) {
        answer.m_eOutcome = DECODE_IDENTIFIED;
        answer.m_iFormat = FIF_UNKNOWN;
        return nullptr;
    }
    if (request.m_eMode == DECODE_MODE_EXIF && !DEC_ShowsExif(format)) {
        answer.m_eOutcome = DECODE_IDENTIFIED;
        answer.m_iFormat = format;
        return nullptr;
    }
    SDecodeRequest picture = request;
    picture.m_eMode = DECODE_MODE_PICTURE;
    picture.m_iFormat = format;
    picture.m_iFlags = request.m_eMode == DECODE_MODE_OPEN ? DEC_LoaderFlags(format) : DEC_MetadataFlags(format);
    return decode(picture, answer);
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
    TIFFSetWarningHandler(collectTiffWarning);

    SDecodeAnswer answer;
    FIBITMAP *bitmap = nullptr;
    if (request.m_eMode == DECODE_MODE_IDENTIFY) {
        answer.m_eOutcome = DECODE_IDENTIFIED;
        answer.m_iFormat = identify(request.m_strPath.c_str());
    } else if (request.m_eMode == DECODE_MODE_OPEN || request.m_eMode == DECODE_MODE_METADATA
               || request.m_eMode == DECODE_MODE_EXIF) {
        bitmap = identifyAndDecode(request, answer);
    } else {
        bitmap = decode(request, answer);
    }
    answer.m_vecMessages = s_Messages;
    if (s_Reservation.joinable())
        s_Reservation.join();
    const bool written = s_bPixelsInPlace ? DEC_WriteAnswerInPlace(DEC_HANDOVER_FD, answer, bitmap)
                                          : DEC_WriteAnswer(DEC_HANDOVER_FD, answer, bitmap);
    // No clean-up: the process ends here and its memory with it.
    _exit(written ? DEC_EXIT_ANSWERED : DEC_EXIT_HANDOVER_FAILED);
}
