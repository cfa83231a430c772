// What the desktop program says every reader makes of its products: the
// verdicts of zorel-cli --check on the same maps, in the batch report and in
// the 3-D preview; the report's one action that converts the files again
// keeping the shape; the products over 128 x 128 that a lossy upload moves,
// whose remedy is a size of 64 or 128; the products read from a blended
// copy; and the line on uploading products within 128 x 128.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QtTest>
#include <algorithm>
#include <cstdint>

#include "app/main_window.h"
#include "engine/convert.h"
#include "engine/readers/upload.h"
#include "engine/readers/verdict.h"
#include "files/file_convert.h"
#include "gui_test_support.h"
#include "settings/settings.h"
#include "settings/settings_plan.h"
#include "ui/lod_preview.h"
#include "ui/setup_dialog.h"

using namespace zorel;
using zorel::test::FakeDialogs;

namespace {

// What zorel-cli --check says of one input.
struct CliVerdict {
  QString verdict;
  QStringList lines;  // the readers' lines before the verdict
};

// The maps of a corpus, sorted; empty when its folder is absent.
QStringList Maps(const QString& folder) {
  QStringList maps;
  for (const QFileInfo& file : QDir(folder).entryInfoList(
           {"*.tga", "*.png", "*.bmp", "*.jpg", "*.jpeg"}, QDir::Files, QDir::Name)) {
    maps.append(file.absoluteFilePath());
  }
  return maps;
}

// The shared data must be there in CI (as tests/support has it).
bool TestdataRequired() {
  for (const char* name : {"CI", "ZOREL_REQUIRE_TESTDATA"}) {
    const QByteArray value = qgetenv(name);
    if (!value.isEmpty() && value != "0" && value != "false") {
      return QFileInfo(QStringLiteral(ZOREL_TESTDATA)).isDir();
    }
  }
  return false;
}

// An entry of the report: "<file> -> <product>: <verdict>" and its lines.
struct ReportEntry {
  QString input, verdict;
  QStringList lines;
};

ReportEntry ParseEntry(const QString& entry) {
  QStringList lines = entry.split(u'\n');
  const QString head = lines.takeFirst();
  ReportEntry parsed;
  parsed.input = head.left(head.indexOf(" -> "));
  parsed.verdict = head.mid(head.indexOf(": ", head.indexOf(" -> ")) + 2);
  for (const QString& line : lines) parsed.lines.append(line.trimmed());
  return parsed;
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class ReaderVerdictTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void VerdictsEqualTheCli_data();
  void VerdictsEqualTheCli();
  void ConvertAgainKeepingTheShape_data();
  void ConvertAgainKeepingTheShape();
  void UploadMovesOrKept_data();
  void UploadMovesOrKept();

 private:
  QMap<QString, CliVerdict> RunCli(const QStringList& maps, bool keep, const QString& out,
                                   QString* err);
  QString Map(const QString& name) const { return home_.Path("maps/" + name); }

  test::TestHome home_;
};

void ReaderVerdictTest::initTestCase() {
  QVERIFY(QDir().mkpath(home_.Path("maps")));
  QVERIFY(!test::WriteTga(Map("a.tga"), test::SculptImage(64)).isEmpty());
  QVERIFY(!test::WriteTga(Map("b.tga"), test::SculptImage(128)).isEmpty());
  QVERIFY(!test::WriteTga(Map("big.tga"), test::SculptImage(256)).isEmpty());
  // Random colours: what a lossy upload cannot keep.
  QImage noise(256, 256, QImage::Format_RGB32);
  std::uint32_t state = 5;
  for (int y = 0; y < noise.height(); ++y) {
    for (int x = 0; x < noise.width(); ++x) {
      state = state * 1664525u + 1013904223u;
      noise.setPixel(x, y, 0xFF000000u | (state >> 8));
    }
  }
  QVERIFY(!test::WriteTga(Map("noisy.tga"), noise).isEmpty());
}

void ReaderVerdictTest::init() {
  test::ResetAll();
  test::Prefs().isDispSetupDlg = false;
  SaveSettings(test::Prefs());
  QDir maps(home_.Path("maps"));
  for (const QString& name : maps.entryList({"*_Protected*"})) QVERIFY(maps.remove(name));
}

QMap<QString, CliVerdict> ReaderVerdictTest::RunCli(const QStringList& maps, bool keep,
                                                    const QString& out, QString* err) {
  QStringList args = {"--size", "64", "--method", "mesh", "--check", "--no-sync", "--out", out};
  if (keep) args.append("--keep-shape");
  QProcess cli;
  cli.start(QStringLiteral(ZOREL_CLI), args + maps);
  QMap<QString, CliVerdict> verdicts;
  if (!cli.waitForFinished(300000)) return verdicts;
  *err = QString::fromLocal8Bit(cli.readAllStandardError());
  QString input;
  for (const QString& line : QString::fromLocal8Bit(cli.readAllStandardOutput()).split(u'\n')) {
    if (line.isEmpty()) continue;
    if (!line.startsWith("  ")) {
      input = line.left(line.indexOf(" -> "));
    } else if (line.startsWith("  Verdict: ")) {
      verdicts[input].verdict = line.mid(11);
    } else {
      verdicts[input].lines.append(line.mid(2));
    }
  }
  return verdicts;
}

void ReaderVerdictTest::VerdictsEqualTheCli_data() {
  QTest::addColumn<QString>("folder");
  QTest::addColumn<bool>("keep");
  const QString examples = QStringLiteral(ZOREL_SOURCE_DIR "/examples");
  const QString sving = QStringLiteral(ZOREL_TESTDATA "/sculpts/sorayaelcar-Sving");
  QTest::newRow("examples, mesh 64") << examples << false;
  QTest::newRow("examples, mesh 64, shape kept") << examples << true;
  QTest::newRow("Sving, mesh 64") << sving << false;
  QTest::newRow("Sving, mesh 64, shape kept") << sving << true;
}

void ReaderVerdictTest::VerdictsEqualTheCli() {
  QFETCH(QString, folder);
  QFETCH(bool, keep);
  const QStringList maps = Maps(folder);
  if (maps.isEmpty()) {
    if (TestdataRequired()) QFAIL(qPrintable(folder + " is missing"));
    QSKIP(qPrintable(folder + " is absent"));
  }
  QTemporaryDir out;
  QVERIFY(QDir().mkpath(out.filePath("cli")) && QDir().mkpath(out.filePath("desktop")));
  QString err;
  const QMap<QString, CliVerdict> cli = RunCli(maps, keep, out.filePath("cli"), &err);
  QCOMPARE(cli.size(), maps.size());

  test::StoreOption("size", 1);
  test::StoreOption("method", 1);
  test::StoreOption("keepLod", keep);
  test::Prefs().SaveType = 2;
  test::Prefs().SaveFolder = out.filePath("desktop/").toStdString();
  SaveSettings(test::Prefs());  // the window loads them
  FakeDialogs dialogs;
  TMainFrm mainFrm;
  mainFrm.TgaFiles = maps;
  mainFrm.Execute();
  QCOMPARE(dialogs.errors, QStringList());

  // The report lists every product whose verdict is not "fine", with the
  // CLI's verdict and some of its lines; the preview shows them all.
  QMap<QString, ReportEntry> shown;
  if (!dialogs.reportReaders.isEmpty()) {
    for (const QString& entry : dialogs.reportReaders[0]) {
      const ReportEntry parsed = ParseEntry(entry);
      shown[parsed.input] = parsed;
    }
  }
  int notFine = 0;
  for (const QString& map : maps) {
    const CliVerdict& said = cli[map];
    QVERIFY2(!said.verdict.isEmpty(), qPrintable(map));
    const ui::PreviewPictures preview =
        ui::MakePreview(map.toStdString(), test::PrefsPlan().conversion);
    QCOMPARE(QString::fromStdString(preview.verdict), said.verdict);
    QStringList previewLines;
    for (const std::string& line : preview.readerLines)
      previewLines.append(QString::fromStdString(line));
    QCOMPARE(previewLines, said.lines);
    QCOMPARE(preview.remedyHelps,
             err.contains(map + ": " + QString::fromStdString(TheRemedy().action)));

    if (said.verdict == "fine") {
      QVERIFY2(!shown.contains(map), qPrintable(map));
      continue;
    }
    ++notFine;
    QVERIFY2(shown.contains(map), qPrintable(map));
    QCOMPARE(shown[map].verdict, said.verdict);
    QVERIFY(!shown[map].lines.isEmpty());
    for (const QString& line : shown[map].lines)
      QVERIFY2(said.lines.contains(line), qPrintable(line));
  }
  QCOMPARE(shown.size(), notFine);
  // The one action where zorel-cli names it.
  const bool remedy = err.contains(QString::fromStdString(TheRemedy().action));
  QCOMPARE(dialogs.reports.size(), notFine > 0 ? 1 : 0);
  if (notFine > 0) QCOMPARE(dialogs.reportRemedies[0].isEmpty(), !remedy);
  QCOMPARE(remedy, !keep);
}

void ReaderVerdictTest::ConvertAgainKeepingTheShape_data() {
  QTest::addColumn<QStringList>("userMade");  // in the folder before the batch
  QTest::addColumn<QStringList>("changed");   // products changed before the remedy
  QTest::addColumn<QStringList>("replaced");  // products the remedy replaces
  QTest::addColumn<QStringList>("numbered");  // the other mended products
  QTest::newRow("a product the user made has a name the batch would take")
      << QStringList({"b_Protected.tga"}) << QStringList()
      << QStringList({"a_Protected.tga", "b_Protected_001.tga"}) << QStringList();
  QTest::newRow("a product changed after the batch")
      << QStringList() << QStringList({"a_Protected.tga"}) << QStringList({"b_Protected.tga"})
      << QStringList({"a_Protected_001.tga"});
}

void ReaderVerdictTest::ConvertAgainKeepingTheShape() {
  QFETCH(QStringList, userMade);
  QFETCH(QStringList, changed);
  QFETCH(QStringList, replaced);
  QFETCH(QStringList, numbered);
  test::StoreOption("size", 1);
  test::StoreOption("method", 1);
  SaveSettings(test::Prefs());
  // Files nobody may replace, with their bytes.
  QMap<QString, QByteArray> kept;
  for (const QString& name : userMade) {
    QVERIFY(!test::WriteTga(Map(name), test::SculptImage(64)).isEmpty());
    kept[name] = ReadAll(Map(name));
  }
  FakeDialogs dialogs;
  dialogs.remedyAnswers = {true};
  // While the first report is up, the person edits products.
  dialogs.onReport = [&] {
    for (const QString& name : changed) {
      QFile file(Map(name));
      QVERIFY(file.open(QIODevice::Append));
      file.write("edited");
      file.close();
      kept[name] = ReadAll(Map(name));
    }
    dialogs.onReport = nullptr;
  };
  TMainFrm mainFrm;
  mainFrm.TgaFiles = {Map("a.tga"), Map("nosuch.png"), Map("b.tga")};
  mainFrm.Execute();
  QCOMPARE(dialogs.errors, QStringList());
  // The first batch numbers a product whose name the user's file has.
  QStringList renames;
  for (const QString& name : userMade) {
    renames.append("FileName is Renamed to \"" + Map(QString(name).replace(".tga", "_001.tga")) +
                   "\".");
  }
  QCOMPARE(dialogs.warnings, renames);
  QCOMPARE(dialogs.reports.size(), 2);

  // The first report: the file not converted, the two verdicts, the action.
  QCOMPARE(dialogs.reports[0],
           QStringList({"1 of 3 files were not converted:", Map("nosuch.png") + ": no such file"}));
  QCOMPARE(dialogs.reportRemedies[0], QString::fromStdString(TheRemedy().action));
  // Its products are 64 x 64: upload them with the box ticked.
  QCOMPARE(dialogs.reportUploads[0], QString::fromUtf8(kLosslessUploadAdvice));
  QCOMPARE(dialogs.reportReaders[0].size(), 2);
  for (const QString& entry : dialogs.reportReaders[0]) {
    QVERIFY2(ParseEntry(entry).verdict.contains("from far away it breaks up"), qPrintable(entry));
  }

  // The rerun: the two files again, keeping the shape, each over the product
  // it mends where that is the batch's own and unchanged.
  QCOMPARE(dialogs.reports[1][0],
           QString("Converted again keeping the shape; \"%1\" is now on in the setup. Every file "
                   "was converted.")
               .arg(QString::fromStdString(TheRemedy().caption)));
  QCOMPARE(dialogs.reportRemedies[1], QString());
  QVERIFY(test::StoredOption("keepLod", mainFrm.CurrentSettings()) != 0);
  QStringList wentTo;
  for (const QString& entry : dialogs.reportReaders[1]) {
    const QString head = entry.section(u'\n', 0, 0);
    QVERIFY2(head.endsWith(": fine"), qPrintable(entry));
    wentTo.append(QFileInfo(head.section(" -> ", 1).section(": ", 0, 0)).fileName());
  }
  QStringList mended = replaced + numbered;
  mended.sort();
  wentTo.sort();
  QCOMPARE(wentTo, mended);
  // Each replacement said, and each file that stays with where its mended
  // product went.
  QCOMPARE(dialogs.reportMended[1].size(), 2);
  for (const QString& name : replaced) {
    QVERIFY2(dialogs.reportMended[1].contains("replaced " + Map(name) + " with the mended product"),
             qPrintable(dialogs.reportMended[1].join(u'\n')));
  }
  for (const QString& name : numbered) {
    const QString stays = Map(QString(name).replace("_001.tga", ".tga"));
    QVERIFY(std::any_of(dialogs.reportMended[1].cbegin(), dialogs.reportMended[1].cend(),
                        [&](const QString& line) {
                          return line.startsWith(stays + " ") && line.endsWith(Map(name));
                        }));
  }

  // On disk: every mended product is fine as it is read, nothing else was
  // replaced, and nothing is left half-written.
  for (const QString& name : mended) {
    const Result check = CheckFile(Map(name).toStdString());
    QVERIFY2(check.Converted(), qPrintable(name));
    QVERIFY2(check.verdict.kind == VerdictKind::kFine, qPrintable(name));
  }
  for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
    QVERIFY2(ReadAll(Map(it.key())) == it.value(), qPrintable(it.key()));
  }
  QStringList onDisk = mended + kept.keys();
  onDisk.sort();
  QCOMPARE(
      QDir(home_.Path("maps")).entryList({"*_Protected*", ".*.tmp"}, QDir::Files | QDir::Hidden),
      onDisk);
}

