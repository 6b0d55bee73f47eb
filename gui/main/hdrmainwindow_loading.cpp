// Main window: the road from picture files to the shown document. Every way
// in closes the current document first, checks the files, builds the series
// with the HDR operator dock's operator and ends in postLoad.
#include "gui/main/hdrmainwindow.h"

#include "engine/MP_calc.h"
#include "gui/base/hdrinfodockwidget.h"
#include "gui/base/hdrprogresswindow.h"
#include "gui/main/hdrexifdockwidget.h"
#include "gui/main/hdrhistogramdockwidget.h"
#include "gui/main/hdroperatordockwidget.h"
#include "gui/main/hdroptionswindow.h"
#include "gui/postprocessing/hdrpostprocessingdockwidget.h"
#include "gui/postprocessing/hdrpresetsdockwidget.h"
#include "gui/view/hdrcomparedockwidget.h"
#include "gui/view/hdrexposuredockwidget.h"
#include "gui/view/hdrimagepreview.h"
#include "gui/windows/hdrbatchwindow.h"
#include "gui/windows/hdrrawdevelopmentwindow.h"
#include "model/exposureseries.h"
#include "model/imageloader.h"
#include "model/importsettings.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QToolBar>

namespace {

// The check pass's window shows only when checking takes this long.
constexpr unsigned CHECK_PROGRESS_DELAY_MS = 1000;
// Categories of a load before the optional import stages.
constexpr int LOAD_BASE_CATEGORIES = 3;

// The import stages that add a progress category.
int ImportStages(const IImportSettings &settings)
{
    int stages = 0;
    // Alignment counts as one stage however many of its boxes are checked. Example: alignment with
    // shift and micro details plus de-ghosting returns 2.
    if (settings.IsGroupChecked(EImportGroup::Alignment) &&
        (settings.IsBoxChecked(EImportBox::AlignShift) || settings.IsBoxChecked(EImportBox::AlignMotionShearRotation) ||
         settings.IsBoxChecked(EImportBox::AlignMicroDetails)))
        ++stages;
    if (settings.IsGroupChecked(EImportGroup::OptimizeExposure))
        ++stages;
    if (settings.IsGroupChecked(EImportGroup::DeGhosting))
        ++stages;
    return stages;
}

} // namespace

int HDRMainWindow::ImportStageCount()
{
    return ImportStages(IImportSettings::Current());
}

QString HDRMainWindow::BuildImageFilter()
{
    // Because "Alle Dateien" comes first, the file dialogs select it by default.
    return tr("Alle Dateien") + QStringLiteral(" (*.*)") + QStringLiteral(";;JPEG (*.jpeg *.jpg *.jp2 *.jif)") +
           QStringLiteral(";;TIFF (*.tif *.tiff *.tif32)") + QStringLiteral(";;BMP (*.bmp)") +
           QStringLiteral(";;PNG (*.png)") + QStringLiteral(";;PSD (*.psd)") + QStringLiteral(";;PCX (*.pcx)") +
           QStringLiteral(";;TARGA (*.tga)") + QStringLiteral(";;Open EXR (*.exr)") +
           QStringLiteral(";;Radiance RGBE (*.hdr)") + QStringLiteral(";;Portable Floatmap (*.pfm)") +
           QStringLiteral(";;Canon RAW (*.cr2 *.crw)") + QStringLiteral(";;Fuji RAW (*.raf)") +
           QStringLiteral(";;Hasselblad RAW (*.fff *.3fr)") + QStringLiteral(";;Leica RAW (*.dng)") +
           QStringLiteral(";;Kodak RAW (*.kdc *.dcr)") + QStringLiteral(";;Minolta RAW (*.mrw)") +
           QStringLiteral(";;Nikon RAW (*.nef *.nrw *.nrf)") + QStringLiteral(";;Olympus RAW (*.orf)") +
           QStringLiteral(";;Panasonic RAW (*.rw2 *.raw *.rwl)") + QStringLiteral(";;Pentax RAW (*.pef)") +
           QStringLiteral(";;Samsung RAW (*.srw)") + QStringLiteral(";;Sony RAW (*.sr2 *.srf *.arw)") +
           QStringLiteral(";;Photo CD (*.pcd)") + QStringLiteral(";;Portable Pixmap (*.ppm)") +
           QStringLiteral(";;others (*.koa *.iff *.lbm *.pict *.pct *.pic *.sgi)");
}

// ---- folder memory -------------------------------------------------------------

