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

// True where nothing (or a folder, which no save replaces) is at path;
// otherwise the program's question "„<file>“ ist bereits vorhanden.
// Ersetzen?" decides, and only "Ja" agrees.
bool HDRMayReplaceFile(QWidget *parent, const QString &path);
