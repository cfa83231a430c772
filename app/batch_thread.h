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

namespace zorel {

// Runs one batch on a thread of its own, so that the window stays alive: the
// files in list order, all with the same plan, their products flushed to disk
// in groups; names and messages are those of one file at a time. What the
// batch says reaches `host` on the thread that made this object, in the
// batch's order; a rename warning holds the batch until the host has shown it.
class BatchThread : public QObject {
  Q_OBJECT

 public:
  BatchThread(std::vector<std::string> files, BatchPlan plan, JobHost& host,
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

 signals:
  // After the last message of the batch.
  void Finished();

 private:
  class Relay;
  void Run();

  std::vector<std::string> files_;
  BatchPlan plan_;
  JobHost& host_;
  std::atomic<bool> stop_{false};
  std::atomic<std::size_t> reached_{0};
  std::thread thread_;

  // A rename warning waiting to be shown; `detached_` lets the batch go on
  // without it when this object goes first.
  std::mutex mutex_;
  std::condition_variable shown_;
  bool detached_ = false;
};

}  // namespace zorel
