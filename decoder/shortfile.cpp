// Where a file's header says its pixel data ends, for the layouts where
// FreeImage does not tell of a file that ends before.

#include "decoder/shortfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// Reads parts of a file; every read past its end comes back short.
class CFileBytes
{
public:
    explicit CFileBytes(const std::string &path) : m_iFd(open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        struct stat info{};
        if (m_iFd >= 0 && fstat(m_iFd, &info) == 0 && S_ISREG(info.st_mode))
            m_uSize = uint64_t(info.st_size);
    }
    ~CFileBytes()
    {
        if (m_iFd >= 0)
            close(m_iFd);
    }
    CFileBytes(const CFileBytes &) = delete;
    CFileBytes &operator=(const CFileBytes &) = delete;

    uint64_t Size() const { return m_uSize; }
    // Up to count bytes from offset.
    std::vector<uint8_t> Read(uint64_t offset, size_t count) const
    {
        std::vector<uint8_t> bytes;
        if (offset >= m_uSize)
            return bytes;
        bytes.resize(size_t(std::min<uint64_t>(count, m_uSize - offset)));
        const ssize_t got = pread(m_iFd, bytes.data(), bytes.size(), off_t(offset));
        bytes.resize(got > 0 ? size_t(got) : 0);
        return bytes;
    }

private:
    int m_iFd;
    uint64_t m_uSize = 0;
};

uint32_t le16(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}
uint32_t le32(const uint8_t *p)
{
    return le16(p) | le16(p + 2) << 16;
}
uint64_t le64(const uint8_t *p)
{
    return uint64_t(le32(p)) | uint64_t(le32(p + 4)) << 32;
}
uint32_t be16(const uint8_t *p)
{
    return uint32_t(p[0]) << 8 | uint32_t(p[1]);
}
uint32_t be32(const uint8_t *p)
{
    return be16(p) << 16 | be16(p + 2);
}
uint64_t be64(const uint8_t *p)
{
    return uint64_t(be32(p)) << 32 | be32(p + 4);
}

// Where the pixel data of an uncompressed BMP ends: the rows, each padded to
// whole words, from the offset the file header gives.
std::optional<uint64_t> bmpEnd(const CFileBytes &file)
{
    const std::vector<uint8_t> h = file.Read(0, 54);
    if (h.size() < 26 || h[0] != 'B' || h[1] != 'M')
        return std::nullopt;
    const uint64_t offset = le32(&h[10]);
    const uint32_t infoSize = le32(&h[14]);
    int64_t width = 0, height = 0;
    uint32_t bpp = 0, compression = 0;
    if (infoSize == 12) {
        width = le16(&h[18]);
        height = le16(&h[20]);
        bpp = le16(&h[24]);
    } else if (infoSize >= 40 && h.size() >= 54) {
        width = int32_t(le32(&h[18]));
        height = int32_t(le32(&h[22]));
        bpp = le16(&h[28]);
        compression = le32(&h[30]);
    } else {
        return std::nullopt;
    }
    // Plain rows, rows with bit fields, rows with alpha bit fields.
    if ((compression != 0 && compression != 3 && compression != 6) || width <= 0 || height == 0 || bpp == 0)
        return std::nullopt;
    const uint64_t stride = (uint64_t(width) * bpp + 31) / 32 * 4;
    return offset + stride * uint64_t(height < 0 ? -height : height);
}

// Where the raster of a binary PNM (P4, P5, P6) ends: the header's numbers,
// separated by white space and comments, one white space character, then
// the samples, two bytes each when the largest value is above 255.
std::optional<uint64_t> pnmEnd(const CFileBytes &file)
{
    const std::vector<uint8_t> h = file.Read(0, 4096);
    if (h.size() < 3 || h[0] != 'P' || (h[1] != '4' && h[1] != '5' && h[1] != '6'))
        return std::nullopt;
    const int wanted = h[1] == '4' ? 2 : 3;
    uint64_t values[3] = {};
    size_t pos = 2;
    for (int i = 0; i < wanted; ++i) {
        for (;;) {
            while (pos < h.size() && std::isspace(h[pos]))
                ++pos;
            if (pos < h.size() && h[pos] == '#') {
                while (pos < h.size() && h[pos] != '\n')
                    ++pos;
                continue;
            }
            break;
        }
        if (pos >= h.size() || !std::isdigit(h[pos]))
            return std::nullopt;
        while (pos < h.size() && std::isdigit(h[pos]) && values[i] < (uint64_t(1) << 32))
            values[i] = values[i] * 10 + (h[pos++] - '0');
    }
    if (pos >= h.size() || !std::isspace(h[pos]))
        return std::nullopt;
    const uint64_t start = pos + 1;
    const uint64_t width = values[0], height = values[1];
    const uint64_t sampleBytes = values[2] > 255 ? 2 : 1;
    if (h[1] == '4')
        return start + (width + 7) / 8 * height;
    return start + width * height * sampleBytes * (h[1] == '6' ? 3 : 1);
}

