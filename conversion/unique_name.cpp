#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "conversion/output_file.h"
#include "conversion/protected_output.h"

namespace zorel {

namespace {

// Anything but a directory occupies a name; a dangling link does too, since
// publishing could not take its place.
bool NameTaken(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return false;
  return !IsDirectory(path);
}

// The counter a name already ends in ("scan_007" -> 7), or 0 when it carries
// none: "_" and three ASCII digits, worth at least 1.
std::uint64_t TrailingNumber(const std::string& name) {
  const std::size_t n = name.size();
  if (n < 5 || name[n - 4] != '_') return 0;
  std::uint64_t k = 0;
  for (std::size_t i = n - 3; i < n; ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    k = k * 10 + static_cast<std::uint64_t>(name[i] - '0');
  }
  return k;
}

std::string Counter(std::uint64_t k) {
  std::string digits = std::to_string(k);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return digits;
}

}  // namespace

std::string MakeUniqueFileName(const std::string& name, const std::string& ext,
                               Notifier& notifier) {
  std::string base = name;
  std::string candidate = base + ext;
  std::uint64_t counter = TrailingNumber(base);
  const bool carriesNumber = counter != 0;
  bool numbered = false;
  while (NameTaken(candidate)) {
    if (carriesNumber && !numbered) base.resize(base.size() - 4);
    ++counter;
    candidate = base + "_" + Counter(counter) + ext;
    numbered = true;
  }
  if (numbered) notifier.RenameWarning("FileName is Renamed to \"" + candidate + "\".");
  return candidate;
}

}  // namespace zorel
