#include "gui/main/hdrhistogramdockwidget.h"

#include <QCloseEvent>

HDRHistogramDockWidget::HDRHistogramDockWidget(const QString &title, QWidget *parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags)
{
}

QSize HDRHistogramDockWidget::LabelSize() const
{
    return QSize();
}

void HDRHistogramDockWidget::GetInfoText(QString &) {}

void HDRHistogramDockWidget::closeEvent(QCloseEvent *event)
{
    emit closeClicked();
    HDRDockWidget::closeEvent(event);
}
