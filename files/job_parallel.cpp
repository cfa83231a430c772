#include <sys/resource.h>

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "files/file_convert.h"
#include "files/job.h"
#include "files/output_file.h"

namespace zorel {

namespace {

// Products flushed together: large ones are not held back for long.
constexpr std::size_t kGroupBytes = std::size_t{64} << 20;

// Open files left to the rest of the process: the standard streams, the
// settings, the libraries.
constexpr rlim_t kOtherOpenFiles = 16;

// As many files between conversion and publishing as the open-file limit
// allows: each holds two open at most, its input while it is read and its
// product until it is flushed. Past the limit, files that one job at a time
// converts would fail with "Too many open files".
std::size_t WithinOpenFileLimit(std::size_t window) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return window;
  const rlim_t room = limit.rlim_cur > kOtherOpenFiles ? (limit.rlim_cur - kOtherOpenFiles) / 2 : 0;
  return std::max<std::size_t>(1, std::min<std::size_t>(window, room));
}

bool FileIsThere(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

bool AwaitsFlush(const FileOutcome& outcome) {
  return outcome.product && outcome.product->file && outcome.product->file->AwaitsFlush();
}

// Files are taken in list order by the worker threads and by the publishing
// thread itself while it waits; finished outcomes wait in their slots until
// the publisher reaches them. A file is taken only while fewer than `window`
// files are taken and not yet published, which bounds the grids and
// temporary files held.
class Pipeline {
 public:
  Pipeline(const std::vector<std::string>& files, const BatchPlan& plan, std::size_t window,
           FlushTiming flush)
      : files_(files), plan_(plan), window_(window), flush_(flush), outcomes_(files.size()) {}

  // A worker thread's loop.
  void Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      room_.wait(lock, [&] { return next_ >= files_.size() || CanTake(); });
      if (next_ >= files_.size()) return;
      ConvertNext(lock);
    }
  }

  // The publisher's loop, on the calling thread: only it talks to the host.
  // Gives the number of files published: all, unless `stop` said so first.
  std::size_t Publish(JobHost& host, const StopRequest& stop) {
    for (std::size_t i = 0; i < files_.size(); ++i) {
      if (stop && stop()) return i;
      FileOutcome outcome;
      std::vector<PendingFile*> unflushed;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        // A product awaiting its flush waits for more to share it, while
        // further files can be converted and the group is small.
        while (!outcomes_[i] || (AwaitsFlush(*outcomes_[i]) && GatherMore(i))) {
          if (CanTake()) {
            ConvertNext(lock);
          } else {
            ready_.wait(lock);
          }
        }
        // This product and every finished one after it are flushed together.
        if (AwaitsFlush(*outcomes_[i])) unflushed = AwaitingFlushFrom(i);
        outcome = std::move(*outcomes_[i]);
        outcomes_[i].reset();
      }
      // A file read ahead may be the product of one published before it (a
      // map given with its own product): it is read now that it is there.
      if (!outcome.product && outcome.skipped == kNoSuchFile && FileIsThere(files_[i])) {
        outcome = ConvertOne(files_[i], plan_, FlushTiming::kNow);
      }
      // Outcomes in their slots stay put: only this thread takes them out.
      FlushTogether(unflushed);
      PublishOne(files_[i], outcome, host);
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        ++published_;
      }
      room_.notify_one();
    }
    return files_.size();
  }

  bool CanTake() const { return next_ < files_.size() && next_ < published_ + window_; }

  // Whether to convert another file before flushing the finished products
  // from `i` on: a file can be taken and they are few bytes yet.
  bool GatherMore(std::size_t i) const {
    if (!CanTake()) return false;
    std::size_t bytes = 0;
    for (const PendingFile* file : AwaitingFlushFrom(i)) bytes += file->Size();
    return bytes < kGroupBytes;
  }

  // The products awaiting their flush among the finished outcomes from `i`
  // up to the first one not finished.
  std::vector<PendingFile*> AwaitingFlushFrom(std::size_t i) const {
    std::vector<PendingFile*> files;
    for (std::size_t k = i; k < files_.size() && outcomes_[k]; ++k) {
      if (AwaitsFlush(*outcomes_[k])) files.push_back(outcomes_[k]->product->file.get());
    }
    return files;
  }

  // No further file is taken; the ones being converted finish.
  void Stop() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      next_ = files_.size();
    }
    room_.notify_all();
  }

 private:
  // Takes the next file and converts it with the lock released.
  void ConvertNext(std::unique_lock<std::mutex>& lock) {
    const std::size_t i = next_++;
    lock.unlock();
    FileOutcome outcome = ConvertOne(files_[i], plan_, flush_);
    lock.lock();
    outcomes_[i] = std::move(outcome);
    ready_.notify_all();
  }

  const std::vector<std::string>& files_;
  const BatchPlan& plan_;
  const std::size_t window_;
  const FlushTiming flush_;
  std::mutex mutex_;
  std::condition_variable room_;   // a file may be taken
  std::condition_variable ready_;  // an outcome has arrived
  std::size_t next_ = 0;
  std::size_t published_ = 0;
  std::vector<std::optional<FileOutcome>> outcomes_;
};

}  // namespace

std::size_t ExecuteInParallel(const std::vector<std::string>& files, const BatchPlan& plan,
                              JobHost& host, int jobs, const StopRequest& stop) {
  // One file at a time still goes through the pipeline when products are
  // flushed: their flushes are shared as in a parallel batch.
  if (files.size() <= 1 || (jobs <= 1 && !plan.flushProducts)) {
    for (std::size_t i = 0; i < files.size(); ++i) {
      if (stop && stop()) return i;
      ExecuteOne(files[i], plan, host);
    }
    return files.size();
  }

  // The publishing thread converts too, so jobs - 1 workers give `jobs` at once.
  const std::size_t converters =
      std::min(static_cast<std::size_t>(std::max(jobs, 1)), files.size());
  // Products flushed to disk are flushed in groups: a longer window makes the
  // groups larger. Each waiting product holds an open file and a grid.
  const FlushTiming flush = plan.flushProducts ? FlushTiming::kLater : FlushTiming::kNow;
  const std::size_t window = WithinOpenFileLimit((plan.flushProducts ? 32 : 4) * converters);
  // Several files already keep the cores busy: none starts threads of its own.
  BatchPlan perFile = plan;
  if (converters > 1) perFile.conversion.threads = 1;
  Pipeline pipeline(files, perFile, window, flush);
  std::vector<std::thread> threads;
  for (std::size_t w = 1; w < converters; ++w) {
    try {
      threads.emplace_back([&pipeline] { pipeline.Work(); });
    } catch (const std::system_error&) {
      break;  // fewer workers; the publisher converts what they leave
    }
  }
  std::size_t published = 0;
  try {
    published = pipeline.Publish(host, stop);
  } catch (...) {
    // Whatever escapes the host ends the batch, as it does in Execute.
    pipeline.Stop();
    for (std::thread& t : threads) t.join();
    throw;
  }
  // After a stop the files converted ahead are dropped with their
  // temporary files, unnamed.
  pipeline.Stop();
  for (std::thread& t : threads) t.join();
  return published;
}

}  // namespace zorel
