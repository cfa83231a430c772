// The setup dialog through its controls: what each choice does to the
// settings and the mask, what OK keeps and Cancel puts back, and the preview.

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

#include "engine/product/mask.h"
#include "engine/vertex_marks.h"
#include "files/stamp_file.h"
#include "gui_test_support.h"
#include "settings/settings.h"
#include "settings/settings_plan.h"
#include "ui/setup_dialog.h"
#include "ui/tool_tips.h"
#include "ui/ui_font.h"

using namespace zorel;
using zorel::test::FakeDialogs;

namespace {

// A tooltip's text with its line breaks taken out again.
QString Unwrapped(QString tip) {
  // A tip wrapped at its blanks reads as one line again, so "picture:\nthe" becomes "picture: the"
  // and can be compared whatever width the font gave it.
  return tip.replace(u'\n', u' ');
}

// The options a table row sets before the dialog opens and expects after it closes. The initial
// values are the defaults the rows start from. `tgaSize` and `protectMethod` are positions in the
// two lists: 0, 1, 2 for the original size, 64 and 128, and 0, 1 for Alpha blend and Mesh
// transparent. `saveType` is 0 for the same folder, 1 for the desktop and 2 for a selected folder.
struct Values {
  int saveType = 0;
  QString saveFolder;
  QString alphaImage;
  int tgaSize = 1;
  int protectMethod = 0;
  bool dispSetupDlg = true;
  bool keepLod = false;
};

// Writes into the shared test::Prefs() and builds no mask, so a test calls MaskOf() after it, and
// after any further StoreOption(), to start with a mask that fits the settings. `Apply({})` stores
// the defaults.
void Apply(const Values& v) {
  test::Prefs().SaveType = v.saveType;
  test::Prefs().SaveFolder = v.saveFolder.toStdString();
  test::Prefs().AlphaImage = v.alphaImage.toStdString();
  test::StoreOption("size", v.tgaSize);
  test::StoreOption("method", v.protectMethod);
  test::Prefs().isDispSetupDlg = v.dispSetupDlg;
  test::StoreOption("keepLod", v.keepLod);
}

// The search goes down through the group boxes, so the dialog can be asked for a control that sits
// inside one. A wrong name ends the whole run through qFatal, which is why callers use the result
// without a null check.
template <typename T>
T* Child(QWidget* dialog, const char* name) {
  T* child = dialog->findChild<T*>(QString::fromLatin1(name));
  if (child == nullptr) qFatal("no control %s", name);
  return child;
}

// What a user's pick in a drop-down list does: select, then announce it.
void Choose(QWidget* dialog, const char* combo, int index) {
  // setCurrentIndex() alone does not emit activated(), which Qt keeps for a choice made by the
  // user. The index is set first so that a slot reading the box already finds the new entry.
  auto* box = Child<QComboBox>(dialog, combo);
  QVERIFY(box->isEnabled());
  box->setCurrentIndex(index);
  emit box->activated(index);
}

// QAbstractButton is the common base of push buttons, radio buttons and check boxes, so one helper
// serves them all. A second click on a check box takes the first one back.
void Click(QWidget* dialog, const char* button) {
  QTest::mouseClick(Child<QAbstractButton>(dialog, button), Qt::LeftButton);
}

// What the main window does with the dialog: opens it on its settings and
// mask, here test::Prefs() and `mask`, and takes the choice on OK.
bool RunDialog(ui::TSetupDlg& dialog, ProtectionMask& mask) {
  // An empty result means Cancel, and then neither the settings nor the mask is written here. On
  // OK both are replaced together, so they cannot come from different choices.
  std::optional<ui::TSetupDlg::Choice> choice = dialog.Execute(test::Prefs(), mask);
  if (!choice) return false;
  test::Prefs() = std::move(choice->settings);
  mask = std::move(choice->mask);
  return true;
}

// Only the half in use is compared: the picture for a colour mask, the grey values for the other
// kind. A difference in the unused half does not count.
bool SameMask(const ProtectionMask& a, const ProtectionMask& b) {
  if (a.colour != b.colour) return false;
  return a.colour ? a.picture.SamePixels(b.picture) : a.grey == b.grey;
}

// The conversion gives one known format without alpha, so a pixel read from it can be compared
// directly with a qRgb() value, whatever format the pixmap has on this platform.
QImage Preview(QWidget* dialog) {
  return Child<QLabel>(dialog, "Image1")->pixmap().toImage().convertToFormat(QImage::Format_RGB888);
}

// One run of the dialog. `ok` chooses the button that closes it and is also the result RunDialog()
// must give; `errors` is the number of error boxes expected. An empty `act` opens the dialog and
// closes it untouched.
struct Row {
  const char* name;
  Values before;
  // Acts on the open dialog; the test fixture answers its pickers.
  std::function<void(QDialog*, FakeDialogs&)> act;
  bool ok;
  Values after;
  int errors = 0;
};

}  // namespace

// The stamps and the folder are made once in initTestCase() and shared by the tests. The settings
// are shared through test::Prefs(), so each test stores its own start values, opens the dialog
// through RunDialog() where it needs an answer, and acts on the controls from the `onModal`
// callback while Execute() is still running.
class SetupDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  // Qt Test calls this before each test function and again before each data row, so the reset is
  // repeated for every row of the table.
  void init() { test::ResetAll(); }
  void Table_data();
  void Table();
  void LayoutAndAnchors();
  void ListEntriesFit();
  void CaptionsStayInTheirPlaces();
  void BroadFacesShrinkToFit();
  void TallFacesShrinkToFitThePanel();
  void DesignedFaceAtItsDesignedSize();
  void FolderPickerCanMakeANewFolder();
  void StampInUseAndItsErrors();
  void SizeAndMethodInterplay();
  void MethodCautionAtTheChoice();
  void PreviewMarks();
  void DrawVertexMarks_data();
  void DrawVertexMarks();

 private:
  std::vector<Row> Rows() const;

  test::TestHome home_;
  QString stamp_;     // a readable 100 x 50 picture
  QString badStamp_;  // exists, cannot be read
  QString folder_;
};

