// The 3-D preview: what it reports for a product, the LOD and stitch type
// chosen, the two surfaces turned together, the painting itself, the product
// it shows against the one a batch writes, and the main window's "3-D
// Preview..." command, and any picture shown as it is.

#include <cstddef>
#include <cstdint>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "app/main_window.h"
#include "engine/convert.h"
#include "engine/product/sculpt_grid.h"
#include "engine/readers/lod_surface.h"
#include "engine/readers/verdict.h"
#include "files/file_convert.h"
#include "files/file_loader.h"
#include "gui_test_support.h"
#include "settings/settings.h"
#include "settings/settings_plan.h"
#include "ui/lod_preview.h"
#include "ui/lod_view.h"
#include "ui/severity_colour.h"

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
  void ReportsEveryReader();
  void ChoicesChangeBothSurfaces();
  void DraggingTurnsBoth();
  void PaintsTheSurface();
  void ShowsTheProductABatchWrites_data();
  void ShowsTheProductABatchWrites();
  void TellsOfAnInputThatIsAProduct();
  void TellsOfADamagedMap();
  void MainWindowCommand();
  void RemedyRemakesTheProductKeepingTheShape_data();
  void RemedyRemakesTheProductKeepingTheShape();
  void ShowsAnyPictureAsItIs_data();
  void ShowsAnyPictureAsItIs();

 private:
  Raster Source() const;
  ui::PreviewPictures Pictures(bool keepLod) const;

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
  test::StoreOption("size", 1);
  test::StoreOption("method", 1);
  test::Prefs().AlphaImage = stamp_.toStdString();
}

Raster LodPreviewTest::Source() const {
  Raster source;
  LoadPicture(map_.toStdString(), source);
  return source;
}

ui::PreviewPictures LodPreviewTest::Pictures(bool keepLod) const {
  test::StoreOption("keepLod", keepLod);
  return ui::MakePreview(map_.toStdString(), test::PrefsPlan().conversion);
}

void LodPreviewTest::ReportsEveryReader() {
  // The readers' lines and the verdict in the engine's words, then the hint
  // and the remedy's button where keeping the shape mends it.
  ui::TLodPreview preview;
  const ui::PreviewPictures designedPictures = Pictures(false);
  preview.SetPictures("dome.tga", designedPictures);
  const QString designed = preview.ReportText();
  QString lines;
  for (const std::string& line : designedPictures.readerLines) {
    lines += QString::fromStdString(line) + "\n";
  }
  QCOMPARE(designed, lines + "Verdict: " + QString::fromStdString(designedPictures.verdict) +
                         "\n\"Keep the shape for every reader\" in the setup prevents it.");
  QVERIFY2(designed.startsWith("LOD 1: "), qPrintable(designed));
  QVERIFY(designed.contains("read stamp pixels"));
  QVERIFY(designed.contains("\nPhysics (OpenSim): "));
  QVERIFY(designed.contains("Verdict: from far away it breaks up"));
  QVERIFY(designedPictures.remedyHelps);
  auto* remedy = Child<QPushButton>(&preview, "RemedyBtn");
  QVERIFY(remedy->isVisibleTo(&preview));
  QCOMPARE(remedy->text(), QString("Convert again keeping the shape"));
  QVERIFY(preview.Comparison().has_value());
  QVERIFY(preview.Comparison()->ReadsStamp());
  QCOMPARE(preview.windowTitle(), QString("3-D Preview - dome.tga"));

  preview.SetPictures("dome.tga", Pictures(true));
  const QString kept = preview.ReportText();
  QVERIFY(!kept.contains("read stamp pixels"));
  QVERIFY2(kept.endsWith("\nVerdict: fine"), qPrintable(kept));
  QVERIFY(!remedy->isVisibleTo(&preview));
}

