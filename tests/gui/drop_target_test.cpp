// The drop target and the hook under it, driven by drag-and-drop events sent
// the way Qt delivers a real drop; and the standard error box's text rule.

#include <stdexcept>

#include <QLabel>
#include <QtTest>

#include "base/error.h"
#include "gui_test_support.h"
#include "ui/drop_dst.h"
#include "ui/error_box.h"

using zorel::test::DropFiles;
using zorel::test::FakeDialogs;
using zorel::ui::htControl;
using zorel::ui::htForm;
using zorel::ui::TControlHook;
using zorel::ui::TDropDst;

namespace {

// One call of the file-drop handler, with the point kept exactly as the handler received it, so a
// test can tell which widget's coordinates were used.
struct Drop {
  QStringList files;
  int x = 0;
  int y = 0;
};

// A window with a panel, the panel hooked by a drop target that records drops.
struct Form {
  // Must stay the first member, because the panel and the drop target are created with it as
  // parent. It deletes both when the Form goes, and a test that deletes one earlier is fine, as Qt
  // then takes that child off the parent's list.
  QWidget window;
  QLabel* panel = new QLabel(QStringLiteral("drop here"), &window);
  TDropDst* drop = new TDropDst(&window);
  QList<Drop> drops;

  explicit Form(zorel::ui::THookTarget target = htControl) {
    window.resize(200, 150);
    // The offset (20, 30) matters: a drop aimed at the panel but reported in window coordinates is
    // shifted by exactly this much.
    panel->setGeometry(20, 30, 150, 100);
    drop->SetControl(panel);
    drop->SetTarget(target);
    drop->SetOnFileDrop([this](TDropDst*, const QStringList& files, int x, int y) {
      drops.append({files, x, y});
    });
    drop->Loaded();
    window.show();
  }
};

}  // namespace

// QtTest runs the private slots as tests and feeds the rows of a "_data" slot to the slot with the
// same stem. Q_OBJECT in a .cpp file is why the generated .moc has to be included at the end.
class DropTargetTest : public QObject {
  Q_OBJECT

 private slots:
  void ErrorBoxText_data();
  void ErrorBoxText();
  void DropReportsPathsInOrderWithClientPoint();
  void DropWithoutHandlerIsFinished();
  void ThrowingHandlerShowsErrorAndLaterDropsWork();
  void AcceptDropSwitchesDropsOffAndOn();
  void DropsSurviveRecreatedWindow_data();
  void DropsSurviveRecreatedWindow();
  void TargetWithoutWindow();
  void DetachGivesEventsBack();
  void ControlDestroyedFirst();

 private:
  // Built with the test object, so the home directory and settings path are already redirected
  // when the first test function runs.
  zorel::test::TestHome home_;
};

// The rows fix which endings get a full stop added. Blank (32), '!' (33), the quote (34), '-' (45)
// and '.' (46) leave the text alone, while '/' (47), digits and letters get one. Empty text stays
// empty.
void DropTargetTest::ErrorBoxText_data() {
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("shown");
  QTest::newRow("plain") << "Disk full"
                         << "Disk full.";
  QTest::newRow("ends in full stop") << "Done."
                                     << "Done.";
  QTest::newRow("ends in '!' (33)") << "Stop!"
                                    << "Stop!";
  QTest::newRow("ends in '-' (45)") << "a-"
                                    << "a-";
  QTest::newRow("ends in '/' (47)") << "/tmp/"
                                    << "/tmp/.";
  QTest::newRow("ends in blank") << "x "
                                 << "x ";
  QTest::newRow("ends in quote") << "named \"a\""
                                 << "named \"a\"";
  QTest::newRow("ends in digit") << "code 7"
                                 << "code 7.";
  QTest::newRow("empty") << ""
                         << "";
  // The ideographic stop does not count as an ending, so a plain full stop still follows it.
  QTest::newRow("ideographic full stop") << QStringLiteral("フック先を特定できません。")
                                         << QStringLiteral("フック先を特定できません。.");
}

void DropTargetTest::ErrorBoxText() {
  QFETCH(QString, message);
  QFETCH(QString, shown);
  QCOMPARE(zorel::ui::ErrorBoxText(message), shown);
}

void DropTargetTest::DropReportsPathsInOrderWithClientPoint() {
  Form form;
  // One slash and 299 letters make 300 characters, and the handler is expected to get only the
  // first 260. The other two names are out of alphabetical order, to show that paths are not
  // sorted.
  const QString longPath = QStringLiteral("/") + QString(299, u'p');
  QVERIFY(DropFiles(form.panel, {"/maps/c.tga", "/maps/a.png", longPath}, QPoint(17, 42)));
  QCOMPARE(form.drops.size(), 1);
  const Drop& drop = form.drops.front();
  QCOMPARE(drop.files, QStringList({"/maps/c.tga", "/maps/a.png", longPath.left(260)}));
  QCOMPARE(drop.files.back().size(), 260);
  QCOMPARE(drop.x, 17);
  QCOMPARE(drop.y, 42);
}

void DropTargetTest::DropWithoutHandlerIsFinished() {
  Form form;
  // Replaces the recording handler with an empty one. The drop must still be accepted, while
  // nothing reaches the list.
  form.drop->SetOnFileDrop({});
  QVERIFY(DropFiles(form.panel, {"/maps/a.tga"}));
  QVERIFY(form.drops.isEmpty());
}

