// For timing start-up from outside the process: linked into the benchmark
// builds of zorel and of the minimal window (never into the program), it ends
// the process with status 0 right after the first painted frame of a window
// has gone to the window system. Nothing after that runs: no settings are
// written, no command-line file is converted.

#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

class ExitAfterFirstFrame : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
      QCoreApplication::instance()->removeEventFilter(this);
      // The window's paint runs inside the backing store's sync, whose flush
      // sends the frame to the window system; a zero timer fires after it,
      // and before the program's own first-frame tasks, which see the paint
      // after the application's filters do.
      QTimer::singleShot(0, [] {
        std::fflush(nullptr);
        std::_Exit(0);
      });
    }
    return false;
  }
};

void Install() {
  QCoreApplication* app = QCoreApplication::instance();
  app->installEventFilter(new ExitAfterFirstFrame);
}

}  // namespace

// Runs as the application object is made, before any window exists.
Q_COREAPP_STARTUP_FUNCTION(Install)
