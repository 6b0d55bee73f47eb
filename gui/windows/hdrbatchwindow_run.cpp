// The folder scan with its load threads, the preview pass and the batch run
// of the batch window. Every handler here runs in the GUI thread; the
// threads only decode files, post preview requests or run the model's batch
// run. Thread objects of an ended scan, pass or run are deleted later, from
// the event loop, so that a signal they posted before they ended still finds
// them and is told apart from the signals of their successors.

#include "gui/windows/hdrbatchwindow.h"

#include "gui/base/hdrprogresswindow.h"
#include "gui/postprocessing/hdrpresetsdockwidget.h"
#include "gui/windows/hdrbatchexposurewidget.h"
#include "gui/windows/hdrbatchloadthread.h"
#include "gui/windows/hdrbatchpreviewsthread.h"
#include "gui/windows/hdrbatchprocessthread.h"

#include "model/batchrun.h"
#include "model/batchscan.h"
#include "model/exposure.h"

#include "engine/imaging/stats.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QLineEdit>
#include <QMutexLocker>
#include <QProgressBar>
#include <QPushButton>

#include <memory>

namespace {

constexpr unsigned int BATCH_CATEGORY = CBatchRun::PROGRESS_CATEGORY;
// The batch takes no picture narrower or lower than this.
constexpr unsigned int MINIMUM_PICTURE_SIDE = 500;
// Not QThread::IdlePriority: on Linux that is SCHED_IDLE, which the decoder
// process inherits, and the scan then stands still while any other program
// keeps the processor busy.
constexpr QThread::Priority LOW_PRIORITY = QThread::LowestPriority;

// The window's series as the run sees them: which take part and their names
// are taken when the run starts (the progress window keeps them unchanged);
// the results are computed by the widgets in the worker thread.
class CWindowRunSeries : public IBatchRunSeries
{
public:
    explicit CWindowRunSeries(const QVarLengthArray<HDRBatchExposureWidget *, 256> &widgets)
    {
        for (HDRBatchExposureWidget *widget : widgets) {
            m_Widgets.append(widget);
            // A widget of the image-data browser is not checkable.
            m_Checked.append(widget && widget->isCheckable() && widget->isChecked());
            m_Titles.append(widget ? widget->title() : QString());
        }
    }

    int SeriesCount() const override { return static_cast<int>(m_Widgets.size()); }
    bool IsChecked(int index) const override { return m_Checked[index]; }
    QString Title(int index) const override { return m_Titles[index]; }
    uint16_t *CalculateResult(int index, int &width, int &height, QString &masterPath) override
    {
        HDRBatchExposureWidget *widget = m_Widgets[index];
        uint16_t *result = widget->CalculateResult();
        const CExposureSeries *series = widget->m_pExposureSeries;
        if (!result || !series)
            return nullptr;
        width = series->m_iWidth;
        height = series->m_iHeight;
        const CExposure *master = series->m_pMaster ? series->m_pMaster : series->m_vecExposures.value(0);
        masterPath = master ? master->m_strFilePath : QString();
        return result;
    }
    void SeriesHandled(int) override {}

private:
    QVector<HDRBatchExposureWidget *> m_Widgets;
    QVector<bool> m_Checked;
    QStringList m_Titles;
};

} // namespace

// ---- Folder scan ---------------------------------------------------------------

bool HDRBatchWindow::caseInsensitiveLessThan(const QString &a, const QString &b)
{
    return CBatchScan::caseInsensitiveLessThan(a, b);
}

int HDRBatchWindow::MatchMode() const
{
    bool ok = false;
    const int mode = m_pMatchModeCombo->currentData().toInt(&ok);
    return ok && mode >= 0 && mode <= 9 ? mode : SINGLE_PICTURE_GROUPING;
}

