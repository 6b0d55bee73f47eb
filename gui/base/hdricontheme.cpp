#include "gui/base/hdricontheme.h"

#include <QIcon>
#include <QStringList>

namespace HDRIconTheme {

void Install()
{
    // Only the program's own theme: a desktop theme must not supply icons of the same name.
    QIcon::setThemeSearchPaths(QStringList{QString::fromLatin1(SEARCH_PATH)});
    QIcon::setThemeName(QString::fromLatin1(NAME));
}

} // namespace HDRIconTheme
