/*
 * Sends each save, open, folder, exec and exit request to the hook held in the matching static
 * std::function. When that hook is empty, the request goes to the real QFileDialog static,
 * QDialog::exec or std::exit instead. A hook that is set takes over every call until it is reset
 * to empty.
 */
#include "gui/base/hdrdialogseams.h"

#include <QDialog>
#include <QFileDialog>

#include <cstdlib>

// Default-constructed, so each hook starts empty and the real dialogs run until a hook is
// assigned.
HDRDialogSeams::FileNameAnswer HDRDialogSeams::s_SaveFileName;
HDRDialogSeams::FileNameAnswer HDRDialogSeams::s_OpenFileName;
HDRDialogSeams::FileNamesAnswer HDRDialogSeams::s_OpenFileNames;
HDRDialogSeams::FolderAnswer HDRDialogSeams::s_ExistingDirectory;
HDRDialogSeams::ExecAnswer HDRDialogSeams::s_Exec;
HDRDialogSeams::ExitAnswer HDRDialogSeams::s_Exit;

QString HDRDialogSeams::GetSaveFileName(QWidget *parent, const QString &caption, const QString &path,
                                        const QString &filter, QString *selectedFilter, QFileDialog::Options options)
{
    if (s_SaveFileName)
        return s_SaveFileName(parent, caption, path, filter, selectedFilter);
    // Only this real call receives options; the hook has no parameter for them.
    return QFileDialog::getSaveFileName(parent, caption, path, filter, selectedFilter, options);
}

QString HDRDialogSeams::GetOpenFileName(QWidget *parent, const QString &caption, const QString &path,
                                        const QString &filter, QString *selectedFilter)
{
    if (s_OpenFileName)
        return s_OpenFileName(parent, caption, path, filter, selectedFilter);
    return QFileDialog::getOpenFileName(parent, caption, path, filter, selectedFilter);
}

QStringList HDRDialogSeams::GetOpenFileNames(QWidget *parent, const QString &caption, const QString &path,
                                             const QString &filter, QString *selectedFilter)
{
    if (s_OpenFileNames)
        return s_OpenFileNames(parent, caption, path, filter, selectedFilter);
    return QFileDialog::getOpenFileNames(parent, caption, path, filter, selectedFilter);
}

QString HDRDialogSeams::GetExistingDirectory(QWidget *parent, const QString &caption, const QString &folder)
{
    if (s_ExistingDirectory)
        return s_ExistingDirectory(parent, caption, folder);
    // ShowDirsOnly is always passed to the real dialog.
    return QFileDialog::getExistingDirectory(parent, caption, folder, QFileDialog::ShowDirsOnly);
}

int HDRDialogSeams::Exec(QDialog &dialog)
{
    // The hook gets the dialog as it was built, so it can read or set its fields; its return value
    // stands in for exec's result code.
    if (s_Exec)
        return s_Exec(&dialog);
    return dialog.exec();
}

void HDRDialogSeams::ExitProcess(int code)
{
    // With a hook, the call returns and the process keeps running; only the fallback std::exit
    // ends the process without returning.
    if (s_Exit) {
        s_Exit(code);
        return;
    }
    std::exit(code);
}