// If a check fails here, Qt Test runs none of the test functions, so they can rely on the stamps
// and the folder being on disk.
void SetupDialogTest::initTestCase() {
  QImage picture(100, 50, QImage::Format_RGB888);
  picture.fill(QColor(200, 40, 90));
  // Upper case: the extension rule compares without case.
  stamp_ = test::WriteTga(home_.Path("stamp.TGA"), picture);
  QVERIFY(!stamp_.isEmpty());
  badStamp_ = home_.Path("broken.png");
  QFile bad(badStamp_);
  QVERIFY(bad.open(QIODevice::WriteOnly));
  bad.write("this is no PNG at all");
  bad.close();
  folder_ = home_.Path("out");
  QVERIFY(QDir().mkpath(folder_));
}

// Called by Table_data() for the names and again by Table() for the row itself. Both calls must
// give the same order, since only the index passes between them. The paths come from the members,
// so initTestCase() has to run first.
std::vector<Row> SetupDialogTest::Rows() const {
  const Values start;  // the defaults: same folder, 64 x 64, Alpha blend, dialog on
  // Takes the values by copy, so `start` stays at the defaults and each row states only what
  // differs from them.
  auto with = [](Values v, auto change) {
    change(v);
    return v;
  };
  // Local copies for the lambdas to capture by value; the rows then hold no pointer to the test
  // object.
  const QString stamp = stamp_;
  const QString folder = folder_;
  const QString bad = badStamp_;
  return {
      {"OK without a change", start, {}, true, start},
      {"128 and Mesh transparent, OK", start,
       [](QDialog* d, FakeDialogs&) {
         Choose(d, "ComboBox1", 2);
         Choose(d, "ComboBox2", 1);
       },
       true, with(start, [](Values& v) { v.tgaSize = 2, v.protectMethod = 1; })},
      {"128 and Mesh transparent, Cancel", start,
       [](QDialog* d, FakeDialogs&) {
         Choose(d, "ComboBox1", 2);
         Choose(d, "ComboBox2", 1);
       },
       false, start},
      {"Original size takes the method back to Alpha blend",
       with(start, [](Values& v) { v.tgaSize = 2, v.protectMethod = 1; }),
       [](QDialog* d, FakeDialogs&) {
         // The row starts with method 1 and expects 0 in the stored settings too, so resetting the
         // list on the screen alone would not pass.
         Choose(d, "ComboBox1", 0);
         QVERIFY(!Child<QComboBox>(d, "ComboBox2")->isEnabled());
         QCOMPARE(Child<QComboBox>(d, "ComboBox2")->currentIndex(), 0);
       },
       true, with(start, [](Values& v) { v.tgaSize = 0; })},
      {"opened at Original size, 64x64 enables the method",
       with(start, [](Values& v) { v.tgaSize = 0; }),
       [](QDialog* d, FakeDialogs&) {
         // Checked before any choice is made: the list must already be disabled by opening the
         // dialog on these settings, not only by picking the entry.
         QCOMPARE(Child<QComboBox>(d, "ComboBox1")->currentText(), QString("TGA:Original size"));
         QVERIFY(!Child<QComboBox>(d, "ComboBox2")->isEnabled());
         Choose(d, "ComboBox1", 1);
         QVERIFY(Child<QComboBox>(d, "ComboBox2")->isEnabled());
       },
       true, start},
      {"Desktop", start,
       [](QDialog* d, FakeDialogs&) {
         // The folder button belongs to "Selected folder" alone, so it is disabled at the start
         // and stays so when the desktop is picked.
         QVERIFY(!Child<QPushButton>(d, "BitBtn1")->isEnabled());
         Click(d, "RadioButton1");
         QVERIFY(!Child<QPushButton>(d, "BitBtn1")->isEnabled());
       },
       true, with(start, [](Values& v) { v.saveType = 1; })},
      {"Selected folder, Browse picks one", start,
       [folder](QDialog* d, FakeDialogs& f) {
         // The radio button has to come first, because the folder button ignores clicks until it
         // is enabled.
         Click(d, "RadioButton2");
         QVERIFY(Child<QPushButton>(d, "BitBtn1")->isEnabled());
         f.pickFolderAnswers.push_back(folder);
         Click(d, "BitBtn1");
         QCOMPARE(f.folderPrompts, QStringList({"Select Folder"}));
         // The picker's answer has no separator at its end; the dialog adds one, and the path is
         // stored in that form.
         QCOMPARE(Child<QLineEdit>(d, "Edit1")->text(), folder + "/");
         // The field only shows the folder. It stays disabled even with "Selected folder" on, so
         // the path can change only through the picker.
         QVERIFY(!Child<QLineEdit>(d, "Edit1")->isEnabled());
       },
       true, with(start, [folder](Values& v) { v.saveType = 2, v.saveFolder = folder + "/"; })},
      {"Browse opens at the folder, Cancel keeps it",
       with(start, [folder](Values& v) { v.saveType = 2, v.saveFolder = folder + "/"; }),
       [folder](QDialog* d, FakeDialogs& f) {
         // No answer is queued for the picker, which stands for the user cancelling it. The stored
         // folder must survive that.
         Click(d, "BitBtn1");
         QCOMPARE(f.folderStarts, QStringList({folder + "/"}));
       },
       true, with(start, [folder](Values& v) { v.saveType = 2, v.saveFolder = folder + "/"; })},
      {"Browse with a vanished folder empties it",
       with(start, [folder](Values& v) { v.saveType = 2, v.saveFolder = folder + "/gone/"; }),
       [](QDialog* d, FakeDialogs& f) {
         // The stored folder does not exist, so the picker gets an empty start. The expected
         // `saveFolder` is empty as well, although the picker itself was cancelled.
         Click(d, "BitBtn1");
         QCOMPARE(f.folderStarts, QStringList({""}));
       },
       true, with(start, [](Values& v) { v.saveType = 2; })},
      {"the root gets its separator too", with(start, [](Values& v) { v.saveType = 2; }),
       [](QDialog* d, FakeDialogs& f) {
         // The separator is added without a look at the end of the path: "/" becomes "//", which
         // still names the root.
         f.pickFolderAnswers.push_back("/");
         Click(d, "BitBtn1");
       },
       true, with(start, [](Values& v) { v.saveType = 2, v.saveFolder = "//"; })},
      {"Browse... picks the stamp", start,
       [stamp](QDialog* d, FakeDialogs& f) {
         f.openFileAnswers.push_back(stamp);
         Click(d, "BitBtn4");
         QCOMPARE(f.filtersAsked.back(),
                  QStringList({"All File  (*.tga *.png *.jpg *.jpeg *.bmp)", "TGA (*.tga)",
                               "PNG (*.png)", "JPEG (*.jpg *.jpeg)", "BMP (*.bmp)"}));
       },
       true, with(start, [stamp](Values& v) { v.alphaImage = stamp; })},
      {"Browse... cancelled", start, [](QDialog* d, FakeDialogs&) { Click(d, "BitBtn4"); }, true,
       start},
      {"dropped stamp: the first of two", start,
       [stamp, folder](QDialog* d, FakeDialogs&) {
         // x.bmp is never written to disk, so taking the second file instead of the first would
         // show in `AlphaImage` or in the number of error boxes.
         QVERIFY(test::DropFiles(Child<QGroupBox>(d, "GroupBox2"), {stamp, folder + "/x.bmp"}));
       },
       true, with(start, [stamp](Values& v) { v.alphaImage = stamp; })},
      {"dropped .gif is ignored", start,
       [folder](QDialog* d, FakeDialogs&) {
         // There is no such file either, so the row rests on the name alone: the stamp must stay
         // empty and no error box may come.
         QVERIFY(test::DropFiles(Child<QGroupBox>(d, "GroupBox2"), {folder + "/stamp.gif"}));
       },
       true, start},
      {"drop on the preview reaches the group", start,
       [stamp](QDialog* d, FakeDialogs&) {
         // The label lies inside GroupBox2. A drop it does not take itself goes on to its parent,
         // so the result has to be the same as for a drop on the group.
         QVERIFY(test::DropFiles(Child<QLabel>(d, "Image1"), {stamp}));
       },
       true, with(start, [stamp](Values& v) { v.alphaImage = stamp; })},
      // An unreadable stamp is not taken (stored, it would fail every later
      // conversion): the one before stays.
      {"unreadable stamp: error box, the stamp before stays", start,
       [bad](QDialog* d, FakeDialogs&) {
         QVERIFY(test::DropFiles(Child<QGroupBox>(d, "GroupBox2"), {bad}));
       },
       true, start, 1},
      {"check box cleared, OK", start, [](QDialog* d, FakeDialogs&) { Click(d, "CheckBox2"); },
       true, with(start, [](Values& v) { v.dispSetupDlg = false; })},
      {"check box cleared, Cancel", start, [](QDialog* d, FakeDialogs&) { Click(d, "CheckBox2"); },
       false, start},
      {"keep the shape for every reader, OK", start,
       [](QDialog* d, FakeDialogs&) { Click(d, "CheckBox3"); }, true,
       with(start, [](Values& v) { v.keepLod = true; })},
      {"keep the shape cleared, Cancel puts it back",
       with(start, [](Values& v) { v.keepLod = true; }),
       [](QDialog* d, FakeDialogs&) {
         QVERIFY(Child<QCheckBox>(d, "CheckBox3")->isChecked());
         Click(d, "CheckBox3");
         // Chosen() is read while the dialog is still open. It shows that the click did reach the
         // choice, so that the Cancel after it has something to put back.
         QVERIFY(test::StoredOption("keepLod", static_cast<ui::TSetupDlg*>(d)->Chosen()) == 0);
       },
       false, with(start, [](Values& v) { v.keepLod = true; })},
      {"the original size has no shape to keep", with(start, [](Values& v) { v.keepLod = true; }),
       [](QDialog* d, FakeDialogs&) {
         // Disabling the box must not clear it: `keepLod` is still expected to be true after going
         // to the original size and on to 128.
         Choose(d, "ComboBox1", 0);
         QVERIFY(!Child<QCheckBox>(d, "CheckBox3")->isEnabled());
         Choose(d, "ComboBox1", 2);
         QVERIFY(Child<QCheckBox>(d, "CheckBox3")->isEnabled());
       },
       true, with(start, [](Values& v) { v.keepLod = true, v.tgaSize = 2; })},
      {"everything changed, Cancel puts five back",
       with(start, [](Values& v) { v.dispSetupDlg = false; }),
       [stamp, folder](QDialog* d, FakeDialogs& f) {
         Click(d, "RadioButton2");
         f.pickFolderAnswers.push_back(folder);
         Click(d, "BitBtn1");
         f.openFileAnswers.push_back(stamp);
         Click(d, "BitBtn4");
         Choose(d, "ComboBox1", 2);
         Choose(d, "ComboBox2", 1);
         // The box starts cleared in this row, so the click ticks it. Cancel has to bring back the
         // false it was opened with, not the default true.
         Click(d, "CheckBox2");
       },
       false, with(start, [](Values& v) { v.dispSetupDlg = false; })},
  };
}

