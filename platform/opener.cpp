#include "platform/opener.h"

#include "platform/coderunners.h"
#include "platform/log.h"
#include "platform/settingsfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

#include <algorithm>
#include <optional>

namespace {

const QString DESKTOP_SUFFIX = QStringLiteral(".desktop");

// The keys of a desktop entry that the command line needs.
struct SDesktopEntry
{
    QString m_strPath;
    QString m_strExec;
    QString m_strIcon;
    QString m_strName;
};

// A string value's escapes: \s \n \t \r \\; any other backslash stays, so
// that the Exec quoting sees it.
QString UnescapeValue(const QString &value)
{
    QString result;
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            result += c;
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's': result += QLatin1Char(' '); break;
        case 'n': result += QLatin1Char('\n'); break;
        case 't': result += QLatin1Char('\t'); break;
        case 'r': result += QLatin1Char('\r'); break;
        case '\\': result += QLatin1Char('\\'); break;
        default: result += c; result += next; break;
        }
    }
    return result;
}

// The unlocalised keys of the "[Desktop Entry]" group; false without Exec.
bool ReadDesktopEntry(const QString &path, SDesktopEntry *entry)
{
    QFile file(path);
    if (!PL_IsReadableSettingsFile(path) || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream stream(&file);
    bool inEntry = false;
    entry->m_strPath = path;
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inEntry || equals <= 0 || line.startsWith(QLatin1Char('#')))
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = UnescapeValue(line.mid(equals + 1).trimmed());
        if (key == QLatin1String("Exec"))
            entry->m_strExec = value;
        else if (key == QLatin1String("Icon"))
            entry->m_strIcon = value;
        else if (key == QLatin1String("Name"))
            entry->m_strName = value;
    }
    return !entry->m_strExec.isEmpty();
}

QString FindDesktopEntry(const QString &identifier)
{
    const QString name = identifier.endsWith(DESKTOP_SUFFIX) ? identifier : identifier + DESKTOP_SUFFIX;
    for (const QString &folder : PL_DesktopEntryFolders()) {
        const QFileInfo candidate(folder + QLatin1Char('/') + name);
        if (PL_IsReadableSettingsFile(candidate.filePath()))
            return candidate.absoluteFilePath();
    }
    return QString();
}

bool IsProgramFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

// An absolute program path, or "" when the name is no program.
QString ResolveProgram(const QString &name)
{
    if (QDir::isAbsolutePath(name))
        return IsProgramFile(name) ? name : QString();
    if (name.contains(QLatin1Char('/')))
        return QString();
    return QStandardPaths::findExecutable(name);
}

// Walks an argument as the expansion reads it: literal(c) for plain text,
// code(letter, index) for each field code; "%%" is a plain '%'.
template <typename Literal, typename Code>
void WalkFieldCodes(const QString &argument, Literal literal, Code code)
{
    for (qsizetype i = 0; i < argument.size(); ++i) {
        if (argument.at(i) != QLatin1Char('%') || i + 1 == argument.size()) {
            literal(argument.at(i));
        } else if (argument.at(++i) == QLatin1Char('%')) {
            literal(QLatin1Char('%'));
        } else {
            code(argument.at(i), i);
        }
    }
}

enum class EFileCodes
{
    None,
    Single,
    List
};

// Which kind of file field code the arguments hold.
EFileCodes FileCodesOf(const QStringList &arguments)
{
    EFileCodes codes = EFileCodes::None;
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("%F") || argument == QLatin1String("%U"))
            return EFileCodes::List;
        WalkFieldCodes(argument, [](QChar) {}, [&codes](QChar letter, qsizetype) {
            if (letter == QLatin1Char('f') || letter == QLatin1Char('u'))
                codes = EFileCodes::Single;
        });
    }
    return codes;
}

bool IsLoneFieldCode(const QString &argument)
{
    return argument.size() == 2 && argument.at(0) == QLatin1Char('%') && argument.at(1) != QLatin1Char('%');
}

