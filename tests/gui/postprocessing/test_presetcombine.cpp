// The preset combine window: preset A's operators followed by preset B's as
// a new user preset, named by the user, or nothing left behind on cancel.

#include "tests/gui/postprocessing/presetstestsupport.h"

#include "gui/postprocessing/hdrpresetcombinewindow.h"
#include "gui/view/hdrexposurelabel.h"
#include "tests/support/filesizelimit.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>

namespace {

class PresetCombine : public PresetsDockTest
{
protected:
    void SetUp() override
    {
        PresetsDockTest::SetUp();
        WritePreset(Factory("varnelopp_v2_a.ini"), QStringLiteral("Klar"), QStringLiteral("natural"), 11,
                    {QStringLiteral("MP_calcPixelBasicTools"), QStringLiteral("MP_calcPixelSharpen")});
        WritePreset(Factory("varnelopp_v2_b.ini"), QStringLiteral("Bunt"), QStringLiteral("artistic"), 12,
                    {QStringLiteral("MP_calcPixelPopart")});
        WritePreset(User("varnelopp_vu_000004.ini"), QStringLiteral("Eigen"), QStringLiteral("user"), 13);
        Dock().m_aFilterButtons[2]->click(); // the choosers list hidden tiles too
        m_pWindow = std::make_unique<HDRPresetCombineWindow>(nullptr, &Dock());
    }
    void TearDown() override
    {
        m_pWindow.reset();
        PresetsDockTest::TearDown();
    }
    QStringList Kernels(const QString &path)
    {
        CPostProcessing chain;
        chain.SetSettingsPath(path);
        chain.FromSettings();
        QStringList kernels;
        for (const SOperator &op : chain.m_vecOperators)
            kernels << op.m_strKernel;
        return kernels;
    }
    QStringList TempFiles() const
    {
        return QDir(UserFolder()).entryList({QStringLiteral("_temp*.ini"), QStringLiteral("varnelopp_vu_000005.ini")},
                                            QDir::Files, QDir::Name);
    }

    std::unique_ptr<HDRPresetCombineWindow> m_pWindow;
};

} // namespace

TEST_F(PresetCombine, TheResultIsAsOperatorsThenBsAndBecomesANewTileWhenNamed)
{
    Tiles()[2]->SetLabelHighlight(true);
    m_pWindow->show();
    ASSERT_EQ(m_pWindow->m_pComboA->count(), 3);
    EXPECT_EQ(m_pWindow->m_pComboA->itemText(1), QStringLiteral("artistic Bunt"));
    EXPECT_EQ(m_pWindow->m_pComboA->currentIndex(), 2); // the marked tile
    EXPECT_EQ(m_pWindow->m_pComboB->currentIndex(), 0);
    m_pWindow->m_pComboA->setCurrentIndex(0);
    m_pWindow->m_pComboB->setCurrentIndex(1);
    const QString result = User("varnelopp_vu_000005.ini");
    EXPECT_EQ(m_pWindow->m_sNewPresetPath, result);
    EXPECT_EQ(TempFiles(), (QStringList{"_tempA.ini", "_tempB.ini", "varnelopp_vu_000005.ini"}));
    EXPECT_EQ(Kernels(result), (QStringList{"MP_calcPixelBasicTools", "MP_calcPixelSharpen", "MP_calcPixelPopart"}));
    EXPECT_EQ(Key(result, "DisplayName"), QStringLiteral("Klar + Bunt"));
    EXPECT_EQ(Key(result, "Category"), QStringLiteral("user"));
    EXPECT_EQ(Key(result, "TimeStamp"), QStringLiteral("0"));
    EXPECT_EQ(Key(result, "VersionBuild"), QStringLiteral("2132"));
    EXPECT_EQ(m_pWindow->m_pResultTile->m_pLabel->width(), 596);

    // The same preset twice gives its operators twice.
    m_pWindow->m_pComboB->setCurrentIndex(0);
    EXPECT_EQ(Kernels(result), (QStringList{"MP_calcPixelBasicTools", "MP_calcPixelSharpen", "MP_calcPixelBasicTools",
                                            "MP_calcPixelSharpen"}));
    EXPECT_EQ(Key(result, "DisplayName"), QStringLiteral("Klar + Klar"));

    AnswerYes(QStringLiteral("Doppelt klar"));
    const int before = static_cast<int>(Tiles().size());
    m_pWindow->m_pCombineButton->click();
    EXPECT_EQ(m_Asked, QStringList{"Klar + Klar"});
    EXPECT_FALSE(m_pWindow->isVisible());
    EXPECT_EQ(TempFiles(), QStringList{"varnelopp_vu_000005.ini"});
    EXPECT_EQ(Key(result, "DisplayName"), QStringLiteral("Doppelt klar"));
    ASSERT_EQ(Tiles().size(), before + 1);
    EXPECT_EQ(Tiles().last()->title(), QStringLiteral("user Doppelt klar"));
    EXPECT_EQ(Dock().GetSelectedPresetGroupBox(), Tiles().last());
}