void LodPreviewTest::ChoicesChangeBothSurfaces() {
  ui::TLodPreview preview;
  preview.SetPictures("dome.tga", Pictures(false));
  auto* product = Child<ui::TLodView>(&preview, "ProductView");
  auto* source = Child<ui::TLodView>(&preview, "SourceView");
  QCOMPARE(product->Surface().Rows(), 7);  // LOD 1 at first
  auto* lod = Child<QComboBox>(&preview, "LodBox");
  QCOMPARE(lod->count(), 5);
  lod->setCurrentIndex(3);
  QCOMPARE(product->Surface().Rows(), 33);
  QCOMPARE(source->Surface().Rows(), 33);

  // The physics mesher's surface, for every stitching alike.
  QCOMPARE(lod->itemText(4), QString("Physics (OpenSim)"));
  lod->setCurrentIndex(4);
  QCOMPARE(source->Surface().xyz, PhysicsSurfaceOf(Source()).xyz);
  QCOMPARE(product->Surface().xyz, PhysicsSurfaceOf(Pictures(false).product).xyz);
  QVERIFY(!source->Surface().xyz.empty());
  QVERIFY(!Child<QComboBox>(&preview, "TypeBox")->isEnabled());
  preview.SetMesh(StitchType::kTorus, ui::TLodView::kPhysics);
  QCOMPARE(lod->currentIndex(), 4);

  // A plane's corner reads the map's corner; a sphere's bottom row its pole.
  preview.SetMesh(StitchType::kPlane, 1);
  QCOMPARE(Child<QComboBox>(&preview, "TypeBox")->currentText(), QString("Plane"));
  QVERIFY(Child<QComboBox>(&preview, "TypeBox")->isEnabled());
  const float* corner = source->Surface().Point(0, 0);
  QCOMPARE(corner[1], 1.0f - 0.5f);  // green 255 at the bottom row
  preview.SetMesh(StitchType::kSphere, 1);
  QCOMPARE(source->Surface().Point(0, 0)[0], source->Surface().Point(0, 6)[0]);
}

void LodPreviewTest::DraggingTurnsBoth() {
  ui::TLodPreview preview;
  preview.SetPictures("dome.tga", Pictures(false));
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
  // shape; kept, it is drawn nearly as the map is (a few of its points a few
  // levels off, where the physics mesher's pixels came first: the shading
  // shows that, not the stamp).
  auto differing = [&drawn](const QImage& image) {
    int n = 0;
    for (int y = 0; y < drawn.height(); ++y) {
      for (int x = 0; x < drawn.width(); ++x) {
        const QColor a = image.pixelColor(x, y), b = drawn.pixelColor(x, y);
        n += std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                       std::abs(a.blue() - b.blue())}) > 16;
      }
    }
    return n;
  };
  ui::TLodView product("Source");
  product.resize(200, 200);
  product.SetPicture(Pictures(false).product);
  const int designed = differing(product.grab().toImage());
  product.SetPicture(Pictures(true).product);
  const int kept = differing(product.grab().toImage());
  QVERIFY2(kept * 3 < designed, qPrintable(QString("%1 vs %2").arg(kept).arg(designed)));
}

void LodPreviewTest::ShowsTheProductABatchWrites_data() {
  QTest::addColumn<int>("size");
  QTest::addColumn<int>("method");
  QTest::addColumn<bool>("keepLod");
  QTest::newRow("original size") << 0 << 0 << false;
  QTest::newRow("64, mesh transparent") << 1 << 1 << false;
  QTest::newRow("64, mesh transparent, LODs kept") << 1 << 1 << true;
  QTest::newRow("128, alpha blend, LODs kept") << 2 << 0 << true;
}

void LodPreviewTest::ShowsTheProductABatchWrites() {
  QFETCH(int, size);
  QFETCH(int, method);
  QFETCH(bool, keepLod);
  test::StoreOption("size", size);
  test::StoreOption("method", method);
  test::StoreOption("keepLod", keepLod);
  test::Prefs().isDispSetupDlg = false;
  SaveSettings(test::Prefs());  // the window loads them
  FakeDialogs dialogs;
  TMainFrm mainFrm;
  mainFrm.TgaFiles = {map_};
  mainFrm.Execute();
  const QString written = home_.Path("dome_Protected.tga");
  Raster batch;
  QVERIFY(LoadPicture(written.toStdString(), batch).Ok());
  QVERIFY(QFile::remove(written));
  QCOMPARE(dialogs.errors, QStringList());

  const ui::PreviewPictures shown =
      ui::MakePreview(map_.toStdString(), test::PrefsPlan().conversion);
  QVERIFY(shown.product.SamePixels(batch));
  QVERIFY(shown.source.SamePixels(Source()));
  QVERIFY(shown.lod.has_value());
  QVERIFY(shown.notices.empty());
}

