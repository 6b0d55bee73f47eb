// Metadata mends of result files: the IPTC block of TIFF files and the
// orientation of pictures the loader has turned upright.

#include "model/resultmetadata.h"

#include "model/tiffdirectory.h"

#include "platform/filewrite.h"

#include <QByteArrayList>

#include <cstdint>

namespace {

// ---- IPTC in TIFF files ----------------------------------------------------------------

constexpr uint16_t kTiffTagIptc = 0x83bb;
constexpr uint16_t kTiffTypeLong = 4;
constexpr int kIptcRecord = 2;
// FreeImage's IPTC tag ids carry the record in their high byte.
constexpr uint16_t kIptcRecordVersion = 0x0200;
constexpr uint16_t kIptcKeywords = 0x0219;
constexpr uint16_t kIptcSupplementalCategories = 0x0214;
constexpr int kIptcMaxDataset = 32767;

void appendDataset(QByteArray &block, uint16_t id, const QByteArray &data)
{
    if (data.size() > kIptcMaxDataset)
        return;
    block.append(char(0x1c)).append(char(kIptcRecord)).append(char(id & 0xff));
    block.append(char((data.size() >> 8) & 0xff)).append(char(data.size() & 0xff));
    block.append(data);
}

// The IPTC-IIM block of the bitmap's IPTC tags, record version first.
QByteArray iptcBlock(FIBITMAP *bitmap)
{
    QByteArray block;
    appendDataset(block, kIptcRecordVersion, QByteArray("\x00\x02", 2));
    FITAG *tag = nullptr;
    FIMETADATA *it = FreeImage_FindFirstMetadata(FIMD_IPTC, bitmap, &tag);
    if (!it)
        return block;
    do {
        const uint16_t id = FreeImage_GetTagID(tag);
        const char *value = static_cast<const char *>(FreeImage_GetTagValue(tag));
        if ((id >> 8) != kIptcRecord || id == kIptcRecordVersion || !value)
            continue;
        QByteArray data(value, static_cast<qsizetype>(FreeImage_GetTagLength(tag)));
        while (data.endsWith('\0'))
            data.chop(1);
        // FreeImage joins the repeatable datasets with ';'.
        if (id == kIptcKeywords || id == kIptcSupplementalCategories) {
            for (const QByteArray &part : data.split(';'))
                appendDataset(block, id, part);
        } else {
            appendDataset(block, id, data);
        }
    } while (FreeImage_FindNextMetadata(it, &tag));
    FreeImage_FindCloseMetadata(it);
    return block;
}

// The bitmap's IPTC block padded to 32-bit words.
QByteArray iptcWords(FIBITMAP *bitmap)
{
    QByteArray block = iptcBlock(bitmap);
    while (block.size() % 4)
        block.append('\0');
    return block;
}

// size bytes of the file at position; empty when they are not all there.
QByteArray readAt(CFileWriter &file, qint64 position, qsizetype size, bool &ok)
{
    QByteArray bytes(size, '\0');
    if (!file.Seek(position)) {
        ok = false;
        return {};
    }
    const qint64 got = file.Read(bytes.data(), size);
    ok = ok && got >= 0;
    return got == size ? bytes : QByteArray();
}

constexpr qsizetype kTiffHeaderBytes = 8;
constexpr qsizetype kTiffEntryBytes = 12;

// The file's header and first directory, moved to follow the header at once,
// so the directory can be read and mended in a few bytes; directoryAt is the
// directory's place in the file. Empty for a file that is no TIFF.
QByteArray headerAndDirectory(CFileWriter &file, qint64 &directoryAt, bool &ok)
{
    QByteArray bytes = readAt(file, 0, kTiffHeaderBytes, ok);
    if (bytes.isEmpty() || (!bytes.startsWith("II") && !bytes.startsWith("MM")))
        return {};
    CTiffDirectory header(bytes, 0);
    directoryAt = header.Read32(4);
    header.Write32(4, uint32_t(kTiffHeaderBytes));
    bytes.append(readAt(file, directoryAt, 2, ok));
    if (bytes.size() < kTiffHeaderBytes + 2)
        return {};
    const qsizetype entries = header.Read16(kTiffHeaderBytes);
    bytes.append(readAt(file, directoryAt + 2, entries * kTiffEntryBytes, ok));
    return bytes;
}

} // namespace

