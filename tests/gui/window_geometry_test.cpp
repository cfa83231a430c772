// Every window's labels in every face and size the font rule can choose on
// this machine: no visible label runs into another label or a control, none
// leaves its parent, and each holds its whole text.

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>

#include "app/main_window.h"
#include "engine/convert.h"
#include "gui_test_support.h"
#include "settings/settings.h"
#include "settings/settings_plan.h"
#include "ui/about_box.h"
#include "ui/batch_report.h"
#include "ui/lod_preview.h"
#include "ui/setup_dialog.h"
#include "ui/ui_font.h"

using namespace zorel;
using zorel::test::FakeDialogs;

namespace {

bool Related(const QWidget* a, const QWidget* b) {
  return a->isAncestorOf(b) || b->isAncestorOf(a);
}

QRect InWindow(const QWidget* w) {
  return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

bool HasText(const QLabel* label) {
  return !label->text().isEmpty();
}

// What is wrong with the labels of `window` as it is laid out now, one line
// per fault, named by the window's state `when`.
QStringList LabelFaults(QWidget* window, const QString& when) {
  QStringList faults;
  const auto fault = [&](const QLabel* label, const QString& what) {
    faults.append(QStringLiteral("%1: %2 \"%3\" %4")
                      .arg(when, label->objectName(), label->text().left(40), what));
  };
  QList<QWidget*> shown;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isWindow() && w->isVisibleTo(window)) shown.append(w);
  }
  for (QWidget* w : shown) {
    auto* label = qobject_cast<QLabel*>(w);
    if (label == nullptr || (!HasText(label) && label->pixmap().isNull())) continue;
    // Inside each of its parents up to the window.
    for (QWidget* child = label; child != window; child = child->parentWidget()) {
      if (!child->parentWidget()->rect().contains(child->geometry())) {
        fault(label, QStringLiteral("leaves ") + child->parentWidget()->objectName());
      }
    }
    if (HasText(label)) {
      const QSize hint = label->sizeHint();
      if (label->wordWrap()) {
        if (label->heightForWidth(label->width()) > label->height()) {
          fault(label, QStringLiteral("wraps to %1 px in %2")
                           .arg(label->heightForWidth(label->width()))
                           .arg(label->height()));
        }
      } else if (hint.width() > label->width() || hint.height() > label->height()) {
        fault(label, QStringLiteral("needs %1 x %2 px in %3 x %4")
                         .arg(hint.width())
                         .arg(hint.height())
                         .arg(label->width())
                         .arg(label->height()));
      }
      // Each line a whole line high, whatever the font's leading says: a
      // face whose leading is negative sets lines closer than its glyphs.
      if (!label->wordWrap()) {
        const bool rich =
            label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        const qsizetype lines =
            1 + (rich ? label->text().count(QStringLiteral("<br")) : label->text().count(u'\n'));
        const int least = static_cast<int>(lines) * label->fontMetrics().height();
        if (label->height() < least || hint.height() < least) {
          fault(label, QStringLiteral("sets %1 lines in %2 px, %3 px high each")
                           .arg(lines)
                           .arg(std::min(label->height(), hint.height()))
                           .arg(label->fontMetrics().height()));
        }
      }
    }
    for (QWidget* other : shown) {
      if (other == label || Related(label, other)) continue;
      // Each pair of labels once.
      if (qobject_cast<QLabel*>(other) != nullptr && other < label) continue;
      if (InWindow(label).intersects(InWindow(other))) {
        fault(label, QStringLiteral("runs into ") + other->metaObject()->className() + u' ' +
                         other->objectName());
      }
    }
  }
  return faults;
}

// The window-system geometry settles once the events are handled.
QStringList FaultsWhenShown(QWidget* window, const QString& when) {
  window->show();
  QCoreApplication::processEvents();
  return LabelFaults(window, when);
}

}  // namespace

class WindowGeometryTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanupTestCase();
  void LabelsFit_data();
  void LabelsFit();

 private:
  QString Map(const QString& name) const { return home_.Path("maps/" + name); }
  QStringList MainWindowFaults();
  QStringList DialogFaults();

  test::TestHome home_;
};

void WindowGeometryTest::initTestCase() {
  QVERIFY(QDir().mkpath(home_.Path("maps/other folder")));
  QVERIFY(!test::WriteTga(Map("a.tga"), test::SculptImage()).isEmpty());
  QVERIFY(!test::WriteTga(Map("other folder/b.tga"), test::SculptImage()).isEmpty());
  QVERIFY(!test::WriteTga(Map("cut.tga"), test::SculptImage(), 40).isEmpty());
}

void WindowGeometryTest::init() {
  test::ResetAll();
  for (const QString& name : {QStringLiteral("maps"), QStringLiteral("maps/other folder")}) {
    QDir dir(home_.Path(name));
    for (const QString& product : dir.entryList({"*_Protected*"})) dir.remove(product);
  }
  test::Prefs().isDispSetupDlg = false;
  SaveSettings(test::Prefs());
}

void WindowGeometryTest::cleanupTestCase() {
  ui::UseUiFont(ui::ChooseUiFont(test::TestFontFamilies()));
}

void WindowGeometryTest::LabelsFit_data() {
  QTest::addColumn<QString>("family");
  QTest::addColumn<int>("shrink");
  // Each installed face of the rule's list, at every size it may take: where
  // it fits, and the rule's own choice (which may be its fallback).
  const ui::UiFontChoice chosen = ui::ChooseUiFont(test::TestFontFamilies());
  ui::UseUiFont(chosen);  // loads Wine's Tahoma
  int rows = 0;
  for (const QString& family : test::TestFontFamilies()) {
    if (!QFontDatabase::hasFamily(family)) continue;
    for (int shrink = 0; shrink <= ui::kUiFontMaxShrink; ++shrink) {
      if (!ui::UiFontFits({family, shrink}) && (family != chosen.family || shrink != chosen.shrink))
        continue;
      QTest::addRow("%s at %d px", qPrintable(family), 11 - shrink) << family << shrink;
      ++rows;
    }
  }
  if (rows == 0) QTest::newRow("the system's face") << QString() << 0;
}

