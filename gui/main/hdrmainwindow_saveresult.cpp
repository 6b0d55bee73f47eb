// Main window: saving the result picture. The picture of the current view
// (the merged HDR result or the post-processing output) goes to the result
// file writer inside a progress window, after the crop window and a save
// dialog that starts in the remembered folder with the remembered format.
// An existing file, above all the opened picture itself, is replaced only
// after the user agreed. In preview mode a question decides between the
// preview size and a recalculation at full size; backing out of it saves
// nothing.
#include "gui/main/hdrmainwindow.h"

#include "engine/MP_calc.h"
#include "gui/base/hdrdialogs.h"
#include "gui/base/hdrdialogseams.h"
#include "gui/base/hdrprogresswindow.h"
#include "gui/main/hdroptionswindow.h"
#include "gui/main/hdrsavepath.h"
#include "gui/postprocessing/hdrpostprocessingdockwidget.h"
#include "gui/view/hdrcropwindow.h"
#include "gui/view/hdrimagepreview.h"
#include "model/exposure.h"
#include "model/exposureseries.h"
#include "model/options.h"
#include "model/postprocessing.h"
#include "model/resultwriter.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/settingsbound.h"
#include "platform/settingsfile.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QSettings>
#include <QToolButton>

#include <array>

namespace {

constexpr unsigned SAVE_CATEGORY = 4;
constexpr int SAVE_QUALITY = 100;
// Without "lastsaveformat.ini" the dialog offers JPEG.
constexpr int FORMAT_WITHOUT_FILE = 1;

struct SSaveFormat
{
    const char *m_pszExtension;
    const char *m_pszFilter;
};

// Index = the stored "lastSavedFormat".
constexpr std::array<SSaveFormat, 9> SAVE_FORMATS = {{
    {".tif", "TIF 8-Bit (*.tif)"},
    {".jpg", "Jpeg 8-Bit (*.jpg)"},
    {".tiff", "TIFF 16-Bit (*.tiff)"},
    {".hdr", "Radiance RGBE (*.hdr)"},
    {".exr", "Open EXR (*.exr)"},
    {".tif32", "TIFF 32-Bit (*.tif32 *.tif)"},
    {".pfm", "Portable Floatmap 32-Bit (*.pfm)"},
    {".png", "PNG 16-Bit (*.png)"},
    {".jp2", "Jpeg 16-Bit (*.jp2)"},
}};

QString LastSaveFormatPath()
{
    return PL_UserDataFolder() + QStringLiteral("/lastsaveformat.ini");
}

// The format index the path's ending names, -1 for none.
int FormatIndexOf(const QString &path)
{
    for (int i = 0; i < static_cast<int>(SAVE_FORMATS.size()); ++i)
        if (path.endsWith(QLatin1String(SAVE_FORMATS[i].m_pszExtension)))
            return i;
    return -1;
}

// The stored index; a value that is no number reads as none.
int ReadLastSaveFormat()
{
    const std::unique_ptr<QSettings> settings = PL_ReadSettingsFile(LastSaveFormatPath());
    if (!settings)
        return FORMAT_WITHOUT_FILE;
    const QVariant value = settings->value(QStringLiteral("lastSavedFormat"));
    if (!value.isValid())
        return 0;
    bool bOk = false;
    const int index = value.toInt(&bOk);
    return bOk ? index : -1;
}

QString PreselectedFilter(int index)
{
    if (index < 0 || index >= static_cast<int>(SAVE_FORMATS.size()))
        return QString();
    return QLatin1String(SAVE_FORMATS[index].m_pszFilter);
}

void WriteLastSaveFormat(int index)
{
    const std::unique_ptr<CSettingsFile> settings = PL_WriteSettingsFileWithRoom(LastSaveFormatPath());
    settings->setValue(QStringLiteral("lastSavedFormat"), index);
    if (settings->Sync() != QSettings::NoError)
        PL_Log("lastsaveformat.ini could not be written: %s", qPrintable(LastSaveFormatPath()));
}

// The first "*.ext" of a filter such as "TIFF 32-Bit (*.tif32 *.tif)".
QString FirstSuffixOf(const QString &filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*(\\.[^ )]+)"));
    const QRegularExpressionMatch match = pattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString Tr(const char *text)
{
    return QCoreApplication::translate("HDRMainWindow", text);
}

// The dialogs of some desktops add no extension: the chosen filter's first one.
QString WithFilterSuffix(const QString &path, const QString &selectedFilter)
{
    if (!QFileInfo(path).suffix().isEmpty())
        return path;
    return path + FirstSuffixOf(selectedFilter);
}

// Whether a picture of the series was loaded from file.
bool IsPictureOf(const CExposureSeries &series, const QFileInfo &file)
{
    const QString target = file.canonicalFilePath();
    // A link to nothing names no picture.
    if (target.isEmpty())
        return false;
    for (const CExposure *exposure : series.m_vecExposures)
        if (!exposure->m_strFilePath.isEmpty() && QFileInfo(exposure->m_strFilePath).canonicalFilePath() == target)
            return true;
    return false;
}

// True when the result may be written to path: nothing is there, or the
// user agreed to replace what is (a link too). A folder there is refused and
// the dialog comes back. A path no format takes is left to the writer, which
// writes nothing there and reports it.
bool MayWriteResult(QWidget *parent, const CExposureSeries &series, const QString &path)
{
    const std::optional<SResultFormat> format = CResultWriter::FormatOf(path, SAVE_QUALITY);
    if (!format)
        return true;
    if (HDRRefuseFolder(parent, format->m_strFilePath))
        return false;
    if (HDRSavePathEntry(format->m_strFilePath) == ESavePathEntry::Nothing)
        return true;
    const QFileInfo target(format->m_strFilePath);
    if (!IsPictureOf(series, target))
        return HDRMayReplaceFile(parent, target.filePath());
    const QString text =
        Tr("„%1“ ist das geöffnete Bild. Durch das Ergebnis ersetzen? Das Original geht dabei verloren.");
    HDRMessageBox box(parent, QMessageBox::Warning, Tr("Warnung"), text.arg(target.fileName()), Tr("Ja"), Tr("Nein"));
    HDRDialogSeams::Exec(box);
    return box.YesClicked();
}

// Asks for the result's file until the user picks one that may be written;
// empty when the dialog was cancelled.
QString ChooseResultPath(HDRMainWindow &window, int lastFormat, const QString &resultFolder)
{
    const QString folder =
        resultFolder.isEmpty() ? window.pathfromFolderSettings(QStringLiteral("lastDialogPath")) : resultFolder;
    QString name = window.m_pExposureSeries->GetMergedFilename(100);
    if (name.isEmpty())
        name = Tr("MyImage");
    // Without a remembered folder the name alone: the dialog then starts in
    // the folder the program was started from, not at the file system's root.
    const QString start = folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
    QString selectedFilter = PreselectedFilter(lastFormat);
    return HDRChooseSavePath(&window, Tr("Ergebnisbild speichern"), start, HDRMainWindow::ResultFilterList(),
                             &selectedFilter, WithFilterSuffix, [&window](const QString &path) {
                                 return MayWriteResult(&window, *window.m_pExposureSeries, path);
                             });
}

// What the preview question leaves the command to do.
enum class EPreviewAnswer
{
    KEEP_SIZE, // "Nein", or no question: the picture at its working size
    FULL_SIZE, // "Ja": recalculated at full size first
    BACK_OUT,  // Escape or the close box: nothing is saved
};

// The preview question. Escape and the close box back out of the command:
// a plain message box would take them for "Nein", its only "no" button,
// and write the preview-size picture.
class CPreviewQuestionBox : public HDRMessageBox
{
public:
    CPreviewQuestionBox(QWidget *parent, const QString &text)
        : HDRMessageBox(parent, QMessageBox::Question, Tr("Warnung"), text, Tr("Ja"), Tr("Nein"))
    {
        setStyleSheet(QStringLiteral("QPushButton{min-width:50px; min-height: 20px}"));
        SetYesIsStandardButton();
    }

