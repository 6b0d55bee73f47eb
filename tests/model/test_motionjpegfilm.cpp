// The QuickTime film's byte layout, and a film read back atom by atom.

#include "model/motionjpegfilm.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace test_motionjpegfilm {

namespace {

using namespace motionjpegfilm;

// Reads a big-endian 32-bit word at a byte offset; each byte goes through uint8_t first, so bytes
// from 0x80 up do not sign-extend into the higher bits.
uint32_t u32(const QByteArray &d, int at)
{
    return uint32_t(uint8_t(d[at])) << 24 | uint32_t(uint8_t(d[at + 1])) << 16 | uint32_t(uint8_t(d[at + 2])) << 8 |
           uint32_t(uint8_t(d[at + 3]));
}
uint16_t u16(const QByteArray &d, int at)
{
    // Same as u32 for a 16-bit word: the high byte comes first.
    return uint16_t(uint8_t(d[at]) << 8 | uint8_t(d[at + 1]));
}

TEST(MotionJpegFilm, Head)
{
    // The head is the 20-byte ftyp atom, an 8-byte wide atom, then the mdat header, 36 bytes in
    // all.
    const QByteArray head = Head(1000);
    ASSERT_EQ(head.size(), HEAD_BYTES);
    EXPECT_EQ(u32(head, 0), 20u);
    EXPECT_EQ(head.mid(4, 12), QByteArray("ftypqt  \0\0\x02\0", 12));
    EXPECT_EQ(head.mid(16, 4), QByteArray("qt  "));
    EXPECT_EQ(u32(head, 20), 8u);
    EXPECT_EQ(head.mid(24, 4), QByteArray("wide"));
    // The mdat size counts its own 8-byte header: 8 + 1000 = 1008.
    EXPECT_EQ(u32(head, 28), 1008u);
    EXPECT_EQ(head.mid(32, 4), QByteArray("mdat"));
}

// (offset, 32-bit value) pairs of the movie atom; the types at their offsets.
TEST(MotionJpegFilm, MovieAtomLayout)
{
    std::vector<uint32_t> sizes;
    // Each size differs from its neighbour by 7, so a misplaced or swapped sample-size entry
    // fails.
    for (uint32_t i = 0; i < 14; ++i)
        sizes.push_back(1000 + i * 7);
    const QByteArray m = MovieAtom(sizes, 800, 600);
    // The stsz atom starts at 607 with size 76 = 20 header bytes + 14 entries × 4; stco follows at
    // 683 and udta at 703 (size 33), ending at 736.
    ASSERT_EQ(m.size(), 736);
    const std::pair<int, uint32_t> words[] = {
        {0, 736},    {8, 108},    {28, 1000},  {32, 14000}, {36, 0x10000}, {52, 0x10000}, {84, 0x40000000},
        {112, 2},    {116, 587},  {124, 92},   {132, 3},    {144, 1},      {152, 14000},  {208, 0x03200000},
        {212, 0x02580000}, {216, 36}, {224, 28}, {236, 1}, {240, 14000}, {248, 0x10000}, {252, 451},
        {260, 32},   {280, 15360}, {284, 14336}, {292, 45}, {337, 366},    {345, 20},     {353, 1},
        {365, 44},   {409, 36},   {417, 28},   {429, 1},    {433, 12},     {441, 1},      {445, 258},
        {453, 102},  {465, 1},    {469, 86},   {493, 512},  {497, 512},    {505, 0x480000}, {509, 0x480000},
        {513, 0},    {555, 24},   {567, 1},    {571, 14},   {575, 1024},   {579, 28},     {595, 1},
        {599, 14},   {603, 1},    {607, 76},   {619, 0},    {623, 14},     {683, 20},     {695, 1},
        {699, 36},   {703, 33},   {711, 25},
    };
    for (const auto &[at, value] : words)
        EXPECT_EQ(u32(m, at), value) << "offset " << at;
    const std::pair<int, const char *> types[] = {
        {4, "moov"}, {12, "mvhd"}, {120, "trak"}, {128, "tkhd"}, {220, "edts"}, {228, "elst"}, {256, "mdia"},
        {264, "mdhd"}, {296, "hdlr"}, {304, "mhlr"}, {308, "vide"}, {341, "minf"}, {349, "vmhd"}, {369, "hdlr"},
        {377, "dhlr"}, {381, "url "}, {413, "dinf"}, {421, "dref"}, {437, "url "}, {449, "stbl"}, {457, "stsd"},
        {473, "jpeg"}, {489, VENDOR}, {559, "stts"}, {583, "stsc"}, {611, "stsz"}, {687, "stco"}, {707, "udta"},
    };
    for (const auto &[at, type] : types)
        EXPECT_EQ(m.mid(at, 4), QByteArray(type)) << "offset " << at;
    // The sample-size table begins 20 bytes into stsz (607 + 20 = 627), in frame order.
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(u32(m, 627 + 4 * i), sizes[i]);
    EXPECT_EQ(u16(m, 483), 1);
    EXPECT_EQ(u16(m, 501), 800);
    EXPECT_EQ(u16(m, 503), 600);
    EXPECT_EQ(u16(m, 517), 1);
    EXPECT_EQ(m.mid(519, 32), QByteArray(32, '\0'));
    EXPECT_EQ(u16(m, 551), 24);
    EXPECT_EQ(u16(m, 553), 0xFFFF);
    // Handler names are stored as a length byte followed by the text, with no terminator.
    EXPECT_EQ(uint8_t(m[324]), 12);
    EXPECT_EQ(m.mid(325, 12), QByteArray("VideoHandler"));
    EXPECT_EQ(uint8_t(m[397]), 11);
    EXPECT_EQ(m.mid(398, 11), QByteArray("DataHandler"));
    EXPECT_EQ(m.mid(715, 4), QByteArray("\xA9swr"));
    EXPECT_EQ(u16(m, 719), 13);
    EXPECT_EQ(u16(m, 721), 0x55C4);
    EXPECT_EQ(m.mid(723, 13), QByteArray(SOFTWARE));
}

TEST(MotionJpegFilm, FilmOfFilesWithAMissingOne)
{
    QTemporaryDir dir;
    QStringList frames;
    std::vector<QByteArray> contents;
    for (int i = 0; i < 14; ++i) {
        frames << dir.filePath(QStringLiteral("%1.jpg").arg(i));
        // Frame 3 stays empty and has no file; the rest hold 10 + i copies of one letter, 218
        // bytes together.
        contents.push_back(i == 3 ? QByteArray() : QByteArray(10 + i, char('a' + i)));
        if (i == 3)
            continue; // never written: a sample of 0 bytes
        QFile f(frames.back());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contents.back());
    }
    const QString path = dir.filePath(QStringLiteral("clip.mov"));
    ASSERT_TRUE(WriteFilm(path, frames, 800, 600));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray film = f.readAll();
    QByteArray media;
    for (const QByteArray &c : contents)
        media += c;
    // A film is head, media, movie atom: with the 218 media bytes that is 36 + 218 + 736 = 990.
    ASSERT_EQ(film.size(), 36 + media.size() + 736);
    EXPECT_EQ(u32(film, 28), uint32_t(8 + media.size()));
    EXPECT_EQ(film.mid(36, media.size()), media);
    const int moov = 36 + int(media.size());
    // The missing frame shows up as a sample of size 0, and the other entries keep their own
    // sizes.
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(u32(film, moov + 627 + 4 * i), uint32_t(contents[i].size())) << i;
    // A target folder that does not exist makes the write return false.
    EXPECT_FALSE(WriteFilm(dir.filePath(QStringLiteral("no/such/folder/clip.mov")), frames, 800, 600));
}

} // namespace

} // namespace test_motionjpegfilm
