// The decoder's answer record: a bitmap with everything FreeImage keeps
// survives the hand-over unchanged; a damaged record is refused without
// harm; the command line and the reading of FreeImage's messages.

#include "decoder/decoderprotocol.h"
#include "decoder/handover.h"

#include "tests/support/allocationwatch.h"
#include "tests/support/bitmapcompare.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct BitmapDeleter
{
    void operator()(FIBITMAP *b) const { FreeImage_Unload(b); }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;

void setTag(FIBITMAP *bitmap, FREE_IMAGE_MDMODEL model, const char *key, FREE_IMAGE_MDTYPE type, uint32_t count,
            const std::vector<uint8_t> &value, const char *description = nullptr)
{
    FITAG *tag = FreeImage_CreateTag();
    FreeImage_SetTagKey(tag, key);
    if (description)
        FreeImage_SetTagDescription(tag, description);
    FreeImage_SetTagID(tag, 0x1234);
    FreeImage_SetTagType(tag, type);
    FreeImage_SetTagCount(tag, count);
    FreeImage_SetTagLength(tag, uint32_t(value.size()));
    FreeImage_SetTagValue(tag, value.data());
    FreeImage_SetMetadata(model, bitmap, key, tag);
    FreeImage_DeleteTag(tag);
}

// 8-bit palette picture of odd size with transparency, background,
// resolution, an ICC profile with a flag, tags of several models and kinds,
// and a 24-bit thumbnail.
Bitmap richBitmap()
{
    Bitmap bitmap(FreeImage_Allocate(37, 23, 8));
    for (unsigned y = 0; y < 23; ++y) {
        BYTE *line = FreeImage_GetScanLine(bitmap.get(), y);
        for (unsigned x = 0; x < 37; ++x)
            line[x] = BYTE(x * 7 + y * 3);
    }
    RGBQUAD *palette = FreeImage_GetPalette(bitmap.get());
    for (int i = 0; i < 256; ++i)
        palette[i] = RGBQUAD{BYTE(i), BYTE(255 - i), BYTE(i * 3), 0};
    BYTE table[5] = {0, 40, 255, 7, 128};
    FreeImage_SetTransparencyTable(bitmap.get(), table, 5);
    RGBQUAD background{10, 20, 30, 4};
    FreeImage_SetBackgroundColor(bitmap.get(), &background);
    FreeImage_SetDotsPerMeterX(bitmap.get(), 3780);
    FreeImage_SetDotsPerMeterY(bitmap.get(), 2835);
    std::vector<uint8_t> icc(300);
    for (size_t i = 0; i < icc.size(); ++i)
        icc[i] = uint8_t(i * 13);
    FreeImage_CreateICCProfile(bitmap.get(), icc.data(), long(icc.size()))->flags = FIICC_COLOR_IS_CMYK;

    setTag(bitmap.get(), FIMD_EXIF_MAIN, "Make", FIDT_ASCII, 6, {'C', 'a', 'n', 'o', 'n', 0}, "Camera maker");
    setTag(bitmap.get(), FIMD_EXIF_EXIF, "ExposureTime", FIDT_RATIONAL, 1, {1, 0, 0, 0, 250, 0, 0, 0});
    setTag(bitmap.get(), FIMD_EXIF_GPS, "GPSLatitude", FIDT_RATIONAL, 3,
           {48, 0, 0, 0, 1, 0, 0, 0, 51, 0, 0, 0, 1, 0, 0, 0, 0xCF, 0x0B, 0, 0, 100, 0, 0, 0});
    setTag(bitmap.get(), FIMD_EXIF_MAKERNOTE, "Raw", FIDT_UNDEFINED, 4, {0, 1, 0, 2});
    setTag(bitmap.get(), FIMD_IPTC, "Keywords", FIDT_ASCII, 4, {'s', 'e', 'a', 0});
    setTag(bitmap.get(), FIMD_XMP, "XMLPacket", FIDT_ASCII, 8, {'<', 'x', ':', 'x', '/', '>', '\n', 0});
    setTag(bitmap.get(), FIMD_COMMENTS, "Comment", FIDT_ASCII, 3, {'h', 'i', 0});
    setTag(bitmap.get(), FIMD_CUSTOM, "Empty", FIDT_UNDEFINED, 0, {});
    // A model whose only tag was removed: FreeImage keeps the empty model,
    // and its search must not be started on it.
    setTag(bitmap.get(), FIMD_GEOTIFF, "Gone", FIDT_ASCII, 2, {'x', 0});
    FreeImage_SetMetadata(FIMD_GEOTIFF, bitmap.get(), "Gone", nullptr);

    Bitmap thumbnail(FreeImage_Allocate(5, 3, 24));
    std::memset(FreeImage_GetBits(thumbnail.get()), 0x5A, FreeImage_GetPitch(thumbnail.get()) * 3);
    FreeImage_SetThumbnail(bitmap.get(), thumbnail.get());
    return bitmap;
}

// The record as the decoder writes it.
std::vector<uint8_t> record(const SDecodeAnswer &answer, FIBITMAP *bitmap)
{
    const int fd = memfd_create("handover-test", MFD_CLOEXEC);
    EXPECT_GE(fd, 0);
    EXPECT_TRUE(DEC_WriteAnswer(fd, answer, bitmap));
    const off_t size = lseek(fd, 0, SEEK_END);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    EXPECT_EQ(pread(fd, bytes.data(), bytes.size(), 0), ssize_t(bytes.size()));
    close(fd);
    return bytes;
}

constexpr uint64_t kMaxPixels = 715827882;

} // namespace

