// The series in a project: its keys, its data files in every save mode,
// repeated saves, and the projects it refuses or reports (unusable sizes or
// values, an incompatible save mode, missing or cut data files, a folder
// that cannot be written).

#include "model/exposureseries.h"

#include "engine/imaging/compress.h"

#include "tests/model/test_model_support.h"
#include "tests/support/allocationwatch.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace test_seriesproject {

using modeltest::ModelTest;

namespace {

// The full picture is 37 × 23 and the preview is 19 × 12.
constexpr int W = 37;
constexpr int H = 23;
constexpr int PW = 19;
constexpr int PH = 12;

// These hooks supply the save mode the series asks for. The tests change it to store or load under
// other modes.
class SaveModeHooks : public CDefaultDocumentHooks
{
public:
    int GetSaveMode() const override { return m_iMode; }
    int m_iMode = START_SAVE_MODE;
};

class SeriesProject : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        MP_UI_SetBufferCompressionMode(1);
        MP_UI_SetUseMultithreadingMode(1);
        m_fScaling = MP_UI_GetPreviewScalingFactor();
        // The fixture's hooks are made current here, so every save and load in the test reads its
        // save mode from m_Hooks.
        IDocumentHooks::SetCurrent(&m_Hooks);
        ASSERT_TRUE(QDir().mkpath(folder()));
    }
    void TearDown() override
    {
        MP_UI_SetBufferCompressionMode(1);
        MP_UI_SetPreviewScalingFactor(m_fScaling);
        // Owner permissions are restored here so the temporary folder can still be removed after a
        // test has write-protected it.
        QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ModelTest::TearDown();
    }

    QString folder() const { return m_Dir.filePath("project"); }
    QString projectFile() const { return m_Dir.filePath("project.ini"); }
    QString pictureFile() const { return folder() + "/CMap0000.dat"; }
    QString weightFile() const { return folder() + "/MWMap0000.dat"; }

    // A series of one picture: noise, a manual map of distinct values and
    // figures that differ from every default.
    static std::unique_ptr<CExposureSeries> makeSeries(uint32_t seed = 17)
    {
        // The series is built with false passed to its constructor, and the picture is sized
        // through the model helper.
        auto series = std::make_unique<CExposureSeries>(false);
        auto e = modeltest::makeExposure(W, H, PW, PH);
        const testsupport::Picture noise = testsupport::makeNoisePicture(W, H, seed);
        std::memcpy(e->m_pusBuffer, noise.data(), noise.pixels.size() * sizeof(uint16_t));
        for (int i = 0; i < W * H; ++i)
            e->m_psManualWeightMap[i] = static_cast<int16_t>((i * 37 + int(seed)) % 20001 - 10000);
        e->m_strFilePath = "/pictures/hall.jpg";
        e->m_strFileName = "hall.jpg";
        e->m_bMaster = true;
        e->m_fGlobalWeight = 0.25f;
        e->m_fExposureValue = 0.625f;
        e->m_fAverageLuminance = 0.375f;
        // The picture is released from the unique_ptr so it no longer deletes it. From here the
        // series holds it both as its entry and as its master.
        CExposure *picture = e.release();
        series->AddExposure(picture);
        series->m_pMaster = picture;
        return series;
    }
    // SaveProject returns true on success, the opposite of SaveDataBuffer.
    bool save(const CExposureSeries &series)
    {
        QSettings settings(projectFile(), QSettings::IniFormat);
        return series.SaveProject(settings, folder());
    }
    void load(CExposureSeries &series)
    {
        QSettings settings(projectFile(), QSettings::IniFormat);
        series.LoadProject(settings, folder());
    }
    // The keys are written after a save to act as an edited project file. The QSettings is
    // destroyed at the end of the call, which writes the keys to disk before the next load reads
    // them.
    void setKeys(std::initializer_list<std::pair<const char *, QVariant>> keys)
    {
        QSettings settings(projectFile(), QSettings::IniFormat);
        for (const auto &[key, value] : keys)
            settings.setValue(key, value);
    }
    // The picture holds three 16-bit values per pixel.
    static std::vector<uint16_t> pixels(const CExposure &e)
    {
        return std::vector<uint16_t>(e.m_pusBuffer, e.m_pusBuffer + size_t(e.m_iWidth) * e.m_iHeight * 3);
    }
    static std::vector<int16_t> manualMap(const CExposure &e)
    {
        return std::vector<int16_t>(e.m_psManualWeightMap, e.m_psManualWeightMap + size_t(e.m_iWidth) * e.m_iHeight);
    }
    static QByteArray fileBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QStringList dataFiles() const { return QDir(folder()).entryList(QDir::Files, QDir::Name); }
    // A text counts only when it matches a reported message exactly.
    bool reported(const std::string &text) const
    {
        const std::vector<std::string> texts = m_Reporter.texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    long countReported(const std::string &text) const
    {
        const std::vector<std::string> texts = m_Reporter.texts();
        return std::count(texts.begin(), texts.end(), text);
    }

    QTemporaryDir m_Dir;
    SaveModeHooks m_Hooks;
    float m_fScaling = 1.0f;
};

