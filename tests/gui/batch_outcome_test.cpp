// What a person learns from a batch in the desktop program: one report of
// every file not converted and why and of every warning about a file that
// was, the products and their folder in the window with a way to open it,
// progress while the window stays alive, a stop after the current file, and
// the exit status in command-line mode.

#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include "app/main_window.h"
#include "engine/convert.h"
#include "engine/product/sculpt_grid.h"
#include "files/stamp_file.h"
#include "gui_test_support.h"
#include "settings/settings.h"
#include "ui/about_box.h"
#include "ui/batch_report.h"
#include "ui/setup_dialog.h"

using namespace zorel;
using zorel::test::FakeDialogs;

namespace {

// What the reason of a map of another size ends with.
QString Sizes() {
  return " (" + QString::fromStdString(SupportedSculptSizes()) + ")";
}

}  // namespace

class BatchOutcomeTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void OneReportOfEveryFileNotConverted();
  void WarnsOfAnInputThatIsAProduct_data();
  void WarnsOfAnInputThatIsAProduct();
  void ReportSections_data();
  void ReportSections();
  void ProductsAndTheirFolderInTheWindow();
  void WindowStaysAliveAndStopsAfterTheCurrentFile();
  void ClosingDuringABatchStopsItFirst();
  void CommandLineExitStatus_data();
  void CommandLineExitStatus();
  void DamagedMapIsConvertedAndSaid_data();
  void DamagedMapIsConvertedAndSaid();
  void FallbacksAreSaidBeforeAndAfter_data();
  void FallbacksAreSaidBeforeAndAfter();
  void RenamesPastTheFirstBoxGoToTheReport_data();
  void RenamesPastTheFirstBoxGoToTheReport();
  void OpenedFilesWaitForTheOk_data();
  void OpenedFilesWaitForTheOk();
  void SettingsNotesAreSaid();
  void FolderThatCannotBeShownIsSaid();

 private:
  QString Map(const QString& name) const { return home_.Path("maps/" + name); }
  static QWidget* Panel(TMainFrm& w) { return w.findChild<QWidget*>(QStringLiteral("Panel1")); }
  test::TestHome home_;
};

void BatchOutcomeTest::initTestCase() {
  QVERIFY(QDir().mkpath(home_.Path("maps")));
  QVERIFY(!test::WriteTga(Map("a.tga"), test::SculptImage()).isEmpty());
  // A photo of no sculpt-map size, a picture too small for one.
  QImage photo(100, 37, QImage::Format_RGB888);
  photo.fill(Qt::darkCyan);
  QVERIFY(!test::WriteTga(Map("photo.tga"), photo).isEmpty());
  QVERIFY(QImage(test::SculptImage(32)).save(Map("toolbuy.BMP"), "BMP"));
  // A map whose file ends after 40 of its 64 rows.
  QVERIFY(!test::WriteTga(Map("cut.tga"), test::SculptImage(), 40).isEmpty());
  QImage stamp(40, 20, QImage::Format_RGB888);
  stamp.fill(QColor(250, 20, 90));
  QVERIFY(!test::WriteTga(home_.Path("stamp.tga"), stamp).isEmpty());
}

void BatchOutcomeTest::init() {
  test::ResetAll();
  test::Prefs().isDispSetupDlg = false;
  SaveSettings(test::Prefs());
  for (const QString& name : QDir(home_.Path("maps")).entryList({"*_Protected*"})) {
    QFile::remove(Map(name));
  }
}

