#include <cstdio>
#include <cstring>
#include <optional>

#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include "app/main_window.h"
#include "ui/about_box.h"
#include "ui/first_frame.h"
#include "ui/setup_dialog.h"
#include "ui/ui_font.h"

namespace {

constexpr char kUsage[] =
    "Usage: zorel [FILE]...\n"
    "Protects Second Life sculpt maps: writes each FILE (TGA, PNG, JPEG or BMP)\n"
    "as NAME_Protected.tga with a stamp picture merged in.\n"
    "\n"
    "Without FILE the window opens and waits for files dropped on it.\n"
    "With FILEs the setup dialog is shown (unless switched off), the files are\n"
    "converted in order, any file not converted is reported (in a box and on\n"
    "standard error) and the program closes: exit status 0 when every file was\n"
    "converted, 1 when any was not.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

// Answered before any window exists, so they work without a display.
bool AnswerInfoSwitch(int argc, char** argv) {
  if (argc != 2) return false;
  if (std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return true;
  }
  if (std::strcmp(argv[1], "--version") == 0) {
    std::printf("zorel %s\n", ZOREL_VERSION);
    return true;
  }
  return false;
}

QIcon ProgramIcon() {
  QIcon icon = QIcon::fromTheme(QStringLiteral("zorel"));
  if (icon.isNull()) {
    const QImage emblem = zorel::ui::TAboutBox::Emblem();
    if (!emblem.isNull()) icon = QIcon(QPixmap::fromImage(emblem));
  }
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  // MaskImage already exists (empty): it is a static of settings/.
  if (AnswerInfoSwitch(argc, argv)) return 0;

  // The drop targets give their widgets native windows; their siblings can
  // stay without.
  QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("zorel"));
  QApplication::setApplicationVersion(QStringLiteral(ZOREL_VERSION));
  QGuiApplication::setDesktopFileName(QStringLiteral("zorel"));
  // The windows are laid out to the pixel; every desktop gets the same style.
  QApplication::setStyle(QStringLiteral("Fusion"));
  QApplication::setFont(zorel::ui::UiFont(11));

  zorel::TMainFrm mainFrm;
  // The about box and the setup dialog take no part in the first frame: they
  // are made right after it, or before it when the command line needs them.
  std::optional<zorel::ui::TAboutBox> aboutBox;
  std::optional<zorel::ui::TSetupDlg> setupDlg;
  mainFrm.SetFormsMaker([&] {
    aboutBox.emplace(&mainFrm);
    setupDlg.emplace(&mainFrm);
    mainFrm.SetForms(&*aboutBox, &*setupDlg);
  });
  mainFrm.SetCommandLine(QApplication::arguments().mid(1));

  // The icon's theme lookup (about 10 ms) waits for the first frame as well;
  // the window system shows the icon a moment after the window.
  zorel::ui::AfterFirstFrame(&mainFrm, [&] {
    QApplication::setWindowIcon(ProgramIcon());
    mainFrm.MakeForms();
  });
  mainFrm.show();
  const int status = QApplication::exec();
  return status != 0 ? status : mainFrm.ExitStatus();
}