// The tests look for these messages by exact text.
const std::string SAVED = "9/0 Projekt gespeichert";
const std::string LOADED = "10/0 Projekt geladen";
const std::string WRITE_ERROR = "9/2 Dateifehler: Eine Datei konnte nicht geschrieben werden";
const std::string READ_ERROR = "10/2 Dateifehler: Eine Datei konnte nicht gelesen werden";
const std::string NOT_LOADED = "10/2 Projekt could not be loaded";
const std::string INCOMPATIBLE = "10/2 Projektdateien sind nicht kompatibel.";


} // namespace

TEST_F(SeriesProject, SavingWritesTheKeysAndBothDataFiles)
{
    // The scale set here must come back in the ScalingFactor key.
    MP_UI_SetPreviewScalingFactor(0.5f);
    auto series = makeSeries();
    EXPECT_TRUE(save(*series));

    QSettings settings(projectFile(), QSettings::IniFormat);
    QStringList keys = settings.allKeys();
    keys.sort();
    // The file must hold exactly these 14 keys: 8 for the one exposure and 6 for the series.
    const QStringList expected = {"Exposure0000/Active",       "Exposure0000/AvgLuminance", "Exposure0000/ExposureValue",
                                  "Exposure0000/FileName",     "Exposure0000/FilePath",     "Exposure0000/GlobalWeight",
                                  "Exposure0000/Master",       "Exposure0000/Synthetic",    "ExposureSeries/Height",
                                  "ExposureSeries/HeightPrev", "ExposureSeries/ScalingFactor", "ExposureSeries/Size",
                                  "ExposureSeries/Width",      "ExposureSeries/WidthPrev"};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(settings.value("ExposureSeries/Size").toInt(), 1);
    EXPECT_EQ(settings.value("ExposureSeries/Width").toInt(), W);
    EXPECT_EQ(settings.value("ExposureSeries/HeightPrev").toInt(), PH);
    EXPECT_EQ(settings.value("ExposureSeries/ScalingFactor").toFloat(), 0.5f);
    EXPECT_EQ(settings.value("Exposure0000/FilePath").toString(), "/pictures/hall.jpg");
    EXPECT_EQ(settings.value("Exposure0000/GlobalWeight").toFloat(), 0.25f);
    // There is one picture file and one weight file for each exposure index.
    EXPECT_EQ(dataFiles(), QStringList({"CMap0000.dat", "MWMap0000.dat"}));

    const std::vector<std::string> texts = m_Reporter.texts();
    // The messages must appear in exactly this order, with nothing else among them.
    const std::vector<std::string> expectedTexts = {"9/0 Speichere Projektdatei.",
                                                    "9/0 Belichtungsreihenbild wird komprimiert ... 1/1",
                                                    "9/1 Bitte Geduld", SAVED};
    EXPECT_EQ(texts, expectedTexts);
    EXPECT_EQ(m_Reporter.events()[1].text, "Projekt speichern");
}

TEST_F(SeriesProject, SyntheticAndEmptySeriesLeaveOnlyTheFilesTheyWrite)
{
    auto series = makeSeries();
    save(*series);
    // After the exposure is marked synthetic, the second save must remove the CMap0000.dat left by
    // the first save. It still writes the weight map.
    series->m_vecExposures[0]->m_bSynthetic = true;
    save(*series);
    EXPECT_EQ(dataFiles(), QStringList{"MWMap0000.dat"});

    CExposureSeries empty(false);
    // The project file is removed first so that the exposure keys of the earlier save cannot
    // remain among the 6 counted below.
    QFile::remove(projectFile());
    save(empty);
    EXPECT_TRUE(dataFiles().isEmpty());
    QSettings settings(projectFile(), QSettings::IniFormat);
    EXPECT_EQ(settings.allKeys().size(), 6);
    EXPECT_EQ(settings.value("ExposureSeries/Size").toInt(), 0);
    EXPECT_TRUE(reported(SAVED));
}

