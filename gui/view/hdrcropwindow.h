#pragma once
// The crop and caption window offered before a result is saved. Built once by the main
// window and shown modally by its callers.
// Reset() returns crop, caption, background and caption position to
// their defaults.

#include <QDialog>

class CCropWindow : public QDialog
{
    Q_OBJECT

public:
    explicit CCropWindow(QWidget *parent);
    void Reset();
};
