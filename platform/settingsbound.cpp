// INI file sizes counted as Qt 6's INI writer forms the file: a "[General]"
// section for the top-level keys, then one section per first key level, a
// blank line between two sections, and a line "key=value" per key, the
// deeper key levels joined by "\".

#include "platform/settingsbound.h"

#include "platform/log.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QSet>
#include <QStringList>
#include <QVariant>

#include <algorithm>

namespace {

// Worst cases of a text with control characters: four bytes a character
// (an escape such as "\x1f", also for a hex digit that follows one; UTF-8
// takes at most as many), the "@String(...)" form of a text holding a NUL
// character, and a pair of quotes.
constexpr qint64 ESCAPED_CHARACTER_BYTES = 4;
constexpr qint64 TEXT_FRAME_BYTES = 11;

// "@Invalid()", what Qt writes for an empty list and an empty variant.
constexpr qint64 INVALID_BYTES = 10;

// A key level (or a section name): letters, digits and "_-." as they are,
// "/" as "\", other characters up to U+00FF as "%XX", the rest as "%UXXXX".
qint64 KeyBytes(const QString &key)
{
    qint64 bytes = 0;
    for (const QChar c : key) {
        const char16_t u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
                           u == '-' || u == '.' || u == '/';
        bytes += plain ? 1 : u <= 0xFF ? 3 : 6;
    }
    return bytes;
}

// "[name]" and its line end; the top level is "[General]", and a section
// that Qt would take for it gets a "%" ahead of its name.
qint64 SectionBytes(const QString &section)
{
    if (section.isEmpty())
        return qint64(sizeof("[General]\n")) - 1;
    const qint64 mark = section.compare(QLatin1String("general"), Qt::CaseInsensitive) == 0 ? 1 : 0;
    return 2 + mark + KeyBytes(section) + 1;
}

// A value that Qt stores as "@Type(...)" around its serialised bytes, each
// byte at most a four-byte escape, and quotes.
qint64 SerialisedBytes(const QVariant &value)
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream.setVersion(value.typeId() == QMetaType::QDateTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
    stream << value;
    return qint64(sizeof("@DateTime()")) - 1 + 4 * qint64(data.size()) + 2;
}

qint64 ValueBytes(const QVariant &value);

qint64 ListBytes(const QVariantList &list)
{
    if (list.isEmpty())
        return INVALID_BYTES;
    qint64 bytes = 2 * (qint64(list.size()) - 1); // ", " between two entries
    for (const QVariant &entry : list)
        bytes += ValueBytes(entry);
    return bytes;
}

qint64 ValueBytes(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return INVALID_BYTES;
    case QMetaType::QString:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return PL_IniTextBytes(value.toString());
    case QMetaType::QStringList: {
        const QStringList list = value.toStringList();
        if (list.isEmpty())
            return INVALID_BYTES;
        qint64 bytes = 2 * (qint64(list.size()) - 1);
        for (const QString &entry : list)
            bytes += PL_IniTextBytes(entry);
        return bytes;
    }
    case QMetaType::QByteArray:
        return qint64(sizeof("@ByteArray()")) - 1 + 4 * qint64(value.toByteArray().size()) + 2;
    case QMetaType::QVariantList:
        // A list of one entry is stored serialised, like any other type.
        return std::max(ListBytes(value.toList()), SerialisedBytes(value));
    default:
        return SerialisedBytes(value);
    }
}

} // namespace

qint64 PL_IniTextBytes(const QString &text)
{
    qint64 bytes = text.startsWith(QLatin1Char('@')) ? 1 : 0;
    bool quoted = text.endsWith(QLatin1Char(' ')) || (bytes == 0 && text.startsWith(QLatin1Char(' ')));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u < 0x20)
            return ESCAPED_CHARACTER_BYTES * qint64(text.size()) + TEXT_FRAME_BYTES;
        if (u == ';' || u == ',' || u == '=')
            quoted = true;
        if (u == '"' || u == '\\') {
            bytes += 2;
        } else if (u < 0x80) {
            bytes += 1;
        } else if (u < 0x800) {
            bytes += 2;
        } else if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            bytes += 4;
            ++i;
        } else {
            // Also a lone surrogate, written as the replacement character.
            bytes += 3;
        }
    }
    return bytes + (quoted ? 2 : 0);
}

qint64 PL_SettingsFileBound(const QSettings &settings)
{
    QSet<QString> sections;
    qint64 bytes = 0;
    for (const QString &key : settings.allKeys()) {
        const qsizetype slash = key.indexOf(QLatin1Char('/'));
        sections.insert(slash < 0 ? QString() : key.left(slash));
        bytes += KeyBytes(slash < 0 ? key : key.mid(slash + 1)) + 1 + ValueBytes(settings.value(key)) + 1;
    }
    for (const QString &section : sections)
        bytes += SectionBytes(section);
    // A blank line between two sections.
    return bytes + std::max<qint64>(0, qint64(sections.size()) - 1);
}

void PL_MakeSettingsRoom(QSettings &settings, const QString &path, qint64 limit)
{
    if (PL_SettingsFileBound(settings) <= limit / 2)
        return;
    settings.clear();
    PL_Log("Settings file emptied: %s", qPrintable(path));
}

std::unique_ptr<CSettingsFile> PL_WriteSettingsFileWithRoom(const QString &path, qint64 limit)
{
    std::unique_ptr<CSettingsFile> settings = PL_WriteSettingsFile(path, limit);
    PL_MakeSettingsRoom(*settings, path, limit);
    return settings;
}
