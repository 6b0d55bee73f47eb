// Main window: undo points. Each point is the whole document saved as a
// project into "temp%d" of this running copy's undo folder (the user data
// folder, or a folder of the copy's own there while another copy runs), with
// a picture of the result, a raw thumbnail and its date; the timeline dock
// shows one row per point.
#include "gui/main/hdrmainwindow.h"

#include "engine/MP_calc.h"
#include "engine/imaging/zoom.h"
#include "gui/base/hdrprogresswindow.h"
#include "gui/main/hdroptionswindow.h"
#include "gui/main/hdrtimelinedockwidget.h"
#include "gui/main/hdrundopointcopy.h"
#include "gui/postprocessing/hdrpresetsdockwidget.h"
#include "model/exposureseries.h"
#include "model/project.h"
#include "model/resultwriter.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/settingsbound.h"
#include "platform/undofolder.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>

namespace {

constexpr int UNDO_JPEG_QUALITY = 98;
constexpr int THUMBNAIL_WIDTH = HDRTimelineDockWidget::THUMBNAIL_WIDTH;
constexpr int THUMBNAIL_HEIGHT = HDRTimelineDockWidget::THUMBNAIL_HEIGHT;
constexpr unsigned CLEANUP_CATEGORY = HDRTimelineDockWidget::CLEANUP_CATEGORY;
// The undo-count icon shows up to ten points, then a ten-plus mark.
constexpr int UNDO_ICON_STEPS = 10;
// Largest numbers of points by the options' list index; the last is "beliebig".
constexpr int UNDO_MAXIMA[] = {1, 5, 10, 20, HDRMainWindow::MAX_LISTED_UNDO_POINTS, 0x7FFFFFF};
const char *const UNDO_PROJECT = "undo.varneloProject";
const char *const UNDO_DATA_FOLDER = "undo.varnelodata";

using Buffer = std::unique_ptr<uint16_t[]>;

Buffer TryAllocate(size_t pixels)
{
    return Buffer(new (std::nothrow) uint16_t[pixels * 3]);
}

// The view background as RGB16: each 16-bit channel is the 8-bit one x 256.
void FillWithBackground(uint16_t *rgb, size_t pixels)
{
    const int colour = MP_UI_GetBackgroundColor();
    const uint16_t channels[3] = {static_cast<uint16_t>(((colour >> 16) & 0xFF) * 256),
                                  static_cast<uint16_t>(((colour >> 8) & 0xFF) * 256),
                                  static_cast<uint16_t>((colour & 0xFF) * 256)};
    for (size_t i = 0; i < pixels; ++i)
        for (int c = 0; c < 3; ++c)
            rgb[i * 3 + c] = channels[c];
}

QString DateTimeText()
{
    return QDate::currentDate().toString() + QStringLiteral(" - ") + QTime::currentTime().toString();
}

QString UndoIconName(int level)
{
    if (level < 0)
        return QStringLiteral("UndoLaden");
    if (level >= UNDO_ICON_STEPS)
        return QStringLiteral("UndoLaden10p");
    return QString::asprintf("UndoLaden%02d", level + 1);
}

// Only the undo folders: "temp" and decimal digits, nothing else.
bool IsUndoFolderName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("\\Atemp[0-9]+\\z"));
    return pattern.match(name).hasMatch();
}

QString CleanupTitle()
{
    return QCoreApplication::translate("ProgressWindowTitle", "Undo-Daten bereinigen");
}

// Reads a stored thumbnail; a missing or short file leaves the background.
void ReadThumbnail(const QString &path, uint16_t *thumbnail)
{
    FillWithBackground(thumbnail, size_t(THUMBNAIL_WIDTH) * THUMBNAIL_HEIGHT);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray data = file.read(HDRTimelineDockWidget::THUMBNAIL_BYTES);
    if (data.size() == HDRTimelineDockWidget::THUMBNAIL_BYTES)
        std::memcpy(thumbnail, data.constData(), static_cast<size_t>(data.size()));
}

} // namespace

QRect HDRMainWindow::UndoPictureRect(int width, int height, int canvasWidth, int canvasHeight)
{
    // Shrunk in small single-precision steps, never enlarged.
    float w = static_cast<float>(width);
    float h = static_cast<float>(height);
    while (w > static_cast<float>(canvasWidth) || h > static_cast<float>(canvasHeight)) {
        w *= 0.9999f;
        h *= 0.9999f;
    }
    const int sw = static_cast<int>(std::floor(w + 0.5f));
    const int sh = static_cast<int>(std::floor(h + 0.5f));
    return QRect((canvasWidth - sw) / 2, (canvasHeight - sh) / 2, sw, sh);
}

// ---- this copy's undo folder --------------------------------------------------------------

namespace {

// The window that holds this process's claim; the folders are the process's.
HDRMainWindow *s_pUndoFolderOwner = nullptr;

} // namespace

