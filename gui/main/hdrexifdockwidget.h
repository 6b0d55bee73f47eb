#pragma once
// The Exif dock: the metadata of the picture on screen.

#include "gui/base/hdrdockwidget.h"

class CExposure;

class HDRExifDockwidget : public HDRDockWidget
{
    Q_OBJECT

public:
    HDRExifDockwidget(const QString &title, QWidget *parent, Qt::WindowFlags flags = Qt::WindowFlags());

    // Shows the picture's metadata and its file name in the title.
    void UpdateExif(CExposure *exposure);

    void GetInfoText(QString &text) override;

signals:
    void closeClicked();

protected:
    void closeEvent(QCloseEvent *event) override;
};
