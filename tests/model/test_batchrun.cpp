// The batch run: result names that never take an existing file, the counted
// messages with their time estimate, the newest-first order, unchecked and
// unloadable series, cancel, and a target that cannot be written.

#include "model/batchrun.h"

#include "tests/model/test_model_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

using namespace modeltest;
using namespace testsupport;

namespace {

// Series of one small picture each; CalculateResult advances the test clock
// by the series' duration.
class FakeSeries : public IBatchRunSeries
{
public:
    // Every series starts checked and loadable, and all of them return the pixels of one shared 37
    // × 23 gradient picture, so each result file is small.
    explicit FakeSeries(int count) : m_bChecked(count, true), m_bLoads(count, true), m_Picture(makeGradientPicture(37, 23)) {}

    int SeriesCount() const override { return static_cast<int>(m_bChecked.size()); }
    bool IsChecked(int i) const override { return m_bChecked[i]; }
    QString Title(int i) const override { return QStringLiteral("S%1_JPG").arg(i); }
    // The index is recorded and the clock advanced before the hook runs and before the load check.
    // A series that fails to load therefore still costs m_dSeriesMs and can still set cancel. On
    // failure nullptr is returned and width, height and master are left untouched. On success the
    // pointer refers to m_Picture's own pixel buffer.
    uint16_t *CalculateResult(int i, int &width, int &height, QString &master) override
    {
        m_Computed.push_back(i);
        // Unloadable series also advance the clock. In the unchecked test only series 2 and 0 are
        // computed. Series 2 fails after 45000 ms, so at 1/2 the estimate is 45000 / 1 × 1 = 45
        // seconds.
        m_dClock += m_dSeriesMs;
        if (m_OnCompute)
            m_OnCompute(i);
        if (!m_bLoads[i])
            return nullptr;
        width = m_Picture.width;
        height = m_Picture.height;
        master.clear();
        return m_Picture.pixels.data();
    }
    void SeriesHandled(int i) override { m_Handled.push_back(i); }

    std::vector<bool> m_bChecked;
    std::vector<bool> m_bLoads;
    Picture m_Picture;
    std::vector<int> m_Computed;
    std::vector<int> m_Handled;
    std::function<void(int)> m_OnCompute;
    // The clock starts at 1000 ms, not zero, so the tests measure differences from a start value
    // taken before the run.
    double m_dClock = 1000.0;
    double m_dSeriesMs = 45000.0;
};

class BatchRun : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // The batch run reads elapsed time only through this clock, so the estimates depend on
        // m_dClock alone. TearDown installs an empty function again so that no later test sees
        // this fixture's clock.
        CBatchRun::SetClock([this] { return m_Series.m_dClock; });
    }
    void TearDown() override
    {
        CBatchRun::SetClock({});
        ModelTest::TearDown();
    }
    // Keeps only reporter texts that start with "11/". In the run's texts "11/0" carries a save
    // message, "11/1" a count and "11/2" an error. rfind with position 0 is a prefix test.
    std::vector<std::string> RunTexts()
    {
        std::vector<std::string> texts;
        for (const std::string &t : m_Reporter.texts()) {
            if (t.rfind("11/", 0) == 0)
                texts.push_back(t);
        }
        return texts;
    }
    // Only plain files, sorted by name, so the expected lists below are in alphabetical order.
    QStringList Files() const { return QDir(m_Dir.path()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir m_Dir;
    FakeSeries m_Series{5};
    std::atomic<bool> m_bCancel{false};
};

} // namespace

