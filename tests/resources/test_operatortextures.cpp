// The textures an operator reads when it first needs it: every file of the
// program's texture table is there at its size, the sprite sheets and
// apertures keep the layouts their operators read without size checks, and
// the pictures laid over a photograph read the way their operators use them.

#include "model/texturefiles.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

struct STexels
{
    int m_iWidth = 0;
    int m_iHeight = 0;
    std::vector<uint16_t> m_Values;
    // Channel c at (x, y) as 0..65535.
    int at(int x, int y, int c) const { return m_Values[(size_t(y) * m_iWidth + x) * 3 + c]; }
    double unit(int x, int y, int c) const { return at(x, y, c) / 65535.0; }
};

STexels Read(int slot)
{
    STexels t;
    const STextureFile *entry = CTextureFiles::Find(slot);
    EXPECT_NE(entry, nullptr) << "slot " << slot;
    if (!entry)
        return t;
    QFile file(CTextureFiles::Path(entry->m_strName));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << entry->m_strName.toStdString();
    const QByteArray bytes = file.readAll();
    t.m_iWidth = entry->m_iWidth;
    t.m_iHeight = entry->m_iHeight;
    t.m_Values.resize(size_t(t.m_iWidth) * t.m_iHeight * 3);
    EXPECT_EQ(static_cast<size_t>(bytes.size()), t.m_Values.size() * 2) << entry->m_strName.toStdString();
    std::memcpy(t.m_Values.data(), bytes.constData(), std::min<size_t>(bytes.size(), t.m_Values.size() * 2));
    return t;
}

constexpr int kApertureThreshold = 9 * 256; // the bokeh's mask threshold
constexpr int kDustBackground = 65000;

} // namespace

TEST(OperatorTextures, EveryEntryOfTheTableIsAFileOfItsSize)
{
    const std::vector<STextureFile> &table = CTextureFiles::Table();
    QSet<int> seen;
    int startUp = 0;
    for (const STextureFile &entry : table) {
        SCOPED_TRACE(entry.m_strName.toStdString());
        EXPECT_FALSE(seen.contains(entry.m_iSlot));
        seen.insert(entry.m_iSlot);
        startUp += entry.m_bStartUp;
        const QFileInfo info(CTextureFiles::Path(entry.m_strName));
        ASSERT_TRUE(info.exists());
        EXPECT_EQ(info.size(), qint64(entry.m_iWidth) * entry.m_iHeight * 6);
    }
    EXPECT_EQ(startUp, 43);
    const QDir folder(PL_ContentsFolder() + QStringLiteral("/textures"));
    EXPECT_EQ(folder.entryList({QStringLiteral("*.dat")}, QDir::Files).size(), static_cast<qsizetype>(table.size()));
    // Every slot a kernel reads has its file; the double exposure's first one
    // only for its size.
    for (const auto &[first, last] : {std::pair{1, 1}, std::pair{32, 32}, std::pair{40, 45}, std::pair{61, 67},
                                      std::pair{68, 99}, std::pair{110, 133}, std::pair{140, 171},
                                      std::pair{200, 227}, std::pair{240, 260}, std::pair{280, 291},
                                      std::pair{300, 323}, std::pair{340, 345}})
        for (int slot = first; slot <= last; ++slot)
            EXPECT_TRUE(seen.contains(slot)) << slot;
    EXPECT_EQ(CTextureFiles::Find(0), nullptr);
    EXPECT_EQ(CTextureFiles::Find(46), nullptr);
}

// Flake sprite v of size class n lies in the cell at (64 v, 64 n), inside
// the window of columns and rows 3n .. 63 - 3n that snow draws of it; the
// pattern cells fill the column at x = 512. Snow reads green only.
TEST(OperatorTextures, SnowAtlasHoldsGreenFlakesInsideTheirWindows)
{
    const STexels atlas = Read(32);
    ASSERT_GE(atlas.m_iWidth, 576);
    ASSERT_GE(atlas.m_iHeight, 640);
    for (int y = 0; y < atlas.m_iHeight; ++y)
        for (int x = 0; x < atlas.m_iWidth; ++x)
            ASSERT_TRUE(atlas.at(x, y, 0) == 0 && atlas.at(x, y, 2) == 0) << x << "," << y;
    for (int n = 0; n <= 9; ++n) {
        for (int v = 0; v < 8; ++v) {
            int inside = 0;
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) {
                    const int g = atlas.at(64 * v + x, 64 * n + y, 1);
                    const bool window = n > 0 && x >= 3 * n && x < 64 - 3 * n && y >= 3 * n && y < 64 - 3 * n;
                    if (!window)
                        ASSERT_EQ(g, 0) << "cell " << v << "," << n << " at " << x << "," << y;
                    inside += g > 0;
                }
            if (n > 0)
                EXPECT_GT(inside, 4) << "cell " << v << "," << n;
        }
        int pattern = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                pattern += atlas.at(512 + x, 64 * n + y, 1) > 0;
        EXPECT_EQ(pattern, 64 * 64) << "pattern " << n;
    }
}

