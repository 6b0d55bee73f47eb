// Project saves under temporary names: a commit replaces the project file
// and data folder together, a failed save leaves the old project whole, and
// a save killed at any moment leaves the old or the new project, which
// opens.

#include "model/exposureseries.h"
#include "model/projectsave.h"

#include "tests/model/test_model_support.h"
#include "tests/support/fulldisk.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace test_projectsave {

using modeltest::ModelTest;

namespace {

constexpr int W = 37;
constexpr int H = 23;

// Data files stored as they are, so a loaded picture equals the saved one.
class PlainSaveHooks : public CDefaultDocumentHooks
{
public:
    int GetSaveMode() const override { return 0; }
};

// Whether the child holding the other end of the pipe ends (and so closes
// it) within the time.
bool endsWithin(int pipeEnd, std::chrono::microseconds time)
{
    pollfd watched{pipeEnd, POLLIN, 0};
    const timespec timeout{time_t(time.count() / 1000000), long(time.count() % 1000000) * 1000};
    return ppoll(&watched, 1, &timeout, nullptr) > 0;
}

class ProjectSave : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        MP_UI_SetBufferCompressionMode(1);
        IDocumentHooks::SetCurrent(&m_Hooks);
    }
    void TearDown() override
    {
        IDocumentHooks::SetCurrent(nullptr);
        ModelTest::TearDown();
    }

    QString project() const { return m_strFolder + "/p.varneloProject"; }
    QString data() const { return m_strFolder + "/p.varnelodata"; }

    // A series of one picture of noise from the seed, its manual map too.
    static std::unique_ptr<CExposureSeries> makeSeries(uint32_t seed)
    {
        auto series = std::make_unique<CExposureSeries>(false);
        auto e = modeltest::makeExposure(W, H, 19, 12);
        const testsupport::Picture noise = testsupport::makeNoisePicture(W, H, seed);
        std::memcpy(e->m_pusBuffer, noise.data(), noise.pixels.size() * sizeof(uint16_t));
        for (int i = 0; i < W * H; ++i)
            e->m_psManualWeightMap[i] = static_cast<int16_t>((i * 31 + int(seed)) % 20001 - 10000);
        e->m_bMaster = true;
        e->m_fAverageLuminance = 0.5f;
        CExposure *picture = e.release();
        series->AddExposure(picture);
        series->m_pMaster = picture;
        return series;
    }
    // A whole save, as the main window makes it: the keys and the
    // participant's files under temporary names, then the commit.
    bool saveProject(const CExposureSeries &series) const
    {
        CProjectSave save(project(), data());
        if (!save.Begin())
            return false;
        bool bWritten = false;
        {
            QSettings settings(save.ProjectFile(), QSettings::IniFormat);
            settings.setValue("Version", 200);
            bWritten = series.SaveProject(settings, save.Folder());
            settings.sync();
            bWritten = bWritten && settings.status() == QSettings::NoError;
        }
        return bWritten && save.Commit();
    }
    // The project opened as the main window opens it; the picture and its
    // manual map, or nothing when it does not open whole.
    std::vector<int16_t> openedPicture() const
    {
        CProjectSave::Recover(project(), data());
        QSettings settings(project(), QSettings::IniFormat);
        if (settings.value("Version").toInt() != 200 || !QFileInfo(data()).isDir())
            return {};
        CExposureSeries series(false);
        series.LoadProject(settings, data());
        if (series.GetCount() != 1)
            return {};
        return pictureOf(series);
    }
    static std::vector<int16_t> pictureOf(const CExposureSeries &series)
    {
        const CExposure &e = *series.m_vecExposures[0];
        std::vector<int16_t> out(reinterpret_cast<const int16_t *>(e.m_pusBuffer),
                                 reinterpret_cast<const int16_t *>(e.m_pusBuffer) + W * H * 3);
        out.insert(out.end(), e.m_psManualWeightMap, e.m_psManualWeightMap + W * H);
        return out;
    }
    bool loadedWhole() const
    {
        const std::vector<std::string> texts = m_Reporter.texts();
        return std::find(texts.begin(), texts.end(), "10/0 Projekt geladen") != texts.end();
    }
    QStringList entries() const
    {
        return QDir(m_strFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    static QByteArray bytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The entry itself, a link not followed.
    static struct stat entryOf(const QString &path)
    {
        struct stat info = {};
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
            info.st_ino = 0;
        return info;
    }

    QTemporaryDir m_Dir;
    // Where the project lies.
    QString m_strFolder = m_Dir.path();
    PlainSaveHooks m_Hooks;
};

} // namespace