// The data column holds only the row's index, since a Row with its std::function is no type that
// Qt Test knows. The row's name becomes the tag shown with a failure.
void SetupDialogTest::Table_data() {
  QTest::addColumn<int>("row");
  const std::vector<Row> rows = Rows();
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) QTest::newRow(rows[i].name) << i;
}

void SetupDialogTest::Table() {
  QFETCH(int, row);
  const Row r = Rows()[static_cast<std::size_t>(row)];
  // Declared before the dialog in each test that uses it, so it is destroyed after the dialog and
  // is there for as long as the dialog lives.
  FakeDialogs dialogs;
  ui::TSetupDlg dialog;
  Apply(r.before);
  ProtectionMask mask = MaskOf(test::Prefs());
  // Kept for the rows that expect an error box, where the mask must come out just as it went in.
  const ProtectionMask maskBefore = mask;

  bool acted = false;
  // Runs inside Execute(), in place of the user. The row acts first, then BitBtn2 (OK) or BitBtn3
  // (Cancel) closes the dialog, and result() hands back what that button set.
  dialogs.onModal = [&](QDialog* d) {
    if (r.act) r.act(d, dialogs);
    acted = true;
    Click(d, r.ok ? "BitBtn2" : "BitBtn3");
    return d->result();
  };
  QCOMPARE(RunDialog(dialog, mask), r.ok);
  QVERIFY(acted);  // a failed check inside the dialog leaves `acted` false

  QCOMPARE(test::Prefs().SaveType, r.after.saveType);
  QCOMPARE(QString::fromStdString(test::Prefs().SaveFolder), r.after.saveFolder);
  QCOMPARE(QString::fromStdString(test::Prefs().AlphaImage), r.after.alphaImage);
  QCOMPARE(test::StoredOption("size"), r.after.tgaSize);
  QCOMPARE(test::StoredOption("method"), r.after.protectMethod);
  QCOMPARE(test::Prefs().isDispSetupDlg, r.after.dispSetupDlg);
  QCOMPARE(test::StoredOption("keepLod") != 0, r.after.keepLod);
  QVERIFY2(dialogs.errors.size() == r.errors, qPrintable(dialogs.errors.join(" | ")));
  if (r.errors == 0) {
    // This holds after Cancel as well as after OK: the caller's mask must be the one the settings
    // now in force would give if it were built afresh.
    QVERIFY(SameMask(mask, MakeMask(test::Prefs().options, test::Prefs().AlphaImage)));
  } else {
    QVERIFY(SameMask(mask, maskBefore));  // a failed rebuild leaves the mask alone
  }
}

