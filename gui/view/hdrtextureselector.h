#pragma once
// The picker of the artistic operators' textures. Built once by the main
// window and shown modally by its callers.

#include <QDialog>

class HDRSlider;

class CTextureSelector : public QDialog
{
    Q_OBJECT

public:
    explicit CTextureSelector(QWidget *parent);
    // Opens the window for the slider's range of texture slots and returns
    // the chosen slot, or the slider's own value without a choice.
    int Show(const HDRSlider *slider);
};
