/*
 * Builds and drives one preset tile: a group box whose thumbnail label shows the tile's own
 * post-processing chain rendered on the current series' preview, beside a column of icon buttons.
 * The tile owns the chain from construction to destruction and binds it to a settings file through
 * SetSettingsPath. Save, rename and reset work on that chain through ToSettings and FromSettings.
 * Copy, delete, move and thumbnail clicks are only counted and passed on as signals carrying the
 * tile, for the receiver to act on. The static FitsOrWarn, WarnTooLarge and WarnNotWritten give
 * every caller the same size check and the same warnings before and after a write.
 */
#include "gui/postprocessing/hdrpresetgroupbox.h"

#include "gui/base/hdrdialogs.h"
#include "gui/base/hdrdialogseams.h"
#include "gui/base/hdrtooltip.h"
#include "gui/main/hdrmainwindow.h"
#include "gui/view/hdrexposurelabel.h"
#include "model/exposureseries.h"
#include "model/options.h"
#include "model/postprocessing.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Upper bound in pixels for each side of an icon button; AddButton sets it as the maximum size, so
// a button may come out smaller.
constexpr int BUTTON_SIZE = 18;
constexpr int SELECTION_BORDER = 3;
// Minimum button size shared by the yes/no box and the name dialog, so both questions look alike.
const char *const ASK_STYLE = "QPushButton{min-width:50px; min-height: 20px}";

// Adds one to the named statistic in the main window; without a main window the action goes
// uncounted and nothing else changes.
void Count(const char *key)
{
    if (g_pHDRMainWindow)
        g_pHDRMainWindow->HandleStatisticValue(QLatin1String(key), 1);
}

// A name of any length fits a message: a long one keeps its ends.
QString ShortName(const QString &name)
{
    constexpr qsizetype END = 40;
    // With END at 40, a name of up to 81 characters comes back unchanged; a 100-character name
    // becomes its first 40, an ellipsis and its last 40, 81 characters in all.
    return name.size() <= 2 * END + 1 ? name : name.left(END) + QChar(0x2026) + name.right(END);
}

} // namespace

bool HDRPresetGroupBox::FitsOrWarn(QWidget *parent, const CPostProcessing &preset)
{
    const qint64 size = preset.SettingsFileSize();
    // A size exactly equal to the limit still passes; only a larger one warns.
    if (size <= CPostProcessing::PRESET_FILE_LIMIT)
        return true;
    // The warning gets the full name; TooLargeText shortens it for the message.
    WarnTooLarge(parent, preset.GetDisplayName(), size);
    return false;
}

void HDRPresetGroupBox::WarnTooLarge(QWidget *parent, const QString &name, qint64 size)
{
    HDRMessageBox box(parent, QMessageBox::Warning, tr("Voreinstellung zu groß"), TooLargeText(name, size), QString(),
                      tr("OK"));
    HDRDialogSeams::Exec(box);
}

QString HDRPresetGroupBox::TooLargeText(const QString &name, qint64 size)
{
    const QLocale locale = COptions::InterfaceLocale();
    const qint64 limit = CPostProcessing::PRESET_FILE_LIMIT;
    // Both sizes use the interface locale's digit grouping, and the limit is also given in units
    // by formattedDataSize with no decimals.
    return tr("Die Voreinstellung \"%1\" ist zu groß und wird nicht gespeichert: ihre Datei hätte %2 Bytes, "
              "eine Voreinstellungsdatei darf höchstens %3 Bytes (%4) haben.")
        .arg(ShortName(name), locale.toString(size), locale.toString(limit), locale.formattedDataSize(limit, 0));
}

void HDRPresetGroupBox::WarnNotWritten(QWidget *parent, const QString &title, const QString &path)
{
    // The path goes into the message unshortened, unlike a name in the too-large text.
    HDRMessageBox box(parent, QMessageBox::Warning, title, tr("Das Preset konnte nicht gespeichert werden: %1").arg(path),
                      QString(), tr("Ok"));
    HDRDialogSeams::Exec(box);
}

