#include <sys/stat.h>

#include <string>

#include "engine/product/product_name.h"
#include "files/output_file.h"
#include "files/protected_output.h"

namespace zorel {

namespace {

// Anything but a directory occupies a name; a dangling link does too, since
// publishing could not take its place.
bool NameTaken(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return false;
  return !IsDirectory(path);
}

}  // namespace

std::string MakeUniqueFileName(const std::string& name, const std::string& ext,
                               Notifier& notifier) {
  const std::string candidate = UniqueProductName(name, ext, NameTaken);
  if (candidate != name + ext)
    notifier.RenameWarning("FileName is Renamed to \"" + candidate + "\".");
  return candidate;
}

}  // namespace zorel