TEST_F(ProjectSave, ACommitReplacesTheProjectFileAndDataFolderTogether)
{
    auto first = makeSeries(1);
    auto second = makeSeries(2);
    ASSERT_TRUE(saveProject(*first));
    EXPECT_EQ(openedPicture(), pictureOf(*first));
    // A file in the data folder that no participant writes stays.
    ASSERT_TRUE(QFile::copy(data() + "/MWMap0000.dat", data() + "/extra.dat"));
    const QByteArray extra = bytes(data() + "/extra.dat");

    ASSERT_TRUE(saveProject(*second));
    EXPECT_EQ(openedPicture(), pictureOf(*second));
    EXPECT_TRUE(loadedWhole());
    EXPECT_EQ(bytes(data() + "/extra.dat"), extra);
    EXPECT_EQ(entries(), QStringList({"p.varneloProject", "p.varnelodata"}));
    EXPECT_EQ(QDir(data()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({"CMap0000.dat", "MWMap0000.dat", "extra.dat"}));
}

// A full disk in the middle of the save (or a save abandoned for any other
// reason): the old project file and data files keep every byte, and nothing
// of the new one is left.
TEST_F(ProjectSave, AFailedSaveLeavesTheOldProjectWhole)
{
    testsupport::CFullDisk disk;
    m_strFolder = disk.Folder();
    auto first = makeSeries(1);
    auto second = makeSeries(2);
    ASSERT_TRUE(saveProject(*first));
    const QByteArray file = bytes(project());
    const QByteArray picture = bytes(data() + "/CMap0000.dat");
    const QByteArray weights = bytes(data() + "/MWMap0000.dat");
    for (const qint64 room : {qint64(0), qint64(weights.size() + 10)}) {
        disk.Leave(room);
        EXPECT_FALSE(saveProject(*second)) << room;
        disk.Unlimited();
        EXPECT_EQ(bytes(project()), file) << room;
        EXPECT_EQ(bytes(data() + "/CMap0000.dat"), picture) << room;
        EXPECT_EQ(bytes(data() + "/MWMap0000.dat"), weights) << room;
        EXPECT_EQ(entries(), QStringList({"p.varneloProject", "p.varnelodata"})) << room;
    }
    {
        CProjectSave abandoned(project(), data());
        ASSERT_TRUE(abandoned.Begin());
        QSettings(abandoned.ProjectFile(), QSettings::IniFormat).setValue("Version", 100);
    }
    EXPECT_EQ(bytes(project()), file);
    EXPECT_EQ(entries(), QStringList({"p.varneloProject", "p.varnelodata"}));
    EXPECT_EQ(openedPicture(), pictureOf(*first));
}

// A commit called without the new project file in the staging folder (or
// without the staging folder) refuses: the old project file and data folder
// stay whole, whatever the participants had already written.
TEST_F(ProjectSave, ACommitWithoutItsPendingProjectRefusesAndLeavesTheOldProjectWhole)
{
    auto first = makeSeries(1);
    ASSERT_TRUE(saveProject(*first));
    const QByteArray file = bytes(project());
    const QByteArray picture = bytes(data() + "/CMap0000.dat");
    const QByteArray weights = bytes(data() + "/MWMap0000.dat");
    // A participant's new picture file, in place of the linked old one.
    const auto writeNewPicture = [](const CProjectSave &save) {
        const QString path = save.Folder() + "/CMap0000.dat";
        QFile::remove(path);
        QFile out(path);
        return out.open(QIODevice::WriteOnly) && out.write("new picture") == 11;
    };
    const auto writePendingProject = [](const CProjectSave &save) {
        QSettings settings(save.ProjectFile(), QSettings::IniFormat);
        settings.setValue("Version", 100);
        settings.sync();
        return settings.status() == QSettings::NoError;
    };
    const struct
    {
        const char *state;
        std::function<bool(CProjectSave &)> prepare;
    } cases[] = {
        {"never begun", [](CProjectSave &) { return true; }},
        {"no project file", [&](CProjectSave &save) { return save.Begin() && writeNewPicture(save); }},
        {"a folder in the project file's place",
         [&](CProjectSave &save) {
             return save.Begin() && writeNewPicture(save) && QDir().mkdir(save.ProjectFile());
         }},
        {"no staging folder",
         [&](CProjectSave &save) {
             return save.Begin() && writeNewPicture(save) && writePendingProject(save)
                    && QDir(save.Folder()).removeRecursively();
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.state);
        {
            CProjectSave save(project(), data());
            ASSERT_TRUE(c.prepare(save));
            EXPECT_FALSE(save.Commit());
            EXPECT_EQ(bytes(project()), file);
            EXPECT_EQ(bytes(data() + "/CMap0000.dat"), picture);
        }
        EXPECT_EQ(bytes(project()), file);
        EXPECT_EQ(bytes(data() + "/CMap0000.dat"), picture);
        EXPECT_EQ(bytes(data() + "/MWMap0000.dat"), weights);
        EXPECT_EQ(entries(), QStringList({"p.varneloProject", "p.varnelodata"}));
        EXPECT_EQ(openedPicture(), pictureOf(*first));
    }
}

// A child process saves over the project and is killed at random moments of
// its save: every time the project opens, whole, as the old or the new one.
TEST_F(ProjectSave, AKilledSaveLeavesTheOldOrTheNewProject)
{
    const std::unique_ptr<CExposureSeries> series[2] = {makeSeries(1), makeSeries(2)};
    const std::vector<int16_t> pictures[2] = {pictureOf(*series[0]), pictureOf(*series[1])};
    ASSERT_TRUE(saveProject(*series[0]));

    // One save of series[which] in a child process, killed after the delay
    // from its start unless it ended before (none: left to finish). True
    // when the save finished.
    const auto saveInChild = [&](int which, const std::chrono::microseconds *delay) {
        // The child holds the pipe's writing end until it ends.
        int ready[2];
        EXPECT_EQ(pipe2(ready, O_CLOEXEC), 0);
        const pid_t child = fork();
        if (child == 0) {
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            char byte = 1;
            (void)!write(ready[1], &byte, 1);
            _exit(saveProject(*series[which]) ? 0 : 1);
        }
        close(ready[1]);
        char byte = 0;
        (void)!read(ready[0], &byte, 1);
        if (delay && !endsWithin(ready[0], *delay))
            kill(child, SIGKILL);
        close(ready[0]);
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };

    // How long a save takes in a child: the first spread of the kills.
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(saveInChild(1, nullptr));
    const long timed = std::max(long(timer.nsecsElapsed() / 1000), 1L);
    ASSERT_EQ(openedPicture(), pictures[1]);

    // The saves of a busy machine run slower or faster than the one timed,
    // so the spread follows them: a kill before the commit widens it, one
    // after it (or a finished save) narrows it, and about half the kills fall
    // on each side. Until both sides have one, the rounds go on.
    std::mt19937 random(41);
    long span = timed;
    int onDisk = 1;
    int found[2] = {0, 0};
    constexpr int ROUNDS = 60;
    constexpr int MOST_ROUNDS = 200;
    for (int round = 0; round < MOST_ROUNDS && (round < ROUNDS || !found[0] || !found[1]); ++round) {
        const int next = 1 - onDisk;
        const std::chrono::microseconds delay(std::uniform_int_distribution<long>(0, span)(random));
        const bool bFinished = saveInChild(next, &delay);
        m_Reporter.clear();
        const std::vector<int16_t> opened = openedPicture();
        ASSERT_TRUE(opened == pictures[0] || opened == pictures[1]) << "round " << round;
        EXPECT_TRUE(loadedWhole()) << "round " << round;
        onDisk = opened == pictures[0] ? 0 : 1;
        const bool bNew = onDisk == next;
        span = bNew ? std::max(span * 4 / 5, 1L) : std::min(span * 5 / 4 + 1, timed * 1000);
        ++found[bNew ? 1 : 0];
        if (bFinished)
            EXPECT_EQ(onDisk, next) << "round " << round;
        EXPECT_EQ(entries(), QStringList({"p.varneloProject", "p.varnelodata"})) << "round " << round;
    }
    // The kills fell before and after the commit.
    EXPECT_GT(found[0], 0) << "spread " << span << " us, first save " << timed << " us";
    EXPECT_GT(found[1], 0) << "spread " << span << " us, first save " << timed << " us";
}

// A project whose own file and maps are links to files elsewhere (one link
// relative, the others absolute), with a pipe, a link to a folder and an
// undo folder holding a link beside them: the save replaces each link as a
// name, takes only regular files and real folders into the new data folder
// and names what it left out; nothing outside the project changes.
TEST_F(ProjectSave, ASaveReplacesLinksAsNamesAndTakesOnlyFilesAndFolders)
{
    auto first = makeSeries(1);
    auto second = makeSeries(2);
    ASSERT_TRUE(saveProject(*first));
    const QString outside = m_strFolder + "/outside";
    ASSERT_TRUE(QDir().mkdir(outside));
    const auto moveOut = [&](const QString &path, const QString &linkText) {
        const QString moved = outside + '/' + QFileInfo(path).fileName();
        ASSERT_TRUE(QFile::rename(path, moved));
        ASSERT_TRUE(QFile::link(linkText.isEmpty() ? moved : linkText, path));
    };
    moveOut(project(), QString());
    moveOut(data() + "/CMap0000.dat", "../outside/CMap0000.dat");
    moveOut(data() + "/MWMap0000.dat", QString());
    ASSERT_TRUE(QFile::copy(outside + "/MWMap0000.dat", outside + "/datetime.ini"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(data() + "/notes.pipe").constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(outside, data() + "/elsewhere"));
    ASSERT_TRUE(QDir().mkdir(data() + "/temp0"));
    ASSERT_TRUE(QFile::copy(outside + "/datetime.ini", data() + "/temp0/undo.dat"));
    ASSERT_TRUE(QFile::link(outside + "/datetime.ini", data() + "/temp0/datetime.ini"));
    const QByteArray undoThumbnail = bytes(data() + "/temp0/undo.dat");
    const QStringList outsideNames = QDir(outside).entryList(QDir::Files, QDir::Name);
    std::vector<std::pair<QByteArray, ino_t>> outsideFiles;
    for (const QString &name : outsideNames)
        outsideFiles.emplace_back(bytes(outside + '/' + name), entryOf(outside + '/' + name).st_ino);
    // It opens through its links.
    ASSERT_EQ(openedPicture(), pictureOf(*first));

    testsupport::LogCapture log;
    ASSERT_TRUE(saveProject(*second));

    EXPECT_EQ(QDir(outside).entryList(QDir::Files, QDir::Name), outsideNames);
    for (size_t i = 0; i < outsideFiles.size(); ++i) {
        SCOPED_TRACE(outsideNames[int(i)].toStdString());
        const QString path = outside + '/' + outsideNames[int(i)];
        EXPECT_TRUE(bytes(path) == outsideFiles[i].first);
        EXPECT_EQ(entryOf(path).st_ino, outsideFiles[i].second);
    }
    for (const QString &path : {project(), data() + "/CMap0000.dat", data() + "/MWMap0000.dat"})
        EXPECT_TRUE(S_ISREG(entryOf(path).st_mode)) << path.toStdString();
    EXPECT_EQ(entries(), QStringList({"outside", "p.varneloProject", "p.varnelodata"}));
    const QDir::Filters every = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    EXPECT_EQ(QDir(data()).entryList(every, QDir::Name).join(' ').toStdString(), "CMap0000.dat MWMap0000.dat temp0");
    EXPECT_EQ(QDir(data() + "/temp0").entryList(every).join(' ').toStdString(), "undo.dat");
    EXPECT_TRUE(bytes(data() + "/temp0/undo.dat") == undoThumbnail);
    for (const QString &left : {data() + "/notes.pipe", data() + "/elsewhere", data() + "/temp0/datetime.ini"}) {
        const std::string why = ", which is no regular file or folder";
        EXPECT_TRUE(log.contains("Project save: left out " + left.toStdString() + why)) << log.text();
    }
    EXPECT_EQ(openedPicture(), pictureOf(*second));
}

// Another process changes the staging folder after the writes, just before
// the commit (the seam stands in for it): a link or a second name of
// another file at the pending project file's name, or a link in the staging
// folder's place. The save fails, nothing outside the project changes, and
// the project opens as before the save.
TEST_F(ProjectSave, AStagingFolderChangedBeforeTheCommitFailsTheSaveAndKeepsTheOldProject)
{
    auto first = makeSeries(1);
    auto second = makeSeries(2);
    ASSERT_TRUE(saveProject(*first));
    const QByteArray file = bytes(project());
    const QString outside = m_strFolder + "/outside";
    ASSERT_TRUE(QDir().mkdir(outside));
    const QString thesis = outside + "/thesis.txt";
    {
        QFile out(thesis);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("the user's own text");
    }
    const QByteArray thesisBytes = bytes(thesis);
    const ino_t thesisInode = entryOf(thesis).st_ino;
    const auto pendingOf = [](const QString &folder) { return folder + "/.varneloProject.pending"; };
    const struct
    {
        const char *change;
        std::function<void(const QString &folder)> make;
    } changes[] = {
        {"a link at the pending name",
         [&](const QString &folder) {
             ASSERT_TRUE(QFile::remove(pendingOf(folder)));
             ASSERT_TRUE(QFile::link(thesis, pendingOf(folder)));
         }},
        {"a second name of another file at the pending name",
         [&](const QString &folder) {
             ASSERT_TRUE(QFile::remove(pendingOf(folder)));
             ASSERT_EQ(::link(QFile::encodeName(thesis).constData(), QFile::encodeName(pendingOf(folder)).constData()),
                       0);
         }},
        {"a link in the staging folder's place",
         [&](const QString &folder) {
             ASSERT_TRUE(QFile::rename(folder, outside + "/staged"));
             ASSERT_TRUE(QFile::link(outside + "/staged", folder));
         }},
        {"another real folder in the staging folder's place, holding copies of its files",
         [&](const QString &folder) {
             ASSERT_TRUE(QFile::rename(folder, outside + "/staged"));
             ASSERT_TRUE(QDir().mkdir(folder));
             const QDir staged(outside + "/staged");
             for (const QString &name : staged.entryList(QDir::Files | QDir::Hidden))
                 ASSERT_TRUE(QFile::copy(staged.filePath(name), folder + '/' + name));
         }},
    };
    for (const auto &c : changes) {
        SCOPED_TRACE(c.change);
        bool changed = false;
        CProjectSave::SetStepSeam([&](CProjectSave::EStep step, const QString &folder) {
            if (step != CProjectSave::EStep::Committing)
                return;
            c.make(folder);
            changed = true;
        });
        testsupport::LogCapture log;
        EXPECT_FALSE(saveProject(*second));
        CProjectSave::SetStepSeam(nullptr);
        EXPECT_TRUE(changed);
        EXPECT_TRUE(log.contains("is not the project file this save wrote")) << log.text();
        EXPECT_EQ(bytes(project()), file);
        EXPECT_EQ(bytes(thesis), thesisBytes);
        EXPECT_EQ(entryOf(thesis).st_ino, thesisInode);
        EXPECT_TRUE(S_ISREG(entryOf(project()).st_mode));
        EXPECT_EQ(entries(), QStringList({"outside", "p.varneloProject", "p.varnelodata"}));
        EXPECT_EQ(openedPicture(), pictureOf(*first));
        QDir(outside + "/staged").removeRecursively();
    }
}

} // namespace test_projectsave
