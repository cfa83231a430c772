// zorel-cli stopped in the middle of a batch, by a signal or by a reader of
// its output that went away: the products written are whole, no temporary
// file is left, and the process ends by that signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/cli_process.h"
#include "support/plain_tga.h"
#include "support/scratch_dir.h"

extern char** environ;

namespace zorel {
namespace {

using testing::ScratchDir;

// A 64² map rebuilt at 128 "Mesh transparent".
constexpr std::uintmax_t kProductBytes = 66076;

// Many names for one map, so that the batch is still busy when stopped.
std::vector<std::string> ManyMaps(const ScratchDir& dir, int count) {
  std::filesystem::create_directories(dir / "in");
  const std::string map = dir / "in/map.tga";
  testing::WriteWholeFile(map, testing::PlainTga(testing::NoisePicture(64, 64, 11)));
  std::vector<std::string> args = {"--size", "128", "--method", "mesh",
                                   "--jobs", "1",   "--out",    dir / "out"};
  std::filesystem::create_directories(dir / "out");
  for (int i = 0; i < count; ++i) {
    const std::string name = dir / ("in/map" + std::to_string(i) + ".tga");
    std::filesystem::create_symlink(map, name);
    args.push_back(name);
  }
  return args;
}

// Every product whole, and nothing else in the folder.
void ExpectOnlyWholeProducts(const std::string& folder) {
  int products = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    EXPECT_NE(name.front(), '.') << "left behind: " << name;
    EXPECT_EQ(entry.file_size(), kProductBytes) << name;
    ++products;
  }
  EXPECT_GT(products, 0);
}

bool HasALine(const std::string& path) {
  std::error_code ec;
  return std::filesystem::file_size(path, ec) > 0 && !ec;
}

TEST(Interrupted, BySignalLeavesNoTemporaryFile) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    ScratchDir dir;
    testing::CliProcess run(dir.Path(), ManyMaps(dir, 3000));
    for (int i = 0; i < 1000 && !HasALine(run.OutPath()); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(::kill(run.Pid(), signal), 0);
    const testing::CliResult result = run.Wait();
    EXPECT_EQ(result.signal, signal) << "exit status " << result.status << "\n" << result.err;
    EXPECT_NE(result.err.find(std::string("zorel-cli: stopped by ") + strsignal(signal)),
              std::string::npos)
        << result.err;
    ExpectOnlyWholeProducts(dir / "out");
  }
}

// As `zorel-cli ... | head -1`.
TEST(Interrupted, ByAReaderThatWentAway) {
  ScratchDir dir;
  std::vector<std::string> args = ManyMaps(dir, 3000);
  args.insert(args.begin(), ZOREL_CLI);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const std::string home = "HOME=" + dir / "home";
  std::vector<char*> envp = {const_cast<char*>(home.c_str()), nullptr};
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, ZOREL_CLI, &actions, nullptr, argv.data(), envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  char c = 0;
  while (::read(out[0], &c, 1) == 1 && c != '\n') {
  }
  ::close(out[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGPIPE);
  ExpectOnlyWholeProducts(dir / "out");
}

}  // namespace
}  // namespace zorel
