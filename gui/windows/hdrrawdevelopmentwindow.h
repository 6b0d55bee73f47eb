#pragma once
// The loading-parameters window ("RAW-Entwicklung"): how pictures are
// developed, aligned and corrected when they are loaded.

#include "gui/base/hdrdialogs.h"

class HDRRAWDevelopmentWindow : public HDRInfoDialog
{
    Q_OBJECT

public:
    explicit HDRRAWDevelopmentWindow(QWidget *parent);
    ~HDRRAWDevelopmentWindow() override;
};

// The loading-parameters window while it exists, else null.
extern HDRRAWDevelopmentWindow *g_pRAWDevelopment;