// Checks each control at the designed size and again with the dialog 60 pixels wider and higher.
// With that, BitBtn1 moves from x 351 to 411 and GroupBox1 widens from 432 to 492.
void SetupDialogTest::LayoutAndAnchors() {
  ui::TSetupDlg dialog;
  // The dialog must be visible: Qt holds back the resize event of a hidden widget, and the
  // controls would not have moved when their geometry is read below.
  dialog.show();
  QCOMPARE(dialog.windowTitle(), QString("Setup"));
  QCOMPARE(dialog.size(), QSize(448, 359));
  // Positions count from the control's own parent, so those inside a group box are measured from
  // that box and not from the dialog.
  struct Placed {
    const char* name;
    QRect design;  // width or height 0: the control's own
    int grows;     // 0 stays, 1 moves right, 2 stretches
  };
  const Placed placed[] = {
      {"GroupBox2", {8, 8, 149, 185}, 2},   {"Image1", {8, 20, 128, 128}, 0},
      {"BitBtn4", {34, 154, 75, 25}, 0},    {"Label2", {175, 24, 0, 0}, 0},
      {"ComboBox1", {324, 21, 110, 21}, 1}, {"Label1", {175, 48, 0, 0}, 0},
      {"ComboBox2", {324, 45, 110, 21}, 1}, {"GroupBox1", {8, 199, 432, 125}, 2},
      {"RadioButton0", {12, 20, 0, 0}, 0},  {"RadioButton1", {12, 43, 0, 0}, 0},
      {"RadioButton2", {12, 67, 0, 0}, 0},  {"Edit1", {12, 90, 336, 21}, 2},
      {"BitBtn1", {351, 88, 75, 25}, 1},    {"CheckBox2", {16, 334, 0, 0}, 0},
      {"BitBtn3", {283, 330, 75, 25}, 0},   {"BitBtn2", {359, 330, 75, 25}, 0},
      {"CheckBox3", {175, 76, 0, 0}, 0},
  };
  constexpr int kGrow = 60;
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) dialog.resize(448 + kGrow, 359 + kGrow);
    for (const Placed& p : placed) {
      const QRect r = Child<QWidget>(&dialog, p.name)->geometry();
      const int grow = pass == 1 ? kGrow : 0;
      // Only x takes the growth. The dialog gets higher too, but no control may move down for it,
      // and the height check below allows no stretching either.
      QVERIFY2(r.topLeft() == p.design.topLeft() + QPoint(p.grows == 1 ? grow : 0, 0), p.name);
      if (p.design.width() > 0) {
        QVERIFY2(r.width() == p.design.width() + (p.grows == 2 ? grow : 0), p.name);
        QVERIFY2(r.height() == p.design.height(), p.name);
      }
    }
  }
  QVERIFY(Child<QPushButton>(&dialog, "BitBtn2")->isDefault());
  // The blank at the end is part of the caption, so a trimmed text fails here.
  QCOMPARE(Child<QRadioButton>(&dialog, "RadioButton0")->text(), QString("Same folder "));

  // The added check box names every reader and stays clear of its
  // neighbours at the designed size.
  auto* keepBox = Child<QCheckBox>(&dialog, "CheckBox3");
  QCOMPARE(keepBox->text(), QString("Keep the shape for every reader"));
  QVERIFY(Unwrapped(keepBox->toolTip())
              .contains("the viewer at every level of detail and OpenSim's physics"));
  // Its tooltip wraps at a readable width instead of running to the screen's edge.
  const QStringList tipLines = keepBox->toolTip().split(u'\n');
  QVERIFY(tipLines.size() > 1);
  const QFontMetrics tipMetrics(QToolTip::font());
  // Each line is measured in the tooltip's own font, against the width that ToolTipLineWidth()
  // gives for that same font.
  for (const QString& line : tipLines) {
    QVERIFY2(tipMetrics.horizontalAdvance(line) <= ui::ToolTipLineWidth(QToolTip::font()),
             qPrintable(line));
  }
  // The second pass left the dialog at 508 x 419, and the distances below are meant for the
  // designed size.
  dialog.resize(448, 359);
  const QRect keep = Child<QWidget>(&dialog, "CheckBox3")->geometry();
  QVERIFY(keep.top() > Child<QWidget>(&dialog, "ComboBox2")->geometry().bottom());
  QVERIFY(keep.bottom() < Child<QWidget>(&dialog, "GroupBox1")->geometry().top());
  // The right margin is 8 pixels, the same as GroupBox1 has: 8 + 432 ends at 440. QRect::right()
  // is the last column inside, so 439 is the highest value that passes.
  QVERIFY(keep.right() < 448 - 8);
}

