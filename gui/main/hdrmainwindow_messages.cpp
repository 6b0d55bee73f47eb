// Main window: paths that arrive from outside, as a start or hand-over
// message or dropped on the window, opened as a project or loaded as
// pictures.
#include "gui/main/hdrmainwindow.h"

#include "engine/MP_calc.h"
#include "gui/base/hdrdialogs.h"
#include "gui/windows/hdrbatchwindow.h"
#include "gui/windows/hdrrawdevelopmentwindow.h"
#include "platform/log.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

namespace {

const char *const RAW_DEVELOPMENT_MARKER = "-rawdevelopment ";
const char *const PROJECT_SUFFIX = ".varneloProject";
// Milliseconds before a dropped folder opens the image-data browser.
constexpr int DROPPED_FOLDER_DELAY_MS = 10;

// The picture extensions of a message; the order decides which is tried first.
const char *const MESSAGE_EXTENSIONS[] = {
    ".ppm", ".pfm", ".jpg", ".jpe", ".jpeg", ".jif", ".tiff", ".tif", ".tif32", ".bmp", ".png", ".psd",
    ".pcx", ".tga", ".exr", ".hdr", ".cr2",  ".crw", ".raf",  ".fff", ".3fr",   ".dng", ".kdc", ".dcr",
    ".mrw", ".nef", ".nrw", ".nrf", ".orf",  ".rw2", ".raw",  ".rwl", ".pef",   ".srw", ".sr2", ".srf",
    ".arw", ".pcd", ".koa", ".iff", ".lbm",  ".pict", ".pct", ".pic", ".sgi"};

// The loading-parameter groups and the RAW-development-on-load mode of one
// message: kept aside when the message arrives and put back however the
// handler returns.
class CMessageLoadBracket
{
public:
    explicit CMessageLoadBracket(HDRRAWDevelopmentWindow *window)
        : m_pWindow(window)
        , m_iRawDevOnLoad(MP_UI_GetRawDevOnLoadMode())
    {
        m_pWindow->rememberGroupboxStates();
    }
    ~CMessageLoadBracket()
    {
        if (m_bGroupsOff)
            m_pWindow->recoverGroupboxStates();
        MP_UI_SetRawDevOnLoadMode(m_iRawDevOnLoad);
    }
    CMessageLoadBracket(const CMessageLoadBracket &) = delete;
    CMessageLoadBracket &operator=(const CMessageLoadBracket &) = delete;

    // Loads without the window and without any of its groups.
    void SwitchGroupsOff()
    {
        MP_UI_SetRawDevOnLoadMode(0);
        m_pWindow->disableAllGroupboxStates();
        m_bGroupsOff = true;
    }
    // Loads with the groups as the user left them, the window as its box says.
    void KeepGroups() { MP_UI_SetRawDevOnLoadMode(1); }
    // The groups back as the user left them before several pictures load.
    void RecoverGroups() { m_pWindow->recoverGroupboxStates(); }

private:
    HDRRAWDevelopmentWindow *m_pWindow;
    const int m_iRawDevOnLoad;
    bool m_bGroupsOff = false;
};

void LogWith(const char *prefix, const QString &text)
{
    PL_LogLine((QLatin1String(prefix) + text).toStdString());
}

// Lower case one UTF-16 unit at a time, so that positions match the original.
QString LowerPerUnit(const QString &text)
{
    QString lower = text;
    for (QChar &unit : lower)
        unit = unit.toLower();
    return lower;
}

} // namespace

void HDRMainWindow::receiveMessage(QString message)
{
    LogWith("Message received: ", message);
    InterpretReceivedMessage(message);
}

void HDRMainWindow::InterpretReceivedMessage(QString message)
{
    const int askForSave = MP_UI_GetAskForSaveProjectMode();
    MP_UI_SetAskForSaveProjectMode(0);
    if (!message.isEmpty()) {
        const int suppressSynthetics = MP_UI_GetSuppressAutoSyntheticsMode();
        MP_UI_SetSuppressAutoSyntheticsMode(1);
        CMessageLoadBracket bracket(m_pRAWDevelopmentWindow);
        if (message.contains(QLatin1String(RAW_DEVELOPMENT_MARKER))) {
            bracket.KeepGroups();
            message.remove(QLatin1String(RAW_DEVELOPMENT_MARKER));
        } else {
            bracket.SwitchGroupsOff();
        }

        if (message.endsWith(QLatin1String(PROJECT_SUFFIX))) {
            MP_UI_SetAskForSaveProjectMode(1);
            message.replace(QLatin1Char('\\'), QLatin1Char('/'));
            LogWith("OpenProject: ", message);
            pushToFront();
            openProject(message);
            message.clear();
        }

        LogWith("Command Line Load:", message);
        QString lower = LowerPerUnit(message);
        LogWith("Command Line Lower:", lower);
        for (const char *extension : MESSAGE_EXTENSIONS) {
            // A loaded message is done: its lower-case copy must not load again.
            if (message.isEmpty())
                break;
            const QLatin1String e(extension);
            const qsizetype occurrences = lower.count(e);
            if (lower.endsWith(e) && occurrences == 1) {
                message.replace(QLatin1Char('\\'), QLatin1Char('/'));
                pushToFront();
                loadImage(message);
                message.clear();
                if (e == QLatin1String(".ppm") || e == QLatin1String(".pfm"))
                    CountUsage("m_iImagesFromPlugin");
            } else if (occurrences > 1) {
                message.replace(QLatin1Char('\\'), QLatin1Char('/'));
                bracket.RecoverGroups();
                QStringList paths;
                for (qsizetype k = 0; k < occurrences; ++k) {
                    const qsizetype p = lower.indexOf(e);
                    paths.append(message.left(p + e.size()));
                    // A negative count keeps the whole text.
                    const qsizetype rest = message.size() - p - e.size() - 1;
                    message = message.right(rest);
                    lower = lower.right(rest);
                }
                pushToFront();
                loadExposureLatitude(paths);
                message.clear();
            }
        }
        MP_UI_SetSuppressAutoSyntheticsMode(suppressSynthetics);
    }
    MP_UI_SetAskForSaveProjectMode(askForSave);
}

void HDRMainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void HDRMainWindow::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty())
        return;
    // A link from a web page or a remote share is nothing to open.
    if (urls.size() == 1 && (!urls.first().isLocalFile() || urls.first().toLocalFile().isEmpty()))
        return;
    event->acceptProposedAction();
    pushToFront();
    if (urls.size() > 1) {
        HDRMessageBox box(this, QMessageBox::Warning, tr("Warnung"), tr("Bitte nur eine Datei einladen."), QString(),
                          tr("Ok"));
        box.exec();
        return;
    }
    const QString path = urls.first().toLocalFile();
    if (path.endsWith(QLatin1String(PROJECT_SUFFIX))) {
        CountUsage("m_iDragDropLoadProject");
        openProject(path);
    } else if (QFileInfo(path).isDir()) {
        CountUsage("m_iDragDropLoadFolder");
        m_pBatchWindow->setDragDropFolder(path);
        QTimer::singleShot(DROPPED_FOLDER_DELAY_MS, this, &HDRMainWindow::exposureSeriesBrowse);
    } else {
        CountUsage("m_iDragDropLoadImage");
        loadImage(path);
    }
}
