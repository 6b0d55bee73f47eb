#pragma once
// The options window ("Einstellungen"): the program options of "options.ini".

#include "gui/base/hdrdialogs.h"

class HDROptionsWindow : public HDRInfoDialog
{
    Q_OBJECT

public:
    explicit HDROptionsWindow(QWidget *parent);
    ~HDROptionsWindow() override;

    // Cleared when the window is shown, set by its apply.
    bool m_bApplied = false;
};

// The options window while it exists, else null.
extern HDROptionsWindow *g_pOptionsWindow;
