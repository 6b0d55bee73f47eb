// Main window: the title, the link file that adds a caption to it, the
// manual and the two web pages.
#include "gui/main/hdrmainwindow.h"

#include "model/options.h"
#include "platform/log.h"
#include "platform/paths.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>

namespace {

QString LinkIniPath()
{
    return PL_ContentsFolder() + QStringLiteral("/settings/link_varnelo.ini");
}

QString HelpFilePath(const QString &locale)
{
    return (PL_ContentsFolder() + QStringLiteral("/help/") + QStringLiteral("varnelo") + QStringLiteral("help%1_") +
            locale + QStringLiteral(".pdf"))
        .arg(2);
}

// The translated web address with its placeholder filled in.
QUrl WebPage(QString text, const char *placeholder, const QString &address)
{
    text.replace(QLatin1String(placeholder), address, Qt::CaseInsensitive);
    return QUrl(text);
}

} // namespace

void HDRMainWindow::LoadAllLinkIniInformation()
{
    m_sCaptionText.clear();
    const QString path = LinkIniPath();
    if (QFileInfo::exists(path)) {
        const QSettings link(path, QSettings::IniFormat);
        const QString caption = link.value(QStringLiteral("captiontext"), QString()).toString();
        if (!caption.isEmpty())
            m_sCaptionText = QStringLiteral(" - ") + caption;
        m_sBrowserPage = link.value(QStringLiteral("openbrowserpage"), QString()).toString();
    }
    m_sHomepageURL = tr("HomepageURL VARNELO NORMAL");
    m_sUpdatepageURL = tr("UpdatepageURL VARNELO NORMAL");
}

void HDRMainWindow::updateWindowTitle()
{
    QString project;
    if (!m_sProjectPath.isEmpty())
        project =
            QStringLiteral(" - ") + (saveProjectAct->isEnabled() ? QStringLiteral("*") : QString()) + m_sProjectPath;
    // One pass: a "%" inside one of the texts stays as it is.
    setWindowTitle(QStringLiteral("%1 %2 %3%4%5%6%7")
                       .arg(QCoreApplication::translate("Program", "VERSION_NAME VARNELO"),
                            QCoreApplication::translate("Program", "VARNELO VERSION_NORMAL"), QString(), QString(),
                            QString(), m_sCaptionText, project));
}

void HDRMainWindow::homepage()
{
    CountUsage("m_iHomepageOpened");
    QDesktopServices::openUrl(WebPage(tr("Homepage URL"), "CODE_HOMEPAGEURL", m_sHomepageURL));
}

void HDRMainWindow::updatePage()
{
    CountUsage("m_iUpdatepageOpened");
    QDesktopServices::openUrl(WebPage(tr("UpdatePage URL"), "CODE_UPDATEPAGEURL", m_sUpdatepageURL));
}

void HDRMainWindow::help()
{
    const QString path = HelpFilePath(COptions::getInstance()->m_sLocale);
    CountUsage("m_iHelpOpened");
    PL_Log("Öffne: %s", qPrintable(path));
    // No check that the manual exists: the viewer reports what it cannot open.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
