// One rule for links across every writer of the program. A name the user
// chose, one in a folder of theirs, and the settings files of the user and
// family folders are written through a link to a regular file: the file it
// points to gets the new bytes and the link stays. Inside a project's
// folders a link is replaced as a name and the file it points to keeps its
// bytes and inode. A device at a link's end keeps its node, whatever writes.

#include "tests/gui/main/documenttest.h"

#include "app/startup.h"
#include "gui/base/hdrdialogseams.h"
#include "gui/postprocessing/hdrpresetgroupbox.h"
#include "gui/postprocessing/hdrpresetsdockwidget.h"
#include "model/batchrun.h"
#include "model/depthexport.h"
#include "model/motionjpegfilm.h"
#include "model/options.h"
#include "model/projectsave.h"
#include "model/webanimation.h"
#include "platform/paths.h"
#include "tests/support/owndevice.h"

#include <QScopeGuard>

#include <atomic>
#include <functional>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace test_writerlinks {

namespace {

// What a writer does with a link at its name.
enum class ERule
{
    // Written through to a regular file; a device at the link's end is
    // written in place (or a pipe no one reads refuses the write).
    WriteThrough,
    // Written through to a regular file; a link to anything else counts as
    // no settings file and is replaced as a name.
    SettingsFile,
    // Inside a project's folders: replaced as a name.
    ReplaceName,
    // Never written over: the result takes the next free name beside it.
    NextFreeName,
};

// The batch run's one series: a small picture of its own.
class COneSeries : public IBatchRunSeries
{
public:
    int SeriesCount() const override { return 1; }
    bool IsChecked(int) const override { return true; }
    QString Title(int) const override { return QStringLiteral("IMG_0815_JPG"); }
    uint16_t *CalculateResult(int, int &width, int &height, QString &master) override
    {
        width = m_Picture.width;
        height = m_Picture.height;
        master.clear();
        return m_Picture.pixels.data();
    }
    void SeriesHandled(int) override {}

    testsupport::Picture m_Picture = testsupport::makeGradientPicture(37, 23);
};

class WriterLinks : public DocumentTest
{
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        CDialogAnswerer answerer;
        W().loadImage(Png(QStringLiteral("scene.png")));
        ASSERT_NE(Series(), nullptr);
        // The result is saved from the HDR view, without the crop window.
        W().updateDockWidgets(HDRMainWindow::DW_HDR);
        // Folders of umlauts: paths reach the file system in its own encoding.
        QDir().mkpath(Path("gewählt"));
        QDir().mkpath(Path("außen"));
        QDir().mkpath(Path("Geräte"));
    }
    void TearDown() override
    {
        CProjectSave::SetStepSeam(nullptr);
        HDRDialogSeams::s_SaveFileName = nullptr;
        DocumentTest::TearDown();
    }

public:
    QString Path(const QString &name) const { return m_Dir.path() + QLatin1Char('/') + name; }
    static QByteArray Contents(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The result saved by hand to the name the dialog gives, the question
    // whether to replace what stands there answered "Ja".
    void SaveResultByHand(const QString &path)
    {
        HDRDialogSeams::s_SaveFileName = [path](QWidget *, const QString &, const QString &, const QString &,
                                                QString *) { return path; };
        CDialogAnswerer answerer([](QWidget *dialog) {
            if (!CDialogAnswerer::PressButton(dialog, QStringLiteral("Ja")))
                if (auto *box = qobject_cast<QDialog *>(dialog))
                    box->reject();
        });
        W().saveResultImage();
    }
    // The name of the first preset's copy in a project, that preset edited:
    // a save writes a copy of every edited preset.
    QString EditedPresetCopy()
    {
        CPostProcessing &preset = *W().m_pPresetsDockWidget->GetPresetGroupBox(0)->m_pPostProcessing;
        W().m_pPresetsDockWidget->GetPresetGroupBox(0)->m_pReloadButton->setEnabled(true);
        return QFileInfo(preset.m_strSettingsPath).fileName();
    }
    // The document saved as a project, with its undo level, while link is
    // put at the name inside the save's staging folder once it is made.
    void SaveProject(const QString &name, const std::function<void(const QString &)> &plant)
    {
        W().m_sProjectPath = Path(QStringLiteral("proj.varneloProject"));
        CProjectSave::SetStepSeam([&](CProjectSave::EStep step, const QString &folder) {
            if (step == CProjectSave::EStep::Begun)
                plant(folder + QLatin1Char('/') + name);
        });
        MP_UI_SetSaveTimeLineMode(1);
        CDialogAnswerer answerer;
        W().saveProjectFile();
        MP_UI_SetSaveTimeLineMode(0);
        CProjectSave::SetStepSeam(nullptr);
    }
};

struct SWriter
{
    const char *m_pszWhat;
    ERule m_eRule;
    // Where the writer writes (for a project's files: where the file ends up).
    std::function<QString(WriterLinks &)> m_Name;
    // Runs the writer as the program runs it; plant puts the link at its name
    // (at once, or where a project's save writes it).
    std::function<void(WriterLinks &, const QString &name, const std::function<void(const QString &)> &plant)>
        m_Write;
};

// Most writers take a name chosen beforehand: the link is there before they run.
std::function<void(WriterLinks &, const QString &, const std::function<void(const QString &)> &)>
PlantedFirst(std::function<void(WriterLinks &, const QString &)> write)
{
    return [write](WriterLinks &t, const QString &name, const std::function<void(const QString &)> &plant) {
        plant(name);
        write(t, name);
    };
}

// The pictures of a film: two files of any bytes, which the film holds as
// they are.
QStringList FilmFrames(const QString &folder)
{
    QStringList frames;
    for (const char *frame : {"0000.jpg", "0001.jpg"}) {
        QFile file(folder + QLatin1Char('/') + QLatin1String(frame));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(300, 'f'));
        frames << file.fileName();
    }
    return frames;
}

