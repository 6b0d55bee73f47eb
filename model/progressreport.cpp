// Forwarding of the model's progress calls.

#include "model/progressreport.h"

#include <atomic>

namespace {

// This is null until a reporter registers. It is atomic because load threads forward calls while
// the service may register or unregister.
std::atomic<IProgressReporter *> s_pReporter{nullptr};

} // namespace

void CProgressReport::SetReporter(IProgressReporter *reporter)
{
    s_pReporter.store(reporter);
}

IProgressReporter *CProgressReport::Reporter()
{
    return s_pReporter.load();
}

void CProgressReport::OpenCategory(unsigned int category, bool lock)
{
    // The pointer is loaded once into a local, so the check and the call use the same reporter
    // even if another thread unregisters in between; the store does not wait for calls in
    // progress.
    if (IProgressReporter *reporter = Reporter())
        reporter->OpenCategory(category, lock);
}

void CProgressReport::SetTitle(const QString &title)
{
    if (IProgressReporter *reporter = Reporter())
        reporter->SetTitle(title);
}

void CProgressReport::AddMessage(unsigned int category, const QString &text, unsigned int level)
{
    if (IProgressReporter *reporter = Reporter())
        reporter->AddMessage(category, text, level);
}

void CProgressReport::AddMessage(unsigned int category, const QString &text, unsigned int level,
                                 float progress)
{
    // With no reporter the message and progress are dropped, not queued.
    if (IProgressReporter *reporter = Reporter())
        reporter->AddMessage(category, text, level, progress);
}

void CProgressReport::AddMessage(unsigned int category, float progress)
{
    if (IProgressReporter *reporter = Reporter())
        reporter->AddMessage(category, progress);
}
