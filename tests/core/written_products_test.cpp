// The record of the products a run wrote, and the remedy's publishing that
// replaces one of them only while it is unchanged: same size, time and bytes.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/mended_output.h"
#include "files/written_products.h"
#include "support/scratch_dir.h"

namespace zorel {
namespace {

using testing::ReadWholeFile;
using testing::ScratchDir;
using testing::WriteWholeFile;

std::vector<std::uint8_t> Bytes(const std::string& s) {
  return {s.begin(), s.end()};
}

struct timespec ModifiedAt(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mtim;
}

void SetModified(const std::string& path, const struct timespec& when) {
  const struct timespec times[2] = {when, when};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Each change made after the product was noted, and how it then stands.
struct Change {
  const char* name;
  std::function<void(const std::string& path)> make;
  WrittenState expected;
};

TEST(WrittenProducts, UnchangedOnlyWithTheSameSizeTimeAndBytes) {
  const std::vector<Change> changes = {
      {"nothing", [](const std::string&) {}, WrittenState::kUnchanged},
      {"other bytes, same size and time",
       [](const std::string& path) {
         const struct timespec when = ModifiedAt(path);
         WriteWholeFile(path, Bytes("PRODUCT"));
         SetModified(path, when);
       },
       WrittenState::kChanged},
      {"a byte more, same time",
       [](const std::string& path) {
         const struct timespec when = ModifiedAt(path);
         WriteWholeFile(path, Bytes("product!"));
         SetModified(path, when);
       },
       WrittenState::kChanged},
      {"same bytes, another time",
       [](const std::string& path) {
         struct timespec when = ModifiedAt(path);
         when.tv_sec -= 60;
         SetModified(path, when);
       },
       WrittenState::kChanged},
      {"a link to a copy",
       [](const std::string& path) {
         WriteWholeFile(path + ".copy", ReadWholeFile(path));
         ASSERT_EQ(::unlink(path.c_str()), 0);
         ASSERT_EQ(::symlink((path + ".copy").c_str(), path.c_str()), 0);
       },
       WrittenState::kChanged},
      {"removed", [](const std::string& path) { ASSERT_EQ(::unlink(path.c_str()), 0); },
       WrittenState::kGone},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    ScratchDir dir;
    const std::string path = dir / "a_Protected.tga";
    WriteWholeFile(path, Bytes("product"));
    WrittenProducts written;
    ASSERT_TRUE(written.Note(path));
    change.make(path);
    EXPECT_EQ(written.StateOf(path), change.expected);
  }
}

TEST(WrittenProducts, KnowsOnlyWhatItNoted) {
  ScratchDir dir;
  dir.Touch("users.tga", "made by hand");
  dir.Touch("ours.tga", "product");
  WrittenProducts written;
  EXPECT_EQ(written.StateOf(dir / "users.tga"), WrittenState::kNotWritten);
  EXPECT_EQ(written.StateOf(dir / "nothing.tga"), WrittenState::kNotWritten);
  ASSERT_TRUE(written.Note(dir / "ours.tga"));
  // The same file by another spelling of its path.
  EXPECT_EQ(written.StateOf(dir.Path() + "./ours.tga"), WrittenState::kUnchanged);
  EXPECT_EQ(written.StateOf(dir / "users.tga"), WrittenState::kNotWritten);
  // A product that cannot be read back is not noted, and its old note goes:
  // whatever comes there later is never taken for it.
  ASSERT_EQ(::unlink((dir / "ours.tga").c_str()), 0);
  EXPECT_FALSE(written.Note(dir / "ours.tga"));
  dir.Touch("ours.tga", "product");
  EXPECT_EQ(written.StateOf(dir / "ours.tga"), WrittenState::kNotWritten);
}

class Renames final : public Notifier {
 public:
  void RenameWarning(const std::string& text) override { said.push_back(text); }
  std::vector<std::string> said;
};

// A mended product, written and flushed, not yet named.
PreparedProduct Mended(const ScratchDir& dir, const std::string& bytes) {
  PreparedProduct product;
  product.stem = dir / "a_Protected";
  product.file = std::make_unique<PendingFile>(dir.Path(), "a_Protected");
  product.file->Write(bytes.data(), bytes.size());
  product.file->Finish();
  return product;
}

// The old product at a_Protected.tga as the remedy finds it, and where the
// mended one goes.
struct MendCase {
  const char* name;
  bool noted;                                    // this run wrote a_Protected.tga
  std::function<void(const ScratchDir&)> after;  // what happened to it since
  bool replaced;
  WrittenState found;
  std::vector<std::string> files;  // the folder afterwards
  const char* path;                // where the mended product is
};

TEST(PublishMended, ReplacesOnlyAnUnchangedProductOfThisRun) {
  const std::vector<MendCase> cases = {
      {"ours, unchanged",
       true,
       [](const ScratchDir&) {},
       true,
       WrittenState::kUnchanged,
       {"a_Protected.tga"},
       "a_Protected.tga"},
      {"ours, changed since",
       true,
       [](const ScratchDir& dir) { WriteWholeFile(dir / "a_Protected.tga", Bytes("edited")); },
       false,
       WrittenState::kChanged,
       {"a_Protected.tga", "a_Protected_001.tga"},
       "a_Protected_001.tga"},
      {"the user's",
       false,
       [](const ScratchDir&) {},
       false,
       WrittenState::kNotWritten,
       {"a_Protected.tga", "a_Protected_001.tga"},
       "a_Protected_001.tga"},
      {"ours, gone",
       true,
       [](const ScratchDir& dir) { ASSERT_EQ(::unlink((dir / "a_Protected.tga").c_str()), 0); },
       false,
       WrittenState::kGone,
       {"a_Protected.tga"},
       "a_Protected.tga"},
  };
  for (const MendCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    const std::string old = dir / "a_Protected.tga";
    WriteWholeFile(old, Bytes("broken"));
    WrittenProducts written;
    if (c.noted) {
      ASSERT_TRUE(written.Note(old));
    }
    c.after(dir);
    const std::vector<std::uint8_t> before =
        ::access(old.c_str(), F_OK) == 0 ? ReadWholeFile(old) : std::vector<std::uint8_t>{};
    PreparedProduct product = Mended(dir, "mended");
    Renames renames;
    const MendedSave how = PublishMended(product, old, written, renames);
    ASSERT_EQ(how.saved.code, 0) << how.saved.error;
    EXPECT_EQ(how.replaced, c.replaced);
    EXPECT_EQ(how.found, c.found);
    EXPECT_EQ(how.saved.writtenPath, dir / c.path);
    EXPECT_EQ(dir.List(), c.files);
    EXPECT_EQ(ReadWholeFile(dir / c.path), Bytes("mended"));
    // A file not replaced keeps its bytes; a numbered name is warned of.
    if (!c.replaced && !before.empty()) {
      EXPECT_EQ(ReadWholeFile(old), before);
    }
    EXPECT_EQ(renames.said.size(), std::string(c.path) == "a_Protected.tga" ? 0u : 1u);
    // The mended product is this run's now: the next remedy may replace it.
    EXPECT_EQ(written.StateOf(dir / c.path), WrittenState::kUnchanged);
    EXPECT_FALSE(MendedLine(old, how).empty());
  }
}

}  // namespace
}  // namespace zorel