QString HDRMainWindow::DialogStartFolder(int kind) const
{
    // The last dialog folder is the base. A fixed path set in the options for this kind overrides
    // it, and the Pictures folder is the fallback when both are empty.
    QString folder = pathfromFolderSettings(QStringLiteral("lastDialogPath"));
    const QString fixed = m_pOptionsWindow->GetPath(static_cast<HDROptionsWindow::EPaths>(kind));
    if (!fixed.isEmpty())
        folder = fixed;
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return folder;
}

void HDRMainWindow::RememberDialogFolder(const QString &file, int kind)
{
    // A file's folder is remembered only when no fixed path is set, since a fixed path would
    // override it anyway.
    if (m_pOptionsWindow->GetPath(static_cast<HDROptionsWindow::EPaths>(kind)).isEmpty())
        pathToFolderSettings(file, QStringLiteral("lastDialogPath"), true);
}

// ---- the loading road ----------------------------------------------------------------

void HDRMainWindow::loadImage(QString path)
{
    // When a document is open and newProject returns false, the current document stays and nothing
    // is loaded.
    if (m_pExposureSeries && !newProject())
        return;
    if (path.isEmpty()) {
        path = QFileDialog::getOpenFileName(this, tr("varnelo Einzelbild laden"),
                                            DialogStartFolder(HDROptionsWindow::PATH_SINGLE), m_sImageFilter);
        if (path.isEmpty())
            return;
        RememberDialogFolder(path, HDROptionsWindow::PATH_SINGLE);
    }
    CountUsage("m_iSingleImagesLoaded");
    // A single picture goes the same way as a series, as a list of one.
    loadExposureLatitude(QStringList{path});
}

void HDRMainWindow::loadExposureLatitude(QStringList paths)
{
    if (m_pExposureSeries && !newProject())
        return;
    if (paths.isEmpty()) {
        paths = QFileDialog::getOpenFileNames(this, tr("Bildsequenz laden"),
                                              DialogStartFolder(HDROptionsWindow::PATH_SERIES), m_sImageFilter);
        if (!paths.isEmpty()) {
            RememberDialogFolder(paths.first(), HDROptionsWindow::PATH_SERIES);
            // Usage is counted only for files chosen in the dialog, not for paths passed in by the
            // caller.
            const int count = static_cast<int>(paths.size());
            CountUsage("m_iExposureSeriesLoaded");
            CountUsage("m_iExposureSeriesImagesLoaded", count);
            CountUsage("m_iSeriesHighestImageAmount", count);
        }
        if (paths.isEmpty())
            return;
    }

    // The check pass reads each file in full and the load below takes that
    // read: a file opened here starts the decoder once.
    const CCheckedOpenings checkedOpenings;
    // Each readable file becomes one record that keeps the list's order.
    QVector<SExposure> records;
    {
        // Check pass: only files that are readable pictures go on, in list order.
        HDRProgressThread progress(1, CHECK_PROGRESS_DELAY_MS);
        {
            CImageLoader loader;
            for (const QString &path : paths)
                loader.Enqueue(path, false);
            loader.Load();
            // The loop is bounded by both sizes, and only entries equal to CHECK_MARKER become
            // records.
            for (qsizetype i = 0; i < paths.size() && i < loader.m_vecBitmaps.size(); ++i)
                if (loader.m_vecBitmaps[i] == CImageLoader::CHECK_MARKER)
                    records.append(SExposure{paths[i], nullptr, -1.0f});
        }
        // After an error this waits for "continue".
        progress.Quit();
    }
    // When no file is readable nothing is built, although the previous document was already closed
    // above.
    if (!records.isEmpty())
        loadExposureLatitudeVecSExp(records);
}

void HDRMainWindow::loadExposureLatitudeVecSExp(QVector<SExposure> &records)
{
    // This creates the series if none exists and copies the current operator settings into it.
    prepareExposureSeries();
    {
        // A delay of 0 shows the progress window at once; LOAD_BASE_CATEGORIES plus the checked
        // import stages sets the number of categories.
        HDRProgressThread progress(static_cast<unsigned>(LOAD_BASE_CATEGORIES + ImportStageCount()), 0);
        m_pExposureSeries->RememberState();
        m_pExposureSeries->AddSeries(records);
        progress.Quit();
    }
    // When AddSeries added nothing, the series is deleted and the pointer nulled, so the rest of
    // the window treats this as no document.
    if (m_pExposureSeries->m_vecExposures.isEmpty()) {
        delete m_pExposureSeries;
        m_pExposureSeries = nullptr;
        return;
    }
    // The motif chosen in the loading parameters, 0 for none.
    HandleStatisticValue(QStringLiteral("m_iRawDevMotiv%1").arg(m_pRAWDevelopmentWindow->getImageTypeIndex()), 1);
    postLoad(false, false, true);
}