void DropTargetTest::ThrowingHandlerShowsErrorAndLaterDropsWork() {
  // Declared before the form so that it is installed first and outlives it. The error text lands
  // in a list instead of a box that waits for a click.
  FakeDialogs dialogs;
  Form form;
  int calls = 0;
  form.drop->SetOnFileDrop([&](TDropDst*, const QStringList&, int, int) {
    if (++calls == 1) throw zorel::Error("No room on the disk");
  });
  // The drop counts as accepted even though the handler throws: the exception has to be turned
  // into an error message before it reaches Qt's event dispatch.
  QVERIFY(DropFiles(form.panel, {"/maps/a.tga"}));
  QCOMPARE(dialogs.errors, QStringList({"No room on the disk."}));
  QVERIFY(DropFiles(form.panel, {"/maps/b.tga"}));
  QCOMPARE(calls, 2);
  QCOMPARE(dialogs.errors.size(), 1);
}

void DropTargetTest::AcceptDropSwitchesDropsOffAndOn() {
  Form form;
  form.drop->SetAcceptDrop(false);
  // The switch shows on the widget itself, so Qt passes the panel over and the drag enter finds no
  // taker.
  QVERIFY(!form.panel->acceptDrops());
  QVERIFY(!DropFiles(form.panel, {"/maps/a.tga"}));
  form.drop->SetAcceptDrop(true);
  QVERIFY(DropFiles(form.panel, {"/maps/b.tga"}));
  QCOMPARE(form.drops.size(), 1);
  QCOMPARE(form.drops.front().files, QStringList({"/maps/b.tga"}));
}

void DropTargetTest::DropsSurviveRecreatedWindow_data() {
  QTest::addColumn<int>("target");
  // The enum travels as an int, which needs no metatype registration, and the test casts it back.
  QTest::newRow("panel moved out and back") << int(htControl);
  QTest::newRow("form with new window flags") << int(htForm);
}

void DropTargetTest::DropsSurviveRecreatedWindow() {
  QFETCH(int, target);
  Form form(static_cast<zorel::ui::THookTarget>(target));
  QWidget* hooked = form.drop->HookTarget();
  QCOMPARE(hooked, target == htControl ? static_cast<QWidget*>(form.panel) : &form.window);
  // internalWinId() only reads the current handle. winId() would create a native window and so
  // spoil the comparison.
  QCOMPARE(form.drop->HookTargetHandle(), hooked->internalWinId());

  // Switched off while the window is gone: it can only take effect once the
  // new window is there.
  if (target == htControl) {
    // Taking the panel out of its parent costs it its native window, so the hook has no handle to
    // report, though the widget object is the same.
    form.panel->setParent(nullptr);
    QCOMPARE(form.drop->HookTargetHandle(), WId{0});
    form.drop->SetAcceptDrop(false);
    QVERIFY(form.panel->acceptDrops());
    form.panel->setParent(&form.window);
    // setParent() hides the widget and moves it to (0, 0), so the geometry and visibility have to
    // be restored.
    form.panel->setGeometry(20, 30, 150, 100);
    form.panel->show();
  } else {
    form.drop->SetAcceptDrop(false);
    form.drop->SetAcceptDrop(true);
    // New flags make Qt replace the native window and hide the form, hence the show() after it.
    // The off and on before this leave drops enabled.
    form.window.setWindowFlags(Qt::Tool);
    form.window.show();
  }
  QCoreApplication::processEvents();
  QVERIFY(hooked->internalWinId() != 0);
  QCOMPARE(form.drop->HookTargetHandle(), hooked->internalWinId());
  if (target == htControl) {
    // The switch made while the panel had no window has now taken effect, so drops must be turned
    // on again for the check below.
    QVERIFY(!form.panel->acceptDrops());
    form.drop->SetAcceptDrop(true);
  }
  QVERIFY(DropFiles(form.panel, {"/maps/after.tga"}, QPoint(5, 6)));
  QCOMPARE(form.drops.size(), 1);
  QCOMPARE(form.drops.front().files, QStringList({"/maps/after.tga"}));
  // A form-wide target reports the point in the form's coordinates.
  const QPoint expected = target == htControl ? QPoint(5, 6) : QPoint(25, 36);
  QCOMPARE(QPoint(form.drops.front().x, form.drops.front().y), expected);
}

void DropTargetTest::TargetWithoutWindow() {
  // A plain QObject, not a widget, so there is no form for htForm to find.
  QObject owner;
  auto* drop = new TDropDst(&owner);
  drop->SetControl(nullptr);  // htControl without a control: silently detached
  QCOMPARE(drop->HookTarget(), nullptr);
  try {
    drop->SetTarget(htForm);
    // QFAIL records the failure and returns from the function. It does not throw, so the catch
    // below cannot swallow it.
    QFAIL("htForm without a form attached");
  } catch (const zorel::Error& e) {
    QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("フック先を特定できません。"));
  }
  // A refused target leaves the hook detached, not half set.
  QCOMPARE(drop->HookTarget(), nullptr);
}

void DropTargetTest::DetachGivesEventsBack() {
  Form form;
  // The pointer dangles from here on, so the test touches only the panel and the recorded list.
  delete form.drop;
  // Nothing filters the panel's events any more; a drag finds no taker.
  QVERIFY(!DropFiles(form.panel, {"/maps/a.tga"}));
  QVERIFY(form.drops.isEmpty());
}

void DropTargetTest::ControlDestroyedFirst() {
  Form form;
  // The drop target outlives its control here and must report null and a zero handle instead of
  // the dead widget.
  delete form.panel;
  QCOMPARE(form.drop->HookTarget(), nullptr);
  QCOMPARE(form.drop->HookTargetHandle(), WId{0});
}

ZOREL_GUI_TEST_MAIN(DropTargetTest)
#include "drop_target_test.moc"
