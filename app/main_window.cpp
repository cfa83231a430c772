#include "app/main_window.h"

#include <cstdio>
#include <utility>
#include <vector>

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QUrl>

#include "app/batch_thread.h"
#include "engine/reader_report.h"
#include "settings/mask_image.h"
#include "settings/settings.h"
#include "settings/settings_plan.h"
#include "ui/about_box.h"
#include "ui/dialogs.h"
#include "ui/error_box.h"
#include "ui/lod_preview.h"
#include "ui/name_filters.h"
#include "ui/setup_dialog.h"
#include "ui/ui_font.h"

namespace zorel {

namespace {

constexpr QSize kClientSize(184, 136);

const QString kDropCaption = QStringLiteral("Drop your Sculpt Map File");

const char kConvertFilter[] =
    "All File Type|*.tga;*.png;*.jpg;*.jpeg;*.bmp|TGA File|*.tga|PNG File|*.png|"
    "JPEG File|*.jpeg|BMP File|*.bmp";

// "<file> -> <product>: <verdict>", then those of the readers' lines that
// tell why, in the order ReaderReportLines gives them: the LODs that read
// stamp pixels, the physics mesher when the product puts its points off,
// the upload when it is stored lossy.
QString ReaderEntry(const std::string& input, const std::string& product, const Result& result) {
  std::string entry = input + " -> " + product + ": " + ReaderVerdict(result);
  std::vector<bool> telling;
  if (result.lod) {
    for (const LodPointsOff& lod : result.lod->lods) telling.push_back(lod.stampReads > 0);
  }
  if (result.physics) telling.push_back(result.physics->productOff > 0);
  if (result.StoredLossy()) telling.push_back(true);
  const std::vector<std::string> lines = ReaderReportLines(result);
  for (std::size_t n = 0; n < lines.size() && n < telling.size(); ++n) {
    if (telling[n]) entry += "\n    " + lines[n];
  }
  return QString::fromStdString(entry);
}

}  // namespace

TMainFrm::TMainFrm(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("MainFrm"));
  setWindowTitle(QStringLiteral("ZOREL"));
  setFont(ui::UiFont(11));

  Panel1 = new QLabel(kDropCaption, this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setAlignment(Qt::AlignCenter);
  // Below the caption: a batch's progress and its stop link, then what the
  // last batch wrote and where, with a link that opens the folder.
  Panel1->setTextFormat(Qt::RichText);
  Panel1->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  connect(Panel1, &QLabel::linkActivated, this, [this](const QString& link) {
    ui::RunHandler(this, [&] { Panel1LinkActivated(link); });
  });
  Panel1->setFixedSize(kClientSize);
  setCentralWidget(Panel1);

  auto makeAction = [this](const char* name, const char* caption, auto handler) {
    auto* action = new QAction(QString::fromLatin1(caption), this);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this,
            [this, handler] { ui::RunHandler(this, [&] { (this->*handler)(); }); });
    addAction(action);
    return action;
  };
  ActConvert = makeAction("ActConvert", "Convert...", &TMainFrm::ActConvertExecute);
  ActPreview = makeAction("ActPreview", "3-D Preview...", &TMainFrm::ActPreviewExecute);
  ActSetup = makeAction("ActSetup", "Setup...", &TMainFrm::ActSetupExecute);
  ActExit = makeAction("ActExit", "Exit", &TMainFrm::ActExitExecute);
  ActExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
  ActAbout = makeAction("ActAbout", "About...", &TMainFrm::ActAboutExecute);

  QMenu* file1 = menuBar()->addMenu(QStringLiteral("File"));
  file1->setObjectName(QStringLiteral("File1"));
  file1->addAction(ActConvert);
  file1->addAction(ActPreview);
  file1->addSeparator()->setObjectName(QStringLiteral("N1"));
  file1->addAction(ActSetup);
  file1->addSeparator()->setObjectName(QStringLiteral("About2"));
  file1->addAction(ActExit);
  QMenu* help1 = menuBar()->addMenu(QStringLiteral("Help"));
  help1->setObjectName(QStringLiteral("Help1"));
  help1->addAction(ActAbout);
  // The client area is fixed; the window is as tall as the menu bar needs.
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  DropDst1 = new ui::TDropDst(this);
  DropDst1->setObjectName(QStringLiteral("DropDst1"));
  DropDst1->SetControl(Panel1);
  DropDst1->SetTarget(ui::htControl);
  DropDst1->SetAcceptDrop(true);
  DropDst1->SetOnFileDrop([this](ui::TDropDst* sender, const QStringList& files, int x, int y) {
    DropDst1FileDrop(sender, files, x, y);
  });
  DropDst1->Loaded();

