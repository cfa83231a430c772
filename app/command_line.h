#pragma once

#include <string>
#include <vector>

namespace zorel {

// What the desktop program's command line asks for. Every argument is the
// program's: options first, "--" ends them, the rest are files.
struct DesktopCommandLine {
  bool help = false;
  bool version = false;
  // --open: the files were opened from the desktop (a file manager, xdg-open)
  // and are converted only once the person says so.
  bool open = false;
  std::vector<std::string> files;
  // A usage error, "unrecognized option '--bogus'"; empty when there is none.
  std::string error;
};

DesktopCommandLine ParseDesktopCommandLine(const std::vector<std::string>& args);

// zorel --help.
extern const char kDesktopUsage[];

}  // namespace zorel
