// Chain records, display names and layer icons, the shared output pictures,
// and preset files.

#include "tests/model/test_postprocessing_support.h"

#include "engine/MP_calc.h"
#include "platform/settingsfile.h"
#include "tests/support/testsupport.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>

using namespace modeltest;

namespace {

using ChainRecords = ChainTest;
using OutputPictures = ChainTest;
using PresetFiles = ChainTest;

// A new chain starts with no operators, every change flag off and fixed structure defaults. Both
// shared picture sizes read (-1, -1) here, before this test calls InitBuffer. An operator starts
// active with id 0 and no parameters until a kernel is set.
TEST_F(ChainRecords, DefaultsAndIds)
{
    CPostProcessing chain;
    EXPECT_TRUE(chain.m_vecOperators.isEmpty());
    EXPECT_EQ(chain.m_iFilmTyp, 0);
    EXPECT_FALSE(chain.m_bChanged || chain.m_bGlobalChange || chain.m_bForceUpdate || chain.m_bAppendOnRead);
    EXPECT_EQ(chain.m_fStructureValues[1], 1.0f);
    EXPECT_EQ(chain.m_iStructureColors[3], 0xFFFFFF);
    EXPECT_EQ(CPostProcessing::GetBufferSize(), QSize(-1, -1));
    EXPECT_EQ(CPostProcessing::_s_PreviewSize, QSize(-1, -1));

    SOperator op;
    EXPECT_TRUE(op.m_bActive);
    EXPECT_EQ(op.m_uiId, 0u);
    EXPECT_TRUE(op.m_vecParameters.isEmpty());
    // SetKernel derives m_uiId from the kernel name: the qHash of the name, cast to unsigned. Two
    // different names are expected to give different ids, which KernelId is checked against.
    op.SetKernel(QStringLiteral("MP_calcPixelTMsigmoid"));
    EXPECT_EQ(op.m_uiId, static_cast<unsigned int>(qHash(QStringLiteral("MP_calcPixelTMsigmoid"))));
    EXPECT_NE(op.m_uiId, SOperator::KernelId(QStringLiteral("MP_calcPixelTMintense")));
}

TEST_F(ChainRecords, DisplayNamesByLocaleAndCategory)
{
    // COptions is a single shared instance, so the locale is saved here and put back at the end,
    // leaving other tests unaffected.
    COptions *options = COptions::getInstance();
    const QString locale = options->m_sLocale;
    CPostProcessing chain;
    chain.SetDisplayName(QStringLiteral("Weiches Licht"));
    // Each row gives a locale, a category, the expected plain name and the expected name with
    // category. An empty category leaves the name alone; otherwise the category, a space and the
    // name are joined. The locale does not change the result for this name.
    struct Case
    {
        const char *locale;
        const char *category;
        const char *name;
        const char *withCategory;
    } cases[] = {
        {"de_DE", "", "Weiches Licht", "Weiches Licht"},
        {"en_GB", "", "Weiches Licht", "Weiches Licht"},
        {"fr_FR", "user", "Weiches Licht", "user Weiches Licht"},
        {"de_DE", "Natur", "Weiches Licht", "Natur Weiches Licht"},
    };
    for (const Case &c : cases) {
        // Each case sets both the locale and the category on the same chain, so a row's result
        // depends only on that row and not on the ones before it.
        options->m_sLocale = QString::fromLatin1(c.locale);
        chain.SetCategory(QString::fromLatin1(c.category));
        EXPECT_EQ(chain.GetDisplayName(), QString::fromUtf8(c.name)) << c.locale << c.category;
        EXPECT_EQ(chain.GetDisplayNameWithCategory(), QString::fromUtf8(c.withCategory)) << c.locale << c.category;
    }
    options->m_sLocale = locale;
}

TEST_F(ChainRecords, LayerIconOfEachRow)
{
    CPostProcessing chain;
    // Rows 0 and 1 carry type-5 parameters, whose first value feeds the icon. Rows 2 and 3 carry
    // none.
    chain.m_vecOperators = {
        makeOperator("MP_calcPixelLocalContrast", {parameter(0, {0.5f}), parameter(5, {0.9f, 100.0f})}),
        makeOperator("MP_calcPixelLocalContrast", {parameter(5, {0.0f, 100.0f}), parameter(5, {3.0f, 50.0f})}),
        makeOperator("MP_calcPixelLocalContrast", {parameter(0, {0.5f})}),
        makeOperator("MP_calcPixelLocalContrast", {}),
    };
    EXPECT_EQ(chain.GetLayerIconIndex(0), 0); // 0.9 truncates to normal
    EXPECT_EQ(chain.GetLayerIconIndex(1), 1); // the last layer decides
    // A row without a type-5 parameter, an empty row and any index outside the four rows all give
    // icon 4, the fallback.
    EXPECT_EQ(chain.GetLayerIconIndex(2), 4);
    EXPECT_EQ(chain.GetLayerIconIndex(3), 4);
    EXPECT_EQ(chain.GetLayerIconIndex(-1), 4);
    EXPECT_EQ(chain.GetLayerIconIndex(4), 4);
}

TEST_F(OutputPictures, InitBufferFitsTheBoxAndKeepsItsAllocation)
{
    // The source holds 4000 × 3000 × 3 = 36,000,000 values. With false, InitBuffer fills the
    // full-size picture that GetBufferSize reports.
    std::vector<uint16_t> large(4000u * 3000u * 3u, 20000);
    CPostProcessing::InitBuffer(large.data(), QSize(4000, 3000), QSize(1000, 1000), false);
    // The box is fitted by the smaller ratio: 1000 / 4000 = 0.25, so the height becomes 3000 ×
    // 0.25 = 750.
    EXPECT_EQ(CPostProcessing::GetBufferSize(), QSize(1000, 750));
    // shrink_to_fit also releases the vector's capacity, which clear alone keeps. The later checks
    // of the full-size picture use only its size.
    large.clear();
    large.shrink_to_fit();

    const std::vector<uint16_t> source = patternPicture(40, 30);
    // With true, the preview picture is set instead. Its fit is 20 / 40 = 0.5, giving 40 × 0.5 by
    // 30 × 0.5 = 20 × 15.
    CPostProcessing::InitBuffer(const_cast<uint16_t *>(source.data()), QSize(40, 30), QSize(20, 20), true);
    EXPECT_EQ(CPostProcessing::_s_PreviewSize, QSize(20, 15));
    // The same sizes a second time must leave the preview pointer as it was: the allocation is
    // reused, not made anew.
    unsigned short *const first = CPostProcessing::_s_pusPreviewBuffer;
    CPostProcessing::InitBuffer(const_cast<uint16_t *>(source.data()), QSize(40, 30), QSize(20, 20), true);
    EXPECT_EQ(CPostProcessing::_s_pusPreviewBuffer, first);
    EXPECT_EQ(CPostProcessing::GetBufferSize(), QSize(1000, 750)); // the full size is a picture of its own

    // A box with a side of 0 or less, or larger than the source: a plain copy.
    for (QSize box : {QSize(0, 10), QSize(-1, -1), QSize(50, 10)}) {
        CPostProcessing::InitBuffer(const_cast<uint16_t *>(source.data()), QSize(40, 30), box, true);
        // ASSERT rather than EXPECT, so the comparison on the next line never reads 40 × 30 × 3
        // values from a preview of another size.
        ASSERT_EQ(CPostProcessing::_s_PreviewSize, QSize(40, 30));
        EXPECT_TRUE(std::equal(source.begin(), source.end(), CPostProcessing::_s_pusPreviewBuffer));
    }

    // DeleteBuffer releases both the full-size and the preview picture.
    CPostProcessing::DeleteBuffer();
    EXPECT_EQ(CPostProcessing::GetBuffer(), nullptr);
    EXPECT_EQ(CPostProcessing::_s_pusPreviewBuffer, nullptr);
    // An empty QSize() box after the delete gives a fresh full-size picture, the plain-copy case.
    CPostProcessing::InitBuffer(const_cast<uint16_t *>(source.data()), QSize(40, 30), QSize(), false);
    EXPECT_NE(CPostProcessing::GetBuffer(), nullptr);
    EXPECT_EQ(m_Hooks.m_iFatal, 0);
}

// The preview's memory made ready at the opening is what the first slider
// move then uses: the same preview picture and a scratch buffer that the
// chain's kernels need not grow.
TEST_F(OutputPictures, ReservedPreviewBuffersAreTheOnesTheChainUses)
{
    // The scratch buffer is cleared first, so its size below comes from ReservePreviewBuffers
    // alone.
    MP_ClearBuffer();
    CPostProcessing::ReservePreviewBuffers(QSize(40, 30));
    EXPECT_EQ(CPostProcessing::_s_PreviewSize, QSize(40, 30));
    unsigned short *const reserved = CPostProcessing::_s_pusPreviewBuffer;
    ASSERT_NE(reserved, nullptr);
    // For 40 × 30 the scratch must hold at least 40 × 30 × 8 = 9,600 bytes.
    EXPECT_GE(MP_buffer_size, int64_t(40) * 30 * 8);
    // The scratch address is kept, to check later that a kernel's request of the same size returns
    // the same block.
    void *const scratch = MP_buffer;

    const std::vector<uint16_t> source = patternPicture(40, 30);
    // A box equal to the reserved size must land in the reserved block, and must hold an exact
    // copy of the source.
    CPostProcessing::InitBuffer(const_cast<uint16_t *>(source.data()), QSize(40, 30), QSize(40, 30), true);
    EXPECT_EQ(CPostProcessing::_s_pusPreviewBuffer, reserved);
    EXPECT_TRUE(std::equal(source.begin(), source.end(), CPostProcessing::_s_pusPreviewBuffer));
    // The largest scratch of a preview kernel: a picture and a luminance plane.
    EXPECT_EQ(MP_UpdateBuffer(int64_t(40) * 30 * 8), scratch);

    // A preset tile's smaller picture and the preview after it keep the block.
    CPostProcessing::InitBuffer(const_cast<uint16_t *>(source.data()), QSize(40, 30), QSize(20, 20), true);
    // A smaller preview, fitted as 20 × 15, stays in the larger block.
    EXPECT_EQ(CPostProcessing::_s_PreviewSize, QSize(20, 15));
    EXPECT_EQ(CPostProcessing::_s_pusPreviewBuffer, reserved);
    // Going back to 40 × 30 still uses the reserved block with full contents, so the smaller
    // picture did not shrink it.
    CPostProcessing::InitBuffer(const_cast<uint16_t *>(source.data()), QSize(40, 30), QSize(40, 30), true);
    EXPECT_EQ(CPostProcessing::_s_pusPreviewBuffer, reserved);
    EXPECT_TRUE(std::equal(source.begin(), source.end(), CPostProcessing::_s_pusPreviewBuffer));

    // Another picture's preview size replaces the picture; nothing for an empty one.
    CPostProcessing::ReservePreviewBuffers(QSize(20, 10));
    // A new reservation takes the new size. A size with a zero side changes nothing.
    EXPECT_EQ(CPostProcessing::_s_PreviewSize, QSize(20, 10));
    CPostProcessing::ReservePreviewBuffers(QSize(0, 10));
    EXPECT_EQ(CPostProcessing::_s_PreviewSize, QSize(20, 10));
    EXPECT_EQ(m_Hooks.m_iFatal, 0);
    // Both the static pictures and the scratch are released, so later tests do not start with
    // these buffers.
    CPostProcessing::DeleteBuffer();
    MP_ClearBuffer();
}

TEST_F(OutputPictures, NoMemoryIsFatalThroughTheHook)
{
    const std::vector<uint16_t> source = patternPicture(8, 6);
    // The seam returns true for every requested size, and the allocation then fails, which must
    // reach the fatal hook.
    CModelMemory::SetFailureSeam([](size_t) { return true; });
    CPostProcessing::InitBuffer(const_cast<uint16_t *>(source.data()), QSize(8, 6), QSize(), false);
    // The seam is reset with an empty function before the checks, so later allocations work again.
    CModelMemory::SetFailureSeam({});
    // Exactly one fatal report, with this German text, and no picture afterwards.
    EXPECT_EQ(m_Hooks.m_iFatal, 1);
    EXPECT_EQ(m_Hooks.m_strFatal,
              QStringLiteral("Kritischer Fehler: Es steht nicht genug Arbeitsspeicher zur Verfügung."));
    EXPECT_EQ(CPostProcessing::GetBuffer(), nullptr);

    // A missing source or an empty one is no picture: nothing happens.
    CPostProcessing::InitBuffer(nullptr, QSize(8, 6), QSize(), false);
    // These inputs stop before any allocation, so the fatal count stays at 1.
    CPostProcessing::InitBuffer(const_cast<uint16_t *>(source.data()), QSize(0, 6), QSize(), false);
    EXPECT_EQ(CPostProcessing::GetBuffer(), nullptr);
    EXPECT_EQ(m_Hooks.m_iFatal, 1);
}

TEST_F(OutputPictures, PixmapBackgroundAndHistogram)
{
    // The count is reset here, so the check of this test is not affected by earlier reports.
    m_Hooks.m_iFatal = 0;
    // Only channel 0 of the border pixels is set, since each pixel takes three values and index ×
    // 3 is its first one.
    std::vector<uint16_t> source(30u * 20u * 3u, 0);
    // A red border around a dark inside.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            if (x == 0 || y == 0 || x == 29 || y == 19)
                source[(static_cast<size_t>(y) * 30 + static_cast<size_t>(x)) * 3] = 65535;
    // The same source fills both the preview and the full-size picture.
    CPostProcessing::InitBuffer(source.data(), QSize(30, 20), QSize(), true);
    CPostProcessing::InitBuffer(source.data(), QSize(30, 20), QSize(), false);

    // The plain pixmap has the full-size picture's 30 × 20, with a background of 46 in channels 0
    // and 2.
    const QPixmap plain = CPostProcessing::CreatePixmap(false, true);
    EXPECT_EQ(plain.size(), QSize(30, 20));
    EXPECT_EQ(IExposure::sm_pbBackgroundColor[0], 46);
    EXPECT_EQ(IExposure::sm_pbBackgroundColor[2], 46);
    // With the first flag set, the background follows the picture: high in channel 0, zero in
    // channel 1, matching the border.
    CPostProcessing::CreatePixmap(true, false);
    EXPECT_GT(IExposure::sm_pbBackgroundColor[0], 200);
    EXPECT_EQ(IExposure::sm_pbBackgroundColor[1], 0);

    EXPECT_FALSE(CPostProcessing::CreateHistogram(64, 32, true, true, true, true, false).isNull());
    // After DeleteBuffer there is no picture, so the pixmap and the histogram both come back null.
    CPostProcessing::DeleteBuffer();
    EXPECT_TRUE(CPostProcessing::CreatePixmap(false, false).isNull());
    EXPECT_TRUE(CPostProcessing::CreateHistogram(64, 32, true, true, true, true, false).isNull());
}

// ---- Preset files -------------------------------------------------------------------

CPostProcessing threeOperatorChain()
{
    // Builds the chain shared by the preset tests: three operators of different types and
    // non-default flags. Its values test the thousandths coding: 0.3337, 0.0004 and a negative
    // -0.5.
    CPostProcessing chain;
    chain.m_uiTimeStamp = 1234;
    chain.SetDisplayName(QStringLiteral("Körnig"));
    chain.SetCategory(QStringLiteral("user"));
    SOperator a = makeOperator("MP_calcPixelLocalContrast",
                               {parameter(0, {0.25f}), parameter(0, {0.3337f, 0.0f, 0.0004f}),
                                parameter(2, {0.0f, 1.0f, 0.2f, 1.0f}), parameter(5, {3.0f, 100.0f})});
    a.m_iPrecalcSmooth = 95;
    a.m_bCalcGradation = true;
    SOperator b = makeOperator("MP_calcPixelTMsigmoid", {parameter(1, {-0.5f, 1.0f})}, SOperator::TONEMAPPING);
    // The second operator is inactive and has both black-and-white flags set, so the read-back
    // compares values other than the defaults.
    b.m_bActive = false;
    b.m_bReadBWPoint = true;
    b.m_bCalcBW = true;
    SOperator c = makeOperator("MP_calcPixelColorTemperature", {parameter(6, {1.0f, 0.125f})}, SOperator::COLOR);
    chain.m_vecOperators = {a, b, c};
    return chain;
}

TEST_F(PresetFiles, WriteAndReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preset.ini"));
    CPostProcessing chain = threeOperatorChain();
    // ToSettings(path) writes to the path given and leaves m_strSettingsPath unchanged, as the
    // next check shows.
    chain.SetSettingsPath(QStringLiteral("/elsewhere.ini"));
    ASSERT_TRUE(chain.ToSettings(path));
    EXPECT_EQ(chain.m_strSettingsPath, QStringLiteral("/elsewhere.ini"));

    // The file is read as raw INI. Operators are groups numbered with six zero-padded digits, next
    // to four version keys at the top level.
    QSettings raw(path, QSettings::IniFormat);
    EXPECT_EQ(raw.childGroups(),
              QStringList({"Operator_000000", "Operator_000001", "Operator_000002"}));
    EXPECT_EQ(raw.value("VersionMajor").toInt(), 1);
    EXPECT_EQ(raw.value("VersionMinor").toInt(), 14);
    EXPECT_EQ(raw.value("VersionBuild").toInt(), 2132);
    EXPECT_EQ(raw.value("VersionFamily").toInt(), 1);
    // Each parameter writes a QSettings array of all 256 slots. Its keys are 1-based, so
    // "pfValues/1" is m_pfValues[0].
    EXPECT_EQ(raw.value("Operator_000000/Parameter_1/pfValues/size").toInt(), 256);
    // Values are stored as whole thousandths with the fraction cut off: 0.3337 gives 333.7 and
    // then 333, and 0.0004 gives 0, which is left out like any 0.
    EXPECT_EQ(raw.value("Operator_000000/Parameter_1/pfValues/1/uiValue").toUInt(), 333u);
    EXPECT_FALSE(raw.contains("Operator_000000/Parameter_1/pfValues/2/uiValue")); // 0 is not written
    EXPECT_FALSE(raw.contains("Operator_000000/Parameter_1/pfValues/3/uiValue")); // 0.0004: 0 thousandths
    // -0.5 is -500 thousandths, stored as an unsigned 32-bit number: 2^32 − 500 = 4294966796 =
    // 0xFFFFFE0C.
    EXPECT_EQ(raw.value("Operator_000001/Parameter_0/pfValues/1/uiValue").toUInt(), 0xFFFFFE0Cu); // −500

    CPostProcessing read;
    read.SetSettingsPath(path);
    // Without an argument, FromSettings reads the chain's own settings path.
    ASSERT_TRUE(read.FromSettings());
    EXPECT_EQ(read.m_uiTimeStamp, 1234u);
    EXPECT_EQ(read.m_strDisplayName, QStringLiteral("Körnig"));
    EXPECT_EQ(read.m_strCategory, QStringLiteral("user"));
    ASSERT_EQ(read.m_vecOperators.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const SOperator &w = chain.m_vecOperators[i];
        const SOperator &r = read.m_vecOperators[i];
        EXPECT_EQ(r.m_strKernel, w.m_strKernel);
        EXPECT_EQ(r.m_uiId, w.m_uiId);
        // The operator name is not stored, so it reads back empty.
        EXPECT_TRUE(r.m_strName.isEmpty());
        EXPECT_EQ(r.m_eType, w.m_eType);
        EXPECT_EQ(r.m_bActive, w.m_bActive);
        EXPECT_EQ(r.m_iPrecalcSmooth, w.m_iPrecalcSmooth);
        EXPECT_EQ(r.m_bReadBWPoint, w.m_bReadBWPoint);
        EXPECT_EQ(r.m_bCalcBW, w.m_bCalcBW);
        EXPECT_EQ(r.m_bCalcGradation, w.m_bCalcGradation);
        ASSERT_EQ(r.m_vecParameters.size(), w.m_vecParameters.size());
        for (int j = 0; j < r.m_vecParameters.size(); ++j)
            EXPECT_EQ(r.m_vecParameters[j].m_eType, w.m_vecParameters[j].m_eType);
    }
    const SParameter &values = read.m_vecOperators[0].m_vecParameters[1];
    EXPECT_EQ(read.m_vecOperators[0].m_vecParameters[0].m_pfValues[0], 0.25f);
    // The read value is 333 × 0.001, not 0.3337: precision beyond thousandths is lost.
    EXPECT_EQ(values.m_pfValues[0], 333.0f * 0.001f);
    // Slots absent from the file read back as 0.
    EXPECT_EQ(values.m_pfValues[2], 0.0f);
    EXPECT_EQ(read.m_vecOperators[1].m_vecParameters[0].m_pfValues[0], -0.5f);
    EXPECT_EQ(read.m_vecOperators[2].m_vecParameters[0].m_pfValues[1], 0.125f);
}

TEST_F(PresetFiles, AppendKeepsTheChainsOwnData)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("three.ini"));
    // FromSettings(path) with an argument appends the file's operators to the ones already there.
    ASSERT_TRUE(threeOperatorChain().ToSettings(path));

    CPostProcessing chain;
    chain.m_uiTimeStamp = 7;
    chain.SetDisplayName(QStringLiteral("Eigen"));
    chain.SetSettingsPath(QStringLiteral("/own.ini"));
    chain.m_vecOperators = {makeOperator("MP_calcPixelSharpen", {}), makeOperator("MP_calcPixelFocus", {})};
    ASSERT_TRUE(chain.FromSettings(path));
    // Two own operators plus three read ones make five. Index 2 is the first appended operator.
    ASSERT_EQ(chain.m_vecOperators.size(), 5);
    EXPECT_EQ(chain.m_vecOperators[0].m_strKernel, QStringLiteral("MP_calcPixelSharpen"));
    EXPECT_EQ(chain.m_vecOperators[2].m_strKernel, QStringLiteral("MP_calcPixelLocalContrast"));
    // Appending keeps the chain's own time stamp, name and settings path, and clears
    // m_bAppendOnRead.
    EXPECT_EQ(chain.m_uiTimeStamp, 7u);
    EXPECT_EQ(chain.m_strDisplayName, QStringLiteral("Eigen"));
    EXPECT_EQ(chain.m_strSettingsPath, QStringLiteral("/own.ini"));
    EXPECT_FALSE(chain.m_bAppendOnRead);
}

