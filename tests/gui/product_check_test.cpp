// The desktop program refuses a product that does not read back as its
// source's grid: this program links a product check that refuses every
// product (tests/faults/refusing_product_check.cpp).

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include "app/main_window.h"
#include "gui_test_support.h"
#include "settings/settings.h"

using namespace zorel;
using zorel::test::FakeDialogs;

// Runs the window's whole conversion on one small map and watches its signals and the disk. With a
// check linked in that refuses every product, a rebuilt size must end in a skip and no file, while
// the kept size must still convert, which shows that the check is not consulted there.
class ProductCheckTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void RebuiltProductIsRefusedAndNotWritten();
  void KeptSizeIsNotChecked();

 private:
  QString Map(const QString& name) const { return home_.Path("maps/" + name); }
  test::TestHome home_;
};

void ProductCheckTest::initTestCase() {
  QVERIFY(QDir().mkpath(home_.Path("maps")));
  QVERIFY(!test::WriteTga(Map("a.tga"), test::SculptImage()).isEmpty());
}

// The settings file outlives a test, so it is removed here; otherwise the size and method stored
// by one test would reach the next.
void ProductCheckTest::init() {
  test::ResetAll();
  QFile::remove(home_.SettingsFile());
  test::Prefs().isDispSetupDlg = false;
}

void ProductCheckTest::RebuiltProductIsRefusedAndNotWritten() {
  // Sizes 1 and 2 are 64 and 128, both rebuilt; 0 keeps the map's own size.
  for (int size : {1, 2}) {
    for (int method : {0, 1}) {
      test::StoreOption("size", size);
      test::StoreOption("method", method);
      // Must come before the window is made, which loads the saved settings.
      SaveSettings(test::Prefs());
      FakeDialogs dialogs;
      TMainFrm mainFrm;
      QSignalSpy converted(&mainFrm, &TMainFrm::FileConverted);
      QSignalSpy skipped(&mainFrm, &TMainFrm::FileSkipped);
      mainFrm.TgaFiles = {Map("a.tga")};
      mainFrm.Execute();
      QCOMPARE(converted.count(), 0);
      QCOMPARE(skipped.count(), 1);
      QCOMPARE(skipped[0][0].toString(), Map("a.tga"));
      QCOMPARE(skipped[0][1].toString(), "the product " + Map("a_Protected.tga") +
                                             " does not give back the map's vertex grid");
      QVERIFY(!QFile::exists(Map("a_Protected.tga")));
      QVERIFY(dialogs.warnings.isEmpty());
    }
  }
}

void ProductCheckTest::KeptSizeIsNotChecked() {
  test::StoreOption("size", 0);
  SaveSettings(test::Prefs());
  FakeDialogs dialogs;
  TMainFrm mainFrm;
  QSignalSpy converted(&mainFrm, &TMainFrm::FileConverted);
  mainFrm.TgaFiles = {Map("a.tga")};
  mainFrm.Execute();
  QCOMPARE(converted.count(), 1);
  // Removal succeeds only if the product was written, and it also clears the folder that the tests
  // share.
  QVERIFY(QFile::remove(Map("a_Protected.tga")));
}

ZOREL_GUI_TEST_MAIN(ProductCheckTest)
#include "product_check_test.moc"
