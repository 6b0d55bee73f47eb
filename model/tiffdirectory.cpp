// First-directory access to TIFF structures in memory.

#include "model/tiffdirectory.h"

namespace {

// The header holds a two-byte byte-order mark at base and, at base + 4, the offset of the first
// directory counted from base.
constexpr qsizetype kHeaderBytes = 8;
constexpr qsizetype kEntryBytes = 12;

} // namespace

CTiffDirectory::CTiffDirectory(QByteArray &bytes, qsizetype base)
    : m_Bytes(bytes)
    , m_iBase(base)
{
    // A negative base, or fewer than 8 bytes from it, leaves the object invalid: m_iEntries stays
    // 0 and FindEntry finds nothing.
    if (base < 0 || bytes.size() - base < kHeaderBytes)
        return;
    const QByteArray order = bytes.mid(base, 2);
    if (order != "II" && order != "MM")
        return;
    m_bLittle = order == "II";
    // The offset counts from base, not from the start of bytes, so a TIFF part inside an Exif
    // block reads like a file.
    const qsizetype directory = base + Read32(base + 4);
    if (directory < base + kHeaderBytes || directory + 2 > bytes.size())
        return;
    const int entries = Read16(directory);
    // Every entry must lie inside bytes, which keeps later reads at FindEntry's positions in
    // range; 5 entries at directory 8 need 8 + 2 + 60 = 70 bytes.
    if (directory + 2 + entries * kEntryBytes > bytes.size())
        return;
    m_iDirectory = directory;
    m_iEntries = entries;
}

qsizetype CTiffDirectory::FindEntry(uint16_t tag) const
{
    for (int i = 0; i < m_iEntries; ++i) {
        // Entries follow the 2-byte count, 12 bytes each; the first entry carrying the tag wins.
        const qsizetype entry = m_iDirectory + 2 + i * kEntryBytes;
        if (Read16(entry) == tag)
            return entry;
    }
    return -1;
}

uint16_t CTiffDirectory::Read16(qsizetype at) const
{
    const auto a = static_cast<uint16_t>(static_cast<uint8_t>(m_Bytes[at]));
    const auto b = static_cast<uint16_t>(static_cast<uint8_t>(m_Bytes[at + 1]));
    return m_bLittle ? static_cast<uint16_t>(a | b << 8) : static_cast<uint16_t>(a << 8 | b);
}

uint32_t CTiffDirectory::Read32(qsizetype at) const
{
    const uint32_t first = Read16(at);
    const uint32_t second = Read16(at + 2);
    return m_bLittle ? first | second << 16 : first << 16 | second;
}

void CTiffDirectory::Write16(qsizetype at, uint16_t value)
{
    const char low = static_cast<char>(value & 0xff);
    const char high = static_cast<char>(value >> 8);
    m_Bytes[at] = m_bLittle ? low : high;
    m_Bytes[at + 1] = m_bLittle ? high : low;
}

void CTiffDirectory::Write32(qsizetype at, uint32_t value)
{
    const auto low = static_cast<uint16_t>(value & 0xffff);
    const auto high = static_cast<uint16_t>(value >> 16);
    Write16(at, m_bLittle ? low : high);
    Write16(at + 2, m_bLittle ? high : low);
}