// Writes the given keys as an INI file.
QString writeIni(const QTemporaryDir &dir, const char *name, const std::vector<std::pair<QString, QVariant>> &keys)
{
    // Every key is set, then sync writes the file before the path is returned.
    const QString path = dir.filePath(QString::fromLatin1(name));
    QSettings settings(path, QSettings::IniFormat);
    for (const auto &[key, value] : keys)
        settings.setValue(key, value);
    settings.sync();
    return path;
}

TEST_F(PresetFiles, ReadingStopsWhereTheSequenceBreaks)
{
    QTemporaryDir dir;
    // Builds the key of one operator group with the given index, holding only a kernel.
    const auto kernel = [](int i) {
        return std::pair<QString, QVariant>(QString::asprintf("Operator_%06i/Kernel", i), "MP_calcPixelSharpen");
    };
    // Each case gives a file name, its keys, and how many operators must be read from it.
    struct Case
    {
        const char *name;
        std::vector<std::pair<QString, QVariant>> keys;
        int operators;
    } cases[] = {
        {"from1.ini", {kernel(1), kernel(2)}, 0},
        {"gap.ini", {kernel(0), kernel(1), kernel(3)}, 2},
        {"before.ini", {kernel(0), {"AAA/x", 1}}, 0},
        {"after.ini", {kernel(0), {"ZZZ/x", 1}}, 1},
    };
    for (const Case &c : cases) {
        CPostProcessing chain;
        chain.SetSettingsPath(writeIni(dir, c.name, c.keys));
        // FromSettings reports success even when no operator was read.
        EXPECT_TRUE(chain.FromSettings());
        EXPECT_EQ(chain.m_vecOperators.size(), c.operators) << c.name;
    }
    // An operator without "bActive" is inactive.
    CPostProcessing chain;
    chain.SetSettingsPath(dir.filePath(QStringLiteral("gap.ini")));
    chain.FromSettings();
    EXPECT_FALSE(chain.m_vecOperators[0].m_bActive);
}

