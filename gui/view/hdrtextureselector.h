#pragma once
// The picker of the artistic operators' textures. Built once by the main
// window and shown modally by its callers.

#include <QDialog>

class CTextureSelector : public QDialog
{
    Q_OBJECT

public:
    explicit CTextureSelector(QWidget *parent);
};
