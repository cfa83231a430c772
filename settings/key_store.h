#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zorel {

// Registry value types, with the numbers the registry and its files use.
inline constexpr std::uint32_t kRegNone = 0;
inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegExpandSz = 2;
inline constexpr std::uint32_t kRegBinary = 3;
inline constexpr std::uint32_t kRegDword = 4;
inline constexpr std::uint32_t kRegMultiSz = 7;

// One value as the registry holds it: text types are UTF-16LE with their NUL.
struct RegValue {
  std::uint32_t type = kRegNone;
  std::vector<std::uint8_t> data;

  bool operator==(const RegValue&) const = default;
};

// The per-user product key, "\Software\MERODIN WORKS\ZOREL" below
// HKEY_CURRENT_USER. Closing it is destroying it.
class KeyStore {
 public:
  enum class Read { kFound, kMissing, kRefused };

  virtual ~KeyStore() = default;

  // kMissing when the section or the value does not exist.
  virtual Read ReadValue(std::string_view section, std::string_view name, RegValue& value) = 0;
  // Creates the section when it does not exist; false when it cannot.
  virtual bool CreateSection(std::string_view section) = 0;
  // Stores one value, replacing what was there; false when refused.
  virtual bool WriteValue(std::string_view section, std::string_view name,
                          const RegValue& value) = 0;
};

// kPeek reads as kLoad does but writes nothing, not even the product key.
enum class KeyStoreUse { kLoad, kPeek, kSave };

// Opens the product key, creating it when it does not exist: the registry on
// Windows unless a settings file was chosen, the settings file elsewhere.
// Throws zorel::Error when the store cannot be used at all.
std::unique_ptr<KeyStore> OpenKeyStore(KeyStoreUse use);

// The store as a registry file at `path` (see reg_file.h). A save never
// replaces a file it cannot read without keeping a copy of it beside, and
// refuses a file the user `named` that is no registry file at all.
std::unique_ptr<KeyStore> OpenFileKeyStore(const std::string& path, KeyStoreUse use,
                                           bool named = false);

#ifdef _WIN32
std::unique_ptr<KeyStore> OpenRegistryKeyStore(KeyStoreUse use);
#endif

}  // namespace zorel
