/*
 * Runs the save dialog in a loop: each returned name is mapped to the command's final path, and
 * the caller's predicate decides whether that path may be written, otherwise the dialog opens
 * again. HDRSavePathEntry classifies what stands at a path with lstat, so a link counts as its own
 * entry. HDRRefuseFolder and HDRMayReplaceFile build on it to show the warnings, and
 * HDRMayReplaceFile has the shape a MaySavePath needs.
 */
#include "gui/main/hdrsavepath.h"

#include "gui/base/hdrdialogs.h"
#include "gui/base/hdrdialogseams.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// Texts are looked up in the "HDRMainWindow" translation context, so they share that window's
// catalogue.
QString Tr(const char *text)
{
    return QCoreApplication::translate("HDRMainWindow", text);
}

} // namespace

QString HDRChooseSavePath(QWidget *parent, const QString &caption, const QString &start, const QString &filter,
                          QString *selectedFilter, const FinalSavePath &finalPath, const MaySavePath &mayWrite)
{
    QString proposal = start;
    for (;;) {
        const QString name = HDRDialogSeams::GetSaveFileName(parent, caption, proposal, filter, selectedFilter,
                                                             QFileDialog::DontConfirmOverwrite);
        if (name.isEmpty())
            return name;
        // A null selectedFilter gives finalPath an empty filter string.
        const QString path = finalPath(name, selectedFilter ? *selectedFilter : QString());
        if (mayWrite(path))
            return path;
        // "Nein": back to the dialog with the refused name. The dialog would
        // open a folder at that name (also behind a link) instead of naming
        // it: then the name as typed, or the folder it lies in.
        proposal = !QFileInfo(path).isDir() ? path : !QFileInfo(name).isDir() ? name : QFileInfo(path).path();
    }
}

ESavePathEntry HDRSavePathEntry(const QString &path)
{
    struct stat info = {};
    // lstat rather than stat classifies a link by itself, so a link to a folder yields Other. Any
    // failing call, not only a missing entry, yields Nothing.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return ESavePathEntry::Nothing;
    return S_ISDIR(info.st_mode) ? ESavePathEntry::Folder : ESavePathEntry::Other;
}

bool HDRRefuseFolder(QWidget *parent, const QString &path)
{
    if (HDRSavePathEntry(path) != ESavePathEntry::Folder)
        return false;
    HDRMessageBox box(parent, QMessageBox::Warning, Tr("Warnung"),
                      Tr("„%1“ ist ein Ordner. Bitte einen anderen Namen wählen.").arg(QFileInfo(path).fileName()),
                      QString(), Tr("Ok"));
    HDRDialogSeams::Exec(box);
    return true;
}

bool HDRMayReplaceFile(QWidget *parent, const QString &path)
{
    // The folder check comes first, so a folder gets its own message and never reaches the replace
    // question.
    if (HDRRefuseFolder(parent, path))
        return false;
    if (HDRSavePathEntry(path) == ESavePathEntry::Nothing)
        return true;
    HDRMessageBox box(parent, QMessageBox::Warning, Tr("Warnung"),
                      Tr("„%1“ ist bereits vorhanden. Ersetzen?").arg(QFileInfo(path).fileName()), Tr("Ja"),
                      Tr("Nein"));
    HDRDialogSeams::Exec(box);
    // Only a Yes click allows replacing.
    return box.YesClicked();
}