// One argument of an Exec line and, for each of its characters, whether it
// stood inside double quotes.
struct SExecWord
{
    QString m_strText;
    QList<bool> m_lQuoted;
};

// The Exec line's arguments (see PL_SplitDesktopExec); empty for an
// unterminated quote.
QList<SExecWord> SplitExecWords(const QString &exec)
{
    QList<SExecWord> words;
    SExecWord current;
    bool inArgument = false;
    bool quoted = false;
    const auto append = [&current](QChar c, bool inQuotes) {
        current.m_strText += c;
        current.m_lQuoted << inQuotes;
    };
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                quoted = false;
            } else if (c == QLatin1Char('\\') && i + 1 < exec.size() &&
                       QStringView(u"\"`$\\").contains(exec.at(i + 1))) {
                append(exec.at(++i), true);
            } else {
                append(c, true);
            }
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (inArgument)
                words << current;
            current = SExecWord();
            inArgument = false;
        } else {
            inArgument = true;
            if (c == QLatin1Char('"'))
                quoted = true;
            else
                append(c, false);
        }
    }
    if (quoted)
        return {};
    if (inArgument)
        words << current;
    return words;
}

// The words' texts, whatever else a kind of word carries.
template <typename Word>
QStringList TextsOf(const QList<Word> &words)
{
    QStringList texts;
    for (const Word &word : words)
        texts << word.m_strText;
    return texts;
}

// True when a field code's '%' or letter stood inside quotes, where the
// expansion would paste a name into text some program parses.
bool HasQuotedFieldCode(const SExecWord &word)
{
    bool found = false;
    WalkFieldCodes(word.m_strText, [](QChar) {}, [&](QChar, qsizetype i) {
        found = found || word.m_lQuoted.at(i - 1) || word.m_lQuoted.at(i);
    });
    return found;
}

// A word of the line as it will run, the field codes that are not files
// filled in. The places where a file's name goes are marked: their text is
// not known when the line is judged, so they stand for any text at all.
struct SLineWord
{
    QString m_strText;        // one character for each file place
    QList<bool> m_lFile;      // for each character of m_strText: a file place
    bool m_bFileList = false; // "%F" or "%U": every file, one argument each
    bool m_bLoneCode = false; // a lone field code, left out when it stands for nothing
};

const QChar FILE_PLACE = QChar(0xFFFC);

SLineWord LiteralWord(const QString &text)
{
    return {text, QList<bool>(text.size(), false)};
}

SLineWord FileListWord()
{
    SLineWord word;
    word.m_bFileList = true;
    return word;
}

bool HasFile(const SLineWord &word)
{
    return word.m_bFileList || word.m_lFile.contains(true);
}

bool StartsWithFile(const SLineWord &word)
{
    return word.m_bFileList || (!word.m_lFile.isEmpty() && word.m_lFile.first());
}

// The word is exactly this text, with no file in it.
bool IsWord(const SLineWord &word, QStringView text)
{
    return !HasFile(word) && word.m_strText == text;
}

// The part of a word from a character on (an option's value in its word).
SLineWord WordFrom(const SLineWord &word, qsizetype from)
{
    return {word.m_strText.mid(from), word.m_lFile.mid(from)};
}

// One argument with the codes that are not files filled in; %f and %u become
// file places when the line hands over one file at a time.
SLineWord LineWordOf(const QString &argument, EFileCodes codes, const SDesktopEntry &entry)
{
    SLineWord word;
    word.m_bLoneCode = IsLoneFieldCode(argument);
    const auto append = [&word](const QString &text, bool file) {
        word.m_strText += text;
        word.m_lFile += QList<bool>(text.size(), file);
    };
    WalkFieldCodes(
        argument, [&append](QChar c) { append(QString(c), false); },
        [&](QChar letter, qsizetype) {
            switch (letter.unicode()) {
            case 'f':
            case 'u':
                // Beside a list code a single one stands for nothing.
                if (codes == EFileCodes::Single)
                    append(QString(FILE_PLACE), true);
                break;
            case 'c': append(entry.m_strName, false); break;
            case 'k': append(entry.m_strPath, false); break;
            // Deprecated and unknown codes stand for nothing.
            default: break;
            }
        });
    return word;
}