void BatchOutcomeTest::OneReportOfEveryFileNotConverted() {
  FakeDialogs dialogs;
  TMainFrm mainFrm;
  mainFrm.TgaFiles = {Map("a.tga"), Map("photo.tga"), Map("nosuch.png"), Map("a.tga"),
                      Map("toolbuy.BMP")};
  mainFrm.Execute();
  // The rename warning comes as the batch goes; the one report at its end,
  // in the words zorel-cli uses.
  QCOMPARE(dialogs.shown,
           QStringList({"warning: FileName is Renamed to \"" + Map("a_Protected_001.tga") + "\".",
                        "report: 3 of 5 files were not converted:"}));
  QCOMPARE(dialogs.reports.size(), 1);
  QCOMPARE(
      dialogs.reports[0].mid(1),
      QStringList({Map("photo.tga") + ": 100x37 is not a supported sculpt-map size" + Sizes(),
                   Map("nosuch.png") + ": no such file",
                   Map("toolbuy.BMP") + ": 32x32 is not a supported sculpt-map size" + Sizes()}));
  QVERIFY(test::PanelText(mainFrm).contains("2 products written to"));
  QVERIFY(test::PanelText(mainFrm).contains("3 files not converted"));
  QVERIFY(dialogs.errors.isEmpty());

  // A batch where every file is converted has no report.
  dialogs.shown.clear();
  mainFrm.TgaFiles = {Map("a.tga")};
  mainFrm.Execute();
  QCOMPARE(dialogs.reports.size(), 1);
  QVERIFY(!test::PanelText(mainFrm).contains("not converted"));
}

void BatchOutcomeTest::WarnsOfAnInputThatIsAProduct_data() {
  QTest::addColumn<QStringList>("files");
  QTest::addColumn<QStringList>("report");  // its summary, then its lines
  QTest::addColumn<QString>("panel");
  // a.tga's product is made first, then read as an input of its own.
  QTest::newRow("every file converted")
      << QStringList({"a.tga", "a_Protected.tga"}) << QStringList({"Every file was converted."})
      << "1 already a ZOREL product";
  QTest::newRow("one not converted")
      << QStringList({"a.tga", "nosuch.png", "a_Protected.tga", "a_Protected.tga"})
      << QStringList({"1 of 4 files were not converted:", Map("nosuch.png") + ": no such file"})
      << "2 already ZOREL products";
}

void BatchOutcomeTest::WarnsOfAnInputThatIsAProduct() {
  QFETCH(QStringList, files);
  QFETCH(QStringList, report);
  QFETCH(QString, panel);
  FakeDialogs dialogs;
  TMainFrm mainFrm;
  for (const QString& file : files) mainFrm.TgaFiles.append(Map(file));
  mainFrm.Execute();
  QCOMPARE(dialogs.reports, QList<QStringList>({report}));
  // Listed as what they are, with the products they were converted to anyway.
  QStringList products;
  QString again = "a_Protected_Protected.tga";
  for (const QString& file : files) {
    if (file != "a_Protected.tga") continue;
    products.append(Map(file) + " -> " + Map(again));
    again = "a_Protected_Protected_001.tga";
  }
  QCOMPARE(dialogs.reportAlreadyProducts, QList<QStringList>({products}));
  QCOMPARE(dialogs.reportWarnings, QList<QStringList>({QStringList()}));
  QVERIFY2(test::PanelText(mainFrm).endsWith("\n" + panel), qPrintable(test::PanelText(mainFrm)));
  QVERIFY(dialogs.errors.isEmpty());
}

void BatchOutcomeTest::ReportSections_data() {
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<QStringList>("warnings");
  QTest::newRow("files not converted") << QStringList({"a: why"}) << QStringList();
  QTest::newRow("warnings") << QStringList() << QStringList({"b notice", "c notice"});
  QTest::newRow("both") << QStringList({"a: why"}) << QStringList({"b notice"});
}