bool MendTiffIptc(CFileWriter &file, FIBITMAP *bitmap)
{
    bool ok = true;
    qint64 directoryAt = 0;
    QByteArray head = headerAndDirectory(file, directoryAt, ok);
    CTiffDirectory directory(head, 0);
    const qsizetype entry = directory.FindEntry(kTiffTagIptc);
    if (entry < 0)
        return ok;
    const QByteArray block = iptcWords(bitmap);
    if (file.Size() % 2 && !(file.Seek(file.Size()) && file.Write("", 1)))
        return false;
    if (file.Size() + block.size() > qint64(UINT32_MAX))
        return true;
    const auto offset = static_cast<uint32_t>(file.Size());
    directory.Write16(entry + 2, kTiffTypeLong);
    directory.Write32(entry + 4, static_cast<uint32_t>(block.size() / 4));
    directory.Write32(entry + 8, offset);
    return file.Seek(offset) && file.Write(block.constData(), block.size())
           && file.Seek(directoryAt + entry - kTiffHeaderBytes)
           && file.Write(head.constData() + entry, kTiffEntryBytes);
}

void MendTiffIptc(QByteArray &file, FIBITMAP *bitmap)
{
    CTiffDirectory directory(file, 0);
    const qsizetype entry = directory.FindEntry(kTiffTagIptc);
    if (entry < 0)
        return;
    const QByteArray block = iptcWords(bitmap);
    if (file.size() % 2)
        file.append('\0');
    if (file.size() + block.size() > qsizetype(UINT32_MAX))
        return;
    const auto offset = static_cast<uint32_t>(file.size());
    file.append(block);
    directory.Write16(entry + 2, kTiffTypeLong);
    directory.Write32(entry + 4, static_cast<uint32_t>(block.size() / 4));
    directory.Write32(entry + 8, offset);
}

namespace {

// ---- Orientation ----------------------------------------------------------------------

constexpr uint16_t kExifTagOrientation = 0x0112;
constexpr uint16_t kTiffTypeShort = 3;
constexpr uint16_t kOrientationUpright = 1;

void setUprightTag(FIBITMAP *bitmap)
{
    FITAG *tag = nullptr;
    if (!FreeImage_GetMetadata(FIMD_EXIF_MAIN, bitmap, "Orientation", &tag) || !tag
        || FreeImage_GetTagType(tag) != FIDT_SHORT || FreeImage_GetTagCount(tag) != 1)
        return;
    FITAG *upright = FreeImage_CloneTag(tag);
    if (!upright)
        return;
    WORD value = kOrientationUpright;
    FreeImage_SetTagValue(upright, &value);
    FreeImage_SetMetadata(FIMD_EXIF_MAIN, bitmap, "Orientation", upright);
    FreeImage_DeleteTag(upright);
}

// The raw Exif block, which the JPEG writer stores as it is.
void setUprightRaw(FIBITMAP *bitmap)
{
    FITAG *tag = nullptr;
    if (!FreeImage_GetMetadata(FIMD_EXIF_RAW, bitmap, "ExifRaw", &tag) || !tag || !FreeImage_GetTagValue(tag))
        return;
    QByteArray raw(static_cast<const char *>(FreeImage_GetTagValue(tag)),
                   static_cast<qsizetype>(FreeImage_GetTagLength(tag)));
    const QByteArray signature("Exif\0\0", 6);
    if (!raw.startsWith(signature))
        return;
    CTiffDirectory directory(raw, signature.size());
    const qsizetype entry = directory.FindEntry(kExifTagOrientation);
    if (entry < 0 || directory.Read16(entry + 2) != kTiffTypeShort || directory.Read32(entry + 4) != 1)
        return;
    directory.Write16(entry + 8, kOrientationUpright);
    FITAG *upright = FreeImage_CloneTag(tag);
    if (!upright)
        return;
    FreeImage_SetTagValue(upright, raw.constData());
    FreeImage_SetMetadata(FIMD_EXIF_RAW, bitmap, "ExifRaw", upright);
    FreeImage_DeleteTag(upright);
}

} // namespace

void SetUprightOrientation(FIBITMAP *bitmap)
{
    if (!bitmap)
        return;
    setUprightTag(bitmap);
    setUprightRaw(bitmap);
}
