/*
 * Tests CStyleScheme, which reads the style code, colour and border flag from an INI settings file
 * and builds seven fixed scheme actions, a free one and a Styles submenu. On a triggered action it
 * writes the file, updates the global CStyleSheetEngine and reapplies the style sheet to its
 * target widget. The fixture gives each test a temporary home so that SettingsPath points into a
 * fresh folder, and it resets the global engine before and after each test. Build runs the order
 * the scheme needs: load settings, create actions parented on the window, then create the menu
 * into m_View. The free scheme goes through HDRStyleSelectWindow, whose answers AnswerDialog
 * scripts.
 */
#include "gui/base/hdricontheme.h"
#include "gui/base/hdrstylescheme.h"
#include "gui/base/hdrstyleselectwindow.h"
#include "gui/base/hdrstylesheet.h"

#include "tests/support/testsupport.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A fresh user folder, the start scheme, the eight actions in a view menu.
class StyleSchemeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HDRIconTheme::Install();
        // The engine is global, so it is reset here and again in TearDown to keep one test's
        // scheme out of the next.
        CStyleSheetEngine::Global().Reset();
        m_pHome = std::make_unique<testsupport::TempHome>();
        m_pWindow = std::make_unique<QWidget>();
        m_pScheme = std::make_unique<CStyleScheme>();
        m_pScheme->SetStyleSheetTarget(m_pWindow.get());
    }
    void TearDown() override
    {
        // Releases the scheme first, then its target window, then the temporary home.
        m_pScheme.reset();
        m_pWindow.reset();
        m_pHome.reset();
        CStyleSheetEngine::Global().Reset();
    }

    void Build()
    {
        m_pScheme->LoadFromFolderSettings();
        m_pScheme->createActions(m_pWindow.get());
        m_View.clear();
        m_pScheme->createStyleMenu(&m_View);
    }

    // Creates the settings folder if needed and replaces the whole file with the given text.
    static void WriteFile(const char *text)
    {
        QDir().mkpath(QFileInfo(CStyleScheme::SettingsPath()).absolutePath());
        QFile file(CStyleScheme::SettingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Gives an empty array when the file cannot be opened, for example when it was never written.
    static QByteArray ReadFile()
    {
        QFile file(CStyleScheme::SettingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Reads the three keys the scheme writes, through QSettings in INI format.
    static void ExpectFile(int code, int color, bool border)
    {
        const QSettings settings(CStyleScheme::SettingsPath(), QSettings::IniFormat);
        EXPECT_EQ(settings.value("stylecode").toInt(), code);
        EXPECT_EQ(settings.value("stylecolor").toInt(), color);
        EXPECT_EQ(settings.value("styleborder").toBool(), border);
    }
    // Index of the only checked action (99 the free one), -1 for none, -2 for several.
    int Checked() const
    {
        int found = -1;
        for (int k = 0; k < 7; ++k)
            if (m_pScheme->StyleSheetAct(k)->isChecked())
                found = found == -1 ? k : -2;
        if (m_pScheme->StyleSheetFreeAct()->isChecked())
            found = found == -1 ? 99 : -2;
        return found;
    }
    // The zero-delay timer fires only once an event loop runs, so the answer reaches the dialog
    // while the triggered free action is waiting on it. scheme is captured by reference and must
    // outlive that moment.
    static void AnswerDialog(CStyleScheme &scheme, std::function<void(HDRStyleSelectWindow &)> answer)
    {
        QTimer::singleShot(0, [&scheme, answer] { answer(*scheme.StyleSelectWindow()); });
    }

    std::unique_ptr<testsupport::TempHome> m_pHome;
    std::unique_ptr<QWidget> m_pWindow;
    std::unique_ptr<CStyleScheme> m_pScheme;
    QMenu m_View;
};

} // namespace

TEST_F(StyleSchemeTest, FirstStartShowsTheDefaultScheme)
{
    testsupport::LogCapture log;
    // On first start no file exists, so the three readers log their defaults and the engine takes
    // code 1 with borders.
    Build();
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"StyleCodeFromFolderSettings: 1", "StyleColorFromFolderSettings: 6250335",
                                                     "StyleBorderFromFolderSettings: 1"}));
    EXPECT_EQ(CStyleSheetEngine::Global().StyleCode(), 1);
    EXPECT_EQ(CStyleSheetEngine::Global().StyleColor(), 0x5F5F5F);
    EXPECT_TRUE(CStyleSheetEngine::Global().StyleBorder());
    EXPECT_FALSE(QFile::exists(CStyleScheme::SettingsPath())) << "reading writes nothing";

    QMenu *menu = m_pScheme->StyleMenu();
    ASSERT_NE(menu, nullptr);
    // Code 1 shows as StyleSheet 2, because action k is labelled k + 1.
    EXPECT_EQ(menu->title(), QStringLiteral("Styles... (StyleSheet 2)"));
    EXPECT_EQ(menu->icon().name(), QStringLiteral("StyleSheet2"));
    EXPECT_EQ(Checked(), 1);
    // The submenu holds only the first four of the seven fixed actions.
    ASSERT_EQ(menu->actions().size(), 4);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(menu->actions()[k], m_pScheme->StyleSheetAct(k));
    EXPECT_EQ(m_View.actions().size(), 1) << "only the submenu goes into the view menu";
    for (int k = 0; k < 7; ++k) {
        QAction *action = m_pScheme->StyleSheetAct(k);
        EXPECT_EQ(action->text(), QStringLiteral("StyleSheet %1").arg(k + 1));
        EXPECT_EQ(action->icon().name(), QStringLiteral("StyleSheet%1").arg(k + 1));
        EXPECT_FALSE(action->icon().isNull());
        EXPECT_TRUE(action->isCheckable());
        EXPECT_EQ(action->parent(), m_pWindow.get());
    }
    EXPECT_EQ(m_pScheme->StyleSheetFreeAct()->text(), QStringLiteral("StyleSheet free"));
    EXPECT_EQ(m_pScheme->StyleSheetFreeAct()->icon().name(), QStringLiteral("StyleSheetFree"));
}