void HDRMainWindow::ClaimUndoFolder()
{
    m_pUndoFolderClaim = std::make_unique<CUndoFolderClaim>(PL_UserDataFolder());
    s_pUndoFolderOwner = this;
    if (m_pUndoFolderClaim->IsOwnFolder())
        PL_Log("Another copy of the program runs: undo points in %s", qPrintable(m_pUndoFolderClaim->Folder()));
}

void HDRMainWindow::ReleaseUndoFolder()
{
    if (s_pUndoFolderOwner == this)
        s_pUndoFolderOwner = nullptr;
    m_pUndoFolderClaim.reset();
}

QString HDRMainWindow::HeldUndoFolder()
{
    // A home folder changed after the claim (tests do) is claimed anew.
    if (m_pUndoFolderClaim->UserFolder() != QDir::cleanPath(PL_UserDataFolder()))
        ClaimUndoFolder();
    return m_pUndoFolderClaim->Folder();
}

bool HDRMainWindow::EnsureUndoFolder()
{
    if (!HeldUndoFolder().isEmpty())
        return true;
    // A copy that could not claim a place at its start tries again; it
    // never puts its points into another copy's.
    if (!m_pUndoFolderClaim->Claim())
        return false;
    PL_Log("Undo points in %s", qPrintable(m_pUndoFolderClaim->Folder()));
    return true;
}

QString HDRMainWindow::UndoFolder()
{
    // Without a window no copy holds a place here: the timeline dock on its own.
    if (!s_pUndoFolderOwner)
        return PL_UserDataFolder();
    return s_pUndoFolderOwner->HeldUndoFolder();
}

QString HDRMainWindow::UndoFolderPath(int level)
{
    const QString folder = UndoFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/temp%1").arg(level);
}

QString HDRMainWindow::UndoProjectPath(int level)
{
    const QString folder = UndoFolderPath(level);
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + QLatin1String(UNDO_PROJECT);
}

void HDRMainWindow::GetTimeLineImageSize(int *width, int *height)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->geometry().width() : 0;
    *width = screenWidth / 3;
    *height = *width * 3 / 4;
}

void HDRMainWindow::setUndoLevel(int level)
{
    m_iUndoLevel = level < 0 ? -1 : level;
    if (!getUndoAct)
        return;
    getUndoAct->setEnabled(m_iUndoLevel >= 0);
    getUndoAct->setIcon(QIcon::fromTheme(UndoIconName(m_iUndoLevel)));
}

// ---- the commands -----------------------------------------------------------------------

void HDRMainWindow::setUndo()
{
    const CDocumentWrite writing(*this);
    SaveUndo();
    AutoDeleteTimeline();
}

void HDRMainWindow::getUndo()
{
    if (m_iUndoLevel < 0)
        return;
    const CDocumentWrite writing(*this);
    m_pTimelineDock->m_bRestore = true;
    RestoreTimeline(m_iUndoLevel);
    // A point whose files are gone cannot come back either: its row goes too.
    m_pTimelineDock->DeleteItem(m_iUndoLevel);
}

void HDRMainWindow::clearUndo()
{
    // Only this copy's points: another running copy's folder stays, and a
    // copy that holds no place has none.
    const QString held = UndoFolder();
    const QString folder = held + QLatin1Char('/');
    const QStringList entries = held.isEmpty() ? QStringList()
                                               : QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                                                                        QDir::Unsorted);
    HDRProgressThread progress(1, 0);
    HDRProgressThread::OpenCategory(CLEANUP_CATEGORY, false);
    HDRProgressThread::SetTitle(CleanupTitle());
    const int count = static_cast<int>(entries.size());
    for (int i = 0; i < count; ++i) {
        if (IsUndoFolderName(entries[i])) {
            const QString path = folder + entries[i];
            removeDir(path);
            PL_Log("removeDir: %s", qPrintable(path));
        }
        HDRProgressThread::AddMessage(CLEANUP_CATEGORY, static_cast<float>(i + 1) / static_cast<float>(count));
    }
    progress.Quit();
    m_pTimelineDock->Reset();
}

void HDRMainWindow::AutoDeleteTimeline()
{
    const int maximum = UndoMaximum();
    const double minimumGB = UndoMinimumFreeGB();
    const int amount = m_pTimelineDock->GetAutoDeleteAmount(maximum, minimumGB);
    if (amount < 1)
        return;
    HDRProgressThread progress(1, 0);
    HDRProgressThread::OpenCategory(CLEANUP_CATEGORY, false);
    HDRProgressThread::SetTitle(CleanupTitle());
    m_pTimelineDock->AutoDeleteCheck(maximum, minimumGB, amount);
    progress.Quit();
}

// ---- saving a point ---------------------------------------------------------------------

