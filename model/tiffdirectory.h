#pragma once
// The first directory of a classic TIFF structure held in memory (a TIFF
// file, or the TIFF part of an Exif block), in either byte order, for the
// few entries the result writer mends after FreeImage wrote them.

#include <QByteArray>

#include <cstdint>

class CTiffDirectory
{
public:
    // The structure starts at base within bytes; bytes must outlive the object.
    CTiffDirectory(QByteArray &bytes, qsizetype base);

    // A byte-order mark, and a first directory whose entries lie inside bytes.
    bool IsValid() const { return m_iEntries > 0; }
    // Position in bytes of the entry of tag (12 bytes: tag, type, count,
    // value or offset), or -1.
    qsizetype FindEntry(uint16_t tag) const;

    uint16_t Read16(qsizetype at) const;
    uint32_t Read32(qsizetype at) const;
    void Write16(qsizetype at, uint16_t value);
    void Write32(qsizetype at, uint32_t value);

private:
    QByteArray &m_Bytes;
    qsizetype m_iBase;
    bool m_bLittle = true;
    qsizetype m_iDirectory = 0;
    int m_iEntries = 0;
};
