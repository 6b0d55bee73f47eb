#pragma once
// The loading-parameters window ("RAW-Entwicklung"): how pictures are
// developed, aligned and corrected when they are loaded.

#include "gui/base/hdrdialogs.h"
#include "gui/base/hdrglobalpointer.h"

class HDRRAWDevelopmentWindow;
// The loading-parameters window while it exists, else null.
extern HDRRAWDevelopmentWindow *g_pRAWDevelopment;

class HDRRAWDevelopmentWindow : public HDRInfoDialog
{
    Q_OBJECT

public:
    explicit HDRRAWDevelopmentWindow(QWidget *parent);

private:
    CGlobalPointer<HDRRAWDevelopmentWindow> m_GlobalPointer{g_pRAWDevelopment, this};
};