// With whatever faces the machine has (a fresh one has DejaVu alone), every
// entry of both lists fits its 110-pixel list.
void SetupDialogTest::ListEntriesFit() {
  ui::TSetupDlg dialog;
  // The captions, in the order of the settings' values.
  const auto items = [&dialog](const char* name) {
    auto* box = Child<QComboBox>(&dialog, name);
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) texts.append(box->itemText(i));
    return texts;
  };
  QCOMPARE(items("ComboBox1"), QStringList({"TGA:Original size", "TGA:64x64", "TGA:128x128"}));
  QCOMPARE(items("ComboBox2"), QStringList({"Alpha blend", "Mesh transparent"}));
  for (const char* name : {"ComboBox1", "ComboBox2"}) {
    auto* box = Child<QComboBox>(&dialog, name);
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.subControls = QStyle::SC_All;
    // The style is asked for the part of the box that holds the text, without frame and arrow. The
    // full 110 pixels would pass entries that the arrow cuts off.
    const QRect field =
        box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField);
    for (int i = 0; i < box->count(); ++i) {
      const int text = QFontMetrics(box->font()).horizontalAdvance(box->itemText(i));
      // Two pixels of the field are not counted as room for text: in a field of 90 pixels an entry
      // may take 88.
      QVERIFY2(text <= field.width() - 2, qPrintable(QString("%1 (%2): %3 px of text in %4 px")
                                                         .arg(box->itemText(i), ui::UiFontFamily())
                                                         .arg(text)
                                                         .arg(field.width() - 2)));
    }
  }
}

// No caption runs into the control beside it or out of its group.
void SetupDialogTest::CaptionsStayInTheirPlaces() {
  ui::TSetupDlg dialog;
  dialog.show();
  // Each container is checked by itself, because geometry() counts from the parent and only
  // siblings can be compared directly.
  for (QWidget* parent : {static_cast<QWidget*>(&dialog), Child<QWidget>(&dialog, "GroupBox1"),
                          Child<QWidget>(&dialog, "GroupBox2")}) {
    QList<QWidget*> children;
    for (QObject* o : parent->children()) {
      // The size grip has no name and overlaps by design.
      auto* w = qobject_cast<QWidget*>(o);
      if (w != nullptr && !w->isWindow() && !w->objectName().isEmpty()) children.append(w);
    }
    for (QWidget* w : children) {
      // A caption placed at its own size needs its size hint; the others keep
      // their designed size.
      const bool ownSize = qobject_cast<QLabel*>(w) != nullptr && w->objectName() != "Image1";
      const bool captioned = ownSize || qobject_cast<QRadioButton*>(w) != nullptr ||
                             qobject_cast<QCheckBox*>(w) != nullptr;
      // A caption is measured by the size it asks for, not the size it was given. A label squeezed
      // by its layout would otherwise look as if it fitted while its text is cut.
      const QRect kept = captioned ? QRect(w->pos(), w->sizeHint()) : w->geometry();
      QVERIFY2(kept.right() < parent->width(),
               qPrintable(w->objectName() + " leaves " + parent->objectName()));
      if (qobject_cast<QPushButton*>(w) != nullptr) {
        const int text = w->fontMetrics().horizontalAdvance(qobject_cast<QPushButton*>(w)->text());
        // The button must leave 24 pixels beside its text, so one 75 pixels wide can hold at most
        // 51 pixels of it.
        QVERIFY2(text + 16 + 8 <= w->width(),
                 qPrintable(QString("%1: %2 px of text").arg(w->objectName()).arg(text)));
      }
      // Both orders of a pair are tried, since they differ: one control's wanted size is held
      // against the other's actual place.
      for (QWidget* other : children) {
        if (other == w) continue;
        QVERIFY2(!kept.intersects(other->geometry()),
                 qPrintable(w->objectName() + " runs into " + other->objectName()));
      }
    }
  }
}