// The main window idle, during a batch, after a batch that has every line,
// and with files opened from the desktop.
QStringList WindowGeometryTest::MainWindowFaults() {
  FakeDialogs dialogs;
  QStringList faults;
  {
    TMainFrm mainFrm;
    faults += FaultsWhenShown(&mainFrm, "idle");
    bool during = false;
    QObject::connect(&mainFrm, &TMainFrm::FileConverted, &mainFrm, [&] {
      if (std::exchange(during, true)) return;
      faults += LabelFaults(&mainFrm, "during a batch");
    });
    // Products in two folders, a file not converted, a damaged map, a
    // product given again (a warning), and all of them not fine for every
    // reader.
    Settings mesh = mainFrm.CurrentSettings();
    test::StoreOption("method", 1, mesh);
    mainFrm.UseSettings(mesh);
    mainFrm.TgaFiles = {Map("a.tga"), Map("other folder/b.tga"), Map("nosuch.png"), Map("cut.tga"),
                        Map("a_Protected.tga")};
    mainFrm.Execute();
    if (!during) faults.append("no progress shown");
    if (!test::PanelText(mainFrm).contains("2 folders")) faults.append("no batch shown");
    faults += LabelFaults(&mainFrm, "after a batch");
  }
  {
    TMainFrm mainFrm;
    mainFrm.SetOpened({Map("a.tga"), Map("other folder/b.tga"),
                       Map("a very long name of a sculpt map, longer than the window.tga"),
                       Map("cut.tga")});
    mainFrm.show();
    // Shown, then asked (and cancelled).
    if (!QTest::qWaitFor([&] { return !dialogs.questions.isEmpty(); }, 2000)) {
      faults.append("files opened: not asked");
    }
    faults += LabelFaults(&mainFrm, "files opened");
  }
  return faults;
}

QStringList WindowGeometryTest::DialogFaults() {
  QStringList faults;
  FakeDialogs dialogs;
  // The setup dialog with both of its notes: the stamp and the folder gone.
  test::Prefs().AlphaImage = Map("a stamp picture that was moved away.png").toStdString();
  test::Prefs().SaveType = 2;
  test::Prefs().SaveFolder =
      home_.Path("a folder that was deleted since it was chosen/").toStdString();
  ui::TSetupDlg setupDlg;
  dialogs.onModal = [&](QDialog* d) {
    faults += LabelFaults(d, "setup");
    return int(QDialog::Rejected);
  };
  setupDlg.Execute(test::Prefs(), MaskOf(test::Prefs()));
  ui::TAboutBox aboutBox;
  faults += FaultsWhenShown(&aboutBox, "about");
  // The maker and the program share one line, as designed.
  const auto* maker = aboutBox.findChild<QLabel*>(QStringLiteral("Label3"));
  const auto* program = aboutBox.findChild<QLabel*>(QStringLiteral("Comments"));
  if (maker == nullptr || program == nullptr) {
    faults.append("about: no maker or program label");
  } else if (program->y() != maker->y() ||
             program->height() >= 2 * program->fontMetrics().height() ||
             program->x() <= maker->geometry().right()) {
    faults.append(QStringLiteral("about: \"%1\" is not on the line of \"%2\"")
                      .arg(program->text(), maker->text()));
  }

  ui::BatchReportText text;
  text.summary = "2 of 6 files were not converted:";
  text.lines = {Map("nosuch.png") + ": no such file"};
  text.notes = {"Stamp: " + QString::fromStdString(test::Prefs().AlphaImage) +
                " not found, the built-in ZOREL stamp was used"};
  text.damaged = {Map("cut.tga") +
                  ": the picture ends early (rows 40 of 64 decoded); its shape below is invented"};
  text.warnings = {Map("a_Protected.tga") + " " + kOwnProductNotice};
  text.renames = {"FileName is Renamed to \"" + Map("a_Protected_002.tga") + "\"."};
  text.mended = {"replaced " + Map("b_Protected.tga") + " with the mended product",
                 Map("c_Protected.tga") +
                     " was changed after this program wrote it, so it stays; the mended "
                     "product is " +
                     Map("c_Protected_001.tga")};
  text.readersHeading = "Not fine for every reader:";
  text.readers = {Map("a.tga") + " -> " + Map("a_Protected.tga") +
                  ": from far away it breaks up\n    LOD 1: 12 of 40 points read the stamp"};
  text.remedy = QString::fromStdString(TheRemedy().action);
  text.remedyNote = "It converts the file again with the shape kept.";
  ui::TBatchReport report(text);
  faults += FaultsWhenShown(&report, "report");

  test::StoreOption("method", 1);
  ui::TLodPreview preview;
  preview.SetPictures("a.tga",
                      ui::MakePreview(Map("cut.tga").toStdString(), test::PrefsPlan().conversion));
  faults += FaultsWhenShown(&preview, "3-D preview");
  return faults;
}

void WindowGeometryTest::LabelsFit() {
  QFETCH(QString, family);
  QFETCH(int, shrink);
  if (!family.isEmpty()) ui::UseUiFont({family, shrink});
  QApplication::setFont(ui::UiFont(11));
  const QStringList faults = MainWindowFaults() + DialogFaults();
  QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

ZOREL_GUI_TEST_MAIN(WindowGeometryTest)
#include "window_geometry_test.moc"
