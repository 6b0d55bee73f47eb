// The HDR operator dock: the catalogue's offered operators, the merge's
// parameter table, presets and smoothing steps, and the dynamic-range text.
#include "gui/base/hdrslider.h"
#include "gui/main/hdroperatordockwidget.h"
#include "model/exposureseries.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Fixture that builds a dock either on the embedded catalogue or on a catalogue text written to a
// temporary file, and reads back the dock's whole parameter table.
class OperatorDockTest : public ::testing::Test
{
protected:
    // The catalogue path is set on the dock class, not on one dock, so it is cleared after each
    // test; otherwise a later MakeDock with no text would read this test's file.
    void TearDown() override { HDROperatorDockWidget::SetCataloguePath(QString()); }

    // A dock on the catalogue text given, or on the embedded one.
    std::unique_ptr<HDROperatorDockWidget> MakeDock(const QByteArray &catalogue = QByteArray())
    {
        // With empty text the path is left as it is, which after TearDown is the empty one, so the
        // dock reads its embedded catalogue.
        if (!catalogue.isEmpty()) {
            // The QFile closes when this block ends, before the dock is built, so the written text
            // is complete on disk when the dock reads it.
            const QString path = m_Dir.path() + "/ops.xml";
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(catalogue);
            HDROperatorDockWidget::SetCataloguePath(path);
        }
        return std::make_unique<HDROperatorDockWidget>(QStringLiteral("HDR Algorithmen"), nullptr);
    }

    // The table is filled with -1 before the dock writes it, so any cell the dock leaves untouched
    // shows up in a comparison; the tests address the first cell of slot n as n * 256, for example
    // 512 for slot 2.
    static std::vector<float> Values(HDROperatorDockWidget &dock)
    {
        std::vector<float> values(HDROperatorDockWidget::MAX_PARAMETERS * HDROperatorDockWidget::PARAMETER_COLUMNS,
                                  -1.0f);
        dock.GetParameterValues(values.data());
        return values;
    }

    QTemporaryDir m_Dir;
};

// One catalogue parameter: a slider from 0 to 100 with default 0.5 and the given order and
// visibility; all other attributes are fixed filler.
QByteArray Parameter(int order, const char *visible = "1")
{
    return QByteArray("<parameter visible=\"") + visible + "\" order=\"" + QByteArray::number(order) +
           "\" type=\"slider\" style=\" \" tooltip=\"t\" name=\"n\" low=\"l\" high=\"h\" unit=\"%\" min=\"0\" "
           "max=\"100\" default=\"0.5\" grating=\"0\"/>";
}

// One operator element of the given version whose name and kernel are both the kernel text,
// holding that many visible parameters with orders 0 upward.
QByteArray Operator(const char *version, const char *kernel, int parameters)
{
    QByteArray text = QByteArray("<operator visible=\"1\" version=\"") + version + "\" name=\"" + kernel +
                      "\" kernel=\"" + kernel + "\">";
    for (int i = 0; i < parameters; ++i)
        text += Parameter(i);
    return text + "</operator>";
}

// Wraps operator elements in the XML declaration and the operators root element.
QByteArray Catalogue(const QByteArray &operators)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><operators>" + operators + "</operators>";
}

// The embedded catalogue offers seven operators, and the first row's kernel is the current one.
TEST_F(OperatorDockTest, OffersTheSevenOperatorsUpToVersion200)
{
    auto dock = MakeDock();
    ASSERT_EQ(dock->m_uiOperatorCount, 7u);
    EXPECT_EQ(dock->m_pOperatorList->item(0)->text(), QStringLiteral("Durchschnitt"));
    EXPECT_EQ(dock->m_pOperatorList->item(6)->text(), QStringLiteral("lineare Luminanz"));
    EXPECT_EQ(dock->GetKernelName(), QStringLiteral("MP_calcPixelHDRaverage"));
    // Preset entries 1 to 21 reach the combo; index 3 is shown without being applied.
    EXPECT_EQ(dock->m_pPresetComboBox->count(), 21);
    EXPECT_EQ(dock->m_pPresetComboBox->currentIndex(), 3);
    EXPECT_EQ(dock->height(), 90);
}

