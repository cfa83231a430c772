// Several zorel-cli processes at once: converting the same maps into one
// folder, and saving the settings file while others read it or while they
// are killed mid-save.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/error.h"
#include "engine/product/sculpt_grid.h"
#include "files/file_loader.h"
#include "settings/file_io.h"
#include "settings/reg_file.h"
#include "support/cli_process.h"
#include "support/plain_tga.h"
#include "support/scratch_dir.h"

namespace zorel::testing {
namespace {

// The "input -> product" lines of a CLI run, as product paths.
std::vector<std::string> Products(const std::string& out) {
  std::vector<std::string> products;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t arrow = line.find(" -> ");
    if (arrow != std::string::npos) products.push_back(line.substr(arrow + 4));
  }
  return products;
}

TEST(Races, FourProcessesConvertTheSameMapsIntoOneFolder) {
  constexpr int kMaps = 50;
  constexpr int kProcesses = 4;
  ScratchDir dir;
  std::vector<std::string> maps;
  for (int i = 0; i < kMaps; ++i) {
    maps.push_back(dir / ("map" + std::to_string(i) + ".tga"));
    WriteWholeFile(maps.back(), PlainTga(NoisePicture(64, 64, static_cast<unsigned>(100 + i))));
  }
  const std::string out = dir / "out/";
  std::filesystem::create_directories(out);
  // A stamp of each process's own: the same product already there would be
  // up to date, and these products all race for the same names.
  std::vector<std::unique_ptr<CliProcess>> runs;
  for (int p = 0; p < kProcesses; ++p) {
    const std::string stamp = dir / ("stamp" + std::to_string(p) + ".tga");
    WriteWholeFile(stamp, PlainTga(NoisePicture(64, 64, static_cast<unsigned>(1 + p))));
    std::vector<std::string> args = {"--stamp", stamp, "--size", "64", "--out", out};
    args.insert(args.end(), maps.begin(), maps.end());
    runs.push_back(std::make_unique<CliProcess>(dir.Path(), args));
  }
  std::vector<std::string> reported;
  for (auto& run : runs) {
    const CliResult r = run->Wait();
    EXPECT_EQ(r.status, 0) << r.err;
    for (const std::string& product : Products(r.out)) reported.push_back(product);
  }

  // Every conversion reported a product of its own, and all of them are there.
  EXPECT_EQ(reported.size(), static_cast<std::size_t>(kMaps * kProcesses));
  EXPECT_EQ(std::set<std::string>(reported.begin(), reported.end()).size(), reported.size());
  const std::vector<std::string> present = ScratchDir::ListOf(out);
  EXPECT_EQ(present.size(), static_cast<std::size_t>(kMaps * kProcesses));
  // Each product is complete and gives back its own map's grid.
  auto want = std::make_unique<SculptGrid>();
  auto got = std::make_unique<SculptGrid>();
  for (int i = 0; i < kMaps; ++i) {
    ASSERT_EQ(ReadSculptMap(*want, maps[static_cast<std::size_t>(i)]), 0);
    const std::string stem = "map" + std::to_string(i) + "_Protected";
    for (const char* suffix : {"", "_001", "_002", "_003"}) {
      const std::string product = out + stem + suffix + ".tga";
      SCOPED_TRACE(product);
      ASSERT_EQ(ReadSculptMap(*got, product), 0);
      EXPECT_TRUE(SameGrid(*got, *want));
    }
  }
}

// The settings file read as the program reads it; false when it is not a
// whole, readable settings file.
bool ReadableSettings(const std::string& path, std::string& why) {
  const SmallFile file = ReadSmallFile(path, std::size_t{1} << 20);
  if (file.status != SmallFile::Status::kRead) {
    why = "cannot read it";
    return false;
  }
  try {
    const RegFile parsed = ParseRegFile(file.bytes, path);
    for (const RegKey& key : parsed.keys) {
      // The design's six and KeepLod.
      if (key.values.size() == 7) return true;
    }
    why = "no key holds the seven settings";
  } catch (const Error& e) {
    why = e.what();
  }
  return false;
}

std::vector<std::string> SaveArgs(const ScratchDir& dir, int round) {
  return {"--settings-file", dir / "settings.reg", "--size",
          round % 3 == 0   ? "original"
          : round % 3 == 1 ? "64"
                           : "128",
          "--save-settings"};
}

TEST(Races, SettingsSavedByManyProcessesStayWhole) {
  ScratchDir dir;
  const std::string settings = dir / "settings.reg";
  ASSERT_EQ(RunCli(dir.Path(), SaveArgs(dir, 0)).status, 0);

  std::atomic<bool> done{false};
  std::atomic<int> reads{0};
  std::string firstBad;
  std::thread reader([&] {
    while (!done) {
      std::string why;
      if (!ReadableSettings(settings, why) && firstBad.empty()) firstBad = why;
      ++reads;
    }
  });
  constexpr int kRounds = 10;
  constexpr int kProcesses = 4;
  for (int round = 0; round < kRounds; ++round) {
    std::vector<std::unique_ptr<CliProcess>> runs;
    for (int p = 0; p < kProcesses; ++p) {
      runs.push_back(std::make_unique<CliProcess>(dir.Path(), SaveArgs(dir, round + p)));
    }
    for (auto& run : runs) EXPECT_EQ(run->Wait().status, 0);
  }
  done = true;
  reader.join();
  EXPECT_EQ(firstBad, "") << "after " << reads << " reads";
  std::cout << kRounds * kProcesses << " saves, " << reads << " reads of the settings file\n";
  std::string why;
  EXPECT_TRUE(ReadableSettings(settings, why)) << why;
}

TEST(Races, SettingsSurviveAProcessKilledWhileSaving) {
  ScratchDir dir;
  const std::string settings = dir / "settings.reg";
  ASSERT_EQ(RunCli(dir.Path(), SaveArgs(dir, 0)).status, 0);
  std::mt19937 random(7);
  constexpr int kKills = 30;
  for (int i = 0; i < kKills; ++i) {
    CliProcess run(dir.Path(), SaveArgs(dir, i));
    // The process starts, loads and saves within a few milliseconds; the
    // kills land across all of it.
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 15000));
    ::kill(run.Pid(), SIGKILL);
    run.Wait();
    std::string why;
    ASSERT_TRUE(ReadableSettings(settings, why)) << "after kill " << i << ": " << why;
  }
}

}  // namespace
}  // namespace zorel::testing