// The arguments after the program as they will run. A line without a file
// code gets the files after its own arguments.
QList<SLineWord> LineWords(const QStringList &arguments, EFileCodes codes, const SDesktopEntry &entry)
{
    QList<SLineWord> words;
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("%F") || argument == QLatin1String("%U")) {
            words << FileListWord();
        } else if (argument == QLatin1String("%i")) {
            if (!entry.m_strIcon.isEmpty())
                words << LiteralWord(QStringLiteral("--icon")) << LiteralWord(entry.m_strIcon);
        } else {
            SLineWord word = LineWordOf(argument, codes, entry);
            // A lone code that stands for nothing is removed, not handed over as an empty argument.
            if (!word.m_strText.isEmpty() || !word.m_bLoneCode)
                words << word;
        }
    }
    if (codes == EFileCodes::None)
        words << FileListWord();
    return words;
}

// The arguments for the files, file being what a file place stands for.
QStringList ArgumentsFor(const QList<SLineWord> &words, const QStringList &files, const QString &file)
{
    QStringList arguments;
    for (const SLineWord &word : words) {
        if (word.m_bFileList) {
            arguments += files;
            continue;
        }
        QString text;
        for (qsizetype i = 0; i < word.m_strText.size(); ++i)
            text += word.m_lFile.at(i) ? file : QString(word.m_strText.at(i));
        if (!text.isEmpty() || !word.m_bLoneCode)
            arguments << text;
    }
    return arguments;
}

// The line as it is judged: the program, then its arguments, each list of
// files twice, as more than one file can follow.
QList<SLineWord> JudgedLine(const QString &program, const QList<SLineWord> &arguments)
{
    QList<SLineWord> line{LiteralWord(program)};
    for (const SLineWord &word : arguments) {
        line << word;
        if (word.m_bFileList)
            line << word;
    }
    return line;
}

// The names a word goes by: its own file name and that of the program
// it resolves to (a link named otherwise), each without a version ending.
QStringList ProgramNames(const QString &word)
{
    const auto bare = [](const QString &path) {
        QString name = path.section(QLatin1Char('/'), -1);
        while (!name.isEmpty() && (name.back().isDigit() || name.back() == QLatin1Char('.')))
            name.chop(1);
        return name;
    };
    QStringList names{bare(word)};
    const QString target = QFileInfo(ResolveProgram(word)).canonicalFilePath();
    if (!target.isEmpty())
        names << bare(target);
    return names;
}

// The rows of the programs a word names, by its own name or through a link.
QList<const SCodeRunner *> CodeRunnersOf(const QString &word)
{
    const QStringList names = ProgramNames(word);
    QList<const SCodeRunner *> runners;
    for (const SCodeRunner &runner : PL_CodeRunners()) {
        if (std::any_of(names.begin(), names.end(),
                        [&runner](const QString &name) { return runner.m_lNames.contains(name); }))
            runners << &runner;
    }
    return runners;
}

bool NamesEnv(const SLineWord &word)
{
    return !HasFile(word) && ProgramNames(word.m_strText).contains(QStringLiteral("env"));
}

bool IsAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool IsEnvBlank(QChar c)
{
    return QStringView(u" \t\n\v\f\r").contains(c);
}

// A "${NAME}" at the start of text: the name, or "" when there is none.
QString EnvVariableName(QStringView text)
{
    if (text.size() < 4 || !text.startsWith(u"${") || !(IsAsciiLetter(text.at(2)) || text.at(2) == u'_'))
        return QString();
    qsizetype end = 3;
    while (end < text.size() && (IsAsciiLetter(text.at(end)) || text.at(end).isDigit() || text.at(end) == u'_'))
        ++end;
    return end < text.size() && text.at(end) == u'}' ? text.mid(2, end - 2).toString() : QString();
}

