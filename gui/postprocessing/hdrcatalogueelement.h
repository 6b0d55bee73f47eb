#pragma once
// Reading the control elements of the operator catalogue: texts translated
// in the catalogue's context, the rule that shows a control, and number
// attributes.

#include <QCoreApplication>
#include <QDomElement>
#include <QString>

namespace ppcatalogue {

inline QString trOp(const QString &key)
{
    return QCoreApplication::translate("PPOperators.xml", key.toUtf8().constData());
}

// Shown when visible and of a version below 3.
inline bool shownFlag(const QDomElement &e)
{
    return e.attribute("visible") == "1" && e.attribute("version").toInt() < 3;
}

inline float attrF(const QDomElement &e, const char *name)
{
    return e.attribute(name).toFloat();
}

} // namespace ppcatalogue
