// Options singleton: locale choice, translator and the two calculation modes.
#include "model/options.h"

#include "platform/log.h"
#include "platform/paths.h"
#include "platform/settingsbound.h"
#include "platform/settingsfile.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>

#include <initializer_list>

// init also tries these in this order when the chosen locale does not translate.
const char *const LOCALES[6] = {"de_DE", "en_GB", "en_US", "fr_FR", "it_IT", "es_ES"};

COptions *COptions::m_pInstance = nullptr;
QString COptions::s_sSystemLocaleOverride;

namespace {

const char *const kProbeContext = "Program";
const char *const kProbeKey = "VERSION_NAME VARNELO";

QString translationFile(const QString &locale)
{
    return PL_ContentsFolder() + QStringLiteral("/translations/hdrquendra_") + locale;
}

bool translatesProbe(const QTranslator &translator)
{
    // A file that loads but has no entry for this key counts as not translating.
    return !translator.translate(kProbeContext, kProbeKey).isEmpty();
}

// Qt's own texts from the system's Qt translations; without a file for the
// language the translator stays empty and Qt speaks English.
void LoadQtTranslation(QTranslator &translator, const QString &locale)
{
    // Loading by QLocale tries the locale's language variants, such as qtbase_de_DE, then
    // qtbase_de, in Qt's translations folder.
    if (!translator.load(QLocale(locale), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        PL_Log("No Qt translation for %s", qPrintable(locale));
}

// Regional variants that share a translation with their main locale.
QString foldSystemLocale(QString name)
{
    struct Fold
    {
        const char *target;
        std::initializer_list<const char *> variants;
    };
    static const Fold folds[] = {
        {"de_DE", {"de_AT", "de_CH", "de_LU", "de_LI"}},
        {"en_GB", {"en_AU", "en_BZ", "en_CA", "en_CB", "en_IN", "en_IE", "en_JM", "en_NZ", "en_PH", "en_ZA", "en_TT"}},
        {"fr_FR", {"fr_BE", "fr_CA", "fr_LU", "fr_CH"}},
    };
    for (const Fold &fold : folds)
        for (const char *variant : fold.variants)
            name.replace(QString::fromLatin1(variant), QString::fromLatin1(fold.target), Qt::CaseInsensitive);
    return name;
}

} // namespace

COptions *COptions::getInstance()
{
    // The instance is created on the first call. getInstancePtr never creates one and returns null
    // before this call or after destroy().
    if (!m_pInstance)
        m_pInstance = new COptions();
    return m_pInstance;
}

COptions *COptions::getInstancePtr()
{
    return m_pInstance;
}

void COptions::destroy()
{
    delete m_pInstance;
    m_pInstance = nullptr;
}

void COptions::init()
{
    m_bPreviewMode = true;
    m_bRealTimeMode = true;

    QString candidate;
    // A saved choice wins; the system locale is used only when language.ini cannot be read.
    if (const std::unique_ptr<QSettings> ini = PL_ReadSettingsFile(LanguageIniPath()))
        candidate = ini->value(QStringLiteral("locale")).toString();
    else
        candidate = foldSystemLocale(SystemLocaleName());
    // Anything outside LOCALES, such as "nl_NL", falls back to "en_GB".
    if (!CheckValidLocale(candidate))
        candidate = QStringLiteral("en_GB");

    (void)m_Translator.load(translationFile(candidate));
    // If the chosen file is missing or lacks the probe key, the first entry of LOCALES with a
    // usable file replaces it. If none has one, the candidate stays as it is.
    if (!translatesProbe(m_Translator)) {
        for (const char *locale : LOCALES) {
            if (IsLocaleAvailable(QString::fromLatin1(locale))) {
                candidate = QString::fromLatin1(locale);
                (void)m_Translator.load(translationFile(candidate));
                break;
            }
        }
    }

    PL_Log("Selected Locale: %s", qPrintable(candidate));
    // This writes the choice to language.ini, so the next start reads it instead of the system
    // locale.
    SetLocale(candidate);
    LoadQtTranslation(m_QtTranslator, candidate);
}

void COptions::InstallTranslators()
{
    // Qt searches the translator installed last first, so its own texts are looked up in
    // m_QtTranslator before m_Translator.
    QCoreApplication::installTranslator(&m_Translator);
    QCoreApplication::installTranslator(&m_QtTranslator);
}

bool COptions::CheckValidLocale(const QString &locale)
{
    for (const char *known : LOCALES)
        if (locale == QLatin1String(known))
            return true;
    return false;
}

bool COptions::IsLocaleAvailable(const QString &locale) const
{
    QTranslator probe;
    // A file that loads but holds no messages is rejected before the probe is tried.
    if (!probe.load(translationFile(locale)) || probe.isEmpty())
        return false;
    return translatesProbe(probe);
}

QString COptions::LanguageIniPath()
{
    return PL_UserDataFolder() + QStringLiteral("/language.ini");
}

bool COptions::SetLocale(const QString &locale)
{
    // An unknown locale is neither written nor stored, and the call still returns true.
    if (!CheckValidLocale(locale))
        return true;
    const std::unique_ptr<CSettingsFile> ini = PL_WriteSettingsFileWithRoom(LanguageIniPath());
    ini->setValue(QStringLiteral("locale"), locale);
    // The choice still holds for this session; the next start chooses anew.
    const bool bWritten = ini->Sync() == QSettings::NoError;
    if (!bWritten)
        PL_Log("language.ini could not be written: %s", qPrintable(LanguageIniPath()));
    // The locale is kept for this session even when the file could not be written.
    m_sLocale = locale;
    return bWritten;
}

QLocale COptions::InterfaceLocale()
{
    const COptions *options = getInstancePtr();
    // Before init, or after destroy, this returns the default QLocale.
    return options && !options->m_sLocale.isEmpty() ? QLocale(options->m_sLocale) : QLocale();
}

QString COptions::SystemLocaleName()
{
    // A non-empty override replaces the system name; for example, overriding with "de_CH" makes
    // init fold it to "de_DE".
    return s_sSystemLocaleOverride.isEmpty() ? QLocale::system().name() : s_sSystemLocaleOverride;
}

void COptions::OverrideSystemLocale(const QString &name)
{
    s_sSystemLocaleOverride = name;
}
