// HDR operator dock: its keys in a project, and the depth-map group, which is
// built but stays hidden; its two values travel with the project.
#include "gui/main/hdroperatordockwidget.h"

#include "gui/base/hdrslider.h"
#include "gui/base/hdrtooltip.h"
#include "gui/main/hdrmainwindow.h"
#include "platform/inivalue.h"

#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Each key begins "OperatorDock/", so the operator dock's values sit in one group of the project
// file, next to the keys of the other docks.
const char *const PRESET_KEY = "OperatorDock/Preset";
const char *const OPERATOR_KEY = "OperatorDock/Operator";
const char *const SIGMOID_KEY = "OperatorDock/Sigmoid";
const char *const DEPTH_SMOOTH_KEY = "OperatorDock/DepthSmooth";
const char *const DEPTH_INVERTED_KEY = "OperatorDock/DepthInverted";
// The default of the sigmoid and depth-smoothing keys when a project lacks them, and the depth
// slider's centre value.
constexpr float CENTRE = 0.5f;

QString ParameterKey(int row, int slot)
{
    // Both numbers are zero-padded to four digits; row 3, slot 1 gives
    // "OperatorDock/Operator0003/Parameter0001".
    return QString::asprintf("OperatorDock/Operator%04i/Parameter%04i", row, slot);
}

// A stored index that is not one of count entries reads as missing: 0.
int IndexOrZero(const QSettings &settings, const char *key, int count)
{
    const int index = settings.value(QLatin1String(key), 0).toInt();
    // Both ends are checked: with count 5, a stored 7 or -1 reads as 0, and a stored 4 stays 4.
    return index >= 0 && index < count ? index : 0;
}

} // namespace

void HDROperatorDockWidget::createDepthmapGroup()
{
    // The group is built like the visible ones so that its two values exist, can be reset and
    // travel with the project.
    m_pDepthmapGroupBox = new QGroupBox(tr("Tiefenkarte"), ContentWidget());
    auto *layout = new QVBoxLayout(m_pDepthmapGroupBox);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_pDepthmapInvertButton = new QPushButton(tr("Tiefenkarte invertieren"), m_pDepthmapGroupBox);
    // Checkable, so its checked state is the value stored under DEPTH_INVERTED_KEY; a new dock
    // starts unchecked.
    m_pDepthmapInvertButton->setCheckable(true);
    m_pDepthmapInvertButton->setChecked(false);
    m_pDepthmapInvertButton->setFixedHeight(24);
    m_pDepthmapInvertButton->setToolTip(HDRToolTipText(tr("tooltip Tiefenkarte invertieren checkbox")));
    connect(m_pDepthmapInvertButton, &QPushButton::clicked, this,
            &HDROperatorDockWidget::depthmapInvertButtonClicked);
    layout->addWidget(m_pDepthmapInvertButton);

    // A 0 to 100 percent slider whose relative value is set to CENTRE and recorded as its centre,
    // which is where ResetDepthmap returns it.
    m_pDepthmapSmoothSlider = new HDRSlider(m_pDepthmapGroupBox, tr("Depthmap Glättung"), tr("-"), tr("+"),
                                            QStringLiteral("%"), 0, 100, 10, 1, false, QStringLiteral(" "), false);
    m_pDepthmapSmoothSlider->SetValueF(CENTRE);
    m_pDepthmapSmoothSlider->SetCenterValueF(CENTRE);
    m_pDepthmapSmoothSlider->setToolTip(HDRToolTipText(tr("Tooltip Depthmap Smooth Slider")));
    connect(m_pDepthmapSmoothSlider, &HDRSlider::valueUpdated, this,
            &HDROperatorDockWidget::depthmapSmoothSliderValueChanged);
    layout->addWidget(m_pDepthmapSmoothSlider);

    m_pDepthmapSaveButton = new QPushButton(QIcon::fromTheme(QStringLiteral("TiefenkarteSpeichern")),
                                            tr("Tiefenkarte speichern"), m_pDepthmapGroupBox);
    m_pDepthmapSaveButton->setFixedHeight(30);
    m_pDepthmapSaveButton->setToolTip(HDRToolTipText(tr("tooltip Tiefenkarte speichern button")));
    connect(m_pDepthmapSaveButton, &QPushButton::clicked, this, &HDROperatorDockWidget::depthmapSaveButtonClicked);
    layout->addWidget(m_pDepthmapSaveButton);

    m_pDepthmapGroupBox->hide();
}

