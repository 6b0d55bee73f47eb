#pragma once
// The options window ("Einstellungen"): the program options of "options.ini".

#include "gui/base/hdrdialogs.h"
#include "gui/base/hdrglobalpointer.h"

class HDROptionsWindow;
// The options window while it exists, else null.
extern HDROptionsWindow *g_pOptionsWindow;

class HDROptionsWindow : public HDRInfoDialog
{
    Q_OBJECT

public:
    explicit HDROptionsWindow(QWidget *parent);

    // Cleared when the window is shown, set by its apply.
    bool m_bApplied = false;

private:
    CGlobalPointer<HDROptionsWindow> m_GlobalPointer{g_pOptionsWindow, this};
};