void HDRBatchWindow::startImageLoading()
{
    stopImageLoading();
    // An empty folder lists nothing; a relative or vanished one is not listed.
    if (!m_sSourceFolder.isEmpty() && !CBatchScan::IsUsableFolder(m_sSourceFolder)) {
        m_pStatusLabel->setText(tr("Bitte gültigen Quell & Zielordner wählen..."));
        return;
    }
    m_pStatusLabel->setText(tr("Der Quellordner wird nach Dateien durchsucht."));
    // Listing a large folder tree blocks the GUI thread: the text first.
    repaint();
    const QString folder = m_sSourceFolder;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The window may have ended (a timer closed it) or taken another folder
    // meanwhile: this scan is then no longer wanted.
    if (m_sSourceFolder != folder || !m_vLoadThreads.isEmpty())
        return;
    ClearLeftOutFiles();
    const bool recursive = m_pRecursiveCheck->isChecked();
    const QStringList files = CBatchScan::Scan(m_sSourceFolder, recursive);
    for (const QString &unusable : CBatchScan::UnusableNames(m_sSourceFolder, recursive))
        AddLeftOutFile(tr("Datei mit unlesbarem Namen ausgelassen: %1"), unusable);
    if (files.isEmpty()) {
        m_pStatusLabel->setText(WithLeftOutCount(tr("Der Quellordner enthält keine Bilddateien.")));
        return;
    }
    for (const QString &file : files) {
        auto *thread = new HDRBatchLoadThread(file);
        thread->setParent(this);
        connect(thread, &QThread::finished, this, &HDRBatchWindow::loadThreadFinished);
        m_vLoadThreads.append(thread);
    }
    m_pStatusLabel->setText(tr("Order wird nach Bildmaterial durchsucht..."));
    m_bLoading = startLoadThreads();
    if (m_bLoading) {
        m_pProgressBar->setValue(0);
        m_pProgressBar->setEnabled(true);
    }
}

bool HDRBatchWindow::startLoadThreads()
{
    QMutexLocker lock(&m_Mutex);
    const int wave = CBatchScan::WaveSize(MatchMode());
    int started = 0;
    for (QThread *thread : std::as_const(m_vLoadThreads)) {
        if (started >= wave)
            break;
        if (thread->isRunning() || thread->isFinished())
            continue;
        thread->start(LOW_PRIORITY);
        ++started;
    }
    m_iRunningLoadThreads += started;
    return started > 0;
}

void HDRBatchWindow::loadThreadFinished()
{
    QMutexLocker lock(&m_Mutex);
    // Signals of a stopped scan are ignored.
    if (!m_bLoading)
        return;
    // Compared by address only: the sender may be a thread of an ended scan.
    const qsizetype index = m_vLoadThreads.indexOf(static_cast<QThread *>(sender()));
    if (index < 0) {
        if (m_iRunningLoadThreads == 0)
            ContinueLoading();
        return;
    }
    auto *thread = static_cast<HDRBatchLoadThread *>(m_vLoadThreads[index]);
    thread->WaitForEnd();
    GroupPicture(thread);
    for (qsizetype i = m_aSeriesWidgets.size() - 1; i >= 0; --i) {
        if (m_aSeriesWidgets[i] && m_aSeriesWidgets[i]->m_pExposureSeries)
            m_aSeriesWidgets[i]->m_pExposureSeries->RemoveFullSizeBuffer();
    }
    thread->ReleaseBitmap();
    ++m_uiFinishedLoadThreads;
    const double share = 0.8 * m_uiFinishedLoadThreads / m_vLoadThreads.size();
    m_pProgressBar->setValue(static_cast<int>(m_pProgressBar->maximum() * share));
    --m_iRunningLoadThreads;
    if (m_iRunningLoadThreads > 0)
        return;
    ContinueLoading();
}

void HDRBatchWindow::ContinueLoading()
{
    if (startLoadThreads())
        return;
    if (MatchMode() == 0)
        refreshBatchExposures();
    m_pProgressBar->setValue(static_cast<int>(m_pProgressBar->maximum() * 0.8));
    m_bLoading = false;
    SetLoadingDone();
    startPreviewCalculation(-1, -1, true);
}

void HDRBatchWindow::SetLoadingDone()
{
    for (HDRBatchExposureWidget *widget : std::as_const(m_aSeriesWidgets)) {
        if (widget)
            widget->m_bLoadingDone = true;
    }
}

void HDRBatchWindow::AddLeftOutFile(const QString &reason, const QString &path)
{
    ShowLeftOutFiles(m_slLeftOutFiles + QStringList{reason.arg(QDir(m_sSourceFolder).relativeFilePath(path))});
}

void HDRBatchWindow::ShowLeftOutFiles(const QStringList &lines)
{
    const bool appears = m_pLeftOutArea->isHidden() && !lines.isEmpty();
    m_slLeftOutFiles = lines;
    m_pLeftOutLabel->setText(lines.join(QLatin1Char('\n')));
    m_pLeftOutLabel->setVisible(!lines.isEmpty());
    m_pLeftOutArea->setVisible(!lines.isEmpty());
    // Only its appearance widens the window: its width is fixed.
    if (appears)
        FitLeftOutColumn();
}

void HDRBatchWindow::ClearLeftOutFiles()
{
    ShowLeftOutFiles({});
}

