// The main window: its make-up, the three ways files arrive (drop, "Convert...",
// command line), the settings it writes, the error box at start-up, and the
// about box and setup dialog made at their first need.

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QtTest>

#include <optional>

#include "app/command_line.h"
#include "app/main_window.h"
#include "engine/product/mask.h"
#include "gui_test_support.h"
#include "settings/settings.h"
#include "ui/about_box.h"
#include "ui/first_frame.h"
#include "ui/setup_dialog.h"

using namespace zorel;
using zorel::test::FakeDialogs;

namespace {

// The program's three windows, as start-up makes them.
struct Program {
  // Must stay ahead of the two dialogs: they are given its address as they are made. Members go in
  // reverse order, so the dialogs are gone before the window and it cannot delete them as Qt
  // children.
  TMainFrm mainFrm;
  ui::TAboutBox aboutBox{&mainFrm};
  ui::TSetupDlg setupDlg{&mainFrm};
  // Inputs in the order FileConverted told of them; the second argument is dropped.
  QStringList converted;

  Program() {
    mainFrm.SetForms(&aboutBox, &setupDlg);
    // A direct connection: the lambda runs inside the emit, so `converted` is complete as soon as
    // a trigger or drop returns.
    QObject::connect(&mainFrm, &TMainFrm::FileConverted,
                     [this](const QString& input, const QString&) { converted.append(input); });
  }
  // Found by object name. An unknown name gives nullptr, which the callers use unchecked, so
  // renaming an action crashes its test instead of failing it.
  QAction* Action(const char* name) {
    return mainFrm.findChild<QAction*>(QString::fromLatin1(name));
  }
  QWidget* Panel() { return mainFrm.findChild<QWidget*>(QStringLiteral("Panel1")); }
};

// As the program starts: the about box and the setup dialog come from a maker.
struct LateFormsProgram {
  TMainFrm mainFrm;
  // Both stay empty until the maker runs. As in Program, they come after the window so that they
  // are destroyed before it.
  std::optional<ui::TAboutBox> aboutBox;
  std::optional<ui::TSetupDlg> setupDlg;
  int made = 0;
  QStringList converted;

  LateFormsProgram() {
    // Both dialogs must be filled before SetForms takes their addresses. A second run would
    // destroy the dialogs the window already points to and build new ones, which is why `made` is
    // counted.
    mainFrm.SetFormsMaker([this] {
      ++made;
      aboutBox.emplace(&mainFrm);
      setupDlg.emplace(&mainFrm);
      mainFrm.SetForms(&*aboutBox, &*setupDlg);
    });
    QObject::connect(&mainFrm, &TMainFrm::FileConverted,
                     [this](const QString& input, const QString&) { converted.append(input); });
  }
};

// One string per entry, mnemonic ampersands kept and "-" for a separator, so that a single list
// comparison checks captions, order and grouping together.
QStringList ActionTexts(const QMenu* menu) {
  QStringList texts;
  for (const QAction* action : menu->actions()) {
    texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
  }
  return texts;
}

}  // namespace

// QtTest runs init() before each test and again before each data row, while the home folder and
// the maps a to e are shared by the whole run. A test may add files beside the maps but must leave
// the maps as they are.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void MakeUp();
  void Keys_data();
  void Keys();
  void ConvertDialog();
  void DropsConvertInOrderAndReplaceTheList();
  void SameFileTwiceWarnsOfTheNewName();
  void SetupSavesWhicheverButton_data();
  void SetupSavesWhicheverButton();
  void CancelKeepsTheMaskOfAStampGoneBad();
  void ExitWritesTheSettings();
  void CommandLine_data();
  void CommandLine();
  void CommandLineArguments_data();
  void CommandLineArguments();
  void UnreadableStampAtStart();
  void AboutBox();
  void FormsMadeAtFirstNeed_data();
  void FormsMadeAtFirstNeed();
  void AfterFirstFrameRunsOnce();
  void AfterFirstFrameWithoutPaint();

 private:
  QString Map(const QString& name) const { return home_.Path("maps/" + name); }
  // Takes the bare stem, where Map() takes the whole file name: the product of Map("a.tga") is
  // Product("a"), that is maps/a_Protected.tga.
  QString Product(const QString& name) const {
    return home_.Path("maps/" + name + "_Protected.tga");
  }
  void RemoveProducts();

  test::TestHome home_;
};