// The chain is allocated before the body runs, so it exists even before SetSettingsPath binds it
// to a file; the destructor frees it.
HDRPresetGroupBox::HDRPresetGroupBox(QWidget *parent)
    : QGroupBox(parent)
    , m_pPostProcessing(new CPostProcessing)
{
    auto *layout = new QHBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setSpacing(8);

    m_pLabel = new HDRExposureLabel(this);
    layout->addWidget(m_pLabel);
    m_pLabel->SetFixedSize(THUMBNAIL_WIDTH, THUMBNAIL_HEIGHT);
    m_pLabel->m_bStayChecked = true;
    m_pLabel->m_iBorderWidth = SELECTION_BORDER;
    m_pLabel->UpdateStyle(false);
    // qOverload<> picks the parameterless slot, which emits the one-argument labelClicked with
    // this tile; the slot and the signal share a name.
    connect(m_pLabel, &HDRExposureLabel::clicked, this, qOverload<>(&HDRPresetGroupBox::labelClicked));

    auto *column = new QVBoxLayout;
    column->setAlignment(Qt::AlignTop);
    column->setSpacing(15);
    layout->addLayout(column);
    // Each button takes its theme icon, with an empty icon as fallback, and its slot from
    // AddButton; the order of these calls is the top-to-bottom order in the column.
    m_pCopyButton = AddButton("PresetCopy", "Duplizieren", &HDRPresetGroupBox::copyClicked);
    column->addWidget(m_pCopyButton);
    m_pReloadButton = AddButton("PresetToDefault", "Zurücksetzen", &HDRPresetGroupBox::reloadButtonClicked);
    column->addWidget(m_pReloadButton);
    m_pSaveButton = AddButton("PresetSave", "Einstellungen speichern", &HDRPresetGroupBox::saveClicked);
    column->addWidget(m_pSaveButton);
    m_pRenameButton = AddButton("PresetEdit", "Umbenennen", &HDRPresetGroupBox::renameClicked);
    column->addWidget(m_pRenameButton);
    m_pDeleteButton = AddButton("PresetDelete", "Löschen", &HDRPresetGroupBox::deleteClicked);
    column->addWidget(m_pDeleteButton);
    // An empty fixed-size label keeps a gap between the edit buttons and the move buttons.
    auto *spacer = new QLabel(this);
    spacer->setFixedSize(8, 25);
    column->addWidget(spacer);
    m_pUpButton = AddButton("PresetUp", "Nach oben schieben", &HDRPresetGroupBox::moveUpClicked);
    column->addWidget(m_pUpButton);
    m_pDownButton = AddButton("PresetDown", "Nach unten schieben", &HDRPresetGroupBox::moveDownClicked);
    column->addWidget(m_pDownButton);
    adjustSize();
}

HDRPresetGroupBox::~HDRPresetGroupBox()
{
    delete m_pPostProcessing;
    m_pPostProcessing = nullptr;
}

// Returns a button parented to the tile but not yet in a layout; the caller places it.
QPushButton *HDRPresetGroupBox::AddButton(const char *icon, const char *tooltip, void (HDRPresetGroupBox::*slot)())
{
    auto *button = new QPushButton(QIcon::fromTheme(QLatin1String(icon), QIcon()), QString(), this);
    button->setMaximumSize(BUTTON_SIZE, BUTTON_SIZE);
    button->setToolTip(HDRToolTipText(tr(tooltip)));
    connect(button, &QPushButton::clicked, this, slot);
    return button;
}

void HDRPresetGroupBox::SetSettingsPath(const QString &path)
{
    m_bUserPreset = path.contains(QLatin1String("_vu_"));
    // Rename, save and delete are shown only for user presets; reload and save start disabled
    // after every binding, and the move buttons are hidden whatever the path.
    m_pRenameButton->setVisible(m_bUserPreset);
    m_pReloadButton->setEnabled(false);
    m_pSaveButton->setEnabled(false);
    m_pSaveButton->setVisible(m_bUserPreset);
    m_pDeleteButton->setVisible(m_bUserPreset);
    m_pUpButton->hide();
    m_pDownButton->hide();
    // The path is set before FromSettings reads it, and the title is taken only after the read, so
    // it shows the file's name and category.
    m_pPostProcessing->SetSettingsPath(path);
    m_pPostProcessing->FromSettings();
    setTitle(m_pPostProcessing->GetDisplayNameWithCategory());
}

