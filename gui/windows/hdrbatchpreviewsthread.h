#pragma once
// A preview pass of the batch window: posts one request per series index and
// computes nothing. The requests reach the window queued, so every merge and
// post-processing of the pass runs in the GUI thread, one series per event.

#include "model/publishedthread.h"

#include <atomic>

class HDRBatchPreviewsThread : public CPublishedThread
{
    Q_OBJECT

public:
    explicit HDRBatchPreviewsThread(unsigned int numSeries) : m_uiNumSeries(numSeries) {}

    unsigned int m_uiNumSeries;
    // Set by the window to end the walk; read by the thread.
    std::atomic<bool> m_bStop{false};

signals:
    void calculatePreview(quint32 uiPreviewIdx);

protected:
    void run() override;
};
