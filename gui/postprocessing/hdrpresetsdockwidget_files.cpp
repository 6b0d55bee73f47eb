// Presets dock: the preset files. Import and export, new and copied user
// presets, deleting and moving presets, and the dock's part in projects.
#include "gui/postprocessing/hdrpresetsdockwidget.h"

#include "gui/base/hdrdialogs.h"
#include "gui/base/hdrdialogseams.h"
#include "gui/base/hdrprogresswindow.h"
#include "gui/main/hdrmainwindow.h"
#include "gui/main/hdroptionswindow.h"
#include "gui/postprocessing/hdrpresetgroupbox.h"
#include "model/postprocessing.h"
#include "platform/log.h"
#include "platform/settingsfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>


namespace {

const char *const CRLF2 = "\r\n\r\n";
// The progress category of a project save, whose window shows the save's errors.
constexpr unsigned PROJECT_SAVE_CATEGORY = 9;

// Adds one to the named statistic; without a main window the count is dropped.
void Count(const char *key)
{
    if (g_pHDRMainWindow)
        g_pHDRMainWindow->HandleStatisticValue(QLatin1String(key), 1);
}

QString FileNameOf(const QString &path)
{
    // Everything after the last slash; with no slash lastIndexOf gives -1, so mid(0) returns the
    // whole string, e.g. "a/b/c.ini" gives "c.ini" and "c.ini" stays "c.ini".
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString FolderOf(const QString &path)
{
    // The absolute folder without a trailing slash, so two paths compare equal only when they
    // resolve to the same folder.
    return QFileInfo(path).absolutePath();
}

// One list of the import summary: its header, then every name and two blanks.
struct SImportList
{
    // The header is followed by one space, so the first name does not touch the colon.
    explicit SImportList(const QString &header)
        : m_sText(header + QLatin1Char(' '))
    {
    }
    void Add(const QString &name)
    {
        // Names are only separated by the two blanks, so the text ends in two blanks as well.
        m_sText += name + QStringLiteral("  ");
        // The count decides whether the list is shown at all and whether a separator follows it.
        ++m_iCount;
    }
    QString m_sText;
    int m_iCount = 0;
};

} // namespace

// ---- import and export -----------------------------------------------------------------

QString HDRPresetsDockWidget::DialogFolder() const
{
    // With no main window or options window the dialogs get an empty start folder; otherwise the
    // results path from the options wins and the last dialog path is used only when that is empty.
    if (!g_pHDRMainWindow || !g_pHDRMainWindow->m_pOptionsWindow)
        return QString();
    const QString results = g_pHDRMainWindow->m_pOptionsWindow->GetPath(HDROptionsWindow::PATH_RESULTS);
    return results.isEmpty() ? g_pHDRMainWindow->pathfromFolderSettings(QStringLiteral("lastDialogPath")) : results;
}

int HDRPresetsDockWidget::CheckSettingsImportable(const QString &path) const
{
    // The file is read only up to the preset size limit; a file above it is not read.
    const std::unique_ptr<QSettings> file = PL_ReadSettingsFile(path, CPostProcessing::PRESET_FILE_LIMIT);
    // A file that is not read counts as an empty one.
    if (!file)
        return IMPORT_NO_CATEGORY;
    const QSettings &candidate = *file;
    // The key checks below do not stop at the first miss; each later one overwrites the code, so a
    // file lacking all three keys reports IMPORT_NO_CATEGORY.
    int code = IMPORT_OK;
    if (!candidate.contains(QStringLiteral("TimeStamp")))
        code = IMPORT_NO_TIMESTAMP;
    if (!candidate.contains(QStringLiteral("DisplayName")))
        code = IMPORT_NO_DISPLAYNAME;
    if (!candidate.contains(QStringLiteral("Category")))
        code = IMPORT_NO_CATEGORY;
    const QStringList versionKeys{QStringLiteral("VersionFamily"), QStringLiteral("VersionMajor"),
                                  QStringLiteral("VersionMinor"), QStringLiteral("VersionBuild")};
    // The version is checked only when all four keys exist; a file without any of them passes this
    // step.
    if (std::all_of(versionKeys.begin(), versionKeys.end(),
                    [&candidate](const QString &key) { return candidate.contains(key); })) {
        const auto number = [&candidate](const char *key) {
            return static_cast<long long>(candidate.value(QLatin1String(key)).toInt());
        };
        // A wrong family is remembered, but a too-new version still returns at once below.
        if (number("VersionFamily") != 1)
            code = IMPORT_INCOMPATIBLE;
        // In 64 bits: a large major or minor number must not wrap into range.
        const long long version =
            number("VersionMajor") * 10000000LL + number("VersionMinor") * 100000LL + number("VersionBuild");
        // Example: 1.14.2132 gives 1*10000000 + 14*100000 + 2132 = 11402132, the highest accepted;
        // build 2133 gives 11402133 and is refused.
        if (version > HIGHEST_PRESET_VERSION)
            return IMPORT_INCOMPATIBLE;
    }
    if (code != IMPORT_OK)
        return code;
    // Only a file that passed every check is compared with the installed presets.
    const QString stamp = candidate.value(QStringLiteral("TimeStamp")).toString();
    const QString name = candidate.value(QStringLiteral("DisplayName")).toString();
    const QString category = candidate.value(QStringLiteral("Category")).toString();
    QStringList installed;
    for (const QString &file : FactoryPresetFiles())
        installed << FactoryPresetFolder() + file;
    for (const QString &file : UserPresetFiles())
        installed << UserPresetFolder() + file;
    // A preset counts as present when time stamp, display name and category all equal an installed
    // file's; the loop does not stop at the first match, which does not change the result.
    for (const QString &installedPath : installed) {
        const std::unique_ptr<QSettings> preset =
            PL_ReadSettingsFile(installedPath, CPostProcessing::PRESET_FILE_LIMIT);
        if (preset && preset->value(QStringLiteral("TimeStamp")).toString() == stamp &&
            preset->value(QStringLiteral("DisplayName")).toString() == name &&
            preset->value(QStringLiteral("Category")).toString() == category)
            code = IMPORT_PRESENT;
    }
    return code;
}

void HDRPresetsDockWidget::importButtonClicked()
{
    QString filter = QStringLiteral("ini (*.ini)");
    const QStringList paths =
        HDRDialogSeams::GetOpenFileNames(this, tr("Presets importieren"), DialogFolder(), filter, &filter);
    if (paths.isEmpty())
        return;
    SImportList imported(tr("Importierte Presets:"));
    SImportList present(tr("Bereits vorhandene Presets:"));
    SImportList incompatible(tr("Inkompatible Presets:"));
    SImportList faulty(tr("Fehlerhafte Presets:"));
    for (QString path : paths) {
        // Backslashes become slashes so that FileNameOf finds the file name of a native path.
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QString name = FileNameOf(path);
        switch (CheckSettingsImportable(path)) {
        case IMPORT_OK: {
            // Each accepted file gets its own fresh user file name, so several imports in one run
            // never share a target.
            const QString target = createNewPresetFilePath();
            // A copy that fails (a folder that cannot be written) is no import.
            if (!QFile::copy(path, target)) {
                faulty.Add(name);
                break;
            }
            Count("m_iPresetsImported");
            // The tile is created only after the copy exists, since it reads the copied file.
            createNewPresetFromFilePath(target);
            imported.Add(name);
            break;
        }
        case IMPORT_INCOMPATIBLE:
            incompatible.Add(name);
            break;
        case IMPORT_PRESENT:
            present.Add(name);
            break;
        // Missing time stamp, display name or category all land in the faulty list.
        default:
            faulty.Add(name);
            break;
        }
    }
    // Lists are joined by two line breaks only between non-empty ones; e.g. two imports and one
    // faulty file give the imported list, one blank line, then the faulty list, with no trailing
    // separator.
    QString text;
    if (imported.m_iCount > 0) {
        text += imported.m_sText;
        if (present.m_iCount + incompatible.m_iCount + faulty.m_iCount > 0)
            text += QLatin1String(CRLF2);
    }
    if (present.m_iCount > 0) {
        text += present.m_sText;
        if (incompatible.m_iCount + faulty.m_iCount > 0)
            text += QLatin1String(CRLF2);
    }
    if (incompatible.m_iCount > 0) {
        text += incompatible.m_sText;
        if (faulty.m_iCount > 0)
            text += QLatin1String(CRLF2);
    }
    if (faulty.m_iCount > 0)
        text += faulty.m_sText;
    HDRMessageBox box(this, QMessageBox::Information, tr("Preset Import Messagetitle"), text, QString(), tr("Ok"));
    HDRDialogSeams::Exec(box);
}

void HDRPresetsDockWidget::exportButtonClicked()
{
    // The last highlighted tile is exported; with none highlighted nothing happens.
    HDRPresetGroupBox *selected = nullptr;
    for (HDRPresetGroupBox *tile : m_vecPresetGroupBoxes)
        if (tile->IsLabelHighlighted())
            selected = tile;
    if (!selected)
        return;
    // No file is asked for that could not hold the preset.
    if (!HDRPresetGroupBox::FitsOrWarn(this, *selected->m_pPostProcessing))
        return;
    QString name = selected->m_pPostProcessing->GetDisplayNameWithCategory();
    // A preset without display name and category is offered under a fixed default name.
    if (name.isEmpty())
        name = QStringLiteral("MyPreset");
    QString filter = QStringLiteral("ini (*.ini)");
    const QString path = HDRDialogSeams::GetSaveFileName(this, tr("Preset exportieren"),
                                                         DialogFolder() + QLatin1Char('/') + name, filter, &filter);
    if (path.isEmpty())
        return;
    Count("m_iPresetsExported");
    const bool written = selected->m_pPostProcessing->ToSettings(path);
    // A write that reports success but leaves no file is also warned about.
    if (!written || !QFileInfo(path).isFile())
        HDRPresetGroupBox::WarnNotWritten(this, tr("Preset exportieren"), path);
}

// ---- new and copied presets ------------------------------------------------------------

QString HDRPresetsDockWidget::createNewPresetFilePath()
{
    // The next number follows the last listed user file; e.g. "varnelopp_vu_000041.ini" strips to
    // "000041", reads 41 and starts at 42.
    const QStringList files = UserPresetFiles();
    int number = 0;
    if (!files.isEmpty()) {
        QString rest = files.last();
        rest.remove(QStringLiteral("varnelopp_vu_"));
        rest.remove(QStringLiteral(".ini"));
        // A rest that is not a number reads as 0, so numbering then starts at 1; with no user
        // files it starts at 0.
        number = rest.toInt() + 1;
    }
    // A name outside the numbering (one that sorts last and reads as a
    // smaller number) must never hand out a file that exists.
    QString path;
    do {
        // The number is padded to six digits, so names up to 999999 sort in numeric order.
        path = UserPresetFolder() + QString::asprintf("varnelopp_vu_%06i.ini", number++);
    } while (QFileInfo::exists(path));
    return path;
}

void HDRPresetsDockWidget::copyPresetClicked(HDRPresetGroupBox *tile, QString name)
{
    // The original path, time stamp, name and category are kept to be restored after the temporary
    // write.
    CPostProcessing *preset = tile->m_pPostProcessing;
    const QString target = createNewPresetFilePath();
    const QString path = preset->m_strSettingsPath;
    const unsigned int stamp = preset->m_uiTimeStamp;
    const QString ownName = preset->m_strDisplayName;
    const QString category = preset->m_strCategory;
    const QString temp = UserPresetFolder() + QStringLiteral("temp.ini");
    // The copy is written whole, under its own name and category, so that
    // its size is known before anything is written.
    preset->SetSettingsPath(temp);
    // The copy gets the current time as its time stamp, so it differs from the source in the
    // import check.
    preset->m_uiTimeStamp = static_cast<unsigned int>(QDateTime::currentSecsSinceEpoch());
    preset->SetDisplayName(name);
    preset->SetCategory(QStringLiteral("user"));
    // The fields are restored whether or not the copy fitted, so the source tile never keeps the
    // copy's name or path.
    const bool bFits = HDRPresetGroupBox::FitsOrWarn(this, *preset);
    if (bFits)
        preset->ToSettings();
    preset->SetSettingsPath(path);
    preset->m_uiTimeStamp = stamp;
    preset->SetDisplayName(ownName);
    preset->SetCategory(category);
    if (!bFits)
        return;
    // rename does not overwrite an existing target, so a target taken in the meantime leaves the
    // copy unstored.
    if (!QFile::rename(temp, target)) {
        // Nothing may land on a file that is there already.
        QFile::remove(temp);
        PL_Log("Preset copy could not be stored: %s", qPrintable(target));
        return;
    }
    createNewPresetFromFilePath(target);
}

// ---- deleting and moving ---------------------------------------------------------------

void HDRPresetsDockWidget::deletePresetClicked(HDRPresetGroupBox *tile)
{
    const bool highlighted = tile->IsLabelHighlighted();
    const QString path = tile->m_pPostProcessing->m_strSettingsPath;
    // Success is judged by the file being gone afterwards, not by the result of remove.
    QFile::remove(path);
    if (QFileInfo::exists(path)) {
        // The file would come back at the next start: keep its tile.
        HDRMessageBox box(this, QMessageBox::Warning, tr("Voreinstellung löschen"),
                          tr("Die Voreinstellung konnte nicht gelöscht werden: %1").arg(path), QString(), tr("Ok"));
        HDRDialogSeams::Exec(box);
        return;
    }
    // The tile leaves the list before the filter buttons are re-enabled, so a category with no
    // tiles left can become disabled.
    m_vecPresetGroupBoxes.removeOne(tile);
    // The tile's own button is still delivering this request.
    tile->hide();
    // The tile is taken out of the grid now; only its destruction is deferred.
    m_pTileGrid->removeWidget(tile);
    tile->deleteLater();
    EnableFilterButtons();
    // When the checked filter of button 1 has no presets left, filter button 0 is clicked instead
    // of relaying out the now empty view.
    if (!m_aFilterButtons[1]->isEnabled() && m_aFilterButtons[1]->isChecked()) {
        m_aFilterButtons[0]->click();
        return;
    }
    ReLayout();
    // Deleting the selected preset moves the selection to the first visible one.
    if (highlighted)
        SelectFirstVisiblePreset();
}

void HDRPresetsDockWidget::movePresetUpClicked(HDRPresetGroupBox *tile)
{
    // Up is one place towards the start of the list.
    MovePreset(tile, -1);
}

void HDRPresetsDockWidget::movePresetDownClicked(HDRPresetGroupBox *tile)
{
    // Down is one place towards the end of the list.
    MovePreset(tile, 1);
}

void HDRPresetsDockWidget::MovePreset(HDRPresetGroupBox *tile, int step)
{
    // i is -1 for a tile not in the list; j outside 0..n-1 means the tile is already at that end.
    const int i = static_cast<int>(m_vecPresetGroupBoxes.lastIndexOf(tile));
    const int n = static_cast<int>(m_vecPresetGroupBoxes.size());
    const int j = i + step;
    if (i < 0 || j < 0 || j >= n)
        return;
    // The search runs from the neighbour on towards the end of that side; e.g. moving the last of
    // [user A, factory B, user C] up checks B then A and finds A, so C may pass B.
    const QString &category = tile->m_pPostProcessing->m_strCategory;
    bool sameCategory = false;
    for (int k = j; k >= 0 && k < n; k += step)
        if (m_vecPresetGroupBoxes[k]->m_pPostProcessing->m_strCategory == category)
            sameCategory = true;
    if (!sameCategory)
        return;
    // The swap partner is always the direct neighbour at j, not the tile of the same category
    // found above.
    CPostProcessing *mine = tile->m_pPostProcessing;
    CPostProcessing *other = m_vecPresetGroupBoxes[j]->m_pPostProcessing;
    // Factory and user presets never trade folders.
    if (FolderOf(mine->m_strSettingsPath) != FolderOf(other->m_strSettingsPath))
        return;
    // Both files are rewritten: neither or both.
    if (!HDRPresetGroupBox::FitsOrWarn(this, *mine) || !HDRPresetGroupBox::FitsOrWarn(this, *other))
        return;
    // Tiles and their file paths trade places together, so each file keeps the preset that belongs
    // at its position in the list.
    m_vecPresetGroupBoxes.swapItemsAt(i, j);
    const QString path = mine->m_strSettingsPath;
    mine->SetSettingsPath(other->m_strSettingsPath);
    other->SetSettingsPath(path);
    // The one now at i first.
    m_vecPresetGroupBoxes[i]->m_pPostProcessing->ToSettings();
    m_vecPresetGroupBoxes[j]->m_pPostProcessing->ToSettings();
    // The grid is rebuilt to show the new order.
    ReLayout();
}

// ---- projects --------------------------------------------------------------------------

bool HDRPresetsDockWidget::SaveProject(QSettings &settings, const QString &folder) const
{
    // The index of the last highlighted tile, or -1 when none is highlighted.
    int selected = -1;
    for (int i = 0; i < m_vecPresetGroupBoxes.size(); ++i)
        if (m_vecPresetGroupBoxes[i]->IsLabelHighlighted())
            selected = i;
    settings.setValue(QStringLiteral("PresetsDock/Selected"), selected);
    settings.setValue(QStringLiteral("PresetsDock/ScrollVerPos"), m_pTileArea->verticalScrollBar()->value());
    settings.setValue(QStringLiteral("PresetsDock/ScrollHorPos"), m_pTileArea->horizontalScrollBar()->value());
    // Filter states are stored by button index, so they only come back right with the same button
    // order.
    for (int i = 0; i < m_aFilterButtons.size(); ++i)
        settings.setValue(QStringLiteral("Filter/Button%1").arg(i), m_aFilterButtons[i]->isChecked());
    // A copy the project's reader would refuse fails the save before any copy
    // is written: the project would come back without those edits.
    bool bFits = true;
    for (HDRPresetGroupBox *tile : m_vecPresetGroupBoxes) {
        const CPostProcessing &preset = *tile->m_pPostProcessing;
        // Only tiles whose reload button is enabled are stored; the others count as size 0 and
        // pass.
        const qint64 size = tile->m_pReloadButton->isEnabled() ? preset.SettingsFileSize() : 0;
        if (size > CPostProcessing::PRESET_FILE_LIMIT) {
            HDRProgressThread::AddMessage(PROJECT_SAVE_CATEGORY,
                                          HDRPresetGroupBox::TooLargeText(preset.GetDisplayName(), size), 2);
            bFits = false;
        }
    }
    if (!bFits)
        return false;
    // Earlier copies are removed only after every size check passed, so a refused save leaves the
    // old copies in place.
    for (const QString &name : QDir(folder).entryList({QStringLiteral("varnelopp_*.ini")}, QDir::Files))
        QFile::remove(folder + QLatin1Char('/') + name);
    bool bSaved = true;
    // Each copy is written under the preset's own file name in the project folder; the path is
    // restored afterwards, also when writing fails.
    for (HDRPresetGroupBox *tile : m_vecPresetGroupBoxes) {
        if (!tile->m_pReloadButton->isEnabled())
            continue;
        CPostProcessing *preset = tile->m_pPostProcessing;
        const QString path = preset->m_strSettingsPath;
        preset->SetSettingsPath(folder + QLatin1Char('/') + FileNameOf(path));
        // A failed write marks the save as failed, but the remaining presets are still written.
        if (!preset->ToSettings(EFileLink::ReplaceName))
            bSaved = false;
        preset->SetSettingsPath(path);
    }
    return bSaved;
}

void HDRPresetsDockWidget::LoadProject(QSettings &settings, const QString &folder)
{
    // A project without this key selects the first tile; -1 from a save with no selection selects
    // none.
    const int selected = settings.value(QStringLiteral("PresetsDock/Selected"), 0).toInt();
    for (int i = 0; i < m_vecPresetGroupBoxes.size(); ++i) {
        m_vecPresetGroupBoxes[i]->m_bCurrent = (i == selected);
        m_vecPresetGroupBoxes[i]->SetLabelHighlight(false);
    }
    // The scroll positions are only kept here; they are pending until the view applies them.
    m_iPendingScrollVer = settings.value(QStringLiteral("PresetsDock/ScrollVerPos"), 0).toInt();
    m_iPendingScrollHor = settings.value(QStringLiteral("PresetsDock/ScrollHorPos"), 0).toInt();
    const QStringList copies =
        PL_ListSettingsFiles(folder, {QStringLiteral("varnelopp_v2_*.ini"), QStringLiteral("varnelopp_vu_*.ini")},
                             CPostProcessing::PRESET_FILE_LIMIT);
    // Copies whose name contains "_vu_" are matched against user presets, all others against
    // factory presets by file name.
    for (const QString &name : copies) {
        const QString copy = folder + QLatin1Char('/') + name;
        HDRPresetGroupBox *match = nullptr;
        if (name.contains(QLatin1String("_vu_"))) {
            PL_Log("%s", qPrintable(name));
            const std::unique_ptr<QSettings> stored = PL_ReadSettingsFile(copy, CPostProcessing::PRESET_FILE_LIMIT);
            if (!stored)
                continue;
            // A missing or non-numeric time stamp reads as 0.
            const unsigned int stamp = static_cast<unsigned int>(stored->value(QStringLiteral("TimeStamp")).toInt());
            // Same time stamp and file name first: user presets can share a
            // time stamp (combined ones all carry 0).
            for (HDRPresetGroupBox *tile : m_vecPresetGroupBoxes)
                if (tile->m_bUserPreset && tile->m_pPostProcessing->m_uiTimeStamp == stamp &&
                    FileNameOf(tile->m_pPostProcessing->m_strSettingsPath) == name) {
                    match = tile;
                    break;
                }
            // Only when no tile matched both, the last user tile with the same time stamp is
            // taken.
            for (HDRPresetGroupBox *tile : m_vecPresetGroupBoxes)
                if (!match && tile->m_bUserPreset && tile->m_pPostProcessing->m_uiTimeStamp == stamp)
                    match = tile;
        } else {
            for (HDRPresetGroupBox *tile : m_vecPresetGroupBoxes)
                if (!tile->m_bUserPreset && FileNameOf(tile->m_pPostProcessing->m_strSettingsPath) == name) {
                    match = tile;
                    break;
                }
        }
        // A copy without a matching tile is skipped.
        if (!match)
            continue;
        CPostProcessing *preset = match->m_pPostProcessing;
        const QString path = preset->m_strSettingsPath;
        // The settings are read from the copy, while the tile keeps pointing at its own preset
        // file.
        preset->SetSettingsPath(copy);
        preset->FromSettings();
        preset->SetSettingsPath(path);
        // Enabled reload and save buttons mark the tile as changed, which is also what SaveProject
        // checks to store it again.
        match->m_pReloadButton->setEnabled(true);
        match->m_pSaveButton->setEnabled(true);
    }
    for (int i = 0; i < m_aFilterButtons.size(); ++i)
        m_aFilterButtons[i]->setChecked(settings.value(QStringLiteral("Filter/Button%1").arg(i), false).toBool());
    EnableFilterButtons();
    // A checked but disabled button 1 falls back to button 0 as the checked filter, without a
    // click.
    if (!m_aFilterButtons[1]->isEnabled() && m_aFilterButtons[1]->isChecked()) {
        m_aFilterButtons[0]->setChecked(true);
        m_aFilterButtons[1]->setChecked(false);
    }
    // The restored filter states are applied in one step at the end.
    filterButtonClicked();
}
