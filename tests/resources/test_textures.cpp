// The relief textures the build writes into the Contents folder read as the
// texture operators expect: RGB16 of the listed size, green the height, red
// and blue its slopes across and downwards around 0.5 (rarely clipped), and
// seamless when tiled.

#include "platform/paths.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct TextureFile
{
    std::string m_Name;
    int m_iWidth;
    int m_iHeight;
};

std::vector<TextureFile> reliefTextures()
{
    std::vector<TextureFile> files = {{"2d_structure.dat", 993, 993}};
    char name[32];
    for (int i = 1; i <= 7; ++i) {
        for (const char *stem : {"2d_Fabric", "2d_crack", "2d_paper", "2d_metal"}) {
            std::snprintf(name, sizeof name, "%s%02d.dat", stem, i);
            files.push_back({name, 512, 512});
        }
    }
    const int puzzle[7][2] = {{1024, 768}, {768, 1024}, {512, 512}, {1024, 1024}, {1024, 768}, {768, 1024}, {512, 512}};
    for (int i = 1; i <= 7; ++i) {
        std::snprintf(name, sizeof name, "2d_puzzle%d.dat", i);
        files.push_back({name, puzzle[i - 1][0], puzzle[i - 1][1]});
    }
    return files;
}

struct Relief
{
    int m_iWidth = 0;
    int m_iHeight = 0;
    std::vector<uint16_t> m_Pixels;
    // Channel c at (x, y) as 0..1, both coordinates wrapped.
    double at(int x, int y, int c) const
    {
        x = (x % m_iWidth + m_iWidth) % m_iWidth;
        y = (y % m_iHeight + m_iHeight) % m_iHeight;
        return m_Pixels[((size_t)y * m_iWidth + x) * 3 + c] / 65535.0;
    }
};

double correlation(const std::vector<double> &a, const std::vector<double> &b)
{
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    const double n = (double)a.size();
    for (size_t i = 0; i < a.size(); ++i) {
        sa += a[i];
        sb += b[i];
        saa += a[i] * a[i];
        sbb += b[i] * b[i];
        sab += a[i] * b[i];
    }
    const double cov = sab / n - (sa / n) * (sb / n);
    const double va = saa / n - (sa / n) * (sa / n);
    const double vb = sbb / n - (sb / n) * (sb / n);
    return va > 0 && vb > 0 ? cov / std::sqrt(va * vb) : 0.0;
}

TEST(TextureFiles, ReliefsHaveSlopesAroundOneHalfAndTile)
{
    for (const TextureFile &file : reliefTextures()) {
        SCOPED_TRACE(file.m_Name);
        QFile f(PL_ContentsFolder() + "/textures/" + QString::fromStdString(file.m_Name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        ASSERT_EQ(bytes.size(), (qsizetype)file.m_iWidth * file.m_iHeight * 6);
        Relief r{file.m_iWidth, file.m_iHeight, std::vector<uint16_t>((size_t)bytes.size() / 2)};
        std::memcpy(r.m_Pixels.data(), bytes.constData(), (size_t)bytes.size());

        // Slopes: mean 0.5, few clipped values, and following the height.
        std::vector<double> red, blue, slopeX, slopeY;
        double clipped = 0.0;
        double seam = 0.0;
        double inside = 0.0;
        for (int y = 0; y < r.m_iHeight; ++y) {
            for (int x = 0; x < r.m_iWidth; ++x) {
                red.push_back(r.at(x, y, 0));
                blue.push_back(r.at(x, y, 2));
                slopeX.push_back(r.at(x + 1, y, 1) - r.at(x - 1, y, 1));
                slopeY.push_back(r.at(x, y + 1, 1) - r.at(x, y - 1, 1));
                for (int c : {0, 2})
                    clipped += r.at(x, y, c) <= 0.0 || r.at(x, y, c) >= 1.0;
                (x == 0 ? seam : inside) += std::fabs(r.at(x, y, 1) - r.at(x - 1, y, 1));
            }
        }
        const double n = (double)red.size();
        double meanRed = 0, meanBlue = 0;
        for (size_t i = 0; i < red.size(); ++i) {
            meanRed += red[i] / n;
            meanBlue += blue[i] / n;
        }
        EXPECT_NEAR(meanRed, 0.5, 0.02);
        EXPECT_NEAR(meanBlue, 0.5, 0.02);
        EXPECT_LT(clipped / (2.0 * n), 0.01) << "slopes clipped at 0 or 1";
        // The brushed metal has next to no slope across its streaks.
        if (file.m_Name.rfind("2d_metal", 0) != 0)
            EXPECT_GT(correlation(red, slopeX), 0.9);
        EXPECT_GT(correlation(blue, slopeY), 0.9);
        // The step across the wrap is no larger than the steps inside.
        const double seamMean = seam / r.m_iHeight;
        const double insideMean = inside / (n - r.m_iHeight);
        EXPECT_LT(seamMean, 3.0 * insideMean + 1e-3);
    }
}

} // namespace
