/*
 * Loads the English and German translation files from the program's contents folder and checks the
 * compare and crop window contexts against them. Each listed key must yield text in both
 * languages, a few German crop labels must have English entries, and one main window key must give
 * its exact German title.
 */
#include "platform/paths.h"

#include <QTranslator>
#include <gtest/gtest.h>

// The compare and crop windows: every tooltip key reads as words in both
// languages, and their German texts have English translations.
TEST(Translations, CompareAndCropWindowTexts)
{
    QTranslator english;
    QTranslator german;
    // ASSERT rather than EXPECT, so the test stops here if a file fails to load, since every later
    // lookup would then come back empty.
    ASSERT_TRUE(english.load("hdrquendra_en_GB", PL_ContentsFolder() + "/translations/"));
    ASSERT_TRUE(german.load("hdrquendra_de_DE", PL_ContentsFolder() + "/translations/"));
    const struct
    {
        const char *context;
        // Fifteen slots fit the longest group; unused trailing slots are value-initialised to
        // null, so the compare group's eight keys leave slots 8 to 14 null and the crop group's
        // eleven leave 11 to 14 null.
        const char *keys[15];
    } keys[] = {
        {"CCompareDockWidget",
         {"tooltip Compare Window Vertikal", "tooltip Compare Window Horizontal", "tooltip Compare Window Diagonal1",
          "tooltip Compare Window Diagonal2", "tooltip Compare Window Buffer Flip",
          "tooltip Compare Window Luminance Toggle", "tooltip Compare Window Luminance Mode",
          "tooltip Compare Window Luminance Thresholds"}},
        {"CCropWindow",
         {"Crop Window Title", "tooltip Crop Window SubTitle", "tooltip Crop Window Background",
          "tooltip Crop Window Font Small", "tooltip Crop Window Font Normal", "tooltip Crop Window Font Large",
          "tooltip Crop Window Position Bottom", "tooltip Crop Window Position Top", "tooltip Crop Window Reset",
          "tooltip Crop Window Speichern", "tooltip Crop Window Abbrechen"}},
    };
    for (const auto &group : keys)
        for (const char *key : group.keys) {
            // The first null slot marks the end of a group's keys.
            if (!key)
                break;
            for (const QTranslator *language : {&english, &german}) {
                const QString text = language->translate(group.context, key);
                EXPECT_FALSE(text.isEmpty()) << key;
                // Fails when the entry only repeats its own key rather than giving real text.
                EXPECT_NE(text, QString::fromLatin1(key));
            }
        }
    // German source strings used as keys into the English file, the reverse of the loop above.
    for (const char *german : {"Texteingabe", "Reset", "Speichern", "Abbrechen"})
        EXPECT_FALSE(english.translate("CCropWindow", german).isEmpty()) << german;
    // Checks one exact German text rather than just that some translation exists.
    EXPECT_EQ(german.translate("HDRMainWindow", "Compare Window"), QStringLiteral("Vergleichsfenster"));
}
