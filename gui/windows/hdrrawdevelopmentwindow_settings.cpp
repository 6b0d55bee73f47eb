// The loading-parameters window as the model reads it, the box "Fenster
// immer anzeigen" with its settings file, and the group states that loads
// from outside switch off and back on.
#include "gui/windows/hdrrawdevelopmentwindow.h"

#include "gui/base/hdrslider.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/settingsbound.h"
#include "platform/settingsfile.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QSettings>

namespace {

// Name of the file that holds the box's state; ShowAgainSettingsPath puts it inside the user data
// folder.
const char *const SHOW_AGAIN_FILE = "rawdevshowagain.ini";
// The one key in that file, written by WriteShowAgain and read back through StoredTrue.
const char *const SHOW_AGAIN_KEY = "rawdevshowagain";

// Position i here owns slot i of m_bRememberedGroupStates, because remember and recover both walk
// this array by index. The array size is CHECKABLE_GROUP_COUNT, so adding a group means raising
// that count as well.
constexpr EImportGroup CHECKABLE_GROUPS[HDRRAWDevelopmentWindow::CHECKABLE_GROUP_COUNT] = {
    EImportGroup::ColorSpace,       EImportGroup::WhiteBalance, EImportGroup::DeNoise,
    EImportGroup::OptimizeExposure, EImportGroup::Alignment,    EImportGroup::DeGhosting};

// Only what Qt writes for true reads as true: a hand-edited "yes" or "1"
// leaves the box unchecked.
bool StoredTrue(const QVariant &value)
{
    // A value that is already a bool is taken as it stands. Any other value is compared as text,
    // so " TRUE " counts as true after trimming and case folding. A missing key gives an empty
    // string, which counts as false.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return value.toString().trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// Opens the file for writing, stores the flag and syncs it to disk. A failure is only logged; the
// box itself is never touched here.
void WriteShowAgain(bool checked)
{
    const QString path = HDRRAWDevelopmentWindow::ShowAgainSettingsPath();
    const std::unique_ptr<CSettingsFile> settings = PL_WriteSettingsFileWithRoom(path);
    settings->setValue(QLatin1String(SHOW_AGAIN_KEY), checked);
    // The INI writer replaces the file through a temporary copy: a failed
    // write leaves the last good file, and the box as the user set it.
    if (settings->Sync() != QSettings::NoError)
        PL_Log("%s could not be written: %s", SHOW_AGAIN_FILE, qPrintable(path));
}

} // namespace

// ---- "Fenster immer anzeigen" ------------------------------------------------------------------

QString HDRRAWDevelopmentWindow::ShowAgainSettingsPath()
{
    // Joins the user data folder and the file name with a forward slash, which Qt accepts on every
    // platform.
    return PL_UserDataFolder() + QLatin1Char('/') + QLatin1String(SHOW_AGAIN_FILE);
}

// Stores false without touching the box. The box shows the new state only after
// ShowAgainFromSettings reads the file again.
void HDRRAWDevelopmentWindow::ShowAgainResetToSettings()
{
    WriteShowAgain(false);
}

void HDRRAWDevelopmentWindow::ShowAgainFromSettings()
{
    // A file the reset could not write leaves the window shown before loads.
    const std::unique_ptr<QSettings> settings = PL_ReadSettingsFile(ShowAgainSettingsPath());
    // A null result means the file could not be opened for reading.
    if (!settings) {
        m_pShowAgain->setChecked(true);
        return;
    }
    // A file without the key leaves the box unchecked, because StoredTrue reads an empty value as
    // false.
    m_pShowAgain->setChecked(StoredTrue(settings->value(QLatin1String(SHOW_AGAIN_KEY))));
}

// Saves whatever the box shows at this moment.
void HDRRAWDevelopmentWindow::ShowAgainToSettings()
{
    WriteShowAgain(m_pShowAgain->isChecked());
}

// Each click writes the file at once, so the state is kept even if the window is closed some other
// way.
void HDRRAWDevelopmentWindow::showAgainClicked()
{
    ShowAgainToSettings();
}

// ---- group states ---------------------------------------------------------------------------------

void HDRRAWDevelopmentWindow::rememberGroupboxStates()
{
    // Must run before disableAllGroupboxStates. Otherwise recoverGroupboxStates brings back the
    // all-off states instead of the user's choices.
    for (int i = 0; i < CHECKABLE_GROUP_COUNT; ++i)
        m_bRememberedGroupStates[i] = GroupBox(CHECKABLE_GROUPS[i])->isChecked();
}

void HDRRAWDevelopmentWindow::disableAllGroupboxStates()
{
    // Unchecking a checkable QGroupBox also disables its child widgets and emits toggled for each
    // group.
    for (EImportGroup group : CHECKABLE_GROUPS)
        GroupBox(group)->setChecked(false);
}

void HDRRAWDevelopmentWindow::recoverGroupboxStates()
{
    // Writes back whatever the last rememberGroupboxStates stored, slot by slot in
    // CHECKABLE_GROUPS order.
    for (int i = 0; i < CHECKABLE_GROUP_COUNT; ++i)
        GroupBox(CHECKABLE_GROUPS[i])->setChecked(m_bRememberedGroupStates[i]);
}

// ---- the controls by name -------------------------------------------------------------------------

QGroupBox *HDRRAWDevelopmentWindow::GroupBox(EImportGroup group) const
{
    // Maps the enum to its group-box member. Any value the switch does not name falls through to
    // nullptr.
    switch (group) {
    case EImportGroup::ColorSpace:
        return m_pColorSpaceGroupBox;
    case EImportGroup::WhiteBalance:
        return m_pWhiteBalanceGroupBox;
    case EImportGroup::DeNoise:
        return m_pDeNoiseGroupBox;
    case EImportGroup::OptimizeExposure:
        return m_pOptimizeGroupBox;
    case EImportGroup::Alignment:
        return m_pAlignmentGroupBox;
    case EImportGroup::DeGhosting:
        return m_pDeGhostGroupBox;
    }
    return nullptr;
}

// The five alignment passes share one array, indexed by the PASS_ constants. Values not in the
// switch give nullptr.
QCheckBox *HDRRAWDevelopmentWindow::CheckBox(EImportBox box) const
{
    switch (box) {
    case EImportBox::DeNoiseDarkPictures:
        return m_pDeNoiseDarkPictures;
    case EImportBox::HotPixels:
        return m_pDeNoiseHotPixels;
    case EImportBox::OptimizeExposure:
        return m_pOptimizeExposure;
    case EImportBox::DarkAreaColors:
        return m_pOptimizeDarkAreas;
    case EImportBox::AlignShift:
        return m_pAlignPasses[PASS_SHIFT];
    case EImportBox::AlignCameraRotation:
        return m_pAlignPasses[PASS_CAMERA_ROTATION];
    case EImportBox::AlignCameraZoom:
        return m_pAlignPasses[PASS_CAMERA_ZOOM];
    case EImportBox::AlignMotionShearRotation:
        return m_pAlignPasses[PASS_MOTION_SHEAR_ROTATION];
    case EImportBox::AlignMicroDetails:
        return m_pAlignPasses[PASS_MICRO_DETAILS];
    case EImportBox::AlignAutoCrop:
        return m_pAlignAutoCrop;
    case EImportBox::AlignGenetic:
        return m_pAlignGenetic;
    case EImportBox::LocalMTB:
        return m_pDeGhostLocalMTB;
    }
    return nullptr;
}

// Values not in the switch give nullptr, which GetSliderValueF turns into 0.
HDRSlider *HDRRAWDevelopmentWindow::Slider(EImportSlider slider) const
{
    switch (slider) {
    case EImportSlider::DeNoiseStrength:
        return m_pDeNoiseStrength;
    case EImportSlider::AlignAccuracy:
        return m_pAlignAccuracy;
    case EImportSlider::AlignSearchRadius:
        return m_pAlignSearchRadius;
    case EImportSlider::DeGhostStrength:
        return m_pDeGhostStrength;
    }
    return nullptr;
}

// ---- IImportSettings ----------------------------------------------------------------------------------

bool HDRRAWDevelopmentWindow::IsGroupChecked(EImportGroup group) const
{
    // An unknown group reads as unchecked rather than dereferencing null.
    const QGroupBox *box = GroupBox(group);
    return box && box->isChecked();
}

bool HDRRAWDevelopmentWindow::IsBoxChecked(EImportBox box) const
{
    const QCheckBox *checkBox = CheckBox(box);
    return checkBox && checkBox->isChecked();
}

float HDRRAWDevelopmentWindow::GetSliderValueF(EImportSlider slider) const
{
    const HDRSlider *control = Slider(slider);
    // An unknown slider reads as 0.0f.
    return control ? control->GetValueF() : 0.0f;
}

int HDRRAWDevelopmentWindow::GetColorSpaceIndex() const
{
    // Returns the position in the combo box, not its text. Qt gives -1 when nothing is selected.
    return m_pColorSpace->currentIndex();
}

float HDRRAWDevelopmentWindow::GetColorTemperature() const
{
    // Returns the value cached by updateWhiteBalanceColorLabel, not the field's number. For the
    // automatic preset this is about -1, while the field shows 1000.
    return m_fWhiteBalanceTemperature;
}

double HDRRAWDevelopmentWindow::GetScalingPercent() const
{
    // Returns the spin box value as a percentage, with no conversion.
    return m_pScalingPercent->value();
}

int HDRRAWDevelopmentWindow::GetScalingMethod() const
{
    return m_pScalingMethod->currentIndex();
}

int HDRRAWDevelopmentWindow::GetInterpolationIndex() const
{
    return m_pAlignInterpolation->currentIndex();
}