// A machine with broad faces only gets a smaller size rather than cut text.
void SetupDialogTest::BroadFacesShrinkToFit() {
  // The first name is installed nowhere, so the choice has to pass over it and go on to the next.
  const ui::UiFontChoice choice = ui::ChooseUiFont({"No Such Face", "DejaVu Sans"});
  if (choice.family.isEmpty()) QSKIP("DejaVu Sans is not installed");
  QCOMPARE(choice.family, QString("DejaVu Sans"));
  QFont font(choice.family);
  font.setHintingPreference(QFont::PreferVerticalHinting);  // as the rule measures
  // `shrink` is taken off the nominal 11 pixels: a shrink of 2 means a face of 9 pixels.
  font.setPixelSize(11 - choice.shrink);
  QVERIFY(ui::ListOverflow(font) <= 0);
  QVERIFY(choice.shrink > 0);
  // One pixel more must overflow. This proves the shrink is the smallest that will do, not merely
  // one that fits.
  font.setPixelSize(11 - choice.shrink + 1);
  QVERIFY(ui::ListOverflow(font) > 0);
  // An empty family tells that none of the names is installed; the skip above relies on the same
  // answer.
  QVERIFY(ui::ChooseUiFont({"No Such Face"}).family.isEmpty());
}

// A face narrow enough for the lists but whose lines are too tall for the
// main window's panel at 11 pixels (URW's Nimbus Sans Narrow, which
// Ghostscript brings) is taken at the size whose lines fit.
void SetupDialogTest::TallFacesShrinkToFitThePanel() {
  const QString tall = QStringLiteral("Nimbus Sans Narrow");
  if (!QFontDatabase::hasFamily(tall)) QSKIP("fonts-urw-base35 is not installed");
  QFont font(tall);
  font.setHintingPreference(QFont::PreferVerticalHinting);
  font.setPixelSize(11);
  // Shows that the width is no trouble at 11 pixels, so the shrink found below can come only from
  // the height of the lines.
  QVERIFY(ui::ListOverflow(font) <= 0);
  const ui::UiFontChoice choice = ui::ChooseUiFont({tall});
  QCOMPARE(choice.family, tall);
  QVERIFY(choice.shrink > 0);
  QVERIFY(ui::UiFontFits(choice));
  // One step less must not fit, so the face is made no smaller than it has to be.
  QVERIFY(!ui::UiFontFits({tall, choice.shrink - 1}));
  // Nine lines and half a line in the panel's 136 pixels.
  font.setPixelSize(11 - choice.shrink);
  // The product is formed before the halving. A line of 14 pixels gives 266 / 2 = 133 and fits;
  // one of 15 gives 285 / 2 = 142 and does not.
  QVERIFY(ui::LabelLineHeight(font) * 19 / 2 <= 136);
}

// Tahoma (or Wine's copy of its metrics) fits the lists at 11 pixels, also
// where the font configuration asks for full hinting (a fresh machine's).
void SetupDialogTest::DesignedFaceAtItsDesignedSize() {
  (void)ui::UiFontFamily();  // loads Wine's Tahoma where it is
  if (!QFontDatabase::hasFamily("Tahoma")) QSKIP("neither Tahoma nor Wine's copy is here");
  // Goes through the program's own list of families, so Tahoma must win against every other
  // installed face in it and need no shrink.
  const ui::UiFontChoice choice = ui::ChooseUiFont(ui::UiFontFamilies());
  QCOMPARE(choice.family, QString("Tahoma"));
  QCOMPARE(choice.shrink, 0);
  QCOMPARE(ui::UiFont(11).pixelSize(), 11);
}

// "Select Folder" (Qt's own picker here) makes a new folder where it is, and
// renames and deletes nothing.
void SetupDialogTest::FolderPickerCanMakeANewFolder() {
  const QString start = home_.Path("picker");
  QVERIFY(QDir().mkpath(start + "/kept"));
  // Faults are collected instead of checked on the spot. A QVERIFY in the callback would return
  // before reject() and leave PickFolder() waiting in its modal loop.
  QStringList faults;
  // Set before PickFolder(), which does not return until the picker closes. The timer fires inside
  // the picker's own event loop, when it is the active modal widget.
  QTimer::singleShot(0, this, [&] {
    auto* picker = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (picker == nullptr) return faults.append("no picker");
    auto* button = picker->findChild<QToolButton*>(QStringLiteral("newFolderButton"));
    if (button == nullptr || !button->isVisible() || !button->isEnabled()) {
      faults.append("no new-folder button");
    } else {
      button->click();
    }
    for (const char* name : {"qt_rename_action", "qt_delete_action"}) {
      auto* action = picker->findChild<QAction*>(QString::fromLatin1(name));
      // An action that is absent is as good as a hidden one; only one that the user could see
      // counts as a fault.
      if (action != nullptr && action->isVisible()) faults.append(QString::fromLatin1(name));
    }
    // Hiding the menu entry is not enough, as the key could still delete the selected folder, so
    // the shortcut is looked for by itself.
    for (QShortcut* shortcut : picker->findChildren<QShortcut*>()) {
      if (shortcut->isEnabled() && shortcut->key() == QKeySequence(QKeySequence::Delete)) {
        faults.append("the Delete key deletes");
      }
    }
    picker->reject();
  });
  ui::QtDialogs real;
  // The picker was rejected, so the answer is empty. The folder made by the button stays all the
  // same, as the next checks show.
  QCOMPARE(real.PickFolder(nullptr, "Select Folder", start), QString());
  QVERIFY2(faults.isEmpty(), qPrintable(faults.join(", ")));
  QVERIFY(QFileInfo(start + "/New Folder").isDir());
  QVERIFY(QFileInfo(start + "/kept").isDir());
}

