// The reference for zorel's start-up time: the least a Qt Widgets program does
// to put a window of the main window's size on the screen. With --text it also
// shows what zorel's window shows in text (a menu bar with two menus and a
// centred label), which costs the font set-up a window without text never does.

#include <cstring>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  if (argc > 1 && std::strcmp(argv[1], "--text") == 0) {
    window.menuBar()->addMenu(QStringLiteral("File"));
    window.menuBar()->addMenu(QStringLiteral("Help"));
    auto* label = new QLabel(QStringLiteral("Drop your Sculpt Map File"), &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
  }
  // zorel's main window: a 184 x 136 client area under a 16-pixel menu bar.
  window.resize(184, 152);
  window.show();
  return QApplication::exec();
}