// Versions above 200 are left out, so "300" is dropped, while a version that does not parse as a
// number is kept, making "c" the second row.
TEST_F(OperatorDockTest, VersionFilterAndUnparsableVersion)
{
    auto dock = MakeDock(Catalogue(Operator("200", "a", 1) + Operator("300", "b", 1) + Operator("x", "c", 1)));
    ASSERT_EQ(dock->m_uiOperatorCount, 2u);
    // Each row keeps its kernel text in the item's UserRole data.
    EXPECT_EQ(dock->m_pOperatorList->item(1)->data(Qt::UserRole).toString(), QStringLiteral("c"));
}

// Ten parameters fill slots 0 to 9 and are accepted; an operator with eleven is left out entirely
// rather than cut short, so only one row remains.
TEST_F(OperatorDockTest, OperatorWithMoreThanTenParametersIsRefused)
{
    auto dock = MakeDock(Catalogue(Operator("0", "ten", 10) + Operator("0", "eleven", 11)));
    ASSERT_EQ(dock->m_uiOperatorCount, 1u);
    EXPECT_EQ(dock->GetKernelName(), QStringLiteral("ten"));
    const std::vector<float> values = Values(*dock);
    // Slot 9, cell 9 * 256, holds the 0.5 that Parameter gives as its default, which shows the
    // tenth parameter was read.
    EXPECT_FLOAT_EQ(values[9 * 256], 0.5f);
}

// A catalogue cut off mid-element gives no operators and no presets; every cell is then written as
// 0 instead of keeping the -1 fill, and resetting or choosing preset -1 must return quietly on the
// empty lists.
TEST_F(OperatorDockTest, UnparsableCatalogueGivesAnEmptyDock)
{
    auto dock = MakeDock("<operators><operator");
    EXPECT_EQ(dock->m_uiOperatorCount, 0u);
    EXPECT_EQ(dock->m_pPresetComboBox->count(), 0);
    EXPECT_EQ(dock->GetKernelName(), QString());
    for (float v : Values(*dock))
        ASSERT_EQ(v, 0.0f);
    dock->ResetAllValues();
    dock->comboBoxIndexChanged(-1);
}

// With a single operator the reset selects row 0, because row 1, which the reset picks on the
// embedded catalogue, does not exist.
TEST_F(OperatorDockTest, SingleOperatorResetsToRowZero)
{
    auto dock = MakeDock(Catalogue(Operator("0", "only", 2)));
    dock->ResetAllValues();
    EXPECT_EQ(dock->m_pOperatorList->currentRow(), 0);
}

// Cells hold values scaled into the slider's range: 0 on -360..360 is (0 + 360) / 720 = 0.5; cells
// without a slider stay 0.
TEST_F(OperatorDockTest, ParameterTableHoldsRelativeValuesOfTheCurrentRow)
{
    auto dock = MakeDock();
    // Durchschnitt: only Entrauschung has a slider.
    std::vector<float> values = Values(*dock);
    // Cell 512 is slot 2, the only slider of this operator.
    for (size_t i = 0; i < values.size(); ++i)
        if (i != 512)
            ASSERT_EQ(values[i], 0.0f) << i;

    dock->m_pPresetComboBox->setCurrentIndex(11); // "HDR Preset Farbmix sehr weich"
    values = Values(*dock);
    EXPECT_FLOAT_EQ(values[256], 0.2f);
    EXPECT_FLOAT_EQ(values[512], 0.1f);
    EXPECT_FLOAT_EQ(values[768], 0.5f); // Nacht-Tag at 0 min of -360..360
    EXPECT_FLOAT_EQ(values[1024], 1.0f);
    // Apart from these four slot cells, every cell is 0, the other columns of those slots
    // included.
    for (size_t i = 0; i < values.size(); ++i)
        if (i != 256 && i != 512 && i != 768 && i != 1024)
            ASSERT_EQ(values[i], 0.0f) << i;
}

