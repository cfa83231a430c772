/*
 * Starts the command line program as a child process and reports what it wrote and how it ended.
 * The constructor builds a private environment, sends the child's output to two files in the work
 * folder and spawns it. Wait() reaps the child, then reads and deletes those files, so it is
 * called once per process. Several processes may run side by side in one folder.
 */
#include "support/cli_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <stdexcept>

#include "support/scratch_dir.h"

extern char** environ;

namespace zorel::testing {
namespace {

std::string ReadText(const std::string& path) {
  const std::vector<std::uint8_t> b = ReadWholeFile(path);
  return {b.begin(), b.end()};
}

}  // namespace

CliProcess::CliProcess(const std::string& workDir, const std::vector<std::string>& args) {
  static std::atomic<int> serial{0};
  // The parent's pid and a serial number, as in 4711-0 and 4711-1, keep the output files of
  // concurrent runs apart.
  const std::string tag = std::to_string(::getpid()) + "-" + std::to_string(serial++);
  const std::filesystem::path dir(workDir);
  outPath_ = (dir / ("cli-" + tag + ".out")).string();
  errPath_ = (dir / ("cli-" + tag + ".err")).string();
  const std::string home = (dir / "home").string();
  std::filesystem::create_directories(home);
  std::vector<std::string> env = {"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config"};
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string v = *e;
    // The inherited values are left out, since two HOME entries would make it unclear which one
    // the child sees.
    if (v.rfind("HOME=", 0) != 0 && v.rfind("XDG_CONFIG_HOME=", 0) != 0) env.push_back(v);
  }
  std::vector<char*> envp;
  // These pointers go into the strings of `env`, which must not change until the spawn is done.
  for (std::string& v : env) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::vector<std::string> argStore = {ZOREL_CLI};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  const int rc = posix_spawn(&pid_, ZOREL_CLI, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " ZOREL_CLI);
}

CliResult CliProcess::Wait() {
  CliResult r;
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by signal 9 gives status -1 and signal 9; one that exits with code 2 gives 2
  // and 0.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  r.out = ReadText(outPath_);
  r.err = ReadText(errPath_);
  ::unlink(outPath_.c_str());
  ::unlink(errPath_.c_str());
  return r;
}

CliResult RunCli(const std::string& workDir, const std::vector<std::string>& args) {
  return CliProcess(workDir, args).Wait();
}

}  // namespace zorel::testing
