#include "model/options.h"

#include "platform/paths.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A fresh user folder and singleton per test; the system locale and the
// Contents folder are the test's to choose.
class OptionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pHome = std::make_unique<testsupport::TempHome>();
        COptions::destroy();
    }
    void TearDown() override
    {
        COptions::destroy();
        COptions::OverrideSystemLocale(QString());
        PL_SetContentsFolder(QString());
        m_pHome.reset();
    }

    static QString IniPath() { return PL_UserDataFolder() + QStringLiteral("/language.ini"); }
    static void WriteIni(const QByteArray &text)
    {
        QDir().mkpath(PL_UserDataFolder());
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    static QString StoredLocale() { return QSettings(IniPath(), QSettings::IniFormat).value("locale").toString(); }

    // A Contents folder holding only the given compiled fixture translations.
    void UseFixtureContents(std::initializer_list<const char *> files)
    {
        ASSERT_TRUE(m_Contents.isValid());
        QDir().mkpath(m_Contents.path() + QStringLiteral("/translations"));
        for (const char *name : files) {
            const QString from = QStringLiteral(VARNELO_TRANSLATION_FIXTURES "/") + QLatin1String(name);
            ASSERT_TRUE(QFile::copy(from, m_Contents.path() + QStringLiteral("/translations/") + QLatin1String(name)))
                << from.toStdString();
        }
        PL_SetContentsFolder(m_Contents.path());
    }

    // Runs init() and returns the locale it logged.
    static std::string InitAndLog()
    {
        testsupport::LogCapture log;
        COptions::getInstance()->init();
        for (const std::string &line : log.lines())
            if (line.rfind("Selected Locale: ", 0) == 0)
                return line.substr(17);
        return "(no line)";
    }

    std::unique_ptr<testsupport::TempHome> m_pHome;
    QTemporaryDir m_Contents;
};

} // namespace

TEST_F(OptionsTest, SingletonStartsWithBothModesAndNoLocale)
{
    EXPECT_EQ(COptions::getInstancePtr(), nullptr);
    COptions *options = COptions::getInstance();
    EXPECT_EQ(COptions::getInstancePtr(), options);
    EXPECT_EQ(COptions::getInstance(), options);
    EXPECT_TRUE(options->m_bPreviewMode);
    EXPECT_TRUE(options->m_bRealTimeMode);
    EXPECT_TRUE(options->m_sLocale.isEmpty());
    EXPECT_TRUE(options->m_Translator.isEmpty());
    COptions::destroy();
    EXPECT_EQ(COptions::getInstancePtr(), nullptr);
    COptions::destroy();
}

// Without language.ini the system locale is folded onto a supported one, and
// the choice is written.
TEST_F(OptionsTest, SystemLocaleIsFoldedAndStored)
{
    struct
    {
        const char *system;
        const char *chosen;
    } const cases[] = {
        {"de_CH", "de_DE"}, {"de_at", "de_DE"}, {"en_AU", "en_GB"}, {"en_IE", "en_GB"}, {"fr_CA", "fr_FR"},
        {"pt_BR", "en_GB"}, {"en_US", "en_US"}, {"de_DE", "de_DE"},
    };
    for (const auto &c : cases) {
        QFile::remove(IniPath());
        COptions::OverrideSystemLocale(QString::fromLatin1(c.system));
        // French has no translation yet: it falls back to the first usable locale.
        const std::string expected = std::string(c.chosen) == "fr_FR" ? "de_DE" : c.chosen;
        EXPECT_EQ(InitAndLog(), expected) << c.system;
        EXPECT_EQ(StoredLocale().toStdString(), expected) << c.system;
        EXPECT_EQ(COptions::getInstance()->m_sLocale.toStdString(), expected);
    }
    COptions::OverrideSystemLocale(QStringLiteral("de_CH"));
    QFile::remove(IniPath());
    EXPECT_EQ(InitAndLog(), "de_DE");
    EXPECT_EQ(COptions::getInstance()->m_Translator.translate("Program", "VERSION_NAME VARNELO"),
              QStringLiteral("Varnelo Orvanta"));
}