// env's split string (-S) cut into arguments as GNU env cuts it: blanks and
// "\_" separate outside quotes, single and double quotes group, "${NAME}" is
// replaced, '#' at an argument's start and "\c" end the text. Nothing where
// env would stop with an error instead of starting a program.
std::optional<QStringList> SplitEnvString(const QString &text)
{
    QStringList words;
    bool separated = true;
    bool single = false;
    bool dbl = false;
    const auto startWord = [&] {
        if (separated)
            words << QString();
        separated = false;
    };
    const auto append = [&](QChar c) {
        startWord();
        words.last() += c;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        if (c == QLatin1Char('"') && !single) {
            dbl = !dbl;
            startWord();
        } else if (c == QLatin1Char('\'') && !dbl) {
            single = !single;
            startWord();
        } else if (IsEnvBlank(c) && !single && !dbl) {
            separated = true;
        } else if (c == QLatin1Char('#') && separated) {
            return words;
        } else if (c == QLatin1Char('$') && !single) {
            const QString name = EnvVariableName(QStringView(text).mid(i));
            if (name.isEmpty())
                return std::nullopt;
            if (qEnvironmentVariableIsSet(name.toLocal8Bit().constData())) {
                startWord();
                words.last() += qEnvironmentVariable(name.toLocal8Bit().constData());
            }
            i += name.size() + 2;
        } else if (c != QLatin1Char('\\') || (single && next != QLatin1Char('\\') && next != QLatin1Char('\''))) {
            append(c);
        } else {
            ++i;
            switch (next.unicode()) {
            case '"': case '#': case '$': case '\'': case '\\': append(next); break;
            case 'f': append(QLatin1Char('\f')); break;
            case 'n': append(QLatin1Char('\n')); break;
            case 'r': append(QLatin1Char('\r')); break;
            case 't': append(QLatin1Char('\t')); break;
            case 'v': append(QLatin1Char('\v')); break;
            case '_':
                if (dbl)
                    append(QLatin1Char(' '));
                else
                    separated = true;
                break;
            case 'c':
                if (dbl)
                    return std::nullopt;
                return words;
            default: return std::nullopt;
            }
        }
    }
    if (single || dbl)
        return std::nullopt;
    return words;
}

// One option of env: how many words it takes (0 when its value is missing
// and env stops) and, for a split string, its text.
struct SEnvOption
{
    qsizetype m_iWords = 1;
    std::optional<QString> m_oSplitText;
};

// env's option at index i: "-i", "-u NAME", "-iSsh", "-S text",
// "--split-string=text", "--sp text" (getopt takes a long option shortened).
SEnvOption EnvOptionAt(const QStringList &words, qsizetype i)
{
    const QString &word = words.at(i);
    // The option's value: the rest of its own word, else the next word.
    const auto withValue = [&](const std::optional<QString> &rest, bool split) -> SEnvOption {
        if (!rest && i + 1 == words.size())
            return {0, std::nullopt};
        const QString value = rest ? *rest : words.at(i + 1);
        return {rest ? 1 : 2, split ? std::optional<QString>(value) : std::nullopt};
    };
    if (word.startsWith(QLatin1String("--"))) {
        const qsizetype equals = word.indexOf(QLatin1Char('='));
        const QString name = word.mid(2, equals < 0 ? -1 : equals - 2);
        const std::optional<QString> rest =
            equals < 0 ? std::nullopt : std::optional<QString>(word.mid(equals + 1));
        const auto is = [&name](const char *option) { return QLatin1String(option).startsWith(name); };
        if (is("split-string"))
            return withValue(rest, true);
        if (is("unset") || is("chdir") || is("argv0"))
            return withValue(rest, false);
        return {};
    }
    for (qsizetype k = 1; k < word.size(); ++k) {
        const QChar letter = word.at(k);
        const std::optional<QString> rest =
            k + 1 < word.size() ? std::optional<QString>(word.mid(k + 1)) : std::nullopt;
        if (letter == QLatin1Char('S'))
            return withValue(rest, true);
        if (QStringView(u"uCa").contains(letter))
            return withValue(rest, false);
    }
    return {};
}

