// The decoder's answer: writing it in the decoder, reading and checking it in
// the program.

#include "decoder/handover.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <thread>
#include <type_traits>

// FreeImage exports the allocator its readers use for a header-only load
// (FIF_LOAD_NOPIXELS) but declares it only in its own sources.
extern "C" FIBITMAP *DLL_CALLCONV FreeImage_AllocateHeaderT(BOOL header_only, FREE_IMAGE_TYPE type, int width,
                                                           int height, int bpp, unsigned red_mask,
                                                           unsigned green_mask, unsigned blue_mask);

namespace {

constexpr uint32_t kMagic = 0x31484456;            // "VDH1"
constexpr uint32_t kDeclarationMagic = 0x31444456; // "VDD1"
// The pixels start on the second page, so their place is known before the
// rest of the answer is.
constexpr uint64_t kPixelsOffset = 4096;
// The metadata models FreeImage knows, FIMD_COMMENTS to FIMD_EXIF_RAW (the
// Exif block as read, which the JPEG writer stores again).
constexpr int kModelCount = FIMD_EXIF_RAW + 1;
// A thumbnail of a thumbnail is never made; the bound keeps a hostile record
// from nesting without end.
constexpr int kMaxThumbnailDepth = 1;

struct SHeader
{
    uint32_t magic;
    uint32_t headerBytes;
    int32_t outcome;
    int32_t format;
    uint64_t declaredWidth;
    uint64_t declaredHeight;
    uint64_t messagesOffset;
    uint64_t messagesBytes;
    uint64_t bitmapOffset;
    uint64_t bitmapBytes;
    uint64_t pixelsOffset;
    uint64_t pixelsBytes;
    // 1 for a bitmap read without its pixels (FIF_LOAD_NOPIXELS): its
    // description alone is handed over.
    uint32_t headerOnly;
    uint32_t reserved;
};
static_assert(std::is_trivially_copyable_v<SHeader>);
static_assert(sizeof(SHeader) <= kPixelsOffset);

// What the file declares, published while the decode still runs.
struct SDeclaration
{
    uint32_t magic;
    uint32_t type, width, height, bpp, pitch, redMask, greenMask, blueMask;
    uint32_t check; // the sum of the fields above, against a torn read
};
static_assert(std::is_trivially_copyable_v<SDeclaration>);

uint32_t declarationCheck(const SDeclaration &d)
{
    return d.magic + d.type + d.width + d.height + d.bpp + d.pitch + d.redMask + d.greenMask + d.blueMask;
}

// ---- writing ----------------------------------------------------------------

class CByteWriter
{
public:
    template <typename T> void Put(T value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        PutBytes(&value, sizeof(T));
    }
    void PutBytes(const void *data, size_t size)
    {
        const auto *bytes = static_cast<const uint8_t *>(data);
        if (size)
            m_Bytes.insert(m_Bytes.end(), bytes, bytes + size);
    }
    // A text that may be absent: a presence flag, its length and bytes.
    void PutText(const char *text)
    {
        Put<uint8_t>(text ? 1 : 0);
        if (!text)
            return;
        const size_t length = std::strlen(text);
        Put<uint64_t>(length);
        PutBytes(text, length);
    }
    std::vector<uint8_t> &Bytes() { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
};

uint64_t pixelBytes(FIBITMAP *bitmap)
{
    return uint64_t(FreeImage_GetPitch(bitmap)) * FreeImage_GetHeight(bitmap);
}

// The bytes the record holds for the bitmap's pixels: none for a bitmap
// read without them.
uint64_t heldPixelBytes(FIBITMAP *bitmap)
{
    return FreeImage_HasPixels(bitmap) ? pixelBytes(bitmap) : 0;
}

void writeTags(CByteWriter &out, FIBITMAP *bitmap)
{
    for (int model = 0; model < kModelCount; ++model) {
        const auto mdModel = static_cast<FREE_IMAGE_MDMODEL>(model);
        CByteWriter tags;
        uint32_t count = 0;
        FITAG *tag = nullptr;
        // FreeImage's search starts on the first tag even of an empty model.
        FIMETADATA *search = FreeImage_GetMetadataCount(mdModel, bitmap) > 0
                                 ? FreeImage_FindFirstMetadata(mdModel, bitmap, &tag)
                                 : nullptr;
        if (search) {
            do {
                // FreeImage stores a tag under its key; one without cannot be stored again.
                if (!FreeImage_GetTagKey(tag))
                    continue;
                tags.PutText(FreeImage_GetTagKey(tag));
                tags.PutText(FreeImage_GetTagDescription(tag));
                tags.Put<uint16_t>(FreeImage_GetTagID(tag));
                tags.Put<uint16_t>(static_cast<uint16_t>(FreeImage_GetTagType(tag)));
                tags.Put<uint32_t>(FreeImage_GetTagCount(tag));
                const uint32_t length = FreeImage_GetTagValue(tag) ? FreeImage_GetTagLength(tag) : 0;
                tags.Put<uint32_t>(length);
                tags.PutBytes(FreeImage_GetTagValue(tag), length);
                ++count;
            } while (FreeImage_FindNextMetadata(search, &tag));
            FreeImage_FindCloseMetadata(search);
        }
        out.Put<uint32_t>(count);
        out.PutBytes(tags.Bytes().data(), tags.Bytes().size());
    }
}

// Everything but the pixels; those of a thumbnail follow inline.
void describeBitmap(CByteWriter &out, FIBITMAP *bitmap, int depth)
{
    out.Put<uint32_t>(FreeImage_GetImageType(bitmap));
    out.Put<uint32_t>(FreeImage_GetWidth(bitmap));
    out.Put<uint32_t>(FreeImage_GetHeight(bitmap));
    out.Put<uint32_t>(FreeImage_GetBPP(bitmap));
    out.Put<uint32_t>(FreeImage_GetPitch(bitmap));
    out.Put<uint32_t>(FreeImage_GetRedMask(bitmap));
    out.Put<uint32_t>(FreeImage_GetGreenMask(bitmap));
    out.Put<uint32_t>(FreeImage_GetBlueMask(bitmap));
    out.Put<uint32_t>(FreeImage_GetDotsPerMeterX(bitmap));
    out.Put<uint32_t>(FreeImage_GetDotsPerMeterY(bitmap));

    const RGBQUAD *palette = FreeImage_GetPalette(bitmap);
    const uint32_t colours = palette ? FreeImage_GetColorsUsed(bitmap) : 0;
    out.Put<uint32_t>(colours);
    out.PutBytes(palette, colours * sizeof(RGBQUAD));

    const uint32_t transparencyCount = FreeImage_GetTransparencyCount(bitmap);
    out.Put<uint8_t>(FreeImage_IsTransparent(bitmap) ? 1 : 0);
    out.Put<uint32_t>(transparencyCount);
    out.PutBytes(FreeImage_GetTransparencyTable(bitmap), transparencyCount);

    RGBQUAD background{};
    const bool hasBackground = FreeImage_HasBackgroundColor(bitmap) && FreeImage_GetBackgroundColor(bitmap, &background);
    out.Put<uint8_t>(hasBackground ? 1 : 0);
    out.Put(background);

    const FIICCPROFILE *icc = FreeImage_GetICCProfile(bitmap);
    const uint32_t iccSize = icc && icc->data ? icc->size : 0;
    out.Put<uint16_t>(icc ? icc->flags : 0);
    out.Put<uint32_t>(iccSize);
    out.PutBytes(iccSize ? icc->data : nullptr, iccSize);

    writeTags(out, bitmap);

    FIBITMAP *thumbnail = depth < kMaxThumbnailDepth ? FreeImage_GetThumbnail(bitmap) : nullptr;
    const bool hasThumbnail = thumbnail && FreeImage_HasPixels(thumbnail);
    out.Put<uint8_t>(hasThumbnail ? 1 : 0);
    if (hasThumbnail) {
        describeBitmap(out, thumbnail, depth + 1);
        out.Put<uint64_t>(pixelBytes(thumbnail));
        out.PutBytes(FreeImage_GetBits(thumbnail), pixelBytes(thumbnail));
    }
}

void writeMessages(CByteWriter &out, const std::vector<std::string> &messages)
{
    out.Put<uint32_t>(static_cast<uint32_t>(messages.size()));
    for (const std::string &message : messages) {
        out.Put<uint64_t>(message.size());
        out.PutBytes(message.data(), message.size());
    }
}

bool writeAll(int fd, const void *data, uint64_t size, uint64_t offset)
{
    const auto *bytes = static_cast<const uint8_t *>(data);
    while (size > 0) {
        const ssize_t written = pwrite(fd, bytes, size, static_cast<off_t>(offset));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        size -= uint64_t(written);
        offset += uint64_t(written);
    }
    return true;
}

// Pictures are handed over in parts on several threads: one thread copies a
// few gigabytes a second, the pixels of a large float picture take a tenth
// of a second.
constexpr uint64_t kMinPartBytes = uint64_t(16) << 20;

unsigned partCount(uint64_t bytes)
{
    const unsigned cores = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    return static_cast<unsigned>(std::max<uint64_t>(1, std::min<uint64_t>(cores, bytes / kMinPartBytes)));
}

// Runs part(begin, end) over [0, bytes) in page-aligned parts, the first in
// the calling thread; true when every part returned true.
template <typename Work> bool inParts(uint64_t bytes, Work part)
{
    const unsigned parts = partCount(bytes);
    if (parts == 1)
        return part(0, bytes);
    const uint64_t step = ((bytes / parts) + 4095) & ~uint64_t(4095);
    std::vector<std::thread> threads;
    std::vector<char> results(parts, 1);
    for (unsigned i = 1; i < parts; ++i) {
        const uint64_t begin = std::min(bytes, step * i);
        const uint64_t end = i + 1 == parts ? bytes : std::min(bytes, step * (i + 1));
        threads.emplace_back([&, i, begin, end] { results[i] = part(begin, end) ? 1 : 0; });
    }
    results[0] = part(0, std::min(bytes, step)) ? 1 : 0;
    for (std::thread &t : threads)
        t.join();
    return std::all_of(results.begin(), results.end(), [](char r) { return r != 0; });
}

void copyPixels(uint8_t *target, const uint8_t *pixels, uint64_t bytes)
{
    inParts(bytes, [&](uint64_t begin, uint64_t end) {
        std::memcpy(target + begin, pixels + begin, end - begin);
        return true;
    });
}

// The pixels into the file at the page-aligned offset, copied by the system
// into the file's pages: none of them is faulted into this process. Mapped
// and copied into on several threads, each of a large picture's tens of
// thousands of pages cost a fault, more than the threads saved.
bool writePixels(int fd, const uint8_t *pixels, uint64_t bytes, uint64_t offset)
{
    if (bytes == 0)
        return true;
    return writeAll(fd, pixels, bytes, offset);
}

// ---- reading ----------------------------------------------------------------

class CByteReader
{
public:
    CByteReader(const uint8_t *data, uint64_t size) : m_pData(data), m_uSize(size) {}

