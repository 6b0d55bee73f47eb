/*
 * Keeps the chosen interface scheme in a three-key settings file and mirrors it in the style-sheet
 * engine and the Styles submenu. At start-up LoadFromFolderSettings copies the file into the
 * engine. createActions must run before createStyleMenu, which adds only actions that already
 * exist. All eight actions end in SwitchScheme. It reads the old values from the file and takes
 * the new ones from the fixed table or the design dialog. It then writes the file, and on a change
 * it re-labels the submenu, re-applies the base style sheet to the target and emits
 * refreshInterface.
 */
#include "gui/base/hdrstylescheme.h"

#include "gui/base/hdrstyleselectwindow.h"
#include "gui/base/hdrstylesheet.h"

#include "platform/log.h"
#include "platform/paths.h"
#include "platform/settingsbound.h"
#include "platform/settingsfile.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <QSettings>

namespace {

// The translation context matches the one in the QT_TRANSLATE_NOOP marks below, so Translated
// looks the marked texts up under the context they were extracted with.
const char *const CONTEXT = "HDRMainWindow";
const char *const KEY_CODE = "stylecode";
const char *const KEY_COLOR = "stylecolor";
const char *const KEY_BORDER = "styleborder";

// What each scheme action stands for and writes.
struct SSchemeAction
{
    // Equals the row's index: createActions stores the action at this slot, and
    // setStyleCodeMenuActTextIcon reads the table by scheme code, so both depend on it.
    int iCode;
    const char *pszText; // translation key
    const char *pszIcon;
    int iColor;
    bool bBorder;
};

// Picking one of these also writes its colour and border to the file, so a later run of the free
// scheme's dialog starts from that fixed scheme's colour.
const SSchemeAction s_FixedSchemes[CStyleScheme::FIXED_SCHEMES] = {
    {0, QT_TRANSLATE_NOOP("HDRMainWindow", "StyleSheet 1"), "StyleSheet1", 0x635F67, true},
    {1, QT_TRANSLATE_NOOP("HDRMainWindow", "StyleSheet 2"), "StyleSheet2", 0x67675F, false},
    {2, QT_TRANSLATE_NOOP("HDRMainWindow", "StyleSheet 3"), "StyleSheet3", 0x676767, true},
    {3, QT_TRANSLATE_NOOP("HDRMainWindow", "StyleSheet 4"), "StyleSheet4", 0xBFBFBF, false},
    {4, QT_TRANSLATE_NOOP("HDRMainWindow", "StyleSheet 5"), "StyleSheet5", 0x5F5F67, true},
    {5, QT_TRANSLATE_NOOP("HDRMainWindow", "StyleSheet 6"), "StyleSheet6", 0x6F5F5F, false},
    {6, QT_TRANSLATE_NOOP("HDRMainWindow", "StyleSheet 7"), "StyleSheet7", 0x6F675F, true},
};
// The free scheme has no fixed row; its text and icon are used only while the engine's code equals
// FREE_SCHEME.
const char *const FREE_TEXT = QT_TRANSLATE_NOOP("HDRMainWindow", "StyleSheet free");
const char *const FREE_ICON = "StyleSheetFree";
const char *const MENU_TITLE = QT_TRANSLATE_NOOP("HDRMainWindow", "Styles...");
const char *const MENU_ICON = "StyleMenu";
// Schemes offered in the submenu; the others exist without a menu entry.
constexpr int MENU_SCHEMES = 4;

QString Translated(const char *text)
{
    return QCoreApplication::translate(CONTEXT, text);
}

// The value of one key: the defaults of a first start without the file, and
// an empty value (0, false) for a key missing from a present file.
QVariant ReadKey(const char *key, const QVariant &missingFile)
{
    // The file is opened anew on each call, so the three readers open it once each. A null result
    // gives the first-start default, while a missing key gives an empty QVariant that converts to
    // 0 or false.
    const std::unique_ptr<QSettings> settings = PL_ReadSettingsFile(CStyleScheme::SettingsPath());
    if (!settings)
        return missingFile;
    return settings->value(QLatin1String(key), QVariant());
}

} // namespace

CStyleScheme::CStyleScheme(QObject *parent)
    : CStyleScheme(CStyleSheetEngine::Global(), parent)
{
}

CStyleScheme::CStyleScheme(CStyleSheetEngine &engine, QObject *parent)
    : QObject(parent), m_Engine(engine)
{
}