QString HDRBatchWindow::WithLeftOutCount(const QString &status) const
{
    if (m_slLeftOutFiles.isEmpty())
        return status;
    return status + QStringLiteral(" - ") + tr("Ausgelassene Dateien: %1").arg(m_slLeftOutFiles.size());
}

void HDRBatchWindow::GroupPicture(HDRBatchLoadThread *thread)
{
    FIBITMAP *bitmap = thread->m_pBitmap;
    // Unreadable, damaged or vanished files and pictures below 500 pixels a
    // side stay out of the list, each named; the scan goes on.
    if (!bitmap) {
        AddLeftOutFile(thread->m_bDamaged ? tr("Beschädigte Datei ausgelassen: %1")
                                          : tr("Nicht lesbare Datei ausgelassen: %1"),
                       thread->m_sFilePath);
        return;
    }
    const bool small = FreeImage_GetWidth(bitmap) < MINIMUM_PICTURE_SIDE || FreeImage_GetHeight(bitmap) < MINIMUM_PICTURE_SIDE;
    auto *picture = new CExposureBatch();
    if (!picture->Load(thread->m_sFilePath, bitmap) || !picture->Prepare(bitmap, thread->m_fPreviewLuminance)) {
        delete picture;
        AddLeftOutFile(small ? tr("Bild kleiner als 500 Pixel ausgelassen: %1")
                             : tr("Nicht lesbare Datei ausgelassen: %1"),
                       thread->m_sFilePath);
        return;
    }
    const int mode = MatchMode();
    const int chosen = mode == 0 ? ChooseAutomaticSeries(picture, bitmap)
                                 : ChooseFixedSeries(mode, static_cast<int>(FreeImage_GetWidth(bitmap)),
                                                     static_cast<int>(FreeImage_GetHeight(bitmap)));
    if (chosen == DROP_PICTURE)
        delete picture;
    else if (chosen < 0)
        addBatchExposureSeries(picture);
    else if (!appendToBatchExposureSeries(chosen, picture))
        delete picture;
}

int HDRBatchWindow::ChooseFixedSeries(int mode, int width, int height) const
{
    QVector<CBatchScan::SSeriesShape> shapes;
    for (const HDRBatchExposureWidget *widget : m_aSeriesWidgets) {
        const CExposureSeries *series = widget ? widget->m_pExposureSeries : nullptr;
        shapes.append(series ? CBatchScan::SSeriesShape{true, series->GetCount(), series->m_iWidth, series->m_iHeight}
                             : CBatchScan::SSeriesShape{});
    }
    return CBatchScan::ChooseFixedSeries(shapes, mode, width, height);
}

int HDRBatchWindow::ChooseAutomaticSeries(CExposureBatch *picture, FIBITMAP *bitmap) const
{
    picture->SetDateTime(bitmap);
    const float luminance =
        MP_UI_GetAverageLuminanceFull(picture->m_pusPreviewBuffer, static_cast<float>(picture->m_iPreviewWidth),
                                      static_cast<float>(picture->m_iPreviewHeight));
    if (!CBatchScan::IsGroupableLuminance(luminance))
        return DROP_PICTURE;
    QVector<float> matches;
    for (HDRBatchExposureWidget *widget : m_aSeriesWidgets) {
        const bool holds = widget && widget->m_pExposureSeries && widget->m_pExposureSeries->GetCount() > 0;
        matches.append(holds ? widget->CalculateMatch(picture) : -1.0f);
    }
    return CBatchScan::ChooseAutomaticSeries(matches, CBatchScan::AcceptanceFloor(luminance));
}

void HDRBatchWindow::stopImageLoading()
{
    {
        QMutexLocker lock(&m_Mutex);
        HDRBatchLoadThread::StopAll(m_vLoadThreads);
    }
    m_uiFinishedLoadThreads = 0;
    m_iRunningLoadThreads = 0;
    m_bLoading = false;
    m_pProgressBar->setValue(0);
    m_pProgressBar->setEnabled(false);
}

void HDRBatchWindow::stopClicked()
{
    stopImageLoading();
    SetLoadingDone();
    startPreviewCalculation(-1, -1, true);
}

// ---- Preview pass ----------------------------------------------------------------

