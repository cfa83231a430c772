#include "app/batch_thread.h"

#include <utility>

namespace zorel {

// The batch's host on its own thread: hands every message to the real host
// on the object's thread. Queued calls from one thread arrive in the order
// they were made, and calls for an object that is gone are dropped; they
// outlive the relay, so they hold the owner, not the relay.
class BatchThread::Relay final : public JobHost {
 public:
  explicit Relay(BatchThread& owner) : owner_(owner) {}

  void RenameWarning(const std::string& text) override {
    bool done = false;
    BatchThread* owner = &owner_;
    QMetaObject::invokeMethod(
        owner,
        [owner, text, &done] {
          owner->host_.RenameWarning(text);
          const std::lock_guard<std::mutex> lock(owner->mutex_);
          done = true;
          owner->shown_.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(owner_.mutex_);
    owner_.shown_.wait(lock, [&] { return done || owner_.detached_; });
  }
  Publication Publish(const std::string& input, PreparedProduct& product, WhenTaken when) override {
    (void)input;
    (void)when;  // the desktop numbers a taken name, as it always has
    // Every file of the batch is told once, in list order: the count of
    // those told so far is this file's place in the list.
    if (owner_.mendsList_.empty() || told_ >= owner_.mendsList_.size()) {
      return Publication{PublishNoted(product, owner_.written_, *this), Saved::kWritten};
    }
    const std::string& mends = owner_.mendsList_[told_];
    MendedSave how = PublishMended(product, mends, owner_.written_, *this);
    SaveResult saved = how.saved;
    const std::lock_guard<std::mutex> lock(owner_.mutex_);
    owner_.mends_.push_back({mends, std::move(how)});
    return Publication{saved, Saved::kWritten};
  }
  void Converted(const std::string& input, const std::string& product,
                 const Result& result) override {
    ++told_;
    BatchThread* owner = &owner_;
    QMetaObject::invokeMethod(
        owner, [owner, input, product, result] { owner->host_.Converted(input, product, result); },
        Qt::QueuedConnection);
  }
  void Skipped(const std::string& input, const std::string& reason) override {
    ++told_;
    BatchThread* owner = &owner_;
    QMetaObject::invokeMethod(
        owner, [owner, input, reason] { owner->host_.Skipped(input, reason); },
        Qt::QueuedConnection);
  }

 private:
  BatchThread& owner_;
  std::size_t told_ = 0;  // the files told of so far
};

BatchThread::BatchThread(std::vector<std::string> files, BatchPlan plan, JobHost& host,
                         WrittenProducts& written, std::vector<std::string> mends, QObject* parent)
    : QObject(parent),
      files_(std::move(files)),
      plan_(std::move(plan)),
      host_(host),
      written_(written),
      mendsList_(std::move(mends)) {}

BatchThread::~BatchThread() {
  stop_ = true;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    detached_ = true;
  }
  shown_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void BatchThread::Start() {
  thread_ = std::thread([this] { Run(); });
}

void BatchThread::Run() {
  Relay relay(*this);
  const StopRequest stop = [this] { return stop_.load(); };
  // One file converted at a time: the resample spreads over the cores
  // already, and a stop or a rename box waits for few files converted ahead.
  // Their products are flushed to disk together.
  reached_ = ExecuteInParallel(files_, plan_, relay, 1, stop);
  QMetaObject::invokeMethod(
      this, [this] { emit Finished(); }, Qt::QueuedConnection);
}

std::vector<std::string> BatchThread::NotReached() const {
  return {files_.begin() + static_cast<std::ptrdiff_t>(reached_.load()), files_.end()};
}

std::vector<BatchThread::Mend> BatchThread::Mends() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return mends_;
}

}  // namespace zorel
