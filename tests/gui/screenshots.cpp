// Draws the program's windows as it shows them into PNG files, for the
// README: zorel_screenshots OUTPUT_FOLDER (under xvfb-run for real fonts):
// the three windows, the window after a batch and the report after a batch
// with files that were not converted, a map that ends early, a warning and
// products that break up far away.
// It works on a settings file of its own; the user's settings are untouched.
// With ZOREL_TEST_WITHOUT_TAHOMA set it leaves Wine's Tahoma aside, as on a
// desktop without fonts-wine.

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>

#include "app/main_window.h"
#include "gui_test_support.h"
#include "settings/settings.h"
#include "ui/about_box.h"
#include "ui/batch_report.h"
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
  // The first batch's report: the second one's is shorter.
  bool ShowReport(QWidget* parent, const zorel::ui::BatchReportText& text) override {
    if (reported_) return false;
    reported_ = true;
    zorel::ui::TBatchReport report(text, parent);
    report.show();
    ok = Save(&report, QDir(folder_).filePath(QStringLiteral("batch-report.png"))) && ok;
    return false;
  }
  void ShowWarning(QWidget*, const QString&) override {}
  bool ShowRenameWarning(QWidget*, const QString&) override { return false; }
  bool ok = true;

 private:
  QString folder_;
  bool reported_ = false;
};

// `map` as an uncompressed 24-bit TGA that ends after `rows` of its rows.
bool SaveCutTga(const QImage& map, int rows, const QString& path) {
  const QImage rgb = map.convertToFormat(QImage::Format_RGB888);
  QByteArray bytes(18, '\0');
  bytes[2] = 2;
  bytes[12] = static_cast<char>(rgb.width());
  bytes[14] = static_cast<char>(rgb.height());
  bytes[16] = 24;
  bytes[17] = 0x20;  // first row at the top
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < rgb.width(); ++x) {
      const QRgb p = rgb.pixel(x, y);
      bytes.append(static_cast<char>(qBlue(p))).append(static_cast<char>(qGreen(p)));
      bytes.append(static_cast<char>(qRed(p)));
    }
  }
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  // ZOREL_TEST_WITHOUT_TAHOMA draws them as a desktop without fonts-wine shows them.
  zorel::test::UseTestFonts();
  QApplication::setFont(zorel::ui::UiFont(11));
  std::printf("font: %s at %d px\n", qPrintable(zorel::ui::UiFontFamily()),
              zorel::ui::UiFont(11).pixelSize());
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  QTemporaryDir home;
  zorel::SetSettingsFilePath(home.filePath(QStringLiteral("settings.ini")).toStdString());
  // The preview with its vertex marks says more than the default grey stamp.
  zorel::SaveSettings(zorel::test::Prefs());
  ShotDialogs dialogs(folder);
  zorel::ui::SetCurrentDialogs(&dialogs);

  zorel::TMainFrm mainFrm;
  zorel::ui::TAboutBox aboutBox(&mainFrm);
  zorel::ui::TSetupDlg setupDlg(&mainFrm);
  mainFrm.SetForms(&aboutBox, &setupDlg);
  mainFrm.show();
  dialogs.ok = Save(&mainFrm, QDir(folder).filePath(QStringLiteral("main-window.png")));

  zorel::Settings shown = mainFrm.CurrentSettings();
  zorel::test::StoreOption("size", 2, shown);
  zorel::test::StoreOption("method", 1, shown);
  mainFrm.UseSettings(shown);
  mainFrm.findChild<QAction*>(QStringLiteral("ActSetup"))->trigger();
  mainFrm.findChild<QAction*>(QStringLiteral("ActAbout"))->trigger();

  // A batch as a user may drop it: a sculpt map, a photo, a file that has
  // gone, a picture under another kind's name and the map's product again.
  QDir maps(home.filePath(QStringLiteral("maps")));
  maps.mkpath(QStringLiteral("."));
  QImage map(64, 64, QImage::Format_RGB888);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) map.setPixel(x, y, qRgb(x * 4, y * 4, 255 - x * 2));
  }
  map.save(maps.filePath(QStringLiteral("dome.png")), "PNG");
  map.mirrored(true, false).save(maps.filePath(QStringLiteral("tower.bmp")), "BMP");
  QImage photo(640, 480, QImage::Format_RGB888);
  photo.fill(QColor(90, 140, 200));
  photo.save(maps.filePath(QStringLiteral("first_login_image.png")), "PNG");
  photo.save(maps.filePath(QStringLiteral("snapshot.jpg")), "PNG");
  SaveCutTga(map.mirrored(false, true), 40, maps.filePath(QStringLiteral("crate.tga")));
  shown = mainFrm.CurrentSettings();
  shown.isDispSetupDlg = false;
  mainFrm.UseSettings(shown);
  mainFrm.TgaFiles = {maps.filePath(QStringLiteral("dome.png")),
                      maps.filePath(QStringLiteral("first_login_image.png")),
                      maps.filePath(QStringLiteral("nosuch.png")),
                      maps.filePath(QStringLiteral("snapshot.jpg")),
                      maps.filePath(QStringLiteral("crate.tga")),
                      maps.filePath(QStringLiteral("dome_Protected.tga"))};
  mainFrm.Execute();
  mainFrm.TgaFiles = {maps.filePath(QStringLiteral("dome.png")),
                      maps.filePath(QStringLiteral("tower.bmp"))};
  mainFrm.Execute();
  dialogs.ok =
      Save(&mainFrm, QDir(folder).filePath(QStringLiteral("main-window-after-batch.png"))) &&
      dialogs.ok;
  zorel::ui::SetCurrentDialogs(nullptr);
  return dialogs.ok ? 0 : 1;
}