void HDRPresetGroupBox::UpdatePostProcessingInternal()
{
    CExposureSeries *series = g_pExposureSeries;
    // Without a picture there is nothing to show.
    if (!series || !series->m_pusPreviewBuffer || series->m_iPreviewWidth < 1 || series->m_iPreviewHeight < 1)
        return;
    // The chain is adjusted to the series first, then the buffer is filled from the series'
    // preview scaled to the label size, then Process runs with the full image size. InitBuffer is
    // called on the class rather than on this chain.
    m_pPostProcessing->SetAccordingExposureSeries(series);
    CPostProcessing::InitBuffer(series->m_pusPreviewBuffer, QSize(series->m_iPreviewWidth, series->m_iPreviewHeight),
                                m_pLabel->size(), true);
    m_pPostProcessing->Process(static_cast<unsigned>(series->m_iWidth), static_cast<unsigned>(series->m_iHeight),
                               true);
    UpdateLabelPixmap();
}

void HDRPresetGroupBox::UpdateLabelPixmap()
{
    // CreatePixmap is called on the class, not on m_pPostProcessing; UpdatePostProcessingInternal
    // calls this right after this tile's own Process.
    m_pLabel->setPixmap(CPostProcessing::CreatePixmap(false, true));
}

void HDRPresetGroupBox::ClearLabel()
{
    m_pLabel->clear();
}

void HDRPresetGroupBox::SetLabelHighlight(bool on)
{
    m_pLabel->SetChecked(on);
}

bool HDRPresetGroupBox::IsLabelHighlighted() const
{
    // Reads the same checked flag that SetLabelHighlight sets.
    return m_pLabel->m_bChecked;
}

void HDRPresetGroupBox::HideAllButtons()
{
    // Hides every button, including those SetSettingsPath showed for a user preset; a later
    // SetSettingsPath shows rename, save and delete again for a user path.
    for (QPushButton *button :
         {m_pDownButton, m_pUpButton, m_pRenameButton, m_pDeleteButton, m_pReloadButton, m_pSaveButton, m_pCopyButton})
        button->hide();
    m_pLabel->UpdateStyle(false);
}

void HDRPresetGroupBox::SetReloadButtonEnabledState(bool enabled)
{
    m_pReloadButton->setEnabled(enabled);
}

void HDRPresetGroupBox::UpdateMoveButtons(bool up, bool down)
{
    // Only the enabled state changes; visibility stays as SetSettingsPath left it.
    m_pUpButton->setEnabled(up);
    m_pDownButton->setEnabled(down);
}

void HDRPresetGroupBox::labelClicked()
{
    emit labelClicked(this);
}

void HDRPresetGroupBox::saveClicked()
{
    // Edits that do not fit the file stay unsaved, the buttons with them.
    if (!FitsOrWarn(this, *m_pPostProcessing))
        return;
    // A failed write keeps the old file: the tile keeps the edit to save again.
    if (!m_pPostProcessing->ToSettings()) {
        WarnNotWritten(this, tr("Einstellungen speichern"), m_pPostProcessing->m_strSettingsPath);
        return;
    }
    // Reload and save are disabled only after a successful write, marking the chain as matching
    // its file.
    m_pReloadButton->setEnabled(false);
    m_pSaveButton->setEnabled(false);
}

bool HDRPresetGroupBox::AskYes(const QString &title, const QString &question)
{
    // The yes and no captions are given as texts; YesClicked reports whether yes ended the box.
    HDRMessageBox box(this, QMessageBox::Question, title, question, tr("Ja"), tr("Nein"));
    box.setStyleSheet(QLatin1String(ASK_STYLE));
    HDRDialogSeams::Exec(box);
    return box.YesClicked();
}

