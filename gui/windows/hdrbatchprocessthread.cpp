// The batch run's worker thread.

#include "gui/windows/hdrbatchprocessthread.h"

// Keeps the series without owning it; the caller must keep both the series and the cancel flag
// alive until the thread has finished.
HDRBatchProcessThread::HDRBatchProcessThread(IBatchRunSeries *series, const QString &targetFolder,
                                             const QString &ext, const std::atomic<bool> *cancel)
    : m_pSeries(series), m_sTargetFolder(targetFolder), m_sExtension(ext), m_pCancel(cancel)
{
}

// The delegating constructor takes series.get() while the unique_ptr still holds the object, and
// only then does the body move it into m_pOwnedSeries, so m_pSeries points at the owned series for
// the thread's whole life.
HDRBatchProcessThread::HDRBatchProcessThread(std::unique_ptr<IBatchRunSeries> series, const QString &targetFolder,
                                             const QString &ext, const std::atomic<bool> *cancel)
    : HDRBatchProcessThread(series.get(), targetFolder, ext, cancel)
{
    m_pOwnedSeries = std::move(series);
}

// The owner waits for the thread before it deletes it.
HDRBatchProcessThread::~HDRBatchProcessThread() = default;

void HDRBatchProcessThread::run()
{
    // With a null series or cancel flag the run is skipped, but PublishEnd still follows, so the
    // waiting side learns of the end either way.
    if (m_pSeries && m_pCancel)
        CBatchRun::Run(*this, m_sTargetFolder, m_sExtension, *m_pCancel);
    PublishEnd();
}

int HDRBatchProcessThread::SeriesCount() const
{
    return m_pSeries->SeriesCount();
}

bool HDRBatchProcessThread::IsChecked(int index) const
{
    return m_pSeries->IsChecked(index);
}

QString HDRBatchProcessThread::Title(int index) const
{
    return m_pSeries->Title(index);
}

uint16_t *HDRBatchProcessThread::CalculateResult(int index, int &width, int &height, QString &masterPath)
{
    return m_pSeries->CalculateResult(index, width, height, masterPath);
}

// CBatchRun calls this on the worker thread. The series is told first, then the signal carries the
// same index as a quint32, the type HDRBatchWindow::removeBatchExposure takes.
void HDRBatchProcessThread::SeriesHandled(int index)
{
    m_pSeries->SeriesHandled(index);
    emit removeBatchExposure(static_cast<quint32>(index));
}