bool IsEnvOption(const QString &word)
{
    return word.startsWith(QLatin1Char('-')) && word != QLatin1String("-") && word != QLatin1String("--");
}

// The words with every split string of env replaced by the arguments env
// cuts it into; env then reads them as options again. Nothing when env
// would cut a file name or cannot read its text, or a file stands where env
// reads its options.
std::optional<QList<SLineWord>> UnwrapEnvSplitStrings(QList<SLineWord> words)
{
    // A bound for split strings that bring forth split strings.
    int splitsLeft = 64;
    for (qsizetype program = 0; program < words.size(); ++program) {
        if (!NamesEnv(words.at(program)))
            continue;
        for (qsizetype i = program + 1;
             i < words.size() && (StartsWithFile(words.at(i)) || IsEnvOption(words.at(i).m_strText));) {
            if (HasFile(words.at(i)))
                return std::nullopt;
            const SEnvOption option = EnvOptionAt(TextsOf(words), i);
            if (option.m_iWords == 0)
                break;
            if (!option.m_oSplitText) {
                i += option.m_iWords;
                continue;
            }
            if ((option.m_iWords == 2 && HasFile(words.at(i + 1))) || --splitsLeft < 0)
                return std::nullopt;
            const std::optional<QStringList> parts = SplitEnvString(*option.m_oSplitText);
            if (!parts)
                return std::nullopt;
            words.remove(i, option.m_iWords);
            for (qsizetype k = 0; k < parts->size(); ++k)
                words.insert(i + k, LiteralWord(parts->at(k)));
        }
    }
    return words;
}

// Why a program's line is refused.
enum class ERefusal
{
    None,
    TextToRun,     // one of its own options makes it run text given on the line
    FileAsCode,    // a file reaches an operand or a value that it runs as a command or code
    UncertainWord, // an option not in its row, or a file where it could take one for an option
};

// What reading one option of a program found.
struct SOptionRead
{
    ERefusal m_eRefusal = ERefusal::None;
    qsizetype m_iWords = 1;      // the words the option and its value take
    bool m_bSwitches = false;    // the operands follow the row's switched rule
    bool m_bEndsOptions = false; // the value is the program to run; the rest is its own
    bool m_bRest = false;        // the words after it are a program and its arguments
};

// A row's long options ("--command"), for matching a shortened one.
QStringList LongOptionsOf(const SCodeRunner &runner)
{
    QStringList options;
    for (const QStringList *list :
         {&runner.m_lFlags, &runner.m_lValues, &runner.m_lAttached, &runner.m_lCommandText, &runner.m_lRest}) {
        for (const QString &option : *list) {
            if (option.startsWith(QLatin1String("--")))
                options << option;
        }
    }
    return options;
}

// The long option a name stands for, as getopt finds it: written in full,
// or shortened so that it fits one option only; "" when none.
QString MatchLongOption(const SCodeRunner &runner, const QString &name)
{
    const QStringList options = LongOptionsOf(runner);
    if (options.contains(name))
        return name;
    QStringList candidates;
    for (const QString &option : options) {
        if (name.size() > 2 && option.startsWith(name))
            candidates << option;
    }
    return candidates.size() == 1 ? candidates.first() : QString();
}

// An option of the row by its name ("-o", "--rcfile"), its value in its own
// word (inline) or else, for an option that takes one, the next word.
SOptionRead ReadKnownOption(const SCodeRunner &runner, const QString &option,
                            const std::optional<SLineWord> &inlineValue, const QList<SLineWord> &words,
                            qsizetype i)
{
    if (runner.m_lCommandText.contains(option))
        return {ERefusal::TextToRun};
    if (runner.m_lRest.contains(option))
        return inlineValue ? SOptionRead{ERefusal::UncertainWord} : SOptionRead{.m_bRest = true};
    SOptionRead read{.m_bSwitches = runner.m_lSwitches.contains(option),
                     .m_bEndsOptions = runner.m_lScript.contains(option)};
    std::optional<SLineWord> value;
    if (runner.m_lFlags.contains(option)) {
        if (inlineValue)
            return {ERefusal::UncertainWord};
    } else if (runner.m_lAttached.contains(option)) {
        value = inlineValue;
    } else if (!runner.m_lValues.contains(option)) {
        return {ERefusal::UncertainWord};
    } else if (inlineValue) {
        value = inlineValue;
    } else if (i + 1 < words.size()) {
        value = words.at(i + 1);
        read.m_iWords = 2;
    }
    if (value && runner.m_lCode.contains(option) && HasFile(*value))
        return {ERefusal::FileAsCode};
    return read;
}

