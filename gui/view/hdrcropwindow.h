#pragma once
// The crop and caption window offered before a result is saved. Built once by the main
// window and shown modally by its callers.
// Reset() returns crop, caption, background and caption position to
// their defaults.

#include "model/cropdata.h"

#include <QDialog>

class CCropWindow : public QDialog
{
    Q_OBJECT

public:
    explicit CCropWindow(QWidget *parent);
    void Reset();
    // Offers the crop and caption before a save; result tells whether the
    // user went on and with which crop. Until the window has its editor it
    // goes on at once, without a selection or caption.
    void Show(SCropResult &result);
};
