#include "gui/base/hdricontheme.h"

#include <QFile>
#include <QIcon>
#include <QRegularExpression>
#include <QTextStream>
#include <gtest/gtest.h>

// Every name of the mapping file is an icon of the installed theme "silk",
// and the names this part of the interface asks for are all there.
TEST(IconTheme, EveryMappedNameResolves)
{
    HDRIconTheme::Install();
    EXPECT_EQ(QIcon::themeName(), QStringLiteral("silk"));
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/icons/silk/index.theme")));
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/icons/silk/16x16/CollapsableArrowUp.png")));

    // The names this build tree's resources were made from (the mapping
    // file's first column), not those of a source tree that may be newer.
    QFile map(QStringLiteral(VARNELO_ICON_NAMES));
    ASSERT_TRUE(map.open(QIODevice::ReadOnly | QIODevice::Text)) << map.fileName().toStdString();
    QStringList names;
    QTextStream in(&map);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        names << line.split(QRegularExpression(QStringLiteral("\\s+"))).first();
    }
    for (const char *needed :
         {"StyleSheet1", "StyleSheet2", "StyleSheet3", "StyleSheet4", "StyleSheet5", "StyleSheet6", "StyleSheet7",
          "StyleSheetFree", "StyleMenu", "help", "CollapsableArrowUp", "CollapsableArrowDown", "ProgressWait",
          "ProgressContinue", "ProgressStop", "ProgrammSmybol", "ProgrammSymbol"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(needed))) << needed;
    for (const QString &name : names) {
        EXPECT_TRUE(QIcon::hasThemeIcon(name)) << name.toStdString();
        EXPECT_FALSE(QIcon::fromTheme(name).pixmap(16, 16).isNull()) << name.toStdString();
    }
    EXPECT_FALSE(QIcon::hasThemeIcon(QStringLiteral("NoSuchIcon")));
}