void BatchOutcomeTest::ReportSections() {
  QFETCH(QStringList, lines);
  QFETCH(QStringList, warnings);
  ui::BatchReportText text;
  text.summary = "summary";
  text.lines = lines;
  text.warnings = warnings;
  ui::TBatchReport report(text);
  auto* files = report.findChild<QPlainTextEdit*>(QStringLiteral("Files"));
  auto* warned = report.findChild<QPlainTextEdit*>(QStringLiteral("Warnings"));
  auto* heading = report.findChild<QLabel*>(QStringLiteral("WarningsHeading"));
  QCOMPARE(files != nullptr, !lines.isEmpty());
  QCOMPARE(warned != nullptr, !warnings.isEmpty());
  QCOMPARE(heading != nullptr, !warnings.isEmpty());
  if (files != nullptr) QCOMPARE(files->toPlainText(), lines.join("\n\n"));
  if (warned != nullptr) {
    QCOMPARE(warned->toPlainText(), warnings.join("\n\n"));
    QCOMPARE(heading->text(), QString("Converted with a warning:"));
  }
  // Every text in it can be selected, and Copy puts the whole report on the
  // clipboard, in the order shown.
  for (QLabel* label : report.findChildren<QLabel*>()) {
    if (label->text().isEmpty()) continue;  // the icon
    QVERIFY2(label->textInteractionFlags() & Qt::TextSelectableByMouse,
             qPrintable(label->objectName()));
  }
  for (QPlainTextEdit* list : report.findChildren<QPlainTextEdit*>()) {
    QVERIFY(list->textInteractionFlags() & Qt::TextSelectableByKeyboard);
  }
  QGuiApplication::clipboard()->clear();
  auto* copy = report.findChild<QPushButton*>(QStringLiteral("CopyBtn"));
  QVERIFY(copy != nullptr);
  copy->click();
  QStringList parts{"summary"};
  if (!lines.isEmpty()) parts.append(lines.join("\n"));
  if (!warnings.isEmpty()) parts.append("Converted with a warning:\n" + warnings.join("\n"));
  QCOMPARE(QGuiApplication::clipboard()->text(), parts.join("\n\n") + "\n");
}

void BatchOutcomeTest::ProductsAndTheirFolderInTheWindow() {
  FakeDialogs dialogs;
  TMainFrm mainFrm;
  mainFrm.show();
  QCOMPARE(test::PanelText(mainFrm), QString("Drop your Sculpt Map File"));
  mainFrm.TgaFiles = {Map("a.tga")};
  mainFrm.Execute();
  const QString text = test::PanelText(mainFrm);
  QVERIFY2(text.contains("1 product written to"), qPrintable(text));
  QVERIFY2(text.contains(QDir::toNativeSeparators(home_.Path("maps")).right(10)), qPrintable(text));
  QCOMPARE(Panel(mainFrm)->toolTip(), QDir::toNativeSeparators(home_.Path("maps")));
  QVERIFY(test::FollowPanelLink(mainFrm, QStringLiteral("open")));
  QCOMPARE(dialogs.urlsOpened, QList<QUrl>({QUrl::fromLocalFile(home_.Path("maps"))}));

  // Products in two folders: the window says so and opens the last one's.
  Settings settings = mainFrm.CurrentSettings();
  settings.SaveType = 2;
  settings.SaveFolder = home_.Path("Desktop/").toStdString();
  mainFrm.UseSettings(settings);
  mainFrm.TgaFiles = {Map("a.tga")};
  mainFrm.Execute();
  settings.SaveType = 0;
  mainFrm.UseSettings(settings);
  mainFrm.TgaFiles = {Map("a.tga"), Map("a.tga")};
  mainFrm.Execute();
  QVERIFY(test::PanelText(mainFrm).contains("2 products written to\n"));
  QVERIFY(QFile::remove(home_.Path("Desktop/a_Protected.tga")));
}

