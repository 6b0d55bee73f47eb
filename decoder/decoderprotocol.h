#pragma once
// What the program and its picture decoder process agree on: the request on
// the decoder's command line, where the answer is handed over, and the
// outcome codes. FreeImage crashes, aborts or runs away on malformed files, so
// it reads picture files only in that separate, limited process.

#include <cstdint>
#include <string>
#include <vector>

// AddressSanitizer reserves terabytes of address space for its shadow
// memory, so its builds cap the decoder through the sanitizer's allocator
// limits instead of an address-space limit.
#if defined(__SANITIZE_ADDRESS__)
#define DEC_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DEC_ADDRESS_SANITIZER 1
#endif
#endif

// The decoder's file name in <Contents>/bin.
constexpr const char *DEC_EXECUTABLE_NAME = "varnelo-decoder";
// The shared-memory file the decoder writes its answer into; the program
// passes it as this descriptor.
constexpr int DEC_HANDOVER_FD = 3;
// Exit status of a decoder that wrote its answer; anything else is a failure.
constexpr int DEC_EXIT_ANSWERED = 0;
constexpr int DEC_EXIT_BAD_REQUEST = 2;
constexpr int DEC_EXIT_HANDOVER_FAILED = 3;

enum EDecodeMode : int32_t {
    DECODE_MODE_IDENTIFY = 0, // the format only
    DECODE_MODE_PICTURE = 1,  // the bitmap with its metadata
    // The format as identify mode finds it, then in the same start the
    // bitmap as picture mode reads it with DEC_LoaderFlags of that format;
    // a file of no readable format is answered as identify mode answers it.
    DECODE_MODE_OPEN = 2,
    // The same for a result's metadata: the bitmap read with
    // DEC_MetadataFlags of the format found.
    DECODE_MODE_METADATA = 3,
    // The same for a picture's Exif tables: the bitmap read with
    // DEC_MetadataFlags only of a format whose tables the program shows
    // (DEC_ShowsExif); a file of another format is answered as identify mode
    // answers it.
    DECODE_MODE_EXIF = 4,
};

// What the decoder reports in its answer.
enum EDecodeOutcome : int32_t {
    DECODE_IDENTIFIED = 0,    // identify mode; the format may be unknown
    DECODE_LOADED = 1,        // the bitmap follows
    DECODE_FAILED = 2,        // FreeImage read nothing
    DECODE_OUT_OF_MEMORY = 3, // FreeImage read nothing for want of memory
    DECODE_REFUSED = 4,       // the declared size is above the maximum
};

struct SDecodeRequest
{
    EDecodeMode m_eMode = DECODE_MODE_IDENTIFY;
    std::string m_strPath; // in the file system's encoding
    int32_t m_iFormat = -1;
    int32_t m_iFlags = 0;
    // The largest pixel count a picture may declare.
    uint64_t m_uMaxPixels = 0;
    // Address space the decode may add to what the decoder holds at its start.
    uint64_t m_uMemoryBytes = 0;
    uint32_t m_uCpuSeconds = 0;

    // The decoder's arguments after its own name.
    std::vector<std::string> ToArguments() const;
    // False for a malformed command line.
    bool FromArguments(int argc, const char *const *argv);
};

// FreeImage's load flags the program opens a picture of that format with:
// JPEGs accurate and turned by their Exif orientation, the rest as read.
int32_t DEC_LoaderFlags(int32_t format);
// FreeImage's load flags a result's metadata is read with: a camera RAW
// file's embedded preview (which carries the camera's tags), the header alone
// of the other formats (a reader without one reads the whole picture).
int32_t DEC_MetadataFlags(int32_t format);
// The formats whose metadata the picture's Exif tables show: JPEG, TIFF, PNG,
// GIF and camera RAW.
bool DEC_ShowsExif(int32_t format);

// True for a FreeImage message that tells of a truncated or damaged file, as
// opposed to notes on how a sound file was read.
bool DEC_IsDamageMessage(const std::string &message);
// True for a message of a decoder that ran out of memory.
bool DEC_IsMemoryMessage(const std::string &message);