void LodPreviewTest::TellsOfAnInputThatIsAProduct() {
  // A product of ours, previewed as a map: the report says so before the LODs.
  QFile map(map_);
  QVERIFY(map.open(QIODevice::ReadOnly));
  const QByteArray bytes = map.readAll();
  Input input;
  input.name = map_.toStdString();
  input.bytes = {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                 static_cast<std::size_t>(bytes.size())};
  const Conversion conversion = test::PrefsPlan().conversion;
  const Result made = Convert(input, conversion);
  QVERIFY(made.Converted());
  QFile product(home_.Path("again.tga"));
  QVERIFY(product.open(QIODevice::WriteOnly));
  product.write(reinterpret_cast<const char*>(made.tga.data()),
                static_cast<qint64>(made.tga.size()));
  product.close();

  ui::TLodPreview preview;
  preview.SetPictures("again.tga", ui::MakePreview(product.fileName().toStdString(), conversion));
  const QString text = preview.ReportText();
  QVERIFY2(text.startsWith(QString("again.tga ") + kOwnProductNotice + "\nLOD 1: "),
           qPrintable(text));
  QVERIFY(QFile::remove(product.fileName()));
}

// A map that ends early: its shape is partly made up, and the report says so
// first.
void LodPreviewTest::TellsOfADamagedMap() {
  const QString cut = test::WriteTga(home_.Path("cut.tga"), test::SculptImage(128), 100);
  QVERIFY(!cut.isEmpty());
  ui::TLodPreview preview;
  preview.SetPictures("cut.tga", ui::MakePreview(cut.toStdString(), test::PrefsPlan().conversion));
  const QString text = preview.ReportText();
  QVERIFY2(text.startsWith("cut.tga: the picture ends early (rows 100 of 128 decoded); its shape "
                           "below is invented\nLOD 1: "),
           qPrintable(text));
  // The verdict names it first, in the colour of a broken product.
  const QLabel* verdict = Child<QLabel>(&preview, "VerdictLabel");
  QVERIFY2(verdict->text().startsWith("Verdict: the shape below row 100 is invented"),
           qPrintable(verdict->text()));
  QCOMPARE(verdict->palette().color(QPalette::WindowText),
           ui::SeverityColour(Severity::kBroken, verdict->palette()));
  QVERIFY(QFile::remove(cut));
}

void LodPreviewTest::MainWindowCommand() {
  test::Prefs().isDispSetupDlg = false;
  SaveSettings(test::Prefs());  // the window loads them
  FakeDialogs dialogs;
  TMainFrm mainFrm;
  QAction* action = mainFrm.findChild<QAction*>(QStringLiteral("ActPreview"));
  QVERIFY(action != nullptr);
  QCOMPARE(action->text(), QString("3-D &Preview..."));

  QString title;
  QString report;
  dialogs.onModal = [&](QDialog* d) {
    title = d->windowTitle();
    report = qobject_cast<ui::TLodPreview*>(d)->ReportText();
    return int(QDialog::Accepted);
  };
  dialogs.openFileAnswers.push_back(map_);
  action->trigger();
  QCOMPARE(title, QString("3-D Preview - dome.tga"));
  QVERIFY2(report.contains("read stamp pixels"), qPrintable(report));
  QCOMPARE(dialogs.errors, QStringList());

  // The product is made with the options a batch would take now.
  Settings kept = mainFrm.CurrentSettings();
  test::StoreOption("keepLod", true, kept);
  mainFrm.UseSettings(kept);
  dialogs.openFileAnswers.push_back(map_);
  action->trigger();
  QVERIFY2(report.endsWith("\nVerdict: fine"), qPrintable(report));
  QCOMPARE(dialogs.modalCount, 2);

  // A picture of no sculpt-map size is reported, and no preview opens.
  const QString small = test::WriteTga(home_.Path("small.tga"), test::SculptImage(32));
  dialogs.openFileAnswers.push_back(small);
  action->trigger();
  QCOMPARE(dialogs.modalCount, 2);
  QCOMPARE(dialogs.errors, QStringList({small + ": 32x32 is not a supported sculpt-map size (" +
                                        QString::fromStdString(SupportedSculptSizes()) + ")"}));

  action->trigger();  // cancelled: nothing happens
  QCOMPARE(dialogs.modalCount, 2);
  QCOMPARE(dialogs.errors.size(), 1);
}

