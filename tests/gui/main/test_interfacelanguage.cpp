// The texts the main window, its docks and its windows look up while they
// are built, catalogue names and tables included: each has an English
// translation, and one that reads the same in English (an English source
// text, a word of both languages) or a tooltip key has a German one too.
#include "tests/gui/main/mainwindowtest.h"

#include <QRegularExpression>
#include <QTranslator>

#include <mutex>
#include <set>
#include <utility>

namespace interfacelanguage {

// Answers nothing and keeps every lookup; installed last, it is asked first.
class CLookupRecorder : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (context && source && *source) {
            const std::lock_guard<std::mutex> lock(m_Mutex);
            m_Lookups.emplace(context, source);
        }
        return QString();
    }
    std::set<std::pair<QByteArray, QByteArray>> Lookups() const
    {
        const std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Lookups;
    }

private:
    mutable std::mutex m_Mutex;
    mutable std::set<std::pair<QByteArray, QByteArray>> m_Lookups;
};

class InterfaceLanguage : public MainWindowTest
{
protected:
    void SetUp() override
    {
        QCoreApplication::installTranslator(&m_Recorder);
        MainWindowTest::SetUp();
    }
    void TearDown() override
    {
        QCoreApplication::removeTranslator(&m_Recorder);
        MainWindowTest::TearDown();
    }

    CLookupRecorder m_Recorder;
};

} // namespace interfacelanguage

using interfacelanguage::InterfaceLanguage;

TEST_F(InterfaceLanguage, EveryTextLookedUpWhileBuildingHasItsTranslations)
{
    QTranslator english;
    QTranslator german;
    ASSERT_TRUE(english.load("hdrquendra_en_GB", PL_ContentsFolder() + "/translations/"));
    ASSERT_TRUE(german.load("hdrquendra_de_DE", PL_ContentsFolder() + "/translations/"));
    // Qt's own classes bring their texts with Qt's translations.
    static const QRegularExpression qtContext(QStringLiteral("^Q[A-Z]"));
    static const QRegularExpression tooltipKey(QStringLiteral("^tooltip "),
                                               QRegularExpression::CaseInsensitiveOption);
    QStringList missing;
    int looked = 0;
    for (const auto &[context, source] : m_Recorder.Lookups()) {
        // Slider gradients go through the catalogue's translation as well, but are no text.
        if (qtContext.match(QString::fromUtf8(context)).hasMatch() || source.trimmed().isEmpty() ||
            source.startsWith("stop:"))
            continue;
        ++looked;
        const QString text = QString::fromUtf8(source);
        const QString name = QString::fromUtf8(context) + QStringLiteral(": ") + text;
        const QString inEnglish = english.translate(context.constData(), source.constData());
        if (inEnglish.isEmpty())
            missing << QStringLiteral("en ") + name;
        if ((inEnglish == text || tooltipKey.match(text).hasMatch()) &&
            german.translate(context.constData(), source.constData()).isEmpty())
            missing << QStringLiteral("de ") + name;
    }
    EXPECT_GT(looked, 1000);
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " texts without a translation:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
}
