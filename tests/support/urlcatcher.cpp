/*
 * Registers this object as the desktop handler for each given scheme, appends every URL handed to
 * it to m_Urls, and unregisters those schemes when destroyed.
 */
#include "tests/support/urlcatcher.h"

#include <QDesktopServices>

namespace testsupport {

CUrlCatcher::CUrlCatcher(const QStringList &schemes)
    : m_Schemes(schemes)
{
    // "open" must match the slot's name, since the desktop service invokes it by name.
    for (const QString &scheme : m_Schemes)
        QDesktopServices::setUrlHandler(scheme, this, "open");
}

CUrlCatcher::~CUrlCatcher()
{
    for (const QString &scheme : m_Schemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

void CUrlCatcher::open(const QUrl &url)
{
    m_Urls.append(url);
}

} // namespace testsupport
