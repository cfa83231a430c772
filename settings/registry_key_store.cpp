// The settings in the Windows registry, below HKEY_CURRENT_USER.
#ifdef _WIN32

#include <windows.h>

#include "base/error.h"
#include "settings/key_store.h"
#include "settings/utf16.h"

namespace zorel {
namespace {

// Copies unit by unit, which keeps surrogate pairs whole because wchar_t is 16 bits on Windows.
std::wstring Wide(std::string_view text) {
  const std::u16string wide = Utf8ToUtf16(text);
  return std::wstring(wide.begin(), wide.end());
}

// Owns the key handle and closes it when destroyed. The handle may be null, which stands for a
// product key that could not be opened: reads then report kMissing, so callers use their
// fallbacks, and CreateSection and WriteValue return false.
class RegistryKeyStore final : public KeyStore {
 public:
  explicit RegistryKeyStore(HKEY key) : key_(key) {}
  ~RegistryKeyStore() override {
    if (key_) RegCloseKey(key_);
  }

  Read ReadValue(std::string_view section, std::string_view name, RegValue& value) override {
    HKEY sub = nullptr;
    LONG rc =
        key_ ? RegOpenKeyExW(key_, Wide(section).c_str(), 0, KEY_READ, &sub) : ERROR_FILE_NOT_FOUND;
    if (rc == ERROR_FILE_NOT_FOUND) return Read::kMissing;
    if (rc != ERROR_SUCCESS) return Read::kRefused;
    const std::wstring wideName = Wide(name);
    DWORD type = 0;
    DWORD size = 0;
    rc = RegQueryValueExW(sub, wideName.c_str(), nullptr, &type, nullptr, &size);
    // Starts as kRefused even when the size query succeeds, so a failure of the second query needs
    // no branch of its own. That happens, for example, when the value grows between the two calls
    // and no longer fits the buffer.
    Read result = rc == ERROR_FILE_NOT_FOUND ? Read::kMissing : Read::kRefused;
    if (rc == ERROR_SUCCESS) {
      value.data.resize(size);
      rc = RegQueryValueExW(sub, wideName.c_str(), nullptr, &type, value.data.data(), &size);
      if (rc == ERROR_SUCCESS) {
        value.type = type;
        // The value may have shrunk since its size was asked, so the length from the second call
        // is the one that counts.
        value.data.resize(size);
        result = Read::kFound;
      }
    }
    RegCloseKey(sub);
    return result;
  }

  bool CreateSection(std::string_view section) override {
    HKEY sub = nullptr;
    if (!key_ || RegCreateKeyExW(key_, Wide(section).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                 KEY_ALL_ACCESS, nullptr, &sub, nullptr) != ERROR_SUCCESS) {
      return false;
    }
    RegCloseKey(sub);
    return true;
  }

  bool WriteValue(std::string_view section, std::string_view name, const RegValue& value) override {
    HKEY sub = nullptr;
    // Opens the section without creating it, so CreateSection must have succeeded before the first
    // write to a new section.
    if (!key_ ||
        RegOpenKeyExW(key_, Wide(section).c_str(), 0, KEY_SET_VALUE, &sub) != ERROR_SUCCESS) {
      return false;
    }
    const LONG rc = RegSetValueExW(sub, Wide(name).c_str(), 0, value.type, value.data.data(),
                                   static_cast<DWORD>(value.data.size()));
    RegCloseKey(sub);
    return rc == ERROR_SUCCESS;
  }

 private:
  HKEY key_;
};

}  // namespace

std::unique_ptr<KeyStore> OpenRegistryKeyStore(KeyStoreUse use) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\MERODIN WORKS\\ZOREL", 0, nullptr,
                      REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    if (use == KeyStoreUse::kSave) {
      throw Error("Cannot open the registry key HKEY_CURRENT_USER\\Software\\MERODIN WORKS\\ZOREL");
    }
    // Without rights to create it, read what there is; else every setting keeps its default.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\MERODIN WORKS\\ZOREL", 0, KEY_READ, &key) !=
        ERROR_SUCCESS) {
      key = nullptr;
    }
  }
  return std::make_unique<RegistryKeyStore>(key);
}

}  // namespace zorel

#endif