TEST(Handover, BitmapWithAllItKeepsArrivesUnchanged)
{
    const Bitmap rich = richBitmap();
    ASSERT_GE(testsupport::describeTags(rich.get()).size(), 8u);
    Bitmap rgb16(FreeImage_AllocateT(FIT_RGB16, 3, 2));
    for (unsigned i = 0; i < FreeImage_GetPitch(rgb16.get()) * 2 / 2; ++i)
        reinterpret_cast<uint16_t *>(FreeImage_GetBits(rgb16.get()))[i] = uint16_t(i * 4099);
    Bitmap rgbaf(FreeImage_AllocateT(FIT_RGBAF, 2, 2));
    reinterpret_cast<float *>(FreeImage_GetBits(rgbaf.get()))[5] = -0.25f;
    Bitmap rgb565(FreeImage_Allocate(4, 2, 16, FI16_565_RED_MASK, FI16_565_GREEN_MASK, FI16_565_BLUE_MASK));

    for (FIBITMAP *bitmap : {rich.get(), rgb16.get(), rgbaf.get(), rgb565.get()}) {
        SDecodeAnswer sent;
        sent.m_eOutcome = DECODE_LOADED;
        sent.m_iFormat = FIF_PNG;
        sent.m_uDeclaredWidth = 37;
        sent.m_uDeclaredHeight = 23;
        sent.m_vecMessages = {"Premature end of JPEG file", std::string("with\0nul", 8)};
        const std::vector<uint8_t> bytes = record(sent, bitmap);
        SDecodeAnswer received;
        FIBITMAP *rebuilt = nullptr;
        ASSERT_TRUE(DEC_ReadAnswer(bytes.data(), bytes.size(), kMaxPixels, received, &rebuilt));
        const Bitmap owned(rebuilt);
        EXPECT_EQ(testsupport::compareBitmaps(bitmap, rebuilt), "");
        // Shown in place: the same bitmap, its pixels those of the record.
        std::vector<uint8_t> kept = bytes;
        SDecodeAnswer receivedInPlace;
        FIBITMAP *shown = nullptr;
        ASSERT_TRUE(DEC_ReadAnswerInPlace(kept.data(), kept.size(), kMaxPixels, receivedInPlace, &shown));
        const Bitmap ownedShown(shown);
        EXPECT_EQ(testsupport::compareBitmaps(bitmap, shown), "");
        EXPECT_EQ(FreeImage_GetBits(shown), kept.data() + 4096);
        EXPECT_EQ(receivedInPlace.m_vecMessages, sent.m_vecMessages);
        // Placed: the pixels in a block of the caller's, read from the
        // record's pixel section.
        std::vector<uint8_t> block;
        const DEC_PixelPlacer place = [&](uint64_t offset, uint64_t length) {
            EXPECT_EQ(offset, 4096u);
            EXPECT_EQ(length, uint64_t(FreeImage_GetPitch(bitmap)) * FreeImage_GetHeight(bitmap));
            block.assign(bytes.begin() + std::ptrdiff_t(offset), bytes.begin() + std::ptrdiff_t(offset + length));
            return block.data();
        };
        SDecodeAnswer receivedPlaced;
        FIBITMAP *placed = nullptr;
        ASSERT_TRUE(DEC_ReadAnswerPlaced(bytes.data(), bytes.size(), kMaxPixels, place, receivedPlaced, &placed));
        const Bitmap ownedPlaced(placed);
        EXPECT_EQ(testsupport::compareBitmaps(bitmap, placed), "");
        EXPECT_EQ(FreeImage_GetBits(placed), block.data());
        EXPECT_EQ(receivedPlaced.m_vecMessages, sent.m_vecMessages);
        // No block is asked for more pixel bytes than a picture within the
        // maximum can hold.
        bool asked = false;
        const DEC_PixelPlacer refused = [&](uint64_t, uint64_t) {
            asked = true;
            return block.data();
        };
        FIBITMAP *none = nullptr;
        EXPECT_FALSE(DEC_ReadAnswerPlaced(bytes.data(), bytes.size(), 0, refused, receivedPlaced, &none));
        EXPECT_FALSE(asked);
        EXPECT_EQ(none, nullptr);
        EXPECT_EQ(received.m_eOutcome, DECODE_LOADED);
        EXPECT_EQ(received.m_iFormat, FIF_PNG);
        EXPECT_EQ(received.m_uDeclaredWidth, 37u);
        EXPECT_EQ(received.m_uDeclaredHeight, 23u);
        EXPECT_EQ(received.m_vecMessages, sent.m_vecMessages);
    }
}

