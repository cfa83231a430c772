/*
 * Settles where the settings are kept and opens the store there. A path chosen at run time wins
 * over the per-user default. The choice is one process-wide value, so it must be made before the
 * store is opened through it. On Windows, no choice means the registry.
 */
#include <cstdlib>
#include <optional>

#include "settings/key_store.h"
#include "settings/settings.h"

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

namespace zorel {
namespace {

std::optional<std::string>& ChosenPath() {
  static std::optional<std::string> path;
  return path;
}

std::string DefaultSettingsFilePath() {
#ifdef _WIN32
  return {};  // the registry
#else
  std::string base;
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  if (configHome && configHome[0] == '/') {  // relative ones are to be ignored
    base = configHome;
  } else if (home && home[0] != '\0') {
    base = std::string(home) + "/.config";
  } else if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) {
    base = std::string(user->pw_dir) + "/.config";
  } else {
    // With no home folder to be found, the path is empty.
    return {};
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base + "/MERODIN WORKS/ZOREL/settings.reg";
#endif
}

}  // namespace

std::string SettingsFilePath() {
  return ChosenPath() ? *ChosenPath() : DefaultSettingsFilePath();
}

void SetSettingsFilePath(const std::string& path) {
  if (path.empty()) {
    ChosenPath().reset();
  } else {
    ChosenPath() = path;
  }
}

std::unique_ptr<KeyStore> OpenKeyStore(KeyStoreUse use) {
#ifdef _WIN32
  if (!ChosenPath()) return OpenRegistryKeyStore(use);
#endif
  // The last argument tells a chosen file from the default one, even when both paths are equal.
  return OpenFileKeyStore(SettingsFilePath(), use, ChosenPath().has_value());
}

}  // namespace zorel
