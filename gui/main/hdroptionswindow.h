#pragma once
// The options window ("Einstellungen"): the program options of "options.ini".

#include "gui/base/hdrdialogs.h"
#include "gui/base/hdrglobalpointer.h"

class QCheckBox;

class HDROptionsWindow;
// The options window while it exists, else null.
extern HDROptionsWindow *g_pOptionsWindow;

class HDROptionsWindow : public HDRInfoDialog
{
    Q_OBJECT

public:
    // The folder kinds of the file dialogs.
    enum EPaths
    {
        PATH_PROJECTS = 0,
        PATH_SERIES = 1,
        PATH_SINGLE = 2,
        PATH_RESULTS = 3
    };

    explicit HDROptionsWindow(QWidget *parent);

    // The fixed folder of a kind, empty when none is set; none is until the
    // window has its folder fields.
    QString GetPath(EPaths kind) const;

    // Cleared when the window is shown, set by its apply.
    bool m_bApplied = false;
    // "HDR-Gamma in der Bildanzeige", read by the picture renderers; null
    // until the window has its calculation page.
    QCheckBox *m_pGammaViewCheckBox = nullptr;

private:
    CGlobalPointer<HDROptionsWindow> m_GlobalPointer{g_pOptionsWindow, this};
};
