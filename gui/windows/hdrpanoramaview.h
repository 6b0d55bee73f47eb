#pragma once
// The panorama viewer of the result picture.

#include "gui/base/hdrdialogs.h"

class HDRPanoramaView : public HDRInfoDialog
{
    Q_OBJECT

public:
    explicit HDRPanoramaView(QWidget *parent);

public slots:
    // Back to the start state.
    void resetClicked();
};