TEST_F(PresetCombine, CancelAndTheNameDialogsCancelLeaveNothing)
{
    m_pWindow->show();
    EXPECT_EQ(TempFiles().size(), 3);
    // A cancelled name keeps the window open with its files.
    HDRDialogSeams::s_Exec = [](QDialog *) { return static_cast<int>(QDialog::Rejected); };
    m_pWindow->m_pCombineButton->click();
    EXPECT_TRUE(m_pWindow->isVisible());
    EXPECT_EQ(TempFiles().size(), 3);
    const int before = static_cast<int>(Tiles().size());
    m_pWindow->m_pCancelButton->click();
    EXPECT_TRUE(TempFiles().isEmpty());
    EXPECT_EQ(Tiles().size(), before);
    // The next opening takes the same number again.
    m_pWindow->show();
    EXPECT_EQ(m_pWindow->m_sNewPresetPath, User("varnelopp_vu_000005.ini"));
    m_pWindow->close();
    EXPECT_TRUE(TempFiles().isEmpty());
}

// A preset whose unsaved edits are too large for a file is combined as it is
// in memory: the result is refused too, and no file of an earlier choice
// stands in for it.
TEST_F(PresetCombine, APresetTooLargeForAFileMakesTheResultTooLarge)
{
    m_pWindow->show();
    ASSERT_EQ(TempFiles(), (QStringList{"_tempA.ini", "_tempB.ini", "varnelopp_vu_000005.ini"}));
    Tiles()[1]->m_pPostProcessing->m_vecOperators.append(OversizedOperator());
    m_pWindow->m_pComboA->setCurrentIndex(1);
    EXPECT_EQ(TempFiles(), QStringList{"_tempB.ini"});
    EXPECT_TRUE(m_pWindow->m_pTileA->m_pPostProcessing->m_vecOperators.isEmpty());
    AnswerYes();
    m_pWindow->m_pCombineButton->click();
    ASSERT_EQ(m_Asked.size(), 1);
    EXPECT_TRUE(m_Asked[0].startsWith(QStringLiteral("Die Voreinstellung \"Bunt + Klar\" ist zu gro")))
        << m_Asked[0].toStdString();
    EXPECT_TRUE(m_pWindow->isVisible());
    const int before = static_cast<int>(Tiles().size());
    m_pWindow->m_pCancelButton->click();
    EXPECT_TRUE(TempFiles().isEmpty());
    EXPECT_EQ(Tiles().size(), before);
}

