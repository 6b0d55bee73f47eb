// The window title with the link file's caption and the project, the start
// page, and the commands that open the manual and the web pages.
#include "tests/gui/main/mainwindowtest.h"

#include "gui/base/hdrinfodockwidget.h"
#include "tests/support/urlcatcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>

namespace {

// The program's English translation, installed while the object lives.
class CEnglish
{
public:
    CEnglish()
    {
        // The load result is kept so a test can stop before checking texts. The file is looked up
        // in the Contents folder's translations folder as it is at construction.
        m_bLoaded = m_Translator.load(QStringLiteral("hdrquendra_en_GB"), PL_ContentsFolder() + "/translations/");
        // The translator is installed even if loading failed; callers check m_bLoaded first.
        QCoreApplication::installTranslator(&m_Translator);
    }
    // After removal, windows built later get the untranslated texts again.
    ~CEnglish() { QCoreApplication::removeTranslator(&m_Translator); }
    bool m_bLoaded = false;

private:
    QTranslator m_Translator;
};

// A Contents folder whose link file holds the given keys.
class CLinkFile
{
public:
    explicit CLinkFile(const QVariantMap &keys)
    {
        // The settings folder is made first so the link file and the factory preset can be written
        // into it.
        QDir().mkpath(m_Dir.path() + "/settings");
        QSettings link(m_Dir.path() + "/settings/link_varnelo.ini", QSettings::IniFormat);
        for (auto it = keys.begin(); it != keys.end(); ++it)
            link.setValue(it.key(), it.value());
        // Flushes the keys to disk before a window reads the link file.
        link.sync();
        // The presets dock needs a factory preset, or the program ends.
        QFile::copy(QCoreApplication::applicationDirPath() + "/../settings/varnelopp_v2_01_natural.ini",
                    m_Dir.path() + "/settings/varnelopp_v2_01_natural.ini");
        // Until destruction, the program reads its Contents from the temporary folder, so the
        // window must be built after this object.
        PL_SetContentsFolder(m_Dir.path());
    }
    ~CLinkFile() { PL_SetContentsFolder(QString()); }

private:
    QTemporaryDir m_Dir;
};

// Every expected title starts with this text.
const QString NAME_AND_VERSION = QStringLiteral("Varnelo Orvanta 1.14");

} // namespace

TEST_F(MainWindowTest, TitleNamesTheProgramTheCaptionAndTheProject)
{
    CEnglish english;
    ASSERT_TRUE(english.m_bLoaded);
    W().updateWindowTitle();
    // With no project and no caption, only one space follows the name.
    EXPECT_EQ(W().windowTitle(), NAME_AND_VERSION + " ");

    // The expected title keeps "%1" unchanged, so the path is shown as it stands and not filled in
    // like a format string.
    W().m_sProjectPath = QStringLiteral("/photos/%1 dusk.varneloProject");
    // An enabled save action marks unsaved changes with "*" before the path.
    W().saveProjectAct->setEnabled(true);
    W().updateWindowTitle();
    EXPECT_EQ(W().windowTitle(), NAME_AND_VERSION + "  - */photos/%1 dusk.varneloProject");
    W().saveProjectAct->setEnabled(false);
    W().updateWindowTitle();
    EXPECT_EQ(W().windowTitle(), NAME_AND_VERSION + "  - /photos/%1 dusk.varneloProject");

    struct
    {
        const char *caption;
        const char *title;
    } const captions[] = {
        {"Studio", "  - Studio"},
        {"   ", "  -    "}, // spaces are a caption
        {"", " "},
    };
    for (const auto &c : captions) {
        CLinkFile link({{QStringLiteral("captiontext"), QString::fromLatin1(c.caption)}});
        // The caption is read when the window is built: the title is checked without calling
        // updateWindowTitle. An empty caption gives the same title as having no caption.
        m_pWindow = std::make_unique<HDRMainWindow>(-1, QString());
        EXPECT_EQ(W().windowTitle(), NAME_AND_VERSION + QString::fromLatin1(c.title)) << c.caption;
    }
}

TEST_F(MainWindowTest, StartPageComesFromTheTranslation)
{
    CEnglish english;
    m_pWindow = std::make_unique<HDRMainWindow>(-1, QString());
    const QString start = W().m_sStartText;
    EXPECT_TRUE(start.contains(QStringLiteral("<img src=\"../images/varnelostartup.png\""))) << start.toStdString();
    // The image path uses forward slashes.
    EXPECT_FALSE(start.contains(QStringLiteral("images\\")));
    EXPECT_FALSE(start.contains(QStringLiteral("CODE_HOMEPAGEURL")));
    EXPECT_TRUE(start.contains(W().m_sHomepageURL));
    EXPECT_EQ(W().m_pInfoDockWidgetStart->CurrentText(), start);
}

TEST_F(MainWindowTest, HelpAndWebPagesOpenThroughTheDesktop)
{
    // The empty scheme lets the schemeless untranslated homepage text be caught.
    testsupport::CUrlCatcher catcher({QStringLiteral("file"), QStringLiteral("https"), QString()});

    // Without translations the commands open their untranslated texts.
    W().homepage();
    ASSERT_EQ(catcher.m_Urls.size(), 1);
    EXPECT_EQ(catcher.m_Urls.at(0).toString(), QStringLiteral("Homepage URL"));

    // The locale picks the manual's file name, here "varnelohelp2_en_US.pdf".
    COptions::getInstance()->m_sLocale = QStringLiteral("en_US");
    W().help();
    ASSERT_EQ(catcher.m_Urls.size(), 2);
    EXPECT_EQ(catcher.m_Urls.at(1), QUrl::fromLocalFile(PL_ContentsFolder() + "/help/varnelohelp2_en_US.pdf"));

    CEnglish english;
    // A new window picks up the translated homepage URL.
    m_pWindow = std::make_unique<HDRMainWindow>(-1, QString());
    ASSERT_EQ(W().m_sHomepageURL, QStringLiteral("https://varnelo.example.org/"));
    W().homepageAct->trigger();
    W().updatePageAct->trigger();
    // Each of the two actions adds one URL, so the count goes from 2 to 4.
    ASSERT_EQ(catcher.m_Urls.size(), 4);
    EXPECT_EQ(catcher.m_Urls.at(2), QUrl(QStringLiteral("https://varnelo.example.org/?lang=en")));
    EXPECT_EQ(catcher.m_Urls.at(3),
              QUrl(QStringLiteral("https://varnelo.example.org/update/?version=1.14.2132&lang=en")));
}
