#pragma once
// The one main window of a benchmark run, on a started engine.

class HDRMainWindow;

HDRMainWindow &benchMainWindow();