QString CStyleScheme::SettingsPath()
{
    return PL_UserDataFolder() + QStringLiteral("/stylecode.ini");
}

int CStyleScheme::StyleCodeFromFolderSettings() const
{
    const int code = ReadKey(KEY_CODE, CStyleSheetEngine::DEFAULT_STYLE_CODE).toInt();
    PL_Log("StyleCodeFromFolderSettings: %d", code);
    return code;
}

int CStyleScheme::StyleColorFromFolderSettings() const
{
    const int color = ReadKey(KEY_COLOR, CStyleSheetEngine::DEFAULT_STYLE_COLOR).toInt();
    PL_Log("StyleColorFromFolderSettings: %d", color);
    return color;
}

bool CStyleScheme::StyleBorderFromFolderSettings() const
{
    const bool border = ReadKey(KEY_BORDER, CStyleSheetEngine::DEFAULT_STYLE_BORDER).toBool();
    PL_Log("StyleBorderFromFolderSettings: %d", border ? 1 : 0);
    return border;
}

void CStyleScheme::StyleCodeToFolderSettings(int code, int color, bool border)
{
    {
        // The inner block releases the settings object before the engine takes the new values; a
        // failed sync is only logged.
        const std::unique_ptr<CSettingsFile> settings = PL_WriteSettingsFileWithRoom(SettingsPath());
        settings->setValue(QLatin1String(KEY_CODE), code);
        settings->setValue(QLatin1String(KEY_COLOR), color);
        settings->setValue(QLatin1String(KEY_BORDER), border);
        // The scheme still changes for this session; the next start reads the old file.
        if (settings->Sync() != QSettings::NoError)
            PL_Log("stylecode.ini could not be written: %s", qPrintable(SettingsPath()));
    }
    // The engine only stores the values; restyling happens in SwitchScheme after this call.
    m_Engine.SetScheme(code, color, border);
}

void CStyleScheme::LoadFromFolderSettings()
{
    const int code = StyleCodeFromFolderSettings();
    const int color = StyleColorFromFolderSettings();
    const bool border = StyleBorderFromFolderSettings();
    // Only the engine changes here; nothing is restyled until setStyleSheetFromCSS runs.
    m_Engine.SetScheme(code, color, border);
}

void CStyleScheme::createActions(QObject *parent)
{
    for (const SSchemeAction &scheme : s_FixedSchemes) {
        // Each action is a child of the given parent, which owns it; this object keeps only the
        // pointers.
        auto *action = new QAction(QIcon::fromTheme(QLatin1String(scheme.pszIcon)), Translated(scheme.pszText), parent);
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, &CStyleScheme::styleSheetActClicked);
        m_pStyleSheetAct[scheme.iCode] = action;
    }
    m_pStyleSheetFreeAct = new QAction(QIcon::fromTheme(QLatin1String(FREE_ICON)), Translated(FREE_TEXT), parent);
    m_pStyleSheetFreeAct->setCheckable(true);
    connect(m_pStyleSheetFreeAct, &QAction::triggered, this, &CStyleScheme::styleSheetActClicked);
}

QMenu *CStyleScheme::createStyleMenu(QMenu *menu)
{
    m_pStyleMenu = menu->addMenu(QIcon::fromTheme(QLatin1String(MENU_ICON)), Translated(MENU_TITLE));
    // Only codes 0 to 3 get a submenu entry; codes 4 to 6 and the free action are created but not
    // added here.
    for (int code = 0; code < MENU_SCHEMES; ++code)
        if (m_pStyleSheetAct[code])
            m_pStyleMenu->addAction(m_pStyleSheetAct[code]);
    // Gives the new submenu the active scheme's title, icon and checks straight away.
    setStyleCodeMenuActTextIcon();
    return m_pStyleMenu;
}

