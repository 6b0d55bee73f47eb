#include "gui/main/hdrtimelinedockwidget.h"

#include "gui/view/hdrexposurelabel.h"

#include <QCloseEvent>

HDRTimelineDockWidget::HDRTimelineDockWidget(const QString &title, QWidget *parent, Qt::WindowFlags flags)
    : QDockWidget(title, parent, flags)
{
}

void HDRTimelineDockWidget::closeEvent(QCloseEvent *event)
{
    emit SigClosed();
    QDockWidget::closeEvent(event);
}

void HDRTimelineDockWidget::SetAllUnselected()
{
    for (HDRExposureLabel *label : m_lThumbnails)
        label->SetChecked(false);
}
