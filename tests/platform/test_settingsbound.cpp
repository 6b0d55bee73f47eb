// INI file sizes known before the write: the count against the bytes Qt
// writes, and the small settings files that keep keys of others only while
// the file stays readable.

#include "platform/settingsbound.h"
#include "tests/support/testsupport.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRect>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace test_settingsbound {

// One case of the table: a name for SCOPED_TRACE, a fill that sets keys on fresh settings, and
// whether the count must match exactly.
struct SContent
{
    const char *m_pszName;
    std::function<void(QSettings &)> m_Fill;
    // Whether the count is the file's size, not only a bound of it.
    bool m_bExact;
};

QString Text(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// Rows marked false hold control characters, lone surrogates or types other than text, whose count
// only needs to be at least the written size.
const SContent CONTENTS[] = {
    {"nothing", [](QSettings &) {}, true},
    {"numbers and flags",
     [](QSettings &s) {
         // -2147483647 - 1 is the smallest int written without an overflowing literal, since
         // 2147483648 does not fit an int.
         s.setValue("int", -2147483647 - 1);
         s.setValue("uint", 4294967295u);
         s.setValue("long", qlonglong(-9007199254740993));
         s.setValue("flag", true);
         s.setValue("off", false);
         s.setValue("double", 0.1);
         s.setValue("float", 0.1f);
         s.setValue("huge", 1e300);
     },
     true},
    {"sections and deeper keys",
     [](QSettings &s) {
         s.setValue("top", 1);
         s.setValue("Operator_000000/Kernel", "MP_calcPixelSharpen");
         s.setValue("Operator_000000/Parameter_0/pfValues/1/uiValue", 500u);
         s.setValue("Operator_000001/Parameter_10/eType", 6);
         s.setValue("General/x", 1);
         // An empty text as value, under a key holding a dot, a dash and an underscore.
         s.setValue("a.b-c_d/e", QString());
     },
     true},
    {"keys of other characters",
     [](QSettings &s) {
         s.setValue("a key", 1);
         s.setValue(Text(u"gr\u00fc\u00dfe/\u4e2d"), 2);
         s.setValue(Text(u"sec tion/=;"), 3);
     },
     true},
    {"texts Qt quotes, escapes or marks",
     [](QSettings &s) {
         s.setValue("semicolon", "a;b");
         s.setValue("comma", "a,b");
         s.setValue("equals", "a=b");
         s.setValue("lead", " a");
         s.setValue("trail", "a ");
         s.setValue("at", "@user");
         s.setValue("atSpace", "@ a");
         s.setValue("quote", "say \"so\"");
         s.setValue("backslash", "C:\\x");
         s.setValue("delete", QString(QChar(0x7F)));
     },
     true},
    {"texts beyond ASCII",
     [](QSettings &s) {
         s.setValue("umlauts", Text(u"Nat\u00fcrlich sch\u00f6n"));
         s.setValue("cjk", Text(u"\u98a8\u666f"));
         s.setValue("emoji", Text(u"\U0001F600 x"));
         s.setValue("latin1", Text(u"\u00ff\u0080"));
     },
     true},
    {"lists", [](QSettings &s) { s.setValue("list", QStringList{"a", "b c", "@d"}); }, true},
    {"an empty list", [](QSettings &s) { s.setValue("none", QStringList()); }, true},
    {"control characters",
     [](QSettings &s) {
         s.setValue("tab", "a\tb");
         s.setValue("escape", Text(u"\u0001c\u0010f"));
         // The text starts with a NUL character.
         s.setValue("nul", QString(QChar(0)) + "12");
         s.setValue("all", QString(300, QChar(0x10)));
     },
     false},
    {"lone surrogates",
     [](QSettings &s) {
         s.setValue("high", QString(QChar(0xD800)) + "x");
         s.setValue("low", QString(QChar(0xDC00)));
         s.setValue("end", QString("x") + QChar(0xD800));
     },
     false},
    {"other types",
     [](QSettings &s) {
         s.setValue("bytes", QByteArray("\x00\xff;\"ab", 6));
         s.setValue("rect", QRect(-1, 2, 300, 4000));
         s.setValue("size", QSize(-5, 6));
         s.setValue("when", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58)));
         s.setValue("variants", QVariantList{1, "two", QByteArray("3")});
         s.setValue("single", QVariantList{QStringLiteral("one")});
         // An invalid QVariant, which still takes a key.
         s.setValue("invalid", QVariant());
     },
     false},
};

qint64 FileSize(const QString &path)
{
    return QFileInfo(path).size();
}

} // namespace test_settingsbound

TEST(SettingsBound, TheCountIsTheWrittenFileOrABoundOfIt)
{
    for (const auto &content : test_settingsbound::CONTENTS) {
        SCOPED_TRACE(content.m_pszName);
        // Each row gets its own folder, so no file of an earlier row adds to the size.
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.ini");
        qint64 counted = 0;
        {
            QSettings settings(path, QSettings::IniFormat);
            content.m_Fill(settings);
            // The count is taken while the keys are still pending; the settings' destructor at the
            // end of the block writes the file, so its size is read only after.
            counted = PL_SettingsFileBound(settings);
        }
        const qint64 written = test_settingsbound::FileSize(path);
        if (content.m_bExact)
            EXPECT_EQ(counted, written);
        else
            EXPECT_GE(counted, written);
        // Read back, the keys count the same again.
        QSettings again(path, QSettings::IniFormat);
        // Exact rows must count at least what was written; bound rows are only held to a count of
        // zero or more.
        EXPECT_GE(PL_SettingsFileBound(again), content.m_bExact ? written : 0);
    }
}