// The folder has to exist before the maps are written into it. An empty path from WriteTga counts
// as a failed write and stops the run here.
void MainWindowTest::initTestCase() {
  QVERIFY(QDir().mkpath(home_.Path("maps")));
  for (const char* name : {"a", "b", "c", "d", "e"}) {
    QVERIFY(
        !test::WriteTga(Map(QString::fromLatin1(name) + ".tga"), test::SculptImage()).isEmpty());
  }
}

// Products left by an earlier test would hold the plain names, and a conversion would then go to a
// numbered one and warn. The setup dialog is turned off so that batches start without it; a test
// that wants it turns it on and saves again before making its window.
void MainWindowTest::init() {
  test::ResetAll();
  QFile::remove(home_.SettingsFile());
  RemoveProducts();
  test::Prefs().isDispSetupDlg = false;
  SaveSettings(test::Prefs());  // every window loads these
}

// The pattern also catches numbered products such as a_Protected_001.tga. The input maps have no
// "_Protected" in their names and stay.
void MainWindowTest::RemoveProducts() {
  QDir maps(home_.Path("maps"));
  for (const QString& name : maps.entryList({"*_Protected*"}, QDir::Files)) maps.remove(name);
}

void MainWindowTest::MakeUp() {
  FakeDialogs dialogs;
  Program program;
  TMainFrm& w = program.mainFrm;
  // Shown before the sizes are read, because Qt lays a window out when it is shown.
  w.show();
  QCOMPARE(w.windowTitle(), QString("ZOREL"));
  QCOMPARE(w.centralWidget()->size(), QSize(184, 136));
  QCOMPARE(w.minimumSize(), w.maximumSize());  // not resizable
  QCOMPARE(program.Panel()->size(), QSize(184, 136));
  auto* caption = program.Panel()->findChild<QLabel*>(QStringLiteral("Caption"));
  QVERIFY(caption != nullptr);
  // PanelText gives the caption and each line under it, so equality with the caption alone also
  // checks that a new window has no lines below.
  QCOMPARE(test::PanelText(w), QString("Drop your Sculpt Map File"));
  QCOMPARE(caption->alignment(), Qt::AlignCenter);

  const QList<QAction*> menus = w.menuBar()->actions();
  QCOMPARE(menus.size(), 2);
  // The designed captions, each with its mnemonic.
  QCOMPARE(menus[0]->text(), QString("&File"));
  QCOMPARE(menus[1]->text(), QString("&Help"));
  QCOMPARE(ActionTexts(menus[0]->menu()),
           QStringList({"&Convert...", "3-D &Preview...", "3-D Preview &As It Is...", "-",
                        "&Setup...", "-", "E&xit"}));
  QCOMPARE(ActionTexts(menus[1]->menu()), QStringList({"&About..."}));
  // The designed Ctrl+X first (the one the menu shows), the desktop's keys beside it.
  const QList<QPair<const char*, QList<QKeySequence>>> keys = {
      {"ActConvert", {QKeySequence(Qt::CTRL | Qt::Key_O)}},
      {"ActPreview", {}},
      {"ActPreviewAsIs", {}},
      {"ActSetup", {}},
      {"ActExit", {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::CTRL | Qt::Key_Q)}},
      {"ActAbout", {QKeySequence(Qt::Key_F1)}},
  };
  // Whole lists are compared, order included: an empty list demands that the action has no key,
  // and Ctrl+Q ahead of Ctrl+X would fail.
  for (const auto& [name, sequences] : keys) {
    QCOMPARE(program.Action(name)->shortcuts(), sequences);
  }
}

