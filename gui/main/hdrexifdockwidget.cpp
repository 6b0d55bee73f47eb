#include "gui/main/hdrexifdockwidget.h"

#include <QCloseEvent>

HDRExifDockwidget::HDRExifDockwidget(const QString &title, QWidget *parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags)
{
}

void HDRExifDockwidget::UpdateExif(CExposure *) {}

void HDRExifDockwidget::GetInfoText(QString &) {}

void HDRExifDockwidget::closeEvent(QCloseEvent *event)
{
    emit closeClicked();
    HDRDockWidget::closeEvent(event);
}
