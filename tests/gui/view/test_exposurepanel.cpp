// The exposure panel: the shared thumbnail label's flags, the picture's
// group box and the dock with its stored weight preset.

#include "gui/base/hdrslider.h"
#include "gui/view/hdrexposuredockwidget.h"
#include "gui/view/hdrexposuregroupbox.h"
#include "gui/view/hdrexposurelabel.h"
#include "model/exposure.h"
#include "model/exposureseries.h"
#include "model/options.h"
#include "tests/gui/view/viewtestsupport.h"

#include <QComboBox>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

// ---- thumbnail label ----------------------------------------------------------------

namespace {

// One click on a thumbnail label: its three flags, the checked state before and after, and the
// number of clicked signals expected.
struct LabelCase
{
    const char *name;
    bool highlightable;
    bool stayChecked;
    bool ignoreClicks;
    bool checkedBefore;
    bool checkedAfter;
    int clicks;
};

} // namespace

// A plain label toggles; a stay-checked one ends up checked either way; ignoring clicks sends
// nothing and changes nothing; a label that is not highlightable still sends clicked but stays
// unchecked.
TEST(ExposureLabel, ClickFlagsDecideStateAndSignal)
{
    const LabelCase cases[] = {
        {"plain, unselected", true, false, false, false, true, 1},
        {"plain, selected", true, false, false, true, false, 1},
        {"stay checked, selected", true, true, false, true, true, 1},
        {"stay checked, unselected", true, true, false, false, true, 1},
        {"ignore clicks", true, false, true, false, false, 0},
        {"not highlightable", false, false, false, false, false, 1},
    };
    for (const LabelCase &c : cases) {
        HDRExposureLabel label;
        // A new label is 104 x 60.
        EXPECT_EQ(label.size(), QSize(104, 60));
        label.SetChecked(c.checkedBefore);
        label.m_bHighlightable = c.highlightable;
        label.m_bStayChecked = c.stayChecked;
        label.m_bIgnoreClicks = c.ignoreClicks;
        // seen starts opposite to the old state, so the check below proves the slot ran.
        bool seen = !c.checkedBefore;
        // The slot reads m_bChecked while clicked is being emitted, so it sees the state from
        // before the label changes it.
        QObject::connect(&label, &HDRExposureLabel::clicked, [&] { seen = label.m_bChecked; });
        QSignalSpy clicks(&label, &HDRExposureLabel::clicked);
        QTest::mouseClick(&label, Qt::LeftButton);
        EXPECT_EQ(clicks.count(), c.clicks) << c.name;
        EXPECT_EQ(label.m_bChecked, c.checkedAfter) << c.name;
        // Only checked when a signal was sent; otherwise seen keeps its starting value.
        if (c.clicks)
            EXPECT_EQ(seen, c.checkedBefore) << c.name << ": receivers see the old state";
    }
}

TEST(ExposureLabel, NotHighlightableChangesNothing)
{
    HDRExposureLabel label;
    // Not highlightable, SetChecked changes neither the state nor the style sheet.
    label.m_bHighlightable = false;
    const QString sheet = label.styleSheet();
    label.SetChecked(true);
    EXPECT_FALSE(label.m_bChecked);
    EXPECT_EQ(label.styleSheet(), sheet);

    label.m_bHighlightable = true;
    // Once highlightable, the sheet carries m_iBorderWidth while checked and 1px when unchecked,
    // and contains no text "STYLE_".
    label.m_iBorderWidth = 3;
    label.SetChecked(true);
    EXPECT_TRUE(label.styleSheet().contains(QStringLiteral("border-width: 3px")));
    EXPECT_FALSE(label.styleSheet().contains(QStringLiteral("STYLE_")));
    label.SetChecked(false);
    EXPECT_TRUE(label.styleSheet().contains(QStringLiteral("border-width: 1px")));
    QSignalSpy doubles(&label, &HDRExposureLabel::doubleClicked);
    QTest::mouseDClick(&label, Qt::LeftButton);
    EXPECT_EQ(doubles.count(), 1);
}

// ---- group box and dock ----------------------------------------------------------------

namespace {

class ExposurePanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A series holding one 8 x 6 picture, which is also its master.
        m_pSeries = std::make_unique<CExposureSeries>(true);
        // Registered so that QSignalSpy can store CExposure * arguments.
        qRegisterMetaType<CExposure *>();
        // A series holds one picture.
        m_pMaster = viewtest::MasterPicture(8, 6, 30000, 30000, 30000, QStringLiteral("master.tif"));
        m_pSeries->AddExposure(m_pMaster);
        m_pSeries->m_pMaster = m_pMaster;
        m_pDock = std::make_unique<HDRExposureDockWidget>(QStringLiteral("Belichtungsreihe"), nullptr);
    }
    void TearDown() override
    {
        // The dock goes first, since its group box keeps a CExposure pointer taken from the
        // series.
        m_pDock.reset();
        m_pSeries.reset();
        COptions::destroy();
    }
    HDRExposureGroupBox &Box() { return *m_pDock->GroupBox(); }

    std::unique_ptr<CExposureSeries> m_pSeries;
    CExposure *m_pMaster = nullptr;
    std::unique_ptr<HDRExposureDockWidget> m_pDock;
};

} // namespace

