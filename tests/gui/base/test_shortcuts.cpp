/*
 * Tests for CShortcutHelper, which reads an INI file and turns a named entry of the current
 * category into a QKeySequence, optionally adding a modifier. The written files live in a
 * temporary home. Values may be plain key text, Qt::Key_ names, QKeySequence:: standard keys or
 * quoted lists, and only the first key of a list is kept. The name tables behind the Qt:: and
 * QKeySequence:: forms are tested on their own, and the shipped default file is checked against
 * the names the program looks up.
 */
#include "gui/base/ShortcutHelper.h"

#include "tests/support/testsupport.h"

#include <QFile>
#include <QSet>
#include <QSettings>
#include <QShortcut>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QString WriteIni(const testsupport::TempHome &home, const char *text)
{
    // The file lies inside the temporary home and goes away with it.
    const QString path = home.path() + QStringLiteral("/shortcuts.ini");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
}

// A top-level key before the first section, then one entry for each value form the helper must
// accept or reject, malformed and unknown names included.
const char *const SHORTCUTS = R"(top=Ctrl+T
[Menu]
left=Qt::Key_Left
minus=Qt::Key_Minus
save=QKeySequence::Save
quoted="Ctrl+Shift+S, Ctrl+X"
unquoted=Ctrl+Shift+S, Ctrl+X
plain=Ctrl+A
empty=
unknownStandard=QKeySequence::Nonsense
beyondQuit=QKeySequence::FullScreen
lowerCase=qt::Key_Left
unknownKey=Qt::Key_F13
garbage=Foo+Bar
)";

} // namespace

