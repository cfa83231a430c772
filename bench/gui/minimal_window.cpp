// The reference for zorel's start-up time: the least a Qt Widgets program does
// to put a window of the main window's size on the screen.

#include <QApplication>
#include <QMainWindow>

#include "ui/first_frame.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  // zorel's main window: a 184 x 136 client area under a 16-pixel menu bar.
  window.resize(184, 152);
  zorel::ui::ExitAfterFirstFrameIfAsked(&window);
  window.show();
  return QApplication::exec();
}