void BatchOutcomeTest::WindowStaysAliveAndStopsAfterTheCurrentFile() {
  constexpr int kFiles = 150;
  QStringList files;
  for (int i = 0; i < kFiles; ++i) files.append(Map("a.tga"));
  FakeDialogs dialogs;
  TMainFrm mainFrm;
  mainFrm.show();
  int ticks = 0;
  QTimer timer;
  connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(0);
  QString during;
  int converted = 0;
  connect(&mainFrm, &TMainFrm::FileConverted, [&] {
    if (++converted != 3) return;
    during = test::PanelText(mainFrm);
    QVERIFY(test::FollowPanelLink(mainFrm, QStringLiteral("stop")));
  });
  mainFrm.TgaFiles = files;
  mainFrm.Execute();
  QVERIFY(ticks > 0);  // the event loop ran during the batch
  QVERIFY2(during.contains(QString("Converting 4 of %1...").arg(kFiles)), qPrintable(during));
  QVERIFY(during.contains("Stop after this file"));
  QVERIFY(converted >= 3 && converted < kFiles);
  QCOMPARE(dialogs.reports.size(), 1);
  const QStringList report = dialogs.reports[0];
  QCOMPARE(report[0], QString("The batch was stopped: %1 of %2 files were not converted.")
                          .arg(kFiles - converted)
                          .arg(kFiles));
  // The files the stop left are one line, not one each.
  QCOMPARE(report.size(), 2);
  QCOMPARE(report.back(),
           QString("%1 files after the stop were not converted").arg(kFiles - converted));
  QCOMPARE(dialogs.warnings.size(), converted - 1);
  QCOMPARE(QDir(home_.Path("maps")).entryList({"a_Protected*"}).size(), converted);
}

void BatchOutcomeTest::ClosingDuringABatchStopsItFirst() {
  QStringList files;
  for (int i = 0; i < 100; ++i) files.append(Map("a.tga"));
  FakeDialogs dialogs;
  TMainFrm mainFrm;
  mainFrm.show();
  bool stillOpen = false;
  connect(&mainFrm, &TMainFrm::FileConverted, [&] {
    if (stillOpen) return;
    mainFrm.close();
    stillOpen = mainFrm.isVisible();  // the close waits for the current file
  });
  mainFrm.TgaFiles = files;
  mainFrm.Execute();
  QVERIFY(stillOpen);
  QCOMPARE(dialogs.reports.size(), 1);
  QVERIFY(dialogs.reports[0][0].startsWith("The batch was stopped: "));
  QTRY_VERIFY(!mainFrm.isVisible());
}

void BatchOutcomeTest::CommandLineExitStatus_data() {
  QTest::addColumn<QStringList>("files");
  QTest::addColumn<bool>("setupOk");
  QTest::addColumn<int>("status");
  QTest::addColumn<int>("reports");
  QTest::newRow("all converted") << QStringList({"a.tga"}) << true << 0 << 0;
  QTest::newRow("one not converted") << QStringList({"a.tga", "nosuch.png"}) << true << 1 << 1;
  QTest::newRow("setup dialog cancelled") << QStringList({"a.tga"}) << false << 1 << 0;
  // A warning is reported, but its file was converted.
  QTest::newRow("a product of ours") << QStringList({"a.tga", "a_Protected.tga"}) << true << 0 << 1;
  // Converted, but not cleanly: its shape is partly made up.
  QTest::newRow("a damaged map") << QStringList({"a.tga", "cut.tga"}) << true << 1 << 1;
}

void BatchOutcomeTest::CommandLineExitStatus() {
  QFETCH(QStringList, files);
  QFETCH(bool, setupOk);
  QFETCH(int, status);
  QFETCH(int, reports);
  test::Prefs().isDispSetupDlg = true;
  SaveSettings(test::Prefs());
  FakeDialogs dialogs;
  dialogs.onModal = [setupOk](QDialog*) {
    return int(setupOk ? QDialog::Accepted : QDialog::Rejected);
  };
  TMainFrm mainFrm;
  ui::TAboutBox aboutBox(&mainFrm);
  ui::TSetupDlg setupDlg(&mainFrm);
  mainFrm.SetForms(&aboutBox, &setupDlg);
  QStringList paths;
  for (const QString& f : files) paths.append(Map(f));
  mainFrm.SetCommandLine(paths);
  mainFrm.show();
  QTRY_VERIFY(!mainFrm.isVisible());
  QCOMPARE(mainFrm.ExitStatus(), status);
  QCOMPARE(dialogs.reports.size(), reports);
}

namespace {

const QString kCutDamage =
    QStringLiteral(": the picture ends early (rows 40 of 64 decoded); its shape below is invented");

}  // namespace