// The dialog tells which stamp file is in use, and an unreadable one is
// said to be the stamp.
void SetupDialogTest::StampInUseAndItsErrors() {
  FakeDialogs dialogs;
  ui::TSetupDlg dialog;
  Apply({});
  ProtectionMask mask = MaskOf(test::Prefs());
  QString builtIn, chosen, afterBad;
  // Answers are used in order: the first click on Browse gets the readable stamp, the second the
  // broken one.
  dialogs.openFileAnswers = {stamp_, badStamp_};
  dialogs.onModal = [&](QDialog* d) {
    builtIn = Unwrapped(Child<QLabel>(d, "Image1")->toolTip());
    Click(d, "BitBtn4");
    chosen = Unwrapped(Child<QPushButton>(d, "BitBtn4")->toolTip());
    Click(d, "BitBtn4");
    afterBad = Unwrapped(Child<QLabel>(d, "Image1")->toolTip());
    return int(QDialog::Accepted);
  };
  QVERIFY(RunDialog(dialog, mask));
  QCOMPARE(builtIn, QString("Stamp picture: the built-in one"));
  QCOMPARE(chosen, "Stamp picture: " + stamp_);
  // The two texts come from different controls, the preview and the button. Being equal, they show
  // that both name the same stamp and that the failed pick changed nothing.
  QCOMPARE(afterBad, chosen);
  QCOMPARE(dialogs.errors.size(), 1);
  // Only the beginning is fixed. The reason after the colon is left open.
  QVERIFY2(dialogs.errors[0].startsWith("Cannot read the stamp picture \"" + badStamp_ + "\": "),
           qPrintable(dialogs.errors[0]));

  // Stored directly, not picked in the dialog, so the missing file is met when the dialog opens.
  // The tooltip must then name both the file and what is used in its place.
  test::Prefs().AlphaImage = home_.Path("gone.png").toStdString();
  dialogs.onModal = [&](QDialog* d) {
    builtIn = Unwrapped(Child<QLabel>(d, "Image1")->toolTip());
    return int(QDialog::Rejected);
  };
  RunDialog(dialog, mask);
  QCOMPARE(builtIn,
           "Stamp picture: the built-in one (" + home_.Path("gone.png") + " does not exist)");
}

void SetupDialogTest::SizeAndMethodInterplay() {
  FakeDialogs dialogs;
  ui::TSetupDlg dialog;
  Apply({});
  ProtectionMask mask = MaskOf(test::Prefs());
  dialogs.onModal = [&](QDialog* d) {
    Choose(d, "ComboBox1", 2);
    Choose(d, "ComboBox2", 1);
    // QCOMPARE and QVERIFY return without a value when they fail, which a callback that returns an
    // int cannot do. They are therefore put in a void lambda that is called at once.
    [&] {
      // The dialog rebuilds its own mask with each choice, before OK. The caller's `mask` is
      // looked at only after Cancel, below.
      QCOMPARE(dialog.Mask().Width(), 128);
      QVERIFY(dialog.Mask().colour);
    }();
    Choose(d, "ComboBox1", 0);
    [&] {
      QCOMPARE(test::StoredOption("method", dialog.Chosen()), 0);
      QCOMPARE(test::StoredOption("size", dialog.Chosen()), 0);
      QCOMPARE(dialog.Mask().Width(), 64);
      QVERIFY(!dialog.Mask().colour);
      // The grey 64 x 64 mask enlarged, without marks: grey everywhere.
      const QImage preview = Preview(d);
      QCOMPARE(preview.size(), QSize(128, 128));
      // Equal red, green and blue in every pixel shows that no colour from the Mesh transparent
      // mask is left after going back to the original size.
      for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
          const QRgb p = preview.pixel(x, y);
          if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p)) QFAIL("colour in a grey preview");
        }
      }
    }();
    return int(QDialog::Rejected);
  };
  QVERIFY(!RunDialog(dialog, mask));
  // The defaults again: Cancel leaves the caller's size, method and mask as they were, although
  // the dialog's own copies went through two other states.
  QCOMPARE(test::StoredOption("size"), 1);
  QCOMPARE(test::StoredOption("method"), 0);
  QCOMPARE(mask.Width(), 64);
  QVERIFY(!mask.colour);
}

