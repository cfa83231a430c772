// Every hostile file must give a clean outcome: no crash, no hang, loaded
// within a second of CPU and in a bounded address space, with the result the loader's
// rules fix where they fix one, and no sculpt grid from a picture that is
// not a sculpt map. Each file is read in a child process so that a crash
// names its file instead of ending the run.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/formats/image_loader.h"
#include "engine/formats/limits.h"
#include "engine/formats/load_status.h"
#include "engine/product/sculpt_grid.h"
#include "files/file_loader.h"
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
  kSlow = 3,       // the load took more than its CPU budget
  kBadRaster = 4,  // a picture whose pixels do not fill its size, or over the limits
  kBadGrid = 5,    // a sculpt grid from a picture of no accepted size, or none from one
};

// CPU time one load may take; the sanitizers slow the readers ten- to twentyfold.
// The slowest hostile file (run-length data filling 65535 x 1024) takes about
// 1 s, and more on a busy machine, whose shared cores inflate CPU time; a
// reader gone quadratic in a hostile size takes far longer than the budget.
constexpr double kCpuBudgetSeconds = kUnderAsan ? 15.0 : 3.0;
constexpr std::size_t kMemoryBoundKib = std::size_t{1} << 20;  // 1 GiB

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

int ReadOne(const std::string& path) {
  LoadStatus status;
  int width = 0;
  int height = 0;
  {
    Raster raster;
    const double start = ProcessCpuSeconds();
    status = LoadPicture(path, raster);
    if (ProcessCpuSeconds() - start > kCpuBudgetSeconds) return kSlow;
    width = raster.Width();
    height = raster.Height();
    if (status.raised && !raster.Empty()) return kBadRaster;
    if (!raster.Empty() &&
        (PictureTooLarge(width, height) ||
         raster.Data().size() != static_cast<std::size_t>(width) *
                                     static_cast<std::size_t>(height) * Raster::kBytesPerPixel)) {
      return kBadRaster;
    }
  }
  auto grid = std::make_unique<SculptGrid>();
  const int sculpt = ReadSculptMap(*grid, path);
  const bool sculptSize = !status.raised && width > 0 && SculptStep(width, height) != 0;
  if ((sculpt == 0) != sculptSize) return kBadGrid;
  if (status.raised) return kErrorCode;
  return width == 0 ? kRejectedCode : kPictureCode;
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

void Count(int code, Expect expect, Tally& tally) {
  ++tally.files;
  (code == kPictureCode ? tally.pictures : code == kRejectedCode ? tally.rejected : tally.errors)++;
  const int wanted = expect == Expect::kPicture    ? kPictureCode
                     : expect == Expect::kRejected ? kRejectedCode
                     : expect == Expect::kError    ? kErrorCode
                                                   : code;
  EXPECT_EQ(code, wanted) << "expected " << ExpectName(expect);
}

void CheckChild(const ChildOutcome& outcome, Tally& tally) {
  tally.maxCpu = std::max(tally.maxCpu, outcome.cpuSeconds);
  tally.maxRssKib = std::max(tally.maxRssKib, outcome.maxRssKib);
  EXPECT_LT(outcome.maxRssKib, kMemoryBoundKib) << outcome.Describe();
}

// Reads `path` in a child of its own and checks the outcome against `expect`.
void CheckFile(const std::string& path, Expect expect, Tally& tally) {
  SCOPED_TRACE(path);
  const ChildOutcome outcome = RunInChild([&] { return ReadOne(path); });
  CheckChild(outcome, tally);
  ASSERT_TRUE(outcome.exited && outcome.exitCode <= kErrorCode) << outcome.Describe();
  Count(outcome.exitCode, expect, tally);
}

// Reads the files in one child, a fork per file being slow; when that child
// fails, each file is read again in a child of its own to name the culprit.
void CheckFiles(const std::vector<std::string>& paths, const std::vector<Expect>& expects,
                Tally& tally) {
  const std::size_t n = paths.size();
  void* shared = mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(shared, MAP_FAILED);
  auto* codes = static_cast<std::uint8_t*>(shared);
  const ChildOutcome outcome = RunInChild([&] {
    for (std::size_t i = 0; i < n; ++i) {
      codes[i] = static_cast<std::uint8_t>(ReadOne(paths[i]));
      if (codes[i] > kErrorCode) return int{codes[i]};
    }
    return 0;
  });
  if (outcome.Clean()) {
    CheckChild(outcome, tally);
    for (std::size_t i = 0; i < n; ++i) {
      SCOPED_TRACE(paths[i]);
      Count(codes[i], expects[i], tally);
    }
  } else {
    for (std::size_t i = 0; i < n; ++i) CheckFile(paths[i], expects[i], tally);
  }
  munmap(shared, n);
}

void Report(const std::string& what, const Tally& t) {
  std::cout << what << ": " << t.files << " files, " << t.pictures << " pictures, " << t.rejected
            << " rejected, " << t.errors << " errors; slowest child " << t.maxCpu
            << " s CPU, largest " << t.maxRssKib / 1024 << " MiB\n";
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
    constexpr std::size_t kBatch = 64;
    Tally tally;
    for (std::size_t first = 0; first < files.size(); first += kBatch) {
      std::vector<std::string> paths;
      std::vector<Expect> expects;
      for (std::size_t i = first; i < std::min(files.size(), first + kBatch); ++i) {
        const fs::path path = dir_ / files[i].name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(files[i].bytes.data()),
                   static_cast<std::streamsize>(files[i].bytes.size()));
        paths.push_back(path.string());
        expects.push_back(files[i].expect);
      }
      CheckFiles(paths, expects, tally);
      for (const std::string& path : paths) fs::remove(path);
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
  if (TestdataDir().empty()) return MissingTestdata("shared test data not found");
  Tally tally;
  std::vector<std::string> paths;
  std::vector<Expect> expects;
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
      paths.push_back(TestdataDir() + "/" + row.file);
      expects.push_back(expect);
    }
  }
  CheckFiles(paths, expects, tally);
  Report("shared bad files", tally);
}

}  // namespace
}  // namespace zorel::testing