void BatchOutcomeTest::DamagedMapIsConvertedAndSaid_data() {
  QTest::addColumn<QStringList>("files");
  QTest::addColumn<QString>("summary");
  QTest::addColumn<QString>("panel");
  QTest::newRow("with a file not converted")
      << QStringList({"a.tga", "cut.tga", "nosuch.png"}) << "1 of 3 files were not converted:"
      << "1 file not converted\n1 from a damaged file\n1 not fine for every reader";
  QTest::newRow("alone") << QStringList({"cut.tga", "a.tga"})
                         << "1 of 2 files were converted from a damaged file, not cleanly:"
                         << "1 from a damaged file\n1 not fine for every reader";
}

// Converted, as designed, but not cleanly: its report says so in the
// engine's words, and the window counts it.
void BatchOutcomeTest::DamagedMapIsConvertedAndSaid() {
  QFETCH(QStringList, files);
  QFETCH(QString, summary);
  QFETCH(QString, panel);
  FakeDialogs dialogs;
  TMainFrm mainFrm;
  for (const QString& file : files) mainFrm.TgaFiles.append(Map(file));
  mainFrm.Execute();
  QCOMPARE(dialogs.reports.size(), 1);
  QCOMPARE(dialogs.reports[0].front(), summary);
  QCOMPARE(dialogs.reportDamaged[0], QStringList({Map("cut.tga") + kCutDamage}));
  QVERIFY(QFile::exists(Map("cut_Protected.tga")));
  // Its verdict is not "fine": it names the invented shape first.
  QCOMPARE(dialogs.reportReaders[0].size(), 1);
  QVERIFY2(
      dialogs.reportReaders[0][0].startsWith(Map("cut.tga") + " -> " + Map("cut_Protected.tga") +
                                             ": the shape below row 40 is invented"),
      qPrintable(dialogs.reportReaders[0][0]));
  QVERIFY2(test::PanelText(mainFrm).endsWith("\n" + panel), qPrintable(test::PanelText(mainFrm)));
}

void BatchOutcomeTest::FallbacksAreSaidBeforeAndAfter_data() {
  QTest::addColumn<bool>("stampGone");
  QTest::addColumn<bool>("folderGone");
  QTest::addColumn<bool>("setupShown");
  QTest::addColumn<bool>("ok");  // Convert in the question, or OK in the setup dialog
  QTest::newRow("stamp gone, Convert") << true << false << false << true;
  QTest::newRow("stamp gone, Cancel") << true << false << false << false;
  QTest::newRow("folder gone, Convert") << false << true << false << true;
  QTest::newRow("both gone, in the setup dialog") << true << true << true << true;
  QTest::newRow("both gone, setup cancelled") << true << true << true << false;
  QTest::newRow("nothing gone") << false << false << false << true;
}

