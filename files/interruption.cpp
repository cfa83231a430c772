#include "files/interruption.h"

#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <unordered_set>

namespace zorel {

namespace {

struct TemporaryFiles {
  std::mutex mutex;
  std::unordered_set<std::string> paths;
};

TemporaryFiles& Known() {
  static TemporaryFiles files;
  return files;
}

sigset_t EndingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set, s);
  return set;
}

}  // namespace

void RemoveTemporaryFilesOnSignals(std::function<void(int signal)> said) {
  sigset_t held = EndingSignals();
  sigaddset(&held, SIGPIPE);
  // Threads started later inherit the mask: only the waiting thread takes
  // these signals, where it may lock and remove files.
  pthread_sigmask(SIG_BLOCK, &held, nullptr);
  std::thread([said = std::move(said)] {
    const sigset_t wanted = EndingSignals();
    int signal = 0;
    while (sigwait(&wanted, &signal) != 0) {
    }
    EndByInterruption(signal, said);
  }).detach();
}

bool CreateTemporaryFile(const std::string& path, const std::function<bool()>& create) {
  TemporaryFiles& known = Known();
  // Created under the lock, so that no file exists unknown to the clean-up.
  const std::lock_guard<std::mutex> lock(known.mutex);
  if (!create()) return false;
  known.paths.insert(path);
  return true;
}

void ForgetTemporaryFile(const std::string& path) {
  TemporaryFiles& known = Known();
  const std::lock_guard<std::mutex> lock(known.mutex);
  known.paths.erase(path);
}

void EndByInterruption(int signal, const std::function<void(int signal)>& said) {
  TemporaryFiles& known = Known();
  // Held to the end: no temporary file is created after the clean-up.
  known.mutex.lock();
  for (const std::string& path : known.paths) ::unlink(path.c_str());
  if (said) said(signal);
  std::signal(signal, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  std::raise(signal);
  // A signal whose default is not to end the process.
  std::_Exit(128 + signal);
}

}  // namespace zorel