void HDROperatorDockWidget::SetDepthmapGroupboxVisible(bool) {}

void HDROperatorDockWidget::ResetDepthmap()
{
    // Both blockers live to the end of the method, so resetting for a new document does not emit
    // operatorUpdatedForced and start a merge.
    const QSignalBlocker sliderBlocker(m_pDepthmapSmoothSlider);
    const QSignalBlocker buttonBlocker(m_pDepthmapInvertButton);
    m_pDepthmapSmoothSlider->SetToCenterValue();
    m_pDepthmapInvertButton->setChecked(false);
}

void HDROperatorDockWidget::depthmapInvertButtonClicked()
{
    // Both depth-map controls emit the forced signal rather than operatorUpdated.
    emit operatorUpdatedForced();
}

void HDROperatorDockWidget::depthmapSmoothSliderValueChanged()
{
    emit operatorUpdatedForced();
}

void HDROperatorDockWidget::depthmapSaveButtonClicked()
{
    // Saving the depth map is done by the main window; without one the click does nothing.
    if (g_pHDRMainWindow)
        g_pHDRMainWindow->SaveDepthMap();
}

// ---- project keys ---------------------------------------------------------------------

bool HDROperatorDockWidget::SaveProject(QSettings &settings, const QString &) const
{
    settings.setValue(QLatin1String(PRESET_KEY), m_pPresetComboBox->currentIndex());
    settings.setValue(QLatin1String(OPERATOR_KEY), m_pOperatorList->currentRow());
    // Only slots that have a slider write a key; LoadProject reads a slot with no key as 0.0.
    for (int row = 0; row < static_cast<int>(m_uiOperatorCount); ++row)
        for (int slot = 0; slot < MAX_PARAMETERS; ++slot)
            if (const HDRSlider *slider = SliderAt(row, slot))
                settings.setValue(ParameterKey(row, slot), PL_IniFloat(slider->GetValueF()));
    settings.setValue(QLatin1String(SIGMOID_KEY), PL_IniFloat(m_pSigmoidSlider->GetValueF()));
    settings.setValue(QLatin1String(DEPTH_SMOOTH_KEY), PL_IniFloat(m_pDepthmapSmoothSlider->GetValueF()));
    settings.setValue(QLatin1String(DEPTH_INVERTED_KEY), m_pDepthmapInvertButton->isChecked());
    return true;
}

void HDROperatorDockWidget::LoadProject(QSettings &settings, const QString &)
{
    // The main window reads the loaded operator itself; the slots that the
    // list and the combo trigger still run.
    const QSignalBlocker blocker(this);
    // Slider values are loaded before the operator row and the preset, so that a changed preset,
    // set afterwards, can replace the values of its row.
    for (int row = 0; row < static_cast<int>(m_uiOperatorCount); ++row)
        for (int slot = 0; slot < MAX_PARAMETERS; ++slot)
            if (HDRSlider *slider = SliderAt(row, slot))
                slider->SetValueF(settings.value(ParameterKey(row, slot), 0.0f).toFloat());

    // The stored row is checked against the number of offered operators, so a project from a
    // longer catalogue falls back to row 0.
    m_pOperatorList->setCurrentRow(IndexOrZero(settings, OPERATOR_KEY, static_cast<int>(m_uiOperatorCount)));
    // A preset other than the one shown replaces the loaded values of its row.
    m_pPresetComboBox->setCurrentIndex(IndexOrZero(settings, PRESET_KEY, m_pPresetComboBox->count()));

    // A project without the key gets the centre; the label is then brought in line with the loaded
    // value.
    m_pSigmoidSlider->SetValueF(settings.value(QLatin1String(SIGMOID_KEY), CENTRE).toFloat());
    UpdateHDRSigmoidLabel();
    m_pDepthmapSmoothSlider->SetValueF(settings.value(QLatin1String(DEPTH_SMOOTH_KEY), CENTRE).toFloat());
    // A missing key reads as not inverted.
    m_pDepthmapInvertButton->setChecked(settings.value(QLatin1String(DEPTH_INVERTED_KEY), false).toBool());
}