// The mask's row extents are bytes, so an aperture is at most 255 texels
// wide; the transmission is above the mask threshold inside the shape and 0
// beyond the circle a turn keeps inside the texture.
TEST(OperatorTextures, AperturesAreNarrowOpenInsideAndDistinct)
{
    std::vector<std::vector<uint16_t>> shapes;
    for (int slot = 68; slot <= 99; ++slot) {
        SCOPED_TRACE(slot);
        const STexels a = Read(slot);
        ASSERT_LE(a.m_iWidth, 255);
        const double cx = a.m_iWidth * 0.5;
        const double cy = a.m_iHeight * 0.5;
        const double reach = std::min(cx, cy);
        int open = 0;
        for (int y = 0; y < a.m_iHeight; ++y)
            for (int x = 0; x < a.m_iWidth; ++x) {
                if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) > reach)
                    ASSERT_EQ(a.at(x, y, 1), 0) << x << "," << y;
                open += a.at(x, y, 1) > kApertureThreshold;
            }
        EXPECT_GT(open, a.m_iWidth * a.m_iHeight / 6);
        shapes.push_back(a.m_Values);
    }
    std::sort(shapes.begin(), shapes.end());
    EXPECT_EQ(std::unique(shapes.begin(), shapes.end()), shapes.end());
}

// Dust draws cell c of the sheet's 4 x 4 grid of 128 x 128 cells: green of
// 65000 or more is background, and the background surrounds every speck of
// dust, so that no sprite is cut at its cell's edge.
TEST(OperatorTextures, DustCellsHoldDustSurroundedByBackground)
{
    for (int slot = 61; slot <= 67; ++slot) {
        SCOPED_TRACE(slot);
        const STexels sheet = Read(slot);
        ASSERT_GE(sheet.m_iWidth, 512);
        ASSERT_GE(sheet.m_iHeight, 512);
        for (int c = 0; c < 16; ++c) {
            const int left = (c % 4) * 128;
            const int top = (c / 4) * 128;
            int dust = 0;
            for (int y = 0; y < 128; ++y)
                for (int x = 0; x < 128; ++x) {
                    const int g = sheet.at(left + x, top + y, 1);
                    if (x < 2 || y < 2 || x >= 126 || y >= 126)
                        ASSERT_GE(g, kDustBackground) << "cell " << c << " at " << x << "," << y;
                    dust += g < kDustBackground;
                }
            EXPECT_GT(dust, 3) << "cell " << c;
        }
    }
}

// Film frames are multiplied over the picture: light in the middle, dark at
// the edge. Vignettes leave the middle and act on the edges. A toning colour
// is never black (it would turn the picture black). Light shows in the
// middle half the picture covers. Stone reliefs sit around the height the
// overlay leaves unchanged.
TEST(OperatorTextures, OverlaysReadAsTheirOperatorsUseThem)
{
    auto luminance = [](const STexels &t, int x, int y) {
        return (t.unit(x, y, 0) + t.unit(x, y, 1) + t.unit(x, y, 2)) / 3.0;
    };
    for (int slot = 300; slot <= 323; ++slot) {
        const STexels f = Read(slot);
        const double middle = luminance(f, f.m_iWidth / 2, f.m_iHeight / 2);
        EXPECT_GT(middle, 0.7) << slot;
        EXPECT_LT(luminance(f, 0, 0), 0.6 * middle) << slot;
    }
    for (int slot = 240; slot <= 260; ++slot) {
        const STexels v = Read(slot);
        double lowest = 1.0;
        for (int y = 0; y < v.m_iHeight; ++y)
            for (int x = 0; x < v.m_iWidth; ++x)
                lowest = std::min(lowest, v.unit(x, y, 1));
        EXPECT_GT(v.unit(v.m_iWidth / 2, v.m_iHeight / 2, 1), 0.9) << slot;
        EXPECT_LT(lowest, 0.7) << slot;
    }
    for (int slot = 140; slot <= 171; ++slot) {
        const STexels t = Read(slot);
        for (int y = 0; y < t.m_iHeight; ++y)
            for (int x = 0; x < t.m_iWidth; ++x)
                ASSERT_GT(std::max({t.unit(x, y, 0), t.unit(x, y, 1), t.unit(x, y, 2)}), 0.3) << slot;
    }
    for (int slot = 110; slot <= 133; ++slot) {
        const STexels l = Read(slot);
        double brightest = 0.0;
        for (int y = l.m_iHeight / 4; y < 3 * l.m_iHeight / 4; ++y)
            for (int x = l.m_iWidth / 4; x < 3 * l.m_iWidth / 4; ++x)
                brightest = std::max(brightest, luminance(l, x, y));
        EXPECT_GT(brightest, 0.15) << slot;
    }
    for (int slot = 200; slot <= 227; ++slot) {
        const STexels s = Read(slot);
        double sum = 0.0;
        int count = 0;
        for (int y = 0; y < s.m_iHeight; y += 3)
            for (int x = 0; x < s.m_iWidth; x += 3, ++count)
                sum += s.unit(x, y, 1);
        const double mean = sum / count;
        EXPECT_GT(mean, 0.25) << slot;
        EXPECT_LT(mean, 0.55) << slot;
    }
}
