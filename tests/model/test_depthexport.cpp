// The depth map's grey picture and the VRML world: grid sizes, counts,
// heights of the surfaces and the whole text of a small world.

#include "model/depthexport.h"

#include "tests/support/testsupport.h"

#include <QBuffer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace test_depthexport {

namespace {

using namespace depthexport;

TEST(DepthExport, GreyTakesTheGreenChannel)
{
    const std::vector<uint16_t> map = {1, 2, 3, 400, 500, 600};
    const auto grey = GreyFromGreen(map.data(), 2, 1);
    ASSERT_TRUE(grey);
    EXPECT_EQ(std::vector<uint16_t>(grey.get(), grey.get() + 6), (std::vector<uint16_t>{2, 2, 2, 500, 500, 500}));
    EXPECT_FALSE(GreyFromGreen(map.data(), 0, 0));
    EXPECT_FALSE(GreyFromGreen(nullptr, 2, 1));
}

TEST(DepthExport, GridSizes)
{
    EXPECT_EQ(VrmlGridSize(0.1f, 4000, 3000), QSize(115, 86));
    EXPECT_EQ(VrmlGridSize(0.001f, 4000, 3000), QSize(5, 5));
    EXPECT_EQ(VrmlGridSize(0.0045f, 4000, 3000), QSize(5, 5));  // 5.19 x 3.9: the short side raised
    EXPECT_EQ(VrmlGridSize(0.006f, 4000, 3000), QSize(6, 5));
    EXPECT_EQ(VrmlGridSize(1.0f, 0, 0), QSize(5, 5));
}

// A grid whose green channel rises by column and row; red and blue differ.
std::vector<uint16_t> grid(int gw, int gh)
{
    std::vector<uint16_t> g(size_t(gw) * gh * 3);
    for (int r = 0; r < gh; ++r)
        for (int c = 0; c < gw; ++c) {
            uint16_t *p = &g[(size_t(r) * gw + c) * 3];
            p[0] = 9;
            p[1] = uint16_t(r * 13107 + c * 3000);
            p[2] = 65535;
        }
    return g;
}

QByteArray world(const std::vector<uint16_t> &g, int gw, int gh, const SVrmlShape &shape, SVrmlCounts *counts = nullptr)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    std::vector<float> reports;
    EXPECT_TRUE(WriteVrmlWorld(buffer, g.data(), gw, gh, shape, QStringLiteral("Varnelo Orvanta 1.14 - V1.14.02132"),
                               [&](float p) { reports.push_back(p); }, counts));
    EXPECT_EQ(reports, (std::vector<float>{0.3f, 0.6f, 0.85f, 1.0f}));
    return buffer.data();
}

// The Z values of the point list, surface by surface.
std::vector<double> heights(const QByteArray &text)
{
    const int start = text.indexOf("point [\n") + 8;
    const int end = text.indexOf("    ]\n", start);
    std::vector<double> z;
    for (const QByteArray &vertex : text.mid(start, end - start).replace('\n', "").split(','))
        if (!vertex.isEmpty())
            z.push_back(vertex.split(' ').at(2).toDouble());
    return z;
}

