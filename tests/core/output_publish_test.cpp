/*
 * Follows a PendingFile from its first byte to its final name, each test in a scratch folder of
 * its own. Bytes gather under a hidden temporary name; Finish ends the writing, and Publish or
 * PublishReplacing gives the file its product name or says why it can't. A file destroyed
 * unpublished takes its temporary name with it. Finishing with FlushTiming::kLater puts off the
 * flush to disk, which FlushTogether or the file's own Publish then makes good.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "files/output_file.h"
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
    // What is left after the folder begins with the dot, so Path() ends in its slash.
    const std::string temp = file.TempPath().substr(dir.Path().size());
    EXPECT_EQ(temp.rfind(".dome_Protected.", 0), 0u) << temp;
    // The X's count only by their number: six characters vary from file to file, and the whole
    // name is 26 long.
    EXPECT_EQ(temp.size(), std::string(".dome_Protected.XXXXXX.tmp").size()) << temp;
    EXPECT_EQ(dir.List(), std::vector<std::string>{temp});
  }
  // The block ended without a Publish, so the destructor had to remove the temporary file.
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
  // A refusal doesn't use the file up: the same object is turned away twice and still publishes
  // onto the free name below.
  EXPECT_EQ(file.Publish(dir / "folder.tga"), PublishOutcome::kFolderHasName);
  EXPECT_EQ(ReadWholeFile(dir / "taken.tga"), Bytes("old"));
  EXPECT_EQ(file.Publish(dir / "free.tga"), PublishOutcome::kPublished);
  EXPECT_EQ(ReadWholeFile(dir / "free.tga"), Bytes("new"));
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"folder.tga", "free.tga", "taken.tga"}));
}

TEST(PendingFile, PublishReplacingSwapsTheFileButNeverAFolder) {
  ScratchDir dir;
  dir.Touch("old.tga", "old");
  ASSERT_EQ(::mkdir((dir / "folder.tga").c_str(), 0755), 0);
  PendingFile file(dir.Path(), "x");
  file.Write("new", 3);
  // Finish isn't called in this test; PublishReplacing takes the file straight after Write.
  EXPECT_EQ(file.PublishReplacing(dir / "folder.tga"), PublishOutcome::kFolderHasName);
  EXPECT_EQ(file.PublishReplacing(dir / "old.tga"), PublishOutcome::kPublished);
  EXPECT_EQ(ReadWholeFile(dir / "old.tga"), Bytes("new"));
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"folder.tga", "old.tga"}));
}

TEST(PendingFile, ProductGetsOrdinaryPermissions) {
  ScratchDir dir;
  // A known umask fixes the expected mode: 0666 without the bits of 022 is 0644, whatever umask
  // the tests were started with.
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

// Products finished for a later flush stay open and unnamed until flushed
// together (here from two folders at once); one left out is flushed by its
// own Publish. Each is published whole. Without flushing nothing waits.
TEST(PendingFile, FlushedTogetherOrByItsOwnPublish) {
  ScratchDir dir;
  ScratchDir other;
  std::vector<std::unique_ptr<PendingFile>> files;
  std::vector<std::string> bodies;
  for (int i = 0; i < 4; ++i) {
    files.push_back(std::make_unique<PendingFile>(i % 2 == 0 ? dir.Path() : other.Path(),
                                                  "p" + std::to_string(i)));
    // Each body has its own length and letter (300000 a's, 300001 b's and so on), so a product
    // holding another's bytes, or cut short, would show.
    bodies.emplace_back(300000 + static_cast<std::size_t>(i), static_cast<char>('a' + i));
    files.back()->Write(bodies.back().data(), bodies.back().size());
    files.back()->Finish(FlushTiming::kLater);
    EXPECT_TRUE(files.back()->AwaitsFlush());
  }
  // A null entry is passed over, and files[3] is left out so that its own Publish has to flush it.
  FlushTogether({files[0].get(), nullptr, files[1].get(), files[2].get()});
  EXPECT_FALSE(files[0]->AwaitsFlush());
  EXPECT_FALSE(files[2]->AwaitsFlush());
  EXPECT_TRUE(files[3]->AwaitsFlush());
  for (std::size_t i = 0; i < files.size(); ++i) {
    // Even numbers were begun in `dir` and odd ones in `other`; each is published in the folder
    // that holds its temporary file.
    const std::string path = (i % 2 == 0 ? dir : other) / ("p" + std::to_string(i) + ".tga");
    ASSERT_EQ(files[i]->Publish(path), PublishOutcome::kPublished);
    EXPECT_EQ(ReadWholeFile(path), Bytes(bodies[i]));
  }

  PendingFile unflushed(dir.Path(), "q", /*flushToDisk=*/false);
  unflushed.Finish(FlushTiming::kLater);
  EXPECT_FALSE(unflushed.AwaitsFlush());
}

TEST(PendingFile, MissingFolderIsAWriteError) {
  ScratchDir dir;
  try {
    // The constructor itself must throw, with the system's bare reason as its text; the path is
    // added further up, in the message of a failed save.
    PendingFile file(dir / "gone/", "x");
    FAIL() << "no error";
  } catch (const WriteError& e) {
    EXPECT_STREQ(e.what(), "No such file or directory");
  }
}

}  // namespace
}  // namespace zorel
