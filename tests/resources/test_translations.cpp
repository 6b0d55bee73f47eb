/*
 * Loads the shipped translation files with QTranslator from the translations subfolder of
 * PL_ContentsFolder() and looks up fixed or derived keys. Each test loads its own translators, so
 * no state passes between tests. Expected texts are compared exactly. A lookup QTranslator cannot
 * resolve comes back empty, which the tests treat as a missing translation. The dock and film-type
 * tests build their keys by walking XML catalogues: one is read from the Qt resources, the other
 * from the Contents folder's settings subfolder.
 */
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QTranslator>
#include <gtest/gtest.h>

// Every shipped locale translates the probe key the options look for, and the
// interface's German source texts have English translations, found in the
// Contents folder the way the program loads them at start-up.
TEST(Translations, ShippedFilesCarryTheProbeAndTheEnglishTexts)
{
    // All three locale files must give the same text for this one probe key. A failed load is an
    // ASSERT, so it ends the whole test, and streaming the locale names the file that failed.
    for (const char *locale : {"hdrquendra_de_DE", "hdrquendra_en_GB", "hdrquendra_en_US"}) {
        QTranslator translator;
        ASSERT_TRUE(translator.load(QString::fromLatin1(locale), PL_ContentsFolder() + "/translations/")) << locale;
        EXPECT_EQ(translator.translate("Program", "VERSION_NAME VARNELO"), QStringLiteral("Varnelo Orvanta")) << locale;
    }

    // This en_GB translator serves both the table below and the English half of the tooltip loop
    // further down.
    QTranslator translator;
    ASSERT_TRUE(translator.load("hdrquendra_en_GB", PL_ContentsFolder() + "/translations/"));
    // Each row holds a context, the German source text used as the lookup key, and the exact
    // English text expected. The German keys may hold umlauts, which reach translate as UTF-8
    // bytes.
    struct
    {
        const char *context;
        const char *german;
        const char *english;
    } const cases[] = {
        {"HDRProgressThread", "Fortschritt", "Progress"},
        {"HDRProgressWindow", "Fortfahren", "Continue"},
        {"HDRProgressWindow", "Abbrechen", "Cancel"},
        {"HDRInfoDialog", "Informationen", "Information"},
        {"HDRStyleSelectWindow", "Interface Stil anpassen", "Customise the interface style"},
        {"HDRStyleSelectWindow", "Stil anpassen", "Customise the style"},
        {"HDRStyleSelectWindow", "helles Design", "Bright design"},
        {"HDRStyleSelectWindow", "rundes Design", "Round design"},
        {"HDRStyleSelectWindow", "Übernehmen", "Apply"},
        {"HDRStyleSelectWindow", "Verwerfen", "Discard"},
        {"HDRMainWindow", "Styles...", "Styles..."},
        {"HDRMainWindow", "StyleSheet 1", "Style 1"},
        {"HDRMainWindow", "StyleSheet free", "Free style"},
        {"IExposure", "Es steht nicht genügend Arbeitsspeicher zur Verfügung.", "There is not enough memory available."},
        {"CLoadThread", "Datei ist kein Bild", "The file is not a picture"},
        {"postprocessing", "Berechnung abgebrochen", "Calculation cancelled"},
        {"Program", "VARNELO VERSION_NORMAL", "1.14"},
        {"SplashScreen", "Initialisiere System", "Starting the system"},
        {"HDRMainWindow", "Startseite", "Start page"},
        {"HDRMainWindow", "Datei", "File"},
        {"HDRMainWindow", "Über Varnelo...", "About Varnelo..."},
        {"HDRMainWindow", "HomepageURL VARNELO NORMAL", "https://varnelo.example.org/"},
        {"HDRMainWindow", "Homepage URL", "CODE_HOMEPAGEURL?lang=en"},
        {"HDRMainWindow", "Dateifehler:", "File error:"},
        {"HDRMainWindow", "wird als 16-Bit .tiff gespeichert.", "is saved as a 16-bit .tiff."},
    };
    // Every row must match exactly, so any changed English wording in the file fails here. The
    // German key is streamed to name the failing row.
    for (const auto &c : cases)
        EXPECT_EQ(translator.translate(c.context, c.german), QString::fromUtf8(c.english)) << c.german;
    // The start page is HTML in both languages, with the start picture and
    // the homepage placeholder the main window fills in.
    for (const char *locale : {"hdrquendra_de_DE", "hdrquendra_en_GB"}) {
        QTranslator language;
        ASSERT_TRUE(language.load(QString::fromLatin1(locale), PL_ContentsFolder() + "/translations/"));
        const QString start = language.translate("HDRMainWindow", "Varnelo Start");
        EXPECT_TRUE(start.startsWith(QStringLiteral("<html>"))) << locale;
        // The doubled backslash in the literal is a single backslash, so the start page must
        // reference its picture with a backslash separator.
        EXPECT_TRUE(start.contains(QStringLiteral("<img src=\"images\\startup.png\""))) << locale;
        EXPECT_TRUE(start.contains(QStringLiteral("CODE_HOMEPAGEURL"))) << locale;
        // The version key is checked in German here too, while the table above checked it only in
        // en_GB.
        EXPECT_EQ(language.translate("Program", "VARNELO VERSION_NORMAL"), QStringLiteral("1.14")) << locale;
    }
    // Tooltip keys are translated in both languages.
    for (const char *key : {"Tooltip ColorSelectLabel", "Tooltip ColorLabel", "Tooltip helles Design",
                            "Tooltip rundes Design", "tooltip Übernehmen", "tooltip Verwerfen"}) {
        // translator is still the en_GB one, so each key is checked there first and then in a
        // German translator loaded anew for every key.
        EXPECT_FALSE(translator.translate("HDRStyleSelectWindow", key).isEmpty()) << key;
        QTranslator german;
        ASSERT_TRUE(german.load("hdrquendra_de_DE", PL_ContentsFolder() + "/translations/"));
        EXPECT_FALSE(german.translate("HDRStyleSelectWindow", key).isEmpty()) << key;
    }
}

