#include "ui/first_frame_exit.h"

#include <cstdio>
#include <cstdlib>

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace zorel::ui {

namespace {

constexpr char kVariable[] = "ZOREL_EXIT_AFTER_FIRST_FRAME";

class FirstFrameExit : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      // The window's paint runs inside the backing store's sync, whose flush
      // sends the frame to the window system; a zero timer fires after it.
      QTimer::singleShot(0, [] {
        std::fflush(nullptr);
        std::_Exit(0);
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool seen_ = false;
};

}  // namespace

void ExitAfterFirstFrameIfAsked(QWidget* window) {
  const char* value = std::getenv(kVariable);
  if (value == nullptr || *value == '\0') return;
  window->installEventFilter(new FirstFrameExit(window));
}

}  // namespace zorel::ui
