#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <QObject>

#include "files/batch.h"
#include "files/job.h"
#include "files/mended_output.h"
#include "files/written_products.h"

namespace zorel {

// Runs one batch on a thread of its own, so that the window stays alive: the
// files in list order, all with the same plan, their products flushed to disk
// in groups; names and messages are those of one file at a time. What the
// batch says reaches `host` on the thread that made this object, in the
// batch's order; a rename warning holds the batch until the host has shown it.
// Every product published is noted in `written`. With `mends`, the batch is
// the remedy's: file i's product mends the product at mends[i] and replaces
// it while `written` holds it unchanged (PublishMended).
class BatchThread : public QObject {
  Q_OBJECT

 public:
  BatchThread(std::vector<std::string> files, BatchPlan plan, JobHost& host,
              WrittenProducts& written, std::vector<std::string> mends = {},
              QObject* parent = nullptr);
  // Stops after the current file and waits for it; nothing more reaches the
  // host.
  ~BatchThread() override;

  void Start();
  // The file being published is finished; the files after it are not
  // published, and those converted ahead leave nothing behind.
  void RequestStop() { stop_ = true; }
  // After Finished: the files the batch did not reach because it was stopped.
  std::vector<std::string> NotReached() const;
  // After Finished, for the remedy's batch: what publishing each mended
  // product did, in batch order, the files not converted left out.
  struct Mend {
    std::string mends;  // the product it mends
    MendedSave how;
  };
  std::vector<Mend> Mends() const;

 signals:
  // After the last message of the batch.
  void Finished();

 private:
  class Relay;
  void Run();

  std::vector<std::string> files_;
  BatchPlan plan_;
  JobHost& host_;
  WrittenProducts& written_;
  const std::vector<std::string> mendsList_;
  std::vector<Mend> mends_;  // guarded by mutex_
  std::atomic<bool> stop_{false};
  std::atomic<std::size_t> reached_{0};
  std::thread thread_;

  // A rename warning waiting to be shown; `detached_` lets the batch go on
  // without it when this object goes first.
  mutable std::mutex mutex_;
  std::condition_variable shown_;
  bool detached_ = false;
};

}  // namespace zorel
