// Faults of the output seen from the command line: a disk that fills up, a
// read-only folder, a folder with the product's name. Each time the CLI says
// why, exits 1, and leaves neither a product nor a temporary file. The mounts
// happen in a private mount namespace of a child process and need root; the
// tests skip without it.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "reliability/child_process.h"
#include "support/cli_process.h"
#include "support/plain_tga.h"
#include "support/scratch_dir.h"

namespace zorel::testing {
namespace {

const std::string kSphere = std::string(ZOREL_SOURCE_DIR) + "/examples/sphere_64x64.tga";

constexpr int kCannotMount = 77;

// What went wrong in the child, as bits of its exit code.
enum Fault : int {
  kNotExitOne = 1,
  kSaidNothing = 2,
  kWrongReason = 4,
  kFilesLeft = 8,
  kPrinted = 16,
};

std::string Stamp(const ScratchDir& dir) {
  WriteWholeFile(dir / "stamp.tga", PlainTga(NoisePicture(64, 64, 7)));
  return dir / "stamp.tga";
}

// Converts the sphere at 128 x 128 into `out` and checks the CLI's report.
int ConvertExpectingFailure(const ScratchDir& dir, const std::string& out,
                            const std::string& reason, const std::vector<std::string>& allowed) {
  const CliResult r =
      RunCli(dir.Path(), {"--stamp", dir / "stamp.tga", "--size", "128", "--out", out, kSphere});
  int faults = 0;
  if (r.status != 1) faults |= kNotExitOne;
  if (!r.out.empty()) faults |= kPrinted;
  const std::string said = "zorel-cli: " + kSphere + ": cannot write ";
  if (r.err.find(said) == std::string::npos) faults |= kSaidNothing;
  if (r.err.find(reason) == std::string::npos) faults |= kWrongReason;
  if (ScratchDir::ListOf(out) != allowed) faults |= kFilesLeft;
  return faults;
}

// Runs `body` in a child with a mount namespace of its own.
ChildOutcome InPrivateMounts(const std::function<int()>& mountThere,
                             const std::function<int()>& body) {
  return RunInChild([&] {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 || mountThere() != 0) {
      return kCannotMount;
    }
    return body();
  });
}

void ExpectClean(const ChildOutcome& outcome) {
  ASSERT_TRUE(outcome.exited) << outcome.Describe();
  if (outcome.exitCode == kCannotMount) GTEST_SKIP() << "cannot mount here";
  EXPECT_EQ(outcome.exitCode, 0)
      << "1: not exit 1, 2: no report, 4: wrong reason, 8: files left, 16: printed a product";
}

TEST(OutputFaults, FullDisk) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root for a private tmpfs";
  ScratchDir dir;
  Stamp(dir);
  const std::string out = dir / "out/";
  std::filesystem::create_directories(out);
  // 64 KiB: less than the 128 x 128 product with its header and footer.
  ExpectClean(InPrivateMounts(
      [&] { return ::mount("zorel-full", out.c_str(), "tmpfs", 0, "size=64k"); },
      [&] { return ConvertExpectingFailure(dir, out, "No space left on device", {}); }));
}

// A batch converted two at a time, its products flushed in groups, into a
// disk with room for about two of the six: whatever fits is published whole,
// every other file is reported with the reason, and no temporary file stays.
TEST(OutputFaults, DiskFillsDuringABatch) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root for a private tmpfs";
  ScratchDir dir;
  Stamp(dir);
  const std::string out = dir / "out/";
  std::filesystem::create_directories(out);
  std::vector<std::string> args = {"--stamp", dir / "stamp.tga", "--size", "64", "--jobs",
                                   "2",       "--out",           out};
  for (int i = 0; i < 6; ++i) {
    const std::string input = dir / ("map" + std::to_string(i) + ".tga");
    std::filesystem::copy_file(kSphere, input);
    args.push_back(input);
  }
  // Each 64 x 64 product is 16,924 bytes: five pages of a tmpfs.
  constexpr std::uintmax_t kProductBytes = 16924;
  ExpectClean(InPrivateMounts(
      [&] { return ::mount("zorel-full", out.c_str(), "tmpfs", 0, "size=48k"); },
      [&] {
        const CliResult r = RunCli(dir.Path(), args);
        int faults = r.status == 1 ? 0 : kNotExitOne;
        const std::vector<std::string> left = ScratchDir::ListOf(out);
        std::size_t reported = 0;
        for (std::size_t at = 0;
             (at = r.err.find("No space left on device", at)) != std::string::npos; ++at) {
          ++reported;
        }
        if (left.empty() || left.size() + reported != 6) faults |= kWrongReason;
        for (const std::string& name : left) {
          if (name.rfind("map", 0) != 0 || name.find("_Protected") == std::string::npos ||
              std::filesystem::file_size(out + name) != kProductBytes) {
            faults |= kFilesLeft;
          }
        }
        return faults;
      }));
}

TEST(OutputFaults, ReadOnlyFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root for a read-only bind mount";
  ScratchDir dir;
  Stamp(dir);
  const std::string out = dir / "out/";
  std::filesystem::create_directories(out);
  // Root ignores permission bits; a read-only mount stops it too.
  ExpectClean(InPrivateMounts(
      [&] {
        if (::mount(out.c_str(), out.c_str(), nullptr, MS_BIND, nullptr) != 0) return 1;
        return ::mount(nullptr, out.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr);
      },
      [&] { return ConvertExpectingFailure(dir, out, "Read-only file system", {}); }));
}

TEST(OutputFaults, FolderWithTheProductsName) {
  ScratchDir dir;
  Stamp(dir);
  const std::string out = dir / "out/";
  std::filesystem::create_directories(out + "sphere_64x64_Protected.tga");
  EXPECT_EQ(
      ConvertExpectingFailure(dir, out, "a folder has that name", {"sphere_64x64_Protected.tga"}),
      0)
      << "1: not exit 1, 2: no report, 4: wrong reason, 8: files left, 16: printed a product";
  EXPECT_TRUE(std::filesystem::is_empty(out + "sphere_64x64_Protected.tga"));
}

}  // namespace
}  // namespace zorel::testing
