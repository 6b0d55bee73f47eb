#include "platform/opener.h"

#include "platform/log.h"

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
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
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
        if (candidate.isFile())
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

// One argument with its field codes replaced; file is what %f and %u stand for.
QString ExpandArgument(const QString &argument, const QString &file, const SDesktopEntry &entry)
{
    QString result;
    WalkFieldCodes(
        argument, [&result](QChar c) { result += c; },
        [&](QChar letter, qsizetype) {
            switch (letter.unicode()) {
            case 'f':
            case 'u': result += file; break;
            case 'c': result += entry.m_strName; break;
            case 'k': result += entry.m_strPath; break;
            // Deprecated and unknown codes stand for nothing.
            default: break;
            }
        });
    return result;
}

bool IsLoneFieldCode(const QString &argument)
{
    return argument.size() == 2 && argument.at(0) == QLatin1Char('%') && argument.at(1) != QLatin1Char('%');
}

// The arguments after the program, for one file (%f) or all files (%F).
QStringList ExpandArguments(const QStringList &arguments, const QStringList &files, const QString &file,
                            const SDesktopEntry &entry)
{
    QStringList result;
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("%F") || argument == QLatin1String("%U")) {
            result += files;
        } else if (argument == QLatin1String("%i")) {
            if (!entry.m_strIcon.isEmpty())
                result << QStringLiteral("--icon") << entry.m_strIcon;
        } else {
            const QString expanded = ExpandArgument(argument, file, entry);
            // A lone code that stands for nothing is removed, not handed over as an empty argument.
            if (!expanded.isEmpty() || !IsLoneFieldCode(argument))
                result << expanded;
        }
    }
    return result;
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