void ReaderVerdictTest::UploadMovesOrKept_data() {
  QTest::addColumn<int>("size");
  QTest::addColumn<int>("method");
  QTest::addColumn<bool>("keep");
  QTest::addColumn<QString>("map");
  QTest::addColumn<bool>("moves");          // a report lists it, with the upload's remedy
  QTest::addColumn<QStringList>("drifts");  // else the report's one entry, if any
  QTest::newRow("original size, over 128, noise")
      << 0 << 0 << false << "noisy.tga" << true << QStringList();
  // At its own size a map is read as the map itself reads: a warning, with
  // no button; one entry is the beginning of the report's.
  const QStringList asTheMap = {": as the map itself reads, its vertices are read up to "};
  QTest::newRow("original size, over 128, smooth")
      << 0 << 0 << false << "big.tga" << false << asTheMap;
  QTest::newRow("original size, 128") << 0 << 0 << false << "b.tga" << false << asTheMap;
  QTest::newRow("64, mesh, kept") << 1 << 1 << true << "b.tga" << false << QStringList();
  // Figures from an independent restatement of PrimMesher's blend.
  QTest::newRow("128, mesh, kept")
      << 2 << 1 << true << "a.tga" << false
      << QStringList(
             {": where it is read from a blended smaller copy (viewers before 7.1.10, "
              "LibreMetaverse) its shape moves; 64 is the size every known reader reads "
              "alike",
              "    PrimMesher (LibreMetaverse): vertices move up to 247 levels (97 %), 1073 "
              "of 1089 by more than 4 (an estimate; it reads a blended smaller copy); 64 "
              "is the size every known reader reads alike"});
}