void CStyleScheme::setStyleCodeMenuActTextIcon()
{
    const int code = m_Engine.StyleCode();
    const char *text = nullptr;
    const char *icon = nullptr;
    // A code outside 0..6 that is not FREE_SCHEME leaves text null, so the title and icon keep
    // their last values while the checks are still synced.
    if (code >= 0 && code < FIXED_SCHEMES) {
        text = s_FixedSchemes[code].pszText;
        icon = s_FixedSchemes[code].pszIcon;
    } else if (code == CStyleSheetEngine::FREE_SCHEME) {
        text = FREE_TEXT;
        icon = FREE_ICON;
    }
    if (m_pStyleMenu && text) {
        // Example: active code 2 gives the translated "Styles..." followed by " (StyleSheet 3)" in
        // its translated form.
        m_pStyleMenu->setTitle(Translated(MENU_TITLE) + QStringLiteral(" (") + Translated(text) + QStringLiteral(")"));
        m_pStyleMenu->setIcon(QIcon::fromTheme(QLatin1String(icon)));
    }
    SyncActionChecks();
}

void CStyleScheme::SyncActionChecks()
{
    const int code = m_Engine.StyleCode();
    // For a known code exactly one action ends up checked; for an unknown code all are cleared.
    for (int k = 0; k < FIXED_SCHEMES; ++k)
        if (m_pStyleSheetAct[k])
            m_pStyleSheetAct[k]->setChecked(code == k);
    if (m_pStyleSheetFreeAct)
        m_pStyleSheetFreeAct->setChecked(code == CStyleSheetEngine::FREE_SCHEME);
}

HDRStyleSelectWindow *CStyleScheme::CreateStyleSelectWindow(QWidget *parent)
{
    // Each call makes a new dialog and replaces the kept pointer; the earlier dialog stays with
    // its parent.
    m_pStyleSelectWindow = new HDRStyleSelectWindow(parent);
    m_pStyleSelectWindow->setObjectName(QStringLiteral("styleseelect_window"));
    return m_pStyleSelectWindow;
}

QAction *CStyleScheme::StyleSheetAct(int code) const
{
    // The free action cannot be reached through a code; StyleSheetFreeAct returns it.
    return code >= 0 && code < FIXED_SCHEMES ? m_pStyleSheetAct[code] : nullptr;
}

void CStyleScheme::styleSheetActClicked()
{
    // sender() is the triggering action; a call that did not come through a signal gives null, and
    // SwitchScheme returns at once.
    SwitchScheme(qobject_cast<QAction *>(sender()));
}

void CStyleScheme::SwitchScheme(QAction *action)
{
    if (!action)
        return;
    // The file, not the members, is the record the switch compares against.
    const int oldCode = StyleCodeFromFolderSettings();
    const int oldColor = StyleColorFromFolderSettings();
    const bool oldBorder = StyleBorderFromFolderSettings();

    int newCode = oldCode;
    int newColor = oldColor;
    bool newBorder = oldBorder;
    if (action == m_pStyleSheetFreeAct) {
        // Without a dialog, colour and border stay the old ones, so the code does not change.
        // exec() blocks until the dialog closes, and Color() and Border() hold the SetData values
        // unless the user confirmed.
        if (m_pStyleSelectWindow) {
            m_pStyleSelectWindow->SetData(oldColor, oldBorder);
            m_pStyleSelectWindow->exec();
            newColor = m_pStyleSelectWindow->Color();
            newBorder = m_pStyleSelectWindow->Border();
        }
        // Only a real change makes the scheme free. Confirming the old colour and border keeps the
        // current code, even a fixed one.
        if (newColor != oldColor || newBorder != oldBorder)
            newCode = CStyleSheetEngine::FREE_SCHEME;
    } else {
        const SSchemeAction *scheme = nullptr;
        // Actions are matched by pointer; an action that is not one of these finds no row and
        // returns before anything is written.
        for (const SSchemeAction &s : s_FixedSchemes)
            if (m_pStyleSheetAct[s.iCode] == action)
                scheme = &s;
        if (!scheme)
            return;
        newCode = scheme->iCode;
        newColor = scheme->iColor;
        newBorder = scheme->bBorder;
    }

    // This is written even when nothing changed, which also puts the same values back into the
    // engine.
    StyleCodeToFolderSettings(newCode, newColor, newBorder);
    if (newCode == oldCode && newColor == oldColor && newBorder == oldBorder) {
        // Triggering a checked action unchecks it; the active scheme keeps its mark.
        SyncActionChecks();
        return;
    }
    setStyleCodeMenuActTextIcon();
    // Without a target, only the engine, the submenu and the signal change; the base sheet is not
    // re-applied.
    if (m_pStyleSheetTarget)
        m_Engine.setStyleSheetFromCSS(m_pStyleSheetTarget);
    emit refreshInterface();
}
