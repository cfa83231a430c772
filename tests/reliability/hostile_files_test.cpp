// Every hostile file must give a clean outcome: no crash, no hang, within a
// second of CPU and a bounded address space, with the result the loader's
// rules fix where they fix one, and no sculpt grid from a picture that is
// not a sculpt map. Each file is read in a child process so that a crash
// names its file instead of ending the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "conversion/sculpt_grid.h"
#include "imagefiles/image_loader.h"
#include "imagefiles/limits.h"
#include "reliability/child_process.h"
#include "reliability/hostile_files.h"
#include "support/corpus.h"

namespace zorel::testing {
namespace {

namespace fs = std::filesystem;

// Exit codes of the child: the outcome, or the rule it broke.
enum Code : int {
  kPictureCode = 0,
  kRejectedCode = 1,
  kErrorCode = 2,
  kContractBroken = 3,  // LoadImageFile's result disagrees with the status
  kBadRaster = 4,       // a picture whose pixels do not fill its size, or over the limits
  kBadGrid = 5,         // a sculpt grid from a picture of no accepted size, or none from one
};

// Sanitizers slow the readers ten- to twentyfold.
constexpr double kCpuBudgetSeconds = kUnderAsan ? 15.0 : 1.0;
constexpr std::size_t kMemoryBoundKib = std::size_t{1} << 20;  // 1 GiB

int ReadOne(const std::string& path) {
  Raster raster;
  const LoadStatus status = LoadPicture(path, raster);
  Raster again;
  const int result = LoadImageFile(path, again);
  if (result != (status.raised ? -1 : 0)) return kContractBroken;
  if (status.raised) {
    if (!raster.Empty()) return kBadRaster;
  } else if (!raster.Empty()) {
    const auto w = static_cast<std::size_t>(raster.Width());
    const auto h = static_cast<std::size_t>(raster.Height());
    if (PictureTooLarge(raster.Width(), raster.Height())) return kBadRaster;
    if (raster.Data().size() != w * h * Raster::kBytesPerPixel) return kBadRaster;
  }
  auto grid = std::make_unique<SculptGrid>();
  const int sculpt = ReadSculptMap(*grid, path);
  const bool sculptSize = !raster.Empty() && SculptStep(raster.Width(), raster.Height()) != 0;
  if ((sculpt == 0) != sculptSize) return kBadGrid;
  if (status.raised) return kErrorCode;
  return raster.Empty() ? kRejectedCode : kPictureCode;
}

const char* ExpectName(Expect e) {
  switch (e) {
    case Expect::kPicture:
      return "a picture";
    case Expect::kRejected:
      return "rejected";
    case Expect::kError:
      return "an error";
    case Expect::kAnyClean:
      break;
  }
  return "any clean outcome";
}

struct Tally {
  int files = 0, pictures = 0, rejected = 0, errors = 0;
  double maxCpu = 0;
  std::size_t maxRssKib = 0;
};

// Reads `path` in a child and checks the outcome against `expect`.
void CheckFile(const std::string& path, Expect expect, Tally& tally) {
  SCOPED_TRACE(path);
  const ChildOutcome outcome = RunInChild([&] { return ReadOne(path); });
  ++tally.files;
  tally.maxCpu = std::max(tally.maxCpu, outcome.cpuSeconds);
  tally.maxRssKib = std::max(tally.maxRssKib, outcome.maxRssKib);
  ASSERT_TRUE(outcome.exited && outcome.exitCode <= kErrorCode) << outcome.Describe();
  EXPECT_LT(outcome.cpuSeconds, kCpuBudgetSeconds) << outcome.Describe();
  EXPECT_LT(outcome.maxRssKib, kMemoryBoundKib) << outcome.Describe();
  const int code = outcome.exitCode;
  (code == kPictureCode ? tally.pictures : code == kRejectedCode ? tally.rejected : tally.errors)++;
  const int wanted = expect == Expect::kPicture    ? kPictureCode
                     : expect == Expect::kRejected ? kRejectedCode
                     : expect == Expect::kError    ? kErrorCode
                                                   : code;
  EXPECT_EQ(code, wanted) << "expected " << ExpectName(expect);
}

void Report(const std::string& what, const Tally& t) {
  std::cout << what << ": " << t.files << " files, " << t.pictures << " pictures, " << t.rejected
            << " rejected, " << t.errors << " errors; slowest " << t.maxCpu << " s CPU, largest "
            << t.maxRssKib / 1024 << " MiB\n";
}

class HostileFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("zorel-hostile-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void CheckAll(const std::string& what, const std::vector<HostileFile>& files) {
    Tally tally;
    for (const HostileFile& f : files) {
      const fs::path path = dir_ / f.name;
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(f.bytes.data()),
                 static_cast<std::streamsize>(f.bytes.size()));
      CheckFile(path.string(), f.expect, tally);
      fs::remove(path);
    }
    Report(what, tally);
  }

  fs::path dir_;
};

TEST_F(HostileFiles, TgaFilesGiveCleanOutcomes) {
  CheckAll("hostile TGA", HostileTgaFiles());
}

TEST_F(HostileFiles, BmpFilesGiveCleanOutcomes) {
  CheckAll("hostile BMP", HostileBmpFiles());
}

// The broken files of the shared corpus: everything not read as a picture,
// and the files kept there because they broke other readers.
TEST_F(HostileFiles, SharedBadFilesGiveCleanOutcomes) {
  if (TestdataDir().empty()) GTEST_SKIP() << "shared test data not found";
  Tally tally;
  for (const char* format : {"tga", "bmp", "png", "jpeg"}) {
    for (const CorpusRow& row : CorpusRows(format)) {
      const bool bad = row.outcome != "ok" || row.file.find("/regression/") != std::string::npos ||
                       row.file.find("/b/") != std::string::npos ||
                       row.file.find("/x/") != std::string::npos ||
                       row.notes.find("trunc") != std::string::npos ||
                       row.notes.find("ends early") != std::string::npos;
      if (!bad) continue;
      const Expect expect = row.outcome == "error"      ? Expect::kError
                            : row.outcome == "rejected" ? Expect::kRejected
                                                        : Expect::kPicture;
      CheckFile(TestdataDir() + "/" + row.file, expect, tally);
    }
  }
  Report("shared bad files", tally);
}

}  // namespace
}  // namespace zorel::testing