// A header-only read (FIF_LOAD_NOPIXELS) hands over its description and
// metadata and no pixel bytes; a record that claims both is malformed.
TEST(Handover, HeaderOnlyBitmapArrivesWithoutPixels)
{
    const Bitmap rich = richBitmap();
    Bitmap wide(FreeImage_ConvertTo24Bits(rich.get()));
    FreeImage_CloneMetadata(wide.get(), rich.get());
    FreeImage_CreateICCProfile(wide.get(), FreeImage_GetICCProfile(rich.get())->data,
                               FreeImage_GetICCProfile(rich.get())->size);
    FIMEMORY *memory = FreeImage_OpenMemory();
    ASSERT_TRUE(FreeImage_SaveToMemory(FIF_TIFF, wide.get(), memory, TIFF_NONE));
    FreeImage_SeekMemory(memory, 0, SEEK_SET);
    const Bitmap header(FreeImage_LoadFromMemory(FIF_TIFF, memory, FIF_LOAD_NOPIXELS));
    FreeImage_CloseMemory(memory);
    ASSERT_TRUE(header);
    ASSERT_FALSE(FreeImage_HasPixels(header.get()));
    ASSERT_FALSE(testsupport::describeTags(header.get()).empty());

    SDecodeAnswer sent;
    sent.m_eOutcome = DECODE_LOADED;
    std::vector<uint8_t> bytes = record(sent, header.get());
    EXPECT_LT(bytes.size(), size_t(4096) + 37 * 23); // no room for pixels
    SDecodeAnswer received;
    FIBITMAP *rebuilt = nullptr;
    ASSERT_TRUE(DEC_ReadAnswer(bytes.data(), bytes.size(), kMaxPixels, received, &rebuilt));
    const Bitmap owned(rebuilt);
    EXPECT_FALSE(FreeImage_HasPixels(rebuilt));
    EXPECT_EQ(testsupport::compareBitmaps(header.get(), rebuilt), "");

    // The header-only mark beside pixel bytes, or a mark that is no flag.
    const std::vector<uint8_t> whole = record(sent, wide.get());
    constexpr size_t kHeaderOnlyAt = 4 * 4 + 8 * 8;
    std::vector<uint8_t> damaged = whole;
    damaged[kHeaderOnlyAt] = 1;
    EXPECT_FALSE(DEC_ReadAnswer(damaged.data(), damaged.size(), kMaxPixels, received, &rebuilt));
    damaged = bytes;
    damaged[kHeaderOnlyAt] = 2;
    EXPECT_FALSE(DEC_ReadAnswer(damaged.data(), damaged.size(), kMaxPixels, received, &rebuilt));
    EXPECT_EQ(rebuilt, nullptr);
}

