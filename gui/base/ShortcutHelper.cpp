/*
 * Reads shortcut keys from an INI file through QSettings, in the group chosen with SetCategory,
 * and turns each stored value into a key sequence. GetShortcut picks how to read the value by its
 * prefix: a standard key name, one of a few named keys, or portable text of which only the first
 * key is kept. The extra modifier is added to every kind but standard keys. CreateShortcut wraps a
 * non-empty result in a window shortcut.
 */
#include "gui/base/ShortcutHelper.h"

#include "platform/paths.h"

#include <QMetaEnum>
#include <QSettings>
#include <QShortcut>
#include <QWidget>
#include <QStringList>

namespace {

const QLatin1String STANDARD_PREFIX("QKeySequence::");
const QLatin1String KEY_PREFIX("Qt::");
// Upper bound of the accepted standard key values; a name that maps above it is refused.
constexpr int LAST_STANDARD_KEY = QKeySequence::Quit;

// One key with the extra modifier added to its own; nothing when the key
// itself is unknown. A modifier the key already has stays single.
QKeySequence WithModifier(QKeyCombination key, CShortcutHelper::EModifier modifier)
{
    // Key_unknown and the zero combination both mean no usable key, for example the 0 from an
    // unknown TranslateKey name.
    if (key.key() == Qt::Key_unknown || key.toCombined() == 0)
        return QKeySequence();
    // The enum values equal Qt's modifier bits, so they cast straight into KeyboardModifiers.
    const Qt::KeyboardModifiers extra(static_cast<int>(modifier));
    return QKeySequence(QKeyCombination(key.keyboardModifiers() | extra, key.key()));
}

} // namespace

CShortcutHelper::CShortcutHelper(const QString &path)
    : m_pSettings(std::make_unique<QSettings>(path, QSettings::IniFormat))
{
}

CShortcutHelper::~CShortcutHelper() = default;

QString CShortcutHelper::DefaultPath()
{
    return PL_ContentsFolder() + QStringLiteral("/settings/shortcuts.ini");
}

void CShortcutHelper::SetCategory(const QString &category)
{
    m_sCategory = category;
}

QKeySequence CShortcutHelper::GetShortcut(const QString &name, EModifier modifier) const
{
    // Without a category there is no group to look in, so nothing counts as configured.
    if (m_sCategory.isEmpty() || !m_pSettings)
        return QKeySequence();
    const QVariant stored = m_pSettings->value(m_sCategory + QLatin1Char('/') + name);
    // An unquoted text with commas reads as a list; it is still one value.
    const QString value = stored.typeId() == QMetaType::QStringList ? stored.toStringList().join(QStringLiteral(", "))
                                                                     : stored.toString();
    if (value.isEmpty())
        return QKeySequence();
    if (value.startsWith(STANDARD_PREFIX))
        return QKeySequence(TranslateStandardKey(value.mid(STANDARD_PREFIX.size())));
    if (value.startsWith(KEY_PREFIX))
        return WithModifier(QKeyCombination::fromCombined(TranslateKey(value.mid(KEY_PREFIX.size()))), modifier);
    const QKeySequence parsed(value, QKeySequence::PortableText);
    // For example "Ctrl+S, Ctrl+Q" keeps only Ctrl+S, and with MODIFIER_SHIFT it becomes
    // Ctrl+Shift+S.
    return WithModifier(parsed.isEmpty() ? QKeyCombination() : parsed[0], modifier);
}

QShortcut *CShortcutHelper::CreateShortcut(QWidget *parent, const QString &name, EModifier modifier) const
{
    const QKeySequence sequence = GetShortcut(name, modifier);
    if (sequence.isEmpty())
        return nullptr;
    auto *shortcut = new QShortcut(sequence, parent);
    // Fires while the parent's top-level window is active.
    shortcut->setContext(Qt::WindowShortcut);
    return shortcut;
}

QKeySequence::StandardKey CShortcutHelper::TranslateStandardKey(const QString &name) const
{
    bool ok = false;
    const QByteArray key = name.toLatin1();
    const int value = QMetaEnum::fromType<QKeySequence::StandardKey>().keyToValue(key.constData(), &ok);
    // A name keyToValue does not know, or a value outside 1..Quit, gives UnknownKey and so an
    // empty sequence.
    if (!ok || value < 1 || value > LAST_STANDARD_KEY)
        return QKeySequence::UnknownKey;
    return static_cast<QKeySequence::StandardKey>(value);
}

int CShortcutHelper::TranslateKey(const QString &name) const
{
    struct
    {
        const char *name;
        int key;
    } const keys[] = {
        {"Key_Left", Qt::Key_Left}, {"Key_Right", Qt::Key_Right}, {"Key_Up", Qt::Key_Up},
        {"Key_Down", Qt::Key_Down}, {"Key_Plus", Qt::Key_Plus},   {"Key_Minus", Qt::Key_Minus},
    };
    for (const auto &k : keys)
        if (name == QLatin1String(k.name))
            return k.key;
    // 0 makes WithModifier return an empty sequence.
    return 0;
}