void LodPreviewTest::RemedyRemakesTheProductKeepingTheShape_data() {
  QTest::addColumn<QString>("before");  // what holds dome_Protected.tga first
  QTest::addColumn<QString>("went");    // where the mended product goes
  QTest::addColumn<bool>("replaced");   // over the product there
  QTest::newRow("nothing") << ""
                           << "dome_Protected.tga" << false;
  QTest::newRow("this window's batch") << "batch"
                                       << "dome_Protected.tga" << true;
  QTest::newRow("a file the user made") << "user"
                                        << "dome_Protected_001.tga" << false;
}

void LodPreviewTest::RemedyRemakesTheProductKeepingTheShape() {
  // The button turns the setting on as the setup would, shows the product
  // made so and writes it where a batch writes it: over the product there
  // only when this window wrote it and nobody changed it since.
  QFETCH(QString, before);
  QFETCH(QString, went);
  QFETCH(bool, replaced);
  test::Prefs().isDispSetupDlg = false;
  SaveSettings(test::Prefs());
  const QString plain = home_.Path("dome_Protected.tga");
  QDir home(home_.Path(""));
  for (const QString& name : home.entryList({"dome_Protected*"})) QVERIFY(home.remove(name));
  FakeDialogs dialogs;
  TMainFrm mainFrm;
  QByteArray users;
  if (before == "batch") {
    mainFrm.TgaFiles = {map_};
    mainFrm.Execute();
    QCOMPARE(dialogs.reports.size(), 1);  // not fine, remedy not chosen
  } else if (before == "user") {
    QVERIFY(!test::WriteTga(plain, test::SculptImage(64)).isEmpty());
    QFile file(plain);
    QVERIFY(file.open(QIODevice::ReadOnly));
    users = file.readAll();
  }
  const QStringList files = home.entryList(QDir::Files | QDir::Hidden);
  QString shown, after;
  bool remedyAfter = true;
  dialogs.onModal = [&](QDialog* d) {
    shown = qobject_cast<ui::TLodPreview*>(d)->ReportText();
    Child<QPushButton>(d, "RemedyBtn")->click();
    after = qobject_cast<ui::TLodPreview*>(d)->ReportText();
    remedyAfter = Child<QPushButton>(d, "RemedyBtn")->isVisible();
    return int(QDialog::Accepted);
  };
  dialogs.openFileAnswers.push_back(map_);
  mainFrm.findChild<QAction*>(QStringLiteral("ActPreview"))->trigger();
  QCOMPARE(dialogs.errors, QStringList());
  QVERIFY2(shown.contains("Verdict: from far away it breaks up"), qPrintable(shown));
  QVERIFY(test::StoredOption("keepLod", mainFrm.CurrentSettings()) != 0);
  QVERIFY2(after.contains("\nVerdict: fine\nConverted again keeping the shape; \"Keep the shape "
                          "for every reader\" is now on in the setup.\n"),
           qPrintable(after));
  QVERIFY(!remedyAfter);

  // The last line says where it went; the file there is fine as it is read.
  const QString where = after.section(u'\n', -1);
  QVERIFY2(where.contains(home_.Path(went)), qPrintable(where));
  QCOMPARE(where.startsWith("Replaced "), replaced);
  const Result check = CheckFile(home_.Path(went).toStdString());
  QVERIFY(check.Converted());
  QVERIFY(check.verdict.kind == VerdictKind::kFine);
  QStringList expected = files;
  if (!expected.contains(went)) expected.append(went);
  expected.sort();
  QCOMPARE(home.entryList(QDir::Files | QDir::Hidden), expected);
  if (before == "user") {
    QFile file(plain);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll() == users);
  }
  for (const QString& name : home.entryList({"dome_Protected*"})) QVERIFY(home.remove(name));
}

