#pragma once
// Keyboard shortcuts come from the read-only settings/shortcuts.ini, not from
// the code: a group per category, a key per shortcut name. A value is
// "QKeySequence::" with a standard key name, "Qt::" with an arrow, plus or
// minus key name, or a key in Qt's portable text form (first key only).

#include <QKeySequence>
#include <QString>

#include <memory>

class QSettings;
class QShortcut;
class QWidget;

class CShortcutHelper
{
public:
    // An extra modifier added to the configured key (not to standard keys).
    enum EModifier
    {
        MODIFIER_NONE = 0,
        MODIFIER_SHIFT = 0x02000000, // Qt::SHIFT
        MODIFIER_CTRL = 0x04000000,  // Qt::CTRL
    };

    explicit CShortcutHelper(const QString &path);
    ~CShortcutHelper();

    // <Contents>/settings/shortcuts.ini
    static QString DefaultPath();

    void SetCategory(const QString &category);
    // Empty when nothing usable is configured for the name.
    QKeySequence GetShortcut(const QString &name, EModifier modifier) const;
    // A window shortcut on parent for the configured key; null when none.
    QShortcut *CreateShortcut(QWidget *parent, const QString &name, EModifier modifier) const;

    // Qt's standard keys HelpContents (1) to Quit (65) by their exact names; 0 otherwise.
    QKeySequence::StandardKey TranslateStandardKey(const QString &name) const;
    // Key_Left, Key_Right, Key_Up, Key_Down, Key_Plus, Key_Minus; 0 otherwise.
    int TranslateKey(const QString &name) const;

private:
    std::unique_ptr<QSettings> m_pSettings;
    QString m_sCategory;
};
