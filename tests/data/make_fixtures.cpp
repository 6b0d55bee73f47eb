// Writes the small picture fixtures of the model tests into the folder given
// as the only argument:
//   exif.jpg       16 x 8 colour JPEG with Exif (orientation 6, make, model,
//                  date, an ImageDescription full of markup, exposure time
//                  1/8 s, ISO 200) and GPS (N 48:51:29.99, E 8:51:29.99).
//   synthetic.dng  32 x 24 linear 16-bit DNG (a camera RAW file that LibRaw
//                  reads; no embedded preview, so FreeImage develops one).
// Build and run:
//   g++ -std=c++20 tests/data/make_fixtures.cpp -lfreeimage -o /tmp/make_fixtures
//   /tmp/make_fixtures tests/data

#include <FreeImage.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

enum : uint16_t { T_BYTE = 1, ASCII = 2, SHORT = 3, LONG = 4, RATIONAL = 5, SRATIONAL = 10 };

void put16(Bytes &b, uint16_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

void put32(Bytes &b, uint32_t v)
{
    put16(b, uint16_t(v));
    put16(b, uint16_t(v >> 16));
}

struct Entry
{
    uint16_t tag;
    uint16_t type;
    uint32_t count;
    Bytes value;
};

Entry ascii(uint16_t tag, const std::string &text)
{
    Bytes v(text.begin(), text.end());
    v.push_back(0);
    return {tag, ASCII, uint32_t(v.size()), v};
}

Entry shorts(uint16_t tag, std::vector<uint16_t> values)
{
    Bytes v;
    for (uint16_t x : values)
        put16(v, x);
    return {tag, SHORT, uint32_t(values.size()), v};
}

Entry longs(uint16_t tag, uint32_t value)
{
    Bytes v;
    put32(v, value);
    return {tag, LONG, 1, v};
}

Entry rationals(uint16_t tag, uint16_t type, std::vector<std::pair<int32_t, int32_t>> values)
{
    Bytes v;
    for (auto [n, d] : values) {
        put32(v, uint32_t(n));
        put32(v, uint32_t(d));
    }
    return {tag, type, uint32_t(values.size()), v};
}

Entry bytes(uint16_t tag, Bytes v)
{
    return {tag, T_BYTE, uint32_t(v.size()), v};
}

// One IFD at offset (from the TIFF header) with its values behind it; entries
// sorted by tag; next IFD 0.
Bytes ifd(std::vector<Entry> entries, uint32_t offset)
{
    Bytes out, data;
    const uint32_t dataStart = offset + 2 + uint32_t(entries.size()) * 12 + 4;
    put16(out, uint16_t(entries.size()));
    for (const Entry &e : entries) {
        put16(out, e.tag);
        put16(out, e.type);
        put32(out, e.count);
        if (e.value.size() <= 4) {
            Bytes v = e.value;
            v.resize(4, 0);
            out.insert(out.end(), v.begin(), v.end());
        } else {
            put32(out, dataStart + uint32_t(data.size()));
            data.insert(data.end(), e.value.begin(), e.value.end());
            if (data.size() % 2)
                data.push_back(0);
        }
    }
    put32(out, 0);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Bytes tiffHeader()
{
    return {'I', 'I', 42, 0, 8, 0, 0, 0};
}

// The Exif APP1 payload: "Exif\0\0", then IFD0, the Exif IFD and the GPS IFD.
Bytes exifBlock()
{
    std::vector<Entry> gps = {
        bytes(0, {2, 2, 0, 0}),
        ascii(1, "N"),
        rationals(2, RATIONAL, {{48, 1}, {51, 1}, {2999, 100}}),
        ascii(3, "E"),
        rationals(4, RATIONAL, {{8, 1}, {51, 1}, {2999, 100}}),
    };
    std::vector<Entry> exif = {
        rationals(33434, RATIONAL, {{1, 8}}), // ExposureTime
        shorts(34855, {200}),                 // ISOSpeedRatings
    };
    // IFD0 with placeholders for the two pointers; its size does not depend on
    // their values.
    auto ifd0Entries = [](uint32_t exifOffset, uint32_t gpsOffset) {
        return std::vector<Entry>{
            ascii(270, "<b>a</b><tr>&"),
            ascii(271, "Varnelo"),
            ascii(272, "VT-1"),
            shorts(274, {6}),
            ascii(306, "2010:06:15 12:30:45"),
            longs(34665, exifOffset),
            longs(34853, gpsOffset),
        };
    };
    const uint32_t ifd0Size = uint32_t(ifd(ifd0Entries(0, 0), 8).size());
    const uint32_t exifOffset = 8 + ifd0Size;
    const uint32_t exifSize = uint32_t(ifd(exif, exifOffset).size());
    const uint32_t gpsOffset = exifOffset + exifSize;

    Bytes out = {'E', 'x', 'i', 'f', 0, 0};
    Bytes tiff = tiffHeader();
    for (const Bytes &part : {ifd(ifd0Entries(exifOffset, gpsOffset), 8), ifd(exif, exifOffset), ifd(gps, gpsOffset)})
        tiff.insert(tiff.end(), part.begin(), part.end());
    out.insert(out.end(), tiff.begin(), tiff.end());
    return out;
}

bool writeExifJpeg(const std::string &path)
{
    FIBITMAP *bitmap = FreeImage_Allocate(16, 8, 24);
    for (unsigned y = 0; y < 8; ++y) {
        BYTE *line = FreeImage_GetScanLine(bitmap, y);
        for (unsigned x = 0; x < 16; ++x) {
            line[x * 3 + FI_RGBA_RED] = BYTE(40 + x * 12);
            line[x * 3 + FI_RGBA_GREEN] = BYTE(200 - y * 20);
            line[x * 3 + FI_RGBA_BLUE] = BYTE(90);
        }
    }
    Bytes exif = exifBlock();
    FITAG *tag = FreeImage_CreateTag();
    FreeImage_SetTagKey(tag, "ExifRaw");
    FreeImage_SetTagType(tag, FIDT_BYTE);
    FreeImage_SetTagCount(tag, DWORD(exif.size()));
    FreeImage_SetTagLength(tag, DWORD(exif.size()));
    FreeImage_SetTagValue(tag, exif.data());
    FreeImage_SetMetadata(FIMD_EXIF_RAW, bitmap, "ExifRaw", tag);
    FreeImage_DeleteTag(tag);
    const bool ok = FreeImage_Save(FIF_JPEG, bitmap, path.c_str(), JPEG_QUALITYSUPERB);
    FreeImage_Unload(bitmap);
    return ok;
}

// A linear (demosaiced) DNG: three 16-bit samples per pixel, red rising to
// the right, green downwards, blue constant.
bool writeDng(const std::string &path)
{
    const uint32_t width = 32, height = 24;
    Bytes pixels;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            put16(pixels, uint16_t(65535 * x / (width - 1)));
            put16(pixels, uint16_t(65535 * y / (height - 1)));
            put16(pixels, 20000);
        }
    }
    const uint32_t ifdOffset = 8 + uint32_t(pixels.size());
    std::vector<Entry> entries = {
        longs(254, 0),
        longs(256, width),
        longs(257, height),
        shorts(258, {16, 16, 16}),
        shorts(259, {1}),
        shorts(262, {34892}), // LinearRaw
        ascii(271, "Varnelo"),
        ascii(272, "Synthetic"),
        longs(273, 8),
        shorts(277, {3}),
        longs(278, height),
        longs(279, uint32_t(pixels.size())),
        shorts(284, {1}),
        bytes(50706, {1, 4, 0, 0}), // DNGVersion
        bytes(50707, {1, 1, 0, 0}),
        ascii(50708, "Varnelo Synthetic"),
        rationals(50721, SRATIONAL,
                  {{10000, 10000}, {0, 10000}, {0, 10000}, {0, 10000}, {10000, 10000}, {0, 10000}, {0, 10000},
                   {0, 10000}, {10000, 10000}}), // ColorMatrix1: identity
        rationals(50728, RATIONAL, {{1, 1}, {1, 1}, {1, 1}}), // AsShotNeutral
        shorts(50778, {21}),                                   // CalibrationIlluminant1: D65
    };
    Bytes out = {'I', 'I', 42, 0};
    put32(out, ifdOffset);
    out.insert(out.end(), pixels.begin(), pixels.end());
    Bytes dir = ifd(entries, ifdOffset);
    out.insert(out.end(), dir.begin(), dir.end());
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char *>(out.data()), std::streamsize(out.size()));
    return bool(file);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const bool ok = writeExifJpeg(folder + "/exif.jpg") && writeDng(folder + "/synthetic.dng");
    return ok ? 0 : 1;
}
