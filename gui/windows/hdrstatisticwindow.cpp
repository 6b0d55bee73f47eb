/*
 * Builds the statistic dialog: a fixed-size read-only browser above a right-aligned exit button,
 * both in a top-centred column added to the base dialog's main layout. Each time the window is
 * shown, the browser's HTML is replaced with the report text of the main window's statistic store
 * before the base show handling runs. With no main window or no store, the browser is emptied
 * instead.
 */
#include "gui/windows/hdrstatisticwindow.h"

#include "gui/base/hdrtooltip.h"
#include "gui/main/hdrmainwindow.h"
#include "model/statistic.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>

HDRStatisticWindow::HDRStatisticWindow(QWidget *parent)
    : HDRInfoDialog(parent)
{
    // The theme icon is used if the theme has one; otherwise the icon is empty.
    setWindowIcon(QIcon::fromTheme(QStringLiteral("ProgrammSmybol"), QIcon()));
    setWindowTitle(tr("Statistic Window Title"));

    auto *layout = new QVBoxLayout();
    layout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    MainLayout()->addLayout(layout);

    // A browser without a context menu.
    m_pTextBrowser = new _QTextBrowser(this);
    m_pTextBrowser->setReadOnly(true);
    m_pTextBrowser->setFixedSize(BROWSER_SIZE, BROWSER_SIZE);
    // Links in the report open outside the browser instead of replacing the report.
    m_pTextBrowser->setOpenExternalLinks(true);
    layout->addWidget(m_pTextBrowser);

    auto *buttons = new QHBoxLayout();
    layout->addLayout(buttons);
    m_pExitButton = new QPushButton(tr("Statistic Exit"), this);
    m_pExitButton->setFixedSize(EXIT_BUTTON_WIDTH, EXIT_BUTTON_HEIGHT);
    m_pExitButton->setToolTip(HDRToolTipText(tr("tooltip StatistikWindow verlassen")));
    buttons->addWidget(m_pExitButton, 0, Qt::AlignRight | Qt::AlignVCenter);
    connect(m_pExitButton, &QPushButton::clicked, this, &HDRStatisticWindow::exitClicked);
}

void HDRStatisticWindow::showEvent(QShowEvent *event)
{
    HDRStatistic *store = g_pHDRMainWindow ? g_pHDRMainWindow->m_pStatistic : nullptr;
    m_pTextBrowser->setHtml(store ? store->CreateText() : QString());
    QDialog::showEvent(event);
}

void HDRStatisticWindow::done(int r)
{
    QDialog::done(r);
}

void HDRStatisticWindow::exitClicked()
{
    close();
}
