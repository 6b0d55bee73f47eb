/*
 * Loads the English and German translation files and checks the geometry and stencil painter
 * contexts and the progress window title. Each key must translate, in both languages, to text that
 * is neither empty nor the key itself. Each listed German source text needs a non-empty English
 * translation. Vectors hold the lists, so a group can leave either list empty, as the progress
 * title group does with its keys.
 */
#include "platform/paths.h"

#include <QTranslator>
#include <gtest/gtest.h>

// The geometry and stencil painters: every key reads as words in both
// languages, and their German texts have English translations.
TEST(Translations, PainterTexts)
{
    QTranslator english;
    QTranslator german;
    // Both loads must succeed before any lookup, since an unloaded translator would make every
    // check below fail.
    ASSERT_TRUE(english.load("hdrquendra_en_GB", PL_ContentsFolder() + "/translations/"));
    ASSERT_TRUE(german.load("hdrquendra_de_DE", PL_ContentsFolder() + "/translations/"));
    const struct
    {
        const char *context;
        // Vectors size each list to its contents, so no null end marker is needed and an empty
        // list simply skips its loop.
        std::vector<const char *> keys;
        // German source texts, including umlauts, passed as the source strings to look up in the
        // English file.
        std::vector<const char *> german;
    } groups[] = {
        {"CGeometryPainter",
         {"Geometry Painter", "tooltip Geometry Window Exponent", "tooltip Geometry Window Sharpness",
          "tooltip Geometry Window Intensity", "tooltip Geometry Window Reset", "tooltip Geometry Window Add Positive",
          "tooltip Geometry Window Add Negative", "tooltip Geometry Window Invert Selected",
          "tooltip Geometry Window Duplicate Selected", "tooltip Geometry Window Delete Selected",
          "tooltip Geometry Window Display Geometries None", "tooltip Geometry Window Display Geometries Single",
          "tooltip Geometry Window Display Geometries All", "tooltip Geometry Window Beenden"},
         {"Rundung", "Raute", "Rechteck", "Schärfe", "Weich", "Scharf", "Stärke", "Gering", "Hoch", "Reset", "Beenden",
          "Alle Geometrien löschen", "Sollen alle Geometrien wirklich gelöscht werden?", "Ja", "Nein"}},
        {"CStencilPainter",
         {"Stencil Painter", "tooltip Stencil Window Show Variation", "tooltip Stencil Window Variation Intensity",
          "tooltip Stencil Window Stencil Active", "tooltip Stencil Window Show Sources",
          "tooltip Stencil Window Recalc All", "tooltip Stencil Window Delete All",
          "tooltip Stencil Window New Stencil", "tooltip Stencil Window New Stencil Size",
          "tooltip Stencil Window Stencil Size", "tooltip Stencil Window Best Match", "tooltip Stencil Window Delete",
          "tooltip Stencil Window Finish"},
         {"Größe", "Beenden", "Korrektureinheiten", "Alle Korrekturen löschen",
          "Sollen alle Korrekturen wirklich gelöscht werden?", "Ja", "Nein", "Ok",
          "Nicht genug Arbeitsspeicher für das Korrekturfenster verfügbar."}},
        {"ProgressWindowTitle", {}, {"Neuberechnung"}},
    };
    for (const auto &group : groups) {
        for (const char *key : group.keys)
            for (const QTranslator *language : {&english, &german}) {
                const QString text = language->translate(group.context, key);
                EXPECT_FALSE(text.isEmpty()) << key;
                // Comparing with the key read as Latin-1 works because every key is plain ASCII.
                EXPECT_NE(text, QString::fromLatin1(key));
            }
        // Only non-emptiness is checked here; an English entry that repeats the German text would
        // still pass.
        for (const char *text : group.german)
            EXPECT_FALSE(english.translate(group.context, text).isEmpty()) << text;
    }
}
