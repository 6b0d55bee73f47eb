#pragma once
// What the base widgets need of the main window, which lives above them: the
// main window implements this and registers itself while it exists. Every
// caller copes with no main window (then it skips the step).

#include <QRect>
#include <QString>

class QAction;

class IMainWindowHost
{
public:
    virtual ~IMainWindowHost() = default;

    // The main window's geometry; dialogs with a help area centre on it.
    virtual QRect MainWindowGeometry() const = 0;
    // The checkable action that holds the one "show help texts" setting.
    virtual QAction *ShowInfoAction() const = 0;
    // Sets the show-info action without signals, then shows the information
    // dock when the action is enabled and checked, and hides it otherwise.
    virtual void SetShowInfoActChecked(bool checked) = 0;
    // Only sets the show-info action's checked state; the dock stays as it is.
    virtual void showInfoClickedExternal(bool checked) = 0;
    // Hands the name of the radius slider being painted to the central preview.
    virtual void SetRadiusText(const QString &text) = 0;
};

// The main window while it exists, else null.
extern IMainWindowHost *g_pMainWindowHost;
