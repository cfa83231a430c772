// The 3-D preview: what it reports for a product, the LOD and stitch type
// chosen, the two surfaces turned together, the painting itself, and the main
// window's "3-D Preview..." command.

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QtTest>

#include "app/main_window.h"
#include "conversion/conversion_snapshot.h"
#include "conversion/mask.h"
#include "conversion/protected_product.h"
#include "gui_test_support.h"
#include "imagefiles/image_loader.h"
#include "settings/settings.h"
#include "ui/lod_preview.h"
#include "ui/lod_view.h"

using namespace zorel;
using zorel::test::FakeDialogs;

namespace {

template <typename T>
T* Child(QWidget* parent, const char* name) {
  T* child = parent->findChild<T*>(QString::fromLatin1(name));
  if (child == nullptr) qFatal("no control %s", name);
  return child;
}

}  // namespace

class LodPreviewTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void ReportsTheStampPixelsRead();
  void ChoicesChangeBothSurfaces();
  void DraggingTurnsBoth();
  void PaintsTheSurface();
  void MainWindowCommand();

 private:
  Raster Source() const;
  Raster Product(bool keepLod) const;

  test::TestHome home_;
  QString map_;    // a smooth 128 x 128 map
  QString stamp_;  // one colour that no map pixel has
};

void LodPreviewTest::initTestCase() {
  map_ = test::WriteTga(home_.Path("dome.tga"), test::SculptImage(128));
  QImage stamp(64, 64, QImage::Format_RGB888);
  stamp.fill(QColor(10, 200, 30));
  stamp_ = test::WriteTga(home_.Path("stamp.tga"), stamp);
  QVERIFY(!map_.isEmpty() && !stamp_.isEmpty());
}

void LodPreviewTest::init() {
  test::ResetAll();
  TgaSize = 1;
  ProtectMethod = 1;
  AlphaImage = stamp_.toStdString();
  BuildMask();
}

Raster LodPreviewTest::Source() const {
  Raster source;
  LoadPicture(map_.toStdString(), source);
  return source;
}

Raster LodPreviewTest::Product(bool keepLod) const {
  KeepLod = keepLod;
  return DrawProduct(Source(), TakeSnapshot()).picture;
}

void LodPreviewTest::ReportsTheStampPixelsRead() {
  ui::TLodPreview preview;
  preview.SetPictures("dome.tga", Product(false), Source());
  const QString designed = Child<QLabel>(&preview, "ReportLabel")->text();
  QVERIFY2(designed.startsWith("LOD 1: "), qPrintable(designed));
  QVERIFY(designed.contains("read stamp pixels"));
  QVERIFY(designed.contains("LOD 4: 0 of 4356 points differ"));
  QVERIFY(preview.Comparison().ReadsStamp());
  QCOMPARE(preview.windowTitle(), QString("3-D Preview - dome.tga"));

  preview.SetPictures("dome.tga", Product(true), Source());
  const QString kept = Child<QLabel>(&preview, "ReportLabel")->text();
  QVERIFY(!kept.contains("read stamp pixels"));
  QVERIFY(kept.endsWith("No level of detail reads a stamp pixel."));
}

void LodPreviewTest::ChoicesChangeBothSurfaces() {
  ui::TLodPreview preview;
  preview.SetPictures("dome.tga", Product(false), Source());
  auto* product = Child<ui::TLodView>(&preview, "ProductView");
  auto* source = Child<ui::TLodView>(&preview, "SourceView");
  QCOMPARE(product->Surface().Rows(), 7);  // LOD 1 at first
  auto* lod = Child<QComboBox>(&preview, "LodBox");
  QCOMPARE(lod->count(), 4);
  lod->setCurrentIndex(3);
  QCOMPARE(product->Surface().Rows(), 33);
  QCOMPARE(source->Surface().Rows(), 33);

  // A plane's corner reads the map's corner; a sphere's bottom row its pole.
  preview.SetMesh(StitchType::kPlane, 1);
  QCOMPARE(Child<QComboBox>(&preview, "TypeBox")->currentText(), QString("Plane"));
  const float* corner = source->Surface().Point(0, 0);
  QCOMPARE(corner[1], 1.0f - 0.5f);  // green 255 at the bottom row
  preview.SetMesh(StitchType::kSphere, 1);
  QCOMPARE(source->Surface().Point(0, 0)[0], source->Surface().Point(0, 6)[0]);
}