// Each of the window's keys does its action from the keyboard; Ctrl+Q and
// Ctrl+X close the window.
void MainWindowTest::Keys_data() {
  QTest::addColumn<QKeySequence>("key");
  // Must equal the word Keys() builds from what it saw: "closed", "files asked", the object name
  // of the dialog shown, or a menu's caption without its ampersand plus " menu", so "&File"
  // becomes "File menu".
  QTest::addColumn<QString>("done");
  QTest::newRow("Ctrl+X") << QKeySequence(Qt::CTRL | Qt::Key_X) << "closed";
  QTest::newRow("Ctrl+Q") << QKeySequence(Qt::CTRL | Qt::Key_Q) << "closed";
  QTest::newRow("Ctrl+O") << QKeySequence(Qt::CTRL | Qt::Key_O) << "files asked";
  QTest::newRow("F1") << QKeySequence(Qt::Key_F1) << "AboutBox";
  QTest::newRow("Alt+F") << QKeySequence(Qt::ALT | Qt::Key_F) << "File menu";
  QTest::newRow("Alt+H") << QKeySequence(Qt::ALT | Qt::Key_H) << "Help menu";
}

void MainWindowTest::Keys() {
  QFETCH(QKeySequence, key);
  QFETCH(QString, done);
  FakeDialogs dialogs;
  QString modal;
  dialogs.onModal = [&](QDialog* d) {
    modal = d->objectName();
    return int(QDialog::Rejected);
  };
  Program program;
  TMainFrm& w = program.mainFrm;
  w.show();
  // Shortcuts work only in an active window, so a key sent before this could be lost.
  QVERIFY(QTest::qWaitForWindowActive(&w));
  QString menuShown;
  const QList<QAction*> menus = w.menuBar()->actions();
  for (QAction* menu : menus) {
    // The signal comes before the menu is up, so closing it at once would have no effect. The zero
    // timer puts the close off until the event loop runs again, with the menu open.
    connect(menu->menu(), &QMenu::aboutToShow, [&menuShown, menu] {
      menuShown = menu->text().remove(u'&') + QStringLiteral(" menu");
      QTimer::singleShot(0, menu->menu(), &QMenu::close);
    });
  }
  QTest::keySequence(&w, key);
  QString got;
  // The window and the fake are new for each row, so whatever is found here was done by this one
  // key. Ctrl+O counts even though its picker is answered "cancelled", since the filters are
  // recorded all the same.
  if (!w.isVisible()) {
    got = "closed";
  } else if (!dialogs.filtersAsked.isEmpty()) {
    got = "files asked";
  } else if (!modal.isEmpty()) {
    got = modal;
  } else {
    // Gives the timer above time to close the menu before the window is destroyed.
    QTest::qWait(50);
    got = menuShown;
  }
  QCOMPARE(got, done);
}

void MainWindowTest::ConvertDialog() {
  FakeDialogs dialogs;
  Program program;
  program.Action("ActConvert")->trigger();  // cancelled
  QCOMPARE(dialogs.filtersAsked.size(), 1);
  QCOMPARE(dialogs.filtersAsked.front(),
           QStringList({"All File Type (*.tga *.png *.jpg *.jpeg *.bmp)", "TGA File (*.tga)",
                        "PNG File (*.png)", "JPEG File (*.jpeg)", "BMP File (*.bmp)"}));
  QVERIFY(program.converted.isEmpty());

  // Out of alphabetical order, so that a sorted list would be noticed: the files must be converted
  // as the picker returned them.
  dialogs.openFilesAnswers.push_back({Map("b.tga"), Map("a.tga")});
  program.Action("ActConvert")->trigger();
  QCOMPARE(program.converted, QStringList({Map("b.tga"), Map("a.tga")}));
  QVERIFY(QFile::exists(Product("a")));
  QVERIFY(QFile::exists(Product("b")));

  // The one queued answer is used up, so the picker is cancelled again. The count of two below
  // shows that the files still in the list are not converted a second time.
  program.Action("ActConvert")->trigger();  // cancelled again: the list stays
  QCOMPARE(program.mainFrm.TgaFiles, QStringList({Map("b.tga"), Map("a.tga")}));
  QCOMPARE(program.converted.size(), 2);
  QVERIFY(dialogs.errors.isEmpty());
}

