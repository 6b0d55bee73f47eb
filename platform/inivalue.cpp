#include "platform/inivalue.h"

#include <charconv>

QString PL_IniFloat(float value)
{
    // Long enough for the longest float in scientific notation ("-1.1754944e-38").
    char text[32];
    const std::to_chars_result result = std::to_chars(text, text + sizeof(text), value);
    return QString::fromLatin1(text, result.ptr - text);
}
