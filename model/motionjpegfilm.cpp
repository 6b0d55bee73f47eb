// The QuickTime film's bytes.

#include "model/motionjpegfilm.h"

#include "platform/filewrite.h"

#include <QFile>

#include <numeric>

namespace motionjpegfilm {

namespace {

// Movie time: one second per frame; media time: 1024 units of 1/15360 s.
constexpr uint32_t kMovieTimeScale = 1000;
// One frame lasts 1000 units of a 1000-per-second movie scale, which is one second, so three
// frames give a movie duration of 3000.
constexpr uint32_t kMovieFrameDuration = 1000;
constexpr uint32_t kMediaTimeScale = 15360;
constexpr uint32_t kMediaFrameDuration = 1024;
constexpr uint32_t kFixedOne = 0x00010000;
// The packed ISO 639-2 code "und".
constexpr uint16_t kUndeterminedLanguage = 0x55C4;

// Big-endian fields and atoms whose sizes are patched when they close.
class CAtomWriter
{
public:
    // Every byte goes into m_Bytes. U16 and U32 write the most significant byte first, so
    // U32(0x01020304) appends 01 02 03 04.
    void U8(uint8_t v) { m_Bytes.append(static_cast<char>(v)); }
    void U16(uint16_t v)
    {
        U8(static_cast<uint8_t>(v >> 8));
        U8(static_cast<uint8_t>(v));
    }
    void U32(uint32_t v)
    {
        U16(static_cast<uint16_t>(v >> 16));
        U16(static_cast<uint16_t>(v));
    }
    void Zeros(int count) { m_Bytes.append(count, '\0'); }
    void Text(const char *text, int count) { m_Bytes.append(text, count); }
    // A counted string: its length, then its characters.
    void Pascal(const char *text)
    {
        // The length is kept in a single byte before the characters, as the counted-string form
        // requires.
        const auto length = static_cast<uint8_t>(qstrlen(text));
        U8(length);
        Text(text, length);
    }
    void Matrix()
    {
        // Writes nine 32-bit values, which is 36 bytes, in the layout that mvhd and tkhd both
        // expect.
        const uint32_t identity[9] = {kFixedOne, 0, 0, 0, kFixedOne, 0, 0, 0, 0x40000000};
        for (uint32_t v : identity)
            U32(v);
    }
    void Open(const char *type)
    {
        // Opening an atom records where it starts and writes a zero size plus the 4-character
        // type. Close pops the most recent start, so Open and Close calls must nest like brackets.
        m_Open.push_back(m_Bytes.size());
        U32(0);
        Text(type, 4);
    }
    void Close()
    {
        const qsizetype start = m_Open.back();
        m_Open.pop_back();
        // The size includes the 8-byte header, so an atom that is opened and closed at once, like
        // "wide", gets size 8.
        const auto size = static_cast<uint32_t>(m_Bytes.size() - start);
        // Patches the zero placeholder with the size, most significant byte first.
        for (int i = 0; i < 4; ++i)
            m_Bytes[start + i] = static_cast<char>(size >> (24 - 8 * i));
    }
    QByteArray m_Bytes;

private:
    std::vector<qsizetype> m_Open;
};

void movieHeader(CAtomWriter &w, uint32_t duration)
{
    w.Open("mvhd");
    w.Zeros(12); // version and flags, creation and modification time
    w.U32(kMovieTimeScale);
    w.U32(duration);
    w.U32(kFixedOne);
    w.U16(0x0100);
    w.Zeros(10);
    w.Matrix();
    w.Zeros(24); // preview, poster, selection and current times
    // The next free track ID is 2, because the only track uses ID 1.
    w.U32(2);
    w.Close();
}

void trackHeader(CAtomWriter &w, uint32_t duration, uint16_t width, uint16_t height)
{
    w.Open("tkhd");
    w.U32(0x00000003); // enabled, in the movie
    w.Zeros(8);
    w.U32(1);
    w.Zeros(4);
    w.U32(duration);
    w.Zeros(8);
    w.Zeros(8); // layer, alternate group, volume, reserved
    w.Matrix();
    // The sides are written as 16.16 fixed point; for example, a width of 640 becomes 0x02800000.
    w.U32(static_cast<uint32_t>(width) << 16);
    w.U32(static_cast<uint32_t>(height) << 16);
    w.Close();
}

void editList(CAtomWriter &w, uint32_t duration)
{
    w.Open("edts");
    w.Open("elst");
    w.U32(0);
    // There is one entry: it shows media time 0 onward for the whole movie duration at rate
    // kFixedOne.
    w.U32(1);
    w.U32(duration);
    w.U32(0);
    w.U32(kFixedOne);
    w.Close();
    w.Close();
}

void handler(CAtomWriter &w, const char *type, const char *subtype, const char *name)
{
    w.Open("hdlr");
    w.U32(0);
    w.Text(type, 4);
    w.Text(subtype, 4);
    w.Zeros(12);
    w.Pascal(name);
    w.Close();
}

void sampleDescription(CAtomWriter &w, uint16_t width, uint16_t height)
{
    w.Open("stsd");
    w.U32(0);
    w.U32(1);
    w.Open("jpeg");
    w.Zeros(6);
    w.U16(1);   // data reference index
    w.Zeros(4); // version, revision level
    w.Text(VENDOR, 4);
    w.U32(512);
    w.U32(512);
    w.U16(width);
    w.U16(height);
    w.U32(0x00480000);
    w.U32(0x00480000);
    w.U32(0);
    w.U16(1);
    w.Zeros(32); // empty compressor name
    // Sets 24-bit depth, then 0xFFFF, which means no colour table follows.
    w.U16(24);
    w.U16(0xFFFF);
    w.Close();
    w.Close();
}

void sampleTables(CAtomWriter &w, const std::vector<uint32_t> &sizes, uint16_t width, uint16_t height)
{
    const auto count = static_cast<uint32_t>(sizes.size());
    w.Open("stbl");
    sampleDescription(w, width, height);
    w.Open("stts");
    w.U32(0);
    w.U32(1);
    // A single entry gives all count samples the same duration, kMediaFrameDuration.
    w.U32(count);
    w.U32(kMediaFrameDuration);
    w.Close();
    w.Open("stsc");
    w.U32(0);
    // A single entry puts all samples into chunk 1, with sample description 1, which matches the
    // single offset in stco.
    w.U32(1);
    w.U32(1);
    w.U32(count);
    w.U32(1);
    w.Close();
    w.Open("stsz");
    w.U32(0);
    // A shared sample size of 0 means a size per sample follows, one for each frame.
    w.U32(0);
    w.U32(count);
    for (uint32_t size : sizes)
        w.U32(size);
    w.Close();
    w.Open("stco");
    w.U32(0);
    w.U32(1);
    // Head() writes exactly 36 bytes: 20 for ftyp, 8 for wide and 8 for the mdat header. This
    // offset is valid only when the frames follow the head directly.
    w.U32(HEAD_BYTES); // one chunk right after the head
    w.Close();
    w.Close();
}

void mediaInformation(CAtomWriter &w, const std::vector<uint32_t> &sizes, uint16_t width, uint16_t height)
{
    w.Open("minf");
    w.Open("vmhd");
    w.U32(0x00000001);
    w.Zeros(8); // graphics mode, opcolor
    w.Close();
    handler(w, "dhlr", "url ", "DataHandler");
    w.Open("dinf");
    w.Open("dref");
    w.U32(0);
    w.U32(1);
    w.Open("url ");
    w.U32(0x00000001); // the data is in this file
    w.Close();
    w.Close();
    w.Close();
    sampleTables(w, sizes, width, height);
    w.Close();
}

void media(CAtomWriter &w, const std::vector<uint32_t> &sizes, uint16_t width, uint16_t height)
{
    w.Open("mdia");
    w.Open("mdhd");
    w.Zeros(12);
    w.U32(kMediaTimeScale);
    // For example, 3 frames give 3072 units of 1/15360 s.
    w.U32(static_cast<uint32_t>(sizes.size()) * kMediaFrameDuration);
    w.Zeros(4); // language, quality
    w.Close();
    handler(w, "mhlr", "vide", "VideoHandler");
    mediaInformation(w, sizes, width, height);
    w.Close();
}

void userData(CAtomWriter &w)
{
    w.Open("udta");
    w.Open("\xA9swr");
    // The text length (13) comes first, then the language code, then the characters with no
    // terminating zero.
    w.U16(static_cast<uint16_t>(qstrlen(SOFTWARE)));
    w.U16(kUndeterminedLanguage);
    w.Text(SOFTWARE, static_cast<int>(qstrlen(SOFTWARE)));
    w.Close();
    w.Close();
}

} // namespace

QByteArray Head(uint32_t mediaBytes)
{
    CAtomWriter w;
    w.Open("ftyp");
    w.Text("qt  ", 4);
    w.U32(0x00000200);
    w.Text("qt  ", 4);
    w.Close();
    w.Open("wide");
    w.Close();
    // The mdat header is written by hand instead of with Open/Close, because its frames are
    // appended after this array is returned. For example, frames of 1000 and 2000 bytes give a
    // size of 3008.
    w.U32(8 + mediaBytes);
    w.Text("mdat", 4);
    return w.m_Bytes;
}

QByteArray MovieAtom(const std::vector<uint32_t> &sampleSizes, uint16_t width, uint16_t height)
{
    const uint32_t duration = static_cast<uint32_t>(sampleSizes.size()) * kMovieFrameDuration;
    CAtomWriter w;
    w.Open("moov");
    movieHeader(w, duration);
    w.Open("trak");
    trackHeader(w, duration, width, height);
    editList(w, duration);
    media(w, sampleSizes, width, height);
    w.Close();
    userData(w);
    w.Close();
    return w.m_Bytes;
}

bool WriteFilm(const QString &path, const QStringList &frameFiles, uint16_t width, uint16_t height)
{
    std::vector<QByteArray> frames;
    std::vector<uint32_t> sizes;
    for (const QString &name : frameFiles) {
        QFile file(name);
        // A file that cannot be opened contributes an empty array, so its sample is 0 bytes and it
        // still counts as a frame.
        frames.push_back(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        sizes.push_back(static_cast<uint32_t>(frames.back().size()));
    }
    // Sizes in 64 bits: the head's 32-bit field must not wrap unnoticed.
    const uint64_t media = std::accumulate(sizes.begin(), sizes.end(), uint64_t(0));
    // The mdat size field holds media + 8, so the frames may total at most UINT32_MAX − 8 bytes.
    if (media + 8 > UINT32_MAX)
        return false;
    // A name the user chose: a link to a file is written through.
    CFileWriter film(path, EFileLink::WriteThrough);
    const auto write = [&film](const QByteArray &bytes) { return film.Write(bytes.constData(), bytes.size()); };
    // The order must be head, then frames, then movie atom, because stco and mdat assume the
    // frames start right after the head.
    if (!film.IsOpen() || !write(Head(static_cast<uint32_t>(media))))
        return false;
    for (const QByteArray &frame : frames)
        if (!write(frame))
            return false;
    // Commit is reached only if every write succeeded.
    return write(MovieAtom(sizes, width, height)) && film.Commit();
}

} // namespace motionjpegfilm
