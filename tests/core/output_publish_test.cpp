#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "conversion/output_file.h"
#include "support/scratch_dir.h"

namespace zorel {
namespace {

using testing::ReadWholeFile;
using testing::ScratchDir;

std::vector<std::uint8_t> Bytes(const std::string& s) {
  return {s.begin(), s.end()};
}

TEST(PendingFile, IsHiddenUntilPublishedAndGoneWhenNot) {
  ScratchDir dir;
  {
    PendingFile file(dir.Path(), "dome_Protected");
    file.Write("abc", 3);
    const std::string temp = file.TempPath().substr(dir.Path().size());
    EXPECT_EQ(temp.rfind(".dome_Protected.", 0), 0u) << temp;
    EXPECT_EQ(temp.size(), std::string(".dome_Protected.XXXXXX.tmp").size()) << temp;
    EXPECT_EQ(dir.List(), std::vector<std::string>{temp});
  }
  EXPECT_TRUE(dir.List().empty());
}

TEST(PendingFile, PublishesOnlyOntoAFreeName) {
  ScratchDir dir;
  dir.Touch("taken.tga", "old");
  ASSERT_EQ(::mkdir((dir / "folder.tga").c_str(), 0755), 0);
  PendingFile file(dir.Path(), "x");
  file.Write("new", 3);
  file.Finish();
  EXPECT_EQ(file.Publish(dir / "taken.tga"), PublishOutcome::kNameTaken);
  EXPECT_EQ(file.Publish(dir / "folder.tga"), PublishOutcome::kFolderHasName);
  EXPECT_EQ(ReadWholeFile(dir / "taken.tga"), Bytes("old"));
  EXPECT_EQ(file.Publish(dir / "free.tga"), PublishOutcome::kPublished);
  EXPECT_EQ(ReadWholeFile(dir / "free.tga"), Bytes("new"));
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"folder.tga", "free.tga", "taken.tga"}));
}

TEST(PendingFile, ProductGetsOrdinaryPermissions) {
  ScratchDir dir;
  const mode_t old = ::umask(022);
  {
    PendingFile file(dir.Path(), "p");
    file.Finish();
    ASSERT_EQ(file.Publish(dir / "p.tga"), PublishOutcome::kPublished);
  }
  ::umask(old);
  struct stat st {};
  ASSERT_EQ(::stat((dir / "p.tga").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(PendingFile, MissingFolderIsAWriteError) {
  ScratchDir dir;
  try {
    PendingFile file(dir / "gone/", "x");
    FAIL() << "no error";
  } catch (const WriteError& e) {
    EXPECT_STREQ(e.what(), "No such file or directory");
  }
}

}  // namespace
}  // namespace zorel