// "--name" or "--name=value".
SOptionRead ReadLongOption(const SCodeRunner &runner, const QList<SLineWord> &words, qsizetype i)
{
    const SLineWord &word = words.at(i);
    const qsizetype equals = word.m_strText.indexOf(QLatin1Char('='));
    const qsizetype nameEnd = equals < 0 ? word.m_strText.size() : equals;
    if (word.m_lFile.first(nameEnd).contains(true))
        return {ERefusal::UncertainWord};
    const QString option = MatchLongOption(runner, word.m_strText.first(nameEnd));
    if (option.isEmpty())
        return {ERefusal::UncertainWord};
    const std::optional<SLineWord> value =
        equals < 0 ? std::nullopt : std::optional<SLineWord>(WordFrom(word, equals + 1));
    return ReadKnownOption(runner, option, value, words, i);
}

// A cluster of letters ("-lc", "+o name", "-Wignore"): flags go on to the
// next letter, any other letter ends the cluster, its value following. A
// value in the cluster's word can hold more options after a blank (perl
// reads "-i.bak -e text" as two), and a file there can hold any text.
SOptionRead ReadCluster(const SCodeRunner &runner, const QList<SLineWord> &words, qsizetype i)
{
    const SLineWord &word = words.at(i);
    if (HasFile(word) || std::any_of(word.m_strText.begin(), word.m_strText.end(), [](QChar c) { return c.isSpace(); }))
        return {ERefusal::UncertainWord};
    bool switches = false;
    for (qsizetype k = 1; k < word.m_strText.size(); ++k) {
        const QChar letter = word.m_strText.at(k);
        const QString option = QStringLiteral("-") + letter;
        if (runner.m_lCommandText.contains(option))
            return {ERefusal::TextToRun};
        switches = switches || runner.m_lSwitches.contains(option);
        if (runner.m_strFlags.contains(letter))
            continue;
        const bool last = k + 1 == word.m_strText.size();
        if (!last && runner.m_lValues.contains(option) && !runner.m_bJoinedValues)
            return {ERefusal::UncertainWord};
        SOptionRead read = ReadKnownOption(
            runner, option, last ? std::nullopt : std::optional<SLineWord>(WordFrom(word, k + 1)), words, i);
        read.m_bSwitches = read.m_bSwitches || switches;
        return read;
    }
    return {.m_bSwitches = switches};
}

SOptionRead ReadOption(const SCodeRunner &runner, const QList<SLineWord> &words, qsizetype i)
{
    const SLineWord &word = words.at(i);
    if (StartsWithFile(word))
        return {ERefusal::UncertainWord};
    if (word.m_strText == QLatin1String("-"))
        return {};
    if (word.m_strText.startsWith(QLatin1String("--")))
        return ReadLongOption(runner, words, i);
    return ReadCluster(runner, words, i);
}

// Whether the program could read the word as an option: one that starts
// like one, or a file, which can start with anything.
bool MayBeOption(const SCodeRunner &runner, const SLineWord &word)
{
    if (StartsWithFile(word))
        return true;
    const QString &text = word.m_strText;
    if (text == QLatin1String("-"))
        return runner.m_lFlags.contains(text);
    return text.size() > 1 &&
           (text.front() == QLatin1Char('-') || (runner.m_bPlusClusters && text.front() == QLatin1Char('+')));
}

