#pragma once
// Where the program finds its data and where it keeps the user's files.

#include <QString>

// The folder holding settings/, textures/, translations/, images/ and help/:
// the parent of the folder the executable lives in.
QString PL_ContentsFolder();
// Tests and tools may point the program at another Contents folder; an empty
// path restores the default.
void PL_SetContentsFolder(const QString &path);
// The folder the executable lives in (<Contents>/bin for the program).
QString PL_ApplicationFolder();
// $HOME/Varnelo Orvanta: options, window state, logs, presets, undo folders.
QString PL_UserDataFolder();
// $HOME/Quendra Series: one version INI per installed family application.
QString PL_FamilyFolder();
// The system's temporary folder.
QString PL_TempFolder();
// The home folder as the environment gives it now.
QString PL_HomeFolder();
