#include "platform/inivalue.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cfloat>

// A float goes into an INI file as its shortest decimal and comes back as the
// same float, through QSettings as the program reads it.
TEST(IniValue, FloatsAreWrittenShortestAndReadBackUnchanged)
{
    const struct
    {
        float value;
        const char *text;
    } cases[] = {
        {1.4f, "1.4"},
        // A spin box's four steps of 0.1 from 1, then narrowed.
        {static_cast<float>(1.0 + 0.1 + 0.1 + 0.1 + 0.1), "1.4"},
        {0.2f, "0.2"},
        {0.3f, "0.3"},
        {1.0f, "1"},
        {0.0f, "0"},
        {-0.25f, "-0.25"},
        {1e-7f, "1e-07"},
        {16777216.0f, "16777216"},
        {FLT_MAX, "3.4028235e+38"},
        {FLT_MIN, "1.1754944e-38"},
        {FLT_TRUE_MIN, "1e-45"},
    };
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/values.ini");
    for (const auto &c : cases) {
        EXPECT_EQ(PL_IniFloat(c.value), QLatin1String(c.text)) << c.text;
        {
            QSettings settings(path, QSettings::IniFormat);
            settings.setValue(QStringLiteral("value"), PL_IniFloat(c.value));
        }
        EXPECT_EQ(QSettings(path, QSettings::IniFormat).value(QStringLiteral("value")).toFloat(), c.value) << c.text;
    }
}
