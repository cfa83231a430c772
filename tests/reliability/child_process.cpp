/*
 * Runs a test body in a forked child, so that a crash, a hang or runaway memory use ends the child
 * and not the test run. The child sets its own limits and then runs the body. The parent waits,
 * turns the wait status and resource usage into a ChildOutcome, and Describe() puts that into
 * words for a failure message.
 */
#include "reliability/child_process.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace zorel::testing {

std::string ChildOutcome::Describe() const {
  std::string s;
  if (hung) {
    s = "hung (killed)";
  } else if (!exited) {
    s = "killed by signal " + std::to_string(signal);
  } else {
    s = "exit " + std::to_string(exitCode);
  }
  return s + ", " + std::to_string(cpuSeconds) + " s CPU, " + std::to_string(maxRssKib / 1024) +
         " MiB peak";
}

ChildOutcome RunInChild(const std::function<int()>& body, const ChildLimits& limits) {
  ChildOutcome outcome;
  const pid_t pid = fork();
  // With no child, the default outcome goes back: exited is false, so Clean() is false.
  if (pid < 0) return outcome;
  if (pid == 0) {
    if (!kUnderAsan) {
      const rlimit as{limits.addressSpaceBytes, limits.addressSpaceBytes};
      setrlimit(RLIMIT_AS, &as);
    }
    // A hang ends with SIGALRM, whose default action ends the child.
    alarm(static_cast<unsigned>(limits.killAfterSeconds));
    int code = 99;
    try {
      code = body();
    } catch (...) {
    }
    // No exit handlers: the parent's gtest state must not be flushed twice.
    _exit(code);
  }
  int status = 0;
  rusage usage{};
  // Giving up on an interrupted wait would leave status at 0, which reads as a normal exit with
  // code 0.
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  outcome.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  outcome.maxRssKib = static_cast<std::size_t>(usage.ru_maxrss);
  if (WIFEXITED(status)) {
    outcome.exited = true;
    outcome.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    outcome.signal = WTERMSIG(status);
    outcome.hung = outcome.signal == SIGALRM;
  }
  return outcome;
}

}  // namespace zorel::testing
