/*
 * Holds the help text and sorts the arguments into flags, files and a usage error, without
 * printing or ending the program; the caller acts on the result.
 */
#include "app/command_line.h"

namespace zorel {

const char kDesktopUsage[] =
    "Usage: zorel [--open] [--] [FILE]...\n"
    "Protects Second Life sculpt maps: writes each FILE (TGA, PNG, JPEG or BMP)\n"
    "as NAME_Protected.tga with a stamp picture merged in.\n"
    "\n"
    "Without FILE the window opens and waits for files dropped on it.\n"
    "With FILEs the setup dialog is shown (unless switched off), the files are\n"
    "converted in order, any file not converted or converted from a damaged\n"
    "file is reported (in a box and on standard error) and the program closes:\n"
    "exit status 0 when every file was converted cleanly, 1 when any was not.\n"
    "\n"
    "  --open     show the FILEs in the window and convert them only once asked\n"
    "             to (the desktop's \"Open with\" uses it); the window stays\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "  --         end of options: the arguments after it are files\n"
    "\n"
    "Exit status 1 also where there is no display (zorel-cli does the same work\n"
    "without one); 2: the command line is not understood.\n";

DesktopCommandLine ParseDesktopCommandLine(const std::vector<std::string>& args) {
  DesktopCommandLine line;
  bool options = true;
  // A file does not end the options: in "a.tga --open b.tga" the flag still counts. Only "--" ends
  // them, and a second "--" is then a file.
  for (const std::string& arg : args) {
    // "-" alone names a file, as it does for most programs that take files.
    if (!options || arg.size() < 2 || arg[0] != '-') {
      // An empty argument lands here too, as a file.
      line.files.push_back(arg);
    } else if (arg == "--") {
      options = false;
    } else if (arg == "--help") {
      line.help = true;
    } else if (arg == "--version") {
      line.version = true;
    } else if (arg == "--open") {
      line.open = true;
    } else if (line.error.empty()) {
      // Only the first unknown option is kept; later ones match no branch and are passed over,
      // while known flags are still read.
      line.error = "unrecognized option '" + arg + "'";
    }
  }
  return line;
}

}  // namespace zorel