void HDRMainWindow::prepareExposureSeries()
{
    if (!m_pExposureSeries) {
        // The RAW development dialog runs only when the series is first created, and only when the
        // engine's mode is 1 and its show-again box is checked.
        if (MP_UI_GetRawDevOnLoadMode() == 1 && m_pRAWDevelopmentWindow->m_pShowAgain->isChecked())
            rawDevelopment();
        m_pExposureSeries = new CExposureSeries();
    }
    // These are copied on every call, which is how ApplyOperatorChange hands operator edits to the
    // series.
    m_pExposureSeries->m_strHDRKernelName = m_pHDROperatorDock->GetKernelName();
    m_pHDROperatorDock->GetParameterValues(&m_pExposureSeries->m_fHDRParameters[0][0]);
}

void HDRMainWindow::postLoad(bool fromProject, bool showPostProcessing, bool)
{
    // A fresh load always opens in post-processing; a project opens there only when
    // showPostProcessing asks for it.
    const bool postProcessingView = !fromProject || showPostProcessing;
    MP_UI_SetDisplayGammaHDRMode(0);
    updateExposureDisplay(false, true, false);
    m_pExifDock->UpdateExif(m_pExposureSeries->m_pMaster);
    m_pExposureSeriesDock->setVisible(!postProcessingView);
    m_pHDROperatorDock->setVisible(!postProcessingView);
    m_pExifDock->setVisible(showExifAct->isChecked());
    m_pHistogramDock->setVisible(showHistogramAct->isChecked());
    m_pPresetsDockWidget->setVisible(postProcessingView);
    m_pPostProcessingDockWidget->setVisible(postProcessingView);
    m_pCurrentPostProcessing = nullptr;
    m_pImagePreview->show();
    toolBarImage->show();
    // The preview button appears only when the preview is scaled below full size.
    m_pImagePreview->SetPreviewButtonVisible(MP_UI_GetPreviewScalingFactor() < 1.0f);
    // When the state check returns true, the refresh button is disabled, so a fresh document has
    // no pending change.
    if (m_pExposureSeries->HasStateChanged(true))
        m_pImagePreview->SetRefreshButtonEnabled(false);
    m_pExposureSeriesDock->ScrollToCenter();
    m_pInfoDockWidget->EnableFixedSize(true);
    m_pInfoDockWidget->setVisible(showInfoAct->isChecked());
    showInfoAct->setEnabled(true);
    m_pInfoDockWidgetStart->hide();
    for (QAction *action : {saveProjectAsAct, frameColorAct, setUndoAct, timelineWindowAct})
        action->setEnabled(true);
    setupToolBar(true);
    // postProcessing takes over the dock update in that view; otherwise the HDR docks are
    // refreshed directly.
    if (postProcessingView)
        postProcessing();
    else
        updateDockWidgets(DW_HDR);
    m_pCompareDock->setVisible(compareWindowAct->isChecked());
}

// ---- the batch window's two ways in -----------------------------------------------------

void HDRMainWindow::exposureSeriesBrowse()
{
    if (m_pExposureSeries && !newProject())
        return;
    CountUsage("m_iImageBrowserOpened");
    RunBatchWindow(IMAGE_DATA_BROWSER);
}

void HDRMainWindow::batchProcessing()
{
    if (m_pExposureSeries && !newProject())
        return;
    // Batch processing first runs the RAW development dialog, which the browser does not.
    rawDevelopment();
    CountUsage("m_iBatchProcessingOpened");
    RunBatchWindow(BATCH_PROCESSING);
}

void HDRMainWindow::RunBatchWindow(int mode)
{
    m_pBatchWindow->setWindowMode(mode);
    m_pBatchWindow->exec();
    // The engine buffer is cleared after the modal window closes and before any load starts.
    MP_ClearBuffer();
    QVector<SExposure> records = m_pBatchWindow->TakeSeriesToOpen();
    // Complete records from the batch window take precedence over a plain file list, which instead
    // goes through the check pass.
    if (!records.isEmpty()) {
        loadExposureLatitudeVecSExp(records);
        return;
    }
    const QList<QString> files = m_pBatchWindow->TakeFilesToOpen();
    if (!files.isEmpty()) {
        loadExposureLatitude(files);
        return;
    }
    // When nothing was chosen, saving the project is disabled and the window is reset with
    // newProject.
    saveProjectAct->setEnabled(false);
    newProject();
}
