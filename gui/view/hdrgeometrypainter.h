#pragma once
// The geometry-mask editor of the current operator. Built once by the main
// window and shown modally by its callers.
// Refresh() redraws it only while it is visible.

#include <QDialog>

class CGeometryPainter : public QDialog
{
    Q_OBJECT

public:
    explicit CGeometryPainter(QWidget *parent);
    void Refresh();
};
