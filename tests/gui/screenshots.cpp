// Draws the three windows as the program shows them into PNG files, for the
// README: zorel_screenshots OUTPUT_FOLDER (under xvfb-run for real fonts).
// It works on a settings file of its own; the user's settings are untouched.

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "app/main_window.h"
#include "conversion/mask.h"
#include "settings/settings.h"
#include "ui/about_box.h"
#include "ui/dialogs.h"
#include "ui/setup_dialog.h"
#include "ui/ui_font.h"

namespace {

void Settle() {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

bool Save(QWidget* window, const QString& path) {
  Settle();
  const bool saved = window->grab().save(path, "PNG");
  std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
  return saved;
}

// Instead of waiting for the user, each modal window is drawn and closed.
class ShotDialogs : public zorel::ui::QtDialogs {
 public:
  explicit ShotDialogs(QString folder) : folder_(std::move(folder)) {}
  int ShowModal(QDialog* dialog) override {
    dialog->show();
    const QString name = dialog->objectName() == QLatin1String("SetupDlg")
                             ? QStringLiteral("setup-dialog.png")
                             : QStringLiteral("about-box.png");
    ok = Save(dialog, QDir(folder_).filePath(name)) && ok;
    dialog->hide();
    return QDialog::Rejected;
  }
  bool ok = true;

 private:
  QString folder_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  QApplication::setFont(zorel::ui::UiFont(11));
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  QTemporaryDir home;
  zorel::SetSettingsFilePath(home.filePath(QStringLiteral("settings.ini")).toStdString());
  // The preview with its vertex marks says more than the default grey stamp.
  zorel::SaveSettings();
  ShotDialogs dialogs(folder);
  zorel::ui::SetCurrentDialogs(&dialogs);

  zorel::TMainFrm mainFrm;
  zorel::ui::TAboutBox aboutBox(&mainFrm);
  zorel::ui::TSetupDlg setupDlg(&mainFrm);
  mainFrm.SetForms(&aboutBox, &setupDlg);
  mainFrm.show();
  dialogs.ok = Save(&mainFrm, QDir(folder).filePath(QStringLiteral("main-window.png")));

  zorel::TgaSize = 2;
  zorel::ProtectMethod = 1;
  zorel::BuildMask();
  mainFrm.findChild<QAction*>(QStringLiteral("ActSetup"))->trigger();
  mainFrm.findChild<QAction*>(QStringLiteral("ActAbout"))->trigger();
  zorel::ui::SetCurrentDialogs(nullptr);
  return dialogs.ok ? 0 : 1;
}
