#include "platform/paths.h"

#include <QCoreApplication>
#include <QTranslator>
#include <gtest/gtest.h>

// The interface's German source texts have English translations that the
// program finds in its Contents folder the way it loads them at start-up.
TEST(Translations, EnglishFileServesBritishLocale)
{
    QTranslator translator;
    ASSERT_TRUE(translator.load("hdrquendra_en_GB", PL_ContentsFolder() + "/translations/"));
    struct
    {
        const char *context;
        const char *german;
        const char *english;
    } const cases[] = {
        {"HDRProgressThread", "Fortschritt", "Progress"},
        {"HDRProgressWindow", "Fortfahren", "Continue"},
        {"HDRProgressWindow", "Abbrechen", "Cancel"},
        {"IExposure", "Es steht nicht genügend Arbeitsspeicher zur Verfügung.", "There is not enough memory available."},
        {"CLoadThread", "Datei ist kein Bild", "The file is not a picture"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(translator.translate(c.context, c.german), QString(c.english)) << c.german;
}
