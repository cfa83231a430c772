// Times the setup dialog's preview: one change of a setting through its
// drop-down list (the handler rebuilds the mask and the 128 x 128 preview)
// and the synchronous repaint of the preview widget. Run by hand on the
// offscreen platform, never by CI:
//
//   QT_QPA_PLATFORM=offscreen zorel_preview_bench [RUNS]
//
// Prints, per case, the median, 90th percentile and largest of RUNS changes
// (default 200) in milliseconds, split into handler and repaint, and whether
// the median fits into one 60 Hz frame (16 ms).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QWindow>

#include "ui/dialogs.h"
#include "ui/setup_dialog.h"
#include "ui/ui_font.h"

namespace {

constexpr double kFrameMs = 16.0;

struct Case {
  const char* name;
  int tgaSize;  // the other setting the changes run under
  const char* combo;
  int indexA;  // the change goes A -> B -> A ...
  int indexB;
  int stampSide;  // a user stamp picture of this side; 0: the built-in one
};

// Size changes run under "Mesh transparent" (colour mask with marks) unless
// one side is the original size, which forces "Alpha blend".
const Case kCases[] = {
    {"method, 128x128 (mask 128, marks)", 2, "ComboBox2", 0, 1, 0},
    {"method, 64x64 (mask 64, resampled)", 1, "ComboBox2", 0, 1, 0},
    {"size 64x64 <-> 128x128, mesh", 1, "ComboBox1", 1, 2, 0},
    {"size original <-> 64x64", 0, "ComboBox1", 0, 1, 0},
    {"method, 128x128, 256x256 PNG stamp", 2, "ComboBox2", 0, 1, 256},
    {"method, 128x128, 512x512 PNG stamp", 2, "ComboBox2", 0, 1, 512},
    {"method, 64x64, 512x512 PNG stamp", 1, "ComboBox2", 0, 1, 512},
    {"method, 128x128, 1024x1024 PNG stamp", 2, "ComboBox2", 0, 1, 1024},
};

// Answers the stamp picker with `stamp`, as a person choosing it would.
class StampAnswer : public zorel::ui::QtDialogs {
 public:
  QString OpenFile(QWidget* parent, const QStringList& filters) override {
    (void)parent;
    (void)filters;
    return stamp;
  }
  QString stamp;
};

double Ms(qint64 ns) {
  return static_cast<double>(ns) / 1e6;
}

double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[at];
}

// A smooth colour picture with some detail, as a stamp might be.
QString WriteStamp(const QTemporaryDir& dir, int side) {
  QImage image(side, side, QImage::Format_RGB888);
  for (int y = 0; y < image.height(); ++y) {
    uchar* row = image.scanLine(y);
    for (int x = 0; x < image.width(); ++x) {
      row[3 * x] = static_cast<uchar>(x * 255 / side);
      row[3 * x + 1] = static_cast<uchar>(y * 255 / side);
      row[3 * x + 2] = static_cast<uchar>(((x / 16 + y / 16) % 2) * 200 + (x * y) % 55);
    }
  }
  const QString path = dir.filePath(QStringLiteral("stamp%1.png").arg(side));
  return image.save(path) ? path : QString();
}

bool WaitExposed(QWidget* window) {
  QElapsedTimer waited;
  waited.start();
  while (window->windowHandle() == nullptr || !window->windowHandle()->isExposed()) {
    if (waited.elapsed() > 5000) return false;
    QCoreApplication::processEvents();
    QThread::msleep(1);
  }
  QCoreApplication::processEvents();
  return true;
}

// Counts the paints a widget receives, to be sure each timed repaint painted.
class PaintCounter : public QObject {
 public:
  using QObject::QObject;
  int paints = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, event);
  }
};

// What a user's pick does: select, then announce it.
void Choose(QComboBox* box, int index) {
  box->setCurrentIndex(index);
  emit box->activated(index);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  QApplication::setStyle(QStringLiteral("Fusion"));
  QApplication::setFont(zorel::ui::UiFont(11));

  QTemporaryDir dir;
  // The settings stay in memory; nothing of the user's is read or written.
  zorel::SetSettingsFilePath(dir.filePath(QStringLiteral("settings.reg")).toStdString());

  StampAnswer answers;
  zorel::ui::SetCurrentDialogs(&answers);
  zorel::ui::TSetupDlg dialog;
  dialog.show();
  if (!WaitExposed(&dialog)) {
    std::fprintf(stderr, "the dialog was not shown\n");
    return 1;
  }
  auto* preview = dialog.findChild<QLabel*>(QStringLiteral("Image1"));
  auto* sizeBox = dialog.findChild<QComboBox*>(QStringLiteral("ComboBox1"));
  auto* methodBox = dialog.findChild<QComboBox*>(QStringLiteral("ComboBox2"));
  PaintCounter counter;
  preview->installEventFilter(&counter);

  std::printf("%-38s %6s %8s %8s %8s %9s %9s  %s\n", "case (one change + repaint)", "runs",
              "median", "p90", "max", "handler", "repaint", "16 ms");
  for (const Case& c : kCases) {
    const QString stamp = c.stampSide > 0 ? WriteStamp(dir, c.stampSide) : QString();
    if (c.stampSide > 0 && stamp.isEmpty()) {
      std::fprintf(stderr, "cannot write the stamp picture\n");
      return 1;
    }
    if (!stamp.isEmpty()) {
      answers.stamp = stamp;
      dialog.findChild<QPushButton*>(QStringLiteral("BitBtn4"))->click();
    }
    Choose(sizeBox, c.tgaSize);
    if (c.tgaSize != 0) Choose(methodBox, 1);
    auto* box = dialog.findChild<QComboBox*>(QString::fromLatin1(c.combo));

    std::vector<double> total;
    std::vector<double> handler;
    std::vector<double> repaint;
    QElapsedTimer timer;
    const int paintsBefore = counter.paints;
    const int warmUp = 5;
    for (int i = 0; i < warmUp + runs; ++i) {
      const int index = i % 2 == 0 ? c.indexA : c.indexB;
      timer.start();
      Choose(box, index);
      const qint64 handled = timer.nsecsElapsed();
      preview->repaint();
      const qint64 painted = timer.nsecsElapsed();
      // Whatever the change queued runs outside the timed part.
      QCoreApplication::processEvents();
      if (i < warmUp) continue;
      total.push_back(Ms(painted));
      handler.push_back(Ms(handled));
      repaint.push_back(Ms(painted - handled));
    }
    if (counter.paints - paintsBefore < warmUp + runs) {
      std::fprintf(stderr, "%s: the preview was not painted at every change\n", c.name);
      return 1;
    }
    const double median = Percentile(total, 0.5);
    std::printf("%-38s %6d %8.2f %8.2f %8.2f %9.2f %9.2f  %s\n", c.name, runs, median,
                Percentile(total, 0.9), Percentile(total, 1.0), Percentile(handler, 0.5),
                Percentile(repaint, 0.5), median <= kFrameMs ? "within" : "MISSED");
  }
  return 0;
}