    EPreviewAnswer Ask()
    {
        HDRDialogSeams::Exec(*this);
        if (YesClicked())
            return EPreviewAnswer::FULL_SIZE;
        return clickedButton() == NoButton() ? EPreviewAnswer::KEEP_SIZE : EPreviewAnswer::BACK_OUT;
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->matches(QKeySequence::Cancel)) {
            reject();
            return;
        }
        HDRMessageBox::keyPressEvent(event);
    }
    // The plain dialog's close rejects without pressing a button.
    void closeEvent(QCloseEvent *event) override { QDialog::closeEvent(event); }
};

// Asked only while preview mode works at a reduced size.
EPreviewAnswer AskPreviewQuestion(QWidget *parent, bool sendTo)
{
    if (!COptions::getInstance()->m_bPreviewMode || MP_UI_GetPreviewScalingFactor() >= 1.0f)
        return EPreviewAnswer::KEEP_SIZE;
    CPreviewQuestionBox box(parent, sendTo ? Tr("Preview-Modus! Neu berechnen für SendTo?")
                                           : Tr("Preview-Modus! Neu berechnen?"));
    return box.Ask();
}

} // namespace

QString HDRMainWindow::ResultFilterList()
{
    return QStringLiteral("TIF 8-Bit (*.tif);;Jpeg 8-Bit (*.jpg);;TIFF 16-Bit (*.tiff);;PNG 16-Bit (*.png)"
                          ";;Jpeg 16-Bit (*.jp2)");
}