// A picture large enough to be handed over in parts on several threads
// (the last part not a whole number of pages) arrives byte for byte.
TEST(Handover, PictureInPartsArrivesUnchanged)
{
    Bitmap large(FreeImage_AllocateT(FIT_RGBAF, 1501, 1401));
    ASSERT_TRUE(large);
    auto *words = reinterpret_cast<uint32_t *>(FreeImage_GetBits(large.get()));
    const size_t count = size_t(FreeImage_GetPitch(large.get())) * 1401 / 4;
    ASSERT_GT(count * 4, size_t(32) << 20);
    for (size_t i = 0; i < count; ++i)
        words[i] = uint32_t(i * 2654435761u);
    SDecodeAnswer sent;
    sent.m_eOutcome = DECODE_LOADED;
    const std::vector<uint8_t> bytes = record(sent, large.get());
    SDecodeAnswer received;
    FIBITMAP *rebuilt = nullptr;
    ASSERT_TRUE(DEC_ReadAnswer(bytes.data(), bytes.size(), kMaxPixels, received, &rebuilt));
    const Bitmap owned(rebuilt);
    EXPECT_EQ(testsupport::compareBitmaps(large.get(), rebuilt), "");
}

// A palette picture may give every one of its 256 colours a transparency;
// a record that claims more is refused, even when it holds the bytes.
TEST(Handover, FullTransparencyTableArrivesAndALongerOneIsRefused)
{
    Bitmap bitmap(FreeImage_Allocate(37, 23, 8));
    BYTE table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = BYTE(255 - i);
    FreeImage_SetTransparencyTable(bitmap.get(), table, 256);
    ASSERT_EQ(FreeImage_GetTransparencyCount(bitmap.get()), 256u);
    SDecodeAnswer sent;
    sent.m_eOutcome = DECODE_LOADED;
    const std::vector<uint8_t> bytes = record(sent, bitmap.get());
    SDecodeAnswer received;
    FIBITMAP *rebuilt = nullptr;
    ASSERT_TRUE(DEC_ReadAnswer(bytes.data(), bytes.size(), kMaxPixels, received, &rebuilt));
    const Bitmap owned(rebuilt);
    EXPECT_EQ(FreeImage_GetTransparencyCount(rebuilt), 256u);
    EXPECT_EQ(testsupport::compareBitmaps(bitmap.get(), rebuilt), "");

    // The same record with a 257th entry: its count and one more byte, the
    // length of the description grown to match.
    std::vector<uint8_t> longer = bytes;
    const uint8_t counted[4] = {0, 1, 0, 0}; // 256, little-endian, before the table
    auto at = std::search(longer.begin(), longer.end(), std::begin(counted), std::end(counted));
    while (at != longer.end() && !std::equal(table, table + 256, at + 4))
        at = std::search(at + 1, longer.end(), std::begin(counted), std::end(counted));
    ASSERT_NE(at, longer.end());
    at[0] = 1; // 257 = 0x101
    longer.insert(at + 4 + 256, uint8_t(7));
    // The header: magic, header size, outcome and format (32 bits each), then
    // the declared size, the messages' offset and size and the description's
    // offset (64 bits each) before the description's size.
    constexpr size_t kBitmapBytesAt = 4 * 4 + 8 * 5;
    uint64_t bitmapBytes = 0;
    std::memcpy(&bitmapBytes, longer.data() + kBitmapBytesAt, 8);
    ++bitmapBytes;
    std::memcpy(longer.data() + kBitmapBytesAt, &bitmapBytes, 8);
    EXPECT_FALSE(DEC_ReadAnswer(longer.data(), longer.size(), kMaxPixels, received, &rebuilt));
    EXPECT_EQ(rebuilt, nullptr);
}