// Whatever the mode, saving leaves the picture as it was, and loading gives
// the decoded form of what was stored with the manual map bit for bit.
TEST_F(SeriesProject, EverySaveModeRoundTrips)
{
    // Each listed save mode is tried in turn with a fresh series.
    for (int mode : {0, 1, 2, 3, 4, 8, 12}) {
        m_Hooks.m_iMode = mode;
        auto series = makeSeries();
        const std::vector<uint16_t> before = pixels(*series->m_vecExposures[0]);
        save(*series);
        // Saving must not change the picture held in memory.
        EXPECT_EQ(pixels(*series->m_vecExposures[0]), before) << mode;

        m_Reporter.clear();
        CExposureSeries loaded(false);
        load(loaded);
        ASSERT_EQ(loaded.GetCount(), 1) << mode;
        const CExposure &e = *loaded.m_vecExposures[0];
        // The expected pixels are the original passed through the compression conversion and back.
        // Some modes change the values, so the load is compared with that result rather than with
        // the original.
        std::vector<uint16_t> decoded = before;
        ASSERT_EQ(MP_UI_ConvertToCompress(decoded.data(), W, H, mode), 0);
        ASSERT_EQ(MP_UI_ConvertFromCompress(decoded.data(), W, H, mode), 0);
        EXPECT_EQ(pixels(e), decoded) << mode;
        // The manual map must come back bit for bit in every mode.
        EXPECT_EQ(manualMap(e), manualMap(*series->m_vecExposures[0])) << mode;
        EXPECT_TRUE(reported(LOADED)) << mode;
    }
}

TEST_F(SeriesProject, LoadingRebuildsTheSeriesFromKeysAndFiles)
{
    MP_UI_SetPreviewScalingFactor(0.5f);
    auto series = makeSeries();
    save(*series);
    // The scale is reset before loading, so the later check shows that the load restored the saved
    // 0.5.
    MP_UI_SetPreviewScalingFactor(1.0f);

    m_Reporter.clear();
    CExposureSeries loaded(false);
    load(loaded);
    ASSERT_EQ(loaded.GetCount(), 1);
    const CExposure *e = loaded.m_vecExposures[0];
    EXPECT_EQ(loaded.m_pMaster, e);
    EXPECT_TRUE(e->m_bMaster && e->m_bActive && !e->m_bSynthetic);
    EXPECT_EQ(e->m_strFilePath, "/pictures/hall.jpg");
    EXPECT_EQ(e->m_strFileName, "hall.jpg");
    EXPECT_EQ(e->m_fGlobalWeight, 0.25f);
    EXPECT_EQ(e->m_fExposureValue, 0.625f);
    EXPECT_EQ(e->m_fAverageLuminance, 0.375f);
    EXPECT_EQ(loaded.m_iWidth, W);
    EXPECT_EQ(loaded.m_iPreviewHeight, PH);
    EXPECT_EQ(e->m_iPreviewWidth, PW);
    EXPECT_EQ(MP_UI_GetPreviewScalingFactor(), 0.5f);
    // The previews are made from the loaded full-size picture and map.
    EXPECT_TRUE(std::any_of(e->m_pusPreviewBuffer, e->m_pusPreviewBuffer + PW * PH * 3, [](uint16_t v) { return v; }));
    EXPECT_TRUE(std::any_of(e->m_psPreviewManualWeightMap, e->m_psPreviewManualWeightMap + PW * PH,
                            [](int16_t v) { return v; }));

    // These are the load messages in order: reading, decompressing, making previews, making
    // synthetic pictures and the final loaded message.
    const std::vector<std::string> expected = {"10/0 Lade Projektdatei.",
                                               "10/0 Belichtungsreihenbild wird dekomprimiert ... 1/1",
                                               "10/1 Bitte Geduld", "10/0 Erzeuge Previewbilder",
                                               "10/0 Erzeuge synthetische Bilder", LOADED};
    EXPECT_EQ(m_Reporter.texts(), expected);
    EXPECT_EQ(m_Reporter.events().front().kind, "open");
    EXPECT_EQ(m_Reporter.events().front().category, 10u);
}