TEST_F(PresetFiles, BadInput)
{
    QTemporaryDir dir;
    // A file with no kernel and broken values. Its array claims 300 slots, and it has a text
    // value, a number too large for 32 bits, and entries at slots 256 and 300.
    std::vector<std::pair<QString, QVariant>> keys = {
        {"TimeStamp", 5},
        {"Operator_000000/Parameter_0/pfValues/size", 300},
        {"Operator_000000/Parameter_0/pfValues/1/uiValue", "abc"},
        {"Operator_000000/Parameter_0/pfValues/2/uiValue", "99999999999"},
        {"Operator_000000/Parameter_0/pfValues/256/uiValue", 1000},
        {"Operator_000000/Parameter_0/pfValues/300/uiValue", 1000},
    };
    // Parameter groups 1 to 11 carry only a type, j % 7, so indices of two digits appear.
    for (int j = 1; j < 12; ++j)
        keys.push_back({QStringLiteral("Operator_000000/Parameter_%1/eType").arg(j), j % 7});
    CPostProcessing chain;
    chain.SetSettingsPath(writeIni(dir, "hostile.ini", keys));
    ASSERT_TRUE(chain.FromSettings());
    ASSERT_EQ(chain.m_vecOperators.size(), 1);
    const SOperator &op = chain.m_vecOperators[0];
    EXPECT_TRUE(op.m_strKernel.isEmpty()); // no "Kernel": a name that runs nothing
    // Sorted as plain strings, "Parameter_10" follows "Parameter_1" and ends
    // the sequence: the groups beyond are ignored.
    EXPECT_EQ(op.m_vecParameters.size(), 2);
    // "abc" is not a number and reads as 0. 99999999999 does not fit 32 bits and also reads as 0.
    EXPECT_EQ(op.m_vecParameters[0].m_pfValues[0], 0.0f);
    EXPECT_EQ(op.m_vecParameters[0].m_pfValues[1], 0.0f);
    // Slot 256 is m_pfValues[255], and 1000 thousandths make 1.0.
    EXPECT_EQ(op.m_vecParameters[0].m_pfValues[255], 1.0f);

    // A missing file: an empty chain, and false.
    CPostProcessing missing = threeOperatorChain();
    missing.SetSettingsPath(dir.filePath(QStringLiteral("none.ini")));
    EXPECT_FALSE(missing.FromSettings());
    EXPECT_TRUE(missing.m_vecOperators.isEmpty());
    EXPECT_EQ(missing.m_uiTimeStamp, 0u);
    EXPECT_TRUE(missing.m_strDisplayName.isEmpty());
    CPostProcessing appended;
    // The appending form on a missing file also returns false and appends nothing.
    EXPECT_FALSE(appended.FromSettings(dir.filePath(QStringLiteral("none.ini"))));
    EXPECT_TRUE(appended.m_vecOperators.isEmpty());

    // A file that cannot be written leaves the old one.
    const QString kept = dir.filePath(QStringLiteral("kept.ini"));
    ASSERT_TRUE(threeOperatorChain().ToSettings(kept));
    // The written file is left readable by its owner only.
    QFile(kept).setPermissions(QFile::ReadOwner);
    // A plain file named "blocker" is made, so a path below it cannot be created and that write
    // must fail.
    QFile folderFile(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(folderFile.open(QIODevice::WriteOnly));
    folderFile.close();
    EXPECT_FALSE(CPostProcessing().ToSettings(dir.filePath(QStringLiteral("blocker/sub.ini"))));
    CPostProcessing still;
    still.SetSettingsPath(kept);
    // The owner-read-only file still reads back with its three operators.
    EXPECT_TRUE(still.FromSettings());
    EXPECT_EQ(still.m_vecOperators.size(), 3);
}

// A control of the catalogue as a parameter row: its type, and how many
// values it stores (a slider one, a position two, a line four, a curve its
// six points, a colour its picker point and three channels, a layer its mode
// and opacity, masks 32 sets of eight), all set to value.
SParameter largestPresetRow(const QString &control, float value)
{
    // Each tag maps to a parameter type and a count of leading slots to fill. A spline's 12 values
    // are six points of two, and a combo becomes a LAYER row. The tags differ, so at most one row
    // matches. An unknown tag returns a default parameter with nothing filled.
    static const struct
    {
        const char *tag;
        int type;
        int count;
    } rows[] = {{"slider", SParameter::SLIDER, 1},   {"position", SParameter::POSITION, 2},
                {"line", SParameter::LINE, 4},       {"spline", SParameter::SPLINE, 12},
                {"color", SParameter::COLOR, 5},     {"combo", SParameter::LAYER, 2},
                {"geometry", SParameter::GEOMETRY, MP_MAX_PARAMETERSETS}};
    SParameter parameter;
    for (const auto &row : rows)
        if (control == QLatin1String(row.tag)) {
            parameter.m_eType = row.type;
            std::fill_n(parameter.m_pfValues, row.count, value);
        }
    return parameter;
}

// A large preset: every operator of the catalogue once, every control in use
// (all masks, every curve point), each value at the widest it is stored as
// (a negative one: ten digits), and a name of the 32,767 characters a name
// field takes, each written as a four-byte escape. (More operators make a
// larger one, up to the limit, beyond which a preset is not written.)
CPostProcessing largestPresetChain(float value)
{
    // The time stamp is the largest 32-bit unsigned value, and the name is 32,767 characters of
    // 0x10.
    CPostProcessing chain;
    chain.m_uiTimeStamp = 4294967295u;
    chain.SetDisplayName(QString(32767, QChar(0x10)));
    chain.SetCategory(QStringLiteral("user"));
    // The catalogue comes from the Qt resource. If it fails to open or parse, no operators are
    // built, and the test's count of 150 catches it.
    QFile file(QStringLiteral(":/operators/PPOperators.xml"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    document.setContent(&file);
    const QDomNodeList operators = document.elementsByTagName(QStringLiteral("operator"));
    for (int i = 0; i < operators.count(); ++i) {
        const QDomElement element = operators.at(i).toElement();
        SOperator op = makeOperator(element.attribute(QStringLiteral("kernel")).toStdString().c_str(), {});
        // The smallest int is written as -2147483647 - 1 because the literal 2147483648 does not
        // fit an int.
        op.m_iPrecalcSmooth = -2147483647 - 1;
        // Child elements become parameter rows until MP_MAX_PARAMETER rows are reached; any
        // further controls of an operator are dropped.
        for (QDomElement control = element.firstChildElement(); !control.isNull() &&
                                                                 op.m_vecParameters.size() < MP_MAX_PARAMETER;
             control = control.nextSiblingElement()) {
            op.m_vecParameters.append(largestPresetRow(control.tagName(), value));
        }
        chain.m_vecOperators.append(op);
    }
    return chain;
}

} // namespace

TEST_F(PresetFiles, EveryOperatorOfTheCatalogueWithAllItsControlsIsReadBackWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("largest.ini"));
    // -1000 × 0.001 is the float that a read of -1000 thousandths gives, so written and read
    // values compare equal. As unsigned it is 2^32 − 1000 = 4294966296, ten digits.
    const float value = -1000.0f * 0.001f;
    CPostProcessing chain = largestPresetChain(value);
    // Every one of the 150 catalogue operators must be present before the size checks mean
    // anything.
    ASSERT_EQ(chain.m_vecOperators.size(), 150);
    ASSERT_TRUE(chain.ToSettings(path));
    const qint64 size = QFileInfo(path).size();
    // The size is printed for information only; the checks below do the testing.
    std::printf("Largest preset: %lld bytes, limit %lld\n", static_cast<long long>(size),
                static_cast<long long>(CPostProcessing::PRESET_FILE_LIMIT));
    // The name of control characters is counted as a bound of its escapes.
    EXPECT_GE(chain.SettingsFileSize(), size);
    // The counted size may exceed the written one by at most 11 bytes.
    EXPECT_LE(chain.SettingsFileSize(), size + 11);
    // Room to spare: the catalogue may grow.
    EXPECT_LE(2 * size, CPostProcessing::PRESET_FILE_LIMIT);

    // Every operator, kernel, smoothing value and all 256 slots of every row must match after the
    // read.
    CPostProcessing read;
    read.SetSettingsPath(path);
    ASSERT_TRUE(read.FromSettings());
    EXPECT_EQ(read.m_strDisplayName, chain.m_strDisplayName);
    ASSERT_EQ(read.m_vecOperators.size(), chain.m_vecOperators.size());
    for (int i = 0; i < read.m_vecOperators.size(); ++i) {
        const SOperator &r = read.m_vecOperators[i];
        const SOperator &w = chain.m_vecOperators[i];
        EXPECT_EQ(r.m_strKernel, w.m_strKernel);
        EXPECT_EQ(r.m_iPrecalcSmooth, w.m_iPrecalcSmooth);
        ASSERT_EQ(r.m_vecParameters.size(), w.m_vecParameters.size()) << i;
        for (int j = 0; j < r.m_vecParameters.size(); ++j)
            EXPECT_TRUE(std::equal(std::begin(r.m_vecParameters[j].m_pfValues),
                                   std::end(r.m_vecParameters[j].m_pfValues),
                                   std::begin(w.m_vecParameters[j].m_pfValues)))
                << i << ' ' << j;
    }
}

// ---- The preset file limit ---------------------------------------------------------

namespace {

// One case for the size count: a name for the trace, a factory for the chain, and whether the
// count must equal the file exactly.
struct SPresetSizeCase
{
    const char *m_pszName;
    std::function<CPostProcessing()> m_Make;
    // Whether the count is the file's size, not only a bound of it.
    bool m_bExact;
};

// Puts the given texts into all three text fields of the three-operator chain: name, category and
// the second operator's kernel.
CPostProcessing presetNamedChain(const QString &name, const QString &category, const QString &kernel)
{
    CPostProcessing chain = threeOperatorChain();
    chain.SetDisplayName(name);
    chain.SetCategory(category);
    chain.m_vecOperators[1].SetKernel(kernel);
    return chain;
}

const SPresetSizeCase PRESET_SIZE_CASES[] = {
    {"an empty chain", [] { return CPostProcessing(); }, true},
    {"three operators", [] { return threeOperatorChain(); }, true},
    {"values at the ends of the stored range",
     [] {
         CPostProcessing chain;
         // Values at the edges: -2147483.648 is −2,147,483,648 thousandths, the smallest int.
         // There are also NaN, both infinities, values below one thousandth, 1e30, a negative last
         // slot, a negative operator type and the smallest int as smoothing.
         chain.m_uiTimeStamp = 4294967295u;
         SParameter extremes = parameter(6, {-2147483.648f, 2147483.5f, std::numeric_limits<float>::quiet_NaN(),
                                             std::numeric_limits<float>::infinity(),
                                             -std::numeric_limits<float>::infinity(), 0.0004f, -0.0004f, 1e30f});
         extremes.m_pfValues[255] = -1.0f;
         SOperator op = makeOperator("MP_calcPixelColorTemperature", {extremes}, SOperator::COLOR);
         op.m_iPrecalcSmooth = -2147483647 - 1;
         op.m_eType = -7;
         chain.m_vecOperators = {op};
         return chain;
     },
     true},
    {"more than ten parameters",
     [] {
         // Twelve rows, so Parameter_10 and Parameter_11 are written and counted.
         std::vector<SParameter> rows;
         for (int j = 0; j < 12; ++j)
             rows.push_back(parameter(j % 7, {float(j) * 0.5f}));
         CPostProcessing chain;
         chain.m_vecOperators = {makeOperator("MP_calcPixelSharpen", rows)};
         return chain;
     },
     true},
    {"texts Qt quotes and escapes",
     [] {
         return presetNamedChain(QStringLiteral(" \"Mein; Preset\" "), QStringLiteral("@user"),
                                 QStringLiteral("MP_calc,\\Pixel="));
     },
     true},
    {"texts beyond ASCII",
     [] {
         return presetNamedChain(QString::fromUtf16(u"Sch\u00e4rfe \u98a8\u666f \U0001F600"),
                                 QString::fromUtf16(u"\u00e9t\u00e9"), QString::fromUtf16(u"MP_\u00fc"));
     },
     true},
    {"control characters",
     [] {
         // Control characters are written as escapes, so for these texts the count is only a
         // bound.
         return presetNamedChain(QString::fromUtf16(u"a\u0001b\tc"), QString(QChar(0)) + QStringLiteral("12"),
                                 QString(40, QChar(0x10)));
     },
     false},
};

// A chain of operators that each carry ten mask rows (all 32 sets), every
// value stored at its widest, under a name of nameLength characters.
CPostProcessing presetMaskChain(int operators, int nameLength)
{
    // Every slot is -1.0, the widest stored value, and every operator is the same. So the size
    // grows by the same amount per operator, and by one byte per ASCII 'n' of the name.
    CPostProcessing chain;
    chain.SetDisplayName(QString(nameLength, QLatin1Char('n')));
    chain.SetCategory(QStringLiteral("user"));
    SParameter masks;
    masks.m_eType = SParameter::GEOMETRY;
    std::fill(std::begin(masks.m_pfValues), std::end(masks.m_pfValues), -1.0f);
    SOperator op = makeOperator("MP_calcPixelLocalContrast", std::vector<SParameter>(MP_MAX_PARAMETER, masks));
    for (int i = 0; i < operators; ++i)
        chain.m_vecOperators.append(op);
    return chain;
}

QByteArray presetFileBytes(const QString &path)
{
    QFile file(path);
    // An unreadable or missing file gives an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(PresetFiles, TheCountedSizeIsTheWrittenFileOrABoundOfIt)
{
    for (const auto &entry : PRESET_SIZE_CASES) {
        SCOPED_TRACE(entry.m_pszName);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("preset.ini"));
        const CPostProcessing chain = entry.m_Make();
        // The file is written from a copy, and the count is taken on the const chain itself.
        ASSERT_TRUE(CPostProcessing(chain).ToSettings(path));
        const qint64 written = QFileInfo(path).size();
        if (entry.m_bExact)
            EXPECT_EQ(chain.SettingsFileSize(), written);
        else
            EXPECT_GE(chain.SettingsFileSize(), written);
    }
}

// A preset of exactly the limit is written and read back whole; one byte more
// is not written at all, and the file there keeps its bytes.
TEST_F(PresetFiles, APresetOfTheLimitIsWrittenAndOneByteMoreIsRefused)
{
    // The per-operator size P is the count for two operators minus that for one. With E the count
    // of the empty chain, (LIMIT − E) / P operators fit whole. The name then takes the remaining
    // bytes, less than P, one byte per character.
    constexpr qint64 LIMIT = CPostProcessing::PRESET_FILE_LIMIT;
    const qint64 perOperator = presetMaskChain(2, 0).SettingsFileSize() - presetMaskChain(1, 0).SettingsFileSize();
    const int operators = static_cast<int>((LIMIT - presetMaskChain(0, 0).SettingsFileSize()) / perOperator);
    const int name = static_cast<int>(LIMIT - presetMaskChain(operators, 0).SettingsFileSize());
    CPostProcessing atLimit = presetMaskChain(operators, name);
    // The exact hit depends on the size growing evenly per operator and per name character.
    // Checking it here confirms both.
    ASSERT_EQ(atLimit.SettingsFileSize(), LIMIT);
    EXPECT_TRUE(atLimit.FitsPresetFile());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("varnelopp_vu_000000.ini"));
    ASSERT_TRUE(atLimit.ToSettings(path));
    EXPECT_EQ(QFileInfo(path).size(), LIMIT);
    CPostProcessing read;
    read.SetSettingsPath(path);
    ASSERT_TRUE(read.FromSettings());
    EXPECT_EQ(read.m_strDisplayName, atLimit.m_strDisplayName);
    ASSERT_EQ(read.m_vecOperators.size(), operators);
    EXPECT_EQ(read.m_vecOperators.last().m_vecParameters.size(), MP_MAX_PARAMETER);
    EXPECT_EQ(read.m_vecOperators.last().m_vecParameters.last().m_pfValues[255], -1.0f);

    // The file's bytes are saved so the refused write below can be shown to leave them as they
    // were.
    const QByteArray before = presetFileBytes(path);
    CPostProcessing beyond = presetMaskChain(operators, name + 1);
    // One more name character adds exactly one byte and passes the limit.
    EXPECT_EQ(beyond.SettingsFileSize(), LIMIT + 1);
    EXPECT_FALSE(beyond.FitsPresetFile());
    // Log output during the refused write is captured, so its message can be checked.
    testsupport::LogCapture log;
    EXPECT_FALSE(beyond.ToSettings(path));
    EXPECT_TRUE(log.contains("Preset not written")) << log.text();
    EXPECT_EQ(presetFileBytes(path), before);
    // A path with no file also refuses the write and creates nothing.
    const QString fresh = dir.filePath(QStringLiteral("varnelopp_vu_000001.ini"));
    EXPECT_FALSE(beyond.ToSettings(fresh));
    EXPECT_FALSE(QFileInfo::exists(fresh));
}