// Choosing "Mesh transparent" without keeping the shape says, at once and
// just under the keep option, what the far view and OpenSim will do.
void SetupDialogTest::MethodCautionAtTheChoice() {
  // The steps build on one another in one open dialog, so their order matters. Ticking the keep
  // option ends the caution, clearing it brings it back, and the original size ends it because it
  // sets the method back to Alpha blend.
  struct Step {
    const char* name;
    std::function<void(QDialog*)> act;
    bool cautioned;
  };
  const std::vector<Step> steps = {
      {"the defaults", [](QDialog*) {}, false},
      {"Mesh transparent", [](QDialog* d) { Choose(d, "ComboBox2", 1); }, true},
      {"keep the shape", [](QDialog* d) { Click(d, "CheckBox3"); }, false},
      {"keep it no more", [](QDialog* d) { Click(d, "CheckBox3"); }, true},
      {"128", [](QDialog* d) { Choose(d, "ComboBox1", 2); }, true},
      {"Alpha blend", [](QDialog* d) { Choose(d, "ComboBox2", 0); }, false},
      {"Mesh transparent again, then the original size",
       [](QDialog* d) {
         Choose(d, "ComboBox2", 1);
         Choose(d, "ComboBox1", 0);
       },
       false},
  };
  FakeDialogs dialogs;
  ui::TSetupDlg dialog;
  Apply({});
  ProtectionMask mask = MaskOf(test::Prefs());
  dialogs.onModal = [&](QDialog* d) {
    // isVisible() is true only if the parents are shown too. Without this the note would count as
    // hidden in every step.
    d->show();
    const auto* keep = Child<QCheckBox>(d, "CheckBox3");
    const auto* notes = Child<QLabel>(d, "Notes");
    for (const Step& step : steps) {
      step.act(d);
      [&] {
        const QString text = notes->isVisible() ? notes->text() : QString();
        // Comparing with `cautioned` tests both ways: the caution must be there when it is due and
        // gone when it is not. A hidden note counts as empty text.
        QVERIFY2(text.contains("\"Mesh transparent\" without \"Keep the shape for every "
                               "reader\": ") == step.cautioned,
                 qPrintable(QString(step.name) + ": " + text));
        if (!step.cautioned) return;
        QVERIFY2(text.contains("far away") && text.contains("OpenSim"), qPrintable(text));
        // Beside the option that mends it: just below its check box.
        const int gap = notes->geometry().top() - keep->geometry().bottom();
        QVERIFY2(gap >= 0 && gap < keep->height(), qPrintable(QString::number(gap)));
      }();
    }
    return int(QDialog::Rejected);
  };
  QVERIFY(!RunDialog(dialog, mask));
}

void SetupDialogTest::PreviewMarks() {
  FakeDialogs dialogs;
  ui::TSetupDlg dialog;
  Apply({});
  // The mask is made after both options are stored; made before them, it would be the one for the
  // defaults.
  test::StoreOption("size", 2);
  test::StoreOption("method", 1);
  ProtectionMask mask = MaskOf(test::Prefs());
  const ProtectionMask before = mask;
  QImage preview;
  dialogs.onModal = [&](QDialog* d) {
    // Taken as the dialog opens, with no choice made, so the marks must be drawn from the start.
    preview = Preview(d);
    return int(QDialog::Accepted);
  };
  QVERIFY(RunDialog(dialog, mask));
  QCOMPARE(preview.size(), QSize(128, 128));
  // At 128 x 128 the marks are 4 pixels apart, counted from the bottom-left,
  // plus the last column and the top row; everything else is the mask.
  QSet<int> xs{127}, ys{0};
  for (int i = 0; i < 32; ++i) {
    xs.insert(4 * i);
    ys.insert(127 - 4 * i);
  }
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      const QRgb p = preview.pixel(x, y);
      const Color m = before.picture.Pixel(x, y);
      const bool marked = xs.contains(x) && ys.contains(y);
      const QRgb expected = marked ? qRgb(127, 127, 127) : qRgb(RedOf(m), GreenOf(m), BlueOf(m));
      if (p != expected) QFAIL(qPrintable(QString("preview pixel %1,%2").arg(x).arg(y)));
    }
  }
  QVERIFY(SameMask(mask, before));  // the marks never reach the mask
}

// Along one side of 64 a step of 2 gives 32 marks, 0 to 62, and the edge adds one: 33. A step of 4
// on 128 gives the same 33.
void SetupDialogTest::DrawVertexMarks_data() {
  QTest::addColumn<int>("side");
  QTest::addColumn<int>("tgaSize");
  QTest::addColumn<int>("marks");
  QTest::newRow("64, step 2") << 64 << 1 << 33 * 33;
  QTest::newRow("64 at original size, step 2") << 64 << 0 << 33 * 33;
  QTest::newRow("128, step 4") << 128 << 2 << 33 * 33;
  // A mask that lost its rebuild: marks beyond it are skipped.
  QTest::newRow("64 marked for 128") << 64 << 2 << 17 * 17;
}

void SetupDialogTest::DrawVertexMarks() {
  QFETCH(int, side);
  QFETCH(int, tgaSize);
  QFETCH(int, marks);
  Raster picture(side, side);
  // The ground differs from the grey of the marks, so each pixel of that grey counted below is a
  // mark.
  picture.FillRect(0, 0, side, side, MakeColor(10, 200, 30));
  zorel::DrawVertexMarks(picture, tgaSize);
  int count = 0;
  for (int y = 0; y < side; ++y) {
    // The comparison adds 0 or 1. Pixels are counted, not drawing steps, so a mark drawn twice on
    // one spot still counts once.
    for (int x = 0; x < side; ++x) count += picture.Pixel(x, y) == MakeColor(127, 127, 127);
  }
  QCOMPARE(count, marks);
  // The corners are always vertices.
  for (const auto& [x, y] : {std::pair{0, 0}, {side - 1, 0}, {0, side - 1}, {side - 1, side - 1}}) {
    QCOMPARE(picture.Pixel(x, y), MakeColor(127, 127, 127));
  }
}

ZOREL_GUI_TEST_MAIN(SetupDialogTest)
#include "setup_dialog_test.moc"