// Where the pixels of an uncompressed TGA (colour-mapped, true colour, grey)
// end: after the header, the identification field and the colour map.
std::optional<uint64_t> tgaEnd(const CFileBytes &file)
{
    const std::vector<uint8_t> h = file.Read(0, 18);
    if (h.size() < 18 || h[2] < 1 || h[2] > 3 || h[1] > 1)
        return std::nullopt;
    const uint64_t mapBytes = h[1] == 1 ? uint64_t(le16(&h[5])) * ((h[7] + 7u) / 8) : 0;
    const uint64_t pixelBytes = (h[16] + 7u) / 8;
    if (pixelBytes == 0)
        return std::nullopt;
    return 18 + h[0] + mapBytes + uint64_t(le16(&h[12])) * le16(&h[14]) * pixelBytes;
}

// The byte counts of a PSD's packed rows, summed; nullopt when the table
// itself is cut short.
std::optional<uint64_t> psdPackedBytes(const CFileBytes &file, uint64_t table, uint64_t rows, unsigned entry)
{
    constexpr uint64_t kChunk = 64 * 1024;
    uint64_t sum = 0;
    for (uint64_t done = 0; done < rows;) {
        const uint64_t count = std::min(rows - done, kChunk / entry);
        const std::vector<uint8_t> bytes = file.Read(table + done * entry, size_t(count * entry));
        if (bytes.size() != count * entry)
            return std::nullopt;
        for (uint64_t i = 0; i < count; ++i)
            sum += entry == 2 ? be16(&bytes[i * 2]) : be32(&bytes[i * 4]);
        done += count;
    }
    return sum;
}

// Where a PSD's merged picture ends: after three sections of declared
// length, the raw channels, or packed rows whose lengths a table gives.
std::optional<uint64_t> psdEnd(const CFileBytes &file)
{
    const std::vector<uint8_t> h = file.Read(0, 26);
    if (h.size() < 26 || h[0] != '8' || h[1] != 'B' || h[2] != 'P' || h[3] != 'S')
        return std::nullopt;
    const uint32_t version = be16(&h[4]);
    if (version != 1 && version != 2)
        return std::nullopt;
    const uint64_t rows = uint64_t(be16(&h[12])) * be32(&h[14]);
    const uint64_t rowBytes = (uint64_t(be32(&h[18])) * be16(&h[22]) + 7) / 8;
    uint64_t pos = 26;
    for (int section = 0; section < 3; ++section) {
        const bool wide = section == 2 && version == 2;
        const std::vector<uint8_t> length = file.Read(pos, wide ? 8 : 4);
        if (length.size() < (wide ? 8u : 4u))
            return pos + (wide ? 8 : 4); // the file ends in the sections before the pixels
        pos += (wide ? 8 : 4) + (wide ? be64(length.data()) : be32(length.data()));
    }
    const std::vector<uint8_t> compression = file.Read(pos, 2);
    if (compression.size() < 2)
        return pos + 2;
    pos += 2;
    if (be16(compression.data()) == 0)
        return pos + rows * rowBytes;
    if (be16(compression.data()) != 1 || rows > (uint64_t(1) << 24))
        return std::nullopt;
    const unsigned entry = version == 1 ? 2 : 4;
    const std::optional<uint64_t> packed = psdPackedBytes(file, pos, rows, entry);
    return pos + rows * entry + packed.value_or(0);
}