// Given a series, the box shows its first picture: the master label only for the master and the
// delete button only otherwise, with the count in the title. Given null, the box hides, loses its
// pixmap and puts its sliders back to 50 and 0.
TEST_F(ExposurePanel, ShowsTheFirstPictureOrNothing)
{
    m_pMaster->m_fGlobalWeight = 0.3f;
    m_pDock->UpdateDisplay(m_pSeries.get(), false);
    EXPECT_EQ(Box().Exposure(), m_pSeries->m_vecExposures.first());
    CExposure *first = Box().Exposure();
    EXPECT_EQ(Box().title(), first->m_strFileName);
    EXPECT_TRUE(Box().isCheckable());
    EXPECT_TRUE(Box().isChecked());
    EXPECT_EQ(Box().MasterLabel()->isVisibleTo(&Box()), first->m_bMaster);
    EXPECT_EQ(Box().DeleteButton()->isVisibleTo(&Box()), !first->m_bMaster);
    EXPECT_FALSE(Box().PictureLabel()->pixmap().isNull());
    EXPECT_FALSE(Box().WeightLabel()->pixmap().isNull());
    EXPECT_EQ(m_pDock->Title(), QStringLiteral("Belichtungsreihe mit 1 Bild(ern)"));
    EXPECT_EQ(m_pDock->ShownBoxes(), 1);

    m_pDock->UpdateDisplay(nullptr, false);
    EXPECT_EQ(Box().Exposure(), nullptr);
    EXPECT_FALSE(Box().isVisibleTo(m_pDock.get()));
    EXPECT_FALSE(Box().isCheckable());
    EXPECT_TRUE(Box().PictureLabel()->pixmap().isNull());
    EXPECT_EQ(Box().WeightSlider()->GetValueInt(), 50);
    EXPECT_EQ(Box().ExposureValueSlider()->GetValueInt(), 0);
    EXPECT_EQ(m_pDock->Title(), QStringLiteral("Belichtungsreihe"));
}

// The only active picture: unchecking the box and calling the slot checks it again and emits
// nothing. Marked inactive, the same steps emit activateExposure(picture, false) and disable the
// weight slider.
TEST_F(ExposurePanel, TheOnlyActivePictureCannotBeSwitchedOff)
{
    m_pDock->UpdateDisplay(m_pSeries.get(), false);
    QSignalSpy activate(&Box(), &HDRExposureGroupBox::activateExposure);
    ASSERT_EQ(m_pSeries->GetNumActive(), 1);
    Box().setChecked(false);
    Box().activateClicked(false);
    EXPECT_TRUE(Box().isChecked());
    EXPECT_EQ(activate.count(), 0);

    // A picture stored inactive (a project) may be switched off again.
    m_pMaster->m_bActive = false;
    Box().setChecked(false);
    Box().activateClicked(false);
    ASSERT_EQ(activate.count(), 1);
    EXPECT_EQ(activate.first().at(0).value<CExposure *>(), Box().Exposure());
    EXPECT_FALSE(activate.first().at(1).toBool());
    EXPECT_FALSE(Box().WeightSlider()->isEnabled());
}

TEST_F(ExposurePanel, ThumbnailsAndSlidersAnnounceThePicture)
{
    m_pDock->UpdateDisplay(m_pSeries.get(), false);
    m_pDock->show();
    QSignalSpy colour(&Box(), &HDRExposureGroupBox::displayExposureColour);
    QSignalSpy weights(&Box(), &HDRExposureGroupBox::displayExposureWeightmap);
    QTest::mouseClick(Box().PictureLabel(), Qt::LeftButton);
    EXPECT_EQ(colour.count(), 1);
    EXPECT_TRUE(Box().IsSelected());
    // The dock clears both highlights before the label sets its own.
    EXPECT_TRUE(Box().PictureLabel()->m_bChecked);
    QTest::mouseClick(Box().WeightLabel(), Qt::LeftButton);
    EXPECT_EQ(weights.count(), 1);
    EXPECT_FALSE(Box().PictureLabel()->m_bChecked);
    EXPECT_TRUE(Box().WeightLabel()->m_bChecked);
    m_pDock->ClearAllSelectedStates(m_pSeries.get());
    EXPECT_FALSE(Box().IsSelected());

    QSignalSpy weight(&Box(), &HDRExposureGroupBox::globalWeightChanged);
    // The value is set and the slot called by hand; the signal carries the slider's float value as
    // its second argument.
    Box().WeightSlider()->SetValueInt(80);
    Box().sliderWeightValueChanged();
    ASSERT_EQ(weight.count(), 1);
    EXPECT_FLOAT_EQ(weight.first().at(1).toFloat(), Box().WeightSlider()->GetValueF());
    // The exposure value only from its own slider.
    QSignalSpy exposureValue(&Box(), &HDRExposureGroupBox::synExposureValueChanged);
    // Called by hand, the slot emits nothing; only a slider action does.
    Box().sliderSynExposureValueChanged();
    EXPECT_EQ(exposureValue.count(), 0);
    Box().ExposureValueSlider()->TriggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(exposureValue.count(), 1);
}