TEST_F(SeriesProject, TenSavesWriteIdenticalFilesAndKeepThePicture)
{
    auto series = makeSeries();
    const std::vector<uint16_t> before = pixels(*series->m_vecExposures[0]);
    save(*series);
    const QByteArray picture = fileBytes(pictureFile());
    const QByteArray weights = fileBytes(weightFile());
    // Nine more saves follow, ten in all. Each must write byte-identical files and leave the
    // picture unchanged.
    for (int round = 1; round < 10; ++round) {
        save(*series);
        EXPECT_EQ(fileBytes(pictureFile()), picture) << round;
        EXPECT_EQ(fileBytes(weightFile()), weights) << round;
    }
    EXPECT_EQ(pixels(*series->m_vecExposures[0]), before);
    EXPECT_EQ(countReported(SAVED), 10);
}

TEST_F(SeriesProject, OnlyTheFirstExposureIsEverRead)
{
    auto series = makeSeries();
    save(*series);
    // The size claims three exposures and there are keys for the other two, but only the first is
    // read. The progress text still counts out of 3.
    setKeys({{"ExposureSeries/Size", 3}, {"Exposure0001/FilePath", "/pictures/b.jpg"}, {"Exposure0002/Active", true}});
    CExposureSeries loaded(false);
    load(loaded);
    EXPECT_EQ(loaded.GetCount(), 1);
    EXPECT_TRUE(reported("10/0 Belichtungsreihenbild wird dekomprimiert ... 1/3"));
    EXPECT_TRUE(reported(LOADED));

    // Without the size key nothing is loaded, and the sizes read are kept.
    QSettings settings(projectFile(), QSettings::IniFormat);
    settings.remove("ExposureSeries/Size");
    // The removed key is written to disk before the same settings object is passed to LoadProject.
    settings.sync();
    CExposureSeries none(false);
    none.LoadProject(settings, folder());
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_EQ(none.m_iWidth, W);
}

// A project that stores its exposure inactive loads it inactive.
TEST_F(SeriesProject, AnInactiveExposureLoadsInactive)
{
    auto series = makeSeries();
    // The inactive flag saved here must come back as inactive, so no exposure counts as active
    // after loading.
    series->m_vecExposures[0]->m_bActive = false;
    save(*series);
    CExposureSeries loaded(false);
    load(loaded);
    ASSERT_EQ(loaded.GetCount(), 1);
    EXPECT_EQ(loaded.GetNumActive(), 0);
    EXPECT_TRUE(reported(LOADED));
}

// Loading replaces what the series held, result buffers included: the next
// merge makes them anew at the loaded size.
TEST_F(SeriesProject, LoadingReplacesThePictureTheSeriesHeld)
{
    auto stored = makeSeries();
    save(*stored);
    auto series = makeSeries(5);
    // The series is given result buffers at size 8 through the base-class CreateBuffer. Loading
    // must free them, not keep them at the wrong size.
    series->m_iWidth = series->m_iHeight = series->m_iPreviewWidth = series->m_iPreviewHeight = 8;
    ASSERT_TRUE(series->IExposure::CreateBuffer());
    load(*series);
    ASSERT_EQ(series->GetCount(), 1);
    EXPECT_EQ(manualMap(*series->m_vecExposures[0]), manualMap(*stored->m_vecExposures[0]));
    EXPECT_EQ(series->m_pusBuffer, nullptr);
    EXPECT_EQ(series->m_pusPreviewBuffer, nullptr);
    EXPECT_EQ(series->m_iWidth, W);
}

// Sizes and figures an edited or damaged file may carry: refused before any
// buffer is made, and the series is left empty.
TEST_F(SeriesProject, UnusableSizesOrValuesAreRefusedWithoutAllocating)
{
    auto stored = makeSeries();
    save(*stored);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each case damages one key: a negative width, a huge width, a preview wider than the picture,
    // a zero preview height, a zero height, a NaN weight or an "inf" luminance.
    const std::pair<const char *, QVariant> cases[] = {
        {"ExposureSeries/Width", -5},         {"ExposureSeries/Width", 100000},
        {"ExposureSeries/WidthPrev", W + 1},  {"ExposureSeries/HeightPrev", 0},
        {"ExposureSeries/Height", 0},         {"Exposure0000/GlobalWeight", nan},
        {"Exposure0000/AvgLuminance", "inf"},
    };
    for (const auto &[key, value] : cases) {
        // The project is saved afresh for each case, so exactly one damaged key is loaded at a
        // time.
        save(*stored);
        setKeys({{key, value}});
        // The huge width is paired with a huge height so that both dimensions are out of range.
        if (std::string(key) == "ExposureSeries/Width" && value.toInt() == 100000)
            setKeys({{"ExposureSeries/Height", 100000}});
        m_Reporter.clear();
        auto series = makeSeries();
        int requests = 0;
        // The seam counts each allocation request and fails it. Any request at all means the size
        // was not refused before allocating.
        CModelMemory::SetFailureSeam([&requests](size_t) {
            ++requests;
            return true;
        });
        load(*series);
        // The seam is cleared before the checks, so a failed expectation cannot leave it set.
        CModelMemory::SetFailureSeam({});
        EXPECT_EQ(requests, 0) << key;
        // A refused project empties the series and clears the master. This differs from the
        // read-error cases below, which keep the open document.
        EXPECT_EQ(series->GetCount(), 0) << key;
        EXPECT_EQ(series->m_pMaster, nullptr) << key;
        EXPECT_TRUE(reported(NOT_LOADED)) << key;
        EXPECT_FALSE(reported(LOADED)) << key;
    }
}