// A preset of another operator selects row 3 and its smoothing step and emits operatorUpdated
// twice, against once for a preset of the row already selected; the dock then does not count as
// changed from the preset.
TEST_F(OperatorDockTest, PresetSelectsItsOperatorAndSmoothingStep)
{
    auto dock = MakeDock();
    QSignalSpy updated(dock.get(), &HDROperatorDockWidget::operatorUpdated);
    dock->m_pPresetComboBox->setCurrentIndex(11);
    EXPECT_EQ(dock->m_pOperatorList->currentRow(), 3);
    EXPECT_EQ(dock->GetKernelName(), QStringLiteral("MP_calcPixelFastHDRrgrbgb"));
    EXPECT_EQ(dock->m_pSmoothingComboBox->currentText(), QStringLiteral("sehr weich"));
    EXPECT_EQ(updated.count(), 2);
    EXPECT_FALSE(dock->IsChangedToPreset());

    // A preset of the operator already selected: one emission.
    dock->m_pPresetComboBox->setCurrentIndex(10);
    EXPECT_EQ(updated.count(), 3);
    EXPECT_EQ(dock->m_pSmoothingComboBox->currentText(), QStringLiteral("weich"));
}

// A preset whose smoothing matches no named step shows "individuell"; choosing a named step writes
// its value into slot 4, emits once and sets the preset combo to 0 while row 1 stays.
TEST_F(OperatorDockTest, SmoothingCombo)
{
    auto dock = MakeDock();
    dock->m_pPresetComboBox->setCurrentIndex(4); // "HDR Preset Entropie sehr weich": Glättung 1
    EXPECT_EQ(dock->m_pSmoothingComboBox->currentText(), QStringLiteral("individuell"));
    EXPECT_EQ(dock->m_pSmoothingComboBox->count(), 5);

    QSignalSpy updated(dock.get(), &HDROperatorDockWidget::operatorUpdated);
    dock->m_pSmoothingComboBox->setCurrentIndex(2); // "normal": 0.25
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(dock->m_pPresetComboBox->currentIndex(), 0);
    EXPECT_EQ(dock->m_pOperatorList->currentRow(), 1);
    EXPECT_FLOAT_EQ(Values(*dock)[1024], 0.25f);

    dock->m_pPresetComboBox->setCurrentIndex(0); // "HDR Preset Durchschintt"
    // The combo is already at 0, so setCurrentIndex emits nothing; the slot is called directly to
    // apply that preset, which moves to row 0.
    dock->comboBoxIndexChanged(0);
    EXPECT_EQ(dock->m_pOperatorList->currentRow(), 0);
    EXPECT_FALSE(dock->m_pSmoothingComboBox->isEnabled());
    // For this preset's operator the smoothing combo keeps a single entry and is disabled.
    EXPECT_EQ(dock->m_pSmoothingComboBox->count(), 1);
}

// Reset selects row 1, puts the sigmoid back to 0.5 and row 3's parameters back to their defaults.
TEST_F(OperatorDockTest, ResetAllValuesSelectsEntropyAndDefaults)
{
    auto dock = MakeDock();
    dock->m_pPresetComboBox->setCurrentIndex(11);
    dock->m_pSigmoidSlider->SetValueF(0.9f);
    {
        // The dock's signals are blocked only for the reset, so nothing reacts to its emissions;
        // the checks read state only.
        const QSignalBlocker blocker(dock.get());
        dock->ResetAllValues();
    }
    EXPECT_EQ(dock->m_pOperatorList->currentRow(), 1);
    EXPECT_FLOAT_EQ(dock->GetSigmoidValue(), 0.5f);
    dock->m_pOperatorList->setCurrentRow(3);
    EXPECT_FLOAT_EQ(Values(*dock)[256], 0.5f);
    EXPECT_FLOAT_EQ(Values(*dock)[1024], 0.5f);

    dock->m_pPresetComboBox->setCurrentIndex(11);
    QSignalSpy updated(dock.get(), &HDROperatorDockWidget::operatorUpdated);
    // ResetValues on row 3 resets its table without emitting operatorUpdated; an index past the
    // list, 99, must simply return.
    dock->ResetValues(3);
    EXPECT_FLOAT_EQ(Values(*dock)[256], 0.5f);
    EXPECT_EQ(updated.count(), 0);
    dock->ResetValues(99);
}

