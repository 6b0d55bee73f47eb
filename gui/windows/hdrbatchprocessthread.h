#pragma once
// The batch run's worker: runs CBatchRun over the series it is given and
// tells the window, queued, of every series it has passed.

#include "model/publishedthread.h"

#include "model/batchrun.h"

#include <QString>

#include <atomic>
#include <memory>

class HDRBatchProcessThread : public CPublishedThread, private IBatchRunSeries
{
    Q_OBJECT

public:
    // series computes the results (not owned); targetFolder and ext are
    // taken once, in the GUI thread; cancel is read between series.
    HDRBatchProcessThread(IBatchRunSeries *series, const QString &targetFolder, const QString &ext,
                          const std::atomic<bool> *cancel);
    // The same, owning the series.
    HDRBatchProcessThread(std::unique_ptr<IBatchRunSeries> series, const QString &targetFolder, const QString &ext,
                          const std::atomic<bool> *cancel);
    ~HDRBatchProcessThread() override;

signals:
    void removeBatchExposure(quint32 index);

protected:
    void run() override;

private:
    int SeriesCount() const override;
    bool IsChecked(int index) const override;
    QString Title(int index) const override;
    uint16_t *CalculateResult(int index, int &width, int &height, QString &masterPath) override;
    void SeriesHandled(int index) override;

    std::unique_ptr<IBatchRunSeries> m_pOwnedSeries;
    IBatchRunSeries *m_pSeries;
    QString m_sTargetFolder;
    QString m_sExtension;
    const std::atomic<bool> *m_pCancel;
};