// Scan lines per block of each OpenEXR compression; 0 for one unknown.
uint64_t exrLinesPerBlock(uint8_t compression)
{
    static const uint64_t kLines[] = {1, 1, 1, 16, 32, 16, 32, 32, 32, 256};
    return compression < sizeof(kLines) / sizeof(kLines[0]) ? kLines[compression] : 0;
}

// Where the last line block of a single-part, scan-line OpenEXR file ends:
// the header's data window and compression give the number of blocks, the
// offset table their places, the block furthest in its length.
std::optional<uint64_t> exrEnd(const CFileBytes &file)
{
    constexpr size_t kMaxHeader = 1 << 20;
    const std::vector<uint8_t> h = file.Read(0, kMaxHeader);
    if (h.size() < 8 || le32(&h[0]) != 20000630)
        return std::nullopt;
    // Tiled, deep or multi-part files are not told.
    if (le32(&h[4]) & (0x200 | 0x800 | 0x1000))
        return std::nullopt;
    size_t pos = 8;
    int64_t yMin = 0, yMax = -1;
    uint64_t lines = 0;
    const auto text = [&](std::string &out) {
        const size_t end = std::find(h.begin() + long(pos), h.end(), uint8_t(0)) - h.begin();
        if (end >= h.size())
            return false;
        out.assign(reinterpret_cast<const char *>(&h[pos]), end - pos);
        pos = end + 1;
        return true;
    };
    for (;;) {
        std::string name, type;
        if (!text(name))
            return std::nullopt;
        if (name.empty())
            break;
        if (!text(type) || pos + 4 > h.size())
            return std::nullopt;
        const uint64_t size = le32(&h[pos]);
        pos += 4;
        if (size > h.size() - pos)
            return std::nullopt;
        if (name == "compression" && size >= 1)
            lines = exrLinesPerBlock(h[pos]);
        else if (name == "dataWindow" && size >= 16) {
            yMin = int32_t(le32(&h[pos + 4]));
            yMax = int32_t(le32(&h[pos + 12]));
        }
        pos += size;
    }
    if (lines == 0 || yMax < yMin)
        return std::nullopt;
    const uint64_t blocks = (uint64_t(yMax - yMin) + lines) / lines;
    const uint64_t tableEnd = pos + blocks * 8;
    if (tableEnd > file.Size())
        return tableEnd;
    uint64_t furthest = 0;
    for (uint64_t done = 0; done < blocks;) {
        const uint64_t count = std::min<uint64_t>(blocks - done, 8192);
        const std::vector<uint8_t> offsets = file.Read(pos + done * 8, size_t(count * 8));
        for (uint64_t i = 0; i + 8 <= offsets.size(); i += 8)
            furthest = std::max(furthest, le64(&offsets[i]));
        done += count;
    }
    const std::vector<uint8_t> block = file.Read(furthest, 8);
    if (block.size() < 8)
        return furthest + 8;
    return furthest + 8 + le32(&block[4]);
}

// Where the rows of a Sun raster file stored plainly (old, standard and RGB
// types) end: after the header and colour map, each row padded to 16 bits.
std::optional<uint64_t> rasEnd(const CFileBytes &file)
{
    const std::vector<uint8_t> h = file.Read(0, 32);
    if (h.size() < 32 || be32(&h[0]) != 0x59a66a95)
        return std::nullopt;
    const uint32_t type = be32(&h[20]);
    if (type != 0 && type != 1 && type != 3)
        return std::nullopt;
    const uint64_t rowBytes = (uint64_t(be32(&h[4])) * be32(&h[12]) + 15) / 16 * 2;
    return 32 + uint64_t(be32(&h[28])) + rowBytes * be32(&h[8]);
}

// Where the channels of an SGI file stored verbatim end: after the 512-byte
// header, every channel's rows one after the other.
std::optional<uint64_t> sgiEnd(const CFileBytes &file)
{
    const std::vector<uint8_t> h = file.Read(0, 12);
    if (h.size() < 12 || be16(&h[0]) != 474 || h[2] != 0 || (h[3] != 1 && h[3] != 2))
        return std::nullopt;
    const uint32_t dimension = be16(&h[4]);
    const uint64_t height = dimension >= 2 ? be16(&h[8]) : 1;
    const uint64_t channels = dimension >= 3 ? be16(&h[10]) : 1;
    return 512 + uint64_t(be16(&h[6])) * height * channels * h[3];
}

