// The build writes the 43 texture files the program goes through at
// start-up, each exactly width x height RGB16 pixels long, the cube sheet in
// the layout the cube operator reads.
#include "model/texturefiles.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

struct SExpected
{
    QString m_sName;
    qint64 m_iBytes;
};

QList<SExpected> ExpectedTextures()
{
    const auto bytes = [](int w, int h) { return qint64(w) * h * 6; };
    QList<SExpected> files = {{"2d_structure.dat", bytes(993, 993)}, {"2d_cubes.dat", bytes(512, 512)}};
    for (const char *stem : {"2d_Fabric", "2d_crack", "2d_paper", "2d_metal"})
        for (int i = 1; i <= 7; ++i)
            files.append({QString::asprintf("%s%02d.dat", stem, i), bytes(512, 512)});
    const int puzzle[7][2] = {{1024, 768}, {768, 1024}, {512, 512}, {1024, 1024}, {1024, 768}, {768, 1024}, {512, 512}};
    for (int i = 1; i <= 7; ++i)
        files.append({QString::asprintf("2d_puzzle%d.dat", i), bytes(puzzle[i - 1][0], puzzle[i - 1][1])});
    for (int i = 1; i <= 6; ++i)
        files.append({QString::asprintf("2d_bubble%d.dat", i), bytes(128, 128)});
    return files;
}

TEST(TextureFiles, AllFortyThreeWithTheirExactSizes)
{
    const QString folder = PL_ContentsFolder() + "/textures/";
    const QList<SExpected> expected = ExpectedTextures();
    ASSERT_EQ(expected.size(), 43);
    for (const SExpected &file : expected) {
        SCOPED_TRACE(file.m_sName.toStdString());
        const QFileInfo info(folder + file.m_sName);
        ASSERT_TRUE(info.exists());
        EXPECT_EQ(info.size(), file.m_iBytes);
    }
    // The others are read when an operator first needs them.
    EXPECT_EQ(QDir(folder).entryList({"*.dat"}, QDir::Files).size(),
              static_cast<qsizetype>(CTextureFiles::Table().size()));
}

// The cube sheet holds one sprite per cube size o = 1..8: in the band of rows
// 64 (o - 1).., its top left at the band's top left corner, inside the
// 2t x 2t window of the smallest cell (t = 2o + 1). Red marks the cube: it is
// 0 everywhere else.
TEST(TextureFiles, CubeSheetHoldsOneSpritePerSizeAnchoredLeft)
{
    QFile file(PL_ContentsFolder() + "/textures/2d_cubes.dat");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_EQ(bytes.size(), 512 * 512 * 6);
    const auto *texels = reinterpret_cast<const quint16 *>(bytes.constData());
    int left[8], top[8], right[8], bottom[8];
    std::fill(std::begin(left), std::end(left), 512);
    std::fill(std::begin(top), std::end(top), 512);
    std::fill(std::begin(right), std::end(right), -1);
    std::fill(std::begin(bottom), std::end(bottom), -1);
    for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 512; ++x) {
            if (texels[(y * 512 + x) * 3] == 0)
                continue;
            const int band = y / 64;
            ASSERT_LT(band, 8) << "cube texel below the last band at " << x << "," << y;
            left[band] = std::min(left[band], x);
            right[band] = std::max(right[band], x);
            top[band] = std::min(top[band], y % 64);
            bottom[band] = std::max(bottom[band], y % 64);
        }
    }
    for (int o = 1; o <= 8; ++o) {
        const int side = 2 * (2 * o + 1);
        EXPECT_EQ(left[o - 1], 0) << "size " << o;
        EXPECT_EQ(top[o - 1], 0) << "size " << o;
        EXPECT_LT(right[o - 1], side) << "size " << o;
        EXPECT_LT(bottom[o - 1], side) << "size " << o;
    }
}

TEST(TextureFiles, BubblesAreSpritesDarkOutsideWithABrightRimAndHighlight)
{
    // Air bubbles leave texels of luminance (r + 2g + b) / 4 up to 128
    // transparent and add the rest, so the outside must be black.
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        QFile file(PL_ContentsFolder() + QString::asprintf("/textures/2d_bubble%d.dat", i));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        ASSERT_EQ(bytes.size(), 128 * 128 * 6);
        std::vector<uint16_t> texels(128 * 128 * 3);
        std::memcpy(texels.data(), bytes.constData(), (size_t)bytes.size());
        const auto lum = [&](int x, int y) {
            const uint16_t *t = &texels[(size_t(y) * 128 + x) * 3];
            return (t[0] + 2 * t[1] + t[2]) >> 2;
        };
        for (const auto &[x, y] : {std::pair{0, 0}, std::pair{127, 0}, std::pair{0, 127}, std::pair{127, 127}})
            EXPECT_LE(lum(x, y), 128) << "corner " << x << ", " << y;
        EXPECT_LT(lum(64, 64), 8000) << "centre";
        EXPECT_GT(lum(64, 122), 2 * lum(64, 64)) << "rim";
        EXPECT_GT(lum(37, 37), 60000) << "highlight";
    }
}

} // namespace
