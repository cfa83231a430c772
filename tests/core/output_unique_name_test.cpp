/*
 * Checks how MakeUniqueFileName picks a name beside the files already there. It is given a path
 * without its extension and returns the full path: the plain name if free, otherwise one with a
 * number, which it announces once through the Notifier.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "files/protected_output.h"
#include "support/scratch_dir.h"

namespace zorel {
namespace {

using testing::ScratchDir;

struct RecordingNotifier : Notifier {
  void RenameWarning(const std::string& text) override { warnings.push_back(text); }
  std::vector<std::string> warnings;
};

// A name that already ends in an underscore and three digits counts on from its own number, so
// scan_007 becomes scan_008. 000 doesn't count as a number, nor do endings such as +12 or 0x7;
// these get _001 added.
TEST(MakeUniqueFileName, NumbersAroundWhatIsThere) {
  struct Case {
    const char* what;
    std::vector<std::string> present;
    const char* name;
    const char* expected;
  };
  // The plain name and all numbers from 001 to 999, so the next one needs a fourth digit.
  std::vector<std::string> upTo999 = {"dome_Protected.tga"};
  for (int k = 1; k <= 999; ++k) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "dome_Protected_%03d.tga", k);
    upTo999.push_back(buf);
  }
  const Case cases[] = {
      {"free name", {}, "dome_Protected", "dome_Protected.tga"},
      {"taken", {"dome_Protected.tga"}, "dome_Protected", "dome_Protected_001.tga"},
      {"three taken",
       {"dome_Protected.tga", "dome_Protected_001.tga", "dome_Protected_002.tga"},
       "dome_Protected",
       "dome_Protected_003.tga"},
      {"past 999", upTo999, "dome_Protected", "dome_Protected_1000.tga"},
      {"own number", {"scan_007.tga"}, "scan_007", "scan_008.tga"},
      {"own number free", {}, "scan_007", "scan_007.tga"},
      {"own number, next taken too", {"scan_007.tga", "scan_008.tga"}, "scan_007", "scan_009.tga"},
      {"000 is no number", {"scan_000.tga"}, "scan_000", "scan_000_001.tga"},
      {"shortest numbered name", {"x_012.tga"}, "x_012", "x_013.tga"},
      {"sign is no digit", {"map_+12.tga"}, "map_+12", "map_+12_001.tga"},
      {"letters are no digits", {"scan_0x7.tga"}, "scan_0x7", "scan_0x7_001.tga"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    for (const std::string& name : c.present) dir.Touch(name);
    RecordingNotifier notifier;
    const std::string got = MakeUniqueFileName(dir / c.name, ".tga", notifier);
    EXPECT_EQ(got, dir / c.expected);
    // One warning carries the final name, however many taken numbers were passed over; an
    // unchanged name brings none.
    if (got == dir / (std::string(c.name) + ".tga")) {
      EXPECT_TRUE(notifier.warnings.empty());
    } else {
      ASSERT_EQ(notifier.warnings.size(), 1u);
      EXPECT_EQ(notifier.warnings[0], "FileName is Renamed to \"" + got + "\".");
    }
  }
}

// A folder's name is returned as if free, and it is publishing that refuses it. A link to nothing
// still occupies its name.
TEST(MakeUniqueFileName, DirectoryDoesNotCountButDanglingLinkDoes) {
  ScratchDir dir;
  ASSERT_EQ(::mkdir((dir / "dome_Protected.tga").c_str(), 0755), 0);
  ASSERT_EQ(::symlink((dir / "nowhere").c_str(), (dir / "scan_Protected.tga").c_str()), 0);
  RecordingNotifier notifier;
  EXPECT_EQ(MakeUniqueFileName(dir / "dome_Protected", ".tga", notifier),
            dir / "dome_Protected.tga");
  EXPECT_TRUE(notifier.warnings.empty());
  EXPECT_EQ(MakeUniqueFileName(dir / "scan_Protected", ".tga", notifier),
            dir / "scan_Protected_001.tga");
}

}  // namespace
}  // namespace zorel