TEST_F(StyleSchemeTest, SwitchingWritesTheFileAndRefreshesOnChange)
{
    Build();
    QSignalSpy refreshed(m_pScheme.get(), &CStyleScheme::refreshInterface);
    // Choosing a different scheme writes all three keys and emits refreshInterface once. It also
    // reapplies the base sheet with its STYLE_ placeholders replaced.
    m_pScheme->StyleSheetAct(3)->trigger();
    ExpectFile(3, 12566463, false);
    EXPECT_EQ(refreshed.count(), 1);
    EXPECT_EQ(m_pScheme->StyleMenu()->title(), QStringLiteral("Styles... (StyleSheet 4)"));
    EXPECT_EQ(m_pScheme->StyleMenu()->icon().name(), QStringLiteral("StyleSheet4"));
    EXPECT_EQ(Checked(), 3);
    EXPECT_EQ(CStyleSheetEngine::Global().StyleCode(), 3);
    EXPECT_EQ(CStyleSheetEngine::Global().StyleColor(), 0xBFBFBF);
    EXPECT_FALSE(CStyleSheetEngine::Global().StyleBorder());
    const QString sheet = m_pWindow->styleSheet();
    EXPECT_FALSE(sheet.isEmpty()) << "the base style sheet is applied again";
    EXPECT_FALSE(sheet.contains(QStringLiteral("STYLE_")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("#8e8e8e"))) << "scheme 4's background";

    // The stored scheme: the file is written again, nothing is refreshed.
    WriteFile("; by hand\n[General]\nstylecode = 0\nstylecolor = 6512487\nstyleborder = true\n");
    CStyleSheetEngine::Global().SetScheme(0, 0x635F67, true);
    m_pWindow->setStyleSheet(QString());
    refreshed.clear();
    m_pScheme->StyleSheetAct(0)->trigger();
    EXPECT_EQ(refreshed.count(), 0);
    EXPECT_TRUE(m_pWindow->styleSheet().isEmpty());
    EXPECT_FALSE(ReadFile().contains("by hand")) << "rewritten";
    ExpectFile(0, 0x635F67, true);
    EXPECT_TRUE(m_pScheme->StyleSheetAct(0)->isChecked()) << "the active scheme keeps its mark";

    // The same code with another colour in the file: refreshed.
    WriteFile("[General]\nstylecode=0\nstylecolor=1\nstyleborder=true\n");
    m_pScheme->StyleSheetAct(0)->trigger();
    EXPECT_EQ(refreshed.count(), 1);
    ExpectFile(0, 0x635F67, true);
}

