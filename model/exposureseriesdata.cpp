// The series' data files: one buffer per file, raw or in qCompress's format
// (a 4-byte big-endian length, then a zlib stream), without header or marker.

#include "model/exposureseries.h"

#include "engine/MP_calc.h"

#include "platform/filewrite.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Compressed input is read in chunks of this size.
constexpr qint64 INFLATE_CHUNK = 1 << 20;
// qCompress's length in front of the zlib stream.
constexpr qint64 COMPRESS_HEADER_BYTES = 4;
// Deflate packs at most about 1032 bytes into one (runs of one value); a
// stream shorter than its length allows for cannot decode to it.
constexpr qint64 MAX_DEFLATE_RATIO = 1100;

bool compressionOn()
{
    return MP_UI_GetBufferCompressionMode() != 0;
}

// Up to length bytes of the file; the number read.
qint64 readRaw(QFile &file, char *data, qint64 length)
{
    qint64 got = 0;
    while (got < length) {
        const qint64 n = file.read(data + got, length - got);
        if (n <= 0)
            break;
        got += n;
    }
    return got;
}

// The zlib stream behind qCompress's length, decoded straight into data and
// never beyond length bytes; the number decoded. A cut or damaged stream
// keeps what was decoded before the damage.
qint64 inflateFile(QFile &file, char *data, qint64 length)
{
    char header[COMPRESS_HEADER_BYTES];
    if (file.read(header, COMPRESS_HEADER_BYTES) != COMPRESS_HEADER_BYTES)
        return 0;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return 0;
    std::vector<char> chunk(static_cast<size_t>(INFLATE_CHUNK));
    qint64 got = 0;
    bool bInputEnded = false;
    while (got < length) {
        if (stream.avail_in == 0 && !bInputEnded) {
            const qint64 n = file.read(chunk.data(), INFLATE_CHUNK);
            if (n <= 0)
                bInputEnded = true;
            stream.next_in = reinterpret_cast<Bytef *>(chunk.data());
            stream.avail_in = n > 0 ? static_cast<uInt>(n) : 0;
        }
        const qint64 room = std::min<qint64>(length - got, std::numeric_limits<uInt>::max());
        stream.next_out = reinterpret_cast<Bytef *>(data + got);
        stream.avail_out = static_cast<uInt>(room);
        const int result = inflate(&stream, Z_NO_FLUSH);
        got += room - static_cast<qint64>(stream.avail_out);
        if (result == Z_STREAM_END)
            break;
        if (result == Z_BUF_ERROR && bInputEnded)
            break; // the stream is cut short
        if (result != Z_OK && result != Z_BUF_ERROR)
            break; // damaged
    }
    inflateEnd(&stream);
    return got;
}

} // namespace

bool CExposureSeries::SaveDataBuffer(const char *data, qsizetype length, const QString &path)
{
    if (!data || length < 0)
        return true;
    // The maps go into a project's folders: a link at the name is replaced.
    if (!compressionOn())
        return !PL_WriteFile(path, data, length, EFileLink::ReplaceName);
    const QByteArray compressed =
        qCompress(reinterpret_cast<const uchar *>(data), length, MP_UI_GetCompressionLevel());
    if (compressed.isEmpty())
        return true; // no memory for the compressed form
    return !PL_WriteFile(path, compressed.constData(), compressed.size(), EFileLink::ReplaceName);
}

bool CExposureSeries::LoadDataBuffer(char *data, qsizetype length, const QString &path)
{
    if (!data || length < 0)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 got = compressionOn() ? inflateFile(file, data, length) : readRaw(file, data, length);
    return got == length;
}

CExposureSeries::EDataFileFit CExposureSeries::CheckDataBuffer(qsizetype length, const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return DATA_FILE_MISSING;
    QFile file(path);
    if (length < 0 || !info.isFile() || !file.open(QIODevice::ReadOnly))
        return DATA_FILE_CONTRADICTS;
    if (!compressionOn())
        return file.size() == length ? DATA_FILE_FITS : DATA_FILE_CONTRADICTS;
    uchar header[COMPRESS_HEADER_BYTES];
    if (file.read(reinterpret_cast<char *>(header), COMPRESS_HEADER_BYTES) != COMPRESS_HEADER_BYTES)
        return DATA_FILE_CONTRADICTS;
    const qint64 stored = (qint64(header[0]) << 24) | (qint64(header[1]) << 16) | (qint64(header[2]) << 8)
                          | qint64(header[3]);
    const qint64 stream = file.size() - COMPRESS_HEADER_BYTES;
    return stored == length && stream * MAX_DEFLATE_RATIO >= length ? DATA_FILE_FITS : DATA_FILE_CONTRADICTS;
}
