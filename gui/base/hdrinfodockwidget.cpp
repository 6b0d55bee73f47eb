/*
 * Implements the information dock: a read-only text browser inside the inherited scroll area,
 * filled by UpdateText, which also keeps the HTML for CurrentText. When fixed size is on,
 * ApplySizeRules runs on enable and on each show. It fixes the width in side areas and the height
 * in top or bottom areas, and sets only a minimum while floating. resizeEvent sizes the content
 * widget and the browser from the dock's new size. g_pInfoDockWidget is the single global pointer
 * to the dock; the destructor clears it.
 */
#include "gui/base/hdrinfodockwidget.h"

#include <QMainWindow>
#include <QResizeEvent>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>

// Callers test it for null before each use.
HDRInfoDockWidget *g_pInfoDockWidget = nullptr;

namespace {

constexpr int UNLIMITED = 16777215; // QWIDGETSIZE_MAX

} // namespace

HDRInfoDockWidget::HDRInfoDockWidget(const QString &title, QWidget *parent, Qt::WindowFlags flags)
    : HDRDockWidget(title, parent, flags)
{
    // Unlike the base panel, this dock may sit in any area and may be closed.
    setAllowedAreas(Qt::AllDockWidgetAreas);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    m_pTextBrowser = new QTextBrowser;
    m_pTextBrowser->setReadOnly(true);
    m_pTextBrowser->setOpenExternalLinks(true);
    m_pTextBrowser->setContextMenuPolicy(Qt::NoContextMenu);
    ContentLayout()->addWidget(m_pTextBrowser);
}

HDRInfoDockWidget::~HDRInfoDockWidget()
{
    if (g_pInfoDockWidget == this)
        g_pInfoDockWidget = nullptr;
}

void HDRInfoDockWidget::UpdateText(const QString &html)
{
    m_sCurrentText = html;
    m_pTextBrowser->setHtml(html);
}

void HDRInfoDockWidget::EnableFixedSize(bool on)
{
    m_bFixedSize = on;
    if (on) {
        ApplySizeRules();
        return;
    }
    setMinimumSize(1, 1);
    setMaximumSize(UNLIMITED, UNLIMITED);
}

void HDRInfoDockWidget::ApplySizeRules()
{
    // While hidden nothing happens; showEvent applies the rules once the dock appears.
    if (!m_bFixedSize || !isVisible())
        return;
    if (isFloating()) {
        setMinimumSize(MIN_WIDTH, MIN_HEIGHT);
        setMaximumSize(UNLIMITED, UNLIMITED);
        return;
    }
    const auto *mainWindow = qobject_cast<QMainWindow *>(parentWidget());
    // Without a QMainWindow parent, the dock is treated as left-docked, so the side-area rules
    // apply.
    const Qt::DockWidgetArea area = mainWindow ? mainWindow->dockWidgetArea(this) : Qt::LeftDockWidgetArea;
    if (area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea) {
        setMinimumWidth(1);
        setMaximumWidth(UNLIMITED);
        // Top or bottom: the width is free, the height is fixed at 193.
        setFixedHeight(TOP_BOTTOM_HEIGHT);
    } else {
        setFixedWidth(MIN_WIDTH);
        setMinimumHeight(MIN_HEIGHT);
        setMaximumHeight(UNLIMITED);
    }
}

void HDRInfoDockWidget::GetInfoText(QString &)
{
}

QSize HDRInfoDockWidget::sizeHint() const
{
    // A 1x1 hint gives the layout no preferred size from the contents, so the limits set in
    // ApplySizeRules decide the size.
    return QSize(1, 1);
}

void HDRInfoDockWidget::paintEvent(QPaintEvent *event)
{
    HDRDockWidget::paintEvent(event);
}

void HDRInfoDockWidget::resizeEvent(QResizeEvent *event)
{
    const int w = event->size().width();
    const int h = event->size().height();
    // e.g. a 312x400 dock gives a 302x370 content widget and a 292x370 browser; std::max keeps
    // both at zero or more when the dock is tiny.
    ContentWidget()->setFixedSize(std::max(w - 10, 0), std::max(h - 30, 0));
    m_pTextBrowser->setFixedSize(std::max(w - 20, 0), std::max(h - 30, 0));
    HDRDockWidget::resizeEvent(event);
}

void HDRInfoDockWidget::closeEvent(QCloseEvent *event)
{
    // Emitted before the base handling, so listeners learn of every close.
    emit closeClicked();
    HDRDockWidget::closeEvent(event);
}

void HDRInfoDockWidget::showEvent(QShowEvent *event)
{
    ApplySizeRules();
    HDRDockWidget::showEvent(event);
}
