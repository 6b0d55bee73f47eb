#pragma once
// The benchmark window: times a standard run of the engine.

#include "gui/base/hdrdialogs.h"

class HDRBenchmarkWindow : public HDRInfoDialog
{
    Q_OBJECT

public:
    explicit HDRBenchmarkWindow(QWidget *parent);
};