// Both cases fit EV = log2(ratio + 1): 255 gives log2 256 = 8.00 and 1023 gives log2 1024 = 10.00,
// the EV figure padded to five characters.
TEST_F(OperatorDockTest, DynamicRangeText)
{
    auto dock = MakeDock();
    CExposureSeries series;
    struct Case
    {
        float dynamic;
        const char *text;
    };
    for (const Case &c : {Case{255.0f, "Dynamik: 255:1 ( 8.00 EV)"}, Case{1023.0f, "Dynamik: 1023:1 (10.00 EV)"}}) {
        series.m_fHDRDynamik = c.dynamic;
        dock->UpdateHDRContrastLabel();
        EXPECT_EQ(dock->m_pDynamicLabel->text(), QString::fromLatin1(c.text));
    }
}

// With no series to measure, optimising by 2.2 drives the sigmoid to its top, 1.0, and emits
// operatorUpdatedForced twice.
TEST_F(OperatorDockTest, OptimizeSigmoidWithoutSeriesGoesToTheTop)
{
    auto dock = MakeDock();
    QSignalSpy forced(dock.get(), &HDROperatorDockWidget::operatorUpdatedForced);
    dock->optimizeSigmoidByValue(2.2f);
    EXPECT_FLOAT_EQ(dock->GetSigmoidValue(), 1.0f);
    EXPECT_EQ(forced.count(), 2);
}

} // namespace

namespace {

// The dock as the main window leaves it after start: preset 3, row 1.
std::unique_ptr<HDROperatorDockWidget> StartedDock()
{
    auto dock = std::make_unique<HDROperatorDockWidget>(QStringLiteral("HDR Algorithmen"), nullptr);
    // Signals stay blocked through the start sequence, so spies created later see only what the
    // test does.
    const QSignalBlocker blocker(dock.get());
    // ResetPreset first, then ResetAllValues, which leaves preset 3 shown and row 1 current.
    dock->ResetPreset();
    dock->ResetAllValues();
    return dock;
}

} // namespace

// Saving writes the preset index, the operator row, one key per operator and parameter, and the
// sigmoid and depth-map values; loading a save of preset 11 restores that preset, its row 3 and
// the whole table.
TEST_F(OperatorDockTest, AProjectHoldsPresetOperatorParametersAndDepthMap)
{
    auto dock = StartedDock();
    QSettings saved(m_Dir.path() + "/saved.ini", QSettings::IniFormat);
    dock->SaveProject(saved, QString());
    EXPECT_EQ(saved.value("OperatorDock/Preset").toInt(), 3);
    EXPECT_EQ(saved.value("OperatorDock/Operator").toInt(), 1);
    // Keys follow OperatorDock/OperatorNNNN/ParameterNNNN with four-digit zero-padded indices, 24
    // of them for the embedded catalogue.
    QStringList parameters = saved.allKeys().filter(QRegularExpression("^OperatorDock/Operator\\d{4}/Parameter\\d{4}$"));
    EXPECT_EQ(parameters.size(), 24);
    EXPECT_TRUE(parameters.contains("OperatorDock/Operator0003/Parameter0001"));
    EXPECT_TRUE(parameters.contains("OperatorDock/Operator0000/Parameter0002"));
    EXPECT_FLOAT_EQ(saved.value("OperatorDock/Sigmoid").toFloat(), 0.5f);
    EXPECT_FLOAT_EQ(saved.value("OperatorDock/DepthSmooth").toFloat(), 0.5f);
    EXPECT_EQ(saved.value("OperatorDock/DepthInverted").toString(), "false");

    // Another preset than the one shown: applied on load, its row current.
    dock->m_pPresetComboBox->setCurrentIndex(11);
    dock->m_pDepthmapInvertButton->setChecked(true);
    // Saving again into the same settings overwrites the keys written before.
    dock->SaveProject(saved, QString());
    auto loaded = StartedDock();
    QSignalSpy updated(loaded.get(), &HDROperatorDockWidget::operatorUpdated);
    QSignalSpy forced(loaded.get(), &HDROperatorDockWidget::operatorUpdatedForced);
    loaded->LoadProject(saved, QString());
    EXPECT_EQ(loaded->m_pPresetComboBox->currentIndex(), 11);
    EXPECT_EQ(loaded->m_pOperatorList->currentRow(), 3);
    EXPECT_EQ(Values(*loaded), Values(*dock));
    EXPECT_TRUE(loaded->m_pDepthmapInvertButton->isChecked());
    // Loading applies the project silently: no update signal of either kind.
    EXPECT_EQ(updated.count() + forced.count(), 0);
}