// Confirming where the disk runs out (no room at all): the warning of a
// failed write, titled as the window, once; the window stays open with its
// choice, no tile comes and the picture keeps its chain. A choice made on
// the full disk is made again once there is room, and the result becomes
// the new tile as always.
TEST_F(PresetCombine, AResultThatCannotBeWrittenWarnsAndAddsNoTile)
{
    Tiles()[2]->SetLabelHighlight(true);
    m_pWindow->show();
    m_pWindow->m_pComboA->setCurrentIndex(0);
    m_pWindow->m_pComboB->setCurrentIndex(1);
    const QString result = User("varnelopp_vu_000005.ini");
    const QString warning = QStringLiteral("Das Preset konnte nicht gespeichert werden: ") + result;
    HDRPresetGroupBox *selected = Dock().GetSelectedPresetGroupBox();
    const int before = static_cast<int>(Tiles().size());
    AnswerYes(QStringLiteral("Klar und bunt"));
    QStringList titles;
    QPixmap warningShown;
    const HDRDialogSeams::ExecAnswer answer = HDRDialogSeams::s_Exec;
    HDRDialogSeams::s_Exec = [&titles, &warningShown, answer](QDialog *dialog) {
        if (qobject_cast<HDRMessageBox *>(dialog)) {
            titles << dialog->windowTitle();
            dialog->show();
            QApplication::processEvents();
            warningShown = dialog->grab();
            dialog->hide();
        }
        return answer(dialog);
    };
    const auto expectUnchanged = [&] {
        EXPECT_TRUE(m_pWindow->isVisible());
        EXPECT_EQ(m_pWindow->m_pComboA->currentIndex(), 0);
        EXPECT_EQ(m_pWindow->m_pComboB->currentIndex(), 1);
        EXPECT_EQ(Tiles().size(), before);
        EXPECT_EQ(Dock().GetSelectedPresetGroupBox(), selected);
    };
    // The choice made with room, the name confirmed without.
    {
        testsupport::CFileSizeLimit disk(0);
        ASSERT_TRUE(disk.IsSet());
        m_pWindow->m_pCombineButton->click();
    }
    EXPECT_EQ(m_Asked, (QStringList{"Klar + Bunt", warning}));
    EXPECT_EQ(titles, QStringList{"Voreinstellungen kombinieren"});
    expectUnchanged();
    // For a look: the whole path is in the warning.
    const QString screenshots = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
    QDir().mkpath(screenshots);
    EXPECT_TRUE(warningShown.save(screenshots + QStringLiteral("/preset_combine_not_written.png")));
    // The choice made without room too: nothing of it is on the disk.
    m_Asked.clear();
    {
        testsupport::CFileSizeLimit disk(0);
        ASSERT_TRUE(disk.IsSet());
        m_pWindow->m_pComboB->setCurrentIndex(0);
        m_pWindow->m_pComboB->setCurrentIndex(1);
        ASSERT_FALSE(QFileInfo::exists(result));
        m_pWindow->m_pCombineButton->click();
    }
    EXPECT_EQ(m_Asked.filter(QStringLiteral("Das Preset")), QStringList{warning});
    expectUnchanged();

    m_Asked.clear();
    m_pWindow->m_pCombineButton->click();
    EXPECT_EQ(m_Asked, QStringList{"Klar + Bunt"});
    EXPECT_FALSE(m_pWindow->isVisible());
    EXPECT_EQ(Kernels(result), (QStringList{"MP_calcPixelBasicTools", "MP_calcPixelSharpen", "MP_calcPixelPopart"}));
    EXPECT_EQ(Key(result, "DisplayName"), QStringLiteral("Klar und bunt"));
    ASSERT_EQ(Tiles().size(), before + 1);
    EXPECT_EQ(Tiles().last()->title(), QStringLiteral("user Klar und bunt"));
    EXPECT_EQ(Dock().GetSelectedPresetGroupBox(), Tiles().last());
}

