/*
 * Holds the registered main window; it stays null until a main window registers.
 */
#include "gui/base/mainwindowhost.h"

IMainWindowHost *g_pMainWindowHost = nullptr;