TEST(Shortcuts, ValuesBecomeKeySequences)
{
    testsupport::TempHome home;
    CShortcutHelper helper(WriteIni(home, SHORTCUTS));
    using M = CShortcutHelper::EModifier;
    EXPECT_TRUE(helper.GetShortcut(QStringLiteral("left"), M::MODIFIER_NONE).isEmpty()) << "no category yet";
    // An empty category is not the INI file's top level, so top stays unreachable.
    helper.SetCategory(QString());
    EXPECT_TRUE(helper.GetShortcut(QStringLiteral("top"), M::MODIFIER_NONE).isEmpty())
        << "an empty category finds nothing, not even a top-level key";

    helper.SetCategory(QStringLiteral("Menu"));
    struct
    {
        const char *name;
        M modifier;
        QKeySequence expected;
    } const cases[] = {
        {"left", M::MODIFIER_CTRL, QKeySequence(Qt::CTRL | Qt::Key_Left)},
        {"left", M::MODIFIER_NONE, QKeySequence(Qt::Key_Left)},
        {"minus", M::MODIFIER_SHIFT, QKeySequence(Qt::SHIFT | Qt::Key_Minus)},
        {"save", M::MODIFIER_SHIFT, QKeySequence(QKeySequence::Save)},
        {"quoted", M::MODIFIER_NONE, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {"unquoted", M::MODIFIER_NONE, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {"quoted", M::MODIFIER_CTRL, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {"plain", M::MODIFIER_SHIFT, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)},
        {"empty", M::MODIFIER_CTRL, QKeySequence()},
        {"missing", M::MODIFIER_NONE, QKeySequence()},
        {"unknownStandard", M::MODIFIER_NONE, QKeySequence()},
        {"beyondQuit", M::MODIFIER_NONE, QKeySequence()},
        {"lowerCase", M::MODIFIER_NONE, QKeySequence()},
        {"unknownKey", M::MODIFIER_CTRL, QKeySequence()},
        {"garbage", M::MODIFIER_SHIFT, QKeySequence()},
    };
    // Worked cases: the modifier is added to Qt::Key_ names and plain text, so Ctrl+A with shift
    // gives Ctrl+Shift+A. It is not added to a standard key, so save with shift stays Save. A Ctrl
    // modifier on a sequence that already holds Ctrl keeps Ctrl+Shift+S. Both list forms give only
    // their first key.
    for (const auto &c : cases) {
        const QKeySequence got = helper.GetShortcut(QString::fromLatin1(c.name), c.modifier);
        EXPECT_EQ(got, c.expected) << c.name << ": " << got.toString().toStdString();
        EXPECT_LE(got.count(), 1);
    }

    QWidget window;
    // An empty binding creates no QShortcut and adds no child to the window.
    EXPECT_EQ(helper.CreateShortcut(&window, QStringLiteral("empty"), M::MODIFIER_NONE), nullptr);
    EXPECT_TRUE(window.findChildren<QShortcut *>().isEmpty());
    QShortcut *shortcut = helper.CreateShortcut(&window, QStringLiteral("left"), M::MODIFIER_SHIFT);
    ASSERT_NE(shortcut, nullptr);
    EXPECT_EQ(shortcut->parent(), &window);
    EXPECT_EQ(shortcut->key(), QKeySequence(Qt::SHIFT | Qt::Key_Left));
    // The shortcut takes the modifier given here and acts within the window.
    EXPECT_EQ(shortcut->context(), Qt::WindowShortcut);

    // A missing file gives empty sequences rather than an error.
    CShortcutHelper missing(home.path() + QStringLiteral("/none.ini"));
    missing.SetCategory(QStringLiteral("Menu"));
    EXPECT_TRUE(missing.GetShortcut(QStringLiteral("left"), M::MODIFIER_NONE).isEmpty());
}

TEST(Shortcuts, NameTables)
{
    CShortcutHelper helper(QStringLiteral("/nonexistent/shortcuts.ini"));
    // Standard key names match case-sensitively. FullScreen, though QKeySequence has it, is not
    // accepted and gives UnknownKey like any unknown or empty name.
    EXPECT_EQ(helper.TranslateStandardKey(QStringLiteral("HelpContents")), QKeySequence::HelpContents);
    EXPECT_EQ(helper.TranslateStandardKey(QStringLiteral("Save")), QKeySequence::Save);
    EXPECT_EQ(helper.TranslateStandardKey(QStringLiteral("ZoomIn")), QKeySequence::ZoomIn);
    EXPECT_EQ(helper.TranslateStandardKey(QStringLiteral("Quit")), QKeySequence::Quit);
    EXPECT_EQ(static_cast<int>(QKeySequence::Quit), 65);
    EXPECT_EQ(helper.TranslateStandardKey(QStringLiteral("save")), QKeySequence::UnknownKey);
    EXPECT_EQ(helper.TranslateStandardKey(QStringLiteral("FullScreen")), QKeySequence::UnknownKey);
    EXPECT_EQ(helper.TranslateStandardKey(QStringLiteral("UnknownKey")), QKeySequence::UnknownKey);
    EXPECT_EQ(helper.TranslateStandardKey(QString()), QKeySequence::UnknownKey);
    // TranslateKey knows only the arrow, plus and minus names; any other name, or a name written
    // in lower case, gives 0.
    EXPECT_EQ(helper.TranslateKey(QStringLiteral("Key_Left")), 0x1000012);
    EXPECT_EQ(helper.TranslateKey(QStringLiteral("Key_Right")), 0x1000014);
    EXPECT_EQ(helper.TranslateKey(QStringLiteral("Key_Up")), 0x1000013);
    EXPECT_EQ(helper.TranslateKey(QStringLiteral("Key_Down")), 0x1000015);
    EXPECT_EQ(helper.TranslateKey(QStringLiteral("Key_Plus")), 43);
    EXPECT_EQ(helper.TranslateKey(QStringLiteral("Key_Minus")), 45);
    EXPECT_EQ(helper.TranslateKey(QStringLiteral("Key_A")), 0);
    EXPECT_EQ(helper.TranslateKey(QStringLiteral("key_left")), 0);
}

// The shipped file names every shortcut of the main window's menu actions and
// the preview's zoom keys, each either unbound or with a usable key.
TEST(Shortcuts, ShippedFileCoversTheMenuAndZoomNames)
{
    // The helper's default path must point at a file that exists.
    const QString path = CShortcutHelper::DefaultPath();
    ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
    // QSettings reads the raw text, separately from the helper's parsing, so the test can check
    // that each key exists and what it holds.
    const QSettings raw(path, QSettings::IniFormat);
    CShortcutHelper helper(path);
    struct
    {
        const char *category;
        QStringList names;
    } const groups[] = {
        {"Menu",
         {"newProjectAct", "openProjectAct", "saveProjectAct", "saveProjectAsAct", "loadImageAct",
          "saveResultImageAct", "sendResultImageToAct", "setUndoAct", "getUndoAct", "exitAct", "postProcessingAct",
          "rawDevelopmentAct", "restoreDefaultWindowStateAct", "propertiesAct", "batchProcessingAct", "homepageAct",
          "helpAct", "aboutAct", "showInfoAct", "showExifAct", "showHistogramMenuAct", "showFullscreenAct",
          "frameColorAct"}},
        {"Other", {"zoomIn", "zoomOut", "zoomActualSize"}},
    };
    QSet<QString> bound;
    for (const auto &group : groups) {
        helper.SetCategory(QString::fromLatin1(group.category));
        for (const QString &name : group.names) {
            const QString key = QString::fromLatin1(group.category) + QLatin1Char('/') + name;
            ASSERT_TRUE(raw.contains(key)) << key.toStdString();
            const QString value = raw.value(key).toString();
            const QKeySequence sequence = helper.GetShortcut(name, CShortcutHelper::MODIFIER_NONE);
            // A non-empty value that does not name a standard key must parse to a key; a standard
            // key may map to no binding on the running platform.
            if (!value.isEmpty() && !value.startsWith(QStringLiteral("QKeySequence::"))) {
                ASSERT_FALSE(sequence.isEmpty()) << key.toStdString();
            }
            if (!sequence.isEmpty()) {
                // Sequences are compared by their text form, and no two names may share one.
                EXPECT_FALSE(bound.contains(sequence.toString())) << "bound twice: " << key.toStdString();
                bound.insert(sequence.toString());
            }
        }
    }
    // More than 15 distinct bindings must come out of the shipped file.
    EXPECT_GT(bound.size(), 15);
}
