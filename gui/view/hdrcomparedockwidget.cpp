#include "gui/view/hdrcomparedockwidget.h"

#include <QCloseEvent>

CCompareDockWidget::CCompareDockWidget(const QString &title, QWidget *parent)
    : QDockWidget(title, parent)
{
}

bool CCompareDockWidget::Refresh()
{
    return false;
}

void CCompareDockWidget::Reset() {}

void CCompareDockWidget::SetDefaultSizing(bool) {}

void CCompareDockWidget::closeEvent(QCloseEvent *event)
{
    emit SigClosed();
    QDockWidget::closeEvent(event);
}
