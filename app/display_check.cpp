#include "app/display_check.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QString>
#include <QtGlobal>

namespace zorel {

const char kNoDisplayMessage[] =
    "zorel: no display to show the window on; zorel-cli does the same work without one";

namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// The context's file and function are literals of Qt's; the category is
// copied.
struct HeldMessage {
  QtMsgType type;
  const char* file;
  int line;
  const char* function;
  std::string category;
  QString text;
};

QtMessageHandler previousHandler = nullptr;
std::vector<HeldMessage> held;

void HandleWhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    // Qt gives up on the platform before any window or batch exists:
    // nothing to clean up, and its abort would read as a crash.
    std::fprintf(stderr, "%s\n", kNoDisplayMessage);
    std::_Exit(1);
  }
  held.push_back({type, context.file, context.line, context.function,
                  context.category != nullptr ? context.category : "", text});
}

}  // namespace

bool NoDisplayNamed() {
  if (Set("DISPLAY") || Set("WAYLAND_DISPLAY")) return false;
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform == nullptr || *platform == '\0') return true;
  const std::string name(platform);
  // "xcb", "wayland", "wayland-egl", "xcb:display=..." need one; the others
  // (offscreen, vnc, eglfs, linuxfb...) draw elsewhere.
  return name.rfind("xcb", 0) == 0 || name.rfind("wayland", 0) == 0;
}

void WatchDisplayStart() {
  previousHandler = qInstallMessageHandler(HandleWhileStarting);
}

void FinishDisplayStart() {
  qInstallMessageHandler(previousHandler);
  for (HeldMessage& message : held) {
    const QMessageLogContext context(message.file, message.line, message.function,
                                     message.category.c_str());
    qt_message_output(message.type, context, message.text);
  }
  held.clear();
}

}  // namespace zorel