// The post-processing dock: every offered operator has its name in English
// and its help text ("tooltip " + kernel) in both languages; the menu keys
// of its lists read as words.
TEST(Translations, PostProcessingDockTexts)
{
    QTranslator english;
    QTranslator german;
    ASSERT_TRUE(english.load("hdrquendra_en_GB", PL_ContentsFolder() + "/translations/"));
    ASSERT_TRUE(german.load("hdrquendra_de_DE", PL_ContentsFolder() + "/translations/"));

    // The operator catalogue is read from the Qt resources built into the test, not from the
    // Contents folder.
    QFile file(":/operators/PPOperators.xml");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    // If the catalogue does not parse, no operator is found, offered stays 0 and the count check
    // at the end fails.
    document.setContent(&file);
    const QDomNodeList operators = document.elementsByTagName("operator");
    int offered = 0;
    for (int i = 0; i < operators.count(); ++i) {
        const QDomElement op = operators.at(i).toElement();
        // Only operators with visible="1" and a version below 3 count as offered. A missing
        // version reads as 0, so visible="1" with no version counts, while version="3" is skipped.
        if (op.attribute("visible") != "1" || op.attribute("version").toInt() >= 3)
            continue;
        ++offered;
        const QByteArray name = op.attribute("name").toUtf8();
        // The help key is the literal prefix plus the kernel attribute, so kernel k looks up
        // "tooltip k". The name is checked in English only, the help text in both languages.
        const QByteArray help = ("tooltip " + op.attribute("kernel")).toUtf8();
        EXPECT_FALSE(english.translate("PPOperators.xml", name.constData()).isEmpty()) << name.constData();
        EXPECT_FALSE(english.translate("PPOperators.xml", help.constData()).isEmpty()) << help.constData();
        EXPECT_FALSE(german.translate("PPOperators.xml", help.constData()).isEmpty()) << help.constData();
        // Every shown text and tooltip key of the operator's controls.
        for (QDomElement control = op.firstChildElement(); !control.isNull();
             control = control.nextSiblingElement()) {
            // An absent attribute reads as empty, and empty or whitespace-only names and range
            // labels are skipped rather than looked up.
            for (const char *attribute : {"name", "low", "high"}) {
                const QByteArray text = control.attribute(attribute).toUtf8();
                if (!text.trimmed().isEmpty())
                    EXPECT_FALSE(english.translate("PPOperators.xml", text.constData()).isEmpty()) << text.constData();
            }
            // The tooltip has no such skip, so every child element of an offered operator needs a
            // tooltip key that is translated in both files.
            const QByteArray tooltip = control.attribute("tooltip").toUtf8();
            EXPECT_FALSE(english.translate("PPOperators.xml", tooltip.constData()).isEmpty()) << tooltip.constData();
            EXPECT_FALSE(german.translate("PPOperators.xml", tooltip.constData()).isEmpty()) << tooltip.constData();
        }
    }
    // The exact count ties the test to the catalogue: showing or hiding an operator, or moving one
    // across version 3, changes it.
    EXPECT_EQ(offered, 70);

    // Names the catalogue gives in English read German in the German interface.
    const struct
    {
        const char *name;
        const char *german;
    } germanNames[] = {{"Local Contrast", "Lokaler Kontrast"}, {"Local Contour", "Lokale Kontur"},
                       {"Color Contrast", "Farbkontrast"},     {"Veiling Glare", "Streulicht"},
                       {"Solarize", "Solarisation"},           {"Posterize", "Tontrennung"},
                       {"Twist", "Verdrehung"},                {"Dither", "Rasterung"}};
    // Here the German file maps English catalogue names to German, the reverse of the direction
    // the tables above check.
    for (const auto &n : germanNames)
        EXPECT_EQ(german.translate("PPOperators.xml", n.name), QString::fromUtf8(n.german)) << n.name;

    const struct
    {
        const char *context;
        const char *key;
        const char *english;
        const char *german; // empty: the key is the German text
    } cases[] = {
        {"PPOperators.xml", "Tonemapping Fattal", "Tone mapping Fattal", ""},
        {"HDRPostProcessingDockWidget", "gewählte Filter", "Chosen filters", ""},
        {"HDRPostProcessingDockWidget", "Blendmode Invers Addieren", "Inverse add", "Invers Addieren"},
        {"HDRPostProcessingDockWidget", "Titel Echtzeit-Wiedergabe", "Real-time playback", "Echtzeit-Wiedergabe"},
        {"_QListWidget", "m_pFilterAllToggleAct", "switch on up to this one", "alle bis hier aktivieren"},
        {"HDRPostProcessListWidget", "m_pFilterSmoothAct", "smoothing filters", "Glättungsfilter"},
        {"HDRTonemappingListWidget", "hinzufügen", "add", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(english.translate(c.context, c.key), QString::fromUtf8(c.english)) << c.key;
        // A German source text shows as itself, untranslated or stated as itself.
        const QString inGerman = german.translate(c.context, c.key);
        // For "Tonemapping Fattal" the German text is empty, so the German lookup may return
        // nothing or the key itself. For "Blendmode Invers Addieren" it must return exactly
        // "Invers Addieren".
        if (*c.german)
            EXPECT_EQ(inGerman, QString::fromUtf8(c.german)) << c.key;
        else
            EXPECT_TRUE(inGerman.isEmpty() || inGerman == QString::fromUtf8(c.key)) << c.key;
    }
}

// The film types of the table are named in English in the English interface.
TEST(Translations, FilmTypeNames)
{
    QTranslator english;
    ASSERT_TRUE(english.load("hdrquendra_en_GB", PL_ContentsFolder() + "/translations/"));
    // The film table comes from the Contents folder's settings subfolder, and each of its elements
    // named operator is one film type.
    QFile file(PL_ContentsFolder() + "/settings/filmtypes_varnelo.xml");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    ASSERT_TRUE(document.setContent(&file));
    const QDomNodeList films = document.elementsByTagName("operator");
    // Without at least one film, the loop below would pass without checking anything.
    ASSERT_GT(films.count(), 0);
    for (int i = 0; i < films.count(); ++i) {
        const QByteArray name = films.at(i).toElement().attribute("name").toUtf8();
        EXPECT_FALSE(english.translate("filmtypes_varnelo.xml", name.constData()).isEmpty()) << name.constData();
    }
    EXPECT_EQ(english.translate("filmtypes_varnelo.xml", "kein Filmtyp"), QStringLiteral("no film type"));
}

// Texts a photographer met in the other language.
TEST(Translations, TextsMetInTheOtherLanguage)
{
    QTranslator english;
    QTranslator german;
    ASSERT_TRUE(english.load("hdrquendra_en_GB", PL_ContentsFolder() + "/translations/"));
    ASSERT_TRUE(german.load("hdrquendra_de_DE", PL_ContentsFolder() + "/translations/"));
    // Each key is checked in the language it was met untranslated in: the English file maps German
    // keys, and the German checks below map English keys.
    EXPECT_EQ(english.translate("HDRMainWindow", "varnelo Einzelbild laden"), QStringLiteral("Load a single picture"));
    EXPECT_EQ(english.translate("HDRMainWindow", "Alle Dateien"), QStringLiteral("All files"));
    // Only the absence of the word SendTo is required here; the rest of the English wording is
    // left open.
    EXPECT_FALSE(english.translate("HDRMainWindow", "Preview-Modus! Neu berechnen für SendTo?").contains("SendTo"));
    EXPECT_EQ(german.translate("HDRPresetsDockWidget", "Preset Import"), QStringLiteral("Presets importieren"));
    EXPECT_EQ(german.translate("HDRPresetsDockWidget", "Preset Export"), QStringLiteral("Preset exportieren"));
    EXPECT_EQ(german.translate("HDRPresetsDockWidget", "Critical error"), QStringLiteral("Kritischer Fehler"));
}
