/*
 * Finds the desktop folder by working out the home folder first, since both the configuration
 * file's path and a $HOME value may depend on it. A usable entry in that file wins; otherwise the
 * fixed name under home is taken.
 */
#include "files/desktop_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace zorel {

namespace {

std::string HomeFolder() {
  // An empty HOME counts as unset and falls through to the user database.
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) {
    return pw->pw_dir;
  }
  return "/";
}

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// XDG_DESKTOP_DIR from user-dirs.dirs: a quoted absolute path or one that
// starts with $HOME; empty when the file does not say.
std::string XdgDesktop(const std::string& home) {
  std::string configHome;
  // A relative XDG_CONFIG_HOME is ignored.
  if (const char* c = std::getenv("XDG_CONFIG_HOME"); c != nullptr && c[0] == '/') {
    configHome = c;
  } else {
    configHome = home + "/.config";
  }
  // If the file cannot be opened, the loop never runs and the empty result selects the fallback.
  std::ifstream in(configHome + "/user-dirs.dirs");
  std::string line;
  std::string found;
  constexpr std::string_view kKey = "XDG_DESKTOP_DIR=";
  while (std::getline(in, line)) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, kKey.size(), kKey) != 0) continue;
    std::string value = line.substr(start + kKey.size());
    // Trailing blanks and a carriage return go first, or the closing quote would not be the last
    // character.
    while (!value.empty() &&
           (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) {
      value.pop_back();
    }
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    // The check after the fifth character keeps a name such as $HOMEPAGE from matching.
    if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
      value = home + value.substr(5);
    }
    // The last assignment wins, as when the file is sourced by a shell.
    if (!value.empty() && value[0] == '/') found = value;
  }
  return found;
}

}  // namespace

std::string DesktopFolder() {
  const std::string home = HomeFolder();
  std::string desktop = XdgDesktop(home);
  if (desktop.empty()) desktop = home + "/Desktop";
  return WithSlash(desktop);
}

}  // namespace zorel
