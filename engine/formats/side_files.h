#pragma once

#include <string_view>

namespace zorel {

// Whether a path in a folder or a zip names a file the system keeps beside
// the user's rather than one of theirs: a hidden one (its name, or a folder's
// on the way, starts with "."), among them the "._" resource files macOS
// writes onto other disks, or one under the "__MACOSX" folder macOS puts in
// the zips it makes. Folders and zips skip these and count them; a file
// given by itself is read whatever its name. Both "/" and "\" separate.
bool IsSystemSideFile(std::string_view path);

}  // namespace zorel
