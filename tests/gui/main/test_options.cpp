// The options file: the first start's complete file, the start-up load and
// write-back, hostile values, the folder accessor and the applied flag.
#include "engine/MP_calc.h"
#include "gui/base/hdrslider.h"
#include "gui/main/hdroptionswindow.h"
#include "model/options.h"
#include "platform/paths.h"
#include "tests/support/testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include <gtest/gtest.h>

#include <memory>

namespace {

class OptionsWindowTest : public ::testing::Test
{
protected:
    void SetUp() override { QDir().mkpath(PL_UserDataFolder()); }
    void TearDown() override
    {
        m_pWindow.reset();
        MP_UI_SetPreviewSize(1.0f);
        MP_UI_SetPreviewScaleMode(0);
        MP_UI_SetCompressionLevel(1);
        MP_UI_SetHDRGammaValue(2.2f);
        COptions::destroy();
    }

    // options.ini holding the keys given, before the window starts.
    void WriteOptions(const QVariantMap &keys)
    {
        QSettings settings(HDROptionsWindow::SettingsPath(), QSettings::IniFormat);
        for (auto it = keys.begin(); it != keys.end(); ++it)
            settings.setValue(it.key(), it.value());
    }
    HDROptionsWindow &Start()
    {
        m_pWindow = std::make_unique<HDROptionsWindow>(nullptr);
        return *m_pWindow;
    }
    static QVariant StoredValue(const char *key)
    {
        return QSettings(HDROptionsWindow::SettingsPath(), QSettings::IniFormat).value(QLatin1String(key));
    }
    static QStringList StoredKeys()
    {
        return QSettings(HDROptionsWindow::SettingsPath(), QSettings::IniFormat).allKeys();
    }
    // The lines of the file as written.
    static QStringList StoredLines()
    {
        QFile file(HDROptionsWindow::SettingsPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))
                                              : QStringList();
    }

    testsupport::TempHome m_Home;
    std::unique_ptr<HDROptionsWindow> m_pWindow;
};

TEST_F(OptionsWindowTest, FirstStartWritesTheCompleteFileAndPushesTheDefaults)
{
    MP_UI_SetCompressionLevel(4);
    MP_UI_SetPreviewSize(2.0f);
    HDROptionsWindow &window = Start();
    const QStringList expected = {"OpenCL/activated",         "compression/level",       "compression/undoamountindex",
                                  "compression/undosafetymem", "compression/undosave",    "external/editor",
                                  "external/editor_cs6",       "external/editor_ele11",   "external/editor_lr4",
                                  "external/index",            "gamma/value",             "gamma/view",
                                  "paths/projects",            "paths/results",           "paths/series",
                                  "paths/single",              "previewsize/mode",        "previewsize/value"};
    QStringList keys = StoredKeys();
    keys.sort();
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(StoredValue("external/editor_cs6").toString(), QStringLiteral("com.adobe.photoshop"));
    EXPECT_FLOAT_EQ(StoredValue("compression/level").toFloat(), 0.2f);
    EXPECT_TRUE(StoredLines().contains(QStringLiteral("level=0.2")));
    EXPECT_EQ(MP_UI_GetCompressionLevel(), 1);
    EXPECT_FLOAT_EQ(MP_UI_GetPreviewSize(), 1.0f);
    EXPECT_EQ(MP_UI_GetPreviewScaleMode(), 0);
    EXPECT_NEAR(MP_UI_GetHDRGammaValue(), 2.2f, 1e-6);
    EXPECT_TRUE(window.m_bApplied);
    EXPECT_FALSE(window.m_pApplyButton->isEnabled());
    EXPECT_EQ(window.m_pUndoMaxAmount->currentIndex(), 5);
}