TEST(Handover, AnswersWithoutBitmapAndTheSizeLimit)
{
    SDecodeAnswer refused;
    refused.m_eOutcome = DECODE_REFUSED;
    refused.m_iFormat = FIF_EXR;
    refused.m_uDeclaredWidth = 65536;
    refused.m_uDeclaredHeight = 32768;
    std::vector<uint8_t> bytes = record(refused, nullptr);
    SDecodeAnswer received;
    FIBITMAP *bitmap = reinterpret_cast<FIBITMAP *>(1);
    ASSERT_TRUE(DEC_ReadAnswer(bytes.data(), bytes.size(), kMaxPixels, received, &bitmap));
    EXPECT_EQ(bitmap, nullptr);
    EXPECT_EQ(received.m_eOutcome, DECODE_REFUSED);
    EXPECT_EQ(received.m_uDeclaredWidth * received.m_uDeclaredHeight, uint64_t(1) << 31);

    // A bitmap above the program's maximum is not rebuilt, whatever the
    // decoder says.
    const Bitmap rich = richBitmap();
    SDecodeAnswer loaded;
    loaded.m_eOutcome = DECODE_LOADED;
    bytes = record(loaded, rich.get());
    EXPECT_FALSE(DEC_ReadAnswer(bytes.data(), bytes.size(), 37 * 23 - 1, received, &bitmap));
    EXPECT_EQ(bitmap, nullptr);
    // A loaded outcome without a bitmap, or a bitmap with another outcome,
    // is malformed.
    const std::vector<uint8_t> loadedWithout = record(loaded, nullptr);
    EXPECT_FALSE(DEC_ReadAnswer(loadedWithout.data(), loadedWithout.size(), kMaxPixels, received, &bitmap));
    const std::vector<uint8_t> refusedWith = record(refused, rich.get());
    EXPECT_FALSE(DEC_ReadAnswer(refusedWith.data(), refusedWith.size(), kMaxPixels, received, &bitmap));
}