void MainWindowTest::DropsConvertInOrderAndReplaceTheList() {
  FakeDialogs dialogs;
  Program program;
  program.mainFrm.show();
  const QStringList first = {Map("c.tga"), Map("a.tga"), Map("b.tga")};
  QVERIFY(test::DropFiles(program.Panel(), first));
  QCOMPARE(program.converted, first);
  for (const char* name : {"a", "b", "c"}) QVERIFY(QFile::exists(Product(name)));

  program.converted.clear();
  // The folder stands between two maps, so a batch that stopped at it would miss d.tga. The list
  // keeps all three paths, but only two conversions follow, with no message about the third.
  const QStringList second = {Map("e.tga"), home_.Path("maps"), Map("d.tga")};
  QVERIFY(test::DropFiles(program.Panel(), second));
  // The folder is no file and is skipped; nothing of the first drop comes back.
  QCOMPARE(program.mainFrm.TgaFiles, second);
  QCOMPARE(program.converted, QStringList({Map("e.tga"), Map("d.tga")}));
  QVERIFY(dialogs.errors.isEmpty());
  QVERIFY(dialogs.warnings.isEmpty());
}

void MainWindowTest::SameFileTwiceWarnsOfTheNewName() {
  FakeDialogs dialogs;
  Program program;
  // The first conversion takes a_Protected.tga; the second finds that name in use and goes to
  // a_Protected_001.tga. init() has removed older products, so the number is known, and only the
  // second conversion warns.
  QVERIFY(test::DropFiles(program.Panel(), {Map("a.tga"), Map("a.tga")}));
  QCOMPARE(program.converted.size(), 2);
  const QString renamed = home_.Path("maps/a_Protected_001.tga");
  QCOMPARE(dialogs.warnings, QStringList({"FileName is Renamed to \"" + renamed + "\"."}));
  QVERIFY(QFile::exists(renamed));
}

void MainWindowTest::SetupSavesWhicheverButton_data() {
  QTest::addColumn<bool>("ok");
  QTest::newRow("OK") << true;
  QTest::newRow("Cancel") << false;
}

void MainWindowTest::SetupSavesWhicheverButton() {
  QFETCH(bool, ok);
  FakeDialogs dialogs;
  Program program;
  // Removed after the window has loaded it, so that its return shows the dialog's closing wrote
  // it, with Cancel as with OK.
  QFile::remove(home_.SettingsFile());
  dialogs.onModal = [&](QDialog* d) {
    auto* size = d->findChild<QComboBox*>(QStringLiteral("ComboBox1"));
    size->setCurrentIndex(2);
    // Setting the index from code does not emit activated(), which Qt keeps for a user's choice,
    // so the test emits it itself.
    emit size->activated(2);
    return int(ok ? QDialog::Accepted : QDialog::Rejected);
  };
  program.Action("ActSetup")->trigger();
  QCOMPARE(dialogs.modalCount, 1);
  QVERIFY(QFile::exists(home_.SettingsFile()));
  // Cleared before loading, so the value checked comes from the file. The chosen 2 is stored after
  // OK; after Cancel the file is written too, but with the 1 that stood before.
  test::ResetAll();
  LoadSettings(test::Prefs());
  QCOMPARE(test::StoredOption("size"), ok ? 2 : 1);
}

