// The options file: the first start's complete file, the start-up load and
// write-back, hostile values, the folder accessor and the applied flag.
#include "engine/MP_calc.h"
#include "gui/base/hdrdialogseams.h"
#include "gui/base/hdrslider.h"
#include "gui/main/hdroptionswindow.h"
#include "model/options.h"
#include "platform/paths.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QTabWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include <gtest/gtest.h>

#include <cstdio>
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
    // Every box goes through the dialog seam: one where none belongs fails
    // the test instead of waiting on a modal window.
    QStringList boxes;
    HDRDialogSeams::s_Exec = [&boxes](QDialog *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        boxes << (box ? box->text() : dialog->windowTitle());
        return 0;
    };
    testsupport::LogCapture log;
    HDROptionsWindow &window = Start();
    // At the start the failure is only logged.
    EXPECT_TRUE(log.contains("options.ini could not be written"));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
    EXPECT_NEAR(window.m_pGammaSpinBox->value(), 2.2, 1e-9);
    // "Übernehmen" names the file.
    window.show();
    window.m_pApplyButton->setEnabled(true);
    window.m_pApplyButton->click();
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Die Einstellungen konnten nicht gespeichert werden:\n") +
                                 HDROptionsWindow::SettingsPath()});
    EXPECT_TRUE(window.m_pApplyButton->isEnabled());
    window.hide();
    HDRDialogSeams::s_Exec = nullptr;
}

} // namespace

namespace {

// The texts of the boxes the window shows, answered at once.
class BoxCatcher
{
public:
    BoxCatcher()
    {
        HDRDialogSeams::s_Exec = [this](QDialog *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            m_Texts << (box ? box->text() : dialog->windowTitle());
            return 0;
        };
    }
    ~BoxCatcher() { HDRDialogSeams::s_Exec = nullptr; }
    QStringList m_Texts;
};

} // namespace

TEST_F(OptionsWindowTest, TheLanguageNoteTheCompressionAndCancel)
{
    HDROptionsWindow &window = Start();
    window.show();
    ASSERT_GE(window.m_pLanguageComboBox->count(), 2);
    const int current = window.m_pLanguageComboBox->currentIndex();
    BoxCatcher boxes;
    window.m_pLanguageComboBox->setCurrentIndex(current == 0 ? 1 : 0);
    EXPECT_EQ(boxes.m_Texts, QStringList("Erfordert einen Neustart des Programms."));
    EXPECT_TRUE(window.m_pApplyButton->isEnabled());

    // The engine's compression follows the slider before any apply.
    window.m_pCompressionSlider->SetValueInt(4);
    window.CompressionLevelChanged();
    EXPECT_EQ(MP_UI_GetCompressionLevel(), 4);

    // Cancel reloads the file: the stored level and language come back, and
    // the language's return shows the note once more.
    window.m_pCancelButton->click();
    EXPECT_EQ(MP_UI_GetCompressionLevel(), 1);
    EXPECT_EQ(window.m_pLanguageComboBox->currentIndex(), current);
    EXPECT_EQ(boxes.m_Texts.size(), 2);
    EXPECT_FALSE(window.isVisible());

    // Each showing starts on the first tab with nothing to apply.
    window.show();
    EXPECT_FALSE(window.m_pApplyButton->isEnabled());
    EXPECT_EQ(window.m_pTabWidget->currentIndex(), 0);
    EXPECT_EQ(window.m_pTabWidget->count(), 1);
    window.hide();
}

