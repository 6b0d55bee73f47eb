#pragma once
// The print dialog and the start of another program go through here, so
// that tests can answer the dialog and see what would be started. Without
// an answer set, the real dialog runs and the real opener starts the program.

#include <QString>
#include <QStringList>

#include <functional>

class QPrinter;

class HDRHandOverSeams
{
public:
    // Gets the printer the dialog would set up; returns what exec() would.
    using PrintDialogAnswer = std::function<int(QPrinter *)>;
    // (identifier, files); true when the program was started.
    using OpenerAnswer = std::function<bool(const QString &, const QStringList &)>;

    static int ExecPrintDialog(QPrinter *printer);
    static bool OpenWithApplication(const QString &identifier, const QStringList &files);

    static PrintDialogAnswer s_PrintDialog;
    static OpenerAnswer s_Opener;
};
