// Main window: the project file with its data folder, and the commands that
// start, open and save a document. The file's own keys are written here;
// every other key comes from the project participants.
#include "gui/main/hdrmainwindow.h"

#include "engine/MP_calc.h"
#include "gui/base/hdrdialogs.h"
#include "gui/base/hdrdialogseams.h"
#include "gui/base/hdrinfodockwidget.h"
#include "gui/base/hdrprogresswindow.h"
#include "gui/base/hdrstylesheet.h"
#include "gui/main/hdrexifdockwidget.h"
#include "gui/main/hdroperatordockwidget.h"
#include "gui/main/hdroptionswindow.h"
#include "gui/main/hdrsavepath.h"
#include "gui/main/hdrtimelinedockwidget.h"
#include "gui/main/hdrundopointcopy.h"
#include "gui/postprocessing/hdrpostprocessingdockwidget.h"
#include "gui/postprocessing/hdrpresetsdockwidget.h"
#include "gui/view/hdrcomparedockwidget.h"
#include "gui/view/hdrcropwindow.h"
#include "gui/view/hdrexposuredockwidget.h"
#include "gui/view/hdrimagepreview.h"
#include "gui/view/hdrstencilpainter.h"
#include "gui/windows/hdrpanoramaview.h"
#include "gui/windows/hdrsequenceplayer.h"
#include "model/exposureseries.h"
#include "model/options.h"
#include "model/project.h"
#include "model/projectsave.h"
#include "platform/log.h"
#include "platform/settingsbound.h"
#include "platform/sysinfo.h"
#include "platform/undofolder.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

#include <algorithm>
#include <memory>

namespace {

constexpr int PROJECT_VERSION = 200;
// Data files of a project without the key were written with these flags.
constexpr int SAVE_MODE_OLD_PROJECTS = 3;
constexpr unsigned SAVE_CATEGORY = 9;
constexpr unsigned UNDO_RECOVERY_CATEGORY = 16;
const char *const PROJECT_SUFFIX = ".varneloProject";
const char *const DATA_SUFFIX = ".varnelodata";

const char *const ASK_STYLE =
    "QLabel { color: #STYLE_TEXTCOLOR; } QMessageBox { background-color: #STYLE_BACKGROUND; } QPushButton { "
    "min-width:85px; min-height: 20px;  background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
    "#STYLE_BACKGROUND+3, stop: 1 #STYLE_BACKGROUND+2); border: 1px solid qlineargradient(x1: 0, y1: 0, x2: 0, y2: "
    "1, stop: 0 #STYLE_BORDERCOLOR+1, stop: 1 #STYLE_BORDERCOLOR+3); border-radius: STYLE_BORDERRADIUS-1; color: "
    "#STYLE_TEXTCOLOR+1; } QPushButton:hover { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 "
    "#STYLE_MAINCOLOR-2, stop: 1 #STYLE_MAINCOLOR-2); border-radius: STYLE_BORDERRADIUS-1; border: 1px solid "
    "#STYLE_MAINCOLOR+3; }";

QString FileName(const QString &projectPath)
{
    return projectPath.mid(projectPath.lastIndexOf(QLatin1Char('/')) + 1);
}

QString UndoFolderName(int level)
{
    return QStringLiteral("temp%1").arg(level);
}

// The number of undo folders temp0, temp1, ... that follow each other in
// folder, counted up to limit; a link in their place is no undo folder of
// this project.
int ConsecutiveUndoFolders(const QString &folder, int limit)
{
    int count = 0;
    for (; count < limit; ++count) {
        const QFileInfo info(folder + QLatin1Char('/') + UndoFolderName(count));
        if (!info.isDir() || info.isSymLink())
            break;
    }
    return count;
}

// One undo folder copied over another, as the log tells; true when every
// file was copied.
bool ReplaceUndoFolder(const QString &source, const CUndoPointCopy &copy, const QString &destination)
{
    PL_Log("copyDir: %s -> %s", qPrintable(source), qPrintable(destination));
    HDRMainWindow::removeDir(destination);
    return copy.Copy(destination);
}

constexpr double BYTES_PER_GB = 1073741824.0;
// A file system's allocation unit when it cannot be asked.
constexpr qint64 USUAL_DISK_BLOCK_BYTES = 4096;

QString TimelineFile(const QString &dataFolder)
{
    return dataFolder + QStringLiteral("/timeline.ini");
}

// A data folder without "timeline.ini" or with one that can be read.
bool TimelineReadable(const QString &dataFolder)
{
    const QString timeline = TimelineFile(dataFolder);
    return !QFileInfo::exists(timeline) || IProject::OpenSettingsFile(timeline);
}

void ReportFileError(const QString &what)
{
    HDRProgressThread::AddMessage(SAVE_CATEGORY,
                                  QCoreApplication::translate("HDRMainWindow", "Dateifehler:") + QLatin1Char(' ') +
                                      what + QLatin1Char(' ') +
                                      QCoreApplication::translate("HDRMainWindow", "konnte nicht erstellt werden"),
                                  2);
}

} // namespace