  ui::RunHandler(this, [this] { FormCreate(); });
}

TMainFrm::~TMainFrm() {
  delete batch_;  // a batch still running stops after its current file
  ui::RunHandler(this, [this] { FormDestroy(); });
}

void TMainFrm::SetForms(ui::TAboutBox* aboutBox, ui::TSetupDlg* setupDlg) {
  aboutBox_ = aboutBox;
  setupDlg_ = setupDlg;
}

void TMainFrm::MakeForms() {
  if (!formsMaker_) return;
  const std::function<void()> maker = std::move(formsMaker_);
  formsMaker_ = nullptr;
  maker();
}

void TMainFrm::FormCreate() {
  try {
    LoadSettings();
  } catch (...) {
    // The rest of the start-up still needs the list, the mask and isFirst;
    // they are made from the settings in force (clamped).
    ui::ShowCurrentException(this);
    ClampSettings();
  }
  TgaFiles.clear();
  BuildMask();
  isFirst = true;
}

void TMainFrm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Runs once the window is up and the event loop turns, as a first showing
  // does; the batch may show modal boxes and close the window.
  if (isFirst) {
    QTimer::singleShot(0, this, [this] { ui::RunHandler(this, [this] { FormShow(); }); });
  }
}

void TMainFrm::FormShow() {
  if (!isFirst) return;
  isFirst = false;
  if (arguments_.isEmpty()) return;
  TgaFiles.append(arguments_);
  commandLineBatch_ = true;
  exitStatus_ = 1;  // unless the batch converts every file
  Execute();
  close();
}