// Each call must see the file created by the one before it; otherwise it would return the same
// free name again. The plain title comes first, then _0, _1 and so on.
TEST(BatchRunNames, CollisionFreeResultNames)
{
    QTemporaryDir dir;
    const QString title = QStringLiteral("IMG_0815_JPG");
    const QString expected[] = {QStringLiteral("IMG_0815_JPG.jpg"), QStringLiteral("IMG_0815_JPG_0.jpg"),
                                QStringLiteral("IMG_0815_JPG_1.jpg")};
    for (const QString &name : expected) {
        const QString path = CBatchRun::ResultPath(dir.path(), title, QStringLiteral(".jpg"));
        EXPECT_EQ(path, dir.path() + QLatin1Char('/') + name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A dangling link takes its name too: nothing is written through it.
    ASSERT_TRUE(QFile::link(dir.path() + QStringLiteral("/gone"), dir.path() + QStringLiteral("/IMG_0815_JPG_2.jpg")));
    // The link points to nothing, yet its name is taken. _2 is skipped and _3 is returned.
    EXPECT_EQ(CBatchRun::ResultPath(dir.path(), title, QStringLiteral(".jpg")),
              dir.path() + QStringLiteral("/IMG_0815_JPG_3.jpg"));
}

TEST(BatchRunNames, TheEstimateText)
{
    // Remaining time is elapsed / done × (total − done), truncated to whole seconds. For 2 of 5
    // after 90000 ms this gives 45000 × 3 = 135000 ms, which is 2 Minuten 15 Sekunden. For 1 of 3
    // after 1000 ms it gives 2000 ms. A zero seconds part is left out but keeps its trailing
    // space. Under one second left, none done or all done gives the count alone.
    const struct
    {
        int done, total;
        double elapsedMs;
        const char *text;
    } cases[] = {
        {2, 5, 90000.0, "2/5 abgeschlossen - geschätze Restzeit: 2 Minuten 15 Sekunden"},
        {1, 2, 61000.0, "1/2 abgeschlossen - geschätze Restzeit: 1 Minute 1 Sekunde"},
        {1, 2, 60000.0, "1/2 abgeschlossen - geschätze Restzeit: 1 Minute "},
        {1, 2, 59999.0, "1/2 abgeschlossen - geschätze Restzeit: 59 Sekunden"},
        {1, 3, 1000.0, "1/3 abgeschlossen - geschätze Restzeit: 2 Sekunden"},
        {1, 2, 999.0, "1/2 abgeschlossen"},
        {5, 5, 90000.0, "5/5 abgeschlossen"},
        {0, 5, 0.0, "0/5 abgeschlossen"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CBatchRun::ProgressText(c.done, c.total, c.elapsedMs).toStdString(), c.text);
}

// The run goes from the highest index down to 0. Each computed series costs 45000 ms on the fake
// clock.
TEST_F(BatchRun, NewestFirstWithCountedMessagesAndTheEstimate)
{
    const double start = m_Series.m_dClock;
    CBatchRun::Run(m_Series, m_Dir.path(), QStringLiteral(".tiff"), m_bCancel);
    EXPECT_EQ(m_Series.m_Computed, (std::vector<int>{4, 3, 2, 1, 0}));
    EXPECT_EQ(m_Series.m_Handled, (std::vector<int>{4, 3, 2, 1, 0}));
    EXPECT_EQ(m_Series.m_dClock - start, 5 * 45000.0);
    const std::vector<std::string> texts = RunTexts();
    // Five series give two texts each: a save message and then a count.
    ASSERT_EQ(texts.size(), 10u);
    EXPECT_EQ(texts[0], "11/0 Speichere S4_JPG.tiff");
    // After S4 and S3 the clock is 90000 ms past the start: 2/5 done, 3 remaining at 45000 ms
    // each.
    EXPECT_EQ(texts[3], "11/1 2/5 abgeschlossen - geschätze Restzeit: 2 Minuten 15 Sekunden");
    // The last count has nothing left to estimate, so it carries no time.
    EXPECT_EQ(texts[9], "11/1 5/5 abgeschlossen");
    EXPECT_EQ(Files(), (QStringList{"S0_JPG.tiff", "S1_JPG.tiff", "S2_JPG.tiff", "S3_JPG.tiff", "S4_JPG.tiff"}));
    // The bar moves over every series: 1 - i / 5 after series i.
    std::vector<float> progress;
    for (const auto &e : m_Reporter.events()) {
        if (e.kind == "progress" && e.category == 11)
            progress.push_back(e.progress);
    }
    ASSERT_EQ(progress.size(), 5u);
    for (int k = 0; k < 5; ++k)
        EXPECT_FLOAT_EQ(progress[k], 0.2f * static_cast<float>(k + 1));
    // The test expects this count to reach 5 after five series.
    EXPECT_EQ(MP_UI_GetAnimCount(), 5.0f);
}

TEST_F(BatchRun, UncheckedAndUnloadableSeries)
{
    // Series 0 and 2 are checked. Series 2 fails to load, so only S0 is saved.
    m_Series.m_bChecked = {true, false, true, false, false};
    m_Series.m_bLoads = {true, true, false, true, true};
    CBatchRun::Run(m_Series, m_Dir.path(), QStringLiteral(".jpg"), m_bCancel);
    // Only the checked ones are computed; every series is passed.
    EXPECT_EQ(m_Series.m_Computed, (std::vector<int>{2, 0}));
    // SeriesHandled is called for unchecked series too, in the same newest-first order.
    EXPECT_EQ(m_Series.m_Handled, (std::vector<int>{4, 3, 2, 1, 0}));
    // The one that did not load still counts as done.
    EXPECT_EQ(RunTexts(), (std::vector<std::string>{"11/1 1/2 abgeschlossen - geschätze Restzeit: 45 Sekunden",
                                                    "11/0 Speichere S0_JPG.jpg", "11/1 2/2 abgeschlossen"}));
    EXPECT_EQ(Files(), (QStringList{"S0_JPG.jpg"}));
}

TEST_F(BatchRun, CancelDuringTheThirdOfFiveFinishesItAndStops)
{
    // The cancel flag is set while series 2 is being computed. That series is still saved and
    // handled, and the loop stops before series 1.
    m_Series.m_OnCompute = [this](int i) {
        if (i == 2)
            m_bCancel.store(true);
    };
    CBatchRun::Run(m_Series, m_Dir.path(), QStringLiteral(".jpg"), m_bCancel);
    EXPECT_EQ(m_Series.m_Computed, (std::vector<int>{4, 3, 2}));
    EXPECT_EQ(m_Series.m_Handled, (std::vector<int>{4, 3, 2}));
    EXPECT_EQ(Files(), (QStringList{"S2_JPG.jpg", "S3_JPG.jpg", "S4_JPG.jpg"}));
    // A run cancelled before it began computes nothing.
    FakeSeries other(2);
    CBatchRun::Run(other, m_Dir.path(), QStringLiteral(".jpg"), m_bCancel);
    EXPECT_TRUE(other.m_Computed.empty());
    EXPECT_TRUE(other.m_Handled.empty());
}

TEST_F(BatchRun, ExistingResultsAreKeptAndAReadOnlyTargetReportsEachSeries)
{
    // A file already holds S4's plain name and the content "keep". The run must pick S4_JPG_0.jpg
    // instead of overwriting it.
    QFile existing(m_Dir.path() + QStringLiteral("/S4_JPG.jpg"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep");
    existing.close();
    FakeSeries two(5);
    two.m_bChecked = {false, false, false, true, true};
    CBatchRun::Run(two, m_Dir.path(), QStringLiteral(".jpg"), m_bCancel);
    EXPECT_EQ(Files(), (QStringList{"S3_JPG.jpg", "S4_JPG.jpg", "S4_JPG_0.jpg"}));
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), QByteArray("keep"));

    const QString locked = m_Dir.path() + QStringLiteral("/locked");
    ASSERT_TRUE(QDir().mkpath(locked));
    // 0500 leaves the owner read and execute only, so no result file can be created in the folder.
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0500), 0);
    // The permission bypass is switched off for this run only. Its earlier value is put back right
    // after.
    const bool bypass = setPermissionBypass(false);
    // Clearing the reporter keeps the first run's texts out of RunTexts below.
    m_Reporter.clear();
    CBatchRun::Run(two, locked, QStringLiteral(".jpg"), m_bCancel);
    setPermissionBypass(bypass);
    ::chmod(QFile::encodeName(locked).constData(), 0700);
    std::vector<std::string> errors;
    for (const std::string &t : RunTexts()) {
        if (t.rfind("11/2 ", 0) == 0)
            errors.push_back(t);
    }
    // One error per checked series, newest first: S4, then S3.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("S4_JPG.jpg"), std::string::npos);
    EXPECT_NE(errors[1].find("S3_JPG.jpg"), std::string::npos);
    EXPECT_TRUE(QDir(locked).entryList(QDir::Files).isEmpty());
    // The count goes on as before.
    EXPECT_EQ(RunTexts().back(), "11/1 2/2 abgeschlossen");
}

TEST(BatchRunResort, ASourceIsDeletedOnlyAfterItsCopySucceeded)
{
    QTemporaryDir dir;
    const QString source = dir.path() + QStringLiteral("/quelle");
    const QString target = dir.path() + QStringLiteral("/ziel");
    ASSERT_TRUE(QDir().mkpath(source));
    // The target's series folder exists beforehand and already holds an IMG_2.JPG. The copy of
    // IMG_2 is expected to fail there, so its source must stay.
    ASSERT_TRUE(QDir().mkpath(target + QStringLiteral("/IMG_1_JPG")));
    // ASSERT_TRUE works inside this lambda because it returns void. On failure it leaves only the
    // lambda, not the test.
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(source + QStringLiteral("/IMG_1.JPG"), "first");
    write(source + QStringLiteral("/IMG_2.JPG"), "second");
    write(target + QStringLiteral("/IMG_1_JPG/IMG_2.JPG"), "there before");
    // The third source does not exist; its failed copy must not affect the other two.
    CBatchRun::ResortSeries(target, QStringLiteral("IMG_1_JPG"),
                            {source + QStringLiteral("/IMG_1.JPG"), source + QStringLiteral("/IMG_2.JPG"),
                             source + QStringLiteral("/gone.JPG")});
    // Moved; kept where its copy failed; the file there before unchanged.
    EXPECT_EQ(QDir(source).entryList(QDir::Files), (QStringList{"IMG_2.JPG"}));
    QFile moved(target + QStringLiteral("/IMG_1_JPG/IMG_1.JPG"));
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), QByteArray("first"));
    QFile before(target + QStringLiteral("/IMG_1_JPG/IMG_2.JPG"));
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    EXPECT_EQ(before.readAll(), QByteArray("there before"));
}
