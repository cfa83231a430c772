/*
 * Holds ReadSmallFile to its results: a status, the bytes of a successful read, and a reason when
 * it fails. Two tests work in a SettingsDir, a temporary folder that goes away with the test. The
 * third reads a file under /proc whose stated size is 0, so the limit has to hold against the
 * bytes that really arrive.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "settings/file_io.h"
#include "settings_test_support.h"

namespace zorel {
namespace {

using testing::SettingsDir;

std::vector<std::uint8_t> Bytes(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  // Values run 1, 8, 15 and on modulo 256 and repeat after 256 bytes, so a read shifted by a few
  // bytes does not compare equal.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
  return bytes;
}

TEST(ReadSmallFile, WholeFileUpToTheLimit) {
  constexpr std::size_t kLimit = 4096;
  const struct {
    std::size_t size;
    SmallFile::Status status;
  } rows[] = {
      {0, SmallFile::Status::kRead},
      {1, SmallFile::Status::kRead},
      {186, SmallFile::Status::kRead},
      {kLimit - 1, SmallFile::Status::kRead},
      {kLimit, SmallFile::Status::kRead},
      {kLimit + 1, SmallFile::Status::kTooLarge},
      {3 * kLimit, SmallFile::Status::kTooLarge},
  };
  SettingsDir dir;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.size);
    const std::vector<std::uint8_t> bytes = Bytes(row.size);
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the read; opening it drops the previous row's bytes.
    std::ofstream(dir.File(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    const SmallFile file = ReadSmallFile(dir.File(), kLimit);
    EXPECT_EQ(file.status, row.status);
    if (row.status == SmallFile::Status::kRead) {
      EXPECT_EQ(file.bytes, bytes);
    }
  }
}

// A file that gives more than its size on disk said, as a file that grows
// between the look at its size and the read does: /proc reports size 0.
TEST(ReadSmallFile, FileLongerThanItsStatedSize) {
  const std::string path = "/proc/self/status";
  std::ifstream probe(path, std::ios::binary);
  if (!probe) GTEST_SKIP() << "no " << path;
  const std::string text((std::istreambuf_iterator<char>(probe)), {});
  ASSERT_GT(text.size(), 64u);

  const SmallFile whole = ReadSmallFile(path, std::size_t{1} << 20);
  ASSERT_EQ(whole.status, SmallFile::Status::kRead);
  // The process's own figures change between two reads; the first line does not.
  EXPECT_EQ(std::string(whole.bytes.begin(), whole.bytes.begin() + 5), "Name:");
  EXPECT_GT(whole.bytes.size(), 64u);

  EXPECT_EQ(ReadSmallFile(path, 64).status, SmallFile::Status::kTooLarge);
}

TEST(ReadSmallFile, MissingAndFolder) {
  SettingsDir dir;
  EXPECT_EQ(ReadSmallFile(dir.Path() + "/none.reg", 4096).status, SmallFile::Status::kMissing);
  // Here the parent folder is absent too, and that still counts as missing, not as failed.
  EXPECT_EQ(ReadSmallFile(dir.Path() + "/none/x.reg", 4096).status, SmallFile::Status::kMissing);
  const SmallFile folder = ReadSmallFile(dir.Path(), 4096);
  EXPECT_EQ(folder.status, SmallFile::Status::kFailed);
  EXPECT_EQ(folder.reason, "it is a folder");
}

}  // namespace
}  // namespace zorel
