#pragma once
// The save dialogs of the commands that add an ending to the name the dialog
// returns (the result picture, the project, the film). The dialog itself
// asks nothing about an existing file: it would ask about a name that is not
// the one written. The command's final name is decided here instead.

#include <QString>

#include <functional>

class QWidget;

// The path the command writes for the name the dialog returned, with the
// filter chosen in it.
using FinalSavePath = std::function<QString(const QString &name, const QString &selectedFilter)>;
// Whether the command may write that path: nothing is there, or the user
// agreed to replace it.
using MaySavePath = std::function<bool(const QString &path)>;

// Asks for the file until the user picks one that may be written and gives
// its final path; "" when the dialog was cancelled or closed. A refused name
// brings the dialog back with that name.
QString HDRChooseSavePath(QWidget *parent, const QString &caption, const QString &start, const QString &filter,
                          QString *selectedFilter, const FinalSavePath &finalPath, const MaySavePath &mayWrite);

// What stands at a final name, a link taken as itself: a link to a folder
// or to nothing is an entry like a file.
enum class ESavePathEntry
{
    Nothing,
    Folder,
    Other,
};
ESavePathEntry HDRSavePathEntry(const QString &path);

// True, after a message naming it, where a real folder stands at path: no
// save replaces a folder, and the dialog comes back.
bool HDRRefuseFolder(QWidget *parent, const QString &path);

// True where nothing is at path. A folder there is refused (above); any
// other entry, a link included, is replaced only after the program's
// question "„<file>“ ist bereits vorhanden. Ersetzen?" got "Ja".
bool HDRMayReplaceFile(QWidget *parent, const QString &path);
