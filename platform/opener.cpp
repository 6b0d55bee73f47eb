#include "platform/opener.h"

#include "platform/log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

#include <algorithm>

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

const QStringList SHELL_NAMES = {"sh",  "bash", "dash", "zsh",  "ksh",  "mksh", "ash",
                                 "csh", "tcsh", "fish", "yash", "posh", "rbash"};

// Whether a word names a shell: by its own name ("/bin/sh", env's "-Ssh")
// or by the program it resolves to (a link named otherwise).
bool NamesShell(QString word)
{
    for (const QLatin1String prefix : {QLatin1String("--split-string="), QLatin1String("-S")}) {
        if (word.startsWith(prefix)) {
            word = word.mid(prefix.size());
            break;
        }
    }
    word = word.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    if (SHELL_NAMES.contains(word.section(QLatin1Char('/'), -1)))
        return true;
    const QString program = ResolveProgram(word);
    const QString target = QFileInfo(program).canonicalFilePath();
    return !program.isEmpty() && SHELL_NAMES.contains(target.section(QLatin1Char('/'), -1));
}

// "-c" and its combinations ("-ec", "-lc"): the shell runs the next argument as text.
bool IsShellTextOption(const QString &word)
{
    if (word.size() < 2 || word.at(0) != QLatin1Char('-') || !word.contains(QLatin1Char('c')))
        return false;
    return std::all_of(word.begin() + 1, word.end(), [](QChar c) { return c.isLetter(); });
}

// A shell started with -c anywhere in the line (directly, through env, /bin/sh, ...).
bool RunsShellText(const QList<SExecWord> &words)
{
    bool shell = false;
    for (const SExecWord &word : words) {
        if (shell && IsShellTextOption(word.m_strText))
            return true;
        shell = shell || NamesShell(word.m_strText);
    }
    return false;
}

// No file name may become part of text that another program parses: a field
// code inside quotes, or any field code given to a shell with -c.
bool PastesNamesIntoText(const QList<SExecWord> &words)
{
    const bool quotedCode = std::any_of(words.begin(), words.end(), HasQuotedFieldCode);
    const bool anyCode = std::any_of(words.begin(), words.end(),
                                     [](const SExecWord &word) { return HasFieldCode(word.m_strText); });
    return quotedCode || (anyCode && RunsShellText(words));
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
