#pragma once
// Every tooltip of the interface is a translated text in this frame.

#include <QString>

inline QString HDRToolTipText(const QString &text)
{
    return QStringLiteral("<H3><p>") + text + QStringLiteral("</p></H3><p></p>");
}
