#pragma once
// Helpers the tests of the series' merge, loading and alignment share: a fake
// of the main window's document hooks that counts what the model asked of
// it, and a recorder of the worker jobs that ran.

#include "model/alignmentthreads.h"
#include "model/documenthooks.h"

#include <QString>
#include <QStringList>

#include <map>
#include <mutex>
#include <vector>

namespace seriestest {

class FakeDocumentHooks : public CDefaultDocumentHooks
{
public:
    FakeDocumentHooks() { IDocumentHooks::SetCurrent(this); }
    ~FakeDocumentHooks() override { IDocumentHooks::SetCurrent(nullptr); }

    void EnableSaveProjectAction() override { ++m_iSaveActionEnabled; }
    int IncrementChangeCounter() override { return ++m_iChangeCounter; }
    void SetAllUndoPointsUnselected() override { ++m_iUndoUnselected; }
    void UpdateWindowTitle() override { ++m_iTitleUpdates; }
    bool IsPostProcessingDockVisible() const override { return m_bPostProcessingVisible; }
    void UpdateCompareWindow() override { ++m_iCompareUpdates; }
    float GetCompressionValue() const override { return m_fCompression; }
    QSize GetPreviewScrollAreaSize() const override { return m_ScrollArea; }
    void HandleStatisticValue(const QString &key, int value) override { m_Statistics[key] = value; }
    void FatalOutOfMemory(const QString &title, const QString &text) override
    {
        m_Fatal << title << text;
    }

    int m_iSaveActionEnabled = 0;
    int m_iChangeCounter = 0;
    int m_iUndoUnselected = 0;
    int m_iTitleUpdates = 0;
    int m_iCompareUpdates = 0;
    bool m_bPostProcessingVisible = false;
    float m_fCompression = 0.5f;
    QSize m_ScrollArea;
    std::map<QString, int> m_Statistics;
    QStringList m_Fatal;
};

// The kinds of the worker jobs that ran while it lives, from any thread.
class JobRecorder
{
public:
    JobRecorder()
    {
        CAlignmentThread::SetRunObserver([this](const CAlignmentThread &job) {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Kinds.push_back(job.m_eType);
        });
    }
    ~JobRecorder() { CAlignmentThread::SetRunObserver(nullptr); }
    JobRecorder(const JobRecorder &) = delete;
    JobRecorder &operator=(const JobRecorder &) = delete;

    int count(EAlignmentType kind) const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        int n = 0;
        for (EAlignmentType k : m_Kinds)
            n += k == kind ? 1 : 0;
        return n;
    }
    size_t total() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Kinds.size();
    }

private:
    mutable std::mutex m_Mutex;
    std::vector<EAlignmentType> m_Kinds;
};

} // namespace seriestest
