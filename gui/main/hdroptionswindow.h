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
    explicit HDROptionsWindow(QWidget *parent);

    // Cleared when the window is shown, set by its apply.
    bool m_bApplied = false;
    // "HDR-Gamma in der Bildanzeige", read by the picture renderers; null
    // until the window has its calculation page.
    QCheckBox *m_pGammaViewCheckBox = nullptr;

private:
    CGlobalPointer<HDROptionsWindow> m_GlobalPointer{g_pOptionsWindow, this};
};
