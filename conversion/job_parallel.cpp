#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "conversion/job.h"
#include "settings/settings.h"

namespace zorel {

namespace {

// Files handed to workers in list order; finished outcomes wait in their
// slots until the publisher reaches them.
class Pipeline {
 public:
  Pipeline(const std::vector<std::string>& files, std::size_t window)
      : files_(files), window_(window), outcomes_(files.size()) {}

  // A worker's loop: take the next file while the window allows, convert it.
  void Work() {
    for (;;) {
      std::size_t i = 0;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        room_.wait(lock, [&] { return next_ >= files_.size() || next_ < published_ + window_; });
        if (next_ >= files_.size()) return;
        i = next_++;
      }
      FileOutcome outcome = ConvertOne(files_[i]);
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        outcomes_[i] = std::move(outcome);
      }
      ready_.notify_all();
    }
  }

  // No further file is taken; the ones being converted finish.
  void Stop() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      next_ = files_.size();
    }
    room_.notify_all();
  }

  // The publisher's loop, on the calling thread.
  void Publish(JobHost& host) {
    for (std::size_t i = 0; i < files_.size(); ++i) {
      FileOutcome outcome;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        ready_.wait(lock, [&] { return outcomes_[i].has_value(); });
        outcome = std::move(*outcomes_[i]);
        outcomes_[i].reset();
      }
      PublishOne(files_[i], outcome, host);
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        ++published_;
      }
      room_.notify_all();
    }
  }

 private:
  const std::vector<std::string>& files_;
  const std::size_t window_;
  std::mutex mutex_;
  std::condition_variable room_;   // a worker may take another file
  std::condition_variable ready_;  // an outcome has arrived
  std::size_t next_ = 0;
  std::size_t published_ = 0;
  std::vector<std::optional<FileOutcome>> outcomes_;
};

}  // namespace

void ExecuteInParallel(const std::vector<std::string>& files, JobHost& host, int jobs) {
  if (jobs <= 1 || files.size() <= 1) return Execute(files, host);
  if (isDispSetupDlg && !host.ShowSetupDialog()) return;

  const std::size_t workers = std::min(static_cast<std::size_t>(jobs), files.size());
  Pipeline pipeline(files, 2 * workers);
  std::vector<std::thread> threads;
  for (std::size_t w = 0; w < workers; ++w) {
    try {
      threads.emplace_back([&pipeline] { pipeline.Work(); });
    } catch (const std::system_error&) {
      break;
    }
  }
  if (threads.empty()) {
    // No thread to be had: convert and publish one after another.
    for (const std::string& fn : files) ExecuteOne(fn, host);
    return;
  }
  try {
    pipeline.Publish(host);
  } catch (...) {
    // Whatever escapes the host ends the batch, as it does in Execute.
    pipeline.Stop();
    for (std::thread& t : threads) t.join();
    throw;
  }
  for (std::thread& t : threads) t.join();
}

}  // namespace zorel