void HDRBatchWindow::startPreviewCalculation(int iSeriesA, int iSeriesB, bool bRecalcHDR)
{
    // The run has the engine to itself.
    if (m_bLoading || IsRunning())
        return;
    m_bPreviewRecalcHDR = bRecalcHDR;
    if (m_aSeriesWidgets.isEmpty()) {
        m_pStatusLabel->setText(WithLeftOutCount(tr("Der Quellordner enthält keine Bilddateien.")));
        m_pProgressBar->setValue(0);
        m_bPreviewsDone = true;
        m_pStartButton->setText(tr("Starten"));
        m_pStartButton->setEnabled(true);
        return;
    }
    stopPreviewCalculation();
    m_iPreviewSeriesA = iSeriesA;
    m_iPreviewSeriesB = iSeriesB;
    m_pStatusLabel->setText(tr("Previews der gefundenen Bilder werden erzeugt..."));
    m_pPreviewsThread = new HDRBatchPreviewsThread(static_cast<unsigned int>(m_aSeriesWidgets.size()));
    m_pPreviewsThread->setParent(this);
    connect(m_pPreviewsThread, &HDRBatchPreviewsThread::calculatePreview, this, &HDRBatchWindow::calculatePreview);
    connect(m_pPreviewsThread, &QThread::finished, this, &HDRBatchWindow::previewsThreadFinished);
    m_pPreviewsThread->start(LOW_PRIORITY);
}

void HDRBatchWindow::stopPreviewCalculation()
{
    m_bPreviewsDone = false;
    if (m_pPreviewsThread) {
        m_pPreviewsThread->m_bStop = true;
        m_pPreviewsThread->WaitForEnd();
        m_pPreviewsThread->deleteLater();
        m_pPreviewsThread = nullptr;
    }
    m_iPreviewSeriesA = -1;
    m_iPreviewSeriesB = -1;
}

void HDRBatchWindow::calculatePreview(quint32 uiPreviewIdx)
{
    if (!m_pPreviewsThread || sender() != m_pPreviewsThread)
        return;
    const bool all = m_iPreviewSeriesA == -1 && m_iPreviewSeriesB == -1;
    const bool chosen = all || static_cast<qint64>(uiPreviewIdx) == m_iPreviewSeriesA
                        || static_cast<qint64>(uiPreviewIdx) == m_iPreviewSeriesB;
    const qsizetype count = m_aSeriesWidgets.size();
    if (chosen && uiPreviewIdx < count && m_aSeriesWidgets[uiPreviewIdx])
        m_aSeriesWidgets[uiPreviewIdx]->CalculatePreview(m_bPreviewRecalcHDR);
    const int maximum = m_pProgressBar->maximum();
    const double value = maximum * 0.8 + maximum * 0.2 * (uiPreviewIdx + 1.0) / std::max<qsizetype>(count, 1);
    m_pProgressBar->setValue(static_cast<int>(value));
}

void HDRBatchWindow::previewsThreadFinished()
{
    if (!m_pPreviewsThread || sender() != m_pPreviewsThread)
        return;
    m_pProgressBar->setValue(m_pProgressBar->maximum());
    m_iPreviewSeriesA = -1;
    m_iPreviewSeriesB = -1;
    m_pStatusLabel->setText(WithLeftOutCount(tr("Bilder anpassen oder Berechnung starten")));
    QMutexLocker lock(&m_Mutex);
    m_bPreviewsDone = true;
    if (m_bStartRequested)
        startBatchProcess();
}

// ---- Batch run ---------------------------------------------------------------------

bool HDRBatchWindow::HasPresetForRun() const
{
    return m_pPresetCombo->currentIndex() >= 0 && m_pPresetsDock
           && m_pPresetsDock->GetPresetGroupBox(s_uiCurrentPPPresetIdx) != nullptr;
}

void HDRBatchWindow::startClicked()
{
    if (m_sSourceFolder.isEmpty() || getNumVisibleBatchExposures() == 0) {
        selectSource();
        if (m_sSourceFolder.isEmpty())
            return;
    }
    if (!CBatchScan::IsUsableFolder(m_pTargetPathEdit->text())) {
        selectTarget();
        if (!CBatchScan::IsUsableFolder(m_pTargetPathEdit->text()))
            return;
    }
    // Never a run with a preset that is not there.
    if (!HasPresetForRun()) {
        m_pStatusLabel->setText(tr("Bitte eine Voreinstellung für die Nachbearbeitung wählen."));
        return;
    }
    QMutexLocker lock(&m_Mutex);
    m_bStartRequested = true;
    if (m_bLoading || !m_bPreviewsDone) {
        m_pStartButton->setEnabled(false);
        m_pStartButton->setText(tr("starte..."));
        return;
    }
    startBatchProcess();
}

bool HDRBatchWindow::IsRunning() const
{
    return m_pProgressThread || m_pProcessThread;
}

