// The loading-parameters window in the real main window: the chosen motif
// counted after a load, the window opened before the first load when its box
// asks for it, hand-over messages that load with the groups off or as the
// user left them, and a screenshot of the window.

#include "tests/gui/main/documenttest.h"

#include "engine/MP_calc.h"
#include "gui/windows/hdrrawdevelopmentwindow.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QSettings>
#include <QTranslator>

namespace {

// Passes every question on to the window and notes the colour-space group's
// state each time the loading asks for it.
class CGroupWatch : public IImportSettings
{
public:
    explicit CGroupWatch(const HDRRAWDevelopmentWindow &window)
        : m_Window(window)
    {
    }
    bool IsGroupChecked(EImportGroup group) const override
    {
        const bool checked = m_Window.IsGroupChecked(group);
        if (group == EImportGroup::ColorSpace)
            m_Seen.append(checked);
        return checked;
    }
    bool IsBoxChecked(EImportBox box) const override { return m_Window.IsBoxChecked(box); }
    float GetSliderValueF(EImportSlider slider) const override { return m_Window.GetSliderValueF(slider); }
    int GetColorSpaceIndex() const override { return m_Window.GetColorSpaceIndex(); }
    float GetColorTemperature() const override { return m_Window.GetColorTemperature(); }
    double GetScalingPercent() const override { return m_Window.GetScalingPercent(); }
    int GetScalingMethod() const override { return m_Window.GetScalingMethod(); }
    int GetInterpolationIndex() const override { return m_Window.GetInterpolationIndex(); }
    int GetDenoiseQualityByCheckdState() const override { return m_Window.GetDenoiseQualityByCheckdState(); }
    int GetAlignQualityByCheckdState() const override { return m_Window.GetAlignQualityByCheckdState(); }

    mutable QList<bool> m_Seen;

private:
    const HDRRAWDevelopmentWindow &m_Window;
};

class RAWDevelopmentInWindow : public DocumentTest
{
protected:
    void SetUp() override
    {
        m_iRawDevOnLoad = MP_UI_GetRawDevOnLoadMode();
        DocumentTest::SetUp();
    }
    void TearDown() override
    {
        DocumentTest::TearDown();
        MP_UI_SetRawDevOnLoadMode(m_iRawDevOnLoad);
    }
    HDRRAWDevelopmentWindow &R() { return *W().m_pRAWDevelopmentWindow; }
    QString Stored(const char *key) const
    {
        const QString ini = m_Home.path() + QStringLiteral("/Varnelo Orvanta/statistic.ini");
        return QSettings(ini, QSettings::IniFormat).value(QLatin1String(key)).toString();
    }
    void CheckShownGroups()
    {
        R().m_pColorSpaceGroupBox->setChecked(true);
        R().m_pWhiteBalanceGroupBox->setChecked(true);
    }

    int m_iRawDevOnLoad = 0;
};

} // namespace

// One window for both: each main window costs seconds under the sanitizers.
TEST_F(RAWDevelopmentInWindow, ALoadCountsTheMotifAndTheBoxOpensTheWindowFirst)
{
    EXPECT_EQ(&IImportSettings::Current(), &R());
    const QString title = R().windowTitle();
    CDialogAnswerer answerer;
    const auto opened = [&] { return answerer.m_DialogTexts.count(title); };

    // The RAW-development mode alone opens nothing: the box starts unchecked.
    MP_UI_SetRawDevOnLoadMode(1);
    R().m_pImageTypeButtons[2]->click();
    W().loadImage(Png(QStringLiteral("motiv.png"), 37, 23));
    ASSERT_EQ(LoadedName(), QStringLiteral("motiv.png"));
    EXPECT_EQ(opened(), 0);
    EXPECT_EQ(Stored("m_iRawDevMotiv3"), QStringLiteral("1"));
    EXPECT_EQ(Stored("m_iRawDevMotiv0"), QStringLiteral("0"));
    // Only a load that leaves a picture counts.
    W().loadImage(TextFile(QStringLiteral("kein.png")));
    EXPECT_EQ(Stored("m_iRawDevMotiv3"), QStringLiteral("1"));

    // With the box the window comes before the first load, not before later ones.
    R().m_pShowAgain->click();
    R().m_pImageTypeButtons[2]->click();
    W().newProject();
    W().loadImage(Png(QStringLiteral("b.png")));
    EXPECT_EQ(opened(), 1) << qPrintable(answerer.m_DialogTexts.join('|'));
    EXPECT_EQ(LoadedName(), QStringLiteral("b.png"));
    EXPECT_EQ(Stored("m_iRawDevMotiv0"), QStringLiteral("1"));

    // Without the mode the box alone opens nothing.
    W().newProject();
    MP_UI_SetRawDevOnLoadMode(0);
    W().loadImage(Png(QStringLiteral("c.png")));
    EXPECT_EQ(opened(), 1);
    EXPECT_EQ(LoadedName(), QStringLiteral("c.png"));
}