// The row that stands for whatever shell su starts.
const SCodeRunner *ShellRunner()
{
    const std::span<const SCodeRunner> runners = PL_CodeRunners();
    const auto shell = std::find_if(runners.begin(), runners.end(), [](const SCodeRunner &runner) {
        return runner.m_lNames.contains(QStringLiteral("sh"));
    });
    return shell == runners.end() ? nullptr : &*shell;
}

ERefusal JudgeRunner(const SCodeRunner &runner, const QList<SLineWord> &words);

// The operands by the rule, leading being the number of those before the rule's own.
ERefusal JudgeOperands(const SCodeRunner &runner, EOperandRule rule, qsizetype leading,
                       const QList<SLineWord> &operands)
{
    switch (rule) {
    case EOperandRule::Script:
    case EOperandRule::Files:
        break;
    case EOperandRule::ProgramText:
        if (!operands.isEmpty() && HasFile(operands.first()))
            return ERefusal::FileAsCode;
        break;
    case EOperandRule::ShellText:
        if (std::any_of(operands.begin(), operands.end(), [](const SLineWord &word) { return HasFile(word); }))
            return ERefusal::FileAsCode;
        break;
    case EOperandRule::Program:
        if (operands.size() <= leading)
            break;
        if (HasFile(operands.at(leading)))
            return ERefusal::FileAsCode;
        // flock takes its "-c" after the lock file.
        if (runner.m_lCommandText.contains(operands.at(leading).m_strText))
            return ERefusal::TextToRun;
        break;
    case EOperandRule::ShellArguments: {
        const SCodeRunner *shell = ShellRunner();
        return shell ? JudgeRunner(*shell, operands.mid(leading)) : ERefusal::UncertainWord;
    }
    }
    return ERefusal::None;
}

// The words after a program of the list, read as that program reads them:
// its own options up to its first operand (or anywhere, for those that
// reorder them) and "--", then its operands by its rule.
ERefusal JudgeRunner(const SCodeRunner &runner, const QList<SLineWord> &words)
{
    EOperandRule rule = runner.m_eOperands;
    qsizetype leading = runner.m_iLeadingOperands;
    QList<SLineWord> operands;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const SLineWord &word = words.at(i);
        const bool optionsHere =
            !optionsEnded && (runner.m_eSyntax == EOptionSyntax::Anywhere || operands.isEmpty());
        if (optionsHere && IsWord(word, u"--") && !runner.m_lRest.contains(QStringLiteral("--"))) {
            optionsEnded = true;
            continue;
        }
        if (!optionsHere || !MayBeOption(runner, word)) {
            // Whatever follows the script is the script's own.
            if (rule == EOperandRule::Script)
                return ERefusal::None;
            operands << word;
            continue;
        }
        const SOptionRead read = ReadOption(runner, words, i);
        if (read.m_eRefusal != ERefusal::None)
            return read.m_eRefusal;
        if (read.m_bRest)
            return JudgeOperands(runner, EOperandRule::Program, 0, words.mid(i + 1));
        if (read.m_bEndsOptions)
            return ERefusal::None;
        if (read.m_bSwitches) {
            rule = runner.m_eSwitchedOperands;
            leading = 0;
        }
        i += read.m_iWords - 1;
    }
    return JudgeOperands(runner, rule, leading, operands);
}

QString RefusalText(ERefusal refusal, const QString &program)
{
    switch (refusal) {
    case ERefusal::TextToRun: return QStringLiteral("gives %1 text to run").arg(program);
    case ERefusal::FileAsCode:
        return QStringLiteral("would hand %1 a file name where it runs a command or code").arg(program);
    case ERefusal::UncertainWord:
        return QStringLiteral("gives %1 an option the opener does not know, or a file where it reads options")
            .arg(program);
    case ERefusal::None: break;
    }
    return QString();
}

