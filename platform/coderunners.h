#pragma once
// The programs that can run a word of their command line as code: shells,
// interpreters, command runners, terminal emulators, and the programs whose
// operand is program text. One row a program family says how it reads its
// line, from its manual: its own options, which of them take a value, which
// make it run text given on the line, and the rule by which an operand runs
// as a command. The opener judges a desktop entry's Exec line by these rows.

#include <QString>
#include <QStringList>

#include <span>

// Where a program looks for its own options.
enum class EOptionSyntax
{
    UntilFirstOperand, // up to its first operand (a script, a command)
    Anywhere,          // anywhere up to "--", as GNU getopt reorders them
};

// What the program does with its operands.
enum class EOperandRule
{
    Script,         // the first is a script file; it and all after it belong to the script
    Files,          // they name files it reads or writes
    ProgramText,    // the first is program text (awk, sed), the others files
    ShellText,      // they are a command run through a shell
    Program,        // the one after the leading operands names a program, run with the rest as its arguments
    ShellArguments, // those after the leading operands are handed to a shell as its arguments
};

// Options are written as on the line: "-c" for a letter, "--command" for a
// long option (also matched when shortened, as getopt allows).
struct SCodeRunner
{
    // Every member has a default, so that a row names only what it uses.
    QStringList m_lNames = {}; // compared without a version ending ("python3.11", "perl5.36")
    EOptionSyntax m_eSyntax = EOptionSyntax::UntilFirstOperand;
    // Shells: a '+' cluster ("+o name", "+c") is read like a '-' cluster.
    bool m_bPlusClusters = false;
    // getopt: a value may follow its letter in the same word ("-Wignore");
    // otherwise such a letter must end its cluster and takes the next word.
    bool m_bJoinedValues = false;
    QString m_strFlags = {};         // letters that take no value
    QStringList m_lFlags = {};       // other options that take no value
    QStringList m_lValues = {};      // options that take a value: in the same word, else the next word
    QStringList m_lAttached = {};    // options whose value can only follow in the same word, maybe empty
    QStringList m_lCommandText = {}; // options that make the program run text given on the line
    QStringList m_lCode = {};        // among those with a value: the value is code
    QStringList m_lScript = {};      // among those with a value: the value is the program to run; options end
    QStringList m_lRest = {};        // the words after it are a program and its arguments
    QStringList m_lSwitches = {};    // options after which the operands follow m_eSwitchedOperands
    EOperandRule m_eOperands = EOperandRule::Script;
    int m_iLeadingOperands = 0; // operands before the rule's own (a lock file, a user)
    EOperandRule m_eSwitchedOperands = EOperandRule::Files;
};

// The one list of such programs.
std::span<const SCodeRunner> PL_CodeRunners();