// The program lays out its bitmap from the declaration while the decoder
// runs; the answer fills it when the layout matches and makes a new one when
// not (a JPEG turned by its orientation).
TEST(Handover, DeclaredLayoutIsPreparedAndFilled)
{
    const Bitmap rich = richBitmap();
    const int fd = memfd_create("declaration-test", MFD_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(DEC_PrepareDeclared(fd, kMaxPixels, 1 << 20), nullptr); // nothing declared yet
    ASSERT_TRUE(DEC_WriteDeclaration(fd, rich.get()));
    EXPECT_EQ(DEC_PrepareDeclared(fd, 37 * 23 - 1, 1 << 20), nullptr); // above the pixel maximum
    EXPECT_EQ(DEC_PrepareDeclared(fd, kMaxPixels, 37 * 23 - 1), nullptr); // above the memory
    FIBITMAP *prepared = DEC_PrepareDeclared(fd, kMaxPixels, 1 << 20);
    ASSERT_NE(prepared, nullptr);
    EXPECT_EQ(FreeImage_GetWidth(prepared), 37u);
    EXPECT_EQ(FreeImage_GetBPP(prepared), 8u);
    // A torn declaration is not trusted.
    uint8_t byte = 0;
    ASSERT_EQ(pread(fd, &byte, 1, 8), 1);
    byte ^= 0x40;
    ASSERT_EQ(pwrite(fd, &byte, 1, 8), 1);
    EXPECT_EQ(DEC_PrepareDeclared(fd, kMaxPixels, 1 << 20), nullptr);
    close(fd);

    SDecodeAnswer loaded;
    loaded.m_eOutcome = DECODE_LOADED;
    const std::vector<uint8_t> bytes = record(loaded, rich.get());
    SDecodeAnswer received;
    FIBITMAP *bitmap = nullptr;
    ASSERT_TRUE(DEC_ReadAnswer(bytes.data(), bytes.size(), kMaxPixels, received, &bitmap, prepared));
    EXPECT_EQ(bitmap, prepared);
    EXPECT_EQ(testsupport::compareBitmaps(rich.get(), bitmap), "");
    FreeImage_Unload(bitmap);

    FIBITMAP *turned = FreeImage_Allocate(23, 37, 8);
    ASSERT_TRUE(DEC_ReadAnswer(bytes.data(), bytes.size(), kMaxPixels, received, &bitmap, turned));
    EXPECT_NE(bitmap, turned);
    EXPECT_EQ(testsupport::compareBitmaps(rich.get(), bitmap), "");
    FreeImage_Unload(bitmap);
}

// The record comes from a process that read a hostile file: every truncation
// and damaged byte must be refused or read within its bounds (the sanitizer
// build checks the bounds).
TEST(Handover, DamagedRecordsAreRefusedWithoutHarm)
{
    const Bitmap rich = richBitmap();
    SDecodeAnswer answer;
    answer.m_eOutcome = DECODE_LOADED;
    answer.m_vecMessages = {"a note"};
    const std::vector<uint8_t> bytes = record(answer, rich.get());
    SDecodeAnswer received;
    FIBITMAP *bitmap = nullptr;
    // Copied, shown in place, or placed in a block of the caller's; the
    // cases take the three in turn.
    std::vector<uint8_t> block;
    const auto read = [&](std::vector<uint8_t> &record, size_t length, size_t way) {
        const DEC_PixelPlacer place = [&](uint64_t offset, uint64_t bytes) {
            block.assign(record.begin() + std::ptrdiff_t(offset), record.begin() + std::ptrdiff_t(offset + bytes));
            return block.data();
        };
        switch (way % 3) {
        case 0:
            return DEC_ReadAnswer(record.data(), length, kMaxPixels, received, &bitmap);
        case 1:
            return DEC_ReadAnswerInPlace(record.data(), length, kMaxPixels, received, &bitmap);
        default:
            return DEC_ReadAnswerPlaced(record.data(), length, kMaxPixels, place, received, &bitmap);
        }
    };
    std::vector<uint8_t> cut = bytes;
    for (size_t length = 0; length < bytes.size(); length += (length < 4096 ? 1 : 97)) {
        EXPECT_FALSE(read(cut, length, length)) << length;
        EXPECT_EQ(bitmap, nullptr);
    }
    // Flipped bytes in the header and the description: whatever is read is
    // unloaded; nothing may crash.
    for (size_t i = 0; i < 4096 && i < bytes.size(); ++i) {
        for (uint8_t value : {uint8_t(0x00), uint8_t(0xFF), uint8_t(0x80)}) {
            std::vector<uint8_t> damaged = bytes;
            damaged[i] = value;
            if (read(damaged, damaged.size(), i + value) && bitmap)
                FreeImage_Unload(bitmap);
        }
    }
    EXPECT_FALSE(DEC_ReadAnswer(nullptr, 0, kMaxPixels, received, &bitmap));
}

// A shape FreeImage would not lay out (no depth, no pitch, a depth of
// another type) is refused before anything is allocated: FreeImage clears a
// new bitmap's every byte, gigabytes for a large declared size.
TEST(Handover, ShapesFreeImageWouldNotLayOutAllocateNothing)
{
    const struct
    {
        const char *what;
        uint32_t type, width, height, bpp, pitch;
    } cases[] = {
        {"no depth, no pitch", FIT_BITMAP, 30000, 20000, 0, 0},
        {"float, no depth", FIT_RGBF, 20000, 20000, 0, 0},
        {"no pitch", FIT_BITMAP, 30000, 20000, 24, 0},
        {"pitch of another width", FIT_BITMAP, 30000, 20000, 8, 4},
        {"depth of another type", FIT_RGB16, 30000, 20000, 8, 30000},
        {"odd bitmap depth", FIT_BITMAP, 30000, 20000, 12, 45000},
        {"unknown type", 99, 30000, 20000, 32, 120000},
        {"no type", FIT_UNKNOWN, 30000, 20000, 8, 30000},
    };
    const Bitmap small(FreeImage_Allocate(37, 23, 8));
    SDecodeAnswer loaded;
    loaded.m_eOutcome = DECODE_LOADED;
    const std::vector<uint8_t> bytes = record(loaded, small.get());
    uint64_t description = 0;
    std::memcpy(&description, bytes.data() + 4 * 4 + 8 * 4, sizeof(description));
    const int fd = memfd_create("declaration-shape-test", MFD_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(DEC_WriteDeclaration(fd, small.get()));
    uint32_t declaration[10] = {};
    ASSERT_EQ(pread(fd, declaration, sizeof(declaration), 0), ssize_t(sizeof(declaration)));

    for (const auto &c : cases) {
        const uint32_t shape[5] = {c.type, c.width, c.height, c.bpp, c.pitch};
        std::vector<uint8_t> damaged = bytes;
        std::memcpy(damaged.data() + description, shape, sizeof(shape));
        std::memcpy(declaration + 1, shape, sizeof(shape));
        declaration[9] = 0;
        for (int i = 0; i < 9; ++i)
            declaration[9] += declaration[i];
        ASSERT_EQ(pwrite(fd, declaration, sizeof(declaration), 0), ssize_t(sizeof(declaration)));

        const testsupport::CAllocationWatch watch;
        SDecodeAnswer received;
        FIBITMAP *bitmap = nullptr;
        EXPECT_FALSE(DEC_ReadAnswer(damaged.data(), damaged.size(), kMaxPixels, received, &bitmap)) << c.what;
        EXPECT_EQ(DEC_PrepareDeclared(fd, kMaxPixels, uint64_t(16) << 30), nullptr) << c.what;
        EXPECT_LT(watch.Largest(), uint64_t(1) << 20) << c.what;
    }
    close(fd);
}

TEST(DecoderProtocol, RequestRoundTripsAndMalformedCommandLinesAreRejected)
{
    SDecodeRequest request;
    request.m_eMode = DECODE_MODE_PICTURE;
    request.m_strPath = "/tmp/Bild \xC3\xA4\xC3\xB6\xC3\xBC \xE2\x82\xAC.jpg";
    request.m_iFormat = FIF_RAW;
    request.m_iFlags = RAW_PREVIEW;
    request.m_uMaxPixels = 715827882;
    request.m_uMemoryBytes = uint64_t(3) << 31;
    request.m_uCpuSeconds = 480;
    std::vector<std::string> args = request.ToArguments();
    args.insert(args.begin(), "varnelo-decoder");
    std::vector<const char *> argv;
    for (const std::string &a : args)
        argv.push_back(a.c_str());
    SDecodeRequest parsed;
    ASSERT_TRUE(parsed.FromArguments(int(argv.size()), argv.data()));
    EXPECT_EQ(parsed.m_eMode, DECODE_MODE_PICTURE);
    EXPECT_EQ(parsed.m_strPath, request.m_strPath);
    EXPECT_EQ(parsed.m_iFormat, FIF_RAW);
    EXPECT_EQ(parsed.m_iFlags, RAW_PREVIEW);
    EXPECT_EQ(parsed.m_uMaxPixels, request.m_uMaxPixels);
    EXPECT_EQ(parsed.m_uMemoryBytes, request.m_uMemoryBytes);
    EXPECT_EQ(parsed.m_uCpuSeconds, 480u);
    // The open mode, and the flags it opens each format with.
    request.m_eMode = DECODE_MODE_OPEN;
    args = request.ToArguments();
    args.insert(args.begin(), "varnelo-decoder");
    argv.clear();
    for (const std::string &a : args)
        argv.push_back(a.c_str());
    ASSERT_TRUE(parsed.FromArguments(int(argv.size()), argv.data()));
    EXPECT_EQ(parsed.m_eMode, DECODE_MODE_OPEN);
    EXPECT_EQ(DEC_LoaderFlags(FIF_JPEG), JPEG_ACCURATE | JPEG_EXIFROTATE);
    EXPECT_EQ(DEC_LoaderFlags(FIF_TIFF), 0);
    EXPECT_EQ(DEC_LoaderFlags(FIF_RAW), 0);
    // The metadata mode, and the flags it reads each format with.
    request.m_eMode = DECODE_MODE_METADATA;
    const std::vector<std::string> metadataArgs = request.ToArguments();
    EXPECT_EQ(metadataArgs.front(), "metadata");
    std::vector<const char *> metadataArgv{"varnelo-decoder"};
    for (const std::string &a : metadataArgs)
        metadataArgv.push_back(a.c_str());
    ASSERT_TRUE(parsed.FromArguments(int(metadataArgv.size()), metadataArgv.data()));
    EXPECT_EQ(parsed.m_eMode, DECODE_MODE_METADATA);
    EXPECT_EQ(DEC_MetadataFlags(FIF_JPEG), FIF_LOAD_NOPIXELS);
    EXPECT_EQ(DEC_MetadataFlags(FIF_TIFF), FIF_LOAD_NOPIXELS);
    EXPECT_EQ(DEC_MetadataFlags(FIF_RAW), RAW_PREVIEW);
    // The Exif mode, and the formats whose metadata it reads.
    request.m_eMode = DECODE_MODE_EXIF;
    const std::vector<std::string> exifArgs = request.ToArguments();
    EXPECT_EQ(exifArgs.front(), "exif");
    std::vector<const char *> exifArgv{"varnelo-decoder"};
    for (const std::string &a : exifArgs)
        exifArgv.push_back(a.c_str());
    ASSERT_TRUE(parsed.FromArguments(int(exifArgv.size()), exifArgv.data()));
    EXPECT_EQ(parsed.m_eMode, DECODE_MODE_EXIF);
    for (const FREE_IMAGE_FORMAT format : {FIF_JPEG, FIF_TIFF, FIF_PNG, FIF_GIF, FIF_RAW})
        EXPECT_TRUE(DEC_ShowsExif(format));
    for (const FREE_IMAGE_FORMAT format : {FIF_BMP, FIF_EXR, FIF_PSD, FIF_UNKNOWN})
        EXPECT_FALSE(DEC_ShowsExif(format));

    const struct
    {
        int index;
        const char *value;
    } damaged[] = {{1, "decode"}, {2, ""}, {3, "2x"}, {4, ""}, {5, "-1"}, {6, "1e9"}, {7, "99999999999"}};
    for (const auto &d : damaged) {
        std::vector<const char *> bad = argv;
        bad[size_t(d.index)] = d.value;
        EXPECT_FALSE(SDecodeRequest().FromArguments(int(bad.size()), bad.data())) << d.index << " " << d.value;
    }
    EXPECT_FALSE(SDecodeRequest().FromArguments(int(argv.size()) - 1, argv.data()));
}

TEST(DecoderProtocol, DamageAndMemoryMessages)
{
    const struct
    {
        const char *message;
        bool damage;
        bool memory;
    } cases[] = {
        {"Premature end of JPEG file", true, false},
        {"Corrupt JPEG data: 12 extraneous bytes before marker 0xd9", true, false},
        {"Corrupt JPEG data: bad Huffman code", true, false},
        {"Warning: parsing error. Image may be incomplete or contain invalid data !", true, false},
        {"Image data corrupted", true, false},
        {"File truncated: its header declares 3804 bytes, the file holds 3803", true, false},
        {"Warning: loading color model R as Y color model", false, false},
        {"Indexed image has no palette. Using the default grayscale one.", false, false},
        // libtiff's notes: a table that locates pixels ignored or guessed, beside notes on sound files.
        {"TIFFFetchStripThing: Incorrect count for \"StripOffsets\"; tag ignored", true, false},
        {"TIFFReadDirectory: IO error during reading of \"ColorMap\"; tag ignored", true, false},
        {"TIFFReadDirectory: Bogus \"StripByteCounts\" field, ignoring and calculating from imagelength", true, false},
        {"TIFFFillStrip: Seek error at scanline 4, strip 4", true, false},
        {"TIFFReadDirectory: TIFF directory is missing required \"StripByteCounts\" field, calculating from "
         "imagelength",
         false, false},
        {"TIFFFetchNormalTag: Incorrect count for \"XResolution\"; tag ignored", false, false},
        {"TIFFReadDirectory: Unknown field with tag 50000 (0xc350) encountered", false, false},
        {"std::bad_alloc", false, true},
        {"DIB allocation failed, maybe caused by an invalid image size or by a lack of memory", false, true},
        {"", false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(DEC_IsDamageMessage(c.message), c.damage) << c.message;
        EXPECT_EQ(DEC_IsMemoryMessage(c.message), c.memory) << c.message;
    }
}