void MainWindowTest::CancelKeepsTheMaskOfAStampGoneBad() {
  const QString stamp = test::WriteTga(home_.Path("maps/stamp.tga"), test::SculptImage(32));
  test::Prefs().AlphaImage = stamp.toStdString();
  SaveSettings(test::Prefs());
  FakeDialogs dialogs;
  Program program;
  QVERIFY(dialogs.errors.isEmpty());
  // A copy, to compare after the dialog has closed. It must not be empty, or two empty masks would
  // pass as a mask that was kept.
  const ProtectionMask before = program.mainFrm.Mask();
  QVERIFY(!before.Empty());
  QFile::remove(home_.SettingsFile());
  dialogs.onModal = [&](QDialog*) {
    // The stamp goes bad while the dialog is open: Cancel reads nothing.
    QFile file(stamp);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write("broken");
    return int(QDialog::Rejected);
  };
  program.Action("ActSetup")->trigger();
  QVERIFY(dialogs.errors.isEmpty());
  QVERIFY(QFile::exists(home_.SettingsFile()));
  QCOMPARE(QString::fromStdString(program.mainFrm.CurrentSettings().AlphaImage), stamp);
  QVERIFY(program.mainFrm.Mask().grey == before.grey);
  // The next batch reads the stamp again, and says it cannot.
  QVERIFY(test::DropFiles(program.Panel(), {Map("a.tga")}));
  QCOMPARE(dialogs.errors.size(), 1);
  QVERIFY2(dialogs.errors[0].contains(stamp), qPrintable(dialogs.errors[0]));
  QVERIFY(program.converted.isEmpty());
}

void MainWindowTest::ExitWritesTheSettings() {
  FakeDialogs dialogs;
  {
    // The inner block ends the window's life before the settings are read back, so the checks
    // after it rest on the file alone.
    Program program;
    program.mainFrm.show();
    program.mainFrm.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&program.mainFrm));
    Settings changed = program.mainFrm.CurrentSettings();
    // init() stored the default size 1, so a 0 read back can only come from the save at exit. Size
    // 0 does not go with method 1: the size is kept and the method comes back as 0.
    test::StoreOption("size", 0, changed);
    test::StoreOption("method", 1, changed);  // out of rule: the save clamps it
    program.mainFrm.UseSettings(changed);
    QTest::keyClick(&program.mainFrm, Qt::Key_X, Qt::ControlModifier);
    QVERIFY(!program.mainFrm.isVisible());
  }
  test::ResetAll();
  LoadSettings(test::Prefs());
  QCOMPARE(test::StoredOption("size"), 0);
  QCOMPARE(test::StoredOption("method"), 0);
  QVERIFY(dialogs.errors.isEmpty());
}

void MainWindowTest::CommandLine_data() {
  QTest::addColumn<bool>("ok");
  QTest::newRow("setup dialog OK") << true;
  QTest::newRow("setup dialog cancelled") << false;
}

void MainWindowTest::CommandLine() {
  QFETCH(bool, ok);
  // Saved before the window is made, because the window loads its settings then; init() had stored
  // false.
  test::Prefs().isDispSetupDlg = true;
  SaveSettings(test::Prefs());
  FakeDialogs dialogs;
  dialogs.onModal = [ok](QDialog*) { return int(ok ? QDialog::Accepted : QDialog::Rejected); };
  Program program;
  program.mainFrm.SetCommandLine({Map("d.tga"), Map("c.tga")});
  program.mainFrm.show();
  // The window closes by itself after the run, whichever button ended the dialog. The macro keeps
  // events running while it waits, which the run needs to start at all.
  QTRY_VERIFY(!program.mainFrm.isVisible());
  QCOMPARE(dialogs.modalCount, 1);
  QCOMPARE(program.converted, ok ? QStringList({Map("d.tga"), Map("c.tga")}) : QStringList());
  QCOMPARE(QFile::exists(Product("d")), ok);
  QVERIFY(dialogs.errors.isEmpty());
}

