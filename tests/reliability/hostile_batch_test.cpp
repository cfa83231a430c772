// The batch over hostile files at the rebuilt size: a product appears for
// exactly the files that read as a sculpt map of an accepted size, and for
// none of the others.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/product/sculpt_grid.h"
#include "files/file_loader.h"
#include "reliability/hostile_files.h"
#include "support/cli_process.h"
#include "support/plain_tga.h"
#include "support/scratch_dir.h"

namespace zorel::testing {
namespace {

void CheckBatch(const std::vector<HostileFile>& files) {
  ScratchDir dir;
  WriteWholeFile(dir / "stamp.tga", PlainTga(NoisePicture(64, 64, 1)));
  std::filesystem::create_directories(dir / "in");
  std::filesystem::create_directories(dir / "out");
  std::vector<std::string> args = {"--stamp", dir / "stamp.tga", "--size",
                                   "64",      "--out",           dir / "out/"};
  const std::size_t options = args.size();
  std::set<std::string> wanted;
  auto grid = std::make_unique<SculptGrid>();
  for (const HostileFile& f : files) {
    if (f.large) continue;  // decoded by the hostile-file test; slow here
    const std::string path = dir / ("in/" + f.name);
    WriteWholeFile(path, f.bytes);
    args.push_back(path);
    if (ReadSculptMap(*grid, path) == 0) {
      wanted.insert(f.name.substr(0, f.name.rfind('.')) + "_Protected.tga");
    }
  }
  const CliResult r = RunCli(dir.Path(), args);
  EXPECT_EQ(r.status, wanted.size() + 1 == args.size() - options ? 0 : 1);
  const std::vector<std::string> present = ScratchDir::ListOf(dir / "out/");
  EXPECT_EQ(std::set<std::string>(present.begin(), present.end()), wanted);
  // Every file that gave no product was reported, once; products of files
  // cut short are said too.
  std::istringstream err(r.err);
  std::size_t reports = 0;
  std::size_t damaged = 0;
  for (std::string line; std::getline(err, line);) {
    if (line.rfind("zorel-cli: " + dir / "in/", 0) != 0) continue;
    if (line.find(": the picture ends early (") != std::string::npos) {
      ++damaged;
    } else {
      ++reports;
    }
  }
  EXPECT_EQ(reports, args.size() - options - wanted.size());
  EXPECT_LE(damaged, wanted.size());
  std::cout << files.size() << " hostile files through the batch: " << wanted.size()
            << " products (" << damaged << " from files cut short), " << reports
            << " skipped with a reason\n";
}

TEST(HostileBatch, TgaProductsOnlyForSculptMaps) {
  CheckBatch(HostileTgaFiles());
}

TEST(HostileBatch, BmpProductsOnlyForSculptMaps) {
  CheckBatch(HostileBmpFiles());
}

}  // namespace
}  // namespace zorel::testing