TEST_F(ExposurePanel, SlotsWithoutAPictureDoNothing)
{
    // With no picture, the delete, weight and activate slots emit nothing.
    m_pDock->UpdateDisplay(nullptr, false);
    QSignalSpy deleted(&Box(), &HDRExposureGroupBox::deleteExposure);
    QSignalSpy weight(&Box(), &HDRExposureGroupBox::globalWeightChanged);
    QSignalSpy activate(&Box(), &HDRExposureGroupBox::activateExposure);
    Box().deleteClicked();
    Box().sliderWeightValueChanged();
    Box().activateClicked(true);
    EXPECT_EQ(deleted.count() + weight.count() + activate.count(), 0);

    // The preset choice needs a series.
    CExposureSeries *series = m_pSeries.release();
    delete series;
    m_pDock->ResetPresetToIndex(2);
    m_pDock->comboBoxIndexChanged(2);
    EXPECT_EQ(weight.count(), 0);
}

// Picking preset 1 emits one weight change of 0.5 and leaves -1 as the stored weight.
TEST_F(ExposurePanel, PresetChoiceKeepsItselfAgainstTheWeightSlider)
{
    m_pDock->UpdateDisplay(m_pSeries.get(), false);
    CExposure *first = m_pSeries->m_vecExposures.first();
    first->m_fGlobalWeight = 0.7f;
    m_pDock->ResetPresetToIndex(0);
    QSignalSpy weight(&Box(), &HDRExposureGroupBox::globalWeightChanged);
    // "Equal" gives every picture 0.5; the slider shows it and announces it.
    m_pDock->PresetComboBox()->setCurrentIndex(1);
    ASSERT_EQ(weight.count(), 1);
    EXPECT_NEAR(weight.first().at(1).toFloat(), 0.5f, 1e-6f);
    // The main window keeps the preset when the stored weight is -1.
    EXPECT_FLOAT_EQ(first->m_fGlobalWeight, -1.0f);
}

TEST_F(ExposurePanel, ProjectsStoreThePresetAndNeverRecompute)
{
    EXPECT_EQ(m_pDock->PresetIndex(), HDRExposureDockWidget::DEFAULT_PRESET);
    QTemporaryDir folder;
    QSettings settings(folder.filePath(QStringLiteral("p.ini")), QSettings::IniFormat);
    m_pDock->ResetPresetToIndex(3);
    // SaveProject writes the index under ExposureDock/Preset.
    m_pDock->SaveProject(settings, folder.path());
    EXPECT_EQ(settings.value(QStringLiteral("ExposureDock/Preset")).toInt(), 3);

    m_pDock->UpdateDisplay(m_pSeries.get(), false);
    QSignalSpy weight(&Box(), &HDRExposureGroupBox::globalWeightChanged);
    m_pDock->ResetPresetToIndex(1);
    // Loading brings back 3 without emitting any weight change.
    m_pDock->LoadProject(settings, folder.path());
    EXPECT_EQ(m_pDock->PresetIndex(), 3);

    struct Stored
    {
        QVariant value;
        int index;
    };
    // A missing key, text, 99 and -2 each load as 0, while 4 is kept.
    const Stored stored[] = {{QVariant(), 0}, {QStringLiteral("abc"), 0}, {99, 0}, {-2, 0}, {4, 4}};
    for (const Stored &s : stored) {
        if (s.value.isValid())
            settings.setValue(QStringLiteral("ExposureDock/Preset"), s.value);
        else
            settings.remove(QStringLiteral("ExposureDock/Preset"));
        m_pDock->ResetPresetToIndex(2);
        m_pDock->LoadProject(settings, folder.path());
        EXPECT_EQ(m_pDock->PresetIndex(), s.index) << s.value.toString().toStdString();
    }
    EXPECT_EQ(weight.count(), 0);
    QString help;
    // GetInfoText writes the dock's help text into help.
    m_pDock->GetInfoText(help);
    EXPECT_EQ(help, QStringLiteral("HDRExposureDockWidget varnelo"));
}