// A nearly full disk: room for the empty chain's file, none for the
// combination's. The choice's file is not written, yet
// the result tile holds the combination, so the confirm warns once as at
// 0 bytes and never stores the much smaller empty chain; with room the new
// tile holds the combination.
TEST_F(PresetCombine, ANearlyFullDiskNeverStoresAnEmptyChain)
{
    Tiles()[2]->SetLabelHighlight(true);
    m_pWindow->show();
    m_pWindow->m_pComboA->setCurrentIndex(0);
    m_pWindow->m_pComboB->setCurrentIndex(1);
    const QString result = User("varnelopp_vu_000005.ini");
    const qint64 combination = QFileInfo(result).size();
    CPostProcessing empty;
    empty.SetDisplayName(QStringLiteral("Klar und bunt"));
    empty.SetCategory(QStringLiteral("user"));
    const qint64 limit = (empty.SettingsFileSize() + combination) / 2;
    ASSERT_LT(empty.SettingsFileSize(), limit);
    ASSERT_LT(limit, combination);
    HDRPresetGroupBox *selected = Dock().GetSelectedPresetGroupBox();
    const int before = static_cast<int>(Tiles().size());
    AnswerYes(QStringLiteral("Klar und bunt"));
    {
        testsupport::CFileSizeLimit disk(limit);
        ASSERT_TRUE(disk.IsSet());
        m_pWindow->m_pComboB->setCurrentIndex(0);
        m_pWindow->m_pComboB->setCurrentIndex(1);
        ASSERT_FALSE(QFileInfo::exists(result));
        EXPECT_EQ(m_pWindow->m_pResultTile->m_pPostProcessing->m_vecOperators.size(), 3);
        EXPECT_EQ(m_pWindow->m_pResultTile->title(), QStringLiteral("user Klar + Bunt"));
        m_Asked.clear();
        m_pWindow->m_pCombineButton->click();
    }
    EXPECT_EQ(m_Asked,
              (QStringList{"Klar + Bunt", QStringLiteral("Das Preset konnte nicht gespeichert werden: ") + result}));
    EXPECT_TRUE(m_pWindow->isVisible());
    EXPECT_FALSE(QFileInfo::exists(result));
    EXPECT_EQ(Tiles().size(), before);
    EXPECT_EQ(Dock().GetSelectedPresetGroupBox(), selected);

    m_Asked.clear();
    m_pWindow->m_pCombineButton->click();
    EXPECT_EQ(m_Asked, QStringList{"Klar + Bunt"});
    EXPECT_FALSE(m_pWindow->isVisible());
    EXPECT_EQ(Kernels(result), (QStringList{"MP_calcPixelBasicTools", "MP_calcPixelSharpen", "MP_calcPixelPopart"}));
    ASSERT_EQ(Tiles().size(), before + 1);
    EXPECT_EQ(Tiles().last()->m_pPostProcessing->m_vecOperators.size(), 3);
    EXPECT_EQ(Dock().GetSelectedPresetGroupBox(), Tiles().last());
}

namespace {

// A large user preset A and two small factory presets, B' and B, whose names
// differ by one character: A + B makes a file of exactly the preset file
// limit, A + B' one byte more. B' is the first tile, so that the window opens
// on A + B'. A's operators are made large by long kernel names and carry no
// controls, so that its files have few keys; the window handles every
// operator alike.
class PresetCombineLimit : public PresetCombine
{
protected:
    static constexpr qint64 LIMIT = CPostProcessing::PRESET_FILE_LIMIT;
    static constexpr int KERNEL_LENGTH = 24000;

    // Preset A with that many operators; the size of its file.
    static qint64 WriteLarge(const QString &path, int operators)
    {
        CPostProcessing preset;
        preset.SetDisplayName(QStringLiteral("Gross"));
        preset.SetCategory(QStringLiteral("user"));
        preset.m_uiTimeStamp = 3;
        SOperator op;
        op.SetKernel(QStringLiteral("MP_calcPixel") + QString(KERNEL_LENGTH, QLatin1Char('x')));
        preset.m_vecOperators.fill(op, operators);
        EXPECT_TRUE(preset.ToSettings(path));
        return QFileInfo(path).size();
    }

    void SetUp() override
    {
        PresetsDockTest::SetUp();
        // As many operators as leave less than one more and some room for B;
        // each operator adds the same bytes to a file.
        QTemporaryDir scratch;
        const qint64 one = WriteLarge(scratch.filePath(QStringLiteral("one.ini")), 1);
        const qint64 perOperator = WriteLarge(scratch.filePath(QStringLiteral("two.ini")), 2) - one;
        m_iOperators = static_cast<int>((LIMIT - one - 1024) / perOperator) + 1;
        WriteLarge(User("varnelopp_vu_000001.ini"), m_iOperators);
        // B's name takes the rest: the result is measured with one operator of
        // A and a one-letter name.
        const QString probePath = scratch.filePath(QStringLiteral("b.ini"));
        WritePreset(probePath, QStringLiteral("b"), QStringLiteral("natural"), 1);
        CPostProcessing probe;
        probe.FromSettings(scratch.filePath(QStringLiteral("one.ini")));
        probe.FromSettings(probePath);
        probe.SetDisplayName(QStringLiteral("Gross + b"));
        probe.SetCategory(QStringLiteral("user"));
        ASSERT_TRUE(probe.ToSettings(probePath));
        const qint64 rest = LIMIT - QFileInfo(probePath).size() - (m_iOperators - 1) * perOperator;
        ASSERT_GT(rest, 0);
        const QString name = QString(static_cast<int>(1 + rest), QLatin1Char('b'));
        WritePreset(Factory("varnelopp_v2_a.ini"), name + QLatin1Char('b'), QStringLiteral("natural"), 1);
        WritePreset(Factory("varnelopp_v2_b.ini"), name, QStringLiteral("natural"), 2);
        m_pWindow = std::make_unique<HDRPresetCombineWindow>(nullptr, &Dock());
    }

