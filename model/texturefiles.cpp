#include "model/texturefiles.h"

#include "engine/MP_calc.h"
#include "platform/paths.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace {

// Files stem1 .. stemN in the slots from first on, all of one size.
void AddSeries(std::vector<STextureFile> &table, int first, const char *stem, int count, int digits, int width,
               int height, bool startUp = false)
{
    for (int i = 1; i <= count; ++i)
        table.push_back({first + i - 1, QString::asprintf("%s%0*d.dat", stem, digits, i), width, height, startUp});
}

std::vector<STextureFile> BuildTable()
{
    std::vector<STextureFile> table;
    // The files the main window goes through at start-up.
    table.push_back({2, QStringLiteral("2d_structure.dat"), 993, 993, true});
    table.push_back({3, QStringLiteral("2d_cubes.dat"), 512, 512, true});
    int slot = 4;
    for (const char *stem : {"2d_Fabric", "2d_crack", "2d_paper", "2d_metal"}) {
        AddSeries(table, slot, stem, 7, 2, 512, 512, true);
        slot += 7;
    }
    static const int puzzle[7][2] = {{1024, 768}, {768, 1024}, {512, 512}, {1024, 1024},
                                     {1024, 768}, {768, 1024}, {512, 512}};
    for (int i = 1; i <= 7; ++i)
        table.push_back({32 + i, QString::asprintf("2d_puzzle%d.dat", i), puzzle[i - 1][0], puzzle[i - 1][1], true});
    AddSeries(table, 40, "2d_bubble", 6, 1, 128, 128, true);
    // Read when a kernel first needs them.
    table.push_back({1, QStringLiteral("2d_moon.dat"), 512, 512});
    table.push_back({32, QStringLiteral("2d_snowflakes.dat"), 576, 640});
    AddSeries(table, 61, "2d_dust", 7, 1, 512, 512);
    AddSeries(table, 68, "2d_bokeh", 32, 2, 96, 96);
    AddSeries(table, 110, "2d_light", 24, 2, 128, 128);
    AddSeries(table, 140, "2d_tone", 32, 2, 128, 128);
    AddSeries(table, 200, "2d_stone", 28, 2, 256, 256);
    AddSeries(table, 240, "2d_vignette", 21, 2, 128, 128);
    // The double exposure resamples the picture into its first slot.
    table.push_back({280, QStringLiteral("2d_double01.dat"), 512, 512});
    for (int i = 2; i <= 12; ++i)
        table.push_back({279 + i, QString::asprintf("2d_double%02d.dat", i), 256, 256});
    AddSeries(table, 300, "2d_filmframe", 24, 2, 384, 256);
    AddSeries(table, 340, "2d_projection", 6, 1, 256, 256);
    std::sort(table.begin(), table.end(),
              [](const STextureFile &a, const STextureFile &b) { return a.m_iSlot < b.m_iSlot; });
    return table;
}

} // namespace

const std::vector<STextureFile> &CTextureFiles::Table()
{
    static const std::vector<STextureFile> s_Table = BuildTable();
    return s_Table;
}

const STextureFile *CTextureFiles::Find(int slot)
{
    const std::vector<STextureFile> &table = Table();
    const auto it = std::lower_bound(table.begin(), table.end(), slot,
                                     [](const STextureFile &file, int s) { return file.m_iSlot < s; });
    return it != table.end() && it->m_iSlot == slot ? &*it : nullptr;
}

QString CTextureFiles::Path(const QString &name)
{
    return PL_ContentsFolder() + QStringLiteral("/textures/") + name;
}

void CTextureFiles::Read(const QString &path, int slot, int width, int height, int bytesPerPixel, int type)
{
    MP_UI_AllocTextureData(slot, width, height, bytesPerPixel, type);
    uint16_t *pixels = MP_UI_GetTexturePointer(slot);
    if (!pixels)
        return;
    const size_t size = static_cast<size_t>(width) * height * bytesPerPixel;
    // Read straight into the slot: the start-up textures are about 100 MB,
    // and a copy through a temporary block doubles that at every start.
    qint64 got = 0;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        got = std::max<qint64>(0, file.read(reinterpret_cast<char *>(pixels), static_cast<qint64>(size)));
    // A missing or short file leaves black where it has no data.
    std::memset(reinterpret_cast<char *>(pixels) + got, 0, size - static_cast<size_t>(got));
}

void CTextureFiles::LoadOnFirstUse(int slot)
{
    const STextureFile *entry = Find(slot);
    if (!entry)
        return;
    const QString path = Path(entry->m_strName);
    // Unlike at start-up, a missing file leaves the slot empty: the kernel
    // then fails as it would without the file.
    if (!QFile::exists(path))
        return;
    Read(path, slot, entry->m_iWidth, entry->m_iHeight, BYTES_PER_PIXEL, 0);
}

void CTextureFiles::RegisterLoader()
{
    MP_UI_SetTextureLoader(&CTextureFiles::LoadOnFirstUse);
}
