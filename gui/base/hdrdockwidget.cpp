/*
 * Sets up a side panel of fixed width that docks left or right, with a vertical scroll area whose
 * content widget holds the layout that subclasses fill. The title shown is built from m_sTitle and
 * the highlight flag. Turning the highlight on asks the subclass for its help text and hands it to
 * the information dock.
 */
#include "gui/base/hdrdockwidget.h"

#include "gui/base/hdrinfodockwidget.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

HDRDockWidget::HDRDockWidget(const QString &title, QWidget *parent, Qt::WindowFlags flags)
    : QDockWidget(title, parent, flags)
{
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    setFixedWidth(DOCK_WIDTH);
    // The plain title is kept apart from the shown one, so ShownTitle can add or drop the markers
    // without stripping them again.
    m_sTitle = title;

    m_pContentWidget = new QWidget;
    // 302 pixels, 10 fewer than the dock, with no horizontal scrolling.
    m_pContentWidget->setFixedWidth(DOCK_WIDTH - 10);
    m_pContentLayout = new QVBoxLayout;
    m_pContentWidget->setLayout(m_pContentLayout);

    m_pScrollArea = new QScrollArea;
    m_pScrollArea->setWidget(m_pContentWidget);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_pScrollArea->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);

    setWidget(m_pScrollArea);
    // Must stay off here: turning it on would call the pure virtual GetInfoText while the subclass
    // is not yet built.
    SetHighlighted(false);
}

void HDRDockWidget::SetTitle(const QString &title)
{
    m_sTitle = title;
    setWindowTitle(ShownTitle());
}

QString HDRDockWidget::ShownTitle() const
{
    // e.g. "Layers" is shown as ">> Layers <<" while highlighted.
    return m_bHighlighted ? QStringLiteral(">> ") + m_sTitle + QStringLiteral(" <<") : m_sTitle;
}

void HDRDockWidget::SetHighlighted(bool on)
{
    m_bHighlighted = on;
    setWindowTitle(ShownTitle());
    // Turning the highlight off leaves the information dock's text as it was.
    if (!on)
        return;
    QString text;
    GetInfoText(text);
    if (g_pInfoDockWidget)
        g_pInfoDockWidget->UpdateText(text);
}
