#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings.h"

namespace zorel::testing {

// The settings under test, held as the desktop program holds them; a
// SettingsDir puts them back to the defaults.
inline HeldSettings& Held() {
  static HeldSettings held;
  return held;
}

// A fresh folder that holds the settings file of one test; the real user's
// settings are never touched.
class SettingsDir {
 public:
  SettingsDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "zorel-settings-XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    SetSettingsFilePath(File());
    Held() = HeldSettings{};
  }
  ~SettingsDir() {
    SetSettingsFilePath("");
    Held() = HeldSettings{};
    std::error_code ignored;
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(dir_, ignored);
  }
  SettingsDir(const SettingsDir&) = delete;
  SettingsDir& operator=(const SettingsDir&) = delete;

  const std::string& Path() const { return dir_; }
  std::string File() const { return dir_ + "/settings.reg"; }

  void Write(std::string_view bytes) const {
    std::ofstream(File(), std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::string Read() const {
    std::ifstream in(File(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

 private:
  std::string dir_;
};

// UTF-16LE with a byte-order mark, as the registry editor writes.
inline std::string Utf16File(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

}  // namespace zorel::testing