void MainWindowTest::CommandLineArguments_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<QString>("parsed");  // "help", "version", "open", "files: ..." or the error
  QTest::newRow("files") << QStringList({"a.tga", "b.png"}) << "files: a.tga b.png";
  QTest::newRow("--open") << QStringList({"--open", "a.tga"}) << "open files: a.tga";
  QTest::newRow("options anywhere before --")
      << QStringList({"a.tga", "--open", "b.png"}) << "open files: a.tga b.png";
  // Only the first "--" is dropped; what follows is taken as files, even a known option such as
  // "--open".
  QTest::newRow("-- ends them") << QStringList({"--", "--open", "-x.tga"})
                                << "files: --open -x.tga";
  QTest::newRow("- is a file") << QStringList({"-"}) << "files: -";
  // Asking for help does not stop the parsing: the file after it is still collected.
  QTest::newRow("--help") << QStringList({"--help", "a.tga"}) << "help files: a.tga";
  QTest::newRow("--version") << QStringList({"--version"}) << "version files:";
  QTest::newRow("unknown") << QStringList({"a.tga", "--bogus"}) << "unrecognized option '--bogus'";
  QTest::newRow("a Qt option") << QStringList({"-platform", "offscreen"})
                               << "unrecognized option '-platform'";
}

// Every argument is the program's own; an option it does not know is a
// usage error.
void MainWindowTest::CommandLineArguments() {
  QFETCH(QStringList, args);
  QFETCH(QString, parsed);
  std::vector<std::string> given;
  for (const QString& arg : args) given.push_back(arg.toStdString());
  const DesktopCommandLine line = ParseDesktopCommandLine(given);
  // An error stands alone as the result, so the row with a.tga before "--bogus" expects the
  // message only. Otherwise the words come in a fixed order, whatever the order of the arguments:
  // a.tga --open b.png gives "open files: a.tga b.png".
  QString got = QString::fromStdString(line.error);
  if (got.isEmpty()) {
    QStringList words;
    if (line.help) words.append("help");
    if (line.version) words.append("version");
    if (line.open) words.append("open");
    words.append("files:");
    for (const std::string& file : line.files) words.append(QString::fromStdString(file));
    got = words.join(u' ');
  }
  QCOMPARE(got, parsed);
}

void MainWindowTest::UnreadableStampAtStart() {
  const QString bad = home_.Path("maps/bad.png");
  QFile file(bad);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("no picture here");
  // Closed so that the bytes are on disk before the window tries to read them.
  file.close();
  test::Prefs().AlphaImage = bad.toStdString();
  SaveSettings(test::Prefs());
  // Prefs() forgets the bad stamp, so the window can only learn of it from the settings file.
  test::ResetAll();

  // Must exist before the window, which reports the stamp while it is being made.
  FakeDialogs dialogs;
  Program program;
  QCOMPARE(dialogs.errors.size(), 1);
  QVERIFY(dialogs.errors.front().endsWith(u'.'));
  // The command line is not taken in this run; the window stays and waits.
  program.mainFrm.SetCommandLine({Map("a.tga")});
  program.mainFrm.show();
  // Time for a wrongly accepted command line to act. With the setup dialog turned off it would
  // convert a.tga and close the window, and the three checks below would catch that.
  QTest::qWait(20);
  QVERIFY(program.mainFrm.isVisible());
  QVERIFY(program.converted.isEmpty());
  QVERIFY(!QFile::exists(Product("a")));
}

