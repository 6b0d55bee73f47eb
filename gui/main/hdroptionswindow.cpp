#include "gui/main/hdroptionswindow.h"

#include "engine/MP_calc.h"
#include "gui/base/hdrslider.h"
#include "model/options.h"
#include "platform/log.h"
#include "platform/paths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

HDROptionsWindow *g_pOptionsWindow = nullptr;

namespace {

const char *const PATH_KEYS[HDROptionsWindow::PATH_COUNT] = {"paths/projects", "paths/series", "paths/single",
                                                             "paths/results"};
const char *const EXTERNAL_KEYS[HDROptionsWindow::EXTERNAL_COUNT] = {"external/editor", "external/editor_cs6",
                                                                     "external/editor_lr4", "external/editor_ele11"};
const char *const EXTERNAL_DEFAULTS[HDROptionsWindow::EXTERNAL_COUNT] = {"", "com.adobe.photoshop",
                                                                         "com.adobe.lightroom4",
                                                                         "com.adobe.photoshopelements"};
// Display names of the supported locales, in the list's order.
const char *const LANGUAGE_NAMES[][2] = {
    {"de_DE", QT_TRANSLATE_NOOP("HDROptionsWindow", "Deutsch")},
    {"en_GB", QT_TRANSLATE_NOOP("HDROptionsWindow", "English GB")},
    {"en_US", QT_TRANSLATE_NOOP("HDROptionsWindow", "English US")},
    {"fr_FR", QT_TRANSLATE_NOOP("HDROptionsWindow", "French")},
    {"it_IT", QT_TRANSLATE_NOOP("HDROptionsWindow", "Italian")},
    {"es_ES", QT_TRANSLATE_NOOP("HDROptionsWindow", "Espanol")},
};

constexpr double DEFAULT_GAMMA = 2.2;
constexpr float DEFAULT_COMPRESSION = 0.2f;
constexpr int COMPRESSION_STEPS = 5;
constexpr int UNDO_UNLIMITED_INDEX = 5;
constexpr double DEFAULT_PREVIEW_SIZE = 1.0;

// Total size in GB of the file system holding the user data folder; -1 when unknown.
double UserDiskSizeGB()
{
    double total = -1.0;
    double available = -1.0;
    MP_UI_GetDiskSpaceInformationInGB(PL_UserDataFolder().toLatin1().constData(), &total, &available);
    return total;
}

QString Key(const char *key)
{
    return QLatin1String(key);
}

} // namespace

HDROptionsWindow::HDROptionsWindow(QWidget *parent)
    : HDRInfoDialog(parent)
{
    createControls();

    defaultClickedSelective(true, false);
    defaultClickedSelective(false, true);
    if (!QFileInfo::exists(SettingsPath()))
        applyClicked();
    FromSettings();
    applyClicked();
    CreateInfoArea();
}

QString HDROptionsWindow::SettingsPath()
{
    return PL_UserDataFolder() + QStringLiteral("/options.ini");
}