    int m_iOperators = 0;
};

} // namespace

TEST_F(PresetCombineLimit, AResultOfTheLimitIsStoredWholeAndOneByteMoreIsRefusedLeavingThePresetsAsTheyWere)
{
    ASSERT_EQ(Titles().size(), 3);
    const QString result = User("varnelopp_vu_000002.ini");
    const QMap<QString, QByteArray> before = FilesOf(UserFolder());
    AnswerYes();

    // A + B': refused before anything is written, with the limit named.
    Tiles()[2]->SetLabelHighlight(true);
    m_pWindow->show();
    ASSERT_EQ(m_pWindow->m_pComboA->currentIndex(), 2);
    ASSERT_EQ(m_pWindow->m_pComboB->currentIndex(), 0);
    EXPECT_FALSE(QFileInfo::exists(result));
    m_pWindow->m_pCombineButton->click();
    ASSERT_EQ(m_Asked.size(), 1); // the warning; no name is asked for
    EXPECT_TRUE(m_Asked[0].contains(QLocale().toString(LIMIT))) << m_Asked[0].toStdString();
    EXPECT_TRUE(m_Asked[0].contains(QLocale().toString(LIMIT + 1))) << m_Asked[0].toStdString();
    EXPECT_TRUE(m_pWindow->isVisible());
    m_pWindow->m_pCancelButton->click();
    EXPECT_EQ(Tiles().size(), 3);
    EXPECT_TRUE(FilesOf(UserFolder()) == before);

    // A + B: exactly the limit. A name one character longer would pass it:
    // refused, and the file keeps the name that fitted.
    m_Asked.clear();
    m_pWindow->show();
    m_pWindow->m_pComboB->setCurrentIndex(1);
    EXPECT_EQ(QFileInfo(result).size(), LIMIT);
    const QMap<QString, QByteArray> shown = FilesOf(UserFolder());
    HDRDialogSeams::s_Exec = [this](QDialog *dialog) {
        if (auto *prompt = qobject_cast<QInputDialog *>(dialog)) {
            prompt->setTextValue(prompt->textValue() + QLatin1Char('b'));
            return static_cast<int>(QDialog::Accepted);
        }
        if (auto *box = qobject_cast<HDRMessageBox *>(dialog))
            m_Asked << box->text();
        return 0;
    };
    m_pWindow->m_pCombineButton->click();
    ASSERT_EQ(m_Asked.size(), 1);
    EXPECT_TRUE(m_Asked[0].contains(QLocale().toString(LIMIT + 1))) << m_Asked[0].toStdString();
    EXPECT_TRUE(m_pWindow->isVisible());
    EXPECT_TRUE(FilesOf(UserFolder()) == shown);

    // Stored under the name proposed, and read back whole.
    m_Asked.clear();
    AnswerYes();
    m_pWindow->m_pCombineButton->click();
    ASSERT_EQ(m_Asked.size(), 1); // the name, kept
    EXPECT_TRUE(m_Asked[0].startsWith(QStringLiteral("Gross + bbb")));
    EXPECT_FALSE(m_pWindow->isVisible());
    ASSERT_EQ(Tiles().size(), 4);
    EXPECT_EQ(QFileInfo(result).size(), LIMIT);
    EXPECT_EQ(Tiles().last()->m_pPostProcessing->m_vecOperators.size(), m_iOperators + 1);
    CPostProcessing stored;
    stored.SetSettingsPath(result);
    ASSERT_TRUE(stored.FromSettings());
    EXPECT_EQ(stored.m_strDisplayName, m_Asked[0]);
    ASSERT_EQ(stored.m_vecOperators.size(), m_iOperators + 1);
    EXPECT_EQ(stored.m_vecOperators.last().m_strKernel, QStringLiteral("MP_calcPixelColorSolarize"));
}