TEST_F(StyleSchemeTest, UnknownCodesAndMissingKeys)
{
    // Code 7 is neither 0..6 nor the free code. The menu therefore gets the plain title and icon,
    // no action is checked, and the engine leaves placeholders unchanged.
    WriteFile("[General]\nstylecode=7\nstylecolor=255\nstyleborder=true\n");
    Build();
    EXPECT_EQ(m_pScheme->StyleMenu()->title(), QStringLiteral("Styles..."));
    EXPECT_EQ(m_pScheme->StyleMenu()->icon().name(), QStringLiteral("StyleMenu"));
    EXPECT_EQ(Checked(), -1) << "code 7 checks nothing";
    const QString text = QStringLiteral("color: #STYLE_TEXTCOLOR;");
    EXPECT_EQ(CStyleSheetEngine::Global().ReplaceStyleSheetCodes(text), text) << "and converts nothing";

    // Once the file exists, a missing or unparsable key reads as 0 or false, not as the
    // first-start defaults.
    WriteFile("[General]\nstylecolor=255\n");
    testsupport::LogCapture log;
    EXPECT_EQ(m_pScheme->StyleCodeFromFolderSettings(), 0) << "a present file without the key gives 0";
    EXPECT_FALSE(m_pScheme->StyleBorderFromFolderSettings());
    EXPECT_TRUE(log.contains("StyleBorderFromFolderSettings: 0"));

    WriteFile("[General]\nstylecode=zwei\nstylecolor=\"\nstyleborder=vielleicht\n");
    EXPECT_EQ(m_pScheme->StyleCodeFromFolderSettings(), 0);
    EXPECT_EQ(m_pScheme->StyleColorFromFolderSettings(), 0);
    EXPECT_FALSE(m_pScheme->StyleBorderFromFolderSettings());
    WriteFile("");
    EXPECT_EQ(m_pScheme->StyleCodeFromFolderSettings(), 0) << "an empty file is a present file";
}

TEST_F(StyleSchemeTest, FreeSchemeThroughTheDesignDialog)
{
    Build();
    // Creates the dialog that the free action opens, parented on the window.
    m_pScheme->CreateStyleSelectWindow(m_pWindow.get());
    EXPECT_EQ(m_pScheme->StyleSelectWindow()->objectName(), QStringLiteral("styleseelect_window"));
    QSignalSpy refreshed(m_pScheme.get(), &CStyleScheme::refreshInterface);

    // Discarded: the old values are written, nothing changes.
    AnswerDialog(*m_pScheme, [](HDRStyleSelectWindow &dialog) {
        dialog.styleColorSelected(0.7f, 0.2f);
        dialog.BorderCheckBox()->click();
        dialog.DiscardButton()->click();
    });
    m_pScheme->StyleSheetFreeAct()->trigger();
    ExpectFile(1, 0x5F5F5F, true);
    EXPECT_EQ(refreshed.count(), 0);
    EXPECT_EQ(Checked(), 1) << "the fixed scheme stays active";

    // Confirmed with another round flag: the free scheme.
    AnswerDialog(*m_pScheme, [](HDRStyleSelectWindow &dialog) {
        dialog.BorderCheckBox()->click();
        dialog.ConfirmButton()->click();
    });
    m_pScheme->StyleSheetFreeAct()->trigger();
    ExpectFile(99, 0x655E5E, false);
    EXPECT_EQ(refreshed.count(), 1);
    EXPECT_EQ(m_pScheme->StyleMenu()->title(), QStringLiteral("Styles... (StyleSheet free)"));
    EXPECT_EQ(m_pScheme->StyleMenu()->icon().name(), QStringLiteral("StyleSheetFree"));
    EXPECT_EQ(Checked(), 99);
    EXPECT_EQ(CStyleSheetEngine::Global().StyleCode(), 99);
}