// A stamp picture that is gone gives the built-in stamp, a chosen folder that
// is gone puts products beside their maps: both are said before anything is
// written (in the question, or in the setup dialog when it is shown) and in
// the report.
void BatchOutcomeTest::FallbacksAreSaidBeforeAndAfter() {
  QFETCH(bool, stampGone);
  QFETCH(bool, folderGone);
  QFETCH(bool, setupShown);
  QFETCH(bool, ok);
  // The stamp was there when the mask was made, and went afterwards.
  const QString stamp = home_.Path("going.tga");
  QFile::remove(stamp);
  QVERIFY(QFile::copy(home_.Path("stamp.tga"), stamp));
  test::Prefs().AlphaImage = stamp.toStdString();
  const QString folder = home_.Path("out/");
  QVERIFY(QDir().mkpath(folder));
  test::Prefs().SaveType = 2;
  test::Prefs().SaveFolder = folder.toStdString();
  test::Prefs().isDispSetupDlg = setupShown;
  SaveSettings(test::Prefs());
  FakeDialogs dialogs;
  TMainFrm mainFrm;  // makes the mask from the stamp
  mainFrm.show();
  if (stampGone) QVERIFY(QFile::remove(stamp));
  if (folderGone) QVERIFY(QDir(folder).removeRecursively());
  dialogs.confirmAnswers = {ok};
  QString notes;
  ui::TSetupDlg setupDlg(&mainFrm);
  mainFrm.SetForms(nullptr, &setupDlg);
  dialogs.onModal = [&](QDialog* d) {
    auto* label = d->findChild<QLabel*>(QStringLiteral("Notes"));
    if (label != nullptr && label->isVisible()) notes = label->text();
    return int(ok ? QDialog::Accepted : QDialog::Rejected);
  };
  mainFrm.TgaFiles = {Map("a.tga")};
  mainFrm.Execute();

  QStringList coming;
  QStringList done;
  if (stampGone) {
    coming.append("Stamp: " + stamp + " not found, the built-in ZOREL stamp will be used");
    done.append("Stamp: " + stamp + " not found, the built-in ZOREL stamp was used");
  }
  if (folderGone) {
    coming.append("Output folder " + folder +
                  " not found: products will be written beside their maps");
    done.append("Output folder " + folder + " not found: products were written beside their maps");
  }
  const bool asked = !setupShown && (stampGone || folderGone);
  QCOMPARE(dialogs.questions, asked ? QStringList({coming.join(".\n") + '.'}) : QStringList());
  if (setupShown) QCOMPARE(notes, coming.join('\n'));
  const QString product = (folderGone ? Map("") : folder) + "a_Protected.tga";
  QCOMPARE(QFile::exists(product), ok);
  QCOMPARE(dialogs.reportNotes,
           ok && !done.isEmpty() ? QList<QStringList>({done}) : QList<QStringList>());
  // The stamp used is the built-in one indeed, not the one made before it went.
  if (ok) {
    const ProtectionMask builtIn = MakeMask(test::Prefs().options, "");
    QCOMPARE(mainFrm.Mask().grey == builtIn.grey, stampGone);
  }
  QVERIFY(dialogs.errors.isEmpty());
  QFile::remove(product);
  QDir(folder).removeRecursively();
  QFile::remove(stamp);
}

void BatchOutcomeTest::RenamesPastTheFirstBoxGoToTheReport_data() {
  QTest::addColumn<QList<bool>>("ticks");  // the check box in each box shown
  QTest::addColumn<int>("boxes");
  QTest::newRow("the first box sends the rest") << QList<bool>({true}) << 1;
  QTest::newRow("the second box does") << QList<bool>({false, true}) << 2;
  QTest::newRow("never ticked") << QList<bool>() << 4;
}

// A batch that renames many files need not hold a box for each: the box
// sends the rest of the batch's renames to its report.
void BatchOutcomeTest::RenamesPastTheFirstBoxGoToTheReport() {
  QFETCH(QList<bool>, ticks);
  QFETCH(int, boxes);
  FakeDialogs dialogs;
  dialogs.renameAnswers.assign(ticks.cbegin(), ticks.cend());
  TMainFrm mainFrm;
  for (int i = 0; i < 5; ++i) mainFrm.TgaFiles.append(Map("a.tga"));
  mainFrm.Execute();
  QStringList renames;
  for (int n = 1; n <= 4; ++n) {
    renames.append(QStringLiteral("FileName is Renamed to \"%1\".")
                       .arg(Map(QStringLiteral("a_Protected_%1.tga").arg(n, 3, 10, QChar('0')))));
  }
  QCOMPARE(dialogs.warnings, renames.mid(0, boxes));
  QCOMPARE(dialogs.reportRenames,
           boxes < 4 ? QList<QStringList>({renames.mid(boxes)}) : QList<QStringList>());
  QCOMPARE(QDir(home_.Path("maps")).entryList({"a_Protected*"}).size(), 5);
}

void BatchOutcomeTest::OpenedFilesWaitForTheOk_data() {
  QTest::addColumn<bool>("setupShown");
  QTest::addColumn<bool>("ok");
  QTest::newRow("asked, Convert") << false << true;
  QTest::newRow("asked, Cancel, then the window's link") << false << false;
  QTest::newRow("setup dialog, OK") << true << true;
  QTest::newRow("setup dialog, Cancel") << true << false;
}