void ReaderVerdictTest::UploadMovesOrKept() {
  QFETCH(int, size);
  QFETCH(int, method);
  QFETCH(bool, keep);
  QFETCH(QString, map);
  QFETCH(bool, moves);
  QFETCH(QStringList, drifts);
  test::StoreOption("size", size);
  test::StoreOption("method", method);
  test::StoreOption("keepLod", keep);
  SaveSettings(test::Prefs());
  FakeDialogs dialogs;
  dialogs.remedyAnswers = {true};
  TMainFrm mainFrm;
  mainFrm.TgaFiles = {Map(map)};
  mainFrm.Execute();
  QCOMPARE(dialogs.errors, QStringList());
  QCOMPARE(test::StoredOption("keepLod", mainFrm.CurrentSettings()) != 0, keep);
  if (!moves && drifts.isEmpty()) {
    QCOMPARE(dialogs.reports.size(), 0);
    return;
  }
  // Listed, with no button: keeping the shape cannot help here.
  QCOMPARE(dialogs.reports.size(), 1);
  QCOMPARE(dialogs.reports[0], QStringList({"Every file was converted."}));
  QCOMPARE(dialogs.reportRemedies[0], QString());
  const QString product = Map(map) + " -> " + Map(QFileInfo(map).baseName() + "_Protected.tga");
  if (!moves) {
    // Within 128 x 128 the box keeps the upload exact; big.tga is 256 x 256.
    QCOMPARE(dialogs.reportUploads[0], map == QLatin1String("big.tga")
                                           ? QString()
                                           : QString::fromUtf8(kLosslessUploadAdvice));
    drifts[0].prepend(product);
    QCOMPARE(dialogs.reportReaders[0].size(), 1);
    if (drifts.size() == 1) {
      QVERIFY2(dialogs.reportReaders[0][0].startsWith(drifts[0]),
               qPrintable(dialogs.reportReaders[0][0]));
      return;
    }
    QCOMPARE(dialogs.reportReaders[0], QStringList({drifts.join(u'\n')}));
    return;
  }
  // Over 128 x 128 no box helps: the upload's own remedy, in words.
  QCOMPARE(dialogs.reportUploads[0], QString());
  QCOMPARE(dialogs.reportReaders[0].size(), 1);
  const QStringList entry = dialogs.reportReaders[0][0].split(u'\n');
  // The upload's fault first; noise at its own size is also read as the map
  // itself reads: those readers' lines stand with the upload's, in the
  // report's order, and the upload's remedy last.
  QVERIFY(entry.size() >= 3);
  QVERIFY2(
      entry[0].startsWith(product + ": " +
                          QString::fromUtf8(kUploadReader.fault.data(),
                                            static_cast<qsizetype>(kUploadReader.fault.size()))),
      qPrintable(entry[0]));
  int uploadLines = 0;
  for (qsizetype n = 1; n + 1 < entry.size(); ++n) {
    if (entry[n].startsWith("    Upload, lossy (OpenJPEG at the viewer's 8:1): vertices move ")) {
      ++uploadLines;
      continue;
    }
    QVERIFY2(entry[n].endsWith(", as the map itself reads"), qPrintable(entry[n]));
  }
  QCOMPARE(uploadLines, 1);
  QCOMPARE(entry.back(),
           "    " + QString::fromUtf8(kUploadReader.remedy.data(),
                                      static_cast<qsizetype>(kUploadReader.remedy.size())));
}

ZOREL_GUI_TEST_MAIN(ReaderVerdictTest)
#include "reader_verdict_test.moc"