void HDROptionsWindow::createControls()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    MainLayout()->addWidget(page);
    const auto add = [layout](auto *widget) {
        layout->addWidget(widget);
        return widget;
    };
    for (QLineEdit *&edit : m_pPathEdits) {
        edit = add(new QLineEdit(page));
        connect(edit, &QLineEdit::textChanged, this, &HDROptionsWindow::anythingChanged);
    }
    for (int i = 0; i < EXTERNAL_COUNT; ++i) {
        m_pExternalCheckBoxes[i] = add(new QCheckBox(page));
        m_pExternalEdits[i] = add(new QLineEdit(page));
        connect(m_pExternalEdits[i], &QLineEdit::textChanged, this, &HDROptionsWindow::anythingChanged);
    }

    m_pGammaSpinBox = add(new QDoubleSpinBox(page));
    m_pGammaSpinBox->setRange(0.1, 9.9);
    m_pGammaSpinBox->setDecimals(1);
    m_pGammaSpinBox->setSingleStep(0.1);
    m_pGammaViewCheckBox = add(new QCheckBox(tr("HDR-Gamma in der Bildanzeige"), page));
    m_pOpenCLCheckBox = add(new QCheckBox(tr("OpenCL verwenden"), page));
    m_pOpenCLCheckBox->setEnabled(MP_UI_GetCalcForceMode() == 0);
    connect(m_pGammaSpinBox, &QDoubleSpinBox::valueChanged, this, &HDROptionsWindow::anythingChanged);
    connect(m_pGammaViewCheckBox, &QCheckBox::toggled, this, &HDROptionsWindow::anythingChanged);
    connect(m_pOpenCLCheckBox, &QCheckBox::toggled, this, &HDROptionsWindow::anythingChanged);

    m_pLanguageComboBox = add(new QComboBox(page));
    COptions *options = COptions::getInstance();
    for (const auto &language : LANGUAGE_NAMES)
        if (options->IsLocaleAvailable(QLatin1String(language[0])))
            m_pLanguageComboBox->addItem(tr(language[1]), QLatin1String(language[0]));
    if (m_pLanguageComboBox->count() == 0)
        m_pLanguageComboBox->addItem(tr("English GB"), QStringLiteral("en_GB"));
    FromLocale();
    connect(m_pLanguageComboBox, &QComboBox::currentIndexChanged, this, &HDROptionsWindow::anythingChanged);

    m_pCompressionSlider = add(new HDRSlider(page, tr("Stufe"), tr("aus"), tr("hoch"), QStringLiteral(" "), 0,
                                             COMPRESSION_STEPS, 1, 1, true,
                                             QStringLiteral("stop:0 #2f2f2f, stop:0.5 #7f7f7f, stop:1 #dfdfdf"),
                                             false));
    m_pCompressionSlider->SetCenterValueInt(2);
    connect(m_pCompressionSlider, &HDRSlider::valueUpdated, this, &HDROptionsWindow::CompressionLevelChanged);

    m_pUndoSaveCheckBox = add(new QCheckBox(tr("Undo Stufen in Projekten speichern"), page));
    connect(m_pUndoSaveCheckBox, &QCheckBox::clicked, this, &HDROptionsWindow::UndoSaveChanged);
    m_pUndoMaxAmount = add(new QComboBox(page));
    m_pUndoMaxAmount->addItems({QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("20"),
                                QStringLiteral("50"), tr("beliebig")});
    m_pUndoSafetyMem = add(new QDoubleSpinBox(page));
    m_pUndoSafetyMem->setDecimals(0);
    m_pUndoSafetyMem->setSuffix(tr(" GB"));
    // A failed query collapses the range to 1 GB.
    m_pUndoSafetyMem->setRange(1.0, std::max(1.0, std::trunc(UserDiskSizeGB())));
    connect(m_pUndoMaxAmount, &QComboBox::currentIndexChanged, this, &HDROptionsWindow::anythingChanged);
    connect(m_pUndoSafetyMem, &QDoubleSpinBox::valueChanged, this, &HDROptionsWindow::anythingChanged);

    m_pPreviewSizeSpinBox = add(new QDoubleSpinBox(page));
    m_pPreviewSizeSpinBox->setRange(0.3, 2.5);
    m_pPreviewSizeSpinBox->setDecimals(2);
    m_pPreviewOneToOneButton = add(new QPushButton(tr("1:1 Pixel"), page));
    m_pPreviewFastButton = add(new QPushButton(tr("schnell"), page));
    m_pPreviewOneToOneButton->setCheckable(true);
    m_pPreviewFastButton->setCheckable(true);
    connect(m_pPreviewSizeSpinBox, &QDoubleSpinBox::valueChanged, this, &HDROptionsWindow::anythingChanged);

    m_pApplyButton = add(new QPushButton(tr("Übernehmen"), page));
    connect(m_pApplyButton, &QPushButton::clicked, this, &HDROptionsWindow::applyClicked);
}

QString HDROptionsWindow::GetPath(EPaths kind) const
{
    const QString text = m_pPathEdits[kind]->text();
    return QDir(text).exists() ? text : QDir::currentPath();
}

QString HDROptionsWindow::GetExternal(EExternals index) const
{
    return m_pExternalEdits[index]->text();
}