const SWriter WRITERS[] = {
    {"a result saved by hand", ERule::WriteThrough, [](WriterLinks &t) { return t.Path("gewählt/result.tif"); },
     PlantedFirst([](WriterLinks &t, const QString &name) { t.SaveResultByHand(name); })},
    {"a batch result", ERule::NextFreeName, [](WriterLinks &t) { return t.Path("gewählt/IMG_0815_JPG.jpg"); },
     PlantedFirst([](WriterLinks &t, const QString &) {
         COneSeries series;
         const std::atomic<bool> cancel{false};
         CBatchRun::Run(series, t.Path("gewählt"), QStringLiteral(".jpg"), cancel);
     })},
    {"a film", ERule::WriteThrough, [](WriterLinks &t) { return t.Path("gewählt/clip.mov"); },
     PlantedFirst([](WriterLinks &t, const QString &name) {
         motionjpegfilm::WriteFilm(name, FilmFrames(t.Path("außen")), 800, 600);
     })},
    {"a web animation's page", ERule::WriteThrough, [](WriterLinks &t) { return t.Path("gewählt/Web.html"); },
     PlantedFirst([](WriterLinks &, const QString &name) {
         webanimation::SWebPage page;
         page.m_strTitle = QStringLiteral("Herbst");
         webanimation::WriteWebPage(name, page);
     })},
    {"a VRML world", ERule::WriteThrough, [](WriterLinks &t) { return t.Path("gewählt/vrml.wrl"); },
     PlantedFirst([](WriterLinks &, const QString &name) {
         const testsupport::Picture grid = testsupport::makeGradientPicture(5, 5);
         depthexport::WriteVrmlFile(name, grid.pixels.data(), 5, 5, depthexport::SVrmlShape(),
                                    QStringLiteral("test"), {}, nullptr);
     })},
    {"the family file", ERule::SettingsFile, [](WriterLinks &) { return VersionIniPath(); },
     PlantedFirst([](WriterLinks &, const QString &) { WriteVersionIni(); })},
    {"a settings file of the user folder", ERule::SettingsFile,
     [](WriterLinks &) { return PL_UserDataFolder() + QStringLiteral("/language.ini"); },
     PlantedFirst([](WriterLinks &, const QString &) { COptions::getInstance()->SetLocale(QStringLiteral("en_GB")); })},
    {"a project's map", ERule::ReplaceName, [](WriterLinks &t) { return t.Path("proj.varnelodata/CMap0000.dat"); },
     [](WriterLinks &t, const QString &, const std::function<void(const QString &)> &plant) {
         t.SaveProject(QStringLiteral("CMap0000.dat"), plant);
     }},
    {"a project's timeline.ini", ERule::ReplaceName,
     [](WriterLinks &t) { return t.Path("proj.varnelodata/timeline.ini"); },
     [](WriterLinks &t, const QString &, const std::function<void(const QString &)> &plant) {
         t.SaveProject(QStringLiteral("timeline.ini"), plant);
     }},
    {"a project's file", ERule::ReplaceName, [](WriterLinks &t) { return t.Path("proj.varneloProject"); },
     [](WriterLinks &t, const QString &, const std::function<void(const QString &)> &plant) {
         t.SaveProject(QStringLiteral(".varneloProject.pending"), plant);
     }},
    {"a project's copy of an edited preset", ERule::ReplaceName,
     [](WriterLinks &t) { return t.Path("proj.varnelodata/") + t.EditedPresetCopy(); },
     [](WriterLinks &t, const QString &, const std::function<void(const QString &)> &plant) {
         t.SaveProject(t.EditedPresetCopy(), plant);
     }},
};

const char *const OLD = "[General]\nold=1\n";

} // namespace

} // namespace test_writerlinks

using test_writerlinks::ERule;
using test_writerlinks::WriterLinks;