// Why the line may not run ("" when it may). Every word that names a
// program of the list is read as that program's start, as the opener cannot
// tell which words env, nice or another wrapper will start.
QString RefusalOf(const QList<SLineWord> &line)
{
    const std::optional<QList<SLineWord>> words = UnwrapEnvSplitStrings(line);
    if (!words)
        return QStringLiteral("gives env a split string with file names or one it cannot read, "
                              "or a file where env reads its options");
    for (qsizetype i = 0; i < words->size(); ++i) {
        if (HasFile(words->at(i)))
            continue;
        const QString &program = words->at(i).m_strText;
        for (const SCodeRunner *runner : CodeRunnersOf(program)) {
            const ERefusal refusal = JudgeRunner(*runner, words->mid(i + 1));
            if (refusal != ERefusal::None)
                return RefusalText(refusal, program);
        }
    }
    return QString();
}

// No file name may become part of text that another program parses: a field
// code inside quotes puts it into another argument's text.
bool PastesNamesIntoText(const QList<SExecWord> &words)
{
    return std::any_of(words.begin(), words.end(), HasQuotedFieldCode);
}

QList<SOpenerCommand> DesktopEntryCommands(const SDesktopEntry &entry, const QStringList &files)
{
    const QList<SExecWord> execWords = SplitExecWords(entry.m_strExec);
    if (execWords.isEmpty())
        return {};
    if (PastesNamesIntoText(execWords)) {
        PL_Log("Refused %s: its Exec line would put file names into another argument's text",
               qPrintable(entry.m_strPath));
        return {};
    }
    QStringList arguments = TextsOf(execWords);
    // The program's own word stands for no file.
    const QString programWord = LineWordOf(arguments.takeFirst(), EFileCodes::None, entry).m_strText;
    const EFileCodes codes = FileCodesOf(arguments);
    const QList<SLineWord> words = LineWords(arguments, codes, entry);
    const QString refusal = RefusalOf(JudgedLine(programWord, words));
    if (!refusal.isEmpty()) {
        PL_Log("Refused %s: its Exec line %s", qPrintable(entry.m_strPath), qPrintable(refusal));
        return {};
    }
    const QString program = ResolveProgram(programWord);
    if (program.isEmpty())
        return {};
    if (codes != EFileCodes::Single)
        return {{program, ArgumentsFor(words, files, QString())}};
    QList<SOpenerCommand> commands;
    for (const QString &file : files)
        commands.append({program, ArgumentsFor(words, files, file)});
    if (files.isEmpty())
        commands.append({program, ArgumentsFor(words, files, QString())});
    return commands;
}

} // namespace

QStringList PL_DesktopEntryFolders()
{
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty())
        home = QDir::homePath() + QStringLiteral("/.local/share");
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share:/usr/share");
    QStringList folders{home + QStringLiteral("/applications")};
    for (const QString &dir : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders << dir + QStringLiteral("/applications");
    return folders;
}

QStringList PL_SplitDesktopExec(const QString &exec)
{
    return TextsOf(SplitExecWords(exec));
}

QList<SOpenerCommand> PL_OpenerCommands(const QString &identifier, const QStringList &files)
{
    if (identifier.isEmpty())
        return {};
    const QString program = ResolveProgram(identifier);
    if (!program.isEmpty())
        return {{program, files}};
    if (identifier.contains(QLatin1Char('/')))
        return {};
    const QString entryPath = FindDesktopEntry(identifier);
    SDesktopEntry entry;
    if (entryPath.isEmpty() || !ReadDesktopEntry(entryPath, &entry))
        return {};
    return DesktopEntryCommands(entry, files);
}

bool PL_OpenWithApplication(const QString &identifier, const QStringList &files)
{
    const QList<SOpenerCommand> commands = PL_OpenerCommands(identifier, files);
    if (commands.isEmpty()) {
        PL_Log("No program found for \"%s\"", qPrintable(identifier));
        return false;
    }
    bool started = true;
    for (const SOpenerCommand &command : commands) {
        if (!QProcess::startDetached(command.m_strProgram, command.m_lArguments)) {
            PL_Log("Could not start %s", qPrintable(command.m_strProgram));
            started = false;
        }
    }
    return started;
}
