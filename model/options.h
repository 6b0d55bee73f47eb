#pragma once
// The process-wide options the whole interface consults: the interface
// language with its translators, and the preview and real-time modes. A plain
// class with public flags; the windows and the model read and set them directly.

#include <QLocale>
#include <QString>
#include <QTranslator>

class COptions
{
public:
    static COptions *getInstance();
    static COptions *getInstancePtr();
    static void destroy();

    // Chooses and loads the interface language and switches both modes on.
    void init();
    // True when the locale is one of the supported ones, letter case included.
    bool CheckValidLocale(const QString &locale);
    // True when the locale's translation file loads and translates the probe key.
    bool IsLocaleAvailable(const QString &locale) const;
    // Stores a supported locale in language.ini; takes effect at the next init().
    // False when the file could not be written (the session keeps the choice).
    bool SetLocale(const QString &locale);
    // "language.ini" in the user data folder.
    static QString LanguageIniPath();
    // Installs the program's translator and Qt's own (its dialogs' and
    // questions' texts) in the application.
    void InstallTranslators();

    // The locale of the interface language, for the numbers in its texts;
    // the default locale while no language was chosen.
    static QLocale InterfaceLocale();

    // The system locale's name as init() sees it; tests put another in its
    // place (an empty name restores the system's).
    static QString SystemLocaleName();
    static void OverrideSystemLocale(const QString &name);

    bool m_bPreviewMode = true;
    bool m_bRealTimeMode = true;
    QString m_sLocale;
    QTranslator m_Translator;
    // Qt's own texts in the interface language ("qtbase_<language>").
    QTranslator m_QtTranslator;

private:
    COptions() = default;
    static COptions *m_pInstance;
    static QString s_sSystemLocaleOverride;
};

// The supported locales in their fallback order.
extern const char *const LOCALES[6];