void TMainFrm::closeEvent(QCloseEvent* event) {
  if (batch_ != nullptr) {
    batch_->RequestStop();
    closeAfterBatch_ = true;
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

void TMainFrm::FormDestroy() {
  // Settings another program stored meanwhile stay.
  SaveChangedSettings();
  TgaFiles.clear();
}

void TMainFrm::Execute() {
  if (batch_ != nullptr) return;  // one batch at a time; the actions are off meanwhile
  std::vector<std::string> files;
  files.reserve(static_cast<std::size_t>(TgaFiles.size()));
  for (const QString& path : TgaFiles) files.push_back(path.toStdString());
  if (isDispSetupDlg && !ShowSetupDialog()) {
    if (commandLineBatch_)
      std::fputs("zorel: the setup dialog was cancelled: nothing converted\n", stderr);
    return;
  }
  // Taken after the dialog: the batch keeps what it chose.
  BatchPlan plan = TakeBatchPlan();
  plan.conversion.checks.lod = true;
  RunBatch(files, plan);
  if (ShowOutcome()) {
    // As if chosen in the setup dialog: the batches to come keep it too.
    KeepLod = true;
    plan.conversion.options.keepLod = true;
    const std::vector<std::string> again = outcome_.shapeLost;
    RunBatch(again, std::move(plan), true);
    ShowOutcome();
  }
  if (closeAfterBatch_) QTimer::singleShot(0, this, &QWidget::close);
}

void TMainFrm::RunBatch(const std::vector<std::string>& files, BatchPlan plan, bool again) {
  outcome_ = BatchOutcome{};
  outcome_.total = files.size();
  outcome_.convertedAgain = again;
  // The original size is never rebuilt, so there is no shape to keep.
  outcome_.keepShapeMends =
      !plan.conversion.options.keepLod && plan.conversion.options.size != OutputSize::kOriginal;
  BatchThread batch(files, std::move(plan), *this);
  QEventLoop loop;
  connect(&batch, &BatchThread::Finished, &loop, &QEventLoop::quit);
  batch_ = &batch;
  SetBusy(true);
  ShowProgress();
  batch.Start();
  loop.exec();
  batch_ = nullptr;
  SetBusy(false);
  for (const std::string& file : batch.NotReached()) {
    outcome_.stopped = true;
    outcome_.notConverted.append(QString::fromStdString(file) +
                                 QStringLiteral(": not converted: the batch was stopped"));
  }
}

void TMainFrm::SetBusy(bool busy) {
  ActConvert->setEnabled(!busy);
  ActSetup->setEnabled(!busy);
  DropDst1->SetAcceptDrop(!busy);
}

void TMainFrm::ShowProgress() {
  const std::size_t done =
      outcome_.products.size() + static_cast<std::size_t>(outcome_.notConverted.size());
  Panel1->setText(kDropCaption +
                  QStringLiteral("<br><br>Converting %1 of %2...<br><br>")
                      .arg(std::min(done + 1, outcome_.total))
                      .arg(outcome_.total) +
                  QStringLiteral("<a href=\"stop\">Stop after this file</a>"));
}

bool TMainFrm::ShowOutcome() {
  const std::size_t written = outcome_.products.size();
  const auto failed = static_cast<std::size_t>(outcome_.notConverted.size());
  const auto warned = static_cast<std::size_t>(outcome_.warnings.size());
  QString text = kDropCaption + QStringLiteral("<br><br>");
  if (written == 0) {
    text += QStringLiteral("No product written");
  } else {
    QStringList folders;
    for (const std::string& product : outcome_.products) {
      const QString folder = QFileInfo(QString::fromStdString(product)).absolutePath();
      if (!folders.contains(folder)) folders.append(folder);
    }
    lastFolder_ = QFileInfo(QString::fromStdString(outcome_.products.back())).absolutePath();
    const QString shown = QFontMetrics(Panel1->font())
                              .elidedText(QDir::toNativeSeparators(lastFolder_), Qt::ElideMiddle,
                                          Panel1->width() - 8);
    text += (written == 1 ? QStringLiteral("1 product written to")
                          : QStringLiteral("%1 products written to").arg(written)) +
            (folders.size() > 1 ? QStringLiteral(" %1 folders, the last:").arg(folders.size())
                                : QString()) +
            QStringLiteral("<br>") + shown.toHtmlEscaped() +
            QStringLiteral("<br><a href=\"open\">Open folder</a>");
  }
  if (failed > 0) {
    text +=
        QStringLiteral("<br>%1 not converted")
            .arg(failed == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(failed));
  }
  if (warned > 0) {
    text +=
        QStringLiteral("<br>%1 with a warning")
            .arg(warned == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(warned));
  }
  const auto notFine = static_cast<std::size_t>(outcome_.readers.size());
  if (notFine > 0) text += QStringLiteral("<br>%1 not fine for every reader").arg(notFine);
  Panel1->setText(text);
  const bool remedy = !outcome_.convertedAgain && outcome_.keepShapeMends &&
                      !outcome_.shapeLost.empty() && !closeAfterBatch_;
  Panel1->setToolTip(lastFolder_.isEmpty() ? QString() : QDir::toNativeSeparators(lastFolder_));

  if (commandLineBatch_) {
    for (const QString& line : outcome_.warnings) {
      std::fprintf(stderr, "zorel: warning: %s\n", line.toLocal8Bit().constData());
    }
    // A verdict's first line is the warning, the readers' lines under it tell why.
    for (const QString& entry : outcome_.readers) {
      const QStringList lines = entry.split(u'\n');
      std::fprintf(stderr, "zorel: warning: %s\n", lines.front().toLocal8Bit().constData());
      for (const QString& line : lines.mid(1)) {
        std::fprintf(stderr, "zorel: %s\n", line.toLocal8Bit().constData());
      }
    }
    if (remedy) {
      std::fprintf(stderr, "zorel: %s: the report's button, or \"%s\" in the setup\n",
                   kKeepShapeRemedy, ui::kKeepShapeCaption);
    }
    for (const QString& line : outcome_.notConverted) {
      std::fprintf(stderr, "zorel: %s\n", line.toLocal8Bit().constData());
    }
    // A warning is no failure: its file was converted. Neither batch may fail.
    if (!outcome_.convertedAgain) exitStatus_ = 0;
    if (failed > 0) exitStatus_ = 1;
  }
  if (failed == 0 && warned == 0 && notFine == 0 && !outcome_.convertedAgain) return false;
  ui::BatchReportText report;
  report.summary = QStringLiteral("Every file was converted.");
  if (outcome_.stopped) {
    report.summary = QStringLiteral("The batch was stopped: %1 of %2 files were not converted.")
                         .arg(failed)
                         .arg(outcome_.total);
  } else if (failed > 0) {
    report.summary =
        QStringLiteral("%1 of %2 files were not converted:").arg(failed).arg(outcome_.total);
  }
  report.lines = outcome_.notConverted;
  report.warnings = outcome_.warnings;
  report.readers = outcome_.readers;
  report.readersHeading = QStringLiteral("Not fine for every reader:");
  if (outcome_.convertedAgain) {
    report.summary =
        QStringLiteral("Converted again keeping the shape; \"%1\" is now on in the setup. ")
            .arg(QString::fromLatin1(ui::kKeepShapeCaption)) +
        (failed == 0 ? QStringLiteral("Every file was converted.") : report.summary);
    report.readers = outcome_.everyProduct;
    report.readersHeading =
        QStringLiteral("Where the products went, and what every reader makes of them:");
  }
  if (remedy) {
    report.remedy = QString::fromLatin1(kKeepShapeRemedy);
    report.remedyNote =
        QStringLiteral(
            "\"%1\" converts %2 again with \"%3\" on, and leaves it on in the setup. "
            "The new products get numbered names; nothing is overwritten.")
            .arg(report.remedy,
                 outcome_.shapeLost.size() == 1
                     ? QStringLiteral("the file whose product breaks up or collides as a blob")
                     : QStringLiteral("the %1 files whose products break up or collide as a blob")
                           .arg(outcome_.shapeLost.size()),
                 QString::fromLatin1(ui::kKeepShapeCaption));
  }
  return ui::CurrentDialogs().ShowReport(this, report) && remedy;
}

void TMainFrm::Panel1LinkActivated(const QString& link) {
  if (link == QLatin1String("stop") && batch_ != nullptr) {
    batch_->RequestStop();
    Panel1->setText(kDropCaption + QStringLiteral("<br><br>Stopping after this file..."));
  } else if (link == QLatin1String("open") && !lastFolder_.isEmpty()) {
    ui::CurrentDialogs().OpenUrl(QUrl::fromLocalFile(lastFolder_));
  }
}

bool TMainFrm::ShowSetupDialog() {
  MakeForms();
  return setupDlg_ == nullptr || setupDlg_->Execute();
}

void TMainFrm::RenameWarning(const std::string& text) {
  // Converted again, every product takes a numbered name, as the person was
  // told; its report says where each went.
  if (outcome_.convertedAgain) return;
  ui::CurrentDialogs().ShowWarning(this, QString::fromStdString(text));
}

void TMainFrm::Converted(const std::string& input, const std::string& product,
                         const Result& result) {
  outcome_.products.push_back(product);
  for (const std::string& notice : result.notices) {
    outcome_.warnings.append(QString::fromStdString(input + " " + notice));
  }
  const QString entry = ReaderEntry(input, product, result);
  outcome_.everyProduct.append(entry);
  if (ReaderVerdict(result) != "fine") outcome_.readers.append(entry);
  if (result.ReadersFail()) outcome_.shapeLost.push_back(input);
  if (batch_ != nullptr) ShowProgress();
  emit FileConverted(QString::fromStdString(input), QString::fromStdString(product));
}

void TMainFrm::Skipped(const std::string& input, const std::string& reason) {
  outcome_.notConverted.append(QString::fromStdString(input + ": " + reason));
  if (batch_ != nullptr) ShowProgress();
  emit FileSkipped(QString::fromStdString(input), QString::fromStdString(reason));
}

void TMainFrm::ActConvertExecute() {
  const QStringList chosen =
      ui::CurrentDialogs().OpenFiles(this, ui::QtNameFilters(QString::fromLatin1(kConvertFilter)));
  if (chosen.isEmpty()) return;
  TgaFiles = chosen;
  Execute();
}

// The far-away shape of a map's product before anything is written, made as
// a batch started now would make it.
void TMainFrm::ActPreviewExecute() {
  const QString chosen =
      ui::CurrentDialogs().OpenFile(this, ui::QtNameFilters(QString::fromLatin1(kConvertFilter)));
  if (!chosen.isEmpty()) ui::ShowLodPreview(this, chosen, TakeBatchPlan().conversion);
}

void TMainFrm::ActSetupExecute() {
  MakeForms();
  if (setupDlg_ != nullptr) setupDlg_->Execute();
  // Only what was changed here is stored; the rest now follows the store,
  // which another program may have changed, the stamp included.
  const Settings before = GlobalSettings();
  SaveChangedSettings();
  const Settings& now = GlobalSettings();
  if (now.AlphaImage != before.AlphaImage || now.TgaSize != before.TgaSize ||
      now.ProtectMethod != before.ProtectMethod) {
    BuildMask();
  }
}

void TMainFrm::ActAboutExecute() {
  MakeForms();
  if (aboutBox_ != nullptr) ui::CurrentDialogs().ShowModal(aboutBox_);
}

void TMainFrm::ActExitExecute() {
  close();
}

void TMainFrm::DropDst1FileDrop(ui::TDropDst* sender, const QStringList& files, int x, int y) {
  (void)sender;
  (void)x;
  (void)y;
  TgaFiles = files;
  Execute();
}

}  // namespace zorel