// Any picture through the main window's "3-D Preview As It Is...": a
// product of ours made with or without keeping the shape, or a plain map.
// The report says what the engine's check of the file says, line for line;
// nothing is converted or written, and no remedy is offered.
void LodPreviewTest::ShowsAnyPictureAsItIs_data() {
  QTest::addColumn<int>("method");
  QTest::addColumn<int>("keepLod");  // -1: the map itself, no product
  QTest::addColumn<bool>("fine");
  QTest::newRow("64, mesh transparent") << 1 << 0 << false;
  QTest::newRow("64, mesh transparent, shape kept") << 1 << 1 << true;
  QTest::newRow("64, alpha blend") << 0 << 0 << true;
  QTest::newRow("the map itself") << 0 << -1 << true;
}

void LodPreviewTest::ShowsAnyPictureAsItIs() {
  QFETCH(int, method);
  QFETCH(int, keepLod);
  QFETCH(bool, fine);
  QString picture = map_;
  if (keepLod >= 0) {
    test::StoreOption("method", method);
    test::StoreOption("keepLod", keepLod);
    QFile map(map_);
    QVERIFY(map.open(QIODevice::ReadOnly));
    const QByteArray bytes = map.readAll();
    const Result made =
        Convert(Input(map_.toStdString(), {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                           static_cast<std::size_t>(bytes.size())}),
                test::PrefsPlan().conversion);
    QVERIFY(made.Converted());
    picture = home_.Path("made_Protected.tga");
    QFile product(picture);
    QVERIFY(product.open(QIODevice::WriteOnly));
    product.write(reinterpret_cast<const char*>(made.tga.data()),
                  static_cast<qint64>(made.tga.size()));
  }
  const Result checked = CheckFile(picture.toStdString());
  QVERIFY(checked.Converted());
  QString lines;
  for (const std::string& line : ReaderReportLines(checked.readers)) {
    lines += QString::fromStdString(line) + "\n";
  }

  test::Prefs().isDispSetupDlg = false;
  SaveSettings(test::Prefs());
  FakeDialogs dialogs;
  TMainFrm mainFrm;
  QString title, report;
  bool remedy = true;
  int sourceLod4Rows = 0;
  dialogs.onModal = [&](QDialog* d) {
    title = d->windowTitle();
    report = qobject_cast<ui::TLodPreview*>(d)->ReportText();
    remedy = Child<QPushButton>(d, "RemedyBtn")->isVisible();
    // Beside the reader's surface, the one its reads are held against.
    Child<QComboBox>(d, "LodBox")->setCurrentIndex(0);
    sourceLod4Rows = Child<ui::TLodView>(d, "SourceView")->Surface().Rows();
    return int(QDialog::Accepted);
  };
  const QStringList files = QDir(home_.Path("")).entryList(QDir::Files);
  dialogs.openFileAnswers.push_back(picture);
  QAction* action = mainFrm.findChild<QAction*>(QStringLiteral("ActPreviewAsIs"));
  QVERIFY(action != nullptr);
  action->trigger();
  QCOMPARE(dialogs.errors, QStringList());
  QCOMPARE(dialogs.modalCount, 1);
  QCOMPARE(title, "3-D Preview - " + QFileInfo(picture).fileName() + " (as it is)");
  QCOMPARE(report, lines + "Verdict: " + QString::fromStdString(checked.verdict.words));
  QVERIFY2(report.contains(" levels off the picture's own surface"), qPrintable(report));
  QCOMPARE(checked.verdict.kind == VerdictKind::kFine, fine);
  QVERIFY(!remedy);
  QCOMPARE(sourceLod4Rows, 33);
  QCOMPARE(QDir(home_.Path("")).entryList(QDir::Files), files);
  if (picture != map_) QVERIFY(QFile::remove(picture));

  // A file that is no picture is said, and no preview opens.
  dialogs.openFileAnswers.push_back(home_.Path("nothing.tga"));
  action->trigger();
  QCOMPARE(dialogs.modalCount, 1);
  QCOMPARE(dialogs.errors, QStringList({home_.Path("nothing.tga") + ": no such file"}));
}

ZOREL_GUI_TEST_MAIN(LodPreviewTest)
#include "lod_preview_test.moc"
