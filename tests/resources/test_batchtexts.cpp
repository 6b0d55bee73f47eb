/*
 * Loads the shipped English and German translation catalogues and checks the batch window's texts
 * in two contexts. Each key is a token that stands in for real text, so it must translate in both
 * languages to something non-empty that differs from the key itself. Each German source text needs
 * only an English entry.
 */
#include "platform/paths.h"

#include <QTranslator>
#include <gtest/gtest.h>

// The batch window and its series: every key reads as words in both
// languages, and their German texts have English translations.
TEST(Translations, BatchTexts)
{
    QTranslator english;
    QTranslator german;
    // Both loads are asserted before any lookup, because QTranslator::translate returns an empty
    // string when nothing is loaded; without the asserts every later check would fail and hide the
    // missing catalogue.
    ASSERT_TRUE(english.load("hdrquendra_en_GB", PL_ContentsFolder() + "/translations/"));
    ASSERT_TRUE(german.load("hdrquendra_de_DE", PL_ContentsFolder() + "/translations/"));
    // Each group pairs one translation context with its token keys and its German source texts;
    // the two lists are checked differently in the loop below.
    const struct
    {
        const char *context;
        std::vector<const char *> keys;
        std::vector<const char *> german;
    } groups[] = {
        {"HDRBatchWindow",
         {"Tooltip Quellpfad auswählen", "Zuordnungsverfahren wählen", "Checkbox rekursiv",
          "Tooltip Ausgabepfad auswählen", "Speicherformat wählen", "tooltip Dateien auf Festplatte umsortieren",
          "Batch HDR Preset", "tooltip 360 Grad Panorama mode", "Batch PostProcessing Preset",
          "tooltip automatische Bildoptimierung", "Batch Einzelbildbereich", "Stapelverarbeitung Abbrechen",
          "Stapelverarbeitung starten", "Batchbutton Beenden", "Browser beenden", "HDRBatchWindow Infotext varnelo",
          "HDRBatchWindowBrowser Infotext varnelo"},
         {"Stapelverarbeitung", "Bilddaten-Browser", "Quelldaten", "Quellordner:", "Zuordnung:", "Einzelbilder",
          "Unterverzeichnisse einbeziehen", "Ausgabedaten", "Zielordner:", "Zielformat:", "Jpeg 8-Bit (*.jpg)",
          "Verarbeitung", "PP Voreinstellung Varnelo/Brasko:", "Bilder", "Abbrechen", "Quellpfad auswählen",
          "Zielpfad auswählen", "Bitte gültigen Quell & Zielordner wählen...", "Starten", "Warnung",
          "Batch Dateisortierung wurde aktiviert.", "Stapelverarbeitung auf Standardwerte zurücksetzen",
          "Beschädigte Datei ausgelassen: %1", "Nicht lesbare Datei ausgelassen: %1",
          "Bild kleiner als 500 Pixel ausgelassen: %1", "Ausgelassene Dateien: %1",
          "Datei mit unlesbarem Namen ausgelassen: %1"}},
        {"HDRBatchExposureWidget",
         {"gefundene Belichtungsreihe varnelo", "gefundene Belichtungsreihe varnelo Browser"},
         {"Als Projekt öffnen", "Bild deaktivieren", "Bild entfernen", "Bild in neue Reihe verschieben",
          "Bild ausschneiden", "Bild einfügen", "Bildvorbereitung", "Belichtungsreihe konnte nicht geladen werden.",
          "Post Processing"}},
    };
    for (const auto &group : groups) {
        for (const char *key : group.keys)
            for (const QTranslator *language : {&english, &german}) {
                const QString text = language->translate(group.context, key);
                EXPECT_FALSE(text.isEmpty()) << key;
                // A translation equal to its key would put the raw token on screen. The key is
                // read as UTF-8 because several keys hold umlauts.
                EXPECT_NE(text, QString::fromUtf8(key));
            }
        // German texts are looked up only in the English catalogue, since in German the source
        // text is already the shown text.
        for (const char *text : group.german)
            EXPECT_FALSE(english.translate(group.context, text).isEmpty()) << text;
    }
}
