// The preset combine window: preset A's operators followed by preset B's as
// a new user preset, named by the user, or nothing left behind on cancel.

#include "tests/gui/postprocessing/presetstestsupport.h"

#include "gui/postprocessing/hdrpresetcombinewindow.h"
#include "gui/view/hdrexposurelabel.h"

#include <QComboBox>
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