void HDRBatchWindow::startBatchProcess()
{
    // One run at a time: the request is taken by this run, and a folder
    // typed just before the start is not taken while the run goes on (its
    // scan and preview pass would end in a second run, whose start clears
    // the cancel request of the first).
    if (IsRunning())
        return;
    m_bStartRequested = false;
    m_TypedPathTimer.stop();
    m_pProgressThread = new HDRProgressThread(1, 0);
    m_bCancelRequested = false;
    HDRProgressThread::OpenCategory(BATCH_CATEGORY, true);
    HDRProgressThread::AddMessage(BATCH_CATEGORY, tr("Progress Stapelverarbeitung starten"), 1);
    HDRProgressThread::SetTitle(QCoreApplication::translate("ProgressWindowTitle", "Stapelverarbeitung"));
    for (HDRBatchExposureWidget *widget : std::as_const(m_aSeriesWidgets)) {
        if (!widget)
            continue;
        widget->RememberFilePaths();
        widget->DeleteExposureSeries();
    }
    if (m_pResortCheck->isChecked()) {
        ResortSeries();
        HDRProgressThread::AddMessage(BATCH_CATEGORY, 1.0f);
        batchProcessFinished();
        return;
    }
    if (HDRProgressWindow *window = m_pProgressThread->Window()) {
        if (QPushButton *cancel = window->EnableCancelButton(false))
            connect(cancel, &QPushButton::clicked, this, &HDRBatchWindow::progressCancelRequested);
    }
    m_pProcessThread = new HDRBatchProcessThread(std::make_unique<CWindowRunSeries>(m_aSeriesWidgets),
                                                 m_pTargetPathEdit->text(),
                                                 m_pTargetFormatCombo->currentData().toString(), &m_bCancelRequested);
    m_pProcessThread->setParent(this);
    connect(m_pProcessThread, &HDRBatchProcessThread::removeBatchExposure, this,
            &HDRBatchWindow::disableBatchExposure);
    connect(m_pProcessThread, &QThread::finished, this, &HDRBatchWindow::batchProcessFinished);
    m_pProcessThread->start(QThread::InheritPriority);
}

void HDRBatchWindow::ResortSeries()
{
    const qsizetype count = m_aSeriesWidgets.size();
    for (qsizetype i = count - 1; i >= 0; --i) {
        HDRBatchExposureWidget *widget = m_aSeriesWidgets[i];
        if (widget && widget->isCheckable() && widget->isChecked()) {
            QStringList files;
            for (const SExposure &entry : std::as_const(widget->m_vFilePaths))
                files << entry.m_strFilePath;
            CBatchRun::ResortSeries(m_pTargetPathEdit->text(), widget->title(), files);
        }
        if (widget) {
            widget->RememberFilePaths();
            widget->DeleteExposureSeries();
        }
        removeBatchExposure(static_cast<quint32>(i));
        HDRProgressThread::AddMessage(BATCH_CATEGORY, 1.0f - static_cast<float>(i) / static_cast<float>(count));
    }
}

void HDRBatchWindow::progressCancelRequested()
{
    // Only the first request of a run is reported.
    if (!m_bCancelRequested.exchange(true))
        HDRProgressThread::AddMessage(BATCH_CATEGORY, tr("Wird abgebrochen"), 1);
}

void HDRBatchWindow::StopThreads()
{
    m_TypedPathTimer.stop();
    stopImageLoading();
    stopPreviewCalculation();
    // A run ends after the series it is working on; only the main window's
    // end reaches a window whose run is still going.
    if (m_pProcessThread) {
        m_bCancelRequested = true;
        m_pProcessThread->WaitForEnd();
        delete m_pProcessThread;
        m_pProcessThread = nullptr;
        delete m_pProgressThread;
        m_pProgressThread = nullptr;
    }
}

void HDRBatchWindow::batchProcessFinished()
{
    // A late end signal of an earlier run changes nothing; re-sort mode calls
    // this directly.
    QObject *from = sender();
    if (from && from != m_pProcessThread && qobject_cast<HDRBatchProcessThread *>(from))
        return;
    delete m_pProgressThread;
    m_pProgressThread = nullptr;
    if (m_pProcessThread) {
        m_pProcessThread->WaitForEnd();
        m_pProcessThread->deleteLater();
        m_pProcessThread = nullptr;
    }
    // The reset empties the source and with it the list, but the files the
    // scan left out stay named, with their count, until the next scan.
    const QStringList leftOut = m_slLeftOutFiles;
    defaultClicked();
    ShowLeftOutFiles(leftOut);
    m_pStatusLabel->setText(WithLeftOutCount(m_pStatusLabel->text()));
}