void MainWindowTest::AboutBox() {
  FakeDialogs dialogs;
  Program program;
  QString caption;
  QString product;
  dialogs.onModal = [&](QDialog* d) {
    caption = d->windowTitle();
    product = d->findChild<QLabel*>(QStringLiteral("ProductName"))->text();
    // The click goes through OpenUrl of the fake, which records the address, so no browser starts.
    QTest::mouseClick(d->findChild<QLabel*>(QStringLiteral("L1")), Qt::LeftButton);
    return int(QDialog::Accepted);
  };
  program.Action("ActAbout")->trigger();
  QCOMPARE(caption, QString("Version infomation"));
  QCOMPARE(product, QString("ZOREL Ver.1.1.5.135"));
  QCOMPARE(program.aboutBox.size(), QSize(300, 184));
  QCOMPARE(dialogs.urlsOpened, QList<QUrl>({QUrl(ui::TAboutBox::MakerPage())}));
}

void MainWindowTest::FormsMadeAtFirstNeed_data() {
  // Either an action's object name to trigger or the words "command line"; "shown" is the object
  // name of the one dialog expected.
  QTest::addColumn<QString>("need");
  QTest::addColumn<QString>("shown");
  QTest::newRow("Setup...") << "ActSetup"
                            << "SetupDlg";
  QTest::newRow("About...") << "ActAbout"
                            << "AboutBox";
  QTest::newRow("command line") << "command line"
                                << "SetupDlg";
}

void MainWindowTest::FormsMadeAtFirstNeed() {
  QFETCH(QString, need);
  QFETCH(QString, shown);
  // Needed for the command line row, where this setting is what brings the setup dialog up.
  test::Prefs().isDispSetupDlg = true;
  SaveSettings(test::Prefs());
  FakeDialogs dialogs;
  QStringList modals;
  dialogs.onModal = [&](QDialog* d) {
    modals.append(d->objectName());
    return int(QDialog::Accepted);
  };
  LateFormsProgram program;
  // Making the main window alone must make neither dialog.
  QCOMPARE(program.made, 0);
  if (need == "command line") {
    program.mainFrm.SetCommandLine({Map("a.tga")});
    program.mainFrm.show();
    QTRY_VERIFY(!program.mainFrm.isVisible());
    QCOMPARE(program.converted, QStringList({Map("a.tga")}));
  } else {
    program.mainFrm.findChild<QAction*>(need)->trigger();
  }
  QCOMPARE(program.made, 1);
  QCOMPARE(modals, QStringList({shown}));
  // The forms exist by now, so asking outright must not run the maker again.
  program.mainFrm.MakeForms();  // made once only
  QCOMPARE(program.made, 1);
  QVERIFY(dialogs.errors.isEmpty());
}

void MainWindowTest::AfterFirstFrameRunsOnce() {
  QWidget window;
  window.resize(100, 80);
  int runs = 0;
  ui::AfterFirstFrame(&window, [&] { ++runs; });
  // Runs the event loop while the window is still hidden, so a callback tied to a mere timer would
  // show up here.
  QTest::qWait(20);
  QCOMPARE(runs, 0);  // nothing painted yet
  window.show();
  QTRY_COMPARE(runs, 1);
  // Forces a second paint at once; the wait after it lets a callback that was put off be counted
  // too.
  window.repaint();
  QTest::qWait(20);
  QCOMPARE(runs, 1);
}

void MainWindowTest::AfterFirstFrameWithoutPaint() {
  QWidget window;
  window.resize(100, 80);
  // With updates off no paint event comes, so the callback must be reached some other way once the
  // window is shown, and still only once.
  window.setUpdatesEnabled(false);  // shown, never painted
  int runs = 0;
  ui::AfterFirstFrame(&window, [&] { ++runs; });
  window.show();
  QTRY_COMPARE(runs, 1);
  QTest::qWait(20);
  QCOMPARE(runs, 1);
}

// The macro sets the 96 dpi attribute and the test fonts before the test object and its windows
// exist. The moc file follows because the Q_OBJECT class is defined in this .cpp, and its
// meta-object code must be compiled with it.
ZOREL_GUI_TEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
