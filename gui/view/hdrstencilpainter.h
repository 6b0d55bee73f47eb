#pragma once
// The clone-stencil editor that repairs spots of the picture. Built once by the main
// window and shown modally by its callers.
// Clear() returns it to its start state.

#include <QDialog>

class CStencilPainter : public QDialog
{
    Q_OBJECT

public:
    explicit CStencilPainter(QWidget *parent);
    void Clear();
};