// Files opened from the desktop are shown in the window, and nothing is
// written without the person's OK: the question's, or the setup dialog's
// when it is shown. The window stays.
void BatchOutcomeTest::OpenedFilesWaitForTheOk() {
  QFETCH(bool, setupShown);
  QFETCH(bool, ok);
  test::Prefs().isDispSetupDlg = setupShown;
  SaveSettings(test::Prefs());
  FakeDialogs dialogs;
  dialogs.confirmAnswers = {ok};
  bool shownWhenAsked = false;
  TMainFrm mainFrm;
  const auto shownNow = [&] {
    shownWhenAsked =
        test::PanelText(mainFrm).endsWith("2 pictures opened:\na.tga\nphoto.tga\nConvert");
  };
  dialogs.onQuestion = shownNow;
  dialogs.onModal = [&](QDialog*) {
    shownNow();
    return int(ok ? QDialog::Accepted : QDialog::Rejected);
  };
  ui::TSetupDlg setupDlg(&mainFrm);
  mainFrm.SetForms(nullptr, &setupDlg);
  mainFrm.SetOpened({Map("a.tga"), Map("photo.tga")});
  mainFrm.show();
  QTRY_VERIFY(dialogs.modalCount + dialogs.questions.size() > 0);
  QCOMPARE(dialogs.modalCount, setupShown ? 1 : 0);
  if (!setupShown) {
    QCOMPARE(dialogs.questions.size(), 1);
    QVERIFY(shownWhenAsked);
    QVERIFY(dialogs.questions[0].startsWith("Convert these 2 pictures?\n" + Map("a.tga") + "\n" +
                                            Map("photo.tga") +
                                            "\n\nEach becomes NAME_Protected.tga "
                                            "beside its picture"));
  }
  QVERIFY(shownWhenAsked);
  QCOMPARE(QFile::exists(Map("a_Protected.tga")), ok);
  if (!ok && !setupShown) {
    // Still shown, with a link that converts them.
    QVERIFY(test::PanelText(mainFrm).endsWith("\nConvert"));
    QVERIFY(test::FollowPanelLink(mainFrm, "convert"));
    QVERIFY(QFile::exists(Map("a_Protected.tga")));
    QCOMPARE(dialogs.questions.size(), 1);
  }
  QTest::qWait(20);
  QVERIFY(mainFrm.isVisible());
  QCOMPARE(mainFrm.ExitStatus(), 0);
}

// A stored value out of range is said once the window is up.
void BatchOutcomeTest::SettingsNotesAreSaid() {
  QFile file(home_.SettingsFile());
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(
      "Windows Registry Editor Version 5.00\r\n\r\n"
      "[HKEY_CURRENT_USER\\Software\\MERODIN WORKS\\ZOREL\\Setup]\r\n"
      "\"TgaSize\"=dword:00000007\r\n\"isDispSetupDlg\"=\"0\"\r\n");
  file.close();
  FakeDialogs dialogs;
  TMainFrm mainFrm;
  mainFrm.show();
  QTRY_COMPARE(
      dialogs.warnings,
      QStringList({"The settings: the stored TgaSize 7 is out of range (0..2); 2 is used."}));
}

void BatchOutcomeTest::FolderThatCannotBeShownIsSaid() {
  FakeDialogs dialogs;
  dialogs.urlsOpen = false;
  TMainFrm mainFrm;
  mainFrm.TgaFiles = {Map("a.tga")};
  mainFrm.Execute();
  QVERIFY(test::FollowPanelLink(mainFrm, "open"));
  QCOMPARE(dialogs.errors, QStringList({"Cannot open " + home_.Path("maps") +
                                        ": the desktop has no program that shows folders."}));
}

ZOREL_GUI_TEST_MAIN(BatchOutcomeTest)
#include "batch_outcome_test.moc"