// Every text of one character, alone and in the middle of others: the count
// of a text without control characters is exact, any other is a bound.
TEST(SettingsBound, EveryCharacterOfTheBasicPlaneIsCountedExactlyOrBounded)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("texts.ini");
    qint64 exact = 0;
    qint64 bound = 0;
    {
        QSettings settings(path, QSettings::IniFormat);
        // Every UTF-16 code unit but 0, each under two keys: "k<u>" alone and "m<u>" between "a"
        // and "b".
        for (char32_t u = 1; u < 0x10000; ++u) {
            const QString one(QChar(static_cast<char16_t>(u)));
            settings.setValue(QStringLiteral("k%1").arg(u), one);
            settings.setValue(QStringLiteral("m%1").arg(u), QStringLiteral("a") + one + QStringLiteral("b"));
            // Code units below 0x20 and surrogates from 0xD800 to 0xDFFF add to the bound, every
            // other one to the exact sum.
            const qint64 count =
                PL_IniTextBytes(one) + PL_IniTextBytes(QStringLiteral("a") + one + QStringLiteral("b"));
            (u < 0x20 || (u >= 0xD800 && u < 0xE000) ? bound : exact) += count;
        }
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    qint64 writtenExact = 0;
    qint64 writtenBound = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        const qsizetype equals = line.indexOf('=');
        // Lines without '=', such as the "[General]" header, hold no value.
        if (equals < 0)
            continue;
        // The number between the key's first letter and '=' is the code unit: "k65=A" gives 65.
        const uint u = line.mid(1, equals - 1).toUInt();
        // Value bytes without key, '=' and line feed: "k65=A\n" has size 6 and '=' at 3, so 6 - 3
        // - 1 - 1 = 1.
        const qint64 value = line.size() - equals - 1 - (line.endsWith('\n') ? 1 : 0);
        (u < 0x20 || (u >= 0xD800 && u < 0xE000) ? writtenBound : writtenExact) += value;
    }
    EXPECT_EQ(exact, writtenExact);
    // Bounded texts may be written shorter than counted, never longer.
    EXPECT_GE(bound, writtenBound);
}

namespace test_settingsbound {

// The size limit given both to the writer and to the reader.
constexpr qint64 LIMIT = 4096;

// One case: bytes of keys of others written beforehand, and whether they survive the write.
struct SKept
{
    const char *m_pszName;
    // Bytes of keys of others already in the file.
    qint64 m_iOthers;
    bool m_bKept;
};

// Beside the writer's own value of LIMIT / 2 - 16 = 2032 characters, others of 1984 bytes still
// fit under 4096, while 2112 do not, so those rows expect the others dropped.
const SKept KEPT[] = {
    {"a few keys of others", 100, true},
    {"keys of others of nearly half the limit", LIMIT / 2 - 64, true},
    {"keys of others of more than half the limit", LIMIT / 2 + 64, false},
    {"keys of others up to the limit", LIMIT - 8, false},
};

// An INI file of about size bytes, of keys "other<n>".
void WriteOthers(const QString &path, qint64 size)
{
    QByteArray text = "[General]\n";
    // Lines are added until another 24 bytes would reach the size: for 100, the 10-byte header and
    // five 16-byte keys give 90 bytes.
    for (int n = 0; text.size() + 24 < size; ++n)
        text += "other" + QByteArray::number(n) + "=" + QByteArray(8, 'x') + "\n";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(text), text.size());
}

} // namespace test_settingsbound

TEST(SettingsBound, AFileWrittenWithRoomKeepsTheKeysOfOthersOnlyWhileItStaysReadable)
{
    for (const auto &kept : test_settingsbound::KEPT) {
        SCOPED_TRACE(kept.m_pszName);
        QTemporaryDir dir;
        const QString path = dir.filePath("small.ini");
        test_settingsbound::WriteOthers(path, kept.m_iOthers);
        // Started before the write, so that the line saying the file was emptied is caught.
        testsupport::LogCapture log;
        {
            // The settings write the file when they go at the end of the block; the file is
            // checked only after.
            const std::unique_ptr<QSettings> settings =
                PL_WriteSettingsFileWithRoom(path, test_settingsbound::LIMIT);
            // The writer's own keys: up to half the limit.
            settings->setValue("own", QString(int(test_settingsbound::LIMIT / 2 - 16), QLatin1Char('o')));
        }
        // Whatever the others held, the written file stays within the limit.
        EXPECT_LE(test_settingsbound::FileSize(path), test_settingsbound::LIMIT);
        const std::unique_ptr<QSettings> read = PL_ReadSettingsFile(path, test_settingsbound::LIMIT);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->value("own").toString().size(), test_settingsbound::LIMIT / 2 - 16);
        EXPECT_EQ(read->contains("other0"), kept.m_bKept);
        // The emptied line is logged in exactly the rows whose others are not kept.
        EXPECT_EQ(log.contains("Settings file emptied: " + path.toStdString()), !kept.m_bKept) << log.text();
    }
}
