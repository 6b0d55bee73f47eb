#pragma once
// The about window with the program's name, version and homepage.

#include "gui/base/hdrdialogs.h"

class HDRAboutWindow : public HDRInfoDialog
{
    Q_OBJECT

public:
    explicit HDRAboutWindow(QWidget *parent);
};