// A WBMP's multi-byte integer at pos: seven bits a byte, the high bit saying
// another follows.
std::optional<uint64_t> wbmpInteger(const std::vector<uint8_t> &h, size_t &pos)
{
    uint64_t value = 0;
    for (int i = 0; i < 5 && pos < h.size(); ++i) {
        const uint8_t byte = h[pos++];
        value = value << 7 | (byte & 0x7F);
        if (!(byte & 0x80))
            return value;
    }
    return std::nullopt;
}

// Where the rows of a WBMP (type 0, one bit a pixel, rows in whole bytes)
// end.
std::optional<uint64_t> wbmpEnd(const CFileBytes &file)
{
    const std::vector<uint8_t> h = file.Read(0, 64);
    size_t pos = 0;
    if (wbmpInteger(h, pos) != uint64_t(0) || pos >= h.size())
        return std::nullopt;
    // The fixed header byte, then extension bytes while the high bit is set.
    for (bool more = h[pos++] & 0x80; more; more = h[pos++] & 0x80)
        if (pos >= h.size())
            return std::nullopt;
    const std::optional<uint64_t> width = wbmpInteger(h, pos);
    const std::optional<uint64_t> height = wbmpInteger(h, pos);
    if (!width || !height)
        return std::nullopt;
    return pos + (*width + 7) / 8 * *height;
}

// Where the top level of a DDS picture ends: uncompressed rows of the
// header's pitch (the last one as wide as its pixels), or the DXT blocks of
// 4 x 4 pixels that FreeImage reads (whole blocks only).
std::optional<uint64_t> ddsEnd(const CFileBytes &file)
{
    constexpr uint64_t kHeader = 128;
    const std::vector<uint8_t> h = file.Read(0, kHeader);
    if (h.size() < kHeader || h[0] != 'D' || h[1] != 'D' || h[2] != 'S' || h[3] != ' ' || le32(&h[4]) != 124)
        return std::nullopt;
    const uint64_t height = le32(&h[12]), width = le32(&h[16]);
    const uint32_t flags = le32(&h[8]), formatFlags = le32(&h[80]);
    if (width == 0 || height == 0)
        return std::nullopt;
    if (formatFlags & 0x4) { // a four-character code
        const std::string code(reinterpret_cast<const char *>(&h[84]), 4);
        const uint64_t blockBytes = code == "DXT1" ? 8 : (code == "DXT3" || code == "DXT5") ? 16 : 0;
        if (blockBytes == 0)
            return std::nullopt;
        return kHeader + width / 4 * (height / 4) * blockBytes;
    }
    if (!(formatFlags & 0x40)) // not RGB
        return std::nullopt;
    const uint64_t rowBytes = (width * le32(&h[88]) + 7) / 8;
    const uint64_t pitch = (flags & 0x8) ? le32(&h[20]) : rowBytes;
    return kHeader + pitch * (height - 1) + rowBytes;
}

// A file read forwards in chunks, for walks through packed rows.
class CByteWalk
{
public:
    CByteWalk(const CFileBytes &file, uint64_t pos) : m_File(file), m_uPos(pos) {}

    uint64_t Pos() const { return m_uPos; }
    // The next byte, or -1 past the end of the file.
    int Next()
    {
        if (m_uPos < m_uChunkStart || m_uPos >= m_uChunkStart + m_Chunk.size()) {
            m_uChunkStart = m_uPos;
            m_Chunk = m_File.Read(m_uPos, kChunk);
            if (m_Chunk.empty())
                return -1;
        }
        return m_Chunk[size_t(m_uPos++ - m_uChunkStart)];
    }
    void Skip(uint64_t count) { m_uPos += count; }

private:
    static constexpr size_t kChunk = 64 * 1024;
    const CFileBytes &m_File;
    uint64_t m_uPos;
    uint64_t m_uChunkStart = 0;
    std::vector<uint8_t> m_Chunk;
};

