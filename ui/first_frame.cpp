#include "ui/first_frame.h"

#include <utility>

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace zorel::ui {

namespace {

constexpr int kLatestAfterShowMs = 500;

class FirstFrameWatch : public QObject {
 public:
  // latestMs 0: only a paint counts.
  FirstFrameWatch(QWidget* window, std::function<void()> then, int latestMs)
      : QObject(window), then_(std::move(then)), latestMs_(latestMs) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && latestMs_ > 0) {
      QTimer::singleShot(latestMs_, this, [this] { Run(); });
      latestMs_ = 0;
    } else if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      // The window's paint runs inside the backing store's sync, whose flush
      // sends the frame to the window system; a zero timer fires after it.
      QTimer::singleShot(0, this, [this] { Run(); });
    }
    return false;
  }

 private:
  void Run() {
    if (!then_) return;
    const std::function<void()> then = std::move(then_);
    then_ = nullptr;
    deleteLater();
    then();
  }

  std::function<void()> then_;
  int latestMs_;
};

}  // namespace

void AfterFirstFrame(QWidget* window, std::function<void()> then) {
  new FirstFrameWatch(window, std::move(then), kLatestAfterShowMs);
}

}  // namespace zorel::ui