bool HDRMainWindow::SaveUndoProject(int level)
{
    const QString folder = UndoFolderPath(level);
    // A folder left by an earlier document holds nothing of this one.
    removeDir(folder);
    // The project save writes beside its file, so the folder must exist.
    QDir().mkpath(folder);
    const int compression = MP_UI_GetBufferCompressionMode();
    const int multithreading = MP_UI_GetUseMultithreadingMode();
    MP_UI_SetBufferCompressionMode(1);
    MP_UI_SetUseMultithreadingMode(1);
    // Written under the point's own name: the user's document keeps its
    // project, its title and its unsaved mark all along.
    const bool bWritten = WriteProjectFiles(UndoProjectPath(level));
    MP_UI_SetBufferCompressionMode(compression);
    MP_UI_SetUseMultithreadingMode(multithreading);
    // The project save has reported its own failure.
    return bWritten && QFileInfo(UndoProjectPath(level)).isFile() &&
           QFileInfo(folder + QLatin1Char('/') + UNDO_DATA_FOLDER).isDir();
}

void HDRMainWindow::SaveUndo()
{
    const CDocumentWrite writing(*this);
    // A copy without a place of its own claims one now; where it still
    // cannot, no point is set, as when a point cannot be written.
    if (!EnsureUndoFolder()) {
        ReportFileNotWritten(m_pUndoFolderClaim->RefusedPath());
        return;
    }
    const int timelineMode = MP_UI_GetSaveTimeLineMode();
    MP_UI_SetSaveTimeLineMode(0);
    const int previousLevel = m_iUndoLevel;
    const int previousCounter = m_iChangeCounter;

    setUndoLevel(m_iUndoLevel + 1);
    const int level = m_iUndoLevel;
    m_iChangeCounter = 2;
    const bool saved = SaveUndoProject(level);
    if (saved) {
        WriteUndoPictures(level);
        CountUsage("m_iUndoSaved");
    } else {
        // A full disk or a read-only folder: no point, the document as it was.
        removeDir(UndoFolderPath(level));
        setUndoLevel(previousLevel);
        m_iChangeCounter = previousCounter;
    }
    getUndoAct->setEnabled(m_iUndoLevel >= 0);
    MP_UI_SetSaveTimeLineMode(timelineMode);
}

void HDRMainWindow::WriteUndoPictures(int level)
{
    int width = 0;
    int height = 0;
    unsigned short *picture = GetActualResultBuffer(&width, &height);
    if (!picture || width < 1 || height < 1)
        return;
    int canvasWidth = 0;
    int canvasHeight = 0;
    GetTimeLineImageSize(&canvasWidth, &canvasHeight);
    if (canvasWidth < 1 || canvasHeight < 1)
        return;
    const QRect place = UndoPictureRect(width, height, canvasWidth, canvasHeight);
    const Buffer fitted = TryAllocate(size_t(place.width()) * place.height());
    const Buffer canvas = TryAllocate(size_t(canvasWidth) * canvasHeight);
    const Buffer thumbnail = TryAllocate(size_t(THUMBNAIL_WIDTH) * THUMBNAIL_HEIGHT);
    if (!fitted || !canvas || !thumbnail)
        return;

    MP_MT_zoomPreviewPicture(picture, fitted.get(), place.width(), place.height(), place.width(), width, height, 0,
                             0, width, height);
    FillWithBackground(canvas.get(), size_t(canvasWidth) * canvasHeight);
    for (int y = 0; y < place.height(); ++y)
        std::memcpy(canvas.get() + (size_t(place.y() + y) * canvasWidth + place.x()) * 3,
                    fitted.get() + size_t(y) * place.width() * 3, size_t(place.width()) * 3 * sizeof(uint16_t));

    const QString folder = UndoFolderPath(level) + QLatin1Char('/');
    CResultWriter::SaveImageFile(folder + QStringLiteral("undo.jpg"), canvas.get(), UNDO_JPEG_QUALITY, false,
                                 canvasWidth, canvasHeight, QString(), nullptr);

    MP_MT_zoomPreviewPicture(canvas.get(), thumbnail.get(), THUMBNAIL_WIDTH, THUMBNAIL_HEIGHT, THUMBNAIL_WIDTH,
                             canvasWidth, canvasHeight, 0, 0, canvasWidth, canvasHeight);
    QFile file(folder + QStringLiteral("undo.dat"));
    // A thumbnail that cannot be stored is left out; the row has it in memory.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char *>(thumbnail.get()), HDRTimelineDockWidget::THUMBNAIL_BYTES);
    file.close();

    // One reading of the clock, so the row and the stored point show the
    // same time. The date is written first: the row measures the whole folder.
    const QString when = DateTimeText();
    PL_WriteSettingsFileWithRoom(folder + QStringLiteral("datetime.ini"), IProject::SETTINGS_FILE_LIMIT)
        ->setValue(QStringLiteral("datetime"), when);
    m_pTimelineDock->AddItem(thumbnail.get(), THUMBNAIL_WIDTH, THUMBNAIL_HEIGHT, level, when, true);
}

