#pragma once
// How the model reports progress without knowing any window: the progress
// service registers a reporter (it forwards to HDRProgressThread's calls of
// the same names); without one every call does nothing. Load threads report
// too, so a reporter must accept calls from any thread.

#include <QString>

class IProgressReporter
{
public:
    virtual ~IProgressReporter() = default;
    // Adds a category to the current progress window unless it is there or the
    // list is locked; lock locks the list afterwards.
    virtual void OpenCategory(unsigned int category, bool lock) = 0;
    virtual void SetTitle(const QString &title) = 0;
    // level 0 information, 1 warning, 2 error.
    virtual void AddMessage(unsigned int category, const QString &text, unsigned int level) = 0;
    virtual void AddMessage(unsigned int category, const QString &text, unsigned int level,
                            float progress) = 0;
    // Progress fraction 0..1 of the category only.
    virtual void AddMessage(unsigned int category, float progress) = 0;
};

// The model's progress calls, forwarded to the registered reporter.
class CProgressReport
{
public:
    // Null unregisters. The reporter must outlive its registration.
    static void SetReporter(IProgressReporter *reporter);
    static IProgressReporter *Reporter();

    static void OpenCategory(unsigned int category, bool lock);
    static void SetTitle(const QString &title);
    static void AddMessage(unsigned int category, const QString &text, unsigned int level);
    static void AddMessage(unsigned int category, const QString &text, unsigned int level,
                           float progress);
    static void AddMessage(unsigned int category, float progress);
};
