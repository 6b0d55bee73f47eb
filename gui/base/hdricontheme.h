#pragma once
// The program's icons are the theme "silk", compiled into the resources under
// ":/icons" (resources/icons/silk-names.txt maps the interface's icon names
// onto the famfamfam silk pictures). Start-up installs it before the first
// window asks for an icon.

#include <QString>

namespace HDRIconTheme {

inline constexpr const char *SEARCH_PATH = ":/icons";
inline constexpr const char *NAME = "silk";

// Makes the program's theme the one QIcon::fromTheme() reads.
void Install();

} // namespace HDRIconTheme