QString HDRMainWindow::ProjectBaseName(const QString &projectPath)
{
    const QString name = FileName(projectPath);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString HDRMainWindow::ProjectFolder(const QString &projectPath)
{
    const qsizetype slash = projectPath.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : projectPath.left(slash);
}

QString HDRMainWindow::ProjectDataFolder(const QString &projectPath)
{
    return ProjectFolder(projectPath) + QLatin1Char('/') + ProjectBaseName(projectPath) + QLatin1String(DATA_SUFFIX);
}

// ---- the project file -----------------------------------------------------------------

bool HDRMainWindow::saveProjectFile()
{
    if (!WriteProjectFiles(m_sProjectPath))
        return false;
    saveProjectAct->setEnabled(false);
    updateWindowTitle();
    return true;
}

bool HDRMainWindow::WriteProjectFiles(const QString &projectPath)
{
    const CDocumentWrite writing(*this);
    SaveMode = SAVE_MODE_DEFAULT;
    HDRProgressThread progress(1, 0);
    HDRProgressThread::OpenCategory(SAVE_CATEGORY, false);
    // Everything goes under temporary names first; the old project file and
    // data folder are replaced together, and only when all was written.
    CProjectSave save(projectPath, ProjectDataFolder(projectPath));
    // A project file made read-only is not replaced.
    const QFileInfo existing(projectPath);
    if ((existing.exists() && !existing.isWritable()) || !save.Begin()) {
        ReportFileError(projectPath);
        return false;
    }
    if (!WriteProject(save.ProjectFile(), save.Folder()) || !save.Commit()) {
        ReportFileError(projectPath);
        return false;
    }
    HDRProgressThread::AddMessage(SAVE_CATEGORY, 1.0f);
    return true;
}

void HDRMainWindow::ReportFileNotWritten(const QString &path)
{
    HDRProgressThread progress(1, 0);
    HDRProgressThread::OpenCategory(SAVE_CATEGORY, false);
    ReportFileError(path);
}

bool HDRMainWindow::WriteProject(const QString &projectFile, const QString &dataFolder)
{
    // Inside the staging folder a link at the name is replaced, never followed.
    CSettingsFileWriter file(projectFile, IProject::SETTINGS_FILE_LIMIT, EFileLink::ReplaceName);
    QSettings &settings = file.Settings();
    settings.setValue(QStringLiteral("Version"), PROJECT_VERSION);
    settings.setValue(QStringLiteral("PostProcessing"), !m_pExposureSeriesDock->isVisible());
    settings.setValue(QStringLiteral("SaveMode"), SaveMode);
    bool bWritten = IProject::Save(settings, dataFolder);
    if (MP_UI_GetSaveTimeLineMode())
        bWritten = SaveProjectUndoPoints(dataFolder) && bWritten;
    // A project file its reader would refuse is no save: the project would not
    // open again. Its keys are few, but a picture path read from a project
    // can be of any length.
    const qint64 size = PL_SettingsFileBound(settings);
    if (size > IProject::SETTINGS_FILE_LIMIT) {
        const QLocale locale = COptions::InterfaceLocale();
        HDRProgressThread::AddMessage(
            SAVE_CATEGORY,
            tr("Die Projektdatei hätte %1 Bytes, eine Projektdatei darf höchstens %2 Bytes (%3) haben.")
                .arg(locale.toString(size), locale.toString(IProject::SETTINGS_FILE_LIMIT),
                     locale.formattedDataSize(IProject::SETTINGS_FILE_LIMIT, 0)),
            2);
        bWritten = false;
    }
    return bWritten && file.Commit();
}

bool HDRMainWindow::SaveProjectUndoPoints(const QString &dataFolder)
{
    bool bCopied = true;
    const SUndoPointBounds bounds = UndoPointBounds();
    for (int i = 0; i <= m_iUndoLevel; ++i) {
        const QString source = UndoFolderPath(i);
        const QString destination = dataFolder + QLatin1Char('/') + UndoFolderName(i);
        if (!ReplaceUndoFolder(source, CUndoPointCopy(source, bounds), destination))
            bCopied = false;
        HDRProgressThread::AddMessage(
            SAVE_CATEGORY, static_cast<float>(i + 1) / static_cast<float>(m_iUndoLevel + 1) * 0.25f + 0.75f);
    }
    for (int j = m_iUndoLevel + 1; j < MAX_PROJECT_UNDO_POINTS; ++j) {
        const QString stale = dataFolder + QLatin1Char('/') + UndoFolderName(j);
        if (!QFileInfo::exists(stale))
            break;
        PL_Log("removeDir: %s", qPrintable(stale));
        removeDir(stale);
    }
    const QString timelineFile = TimelineFile(dataFolder);
    CSettingsFileWriter timeline(timelineFile, IProject::SETTINGS_FILE_LIMIT, EFileLink::ReplaceName);
    PL_MakeSettingsRoom(timeline.Settings(), timelineFile, IProject::SETTINGS_FILE_LIMIT);
    timeline.Settings().setValue(QStringLiteral("undolevel"), m_iUndoLevel);
    return timeline.Commit() && bCopied;
}

void HDRMainWindow::openProjectFile()
{
    const QString dataFolder = ProjectDataFolder(m_sProjectPath);
    // A save the program was killed in is finished or taken back first.
    CProjectSave::Recover(m_sProjectPath, dataFolder);
    // A pipe or a huge file in place of an INI file is a damaged project too,
    // and a data folder that is a link holds another folder's files.
    const QFileInfo data(dataFolder);
    const std::unique_ptr<QSettings> project =
        data.isDir() && !data.isSymLink() ? IProject::OpenSettingsFile(m_sProjectPath) : nullptr;
    if (!project || !TimelineReadable(dataFolder)) {
        QMessageBox::warning(this, tr("Warnung"), tr("Projektdateien unvollständig."), QMessageBox::Ok);
        m_sProjectPath.clear();
        updateWindowTitle();
        return;
    }
    QSettings &settings = *project;
    SaveMode = settings.value(QStringLiteral("SaveMode"), SAVE_MODE_OLD_PROJECTS).toInt();
    PL_Log("Loading with Mode: %d", SaveMode);
    if (settings.value(QStringLiteral("Version"), 0).toInt() != PROJECT_VERSION) {
        HDRMessageBox box(this, QMessageBox::Warning, tr("Warnung"), tr("Projektdateien sind nicht kompatibel."),
                          QString(), tr("Ok"));
        box.exec();
        m_sProjectPath.clear();
        return;
    }

    m_pExposureSeries = new CExposureSeries();
    {
        HDRProgressThread progress(1, 0);
        IProject::Load(settings, dataFolder);
        progress.Quit();
    }
    // The operator dock has just read its keys.
    prepareExposureSeries();
    if (m_pExposureSeries->GetCount() == 0) {
        newProject();
        return;
    }
    {
        HDRProgressThread progress(1, static_cast<unsigned>(getProgressThreadDelay()));
        m_pExposureSeries->HasStateChanged(true);
        m_pExposureSeries->HDR(false, true);
        progress.Quit();
    }
    postLoad(true, settings.value(QStringLiteral("PostProcessing")).toBool(), false);
    saveProjectAct->setEnabled(false);
    RestoreProjectUndoPoints(dataFolder);
    updateWindowTitle();
}

void HDRMainWindow::RestoreProjectUndoPoints(const QString &dataFolder)
{
    const std::unique_ptr<QSettings> timeline = IProject::OpenSettingsFile(TimelineFile(dataFolder));
    if (!timeline)
        return;
    // The points come back only into a place of this copy's own.
    if (!EnsureUndoFolder()) {
        PL_Log("Undo recovery: no place of this copy's own, left out the undo points of %s", qPrintable(dataFolder));
        ReportFileNotWritten(m_pUndoFolderClaim->RefusedPath());
        return;
    }
    // Only the undo folders that exist can come back, whatever the file says,
    // and no more than a project save writes.
    const int stored = timeline->value(QStringLiteral("undolevel"), 0).toInt();
    const int folders = ConsecutiveUndoFolders(dataFolder, MAX_PROJECT_UNDO_POINTS + 1);
    if (folders > MAX_PROJECT_UNDO_POINTS && stored >= MAX_PROJECT_UNDO_POINTS)
        PL_Log("Undo recovery: left out the undo points from %s on",
               qPrintable(dataFolder + QLatin1Char('/') + UndoFolderName(MAX_PROJECT_UNDO_POINTS)));
    const int count = std::max(0, std::min({stored + 1, folders, MAX_PROJECT_UNDO_POINTS}));
    // A finite limit of the options keeps the newest points, as the
    // timeline's clean-up would; so does the most an open brings back.
    const int maximum = UndoMaximum();
    const int oldest = std::max(0, count - std::min(maximum, MAX_RESTORED_UNDO_POINTS));
    if (oldest > 0 && maximum <= MAX_RESTORED_UNDO_POINTS)
        PL_Log("Undo recovery: the options keep %d undo points, left out %s to %s", count - oldest,
               qPrintable(dataFolder + QLatin1Char('/') + UndoFolderName(0)),
               qPrintable(dataFolder + QLatin1Char('/') + UndoFolderName(oldest - 1)));
    const int beyondBound = maximum > MAX_RESTORED_UNDO_POINTS ? oldest : 0;
    const std::vector<CUndoPointCopy> copies = ChooseUndoPointsThatFit(dataFolder, oldest, count);
    RestoreUndoPointCopies(dataFolder, copies, count - static_cast<int>(copies.size()));
    // The copies kept the minimal free space the clean-up checks, so it finds
    // nothing to delete; what it deletes all the same (the disk filled
    // meanwhile) stayed out for want of space too, and the message says so.
    AutoDeleteTimeline();
    const int first = count - (m_iUndoLevel + 1);
    if (first > oldest || beyondBound > 0)
        ReportUndoPointsLeftOut(dataFolder, beyondBound, oldest, first);
}

void HDRMainWindow::RestoreUndoPointCopies(const QString &dataFolder, const std::vector<CUndoPointCopy> &copies,
                                           int first)
{
    const int level = static_cast<int>(copies.size()) - 1;
    setUndoLevel(level);
    // Its window goes when this function returns: it stays on top while it
    // lives and would cover a message shown after it.
    HDRProgressThread progress(1, 0);
    HDRProgressThread::OpenCategory(UNDO_RECOVERY_CATEGORY, false);
    HDRProgressThread::SetTitle(tr("Undo recovery"));
    HDRProgressThread::AddMessage(UNDO_RECOVERY_CATEGORY, 0.0f);
    // Renumbered from 0, as the timeline's clean-up leaves its points.
    for (int i = 0; i <= level; ++i) {
        ReplaceUndoFolder(dataFolder + QLatin1Char('/') + UndoFolderName(first + i), copies[size_t(i)],
                          UndoFolderPath(i));
        HDRProgressThread::AddMessage(UNDO_RECOVERY_CATEGORY,
                                      static_cast<float>(i + 1) / static_cast<float>(level + 1) * 0.8f);
    }
    RebuildTimeline(level, UNDO_RECOVERY_CATEGORY);
    HDRProgressThread::AddMessage(UNDO_RECOVERY_CATEGORY, 1.0f);
    progress.Quit();
}

void HDRMainWindow::ReportUndoPointsLeftOut(const QString &dataFolder, int beyondBound, int oldest, int first)
{
    QStringList lines;
    if (beyondBound > 0) {
        PL_Log("Undo recovery: an open brings back at most %d undo points, left out %s to %s",
               MAX_RESTORED_UNDO_POINTS, qPrintable(dataFolder + QLatin1Char('/') + UndoFolderName(0)),
               qPrintable(dataFolder + QLatin1Char('/') + UndoFolderName(beyondBound - 1)));
        lines << tr("Die Zeitleiste lädt höchstens %1 Undopunkte eines Projekts. Nicht geladene ältere Undopunkte: %2")
                     .arg(MAX_RESTORED_UNDO_POINTS)
                     .arg(beyondBound);
    }
    if (first > oldest) {
        PL_Log("Undo recovery: too little free disk space, left out %s to %s",
               qPrintable(dataFolder + QLatin1Char('/') + UndoFolderName(oldest)),
               qPrintable(dataFolder + QLatin1Char('/') + UndoFolderName(first - 1)));
        lines << tr("Zu wenig freier Speicherplatz. Nicht geladene Undopunkte des Projekts: %1").arg(first - oldest);
    }
    QMessageBox box(QMessageBox::Warning, tr("Warnung"), lines.join(QLatin1Char('\n')), QMessageBox::Ok, this);
    HDRDialogSeams::Exec(box);
}

std::vector<CUndoPointCopy> HDRMainWindow::ChooseUndoPointsThatFit(const QString &dataFolder, int oldest, int count)
{
    // From the newest back, as long as the disk keeps the options' minimal
    // free space beside them. Counted in the disk blocks the copies take:
    // a tiny file takes a whole block, and so does a folder.
    const double freeBytes = HDRTimelineDockWidget::FreeSpaceGB() * BYTES_PER_GB;
    const double minimumBytes = UndoMinimumFreeGB() * BYTES_PER_GB;
    const qint64 block = static_cast<qint64>(PL_DiskBlockBytes(QFile::encodeName(m_sUserFolder).constData()));
    const qint64 blockBytes = block > 0 ? block : USUAL_DISK_BLOCK_BYTES;
    const SUndoPointBounds bounds = UndoPointBounds();
    std::vector<CUndoPointCopy> copies;
    double bytes = 0.0;
    for (int i = count - 1; i >= oldest; --i) {
        CUndoPointCopy copy(dataFolder + QLatin1Char('/') + UndoFolderName(i), bounds);
        bytes += static_cast<double>(copy.Bytes(blockBytes));
        // An unknown free space (negative) sets no bound.
        if (freeBytes >= 0.0 && freeBytes - bytes < minimumBytes)
            break;
        copies.push_back(std::move(copy));
    }
    std::reverse(copies.begin(), copies.end());
    return copies;
}

// ---- the project commands -----------------------------------------------------------------

bool HDRMainWindow::newProject()
{
    if (showFullscreenAct->isChecked())
        showFullscreenAct->trigger();
    if (!m_pExposureSeries)
        return true;
    MP_UI_SetDisplayGammaHDRMode(0);
    if (IsDocumentChanged() && askToSaveProject(true) == -1)
        return false;

    ClearAllSelectedExposureDockStates();
    m_pSelectedExposure = nullptr;
    delete m_pExposureSeries;
    m_pExposureSeries = nullptr;
    editExposureLatitude();
    updateExposureDisplay(false, true, false);
    hideAllSubWindows();
    MP_ClearBuffer();

    COptions::getInstance()->init();
    m_pImagePreview->SetInitialButtonState();
    frameColorAct->setEnabled(false);
    m_pPresetsDockWidget->ResetAllPresets();
    m_pPresetsDockWidget->ClearAllPreviews();
    m_pPostProcessingDockWidget->ResetAllFilterButtons();
    m_pHDROperatorDock->ResetPreset();
    m_pHDROperatorDock->ResetAllValues();
    m_pHDROperatorDock->ResetDepthmap();
    m_pHDROperatorDock->SetDepthmapGroupboxVisible(false);
    m_pExposureSeriesDock->ResetPresetToIndex(HDRExposureDockWidget::DEFAULT_PRESET);
    m_pExifDock->ShowDefaultCategories();
    m_pPanoramaView->resetClicked();
    m_pCropWindow->Reset();
    m_pCompareDock->Reset();
    m_pStencilPainter->Clear();
    m_pSequencePlayer->Clear();
    m_pTimelineDock->Reset();

    saveProjectAct->setEnabled(false);
    saveProjectAsAct->setEnabled(false);
    m_sProjectPath.clear();
    setUndoLevel(-1);
    m_iChangeCounter = 0;
    for (QAction *action : {setUndoAct, getUndoAct, timelineWindowAct})
        action->setEnabled(false);

    setupToolBar(false);
    updateDockWidgets(DW_START);
    m_pInfoDockWidget->EnableFixedSize(false);
    m_pInfoDockWidget->hide();
    m_pInfoDockWidget->UpdateText(m_sStartText);
    showInfoAct->setEnabled(false);
    m_pInfoDockWidgetStart->UpdateText(m_sStartText);
    m_pInfoDockWidgetStart->show();
    updateWindowTitle();
    return true;
}

void HDRMainWindow::openProject(QString path)
{
    if (m_pExposureSeries && !newProject())
        return;
    if (path.isEmpty()) {
        path = QFileDialog::getOpenFileName(this, tr("Projekt laden"),
                                            DialogStartFolder(HDROptionsWindow::PATH_PROJECTS), m_sProjectFilter);
        if (!path.isEmpty())
            RememberDialogFolder(path, HDROptionsWindow::PATH_PROJECTS);
        CountUsage("m_iProjectsLoaded");
        if (path.isEmpty())
            return;
    }
    m_sProjectPath = path;
    openProjectFile();
}

bool HDRMainWindow::saveProject()
{
    if (m_sProjectPath.isEmpty())
        return saveProjectAs();
    return saveProjectFile();
}

bool HDRMainWindow::saveProjectAs()
{
    if (!m_pExposureSeries)
        return true;
    QString name = m_pExposureSeries->GetMergedFilename(100);
    if (name.isEmpty())
        name = tr("MyProject");
    // The ending belongs to the name before anything is replaced: the
    // program asks about an existing project itself.
    const QString path = HDRChooseSavePath(
        this, tr("Projekt speichern"), DialogStartFolder(HDROptionsWindow::PATH_PROJECTS) + QLatin1Char('/') + name,
        m_sProjectFilter, nullptr, [](const QString &chosen, const QString &) { return ProjectPathFromDialog(chosen); },
        [this](const QString &project) { return HDRMayReplaceFile(this, project); });
    if (path.isEmpty())
        return true;
    RememberDialogFolder(path, HDROptionsWindow::PATH_PROJECTS);
    const QString previous = m_sProjectPath;
    m_sProjectPath = path;
    CountUsage("m_iProjectsSaved");
    if (saveProjectFile())
        return true;
    // Nothing was saved there: the document stays with the project it had.
    m_sProjectPath = previous;
    updateWindowTitle();
    return false;
}

QString HDRMainWindow::ProjectPathFromDialog(const QString &path)
{
    // Case-sensitive: ".VARNELOPROJECT" gets the extension once more.
    return path.endsWith(QLatin1String(PROJECT_SUFFIX)) ? path : path + QLatin1String(PROJECT_SUFFIX);
}

void HDRMainWindow::SetProjectPathFromDialog(const QString &path)
{
    m_sProjectPath = ProjectPathFromDialog(path);
}

int HDRMainWindow::askToSaveProject(bool withCancel)
{
    int answer = 0;
    if (withCancel) {
        QMessageBox box;
        box.setIcon(QMessageBox::Question);
        box.setText(tr("Warnung"));
        box.setInformativeText(tr("Projekt nicht gespeichert. Speichern?"));
        QPushButton *yes = box.addButton(tr("Ja"), QMessageBox::ActionRole);
        box.addButton(tr("Nein"), QMessageBox::ActionRole);
        QPushButton *cancel = box.addButton(tr("Abbrechen"), QMessageBox::ActionRole);
        // Escape keeps the document, as "Abbrechen" does; unset it would answer "Nein".
        box.setEscapeButton(cancel);
        box.setStyleSheet(CStyleSheetEngine::Global().ReplaceStyleSheetCodes(QString::fromLatin1(ASK_STYLE)));
        HDRDialogSeams::Exec(box);
        if (box.clickedButton() == yes)
            answer = 1;
        else if (box.clickedButton() == cancel)
            answer = -1;
    } else {
        HDRMessageBox box(this, QMessageBox::Question, tr("Warnung"), tr("Projekt nicht gespeichert. Speichern?"),
                          tr("Ja"), tr("Nein"));
        box.setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
        HDRDialogSeams::Exec(box);
        answer = box.YesClicked() ? 1 : 0;
    }
    // "Ja" lets the document go only once it is saved: a save that failed (a
    // full disk) or a project dialog that was cancelled keeps it, as
    // "Abbrechen" does.
    if (answer == 1 && (!saveProject() || saveProjectAct->isEnabled()))
        answer = -1;
    return answer;
}

// ---- folder trees ---------------------------------------------------------------------------

bool HDRMainWindow::copyDir(const QString &source, const QString &destination, bool overwrite)
{
    const QDir from(source);
    if (!from.exists())
        return false;
    QDir().mkpath(destination);
    bool ok = true;
    const QStringList folders = from.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString &name : folders) {
        const QString target = destination + QLatin1Char('/') + name;
        // A link is not a folder of this tree: its target stays outside.
        if (QFileInfo(source + QLatin1Char('/') + name).isSymLink())
            continue;
        QDir().mkpath(target);
        if (!copyDir(source + QLatin1Char('/') + name, target, overwrite))
            ok = false;
    }
    const QStringList files = from.entryList(QDir::Files | QDir::Hidden, QDir::Unsorted);
    for (const QString &name : files) {
        const QString target = destination + QLatin1Char('/') + name;
        if (overwrite && QFileInfo::exists(target))
            QFile::remove(target);
        if (!QFile::copy(source + QLatin1Char('/') + name, target))
            ok = false;
    }
    return ok;
}

bool HDRMainWindow::removeDir(const QString &path)
{
    // No name is no folder (an empty path would name the working folder).
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // A link goes as the link alone, never what it points to.
    if (info.isSymLink())
        return QFile::remove(path);
    const QDir dir(path);
    if (!dir.exists())
        return true;
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::DirsFirst);
    for (const QFileInfo &entry : entries) {
        const bool removed = entry.isDir() && !entry.isSymLink() ? removeDir(entry.absoluteFilePath())
                                                                  : QFile::remove(entry.absoluteFilePath());
        if (!removed)
            return false;
    }
    return QDir().rmdir(path);
}