// Absent keys, indices beyond the lists and negative indices all load as missing: row 0, preset 0,
// every slot's first cell 0 in all seven rows, sigmoid and depth smoothing at 0.5 and invert
// cleared, with no signal.
TEST_F(OperatorDockTest, MissingOrForeignKeysLoadAsMissing)
{
    const struct
    {
        const char *name;
        QVariant row, preset;
    } cases[] = {{"no keys", QVariant(), QVariant()},
                 {"row and preset outside the lists", 99, 500},
                 {"negative row and preset", -3, -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto dock = StartedDock();
        dock->m_pDepthmapInvertButton->setChecked(true);
        QSettings settings(m_Dir.path() + "/" + c.name + ".ini", QSettings::IniFormat);
        // Without a row value the file stays empty, so the row and preset keys are missing as
        // well.
        if (c.row.isValid()) {
            settings.setValue("OperatorDock/Operator", c.row);
            settings.setValue("OperatorDock/Preset", c.preset);
        }
        QSignalSpy updated(dock.get(), &HDROperatorDockWidget::operatorUpdated);
        dock->LoadProject(settings, QString());
        EXPECT_EQ(updated.count(), 0);
        EXPECT_EQ(dock->m_pOperatorList->currentRow(), 0);
        EXPECT_EQ(dock->m_pPresetComboBox->currentIndex(), 0);
        // Seven is the operator count of the embedded catalogue.
        for (int row = 0; row < 7; ++row) {
            dock->m_pOperatorList->setCurrentRow(row);
            for (int slot = 0; slot < HDROperatorDockWidget::MAX_PARAMETERS; ++slot)
                EXPECT_EQ(Values(*dock)[slot * HDROperatorDockWidget::PARAMETER_COLUMNS], 0.0f) << row << slot;
        }
        EXPECT_FLOAT_EQ(dock->GetSigmoidValue(), 0.5f);
        EXPECT_FLOAT_EQ(dock->m_pDepthmapSmoothSlider->GetValueF(), 0.5f);
        EXPECT_FALSE(dock->m_pDepthmapInvertButton->isChecked());
    }
}

// The depth-map group stays hidden even when asked to show; clicking invert still emits one forced
// update, while ResetDepthmap restores 0.5 and unchecked without another one.
TEST_F(OperatorDockTest, TheHiddenDepthMapGroupAsksForAForcedMerge)
{
    auto dock = MakeDock();
    EXPECT_TRUE(dock->m_pDepthmapGroupBox->isHidden());
    dock->SetDepthmapGroupboxVisible(true);
    EXPECT_TRUE(dock->m_pDepthmapGroupBox->isHidden());
    QSignalSpy forced(dock.get(), &HDROperatorDockWidget::operatorUpdatedForced);
    dock->m_pDepthmapInvertButton->click();
    EXPECT_EQ(forced.count(), 1);
    dock->m_pDepthmapSmoothSlider->SetValueF(0.9f);
    dock->ResetDepthmap();
    EXPECT_FLOAT_EQ(dock->m_pDepthmapSmoothSlider->GetValueF(), 0.5f);
    EXPECT_FALSE(dock->m_pDepthmapInvertButton->isChecked());
    EXPECT_EQ(forced.count(), 1);
}
