#pragma once
// Opens files with another application named by an identifier, the way a
// desktop opens a file with a chosen program: the identifier is an absolute
// path of a program, a program name on PATH, or the name of an installed
// "<identifier>.desktop" entry. The program is started on its own, with the
// files as separate arguments; no shell ever sees a name.

#include <QList>
#include <QString>
#include <QStringList>

struct SOpenerCommand
{
    QString m_strProgram;
    QStringList m_lArguments;
};

// The programs to start for the files: one command, or one per file when a
// desktop entry takes a single file ("%f", "%u"). Empty when the identifier
// names nothing that can be started, and for an entry whose line, read as it
// will run, could turn a file name or text of the line into code: a field
// code inside quotes, a program of the list in platform/coderunners.h given
// a command-text option ("sh -c", "perl -e", also through env's split
// string) or an option it does not know, or a file where such a program runs
// it as a command or code or could take it for one of its options.
QList<SOpenerCommand> PL_OpenerCommands(const QString &identifier, const QStringList &files);

// Starts the commands detached; false when there was none or one failed to start.
bool PL_OpenWithApplication(const QString &identifier, const QStringList &files);

// The arguments of a desktop entry's Exec value (already unescaped as a
// string value): blanks separate them, double quotes group them, and inside
// quotes a backslash takes the next '"', '`', '$' or '\' literally. Empty
// for an unterminated quote.
QStringList PL_SplitDesktopExec(const QString &exec);

// The folders searched for "<identifier>.desktop", most important first:
// $XDG_DATA_HOME (or ~/.local/share) and $XDG_DATA_DIRS (or /usr/local/share
// and /usr/share), each with "/applications".
QStringList PL_DesktopEntryFolders();
