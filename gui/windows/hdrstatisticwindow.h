#pragma once
// The report window of the local usage statistics.

#include "gui/base/hdrdialogs.h"

class HDRStatisticWindow : public HDRInfoDialog
{
    Q_OBJECT

public:
    explicit HDRStatisticWindow(QWidget *parent);
};