bool HDRPresetGroupBox::AskName(const QString &title, const QString &label, const QString &proposal, QString &name)
{
    HDRInputDialog dialog(this, title, label, proposal, tr("OK"), tr("Abbrechen"));
    dialog.setStyleSheet(QLatin1String(ASK_STYLE));
    // Any result other than Accepted counts as cancel and leaves name untouched.
    if (HDRDialogSeams::Exec(dialog) != QDialog::Accepted)
        return false;
    name = dialog.textValue();
    return true;
}

void HDRPresetGroupBox::reloadButtonClicked()
{
    reloadClicked(true, true);
}

void HDRPresetGroupBox::reloadClicked(bool bForceUpdate, bool askforreload)
{
    // askforreload false skips the question, as createNewPresetFromFilePath does for a new tile.
    if (askforreload
        && !AskYes(tr("Voreinstellung zurücksetzen"),
                   tr("Soll die Voreinstellung \"%1\" wirklich zurückgesetzt werden?")
                       .arg(m_pPostProcessing->GetDisplayName())))
        return;
    // Rereading the file discards unsaved edits; the force flag travels with the chain to whoever
    // applies it next.
    m_pPostProcessing->FromSettings();
    m_pPostProcessing->m_bForceUpdate = bForceUpdate;
    m_pReloadButton->setEnabled(false);
    m_pSaveButton->setEnabled(false);
    // The emit lets the dock apply the chain and clear all highlights first; only then does the
    // tile highlight itself, so its highlight survives.
    emit labelClicked(this);
    SetLabelHighlight(true);
}

void HDRPresetGroupBox::renameClicked()
{
    QString name;
    if (!AskName(tr("Voreinstellung umbenennen"), tr("Vergeben sie einen neuen Namen:"),
                 m_pPostProcessing->GetDisplayName(), name))
        return;
    const QString previous = m_pPostProcessing->m_strDisplayName;
    m_pPostProcessing->SetDisplayName(name);
    // The size is checked with the new name in place, since the name is written into the file; on
    // failure the old name is restored and the chain stays unchanged.
    if (!FitsOrWarn(this, *m_pPostProcessing)) {
        m_pPostProcessing->SetDisplayName(previous);
        return;
    }
    Count("m_iPresetRenamed");
    // The file is written here, then saveClicked checks and writes again; only that second write's
    // result is warned about and clears reload and save.
    m_pPostProcessing->ToSettings();
    setTitle(m_pPostProcessing->GetDisplayNameWithCategory());
    saveClicked();
}

void HDRPresetGroupBox::copyClicked()
{
    // For a preset named "Soft" the proposal reads "Soft (Kopie)", with "Kopie" translated.
    const QString proposal = m_pPostProcessing->GetDisplayName() + QStringLiteral(" (") + tr("Kopie") + QLatin1Char(')');
    QString name;
    if (!AskName(tr("Voreinstellung kopieren"), tr("Vergeben sie einen Namen:"), proposal, name))
        return;
    Count("m_iPresetCreated");
    // The tile creates no file; the chosen name goes out with the signal for the receiver to
    // create the copy.
    emit copyPresetClicked(this, name);
}

void HDRPresetGroupBox::deleteClicked()
{
    // The question is a child of the tile, which the answer may delete: it
    // is gone before the answer is acted on.
    if (!AskYes(tr("Voreinstellung löschen"),
                tr("Soll die Voreinstellung \"%1\" wirklich gelöscht werden?").arg(m_pPostProcessing->GetDisplayName())))
        return;
    Count("m_iPresetDeleted");
    // Nothing of the tile is touched after the emit, since the receiver may delete it.
    emit deletePresetClicked(this);
}

void HDRPresetGroupBox::moveUpClicked()
{
    // Counted on every click, whether or not the receiver moves anything.
    Count("m_iPresetResorted");
    emit movePresetUpClicked(this);
}

void HDRPresetGroupBox::moveDownClicked()
{
    Count("m_iPresetResorted");
    emit movePresetDownClicked(this);
}
