#pragma once
// The modal questions and file dialogs of the commands go through here, so
// that tests can answer them without a dialog waiting for a user. Without an
// answer set, the real dialog runs.

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QWidget;

class HDRDialogSeams
{
public:
    // (parent, caption, start path, filter, selected filter in and out)
    using FileNameAnswer =
        std::function<QString(QWidget *, const QString &, const QString &, const QString &, QString *)>;
    using FileNamesAnswer =
        std::function<QStringList(QWidget *, const QString &, const QString &, const QString &, QString *)>;
    // (parent, caption, start folder)
    using FolderAnswer = std::function<QString(QWidget *, const QString &, const QString &)>;
    // Gets the built dialog (a message box, a text prompt) instead of exec()
    // and returns what exec() would have returned.
    using ExecAnswer = std::function<int(QDialog *)>;
    // Ends the process with a code.
    using ExitAnswer = std::function<void(int)>;

    // The options reach only the real dialog.
    static QString GetSaveFileName(QWidget *parent, const QString &caption, const QString &path,
                                   const QString &filter, QString *selectedFilter,
                                   QFileDialog::Options options = {});
    static QString GetOpenFileName(QWidget *parent, const QString &caption, const QString &path,
                                   const QString &filter, QString *selectedFilter);
    static QStringList GetOpenFileNames(QWidget *parent, const QString &caption, const QString &path,
                                        const QString &filter, QString *selectedFilter);
    // A folder (folders only shown); "" when cancelled.
    static QString GetExistingDirectory(QWidget *parent, const QString &caption, const QString &folder);
    static int Exec(QDialog &dialog);
    static void ExitProcess(int code);

    static FileNameAnswer s_SaveFileName;
    static FileNameAnswer s_OpenFileName;
    static FileNamesAnswer s_OpenFileNames;
    static FolderAnswer s_ExistingDirectory;
    static ExecAnswer s_Exec;
    static ExitAnswer s_Exit;
};