// Where the pixels of a Radiance picture start, and its sides: after the
// header's lines, the blank line and the line "-Y height +X width", the one
// orientation FreeImage reads.
struct SRadianceLayout
{
    uint64_t start = 0;
    uint64_t width = 0;
    uint64_t height = 0;
};

std::optional<SRadianceLayout> radianceLayout(const CFileBytes &file)
{
    const std::vector<uint8_t> h = file.Read(0, 64 * 1024);
    static const uint8_t kBlank[] = {'\n', '\n'};
    if (h.size() < 2 || h[0] != '#' || h[1] != '?')
        return std::nullopt;
    const auto blank = std::search(h.begin(), h.end(), std::begin(kBlank), std::end(kBlank));
    const auto lineEnd = blank == h.end() ? h.end() : std::find(blank + 2, h.end(), uint8_t('\n'));
    if (lineEnd == h.end())
        return std::nullopt;
    const std::string line(blank + 2, lineEnd);
    int height = 0, width = 0;
    if (std::sscanf(line.c_str(), "-Y %d +X %d", &height, &width) != 2 || height <= 0 || width <= 0)
        return std::nullopt;
    return SRadianceLayout{uint64_t(lineEnd - h.begin()) + 1, uint64_t(width), uint64_t(height)};
}

// Where the pixels of a Radiance picture end: four bytes a pixel stored
// flat, or rows packed channel by channel in runs and literal stretches, whose
// end only a walk through their packets tells. A row that does not begin as
// a packed row of the picture's width starts flat pixels to the end, as
// FreeImage reads it; a packet FreeImage refuses leaves the file to it.
std::optional<uint64_t> radianceEnd(const CFileBytes &file)
{
    const std::optional<SRadianceLayout> layout = radianceLayout(file);
    if (!layout)
        return std::nullopt;
    const uint64_t width = layout->width, height = layout->height;
    if (width < 8 || width > 0x7FFF)
        return layout->start + 4 * width * height;
    CByteWalk walk(file, layout->start);
    for (uint64_t row = 0; row < height; ++row) {
        const uint64_t rowStart = walk.Pos();
        int begin[4];
        for (int &b : begin)
            b = walk.Next();
        if (begin[3] < 0)
            return rowStart + 4;
        if (begin[0] != 2 || begin[1] != 2 || (begin[2] & 0x80))
            return rowStart + 4 * width * (height - row);
        if (uint64_t(begin[2] << 8 | begin[3]) != width)
            return std::nullopt;
        for (int channel = 0; channel < 4; ++channel)
            for (uint64_t x = 0; x < width;) {
                const int count = walk.Next();
                if (count < 0)
                    return walk.Pos() + 1;
                const bool run = count > 128;
                const uint64_t length = run ? uint64_t(count - 128) : uint64_t(count);
                if (length == 0 || length > width - x)
                    return std::nullopt;
                walk.Skip(run ? 1 : length);
                x += length;
            }
    }
    return walk.Pos();
}

} // namespace

std::string DEC_ShortFileNote(FREE_IMAGE_FORMAT format, const std::string &path)
{
    const CFileBytes file(path);
    std::optional<uint64_t> end;
    switch (format) {
    case FIF_BMP:
        end = bmpEnd(file);
        break;
    case FIF_PBMRAW:
    case FIF_PGMRAW:
    case FIF_PPMRAW:
    case FIF_PBM:
    case FIF_PGM:
    case FIF_PPM:
        end = pnmEnd(file);
        break;
    case FIF_TARGA:
        end = tgaEnd(file);
        break;
    case FIF_PSD:
        end = psdEnd(file);
        break;
    case FIF_EXR:
        end = exrEnd(file);
        break;
    case FIF_RAS:
        end = rasEnd(file);
        break;
    case FIF_SGI:
        end = sgiEnd(file);
        break;
    case FIF_WBMP:
        end = wbmpEnd(file);
        break;
    case FIF_DDS:
        end = ddsEnd(file);
        break;
    case FIF_HDR:
        end = radianceEnd(file);
        break;
    default:
        break;
    }
    if (!end || *end <= file.Size())
        return {};
    return "File truncated: its header declares " + std::to_string(*end) + " bytes, the file holds "
           + std::to_string(file.Size());
}