void HDRMainWindow::saveResultImage()
{
    saveResultImage(QString(), false);
}

bool HDRMainWindow::saveResultImage(QString path, bool sendTo, const std::function<void()> &beforeWrite)
{
    if (!m_pExposureSeries)
        return false;
    const CDocumentWrite writing(*this);
    const int lastFormat = ReadLastSaveFormat();
    SCropResult crop;
    crop.Reset();
    bool bRememberFolder = false;
    if (path.isEmpty()) {
        if (m_pPostProcessingDockWidget->isVisible()) {
            m_pCropWindow->Show(crop);
            if (crop.m_bCancelled)
                return false;
        }
        const QString resultFolder = m_pOptionsWindow->GetPath(HDROptionsWindow::PATH_RESULTS);
        path = ChooseResultPath(*this, lastFormat, resultFolder);
        if (path.isEmpty())
            return false;
        bRememberFolder = resultFolder.isEmpty() && !sendTo;
    }

    // A result file is no part of the project: the recalculations at full
    // size and back leave the document as it was.
    const QScopedValueRollback<bool> keepDocument(m_bDocumentChangesIgnored, true);
    // Asked before anything is remembered: backing out leaves no trace.
    const EPreviewAnswer answer = AskPreviewQuestion(this, sendTo);
    if (answer == EPreviewAnswer::BACK_OUT)
        return false;
    if (bRememberFolder)
        pathToFolderSettings(path, QStringLiteral("lastDialogPath"), true);
    if (!sendTo) {
        const int index = FormatIndexOf(path);
        if (index >= 0)
            WriteLastSaveFormat(index);
    }
    if (beforeWrite)
        beforeWrite();
    const bool bLeftPreviewMode = answer == EPreviewAnswer::FULL_SIZE;
    if (bLeftPreviewMode)
        m_pImagePreview->PreviewModeButton()->toggle();

    HDRProgressThread progress(1, 0u);
    HDRProgressThread::OpenCategory(SAVE_CATEGORY, false);
    HDRProgressThread::AddMessage(SAVE_CATEGORY, tr("Speichern wird vorbereitet."), 0);
    HDRProgressThread::SetTitle(QCoreApplication::translate("ProgressWindowTitle", "Bild speichern"));

    // The series' working size: preview size while preview mode is on.
    const int width = m_pExposureSeries->CurrentWidth();
    const int height = m_pExposureSeries->CurrentHeight();
    const bool isHdrResult = IsHDRView();
    unsigned short *picture = nullptr;
    if (isHdrResult) {
        picture = m_pExposureSeries->CurrentBuffer();
    } else if (CPostProcessing::GetBufferSize() == QSize(width, height)) {
        // Only an output picture of the working size is the result; anything
        // else reaches the writer as no picture, which it reports.
        picture = CPostProcessing::GetBuffer();
    }

    // Counted whatever the write's outcome.
    CountUsage("m_iImagesSaved");
    const QString source = m_pExposureSeries->m_pMaster ? m_pExposureSeries->m_pMaster->m_strFilePath : QString();
    const SCropData *cropData =
        (crop.m_Data.m_bHasSelection || !crop.m_Data.m_strText.isEmpty()) ? &crop.m_Data : nullptr;
    // The crop window lays out the caption the writer burns in.
    CResultWriter::SaveImageFile(path, picture, SAVE_QUALITY, isHdrResult, width, height, source, cropData,
                                 m_pCropWindow);

    if (bLeftPreviewMode)
        m_pImagePreview->PreviewModeButton()->toggle();
    progress.Quit();
    return true;
}