SUndoPointBounds HDRMainWindow::UndoPointBounds() const
{
    int timelineWidth = 0;
    int timelineHeight = 0;
    GetTimeLineImageSize(&timelineWidth, &timelineHeight);
    SUndoPointBounds bounds;
    if (m_pExposureSeries) {
        bounds.m_iPicturePixels = qint64(std::max(m_pExposureSeries->m_iWidth, 0)) *
                                  std::max(m_pExposureSeries->m_iHeight, 0);
        bounds.m_iPictures = m_pExposureSeries->GetCount();
    }
    bounds.m_iUndoPicturePixels = std::max(bounds.m_iPicturePixels, qint64(timelineWidth) * timelineHeight);
    bounds.m_iPresetCopies = static_cast<int>(m_pPresetsDockWidget->m_vecPresetGroupBoxes.size());
    return bounds;
}

int HDRMainWindow::UndoMaximum() const
{
    const int index = m_pOptionsWindow->m_pUndoMaxAmount->currentIndex();
    const int last = static_cast<int>(std::size(UNDO_MAXIMA)) - 1;
    return UNDO_MAXIMA[index < 0 || index > last ? last : index];
}

double HDRMainWindow::UndoMinimumFreeGB() const
{
    return m_pOptionsWindow->m_pUndoSafetyMem->value();
}

// ---- restoring a point ------------------------------------------------------------------

bool HDRMainWindow::RestoreTimeline(int level)
{
    // The document is replaced in steps that look unchanged to a close.
    const CDocumentWrite restoring(*this);
    const QString project = UndoProjectPath(level);
    // The point may be gone (removed by hand, or by another program): then
    // the document stays as it is.
    if (!QFileInfo(project).isFile() || !QFileInfo(ProjectDataFolder(project)).isDir()) {
        QMessageBox::warning(this, tr("Warnung"), tr("Projektdateien unvollständig."), QMessageBox::Ok);
        m_pTimelineDock->m_bRestore = false;
        return false;
    }
    const bool saveEnabled = saveProjectAct->isEnabled();
    const QString projectPath = m_sProjectPath;
    const int askForSave = MP_UI_GetAskForSaveProjectMode();
    const int compression = MP_UI_GetBufferCompressionMode();
    MP_UI_SetAskForSaveProjectMode(0);
    MP_UI_SetBufferCompressionMode(1);
    const int undoLevel = m_iUndoLevel;
    const int timelineLevel = m_pTimelineDock->m_iCurrentLevel;

    newProject();
    openProject(project);

    // Written back directly: the icon stays as the new project left it.
    m_pTimelineDock->m_iCurrentLevel = timelineLevel;
    m_iUndoLevel = undoLevel;
    MP_UI_SetBufferCompressionMode(compression);
    MP_UI_SetAskForSaveProjectMode(askForSave);
    getUndoAct->setEnabled(true);
    saveProjectAct->setEnabled(saveEnabled);
    CountUsage("m_iUndoLoaded");
    m_sProjectPath = projectPath;
    updateWindowTitle();
    m_pTimelineDock->SetTitle();
    return true;
}

// ---- a stored timeline ------------------------------------------------------------------

void HDRMainWindow::RebuildTimeline(int level, unsigned progressCategory)
{
    m_pTimelineDock->Reset();
    m_pTimelineDock->BeginRebuild();
    const Buffer thumbnail = TryAllocate(size_t(THUMBNAIL_WIDTH) * THUMBNAIL_HEIGHT);
    int shownPercent = -1;
    for (int i = 0; thumbnail && i <= level; ++i) {
        // The checked copies, not the project's folders: only regular files are read.
        const QString folder = UndoFolderPath(i) + QLatin1Char('/');
        ReadThumbnail(folder + QStringLiteral("undo.dat"), thumbnail.get());
        const std::unique_ptr<QSettings> date = IProject::OpenSettingsFile(folder + QStringLiteral("datetime.ini"));
        const QString title = date ? date->value("datetime").toString() : QString();
        m_pTimelineDock->AddItem(thumbnail.get(), THUMBNAIL_WIDTH, THUMBNAIL_HEIGHT, i, title, false);
        // Each report runs the pending events and repaints the progress
        // window; once a percent is enough for its bar.
        const float done = static_cast<float>(i + 1) / static_cast<float>(level + 1) * 0.2f + 0.8f;
        const int percent = static_cast<int>(done * 100.0f);
        if (percent != shownPercent) {
            shownPercent = percent;
            HDRProgressThread::AddMessage(progressCategory, done);
        }
    }
    m_pTimelineDock->EndRebuild();
}