TEST_F(WriterLinks, ALinkToAFileIsWrittenThroughOutsideAProjectAndReplacedInsideIt)
{
    for (const auto &writer : test_writerlinks::WRITERS) {
        SCOPED_TRACE(writer.m_pszWhat);
        const QString name = writer.m_Name(*this);
        const QString target = Path("außen/target");
        QFile::remove(target);
        {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(test_writerlinks::OLD);
        }
        const testsupport::SNode targetNode = testsupport::NodeOf(target);
        writer.m_Write(*this, name, [&](const QString &at) {
            QDir().mkpath(QFileInfo(at).absolutePath());
            QFile::remove(at);
            ASSERT_TRUE(QFile::link(target, at));
        });
        const testsupport::SNode named = testsupport::NodeOf(name);
        switch (writer.m_eRule) {
        case ERule::WriteThrough:
        case ERule::SettingsFile:
            EXPECT_EQ(named.m_iKind, mode_t(S_IFLNK));
            EXPECT_EQ(QFileInfo(name).symLinkTarget(), target);
            EXPECT_NE(Contents(target), QByteArray(test_writerlinks::OLD));
            EXPECT_FALSE(Contents(target).isEmpty());
            break;
        case ERule::ReplaceName:
            EXPECT_EQ(named.m_iKind, mode_t(S_IFREG));
            EXPECT_FALSE(Contents(name).isEmpty());
            EXPECT_EQ(Contents(target), QByteArray(test_writerlinks::OLD));
            EXPECT_EQ(testsupport::NodeOf(target), targetNode);
            break;
        case ERule::NextFreeName:
            EXPECT_EQ(named.m_iKind, mode_t(S_IFLNK));
            EXPECT_EQ(Contents(target), QByteArray(test_writerlinks::OLD));
            EXPECT_EQ(testsupport::NodeOf(target), targetNode);
            EXPECT_TRUE(QFileInfo(QFileInfo(name).path() + "/IMG_0815_JPG_0.jpg").isFile());
            break;
        }
        EXPECT_EQ(QDir(Path("außen")).entryList(QDir::Files | QDir::System | QDir::Hidden).filter("target"),
                  QStringList{"target"});
        QFile::remove(name);
    }
}

// A link that points nowhere, planted where a save writes into a project's
// folders (a save takes away only links to existing presets before it
// writes its copies): the name gets a regular file, and nothing is made
// where the link pointed.
TEST_F(WriterLinks, ADanglingLinkInAProjectsFoldersIsReplacedAndNothingIsMadeWhereItPointed)
{
    for (const auto &writer : test_writerlinks::WRITERS) {
        if (writer.m_eRule != ERule::ReplaceName)
            continue;
        SCOPED_TRACE(writer.m_pszWhat);
        const QString name = writer.m_Name(*this);
        const QString nowhere = Path("außen/nowhere.ini");
        writer.m_Write(*this, name, [&](const QString &at) {
            QDir().mkpath(QFileInfo(at).absolutePath());
            QFile::remove(at);
            ASSERT_TRUE(QFile::link(nowhere, at));
        });
        EXPECT_EQ(testsupport::NodeOf(name).m_iKind, mode_t(S_IFREG));
        EXPECT_FALSE(Contents(name).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(nowhere));
        EXPECT_FALSE(QFileInfo(nowhere).isSymLink());
        QFile::remove(nowhere);
    }
}

TEST_F(WriterLinks, ADeviceAtALinksEndKeepsItsNodeWhateverWrites)
{
    // A device of the test's own where the suite may make one, else a pipe.
    const QString device = Path("Geräte/device");
    const bool ownDevice = testsupport::MakeOwnDevice(device, testsupport::NULL_DEVICE_MINOR);
    if (!ownDevice)
        ASSERT_EQ(::mkfifo(QFile::encodeName(device).constData(), 0600), 0);
    const testsupport::SNode deviceNode = testsupport::NodeOf(device);
    for (const auto &writer : test_writerlinks::WRITERS) {
        SCOPED_TRACE(writer.m_pszWhat);
        const QString name = writer.m_Name(*this);
        writer.m_Write(*this, name, [&](const QString &at) {
            QDir().mkpath(QFileInfo(at).absolutePath());
            QFile::remove(at);
            ASSERT_TRUE(QFile::link(device, at));
        });
        EXPECT_EQ(testsupport::NodeOf(device), deviceNode);
        EXPECT_EQ(QDir(Path("Geräte")).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"device"});
        const testsupport::SNode named = testsupport::NodeOf(name);
        switch (writer.m_eRule) {
        case ERule::WriteThrough:
        case ERule::NextFreeName:
            EXPECT_EQ(named.m_iKind, mode_t(S_IFLNK));
            break;
        case ERule::SettingsFile:
        case ERule::ReplaceName:
            EXPECT_EQ(named.m_iKind, mode_t(S_IFREG));
            EXPECT_FALSE(Contents(name).isEmpty());
            break;
        }
        QFile::remove(name);
    }
}
