// Every text the sources pass through the translation function has a
// translation in both languages: the English interface shows no German
// source text, the German one no key and no English source text. The texts
// are found as the translators' tool finds them, in the sources themselves.
#include "platform/paths.h"

#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

namespace translationcoverage {

struct SMessage
{
    QString context;
    QString source;
};

// The messages lupdate finds in the program's source folders.
QList<SMessage> SourceMessages(QString &error)
{
    QTemporaryDir dir;
    const QString ts = dir.path() + QStringLiteral("/sources.ts");
    const QString root = QStringLiteral(VARNELO_SOURCE_DIR);
    QProcess lupdate;
    lupdate.setWorkingDirectory(root);
    QStringList arguments = {QStringLiteral("-silent"), QStringLiteral("-no-obsolete"), QStringLiteral("-locations"),
                             QStringLiteral("none"),    QStringLiteral("-I"),           root};
    for (const char *folder : {"app", "gui", "model", "engine", "platform"})
        arguments << root + QLatin1Char('/') + QLatin1String(folder);
    lupdate.start(QStringLiteral(VARNELO_LUPDATE), arguments << QStringLiteral("-ts") << ts);
    if (!lupdate.waitForFinished(120000) || lupdate.exitCode() != 0) {
        error = QStringLiteral("lupdate failed: ") + QString::fromLocal8Bit(lupdate.readAllStandardError());
        return {};
    }
    QFile file(ts);
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file)) {
        error = QStringLiteral("unreadable: ") + ts;
        return {};
    }
    QList<SMessage> messages;
    const QDomNodeList contexts = document.elementsByTagName(QStringLiteral("context"));
    for (int i = 0; i < contexts.count(); ++i) {
        const QDomElement context = contexts.at(i).toElement();
        const QString name = context.firstChildElement(QStringLiteral("name")).text();
        for (QDomElement m = context.firstChildElement(QStringLiteral("message")); !m.isNull();
             m = m.nextSiblingElement(QStringLiteral("message")))
            messages.append({name, m.firstChildElement(QStringLiteral("source")).text()});
    }
    return messages;
}

} // namespace translationcoverage

TEST(Translations, EveryTextOfTheSourcesInBothLanguages)
{
    QTranslator english;
    QTranslator german;
    ASSERT_TRUE(english.load("hdrquendra_en_GB", PL_ContentsFolder() + "/translations/"));
    ASSERT_TRUE(german.load("hdrquendra_de_DE", PL_ContentsFolder() + "/translations/"));
    QString error;
    const QList<translationcoverage::SMessage> messages = translationcoverage::SourceMessages(error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // Far fewer would mean lupdate read only part of the sources.
    EXPECT_GT(messages.size(), 800);
    QStringList missing;
    for (const auto &m : messages) {
        const QByteArray context = m.context.toUtf8();
        const QByteArray source = m.source.toUtf8();
        if (english.translate(context.constData(), source.constData()).isEmpty())
            missing << QStringLiteral("en ") + m.context + QStringLiteral(": ") + m.source;
        if (german.translate(context.constData(), source.constData()).isEmpty())
            missing << QStringLiteral("de ") + m.context + QStringLiteral(": ") + m.source;
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " texts without a translation:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
}