void HDROptionsWindow::FromLocale()
{
    const QString locale = COptions::getInstance()->m_sLocale;
    for (int i = 0; i < m_pLanguageComboBox->count(); ++i) {
        if (m_pLanguageComboBox->itemData(i).toString() == locale) {
            m_pLanguageComboBox->setCurrentIndex(i);
            return;
        }
    }
}

void HDROptionsWindow::SelectExternal(int index)
{
    m_iExternalIndex = index;
    for (int i = 0; i < EXTERNAL_COUNT; ++i)
        m_pExternalCheckBoxes[i]->setChecked(i == index);
}

int HDROptionsWindow::PreviewMode() const
{
    if (m_pPreviewFastButton->isChecked())
        return 2;
    return m_pPreviewOneToOneButton->isChecked() ? 1 : 0;
}

void HDROptionsWindow::SetPreviewMode(int mode)
{
    m_pPreviewOneToOneButton->setChecked(mode == 1);
    m_pPreviewFastButton->setChecked(mode == 2);
    m_pPreviewSizeSpinBox->setEnabled(mode != 1 && mode != 2);
}

void HDROptionsWindow::applyClicked()
{
    m_bApplied = true;
    QDir().mkpath(PL_UserDataFolder());
    QSettings settings(SettingsPath(), QSettings::IniFormat);
    settings.clear();
    for (int i = 0; i < PATH_COUNT; ++i)
        settings.setValue(Key(PATH_KEYS[i]), m_pPathEdits[i]->text());
    for (int i = 0; i < EXTERNAL_COUNT; ++i)
        settings.setValue(Key(EXTERNAL_KEYS[i]), m_pExternalEdits[i]->text());
    settings.setValue(QStringLiteral("external/index"), m_iExternalIndex);

    const double gamma = m_pGammaSpinBox->value();
    settings.setValue(QStringLiteral("gamma/value"), gamma);
    MP_UI_SetHDRGammaValue(static_cast<float>(gamma));
    settings.setValue(QStringLiteral("gamma/view"), m_pGammaViewCheckBox->isChecked());

    COptions::getInstance()->SetLocale(m_pLanguageComboBox->currentData().toString());

    MP_UI_SetCalcForceMode(m_pOpenCLCheckBox->isChecked() ? 0 : 1);
    settings.setValue(QStringLiteral("OpenCL/activated"), static_cast<int>(m_pOpenCLCheckBox->checkState()));

    const float level = m_pCompressionSlider->GetValueF();
    MP_UI_SetCompressionLevel(static_cast<int>(level * static_cast<float>(COMPRESSION_STEPS)));
    // The position's decimal (0.2), not the single-precision value widened
    // to double (0.20000000298023224).
    settings.setValue(QStringLiteral("compression/level"),
                      static_cast<double>(m_pCompressionSlider->GetValueInt()) / COMPRESSION_STEPS);

    settings.setValue(QStringLiteral("compression/undosave"), m_pUndoSaveCheckBox->isChecked());
    UndoSaveChanged();
    settings.setValue(QStringLiteral("compression/undoamountindex"), m_pUndoMaxAmount->currentIndex());
    settings.setValue(QStringLiteral("compression/undosafetymem"), m_pUndoSafetyMem->value());

    const double previewSize = m_pPreviewSizeSpinBox->value();
    settings.setValue(QStringLiteral("previewsize/value"), previewSize);
    MP_UI_SetPreviewSize(static_cast<float>(previewSize));
    const int mode = PreviewMode();
    settings.setValue(QStringLiteral("previewsize/mode"), mode);
    MP_UI_SetPreviewScaleMode(mode);

    m_pApplyButton->setEnabled(false);
    // The INI writer replaces the file through a temporary copy: a failed
    // write leaves the last good file.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        PL_Log("options.ini could not be written: %s", qPrintable(SettingsPath()));
}