// Sizes the data files do not bear out (a few bytes edited in the project
// file, files missing or grown): refused with the read error before any
// buffer is made, and the open document stays as it was.
TEST_F(SeriesProject, SizesTheDataFilesContradictAreRefusedWithoutAllocating)
{
    const struct
    {
        const char *what;
        int mode; // buffer compression
        int width, height;
        int damage; // 0 none, 1 both files gone, 2 a byte appended to the picture file
    } cases[] = {
        {"huge sizes, compressed", 1, 30000, 20000, 0}, {"huge sizes, raw", 0, 30000, 20000, 0},
        {"one column more", 1, W + 1, H, 0},           {"one row more, raw", 0, W, H + 1, 0},
        {"no data files", 1, W, H, 1},                 {"a grown picture file", 0, W, H, 2},
    };
    auto stored = makeSeries();
    for (const auto &c : cases) {
        MP_UI_SetBufferCompressionMode(c.mode);
        save(*stored);
        // The sizes are set to values the saved files do not match. For example, 30000 × 20000 × 6
        // = 3.6 GB for a raw picture, against a file written for 37 × 23.
        setKeys({{"ExposureSeries/Width", c.width}, {"ExposureSeries/Height", c.height}});
        if (c.damage == 1) {
            QFile::remove(pictureFile());
            QFile::remove(weightFile());
        } else if (c.damage == 2) {
            QFile file(pictureFile());
            ASSERT_TRUE(file.open(QIODevice::Append));
            file.write("x", 1);
        }
        m_Reporter.clear();
        // Seed 5 gives this series different pixels from the stored one, so any overwrite by the
        // load would show.
        auto series = makeSeries(5);
        const CExposure *picture = series->m_vecExposures[0];
        const std::vector<uint16_t> before = pixels(*picture);
        int requests = 0;
        CModelMemory::SetFailureSeam([&requests](size_t) {
            ++requests;
            return true;
        });
        {
            // Where the allocation watch works, peak memory during the load must stay below 1 MiB.
            const testsupport::CAllocationWatch watch;
            load(*series);
            if (testsupport::CAllocationWatch::Available())
                EXPECT_LT(watch.Peak(), uint64_t(1) << 20) << c.what;
        }
        CModelMemory::SetFailureSeam({});
        EXPECT_EQ(requests, 0) << c.what;
        // The same picture object, its pixels and the width W must all survive the refusal, with
        // exactly one read error reported.
        ASSERT_EQ(series->GetCount(), 1) << c.what;
        EXPECT_EQ(series->m_vecExposures[0], picture) << c.what;
        EXPECT_EQ(pixels(*picture), before) << c.what;
        EXPECT_EQ(series->m_iWidth, W) << c.what;
        EXPECT_EQ(countReported(READ_ERROR), 1) << c.what;
        EXPECT_FALSE(reported(LOADED)) << c.what;
    }
}

TEST_F(SeriesProject, NoMemoryForThePictureLoadsNothing)
{
    auto stored = makeSeries();
    save(*stored);
    CExposureSeries series(false);
    // Only the request for 37 × 23 × 6 = 5106 bytes fails, which is the full-size picture buffer.
    CModelMemory::SetFailureSeam([](size_t bytes) { return bytes == size_t(W) * H * 6; });
    load(series);
    CModelMemory::SetFailureSeam({});
    EXPECT_EQ(series.GetCount(), 0);
    EXPECT_TRUE(reported(NOT_LOADED));
    EXPECT_FALSE(reported(LOADED));
}