void LodPreviewTest::DraggingTurnsBoth() {
  ui::TLodPreview preview;
  preview.SetPictures("dome.tga", Product(false), Source());
  preview.resize(640, 480);
  preview.show();
  QVERIFY(QTest::qWaitForWindowExposed(&preview));
  auto* product = Child<ui::TLodView>(&preview, "ProductView");
  auto* source = Child<ui::TLodView>(&preview, "SourceView");
  const double yaw = product->Yaw();
  QTest::mousePress(source, Qt::LeftButton, {}, QPoint(50, 50));
  QMouseEvent move(QEvent::MouseMove, QPointF(90, 60), source->mapToGlobal(QPointF(90, 60)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(source, &move);
  QTest::mouseRelease(source, Qt::LeftButton, {}, QPoint(90, 60));
  QVERIFY(source->Yaw() > yaw);
  QCOMPARE(product->Yaw(), source->Yaw());
  QCOMPARE(product->Pitch(), source->Pitch());
}

void LodPreviewTest::PaintsTheSurface() {
  // The map is a flat square, seen from above at an angle.
  ui::TLodView source("Source");
  source.resize(200, 200);
  const QColor background = source.grab().toImage().pixelColor(100, 100);
  source.SetPicture(Source());
  const QImage drawn = source.grab().toImage();
  int painted = 0;
  for (int y = 0; y < drawn.height(); y += 2)
    for (int x = 0; x < drawn.width(); x += 2) painted += drawn.pixelColor(x, y) != background;
  QVERIFY2(painted > 1000, qPrintable(QString::number(painted)));

  // At LOD 1 the stamp pixels pull the product's surface out of the map's
  // shape; kept, it is drawn nearly as the map is.
  auto differing = [&drawn](const QImage& image) {
    int n = 0;
    for (int y = 0; y < drawn.height(); ++y)
      for (int x = 0; x < drawn.width(); ++x) n += image.pixel(x, y) != drawn.pixel(x, y);
    return n;
  };
  ui::TLodView product("Source");
  product.resize(200, 200);
  product.SetPicture(Product(false));
  const int designed = differing(product.grab().toImage());
  product.SetPicture(Product(true));
  const int kept = differing(product.grab().toImage());
  QVERIFY2(kept * 3 < designed, qPrintable(QString("%1 vs %2").arg(kept).arg(designed)));
}

void LodPreviewTest::MainWindowCommand() {
  FakeDialogs dialogs;
  TMainFrm mainFrm;
  QAction* action = mainFrm.findChild<QAction*>(QStringLiteral("ActPreview"));
  QVERIFY(action != nullptr);
  QCOMPARE(action->text(), QString("3-D Preview..."));

  QString title;
  dialogs.onModal = [&](QDialog* d) {
    title = d->windowTitle();
    return int(QDialog::Accepted);
  };
  dialogs.openFileAnswers.push_back(map_);
  action->trigger();
  QCOMPARE(title, QString("3-D Preview - dome.tga"));
  QCOMPARE(dialogs.errors, QStringList());

  // A picture of no sculpt-map size is reported, and no preview opens.
  const QString small = test::WriteTga(home_.Path("small.tga"), test::SculptImage(32));
  dialogs.openFileAnswers.push_back(small);
  action->trigger();
  QCOMPARE(dialogs.modalCount, 1);
  QCOMPARE(dialogs.errors, QStringList({small + ": 32x32 is not a supported sculpt-map size"}));

  action->trigger();  // cancelled: nothing happens
  QCOMPARE(dialogs.modalCount, 1);
  QCOMPARE(dialogs.errors.size(), 1);
}

QTEST_MAIN(LodPreviewTest)
#include "lod_preview_test.moc"
