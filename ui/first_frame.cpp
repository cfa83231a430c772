#include "ui/first_frame.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace zorel::ui {

namespace {

constexpr char kExitVariable[] = "ZOREL_EXIT_AFTER_FIRST_FRAME";

class FirstFrameWatch : public QObject {
 public:
  FirstFrameWatch(QWidget* window, std::function<void()> then)
      : QObject(window), then_(std::move(then)) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      // The window's paint runs inside the backing store's sync, whose flush
      // sends the frame to the window system; a zero timer fires after it.
      QTimer::singleShot(0, watched, std::move(then_));
      deleteLater();
    }
    return false;
  }

 private:
  std::function<void()> then_;
};

}  // namespace

void AfterFirstFrame(QWidget* window, std::function<void()> then) {
  new FirstFrameWatch(window, std::move(then));
}

void ExitAfterFirstFrameIfAsked(QWidget* window) {
  const char* value = std::getenv(kExitVariable);
  if (value == nullptr || *value == '\0') return;
  AfterFirstFrame(window, [] {
    std::fflush(nullptr);
    std::_Exit(0);
  });
}

}  // namespace zorel::ui