// Flags that would decode the stored picture into garbage: the open
// document stays as it was.
TEST_F(SeriesProject, AnIncompatibleSaveModeIsRefused)
{
    auto stored = makeSeries();
    save(*stored);
    // The stored project was saved under START_SAVE_MODE. Each of these modes is supplied only
    // when loading.
    for (int mode : {7, -1, 16, 0x7fffffff}) {
        m_Hooks.m_iMode = mode;
        m_Reporter.clear();
        auto series = makeSeries(5);
        CExposure *picture = series->m_vecExposures[0];
        const std::vector<uint16_t> before = pixels(*picture);
        load(*series);
        ASSERT_EQ(series->GetCount(), 1) << mode;
        EXPECT_EQ(series->m_vecExposures[0], picture) << mode;
        EXPECT_EQ(pixels(*picture), before) << mode;
        EXPECT_TRUE(reported(INCOMPATIBLE)) << mode;
        EXPECT_FALSE(reported(LOADED)) << mode;
        EXPECT_FALSE(CExposureSeries::IsCompatibleSaveMode(mode));
    }
}

TEST_F(SeriesProject, MissingOrCutDataFilesAreReported)
{
    auto stored = makeSeries();
    for (int damage = 0; damage < 3; ++damage) {
        // The project is saved afresh each round. Round 0 then removes the picture file, round 1
        // cuts it in half and round 2 cuts the weight file to 10 bytes.
        save(*stored);
        if (damage == 0)
            QFile::remove(pictureFile());
        else if (damage == 1)
            QFile(pictureFile()).resize(QFile(pictureFile()).size() / 2);
        else
            QFile(weightFile()).resize(10);
        m_Reporter.clear();
        CExposureSeries loaded(false);
        load(loaded);
        // The exposure read from the keys stays in the series, but the read error replaces the
        // loaded message.
        EXPECT_EQ(loaded.GetCount(), 1) << damage;
        EXPECT_EQ(countReported(READ_ERROR), 1) << damage;
        EXPECT_FALSE(reported(LOADED)) << damage;
    }
}

TEST_F(SeriesProject, AWriteProtectedFolderKeepsTheOldFiles)
{
    auto series = makeSeries();
    save(*series);
    const QByteArray picture = fileBytes(pictureFile());
    const QByteArray weights = fileBytes(weightFile());
    // The map and the first picture value are changed in memory, so any write that got through
    // would alter the stored files.
    std::memset(series->m_vecExposures[0]->m_psManualWeightMap, 0, W * H * 2);
    series->m_vecExposures[0]->m_pusBuffer[0] ^= 0xFFFF;

    // The owner may still read and enter the folder but may no longer write into it.
    ASSERT_TRUE(QFile::setPermissions(folder(), QFile::ReadOwner | QFile::ExeOwner));
    // The permission bypass is turned off so the folder's permissions apply to this process. It is
    // turned back on right after the save.
    ASSERT_TRUE(testsupport::setPermissionBypass(false));
    m_Reporter.clear();
    EXPECT_FALSE(save(*series));
    testsupport::setPermissionBypass(true);

    EXPECT_EQ(countReported(WRITE_ERROR), 1);
    EXPECT_FALSE(reported(SAVED));
    EXPECT_EQ(fileBytes(pictureFile()), picture);
    EXPECT_EQ(fileBytes(weightFile()), weights);
}

// A write cut short (as on a full disk) keeps the project saved before.
TEST_F(SeriesProject, AFailedWriteKeepsTheOldFiles)
{
    // In raw mode the picture file is 5106 bytes, so the 1000-byte limit below cuts the write
    // short.
    MP_UI_SetBufferCompressionMode(0);
    auto series = makeSeries();
    save(*series);
    const QByteArray picture = fileBytes(pictureFile());
    series->m_vecExposures[0]->m_pusBuffer[0] ^= 0xFFFF;

    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // SIGXFSZ is ignored, so the cut write returns an error instead of ending the process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = previous;
    limited.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    m_Reporter.clear();
    EXPECT_FALSE(save(*series));
    // The limit and the handler are restored before the checks run.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(countReported(WRITE_ERROR), 1);
    EXPECT_FALSE(reported(SAVED));
    // The picture file saved before the failed write must be unchanged.
    EXPECT_EQ(fileBytes(pictureFile()), picture);
}

} // namespace test_seriesproject
