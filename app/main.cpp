#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include "app/command_line.h"
#include "app/display_check.h"
#include "app/main_window.h"
#include "files/interruption.h"
#include "ui/about_box.h"
#include "ui/first_frame.h"
#include "ui/setup_dialog.h"
#include "ui/ui_font.h"

namespace {

QIcon ProgramIcon() {
  QIcon icon = QIcon::fromTheme(QStringLiteral("zorel"));
  if (icon.isNull()) {
    const QImage emblem = zorel::ui::TAboutBox::Emblem();
    if (!emblem.isNull()) icon = QIcon(QPixmap::fromImage(emblem));
  }
  return icon;
}

QStringList ToQt(const std::vector<std::string>& files) {
  QStringList list;
  for (const std::string& file : files) list.append(QString::fromLocal8Bit(file));
  return list;
}

}  // namespace

int main(int argc, char** argv) {
  // The command line is answered before any window exists, so that help and
  // usage errors work without a display.
  const zorel::DesktopCommandLine line =
      zorel::ParseDesktopCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!line.error.empty()) {
    std::fprintf(stderr, "zorel: %s\nTry 'zorel --help'.\n", line.error.c_str());
    return 2;
  }
  if (line.help) {
    std::fputs(zorel::kDesktopUsage, stdout);
    return 0;
  }
  if (line.version) {
    std::printf("zorel %s\n", ZOREL_VERSION);
    return 0;
  }
  // Without a display Qt would abort; the person learns where the same work
  // can be done instead.
  if (zorel::NoDisplayNamed()) {
    std::fprintf(stderr, "%s\n", zorel::kNoDisplayMessage);
    return 1;
  }
  // Before any other thread starts, Qt's too: a batch ended by a signal
  // leaves no temporary file behind.
  zorel::RemoveTemporaryFilesOnSignals([](int signal) {
    std::fprintf(stderr, "zorel: stopped by %s: no unfinished product is left\n",
                 strsignal(signal));
  });

  // The drop targets give their widgets native windows; their siblings can
  // stay without.
  QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
  // Qt takes none of the arguments: a file may be called "-style".
  int qtArgc = 1;
  zorel::WatchDisplayStart();
  QApplication app(qtArgc, argv);
  zorel::FinishDisplayStart();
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
  if (line.open) {
    mainFrm.SetOpened(ToQt(line.files));
  } else {
    mainFrm.SetCommandLine(ToQt(line.files));
  }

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