TEST(DepthExport, FiveByFiveWorldEqualsItsFixture)
{
    SVrmlShape shape;
    shape.m_fSize = 10.0f;
    shape.m_fHeightScale = 2.0f;
    shape.m_iBase = VRML_HOLLOW;
    shape.m_bFalloff = true;
    shape.m_fThickness = 0.5f;
    SVrmlCounts counts;
    const QByteArray text = world(grid(5, 5), 5, 5, shape, &counts);
    EXPECT_EQ(counts.m_iVertices, 50);
    EXPECT_EQ(counts.m_iTriangles, 96);
    QFile fixture(testsupport::testDataFolder() + QStringLiteral("/vrml_5x5.wrl"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    EXPECT_EQ(text, fixture.readAll());
}

// The file holds exactly the world its writer gives, also for a grid wider
// than high.
TEST(DepthExport, TheWorldsFileHoldsWhatTheWorldWriterWrites)
{
    const int gw = 7, gh = 5;
    const std::vector<uint16_t> g = grid(gw, gh);
    SVrmlShape shape;
    shape.m_iBase = VRML_BLOCK;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Welt.wrl"));
    SVrmlCounts counts;
    ASSERT_TRUE(WriteVrmlFile(path, g.data(), gw, gh, shape, QStringLiteral("Varnelo Orvanta 1.14 - V1.14.02132"), {},
                              &counts));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), world(g, gw, gh, shape));
    EXPECT_EQ(counts.m_iVertices, 2 * gw * gh);
}

// A world written into a pipe whose reader has gone fails, and the program
// goes on: the writer meets a broken pipe instead of the signal that would
// end the program.
TEST(DepthExport, AWorldWrittenIntoAPipeWhoseReaderHasGoneFails)
{
    const int gw = 7, gh = 5;
    const std::vector<uint16_t> g = grid(gw, gh);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Welt.wrl"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // The reader is there when the writer opens the pipe and gone by the
    // writer's first report, before the world's last bytes.
    int reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const auto leave = [&](float) {
        if (reader >= 0)
            ::close(reader);
        reader = -1;
    };
    EXPECT_FALSE(
        WriteVrmlFile(path, g.data(), gw, gh, SVrmlShape(), QStringLiteral("Varnelo Orvanta"), leave, nullptr));
    EXPECT_LT(reader, 0) << "the writer never reported";
    // Closes the reader of a writer that never reported.
    leave(1.0f);
    struct stat entry = {};
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &entry), 0);
    EXPECT_TRUE(S_ISFIFO(entry.st_mode));
}

TEST(DepthExport, SurfaceHeightsByBaseAndFalloff)
{
    const int gw = 7, gh = 5;
    const std::vector<uint16_t> g = grid(gw, gh);
    SVrmlShape shape;
    shape.m_fHeightScale = 3.0f;
    shape.m_fThickness = 0.25f;
    // Plain heights: exactly g / 65535 * z, the shell t below them.
    std::vector<double> z = heights(world(g, gw, gh, shape));
    ASSERT_EQ(z.size(), size_t(2 * gw * gh));
    for (int i = 0; i < gw * gh; ++i) {
        const float h = float(g[size_t(i) * 3 + 1]) * (1.0f / 65535.0f) * 3.0f;
        EXPECT_NEAR(z[i], h, 0.00005) << i;
        EXPECT_NEAR(z[gw * gh + i], h - 0.25f, 0.00005) << i;
    }
    // Fall-off: the border at 0, the centre of an odd grid at full height.
    shape.m_bFalloff = true;
    z = heights(world(g, gw, gh, shape));
    for (int i = 0; i < gw * gh; ++i) {
        if (i % gw == 0 || i % gw == gw - 1 || i / gw == 0 || i / gw == gh - 1) {
            EXPECT_EQ(z[i], 0.0) << i;
        }
    }
    EXPECT_NEAR(z[2 * gw + 3], float(2 * 13107 + 3 * 3000) / 65535.0f * 3.0f, 0.00005);
    // A block, and a base out of range taken as the nearest one.
    for (int base : {int(VRML_BLOCK), 7}) {
        shape.m_iBase = base;
        z = heights(world(g, gw, gh, shape));
        for (int i = gw * gh; i < 2 * gw * gh; ++i)
            EXPECT_EQ(z[i], -0.25) << base << " " << i;
    }
    shape.m_iBase = -3;
    shape.m_bFalloff = false;
    z = heights(world(g, gw, gh, shape));
    EXPECT_NEAR(z[gw * gh + 8], z[8] - 0.25, 0.0001);
}

} // namespace

} // namespace test_depthexport