// A value read from language.ini is taken as it stands: not folded, and
// checked with its letter case.
TEST_F(OptionsTest, LanguageIniIsReadAsItStands)
{
    COptions::OverrideSystemLocale(QStringLiteral("de_CH"));
    struct
    {
        const char *file;
        const char *chosen;
    } const cases[] = {
        {"locale=en_US\n", "en_US"},
        {"locale=de_de\n", "en_GB"},
        {"locale=de_CH\n", "en_GB"},
        {"", "en_GB"},                       // present but empty: not the system locale
        {"other=1\n", "en_GB"},              // present without the key
        {"locale=de_DE, en_GB\n", "en_GB"}, // a list, not a locale
        {"\x01\xff garbage\n[", "en_GB"},
    };
    for (const auto &c : cases) {
        WriteIni(c.file);
        EXPECT_EQ(InitAndLog(), c.chosen) << c.file;
        EXPECT_EQ(StoredLocale().toStdString(), c.chosen) << c.file;
    }
}

// A locale whose file lacks the probe key gives way to the first usable
// locale in table order, which is written back.
TEST_F(OptionsTest, FileWithoutProbeFallsBackAlongTheTable)
{
    UseFixtureContents({"hdrquendra_de.qm", "hdrquendra_it.qm", "hdrquendra_en.qm"});
    COptions *options = COptions::getInstance();
    EXPECT_FALSE(options->IsLocaleAvailable(QStringLiteral("it_IT"))) << "probe in another context";
    EXPECT_FALSE(options->IsLocaleAvailable(QStringLiteral("de_DE"))) << "no probe";
    EXPECT_FALSE(options->IsLocaleAvailable(QStringLiteral("fr_FR"))) << "no file";
    EXPECT_TRUE(options->IsLocaleAvailable(QStringLiteral("en_US")));
    EXPECT_TRUE(options->IsLocaleAvailable(QStringLiteral("en_ZZ"))) << "the table is not asked";

    WriteIni("locale=it_IT\n");
    EXPECT_EQ(InitAndLog(), "en_GB");
    EXPECT_EQ(StoredLocale(), QStringLiteral("en_GB"));
    EXPECT_EQ(options->m_Translator.translate("Program", "VERSION_NAME VARNELO"),
              QStringLiteral("Varnelo Orvanta (fixture)"));

    // No usable file at all: the candidate and the (empty) translator stay.
    PL_SetContentsFolder(m_pHome->path());
    WriteIni("locale=it_IT\n");
    EXPECT_EQ(InitAndLog(), "it_IT");
    EXPECT_EQ(StoredLocale(), QStringLiteral("it_IT"));
    EXPECT_TRUE(options->m_Translator.isEmpty());
}

TEST_F(OptionsTest, InitSwitchesBothModesOnAndSetLocaleOnlyTakesSupportedLocales)
{
    COptions *options = COptions::getInstance();
    options->m_bPreviewMode = false;
    options->m_bRealTimeMode = false;
    COptions::OverrideSystemLocale(QStringLiteral("en_GB"));
    options->init();
    EXPECT_TRUE(options->m_bPreviewMode);
    EXPECT_TRUE(options->m_bRealTimeMode);

    EXPECT_TRUE(options->CheckValidLocale(QStringLiteral("es_ES")));
    EXPECT_FALSE(options->CheckValidLocale(QStringLiteral("ES_es")));
    EXPECT_FALSE(options->CheckValidLocale(QString()));
    options->SetLocale(QStringLiteral("fr_CH"));
    EXPECT_EQ(StoredLocale(), QStringLiteral("en_GB"));
    EXPECT_EQ(options->m_sLocale, QStringLiteral("en_GB"));
    options->SetLocale(QStringLiteral("it_IT"));
    EXPECT_EQ(StoredLocale(), QStringLiteral("it_IT"));
    EXPECT_EQ(options->m_sLocale, QStringLiteral("it_IT"));
    EXPECT_EQ(options->m_Translator.translate("Program", "VERSION_NAME VARNELO"),
              QStringLiteral("Varnelo Orvanta")) << "the translator is reloaded only by init()";

    // The user folder cannot be created: the choice holds, the failure is logged.
    QFile blocker(m_pHome->path() + QStringLiteral("/blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("HOME", (m_pHome->path() + QStringLiteral("/blocked")).toLocal8Bit());
    testsupport::LogCapture log;
    options->SetLocale(QStringLiteral("de_DE"));
    EXPECT_EQ(options->m_sLocale, QStringLiteral("de_DE"));
    EXPECT_TRUE(log.contains("language.ini could not be written"));
    qputenv("HOME", m_pHome->path().toLocal8Bit());
}
