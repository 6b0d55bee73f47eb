// The layers of the source tree: app -> gui -> guibase -> model -> engine ->
// platform. Windows reach pictures through the model, so no file under gui/
// includes an operator family (engine/kernels/...) or the execution manager;
// the engine includes nothing of the model, the windows or the widget
// library; the model includes nothing of the windows or the widget library.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <gtest/gtest.h>

#include <string>

namespace {

// One include line of a source file.
struct Include
{
    QString m_sFile; // path from the source root
    int m_iLine = 0;
    QString m_sTarget; // the name between the quotes or the angle brackets
};

// The include lines of a text.
QList<Include> includesOf(const QString &file, const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])"));
    QList<Include> result;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch match = pattern.match(lines[i]);
        if (match.hasMatch())
            result.append({file, i + 1, match.captured(1)});
    }
    return result;
}

// Headers of the widget library: the names in its include folder, and the
// folder itself as a prefix.
struct WidgetHeaders
{
    QSet<QString> m_names;
    bool contains(const QString &target) const
    {
        return m_names.contains(target) || target.startsWith(QLatin1String("QtWidgets/"));
    }
};

WidgetHeaders widgetHeaders()
{
    WidgetHeaders headers;
    for (const QString &dir : QString::fromUtf8(VARNELO_WIDGET_HEADERS).split(QLatin1Char(';')))
        for (const QString &name : QDir(dir).entryList(QDir::Files))
            headers.m_names.insert(name);
    headers.m_names.insert(QStringLiteral("QtWidgets"));
    return headers;
}

// Why an include breaks the layers, or an empty string.
QString violation(const Include &include, const WidgetHeaders &widgets)
{
    const QString &from = include.m_sFile;
    const QString &to = include.m_sTarget;
    if (from.startsWith(QLatin1String("gui/"))) {
        if (to.startsWith(QLatin1String("engine/kernels/")))
            return QStringLiteral("a window includes an operator family; pictures come through the model");
        if (to == QLatin1String("engine/openclmanager.h"))
            return QStringLiteral("a window includes the execution manager; the model runs the kernels");
    }
    if (from.startsWith(QLatin1String("engine/"))) {
        if (to.startsWith(QLatin1String("model/")) || to.startsWith(QLatin1String("gui/")))
            return QStringLiteral("the engine includes a layer above it");
        if (widgets.contains(to))
            return QStringLiteral("the engine includes a widget header");
    }
    if (from.startsWith(QLatin1String("model/"))) {
        if (to.startsWith(QLatin1String("gui/")))
            return QStringLiteral("the model includes a window header");
        if (widgets.contains(to))
            return QStringLiteral("the model includes a widget header");
    }
    return QString();
}

QStringList violations(const QList<Include> &includes, const WidgetHeaders &widgets)
{
    QStringList found;
    for (const Include &include : includes) {
        const QString why = violation(include, widgets);
        if (!why.isEmpty())
            found << QStringLiteral("%1:%2: #include %3: %4")
                         .arg(include.m_sFile)
                         .arg(include.m_iLine)
                         .arg(include.m_sTarget, why);
    }
    return found;
}

// Every include of the sources under the layered folders.
QList<Include> treeIncludes(int *files)
{
    const QDir root(QString::fromUtf8(VARNELO_SOURCE_DIR));
    QList<Include> result;
    *files = 0;
    for (const QString &folder : {QStringLiteral("engine"), QStringLiteral("model"), QStringLiteral("gui")}) {
        QDirIterator it(root.filePath(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
                ADD_FAILURE() << "cannot read " << path.toStdString();
                continue;
            }
            ++*files;
            result += includesOf(root.relativeFilePath(path), QString::fromUtf8(file.readAll()));
        }
    }
    return result;
}

} // namespace

TEST(Layering, TheSourceTreeKeepsItsLayers)
{
    const WidgetHeaders widgets = widgetHeaders();
    ASSERT_TRUE(widgets.contains(QStringLiteral("QWidget"))) << "widget headers not found";
    int files = 0;
    const QList<Include> includes = treeIncludes(&files);
    EXPECT_GT(files, 100) << "the source tree was not found";
    const QStringList found = violations(includes, widgets);
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

TEST(Layering, EachRuleCatchesItsInclude)
{
    const WidgetHeaders widgets = widgetHeaders();
    struct Case
    {
        const char *m_pFile;
        const char *m_pLine;
        bool m_bBreaks;
    };
    const Case cases[] = {
        {"gui/windows/w.cpp", "#include \"engine/kernels/colour.h\"", true},
        {"gui/base/b.h", "  #  include \"engine/openclmanager.h\"", true},
        {"gui/view/v.cpp", "#include \"engine/MP_calc.h\"", false},
        {"gui/view/v.cpp", "#include \"model/exposure.h\"", false},
        {"engine/imaging/zoom.cpp", "#include \"model/options.h\"", true},
        {"engine/MP_calc.cpp", "#include \"gui/base/hdrslider.h\"", true},
        {"engine/kernels/colour.cpp", "#include <QWidget>", true},
        {"engine/kernels/colour.cpp", "#include <QtCore>", false},
        {"engine/kernels/colour.cpp", "#include \"engine/openclmanager.h\"", false},
        {"model/exposure.cpp", "#include \"gui/base/hdrprogresswindow.h\"", true},
        {"model/exposure.cpp", "#include <QPushButton>", true},
        {"model/exposure.cpp", "#include <QtWidgets/QLabel>", true},
        {"model/exposure.cpp", "#include <QImage>", false},
        {"model/exposure.cpp", "#include \"engine/openclmanager.h\"", false},
        {"model/exposure.cpp", "// #include <QWidget> in a comment", false},
    };
    for (const Case &c : cases) {
        const QList<Include> includes = includesOf(QString::fromUtf8(c.m_pFile), QString::fromUtf8(c.m_pLine));
        EXPECT_EQ(violations(includes, widgets).size(), c.m_bBreaks ? 1 : 0) << c.m_pFile << ": " << c.m_pLine;
    }
}