    template <typename T> bool Get(T &value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        const uint8_t *bytes = Take(sizeof(T));
        if (bytes)
            std::memcpy(&value, bytes, sizeof(T));
        return bytes != nullptr;
    }
    // Null when fewer than size bytes are left.
    const uint8_t *Take(uint64_t size)
    {
        if (!m_bOk || size > m_uSize - m_uPos) {
            m_bOk = false;
            return nullptr;
        }
        const uint8_t *bytes = m_pData + m_uPos;
        m_uPos += size;
        return bytes;
    }
    bool GetText(bool &present, std::string &text)
    {
        uint8_t flag = 0;
        uint64_t length = 0;
        if (!Get(flag) || flag > 1)
            return m_bOk = false;
        present = flag == 1;
        text.clear();
        if (!present)
            return true;
        const uint8_t *bytes = Get(length) ? Take(length) : nullptr;
        if (!bytes)
            return false;
        text.assign(reinterpret_cast<const char *>(bytes), length);
        // A key or description is a C string: an inner NUL would make the
        // rebuilt tag differ from the one the decoder read.
        return m_bOk = text.find('\0') == std::string::npos;
    }
    bool Ok() const { return m_bOk; }
    uint64_t Remaining() const { return m_uSize - m_uPos; }

private:
    const uint8_t *m_pData;
    uint64_t m_uSize;
    uint64_t m_uPos = 0;
    bool m_bOk = true;
};

struct BitmapDeleter
{
    void operator()(FIBITMAP *bitmap) const { FreeImage_Unload(bitmap); }
};
using BitmapPtr = std::unique_ptr<FIBITMAP, BitmapDeleter>;

struct TagDeleter
{
    void operator()(FITAG *tag) const { FreeImage_DeleteTag(tag); }
};
using TagPtr = std::unique_ptr<FITAG, TagDeleter>;

struct SBitmapShape
{
    uint32_t type, width, height, bpp, pitch, redMask, greenMask, blueMask, dpmX, dpmY;
};

bool readShape(CByteReader &in, SBitmapShape &s)
{
    return in.Get(s.type) && in.Get(s.width) && in.Get(s.height) && in.Get(s.bpp) && in.Get(s.pitch)
           && in.Get(s.redMask) && in.Get(s.greenMask) && in.Get(s.blueMask) && in.Get(s.dpmX) && in.Get(s.dpmY);
}

// The bits per pixel FreeImage lays a bitmap of the type out with; 0 for a
// type or a depth it has no layout for.
uint32_t layoutBpp(uint32_t type, uint32_t bpp)
{
    switch (type) {
    case FIT_BITMAP:
        return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32 ? bpp : 0;
    case FIT_UINT16:
    case FIT_INT16:
        return 16;
    case FIT_UINT32:
    case FIT_INT32:
    case FIT_FLOAT:
        return 32;
    case FIT_DOUBLE:
    case FIT_RGBA16:
        return 64;
    case FIT_RGB16:
        return 48;
    case FIT_RGBF:
        return 96;
    case FIT_COMPLEX:
    case FIT_RGBAF:
        return 128;
    default:
        return 0;
    }
}

// FreeImage's scan-line length: whole bytes, rounded up to whole words.
uint64_t layoutPitch(uint64_t width, uint32_t bpp)
{
    return ((width * bpp + 7) / 8 + 3) & ~uint64_t(3);
}

// A shape as FreeImage itself lays it out, within the largest picture and,
// unless only the description comes, within the pixel bytes the record
// holds. Checked before anything is allocated: FreeImage clears every byte
// of a new bitmap, so a damaged shape (no depth, no pitch) would have the
// program lay out gigabytes before the answer is found wrong.
bool layoutAccepted(const SBitmapShape &s, uint64_t maxPixels, uint64_t availableBytes, bool headerOnly)
{
    if (s.bpp == 0 || layoutBpp(s.type, s.bpp) != s.bpp || s.width == 0 || s.height == 0 || s.width > 0x7FFFFFFF
        || s.height > 0x7FFFFFFF || uint64_t(s.width) * s.height > maxPixels || s.pitch != layoutPitch(s.width, s.bpp))
        return false;
    return headerOnly || uint64_t(s.pitch) * s.height <= availableBytes;
}

// Where a rebuilt bitmap's pixels come from: its own block (filled
// afterwards), none (a header-only bitmap), or the record's bytes, shown in
// place without a copy.
struct SPixelSource
{
    bool headerOnly = false;
    uint8_t *shown = nullptr;
};

FIBITMAP *allocateFor(const SBitmapShape &s, const SPixelSource &source)
{
    const auto type = static_cast<FREE_IMAGE_TYPE>(s.type);
    if (source.headerOnly)
        return FreeImage_AllocateHeaderT(TRUE, type, int(s.width), int(s.height), int(s.bpp), s.redMask,
                                         s.greenMask, s.blueMask);
    if (source.shown)
        return FreeImage_ConvertFromRawBitsEx(FALSE, source.shown, type, int(s.width), int(s.height), int(s.pitch),
                                              s.bpp, s.redMask, s.greenMask, s.blueMask, FALSE);
    return FreeImage_AllocateT(type, int(s.width), int(s.height), int(s.bpp), s.redMask, s.greenMask, s.blueMask);
}

// A bitmap of the shape, or null when FreeImage would lay it out otherwise.
// Nothing is allocated for pixels the record does not hold: a hostile
// decoder must not make the program reserve memory by a claimed size.
// A header-only shape allocates no pixels at all.
BitmapPtr allocateShape(const SBitmapShape &s, uint64_t maxPixels, uint64_t availableBytes,
                        const SPixelSource &source = {})
{
    if (!layoutAccepted(s, maxPixels, availableBytes, source.headerOnly))
        return nullptr;
    BitmapPtr bitmap(allocateFor(s, source));
    if (!bitmap || FreeImage_GetBPP(bitmap.get()) != s.bpp || FreeImage_GetPitch(bitmap.get()) != s.pitch)
        return nullptr;
    return bitmap;
}

bool hasShape(FIBITMAP *bitmap, const SBitmapShape &s)
{
    return FreeImage_GetImageType(bitmap) == FREE_IMAGE_TYPE(s.type) && FreeImage_GetWidth(bitmap) == s.width
           && FreeImage_GetHeight(bitmap) == s.height && FreeImage_GetBPP(bitmap) == s.bpp
           && FreeImage_GetPitch(bitmap) == s.pitch && FreeImage_GetRedMask(bitmap) == s.redMask
           && FreeImage_GetGreenMask(bitmap) == s.greenMask && FreeImage_GetBlueMask(bitmap) == s.blueMask;
}

// The prepared bitmap when it has the shape (a fresh one is laid out like
// FreeImage lays out any other), else a new one.
BitmapPtr allocateLike(const SBitmapShape &s, uint64_t maxPixels, uint64_t availableBytes, BitmapPtr &prepared,
                       const SPixelSource &source)
{
    BitmapPtr bitmap = !source.headerOnly && !source.shown && prepared && hasShape(prepared.get(), s)
                               && uint64_t(s.pitch) * s.height <= availableBytes
                           ? std::move(prepared)
                           : allocateShape(s, maxPixels, availableBytes, source);
    if (bitmap) {
        FreeImage_SetDotsPerMeterX(bitmap.get(), s.dpmX);
        FreeImage_SetDotsPerMeterY(bitmap.get(), s.dpmY);
    }
    return bitmap;
}

bool readPalette(CByteReader &in, FIBITMAP *bitmap)
{
    uint32_t colours = 0;
    if (!in.Get(colours))
        return false;
    RGBQUAD *palette = FreeImage_GetPalette(bitmap);
    if (colours != (palette ? FreeImage_GetColorsUsed(bitmap) : 0))
        return false;
    const uint8_t *bytes = in.Take(uint64_t(colours) * sizeof(RGBQUAD));
    if (!bytes)
        return false;
    if (colours)
        std::memcpy(palette, bytes, colours * sizeof(RGBQUAD));
    return true;
}

bool readTransparencyAndBackground(CByteReader &in, FIBITMAP *bitmap)
{
    uint8_t transparent = 0;
    uint32_t count = 0;
    if (!in.Get(transparent) || !in.Get(count) || count > 256)
        return false;
    const uint8_t *table = in.Take(count);
    uint8_t hasBackground = 0;
    RGBQUAD background{};
    if (!table || !in.Get(hasBackground) || !in.Get(background))
        return false;
    if (count)
        FreeImage_SetTransparencyTable(bitmap, const_cast<BYTE *>(table), int(count));
    FreeImage_SetTransparent(bitmap, transparent ? TRUE : FALSE);
    if (hasBackground)
        FreeImage_SetBackgroundColor(bitmap, &background);
    return FreeImage_GetTransparencyCount(bitmap) == count;
}

bool readIccProfile(CByteReader &in, FIBITMAP *bitmap)
{
    uint16_t flags = 0;
    uint32_t size = 0;
    if (!in.Get(flags) || !in.Get(size))
        return false;
    const uint8_t *data = in.Take(size);
    if (!data)
        return false;
    if (size == 0 && flags == 0)
        return true;
    FIICCPROFILE *profile = FreeImage_CreateICCProfile(bitmap, size ? const_cast<uint8_t *>(data) : nullptr, long(size));
    if (!profile)
        return false;
    profile->flags = flags;
    return true;
}

// The tag's bytes are set through the text type, which copies any length
// and ends it with a NUL (FreeImage checks count × width against the length
// for the other types); then its own type and count are put back.
TagPtr makeTag(const std::string &key, bool hasDescription, const std::string &description, uint16_t id,
               uint16_t type, uint32_t count, uint32_t length, const uint8_t *value)
{
    TagPtr tag(FreeImage_CreateTag());
    if (!tag || !FreeImage_SetTagKey(tag.get(), key.c_str()))
        return nullptr;
    if (hasDescription && !FreeImage_SetTagDescription(tag.get(), description.c_str()))
        return nullptr;
    FreeImage_SetTagID(tag.get(), id);
    if (length) {
        FreeImage_SetTagType(tag.get(), FIDT_ASCII);
        FreeImage_SetTagCount(tag.get(), length);
        FreeImage_SetTagLength(tag.get(), length);
        if (!FreeImage_SetTagValue(tag.get(), value))
            return nullptr;
    }
    FreeImage_SetTagType(tag.get(), static_cast<FREE_IMAGE_MDTYPE>(type));
    FreeImage_SetTagCount(tag.get(), count);
    FreeImage_SetTagLength(tag.get(), length);
    return tag;
}

bool readTags(CByteReader &in, FIBITMAP *bitmap)
{
    for (int model = 0; model < kModelCount; ++model) {
        uint32_t count = 0;
        if (!in.Get(count))
            return false;
        for (uint32_t i = 0; i < count; ++i) {
            bool hasKey = false, hasDescription = false;
            std::string key, description;
            uint16_t id = 0, type = 0;
            uint32_t tagCount = 0, length = 0;
            if (!in.GetText(hasKey, key) || !in.GetText(hasDescription, description) || !in.Get(id) || !in.Get(type)
                || !in.Get(tagCount) || !in.Get(length))
                return false;
            const uint8_t *value = in.Take(length);
            if (!value || !hasKey || type > FIDT_IFD8)
                return false;
            TagPtr tag = makeTag(key, hasDescription, description, id, type, tagCount, length, value);
            if (!tag || !FreeImage_SetMetadata(static_cast<FREE_IMAGE_MDMODEL>(model), bitmap, key.c_str(), tag.get()))
                return false;
        }
    }
    return true;
}

BitmapPtr readBitmap(CByteReader &in, uint64_t maxPixels, uint64_t pixelBytes, int depth, BitmapPtr &prepared,
                     const SPixelSource &source = {});

bool readThumbnail(CByteReader &in, FIBITMAP *bitmap, uint64_t maxPixels, int depth)
{
    uint8_t hasThumbnail = 0;
    if (!in.Get(hasThumbnail) || hasThumbnail > 1)
        return false;
    if (!hasThumbnail)
        return true;
    if (depth >= kMaxThumbnailDepth)
        return false;
    // Its pixels follow inline: the rest of the description bounds them.
    BitmapPtr none;
    BitmapPtr thumbnail = readBitmap(in, maxPixels, in.Remaining(), depth + 1, none);
    uint64_t bytes = 0;
    if (!thumbnail || !in.Get(bytes) || bytes != pixelBytes(thumbnail.get()))
        return false;
    const uint8_t *pixels = in.Take(bytes);
    if (!pixels)
        return false;
    std::memcpy(FreeImage_GetBits(thumbnail.get()), pixels, bytes);
    return FreeImage_SetThumbnail(bitmap, thumbnail.get()) == TRUE;
}

// The description; the pixels (at most pixelBytes) are the caller's.
BitmapPtr readBitmap(CByteReader &in, uint64_t maxPixels, uint64_t pixelBytes, int depth, BitmapPtr &prepared,
                     const SPixelSource &source)
{
    SBitmapShape shape{};
    if (!readShape(in, shape))
        return nullptr;
    BitmapPtr bitmap = allocateLike(shape, maxPixels, pixelBytes, prepared, source);
    if (!bitmap || !readPalette(in, bitmap.get()) || !readTransparencyAndBackground(in, bitmap.get())
        || !readIccProfile(in, bitmap.get()) || !readTags(in, bitmap.get())
        || !readThumbnail(in, bitmap.get(), maxPixels, depth))
        return nullptr;
    return bitmap;
}

bool readMessages(CByteReader &in, std::vector<std::string> &messages)
{
    uint32_t count = 0;
    if (!in.Get(count))
        return false;
    messages.clear();
    for (uint32_t i = 0; i < count; ++i) {
        uint64_t length = 0;
        const uint8_t *bytes = in.Get(length) ? in.Take(length) : nullptr;
        if (!bytes)
            return false;
        messages.emplace_back(reinterpret_cast<const char *>(bytes), length);
    }
    return true;
}

// The part [offset, offset + bytes) of the record, or null when it lies
// outside.
const uint8_t *section(const uint8_t *data, uint64_t size, uint64_t offset, uint64_t bytes)
{
    if (offset > size || bytes > size - offset)
        return nullptr;
    return data + offset;
}

constexpr uint64_t kMostBytesPerPixel = 19;

bool validOutcome(int32_t outcome)
{
    return outcome >= DECODE_IDENTIFIED && outcome <= DECODE_REFUSED;
}

} // namespace

bool DEC_WriteDeclaration(int fd, FIBITMAP *header)
{
    SDeclaration d{};
    d.magic = kDeclarationMagic;
    d.type = FreeImage_GetImageType(header);
    d.width = FreeImage_GetWidth(header);
    d.height = FreeImage_GetHeight(header);
    d.bpp = FreeImage_GetBPP(header);
    d.pitch = FreeImage_GetPitch(header);
    d.redMask = FreeImage_GetRedMask(header);
    d.greenMask = FreeImage_GetGreenMask(header);
    d.blueMask = FreeImage_GetBlueMask(header);
    d.check = declarationCheck(d);
    return writeAll(fd, &d, sizeof(d), 0);
}

void DEC_ReservePixels(int fd, uint64_t bytes)
{
    // Where the file system cannot reserve, the writes allocate later.
    if (fallocate(fd, 0, static_cast<off_t>(kPixelsOffset), static_cast<off_t>(bytes)) != 0)
        return;
}

FIBITMAP *DEC_PrepareDeclared(int fd, uint64_t maxPixels, uint64_t maxBytes)
{
    SDeclaration d{};
    if (pread(fd, &d, sizeof(d), 0) != ssize_t(sizeof(d)) || d.magic != kDeclarationMagic
        || d.check != declarationCheck(d))
        return nullptr;
    const SBitmapShape shape{d.type, d.width, d.height, d.bpp, d.pitch, d.redMask, d.greenMask, d.blueMask, 0, 0};
    return allocateShape(shape, maxPixels, maxBytes).release();
}

namespace {

// The answer; pixels null for none, kInPlace for pixels already in the file.
const uint8_t *const kInPlace = reinterpret_cast<const uint8_t *>(uintptr_t(1));

bool writeAnswer(int fd, const SDecodeAnswer &answer, FIBITMAP *bitmap, const uint8_t *pixels);

} // namespace

bool DEC_SizePixels(int fd, uint64_t bytes)
{
    struct stat info{};
    if (bytes == 0 || fstat(fd, &info) != 0)
        return false;
    return uint64_t(info.st_size) >= kPixelsOffset + bytes
           || ftruncate(fd, static_cast<off_t>(kPixelsOffset + bytes)) == 0;
}

bool DEC_WritePixels(int fd, uint64_t offset, const uint8_t *data, size_t bytes)
{
    while (bytes > 0) {
        const ssize_t written = pwrite(fd, data, bytes, static_cast<off_t>(kPixelsOffset + offset));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        offset += uint64_t(written);
        bytes -= size_t(written);
    }
    return true;
}

bool DEC_WriteAnswerInPlace(int fd, const SDecodeAnswer &answer, FIBITMAP *header)
{
    return header && writeAnswer(fd, answer, header, kInPlace);
}

bool DEC_WriteAnswer(int fd, const SDecodeAnswer &answer, FIBITMAP *bitmap, const uint8_t *pixels)
{
    return writeAnswer(fd, answer, bitmap, bitmap && FreeImage_HasPixels(bitmap) ? FreeImage_GetBits(bitmap) : pixels);
}

namespace {

bool writeAnswer(int fd, const SDecodeAnswer &answer, FIBITMAP *bitmap, const uint8_t *pixels)
{
    CByteWriter messages;
    writeMessages(messages, answer.m_vecMessages);
    CByteWriter description;
    if (bitmap)
        describeBitmap(description, bitmap, 0);

    SHeader header{};
    header.magic = kMagic;
    header.headerBytes = sizeof(SHeader);
    header.outcome = answer.m_eOutcome;
    header.format = answer.m_iFormat;
    header.declaredWidth = answer.m_uDeclaredWidth;
    header.declaredHeight = answer.m_uDeclaredHeight;
    header.pixelsOffset = kPixelsOffset;
    header.pixelsBytes = bitmap && pixels ? pixelBytes(bitmap) : 0;
    header.headerOnly = bitmap && !pixels ? 1 : 0;
    header.messagesOffset = header.pixelsOffset + header.pixelsBytes;
    header.messagesBytes = messages.Bytes().size();
    header.bitmapOffset = header.messagesOffset + header.messagesBytes;
    header.bitmapBytes = description.Bytes().size();

    if (ftruncate(fd, static_cast<off_t>(header.bitmapOffset + header.bitmapBytes)) != 0)
        return false;
    // The header last: until it is there the file holds the declaration.
    return (!bitmap || header.headerOnly || pixels == kInPlace
            || writePixels(fd, pixels, header.pixelsBytes, header.pixelsOffset))
           && writeAll(fd, messages.Bytes().data(), header.messagesBytes, header.messagesOffset)
           && writeAll(fd, description.Bytes().data(), header.bitmapBytes, header.bitmapOffset)
           && writeAll(fd, &header, sizeof(header), 0);
}

} // namespace

namespace {

// shown: the pixels stay in data (the bitmap shows them in place) instead
// of being copied into the bitmap's own block; with place, in the block it
// gives.
bool readAnswer(const uint8_t *data, size_t size, uint64_t maxPixels, SDecodeAnswer &answer, FIBITMAP **bitmap,
                FIBITMAP *preparedBitmap, bool shown, const DEC_PixelPlacer *place = nullptr)
{
    BitmapPtr prepared(preparedBitmap);
    *bitmap = nullptr;
    SHeader header{};
    if (!data || size < sizeof(SHeader))
        return false;
    std::memcpy(&header, data, sizeof(SHeader));
    if (header.magic != kMagic || header.headerBytes != sizeof(SHeader) || !validOutcome(header.outcome)
        || header.headerOnly > 1 || (header.headerOnly && header.pixelsBytes != 0))
        return false;

    SDecodeAnswer read;
    read.m_eOutcome = static_cast<EDecodeOutcome>(header.outcome);
    read.m_iFormat = header.format;
    read.m_uDeclaredWidth = header.declaredWidth;
    read.m_uDeclaredHeight = header.declaredHeight;
    const uint8_t *messages = section(data, size, header.messagesOffset, header.messagesBytes);
    if (!messages)
        return false;
    CByteReader messageReader(messages, header.messagesBytes);
    if (!readMessages(messageReader, read.m_vecMessages))
        return false;

    const bool expectsBitmap = read.m_eOutcome == DECODE_LOADED;
    if (expectsBitmap != (header.bitmapBytes > 0))
        return false;
    BitmapPtr result;
    if (expectsBitmap) {
        const uint8_t *description = section(data, size, header.bitmapOffset, header.bitmapBytes);
        const uint8_t *pixels = section(data, size, header.pixelsOffset, header.pixelsBytes);
        if (!description || !pixels)
            return false;
        CByteReader reader(description, header.bitmapBytes);
        SPixelSource source;
        source.headerOnly = header.headerOnly == 1;
        // The record's bytes are the caller's to keep; FreeImage only
        // points at them.
        // No block is laid out for more pixel bytes than a picture within
        // the maximum holds (16 bytes of RGBA float, and a row's padding).
        if (place && (header.pixelsBytes + kMostBytesPerPixel - 1) / kMostBytesPerPixel > maxPixels)
            return false;
        if (shown && !source.headerOnly) {
            source.shown = place ? (*place)(header.pixelsOffset, header.pixelsBytes) : const_cast<uint8_t *>(pixels);
            if (!source.shown)
                return false;
        }
        result = readBitmap(reader, maxPixels, header.pixelsBytes, 0, prepared, source);
        if (!result || header.pixelsBytes != heldPixelBytes(result.get()))
            return false;
        if (!source.headerOnly && !source.shown)
            copyPixels(FreeImage_GetBits(result.get()), pixels, header.pixelsBytes);
    }
    answer = std::move(read);
    *bitmap = result.release();
    return true;
}

} // namespace

bool DEC_ReadAnswer(const uint8_t *data, size_t size, uint64_t maxPixels, SDecodeAnswer &answer, FIBITMAP **bitmap,
                    FIBITMAP *prepared)
{
    return readAnswer(data, size, maxPixels, answer, bitmap, prepared, false);
}

bool DEC_ReadAnswerInPlace(uint8_t *data, size_t size, uint64_t maxPixels, SDecodeAnswer &answer, FIBITMAP **bitmap)
{
    return readAnswer(data, size, maxPixels, answer, bitmap, nullptr, true);
}

bool DEC_ReadAnswerPlaced(const uint8_t *data, size_t size, uint64_t maxPixels, const DEC_PixelPlacer &place,
                          SDecodeAnswer &answer, FIBITMAP **bitmap)
{
    return readAnswer(data, size, maxPixels, answer, bitmap, nullptr, true, &place);
}