QStringList TextsOf(const QList<SExecWord> &words)
{
    QStringList texts;
    for (const SExecWord &word : words)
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

bool HasFieldCode(const QString &argument)
{
    bool found = false;
    WalkFieldCodes(argument, [](QChar) {}, [&found](QChar, qsizetype) { found = true; });
    return found;
}

// A program that runs text given with one of its options as code, and those
// options: short letters (alone or in a cluster such as "-lc") and long names.
// A file name handed to such a line can become that text: pasted into it, or
// appended where the text is expected ("sh -c" with the files after it).
struct SCodeRunner
{
    QStringList m_lNames;
    QString m_strLetters;
    QStringList m_lLongOptions;
};

// The one list of shells, interpreters and command runners. Names are
// compared without a version ending ("python3.11", "perl5.36.0", "ksh93").
const SCodeRunner CODE_RUNNERS[] = {
    // Shells.
    {{"sh", "bash", "dash", "zsh", "ksh", "mksh", "ash", "csh", "tcsh", "yash", "posh", "rbash"}, "c", {"--command"}},
    {{"fish"}, "cC", {"--command", "--init-command"}},
    // Interpreters.
    {{"python", "pypy"}, "c", {}},
    {{"perl"}, "eE", {}},
    {{"ruby", "lua", "luajit", "Rscript"}, "e", {}},
    {{"node", "nodejs"}, "ep", {"--eval", "--print"}},
    {{"php"}, "rBRE", {}},
    {{"julia"}, "eE", {"--eval", "--print"}},
    {{"expect", "guile"}, "c", {}},
    // Command runners that hand an argument to a shell.
    {{"script", "flock"}, "c", {"--command"}},
    {{"su", "runuser"}, "c", {"--command", "--session-command"}},
};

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

const SCodeRunner *CodeRunnerOf(const QString &word)
{
    const QStringList names = ProgramNames(word);
    for (const SCodeRunner &runner : CODE_RUNNERS) {
        if (std::any_of(names.begin(), names.end(), [&runner](const QString &name) {
                return runner.m_lNames.contains(name);
            }))
            return &runner;
    }
    return nullptr;
}

bool NamesEnv(const QString &word)
{
    return ProgramNames(word).contains(QStringLiteral("env"));
}

bool IsAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// A long option written in full or shortened, as getopt accepts ("--comm",
// "--command=…"), or a cluster of short options with a code letter among its
// leading letters ("-c", "-lc", "-eprint(1)").
bool IsCodeTextOption(const SCodeRunner &runner, const QString &word)
{
    if (word.startsWith(QLatin1String("--"))) {
        const QString name = word.section(QLatin1Char('='), 0, 0);
        return name.size() > 2 && std::any_of(runner.m_lLongOptions.begin(), runner.m_lLongOptions.end(),
                                              [&name](const QString &option) { return option.startsWith(name); });
    }
    if (!word.startsWith(QLatin1Char('-')))
        return false;
    for (qsizetype i = 1; i < word.size() && IsAsciiLetter(word.at(i)); ++i) {
        if (runner.m_strLetters.contains(word.at(i)))
            return true;
    }
    return false;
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
// would cut a file name or cannot read its text.
std::optional<QStringList> UnwrapEnvSplitStrings(QStringList words)
{
    // A bound for split strings that bring forth split strings.
    int splitsLeft = 64;
    for (qsizetype program = 0; program < words.size(); ++program) {
        if (!NamesEnv(words.at(program)))
            continue;
        for (qsizetype i = program + 1; i < words.size() && IsEnvOption(words.at(i));) {
            const SEnvOption option = EnvOptionAt(words, i);
            if (option.m_iWords == 0)
                break;
            if (!option.m_oSplitText) {
                i += option.m_iWords;
                continue;
            }
            if (HasFieldCode(*option.m_oSplitText) || --splitsLeft < 0)
                return std::nullopt;
            const std::optional<QStringList> parts = SplitEnvString(*option.m_oSplitText);
            if (!parts)
                return std::nullopt;
            words.remove(i, option.m_iWords);
            for (qsizetype k = 0; k < parts->size(); ++k)
                words.insert(i + k, parts->at(k));
        }
    }
    return words;
}

// A shell, interpreter or command runner given a command-text option
// anywhere after it in the line (directly or through env, nice, ...):
// whether or not a field code is there, the files can become that text.
bool RunsCommandText(const QStringList &arguments)
{
    const std::optional<QStringList> words = UnwrapEnvSplitStrings(arguments);
    if (!words)
        return true;
    for (qsizetype i = 0; i < words->size(); ++i) {
        const SCodeRunner *runner = CodeRunnerOf(words->at(i));
        if (runner && std::any_of(words->begin() + i + 1, words->end(), [runner](const QString &word) {
                return IsCodeTextOption(*runner, word);
            }))
            return true;
    }
    return false;
}

// No file name may become part of text that another program parses: a field
// code inside quotes puts it into another argument's text.
bool PastesNamesIntoText(const QList<SExecWord> &words)
{
    return std::any_of(words.begin(), words.end(), HasQuotedFieldCode);
}

QList<SOpenerCommand> DesktopEntryCommands(const SDesktopEntry &entry, const QStringList &files)
{
    const QList<SExecWord> words = SplitExecWords(entry.m_strExec);
    if (words.isEmpty())
        return {};
    if (PastesNamesIntoText(words)) {
        PL_Log("Refused %s: its Exec line would put file names into another argument's text",
               qPrintable(entry.m_strPath));
        return {};
    }
    QStringList arguments = TextsOf(words);
    if (RunsCommandText(arguments)) {
        PL_Log("Refused %s: its Exec line gives a shell, an interpreter or a command runner text to run, "
               "or env a split string with file names or one it cannot read",
               qPrintable(entry.m_strPath));
        return {};
    }
    const QString program = ResolveProgram(ExpandArgument(arguments.takeFirst(), QString(), entry));
    if (program.isEmpty())
        return {};
    QList<SOpenerCommand> commands;
    switch (FileCodesOf(arguments)) {
    case EFileCodes::Single:
        for (const QString &file : files)
            commands.append({program, ExpandArguments(arguments, files, file, entry)});
        if (files.isEmpty())
            commands.append({program, ExpandArguments(arguments, files, QString(), entry)});
        break;
    case EFileCodes::List:
        commands.append({program, ExpandArguments(arguments, files, QString(), entry)});
        break;
    case EFileCodes::None:
        // An entry that names no file code still gets the files, after its own arguments.
        commands.append({program, ExpandArguments(arguments, files, QString(), entry) + files});
        break;
    }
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
