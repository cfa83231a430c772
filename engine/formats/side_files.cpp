/*
 * Checks a path part by part, folders included, and stops at the first that marks a system file.
 */
#include "engine/formats/side_files.h"

namespace zorel {

bool IsSystemSideFile(std::string_view path) {
  while (!path.empty()) {
    const std::size_t end = path.find_first_of("/\\");
    const std::string_view part = path.substr(0, end);
    // "." and ".." lead elsewhere; they hide nothing.
    const bool hidden = part.starts_with('.') && part != "." && part != "..";
    if (hidden || part == "__MACOSX") return true;
    if (end == std::string_view::npos) break;
    // Drops the separator too; a doubled one leaves an empty part, which matches nothing.
    path.remove_prefix(end + 1);
  }
  return false;
}

}  // namespace zorel
