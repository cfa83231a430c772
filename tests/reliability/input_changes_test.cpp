// An input that changes under the batch: it vanishes between the check that
// it exists and the read, or another program shortens it while it is read.
// Either way the file is skipped with a reason, and nothing crashes.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "files/file_loader.h"
#include "files/job.h"
#include "reliability/child_process.h"
#include "support/plain_tga.h"
#include "support/plans.h"
#include "support/scratch_dir.h"

namespace {
// The path whose next open finds it gone, as if it had been deleted right
// after the batch checked that it exists.
std::atomic<const char*> vanishOnOpen{nullptr};
}  // namespace

// The core opens its inputs with open(2); this stands in front of libc's.
extern "C" int open(const char* path, int flags, ...) {
  using OpenFn = int (*)(const char*, int, ...);
  static const auto realOpen = reinterpret_cast<OpenFn>(dlsym(RTLD_NEXT, "open"));
  const char* target = vanishOnOpen.load();
  if (target != nullptr && std::string(path) == target) {
    ::unlink(path);
    vanishOnOpen = nullptr;
  }
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
  }
  return realOpen(path, flags, mode);
}

namespace zorel {
namespace {

using testing::ScratchDir;

struct RecordingHost : JobHost {
  void RenameWarning(const std::string&) override {}
  void Converted(const std::string& input, const std::string&, const Result&) override {
    converted.push_back(input);
  }
  void Skipped(const std::string& input, const std::string& reason) override {
    skipped.push_back(input + ": " + reason);
  }
  std::vector<std::string> converted, skipped;
};

BatchPlan PlanInto(const ScratchDir& dir, OutputSize size) {
  std::filesystem::create_directories(dir / "out/");
  return testing::PlanFor(
      size, Protection::kAlphaBlend,
      std::make_shared<const ProtectionMask>(testing::BuiltInMask(size, Protection::kAlphaBlend)),
      Destination::kChosenFolder, dir / "out/");
}

TEST(InputChanges, VanishedBetweenCheckAndReadIsSkipped) {
  for (OutputSize size : {OutputSize::kOriginal, OutputSize::kTwoPerStep}) {
    SCOPED_TRACE(static_cast<int>(size));
    ScratchDir dir;
    const BatchPlan plan = PlanInto(dir, size);
    const std::string input = dir / "dome.tga";
    testing::WriteWholeFile(input, testing::PlainTga(testing::NoisePicture(64, 64, 3)));
    RecordingHost host;
    vanishOnOpen = input.c_str();
    ExecuteOne(input, plan, host);
    vanishOnOpen = nullptr;
    EXPECT_TRUE(host.converted.empty());
    ASSERT_EQ(host.skipped.size(), 1u);
    EXPECT_NE(host.skipped[0].find("No such file or directory"), std::string::npos)
        << host.skipped[0];
    EXPECT_TRUE(ScratchDir::ListOf(dir / "out/").empty());
  }
}

// A mapped input that shrank under the reader ended the process with SIGBUS.
TEST(InputChanges, ShortenedWhileReadGivesACleanOutcome) {
  ScratchDir dir;
  const std::string input = dir / "big.tga";
  const std::vector<std::uint8_t> whole = testing::PlainTga(testing::NoisePicture(2048, 2048, 5));
  for (int delayMs : {0, 2, 5, 10, 20}) {
    SCOPED_TRACE(delayMs);
    testing::WriteWholeFile(input, whole);
    const testing::ChildOutcome outcome = testing::RunInChild([&] {
      std::thread shortener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        // A failed cut only leaves the file whole, which the test allows too.
        if (::truncate(input.c_str(), 100) != 0) std::perror("truncate");
      });
      Raster picture;
      const LoadStatus status = LoadPicture(input, picture);
      shortener.join();
      return status.raised ? 1 : 0;
    });
    EXPECT_TRUE(outcome.exited) << outcome.Describe();
  }
}

}  // namespace
}  // namespace zorel
