#pragma once

#include <string>

namespace zorel {

// The user's desktop folder with a trailing "/": XDG_DESKTOP_DIR from
// user-dirs.dirs, else ~/Desktop.
std::string DesktopFolder();

}  // namespace zorel