TEST_F(OptionsWindowTest, ButtonsFoldersAndEditor)
{
    // The state after start-up: calculation on the processor only.
    const int force = MP_UI_GetCalcForceMode();
    MP_UI_SetCalcForceMode(1);
    HDROptionsWindow &window = Start();
    MP_UI_SetCalcForceMode(force);
    window.show();
    // One preview button down at a time; none down enables the size.
    window.m_pPreviewOneToOneButton->click();
    window.m_pPreviewFastButton->click();
    EXPECT_TRUE(window.m_pPreviewFastButton->isChecked());
    EXPECT_FALSE(window.m_pPreviewOneToOneButton->isChecked());
    EXPECT_FALSE(window.m_pPreviewSizeSpinBox->isEnabled());
    window.m_pPreviewFastButton->click();
    EXPECT_TRUE(window.m_pPreviewSizeSpinBox->isEnabled());

    // The only editor box stays ticked.
    window.m_pExternalCheckBoxes[0]->click();
    EXPECT_TRUE(window.m_pExternalCheckBoxes[0]->isChecked());
    EXPECT_EQ(window.m_iExternalIndex, 0);

    // Forced CPU: no OpenCL, and the group says so.
    EXPECT_FALSE(window.m_pOpenCLCheckBox->isEnabled());
    EXPECT_TRUE(window.m_pOpenCLGroup->title().endsWith(" (OpenCL nicht verfügbar)"));
    EXPECT_TRUE(window.m_pUndoGroup->isHidden());
    EXPECT_TRUE(window.m_pPathEdits[HDROptionsWindow::PATH_SERIES]->isHidden());
    EXPECT_FALSE(window.m_pPathEdits[HDROptionsWindow::PATH_PROJECTS]->isHidden());

    // A folder through the folder dialog; a cancelled one changes nothing.
    QString answer = m_Home.path();
    HDRDialogSeams::s_ExistingDirectory = [&answer](QWidget *, const QString &, const QString &) { return answer; };
    window.m_pPathButtons[HDROptionsWindow::PATH_RESULTS]->click();
    EXPECT_EQ(window.m_pPathEdits[HDROptionsWindow::PATH_RESULTS]->text(), m_Home.path());
    answer.clear();
    window.m_pPathButtons[HDROptionsWindow::PATH_RESULTS]->click();
    EXPECT_EQ(window.m_pPathEdits[HDROptionsWindow::PATH_RESULTS]->text(), m_Home.path());
    HDRDialogSeams::s_ExistingDirectory = nullptr;

    // The editor must be a program: it is started directly.
    const QString program = m_Home.path() + "/editor";
    const QString text = m_Home.path() + "/notes.txt";
    for (const QString &path : {program, text}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QString chosen = text;
    HDRDialogSeams::s_OpenFileName = [&chosen](QWidget *, const QString &, const QString &, const QString &,
                                               QString *) { return chosen; };
    BoxCatcher boxes;
    window.m_pExternalButtons[0]->click();
    EXPECT_EQ(boxes.m_Texts, QStringList("BundleIndentifier nicht gefuneden"));
    EXPECT_EQ(window.GetExternal(HDROptionsWindow::EXTERNAL_FREE), QString());
    chosen = program;
    window.m_pExternalButtons[0]->click();
    EXPECT_EQ(window.GetExternal(HDROptionsWindow::EXTERNAL_FREE), program);
    HDRDialogSeams::s_OpenFileName = nullptr;

    // Defaults are not stored before "OK".
    window.m_pDefaultButton->click();
    EXPECT_EQ(window.GetExternal(HDROptionsWindow::EXTERNAL_FREE), QString());
    EXPECT_EQ(StoredValue("external/editor").toString(), QString());
    window.m_pOkButton->click();
    EXPECT_TRUE(window.m_bApplied);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(OptionsWindowTest, TheHiddenCalculationPage)
{
    const int iterations = MP_UI_GetTM3dIterations();
    HDROptionsWindow &window = Start();
    EXPECT_EQ(MP_UI_GetTM3dIterations(), iterations);
    EXPECT_EQ(window.m_pTM3dRSlider->GetValueInt(), 2);
    EXPECT_EQ(window.m_pLuminancePresetsComboBox->currentText(), "Linear");
    const auto weights = [&window] {
        return QList<int>{window.m_pLuminanceRSlider->GetValueInt(), window.m_pLuminanceGSlider->GetValueInt(),
                          window.m_pLuminanceBSlider->GetValueInt()};
    };
    EXPECT_EQ(weights(), QList<int>({33, 33, 33}));
    EXPECT_FALSE(window.m_pLuminanceColorLabel->pixmap().isNull());
    EXPECT_FALSE(window.m_pLuminanceGrayLabel->pixmap().isNull());

    window.m_pLuminanceRSlider->SetValueInt(50);
    emit window.m_pLuminanceRSlider->valueUpdated();
    EXPECT_EQ(weights(), QList<int>({50, 25, 25}));
    EXPECT_EQ(window.m_pLuminancePresetsComboBox->currentText(), "Benutzer");

    window.m_pLuminancePresetsComboBox->setCurrentIndex(3); // "HDTV"
    EXPECT_EQ(weights(), QList<int>({21, 72, 7}));

    window.m_pQualitySlider->SetValueInt(1);
    window.qualityChanged();
    EXPECT_EQ(window.m_pQualityLabel->pixmap().size(), QSize(40, 40));

    window.m_pSampleRateButtons[3]->click();
    window.m_pSampleRateButtons[3]->click();
    EXPECT_TRUE(window.m_pSampleRateButtons[3]->isChecked());
    EXPECT_FALSE(window.m_pSampleRateButtons[1]->isChecked());

    window.m_pTM3dRSlider->SetValueInt(7);
    window.TM3dChanged();
    EXPECT_EQ(MP_UI_GetTM3dIterations(), 7);
    MP_UI_SetTM3dIterations(iterations);
    EXPECT_FALSE(window.m_pCalcPage->isVisible());
}

TEST_F(OptionsWindowTest, Screenshot)
{
    HDROptionsWindow &window = Start();
    window.show();
    QApplication::processEvents();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(window.grab().save(folder + QStringLiteral("/options_window.png")));
    // Nothing of the page is cut off by the window.
    EXPECT_GE(window.width(), 798);
    window.hide();
}

// A value stepped to in the spin boxes is stored as the decimal the user saw,
// and no number of the file carries the digits of a widened float.
TEST_F(OptionsWindowTest, NumbersAreStoredAsTheirShortestDecimals)
{
    HDROptionsWindow &window = Start();
    window.m_pPreviewSizeSpinBox->setValue(1.0);
    for (int i = 0; i < 4; ++i)
        window.m_pPreviewSizeSpinBox->stepBy(1);
    window.m_pGammaSpinBox->setValue(2.2);
    window.m_pGammaSpinBox->stepBy(1);
    window.applyClicked();
    EXPECT_EQ(StoredValue("previewsize/value").toString().toStdString(), "1.4");
    EXPECT_EQ(StoredValue("gamma/value").toString().toStdString(), "2.3");
    const QStringList widened = testsupport::widenedFloatLines(HDROptionsWindow::SettingsPath());
    EXPECT_TRUE(widened.isEmpty()) << widened.join(QLatin1Char('\n')).toStdString();
    // What was stored reads back into the same controls.
    Start();
    EXPECT_EQ(static_cast<float>(m_pWindow->m_pPreviewSizeSpinBox->value()), 1.4f);
    EXPECT_EQ(static_cast<float>(m_pWindow->m_pGammaSpinBox->value()), 2.3f);
}

// The largest options.ini: every folder and program field full, each character
// one that is written as a four-byte escape. It stays within the file's limit
// and a new start reads every field back.
TEST_F(OptionsWindowTest, TheLargestFileApplyWritesIsReadBack)
{
    HDROptionsWindow &first = Start();
    QStringList texts;
    for (QLineEdit *edit : first.m_pPathEdits)
        texts << QString(edit->maxLength(), QChar(0x10));
    for (QLineEdit *edit : first.m_pExternalEdits)
        texts << QString(edit->maxLength(), QChar(0x11));
    for (int i = 0; i < HDROptionsWindow::PATH_COUNT; ++i)
        first.m_pPathEdits[i]->setText(texts[i]);
    for (int i = 0; i < HDROptionsWindow::EXTERNAL_COUNT; ++i)
        first.m_pExternalEdits[i]->setText(texts[HDROptionsWindow::PATH_COUNT + i]);
    first.applyClicked();
    const qint64 size = QFileInfo(HDROptionsWindow::SettingsPath()).size();
    std::printf("Largest options.ini: %lld bytes, limit %lld\n", static_cast<long long>(size),
                static_cast<long long>(HDROptionsWindow::SETTINGS_FILE_LIMIT));
    EXPECT_LT(size, HDROptionsWindow::SETTINGS_FILE_LIMIT);

    const HDROptionsWindow &again = Start();
    for (int i = 0; i < HDROptionsWindow::PATH_COUNT; ++i)
        EXPECT_EQ(again.m_pPathEdits[i]->text(), texts[i]) << i;
    for (int i = 0; i < HDROptionsWindow::EXTERNAL_COUNT; ++i)
        EXPECT_EQ(again.m_pExternalEdits[i]->text(), texts[HDROptionsWindow::PATH_COUNT + i]) << i;
}

namespace test_options_fulldisk {

QByteArray Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The title and text of each box the window shows, answered at once.
class TitledBoxes
{
public:
    TitledBoxes()
    {
        HDRDialogSeams::s_Exec = [this](QDialog *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            m_Boxes << dialog->windowTitle() + QStringLiteral(": ") + (box ? box->text() : QString());
            dialog->show();
            QApplication::processEvents();
            m_Shown = dialog->grab();
            dialog->hide();
            return 0;
        };
    }
    ~TitledBoxes() { HDRDialogSeams::s_Exec = nullptr; }
    QStringList m_Boxes;
    QPixmap m_Shown;
};

} // namespace test_options_fulldisk

// "Übernehmen" and "OK" where the disk runs out (no room at all, or a
// file-size limit just below options.ini): a warning naming the file that
// was not written (language.ini too when it was not), "Übernehmen" stays
// enabled to try again, and the files keep their bytes. With room the
// button greys and the file holds the change, with no warning.
TEST_F(OptionsWindowTest, AnApplyThatCannotWriteWarnsAndKeepsTheButton)
{
    using namespace test_options_fulldisk;
    HDROptionsWindow &window = Start();
    window.show();
    const QString options = HDROptionsWindow::SettingsPath();
    const QString language = COptions::LanguageIniPath();
    const QByteArray optionsBytes = Bytes(options);
    const QByteArray languageBytes = Bytes(language);
    ASSERT_FALSE(optionsBytes.isEmpty());
    ASSERT_FALSE(languageBytes.isEmpty());
    const QString prefix = QStringLiteral("Einstellungen: Die Einstellungen konnten nicht gespeichert werden:\n");
    window.m_pGammaSpinBox->setValue(3.1);
    ASSERT_TRUE(window.m_pApplyButton->isEnabled());
    const struct
    {
        qint64 limit;
        QString warning;
    } rows[] = {{0, prefix + options + QLatin1Char('\n') + language},
                {optionsBytes.size() - 1, prefix + options}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.limit);
        TitledBoxes boxes;
        {
            testsupport::CFileSizeLimit disk(row.limit);
            ASSERT_TRUE(disk.IsSet());
            window.m_pApplyButton->click();
        }
        EXPECT_EQ(boxes.m_Boxes, QStringList{row.warning});
        if (row.limit == 0) {
            // For a look: both paths whole, one a line.
            const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
            QDir().mkpath(folder);
            EXPECT_TRUE(boxes.m_Shown.save(folder + QStringLiteral("/options_not_written.png")));
        }
        EXPECT_TRUE(window.m_pApplyButton->isEnabled());
        EXPECT_EQ(Bytes(options), optionsBytes);
        EXPECT_EQ(Bytes(language), languageBytes);
        // The session keeps the value.
        EXPECT_NEAR(MP_UI_GetHDRGammaValue(), 3.1f, 1e-6);
    }
    // "OK" warns alike and closes: the session keeps the values.
    {
        TitledBoxes boxes;
        {
            testsupport::CFileSizeLimit disk(optionsBytes.size() - 1);
            window.m_pOkButton->click();
        }
        EXPECT_EQ(boxes.m_Boxes, QStringList{prefix + options});
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(Bytes(options), optionsBytes);
    }

    window.show();
    window.m_pGammaSpinBox->setValue(3.2);
    TitledBoxes boxes;
    window.m_pApplyButton->click();
    EXPECT_TRUE(boxes.m_Boxes.isEmpty());
    EXPECT_FALSE(window.m_pApplyButton->isEnabled());
    EXPECT_EQ(StoredValue("gamma/value").toString(), QStringLiteral("3.2"));
    window.hide();
}

// After "OK" whose write failed, the window opens again with "Übernehmen"
// enabled and the kept values, so that they can be stored once there is
// room; a write that succeeded greys it, also for the next opening.
TEST_F(OptionsWindowTest, AfterAFailedOkApplyStaysEnabledUntilTheValuesAreStored)
{
    using namespace test_options_fulldisk;
    HDROptionsWindow &window = Start();
    window.show();
    window.m_pGammaSpinBox->setValue(3.1);
    {
        TitledBoxes boxes;
        {
            testsupport::CFileSizeLimit disk(0);
            ASSERT_TRUE(disk.IsSet());
            window.m_pOkButton->click();
        }
        ASSERT_EQ(boxes.m_Boxes.size(), 1);
        EXPECT_FALSE(window.isVisible());
    }
    window.show();
    EXPECT_TRUE(window.m_pApplyButton->isEnabled());
    EXPECT_NEAR(window.m_pGammaSpinBox->value(), 3.1, 1e-9);
    window.hide();
    window.show();
    EXPECT_TRUE(window.m_pApplyButton->isEnabled());
    {
        TitledBoxes boxes;
        window.m_pApplyButton->click();
        EXPECT_TRUE(boxes.m_Boxes.isEmpty());
    }
    EXPECT_FALSE(window.m_pApplyButton->isEnabled());
    EXPECT_EQ(StoredValue("gamma/value").toString(), QStringLiteral("3.1"));
    window.hide();
    window.show();
    EXPECT_FALSE(window.m_pApplyButton->isEnabled());
    window.hide();
}