TEST_F(OptionsWindowTest, StoredValuesLoadThroughTheirControls)
{
    struct Case
    {
        const char *key;
        QVariant stored;
        const char *readBackKey;
        QVariant readBack;
    } const cases[] = {
        {"compression/level", 0.5, "compression/level", 0.6f},
        {"compression/level", 1.0, "compression/level", 1.0f},
        {"compression/level", "many", "compression/level", 0.0f},
        {"external/index", 2, "external/index", 0},
        {"gamma/value", 20, "gamma/value", 9.9},
        {"gamma/value", "abc", "gamma/value", 0.1},
        {"previewsize/value", 0.1, "previewsize/value", 0.3},
        {"compression/undoamountindex", 99, "compression/undoamountindex", 5},
        {"previewsize/mode", 7, "previewsize/mode", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored.toString().toStdString());
        QFile::remove(HDROptionsWindow::SettingsPath());
        WriteOptions({{QLatin1String(c.key), c.stored}});
        Start();
        const QVariant stored = StoredValue(c.readBackKey);
        if (c.readBack.typeId() == QMetaType::Int)
            EXPECT_EQ(stored.toInt(), c.readBack.toInt());
        else
            EXPECT_NEAR(stored.toDouble(), c.readBack.toDouble(), 1e-6);
        EXPECT_EQ(StoredKeys().size(), 18);
    }
    // The levels as the file shows them.
    const struct
    {
        double stored;
        const char *line;
    } levels[] = {{0.5, "level=0.6"}, {0.0, "level=0"}, {0.8, "level=0.8"}};
    for (const auto &l : levels) {
        QFile::remove(HDROptionsWindow::SettingsPath());
        WriteOptions({{QStringLiteral("compression/level"), l.stored}});
        Start();
        EXPECT_TRUE(StoredLines().contains(QLatin1String(l.line))) << l.line;
    }
    WriteOptions({{"compression/level", 1.0}});
    Start();
    EXPECT_EQ(MP_UI_GetCompressionLevel(), 5);
    EXPECT_TRUE(m_pWindow->m_pExternalCheckBoxes[0]->isChecked());
}

TEST_F(OptionsWindowTest, FastPreviewModeAloneKeepsEveryOtherDefault)
{
    WriteOptions({{"previewsize/mode", 2}});
    HDROptionsWindow &window = Start();
    EXPECT_TRUE(window.m_pPreviewFastButton->isChecked());
    EXPECT_FALSE(window.m_pPreviewOneToOneButton->isChecked());
    EXPECT_FALSE(window.m_pPreviewSizeSpinBox->isEnabled());
    EXPECT_EQ(MP_UI_GetPreviewScaleMode(), 2);
    EXPECT_EQ(MP_UI_GetCompressionLevel(), 1);
    EXPECT_EQ(StoredKeys().size(), 18);
    EXPECT_EQ(StoredValue("external/editor_lr4").toString(), QStringLiteral("com.adobe.lightroom4"));
}

TEST_F(OptionsWindowTest, GetPathFallsBackToTheCurrentFolderForMissingFolders)
{
    HDROptionsWindow &window = Start();
    EXPECT_EQ(window.GetPath(HDROptionsWindow::PATH_PROJECTS), QString());
    window.m_pPathEdits[HDROptionsWindow::PATH_RESULTS]->setText(m_Home.path());
    EXPECT_EQ(window.GetPath(HDROptionsWindow::PATH_RESULTS), m_Home.path());
    window.m_pPathEdits[HDROptionsWindow::PATH_SINGLE]->setText(m_Home.path() + "/gone");
    EXPECT_EQ(window.GetPath(HDROptionsWindow::PATH_SINGLE), QDir::currentPath());
    window.m_pExternalEdits[0]->setText(QStringLiteral("org.example.editor"));
    EXPECT_EQ(window.GetExternal(HDROptionsWindow::EXTERNAL_FREE), QStringLiteral("org.example.editor"));
}

TEST_F(OptionsWindowTest, AppliedFlagClearsWhenShownAndSetsOnApply)
{
    HDROptionsWindow &window = Start();
    window.show();
    EXPECT_FALSE(window.m_bApplied);
    window.m_pApplyButton->setEnabled(true);
    window.m_pApplyButton->click();
    EXPECT_TRUE(window.m_bApplied);
    window.hide();
}

TEST_F(OptionsWindowTest, UnwritableFileIsReportedAndTheWindowKeepsItsValues)
{
    QDir().mkpath(HDROptionsWindow::SettingsPath()); // a folder where the file should be
    testsupport::LogCapture log;
    HDROptionsWindow &window = Start();
    EXPECT_TRUE(log.contains("options.ini could not be written"));
    EXPECT_NEAR(window.m_pGammaSpinBox->value(), 2.2, 1e-9);
}

} // namespace