TEST_F(RAWDevelopmentInWindow, AHandedOverPictureLoadsWithTheGroupsOffUnlessMarked)
{
    CheckShownGroups();
    R().m_pDeGhostGroupBox->setChecked(false);
    MP_UI_SetRawDevOnLoadMode(1);
    {
        CGroupWatch watch(R());
        IImportSettings::SetCurrent(&watch);
        CDialogAnswerer answerer;

        W().InterpretReceivedMessage(Png(QStringLiteral("ohne.png")));
        ASSERT_EQ(LoadedName(), QStringLiteral("ohne.png"));
        ASSERT_FALSE(watch.m_Seen.isEmpty());
        EXPECT_FALSE(watch.m_Seen.contains(true));
        // Afterwards the groups and the mode are as they were.
        EXPECT_TRUE(R().m_pColorSpaceGroupBox->isChecked());
        EXPECT_TRUE(R().m_pWhiteBalanceGroupBox->isChecked());
        EXPECT_FALSE(R().m_pDeGhostGroupBox->isChecked());
        EXPECT_EQ(MP_UI_GetRawDevOnLoadMode(), 1);

        // Marked: loaded with the window's groups; its box is off, so it stays closed.
        watch.m_Seen.clear();
        W().InterpretReceivedMessage("-rawdevelopment " + Png(QStringLiteral("mit.png")));
        ASSERT_EQ(LoadedName(), QStringLiteral("mit.png"));
        ASSERT_FALSE(watch.m_Seen.isEmpty());
        EXPECT_FALSE(watch.m_Seen.contains(false));
        EXPECT_FALSE(answerer.m_DialogTexts.contains(R().windowTitle()));

        // Several pictures load with the groups as the user left them.
        watch.m_Seen.clear();
        W().InterpretReceivedMessage(Png(QStringLiteral("x.jpg")) + ' ' + Png(QStringLiteral("y.jpg")));
        ASSERT_EQ(LoadedName(), QStringLiteral("x.jpg"));
        ASSERT_FALSE(watch.m_Seen.isEmpty());
        EXPECT_FALSE(watch.m_Seen.contains(false));
        EXPECT_TRUE(R().m_pColorSpaceGroupBox->isChecked());
        EXPECT_EQ(MP_UI_GetRawDevOnLoadMode(), 1);
    }
    IImportSettings::SetCurrent(&R());

    // The command shows the two offered groups.
    R().m_pWhiteBalanceList->setCurrentRow(4);
    QList<bool> shown;
    QTimer::singleShot(0, &R(), [&] {
        for (EImportGroup group : {EImportGroup::ColorSpace, EImportGroup::WhiteBalance, EImportGroup::DeNoise,
                                   EImportGroup::Alignment})
            shown << R().GroupBox(group)->isVisible();
        Screenshot(&R(), "rawdevelopment_window.png");
        R().m_pConfirmButton->click();
    });
    W().rawDevelopmentAct->trigger();
    EXPECT_FALSE(R().isVisible());
    EXPECT_EQ(shown, (QList<bool>{true, true, false, false}));
}

namespace {

// Every text the window shows or offers as a tool tip, in a fixed order.
QStringList WindowTexts(const HDRRAWDevelopmentWindow &window)
{
    QStringList texts{window.windowTitle()};
    for (const QWidget *widget : window.findChildren<QWidget *>()) {
        if (!widget->toolTip().isEmpty())
            texts << widget->toolTip();
        if (const auto *group = qobject_cast<const QGroupBox *>(widget))
            texts << group->title();
        else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            texts << button->text();
        else if (const auto *label = qobject_cast<const QLabel *>(widget))
            texts << label->text();
        else if (const auto *combo = qobject_cast<const QComboBox *>(widget))
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        else if (const auto *list = qobject_cast<const QListWidget *>(widget))
            for (int i = 0; i < list->count(); ++i)
                texts << list->item(i)->text();
    }
    texts.removeAll(QString());
    return texts;
}

} // namespace

// The shipped English file translates every text and key of the window.
TEST(RAWDevelopmentTexts, EveryTextHasAnEnglishTranslation)
{
    testsupport::TempHome home;
    QStringList german;
    {
        const HDRRAWDevelopmentWindow window(nullptr);
        german = WindowTexts(window);
    }
    QTranslator english;
    ASSERT_TRUE(english.load("hdrquendra_en_GB", PL_ContentsFolder() + "/translations/"));
    QCoreApplication::installTranslator(&english);
    QStringList translated;
    {
        const HDRRAWDevelopmentWindow window(nullptr);
        translated = WindowTexts(window);
    }
    const QString topic = english.translate("HDRRAWDevelopmentWindow", "HDRRAWDevelopmentWindow varnelo Topic");
    const QString help =
        english.translate("HDRRAWDevelopmentWindow", "HDRRAWDevelopmentWindow varnelo VERSION_NORMAL");
    QCoreApplication::removeTranslator(&english);
    IImportSettings::SetCurrent(nullptr);

    ASSERT_EQ(german.size(), translated.size());
    // Texts that read the same in both languages.
    const QStringList same = {"1000K", "16500K", "bilinear", "###invisible###", "Portrait", "%", "px"};
    for (qsizetype i = 0; i < german.size(); ++i)
        if (!same.contains(german[i]))
            EXPECT_NE(german[i], translated[i]) << qPrintable(german[i]);
    EXPECT_TRUE(topic.contains("RAW development"));
    EXPECT_TRUE(help.contains("White balance"));
}