void HDROptionsWindow::FromSettings()
{
    const QSettings settings(SettingsPath(), QSettings::IniFormat);
    const auto has = [&settings](const char *key) { return settings.contains(Key(key)); };
    const auto value = [&settings](const char *key) { return settings.value(Key(key)); };

    for (int i = 0; i < PATH_COUNT; ++i)
        m_pPathEdits[i]->setText(value(PATH_KEYS[i]).toString());
    m_pExternalEdits[EXTERNAL_FREE]->setText(value(EXTERNAL_KEYS[EXTERNAL_FREE]).toString());
    for (int i = EXTERNAL_CS6; i < EXTERNAL_COUNT; ++i)
        if (has(EXTERNAL_KEYS[i]))
            m_pExternalEdits[i]->setText(value(EXTERNAL_KEYS[i]).toString());
    // Only the free editor can be chosen, whatever the file says.
    SelectExternal(EXTERNAL_FREE);

    if (has("gamma/value"))
        m_pGammaSpinBox->setValue(static_cast<float>(value("gamma/value").toDouble()));
    m_pGammaViewCheckBox->setChecked(has("gamma/view") && value("gamma/view").toBool());

    FromLocale();

    m_pOpenCLCheckBox->setChecked(m_pOpenCLCheckBox->isEnabled() && value("OpenCL/activated").toBool());
    if (MP_UI_GetCalcForceMode() == 0)
        m_pOpenCLCheckBox->setChecked(true);

    if (has("compression/level")) {
        m_pCompressionSlider->SetValueF(value("compression/level").toFloat());
        CompressionLevelChanged();
    }
    if (has("compression/undosave")) {
        m_pUndoSaveCheckBox->setChecked(value("compression/undosave").toBool());
        UndoSaveChanged();
    }
    if (has("compression/undoamountindex")) {
        // An index outside the list keeps the current entry.
        const int index = value("compression/undoamountindex").toInt();
        if (index >= 0 && index < m_pUndoMaxAmount->count())
            m_pUndoMaxAmount->setCurrentIndex(index);
    }
    if (has("compression/undosafetymem"))
        m_pUndoSafetyMem->setValue(value("compression/undosafetymem").toDouble());
    if (has("previewsize/value"))
        m_pPreviewSizeSpinBox->setValue(static_cast<float>(value("previewsize/value").toDouble()));
    if (has("previewsize/mode")) {
        const int mode = value("previewsize/mode").toInt();
        SetPreviewMode(mode);
        // The engine takes only the modes it knows.
        MP_UI_SetPreviewScaleMode(mode == 1 || mode == 2 ? mode : 0);
    }
}

void HDROptionsWindow::defaultClickedSelective(bool program, bool calculation)
{
    // The calculation page has no stored settings of its own yet.
    (void)calculation;
    if (!program)
        return;
    for (QLineEdit *edit : m_pPathEdits)
        edit->clear();
    for (int i = 0; i < EXTERNAL_COUNT; ++i)
        m_pExternalEdits[i]->setText(QLatin1String(EXTERNAL_DEFAULTS[i]));
    SelectExternal(EXTERNAL_FREE);
    m_pOpenCLCheckBox->setChecked(m_pOpenCLCheckBox->isEnabled());
    m_pGammaSpinBox->setValue(DEFAULT_GAMMA);
    m_pGammaViewCheckBox->setChecked(false);
    m_pCompressionSlider->SetValueF(DEFAULT_COMPRESSION);
    m_pUndoSaveCheckBox->setChecked(true);
    const double total = UserDiskSizeGB();
    if (total > 0)
        m_pUndoSafetyMem->setValue(std::trunc(total / 10.0));
    m_pUndoMaxAmount->setCurrentIndex(UNDO_UNLIMITED_INDEX);
    m_pPreviewSizeSpinBox->setValue(DEFAULT_PREVIEW_SIZE);
    SetPreviewMode(0);
}

void HDROptionsWindow::CompressionLevelChanged()
{
    MP_UI_SetCompressionLevel(
        static_cast<int>(m_pCompressionSlider->GetValueF() * static_cast<float>(COMPRESSION_STEPS)));
    anythingChanged();
}

void HDROptionsWindow::UndoSaveChanged()
{
    MP_UI_SetSaveTimeLineMode(0);
    anythingChanged();
}

void HDROptionsWindow::anythingChanged()
{
    m_pApplyButton->setEnabled(true);
}

void HDROptionsWindow::showEvent(QShowEvent *event)
{
    m_bApplied = false;
    HDRInfoDialog::showEvent(event);
}
