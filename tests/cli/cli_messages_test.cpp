// What zorel-cli tells a person while and after it works: whole lines as they
// happen, a summary, progress on a terminal only, a product of ours given
// again, and a picture whose content is not what its name says.

#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/cli_process.h"
#include "support/plain_tga.h"
#include "support/scratch_dir.h"

namespace zorel {
namespace {

using testing::CliResult;
using testing::ScratchDir;

CliResult Cli(const ScratchDir& dir, const std::vector<std::string>& args) {
  return testing::RunCli(dir.Path(), args);
}

const std::string kSphere = std::string(ZOREL_SOURCE_DIR) + "/examples/sphere_64x64.tga";

std::string Stamp(const ScratchDir& dir) {
  testing::WriteWholeFile(dir / "stamp.tga", testing::PlainTga(testing::NoisePicture(64, 64, 7)));
  return dir / "stamp.tga";
}

// Into a file, each line is out as soon as it is done: a batch killed half
// way leaves a log of whole lines.
TEST(CliMessages, LinesGoOutWholeAsTheyHappen) {
  ScratchDir dir;
  std::filesystem::create_directories(dir / "out");
  std::vector<std::string> args = {"--jobs",  "1",        "--no-verify", "--no-sync",
                                   "--stamp", Stamp(dir), "--out",       dir / "out"};
  for (int i = 0; i < 400; ++i) args.push_back(kSphere);
  testing::CliProcess process(dir.Path(), args);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  std::error_code ec;
  while (std::filesystem::file_size(process.OutPath(), ec) == 0 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ::kill(process.Pid(), SIGKILL);
  const CliResult o = process.Wait();
  ASSERT_FALSE(o.out.empty());
  EXPECT_EQ(o.out.back(), '\n');
  EXPECT_EQ(o.status, -1) << "the batch ended before the first line was seen";
}

TEST(CliMessages, ABatchEndsWithASummaryAndNoProgressInAPipe) {
  ScratchDir dir;
  const std::string stamp = Stamp(dir);
  CliResult o =
      Cli(dir, {"--stamp", stamp, "--out", dir.Path(), kSphere, dir / "missing.tga", kSphere});
  EXPECT_EQ(o.status, 1);
  // The same map again gives the same product: nothing new is written.
  EXPECT_EQ(o.err, "zorel-cli: " + dir / "missing.tga" + ": no such file\n" +
                       testing::UploadAdviceLine() +
                       "zorel-cli: 1 converted, 1 up to date, 1 not converted\n");
  // One file: its own line says it all.
  std::filesystem::create_directories(dir / "one");
  o = Cli(dir, {"--stamp", stamp, "--out", dir / "one/", kSphere});
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.err, testing::UploadAdviceLine());
}

// On a terminal a progress line stands below the messages and is gone at the
// end.
TEST(CliMessages, ProgressOnATerminal) {
  ScratchDir dir;
  const std::string stamp = Stamp(dir);
  std::filesystem::create_directories(dir / "home");
  int master = -1;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::setenv("HOME", (dir / "home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir / "home/.config").c_str(), 1);
    ::execl(ZOREL_CLI, ZOREL_CLI, "--jobs", "1", "--stamp", stamp.c_str(), "--out",
            dir.Path().c_str(), kSphere.c_str(), kSphere.c_str(), kSphere.c_str(), nullptr);
    ::_exit(127);
  }
  std::string screen;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) break;  // EIO once the child has gone
    screen.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(master);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_NE(screen.find("\r\033[K1 of 3 files done"), std::string::npos) << screen;
  EXPECT_NE(screen.find("sphere_64x64_Protected.tga: up to date"), std::string::npos);
  // Taken away before the next message, and the summary is the last line.
  const std::size_t shown = screen.rfind("files done");
  EXPECT_EQ(screen.find("\r\033[K", shown), shown + 10) << screen;
  const std::string end = "\nzorel-cli: 1 converted, 2 up to date, 0 not converted\r\n";
  ASSERT_GE(screen.size(), end.size());
  EXPECT_EQ(screen.substr(screen.size() - end.size()), end) << screen;
}

TEST(CliMessages, AProductOfOursGivenAgainIsSaid) {
  ScratchDir dir;
  const std::string stamp = Stamp(dir);
  std::filesystem::create_directories(dir / "in");
  const std::string map = dir / "in/map.tga";
  std::filesystem::copy_file(kSphere, map);
  CliResult o = Cli(dir, {"--stamp", stamp, "--size", "original", map});
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err, testing::UploadAdviceLine());  // a plain map is no product
  const std::string product = dir / "in/map_Protected.tga";
  // Not protected again unless asked for.
  o = Cli(dir, {"--stamp", stamp, "--size", "original", product});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err, "zorel-cli: " + product + ": already a ZOREL product; not protected again\n");
  EXPECT_EQ(o.out, "");
  o = Cli(dir, {"--reprotect", "--stamp", stamp, "--size", "original", product});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err, "zorel-cli: warning: " + product +
                       " is itself a product of zorel (its TGA names our author); it was "
                       "protected again\n" +
                       testing::UploadAdviceLine());
  EXPECT_EQ(o.out, product + " -> " + dir / "in/map_Protected_Protected.tga\n");
}

TEST(CliMessages, APictureUnderAnotherKindsNameSaysWhatItLooksLike) {
  ScratchDir dir;
  const std::string stamp = Stamp(dir);
  const std::vector<std::uint8_t> tga = testing::PlainTga(testing::NoisePicture(64, 64, 2));
  testing::WriteWholeFile(dir / "tga.png", tga);
  testing::WriteWholeFile(dir / "tga.jpg", tga);
  dir.Touch("png.tga", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  dir.Touch("gif.bmp", "GIF89a\x01\0\x01\0\0\0\0");
  dir.Touch("anim.gif", "GIF89a\x01\0\x01\0\0\0\0");
  dir.Touch("junk.png", "nothing that looks like a picture");
  // "BM" alone does not make a BMP: a text may begin with it.
  dir.Touch("readme.txt", "BMP Suite Image List\nFor BMP Suite version 2.8\n");
  struct Case {
    std::string file;
    std::string note;  // ends the reason
  };
  const Case cases[] = {
      {"tga.png", "not a PNG picture: it starts like a TGA"},
      {"tga.jpg", "not a JPEG picture: it starts like a TGA"},
      {"png.tga", "not a TGA picture: it starts like a PNG"},
      {"gif.bmp", "not a BMP picture: it starts like a GIF"},
      {"anim.gif", ": it starts like a GIF"},
      {"junk.png", "not a PNG picture: it starts like text"},
      {"readme.txt", ": it starts like text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const CliResult o = Cli(dir, {"--stamp", stamp, "--out", dir.Path(), dir / c.file});
    EXPECT_EQ(o.status, 1);
    const std::string line = o.err.substr(0, o.err.find('\n'));
    EXPECT_EQ(line.rfind("zorel-cli: " + dir / c.file + ": ", 0), 0u) << line;
    ASSERT_GE(line.size(), c.note.size());
    EXPECT_EQ(line.substr(line.size() - c.note.size()), c.note) << line;
  }
}

}  // namespace
}  // namespace zorel
