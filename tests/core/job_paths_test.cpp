/*
 * Checks how the path of a product is put together: its name from the input's name, its folder
 * from the save settings, and the desktop folder from the user's environment. The folder tests
 * point HOME and XDG_CONFIG_HOME at scratch folders, so the result does not depend on the account
 * that runs them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/product/product_name.h"
#include "files/desktop_folder.h"
#include "settings/settings_plan.h"
#include "support/scratch_dir.h"

namespace zorel {
namespace {

using testing::ScratchDir;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  // The old value is copied into a string before the change, since the pointer from getenv may not
  // survive setenv. An empty optional means the variable is unset, both for the new value and for
  // the one put back.
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Set(value);
  }
  ~ScopedEnv() { Set(old_); }

 private:
  void Set(const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name_, value->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // Only the pointer is kept, so the name must outlive this object; string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(OutputPath, NameRules) {
  struct Case {
    const char* input;
    const char* expected;
  };
  // The product's path before numbering: the input's extension gives way to ".tga".
  const Case cases[] = {
      {"/maps/dome.png", "/maps/dome_Protected.tga"},
      {"/maps/dome", "/maps/dome_Protected.tga"},
      {"/maps/map.old.png", "/maps/map.old_Protected.tga"},
      {"/maps.v2/dome", "/maps.v2/dome_Protected.tga"},
      {"dome.tga", "dome_Protected.tga"},
      {"/maps/dome.", "/maps/dome_Protected.tga"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    // Default settings leave the product beside its input. Only the last extension goes, so
    // map.old.png keeps ".old", and a dot in a folder name such as maps.v2 does not count.
    EXPECT_EQ(ProductStemPath(c.input, PlanFromSettings(Settings{}, nullptr)) + kProductExtension,
              c.expected);
    EXPECT_EQ(ProductName(c.input), FileNameOf(c.expected));
  }
}

// Type 0 ignores the chosen folder, type 1 takes the desktop, and type 2 takes the chosen folder
// but falls back to the input's own when that is empty or no longer exists.
TEST(OutputPath, FolderBySaveType) {
  ScratchDir dir;
  ASSERT_EQ(::mkdir((dir / "chosen").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((dir / "deleted").c_str(), 0755), 0);
  ASSERT_EQ(::rmdir((dir / "deleted").c_str()), 0);
  // This home is never created, so the desktop path is expected even though no such folder exists.
  const ScopedEnv home("HOME", dir / "home");
  const ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
  struct Case {
    int saveType;
    std::string saveFolder;
    std::string expected;
  };
  const Case cases[] = {
      {0, dir / "chosen/", "/maps/dome_Protected"},
      {1, "", dir / "home/Desktop/dome_Protected"},
      {2, dir / "chosen/", dir / "chosen/dome_Protected"},
      {2, dir / "deleted/", "/maps/dome_Protected"},
      {2, "", "/maps/dome_Protected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.saveType) + " " + c.saveFolder);
    Settings settings;
    settings.SaveType = c.saveType;
    settings.SaveFolder = c.saveFolder;
    EXPECT_EQ(ProductStemPath("/maps/dome.png", PlanFromSettings(settings, nullptr)), c.expected);
  }
}

TEST(DesktopFolder, FromUserDirsOrHome) {
  struct Case {
    const char* what;
    const char* userDirs;  // nullptr: no file
    bool useXdgConfigHome;
    std::string expected;  // below the scratch folder
  };
  // A desktop entry equal to $HOME is taken as it stands, with no Desktop added; a file without
  // that entry counts like no file. Each result ends in a slash.
  const Case cases[] = {
      {"no file", nullptr, false, "home/Desktop/"},
      {"$HOME relative", "# comment\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n", false,
       "home/Schreibtisch/"},
      {"in XDG_CONFIG_HOME", "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n", true, "home/Bureau/"},
      {"absolute", "XDG_DESKTOP_DIR=\"/srv/desk\"\n", false, "/srv/desk/"},
      {"home itself", "XDG_DESKTOP_DIR=\"$HOME\"\n", false, "home/"},
      {"other keys only", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", false, "home/Desktop/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    const std::string home = dir / "home";
    const std::string configDir = c.useXdgConfigHome ? dir / "xdg" : home + "/.config";
    std::filesystem::create_directories(configDir);
    if (c.userDirs != nullptr) {
      // The stream is a temporary, closed at the end of this statement, so the text is on disk
      // before DesktopFolder() looks for it.
      std::ofstream(configDir + "/user-dirs.dirs") << c.userDirs;
    }
    const ScopedEnv homeEnv("HOME", home);
    const ScopedEnv configEnv("XDG_CONFIG_HOME", c.useXdgConfigHome
                                                     ? std::optional<std::string>(configDir)
                                                     : std::nullopt);
    // An absolute entry must come back unchanged; the others lie below this round's scratch
    // folder.
    const std::string expected = c.expected[0] == '/' ? c.expected : dir / c.expected;
    EXPECT_EQ(DesktopFolder(), expected);
  }
}

}  // namespace
}  // namespace zorel
