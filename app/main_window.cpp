#include "app/main_window.h"

#include <cstdio>
#include <exception>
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
#include <QVBoxLayout>

#include "app/batch_thread.h"
#include "engine/convert.h"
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

// "<file> -> <product>: <verdict>", then the lines of the readers that tell
// why, in the report's order.
QString ReaderEntry(const std::string& input, const std::string& product, const Result& result) {
  std::string entry = input + " -> " + product + ": " + result.verdict.words;
  for (const ReaderFinding& finding : result.readers) {
    if (finding.tellsWhy) entry += "\n    " + finding.line;
  }
  return QString::fromStdString(entry);
}

}  // namespace

TMainFrm::TMainFrm(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("MainFrm"));
  setWindowTitle(QStringLiteral("ZOREL"));
  setFont(ui::UiFont(11));

  // A panel with its centred caption; below it, each on a label of its own
  // so that no two can run into each other in any font: a batch's progress
  // and its stop link, then what the last batch wrote and where, with a link
  // that opens the folder.
  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFixedSize(kClientSize);
  Caption = new QLabel(kDropCaption, Panel1);
  Caption->setObjectName(QStringLiteral("Caption"));
  Caption->setAlignment(Qt::AlignCenter);
  auto* column = new QVBoxLayout(Panel1);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addStretch(1);
  column->addWidget(Caption);
  // Room for the lines' labels, added as needed, before the last stretch.
  column->addSpacing(QFontMetrics(font()).height() / 2);
  column->addStretch(1);
  setCentralWidget(Panel1);

  auto makeAction = [this](const char* name, const char* caption, auto handler) {
    auto* action = new QAction(QString::fromLatin1(caption), this);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this,
            [this, handler] { ui::RunHandler(this, [&] { (this->*handler)(); }); });
    addAction(action);
    return action;
  };
  // The designed captions and Ctrl+X, with the keys a Linux desktop's
  // programs share beside them: Alt+letter opens a menu, Ctrl+O opens files,
  // Ctrl+Q quits, F1 helps.
  ActConvert = makeAction("ActConvert", "&Convert...", &TMainFrm::ActConvertExecute);
  ActConvert->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  ActPreview = makeAction("ActPreview", "3-D &Preview...", &TMainFrm::ActPreviewExecute);
  ActSetup = makeAction("ActSetup", "&Setup...", &TMainFrm::ActSetupExecute);
  ActExit = makeAction("ActExit", "E&xit", &TMainFrm::ActExitExecute);
  // The first is the one the menu shows.
  ActExit->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::CTRL | Qt::Key_Q)});
  ActAbout = makeAction("ActAbout", "&About...", &TMainFrm::ActAboutExecute);
  ActAbout->setShortcut(QKeySequence(Qt::Key_F1));

  QMenu* file1 = menuBar()->addMenu(QStringLiteral("&File"));
  file1->setObjectName(QStringLiteral("File1"));
  file1->addAction(ActConvert);
  file1->addAction(ActPreview);
  file1->addSeparator()->setObjectName(QStringLiteral("N1"));
  file1->addAction(ActSetup);
  file1->addSeparator()->setObjectName(QStringLiteral("About2"));
  file1->addAction(ActExit);
  QMenu* help1 = menuBar()->addMenu(QStringLiteral("&Help"));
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
  // The batch belongs to RunBatch, which waits for it; one still running
  // stops after its current file.
  if (batch_ != nullptr) batch_->RequestStop();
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
  // A value brought into range or a settings file set aside is said once
  // the window is up.
  settingsNotes_ = TakeSettingsNotes();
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
  commandLineBatch_ = !arguments_.isEmpty();
  SaySettingsNotes(std::exchange(settingsNotes_, {}));
  if (!opened_.isEmpty()) {
    // Opened from the desktop: nothing is written without the person's OK.
    TgaFiles = opened_;
    ShowOpened();
    Execute(true);
    return;
  }
  if (arguments_.isEmpty()) return;
  TgaFiles.append(arguments_);
  exitStatus_ = 1;  // unless the batch converts every file
  try {
    Execute();
  } catch (...) {
    // Said in the error box; the program closes all the same.
    ui::ShowCurrentException(this);
  }
  close();
}

void TMainFrm::SaySettingsNotes(const std::vector<SettingsNote>& notes) {
  if (notes.empty()) return;
  QStringList lines;
  for (const SettingsNote& note : notes) {
    lines.append(QString::fromStdString(note.text));
    if (commandLineBatch_) std::fprintf(stderr, "zorel: warning: %s\n", note.text.c_str());
  }
  ui::CurrentDialogs().ShowWarning(
      this, QStringLiteral("The settings: ") + lines.join(QStringLiteral(";\n")) + u'.');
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
  // The window is gone: what the save met goes to standard error.
  for (const SettingsNote& note : TakeSettingsNotes()) {
    std::fprintf(stderr, "zorel: warning: %s\n", note.text.c_str());
  }
  TgaFiles.clear();
}

namespace {

// Where a product goes, for the question before a batch.
QString WhereProductsGo(const BatchPlan& plan, const ui::Fallbacks& fallbacks) {
  if (plan.destination == Destination::kBesideInput || fallbacks.folderMissing) {
    return QStringLiteral("beside its picture");
  }
  const QString folder = QDir::toNativeSeparators(QString::fromStdString(plan.folder));
  return plan.destination == Destination::kDesktop
             ? QStringLiteral("on the desktop (%1)").arg(folder)
             : QStringLiteral("in %1").arg(folder);
}

// What an exception in flight says; call it only inside a catch block.
std::string CurrentExceptionText() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown error";
  }
}

}  // namespace

void TMainFrm::Execute(bool ask) {
  if (batch_ != nullptr) return;  // one batch at a time; the actions are off meanwhile
  std::vector<std::string> files;
  files.reserve(static_cast<std::size_t>(TgaFiles.size()));
  for (const QString& path : TgaFiles) files.push_back(path.toStdString());
  const bool setupShown = isDispSetupDlg;
  if (setupShown && !ShowSetupDialog()) {
    if (commandLineBatch_)
      std::fputs("zorel: the setup dialog was cancelled: nothing converted\n", stderr);
    return;
  }
  try {
    // The stamp as its file is now: one that went since the mask was made
    // gives the built-in stamp, and the batch says so.
    BuildMask();
  } catch (...) {
    if (commandLineBatch_) {
      std::fprintf(stderr, "zorel: %s: nothing converted\n", CurrentExceptionText().c_str());
    }
    ui::ShowCurrentException(this);
    return;
  }
  // Taken after the dialog: the batch keeps what it chose.
  BatchPlan plan = TakeBatchPlan();
  plan.conversion.checks.lod = true;
  const ui::Fallbacks fallbacks = ui::FallbacksNow();
  const QStringList fallbackLines = ui::FallbackLines(fallbacks, ui::Tense::kComing);
  if (commandLineBatch_) {
    for (const QString& line : fallbackLines) {
      std::fprintf(stderr, "zorel: warning: %s\n", line.toLocal8Bit().constData());
    }
  }
  // The setup dialog's OK is the person's word, with its notes in view.
  if (!setupShown && (ask || !fallbackLines.isEmpty())) {
    QString question;
    if (ask) {
      question =
          (files.size() == 1 ? QStringLiteral("Convert this picture?")
                             : QStringLiteral("Convert these %1 pictures?").arg(files.size()));
      constexpr std::size_t kNamed = 8;
      for (std::size_t i = 0; i < files.size() && i < kNamed; ++i) {
        question += u'\n' + QDir::toNativeSeparators(TgaFiles[static_cast<qsizetype>(i)]);
      }
      if (files.size() > kNamed) {
        question += QStringLiteral("\nand %1 more").arg(files.size() - kNamed);
      }
      question += QStringLiteral("\n\nEach becomes NAME_Protected.tga %1; nothing is overwritten.")
                      .arg(WhereProductsGo(plan, fallbacks));
    }
    if (!fallbackLines.isEmpty()) {
      if (!question.isEmpty()) question += QStringLiteral("\n\n");
      question += fallbackLines.join(QStringLiteral(".\n")) + u'.';
    }
    if (!ui::CurrentDialogs().Confirm(this, question, QStringLiteral("Convert"))) {
      if (commandLineBatch_) std::fputs("zorel: cancelled: nothing converted\n", stderr);
      return;
    }
  }
  RunBatch(files, plan, fallbacks);
  opened_.clear();
  if (ShowOutcome()) {
    // As if chosen in the setup dialog: the batches to come keep it too.
    GlobalSettings().options = ShapeKept(GlobalSettings().options);
    plan.conversion.options = ShapeKept(plan.conversion.options);
    const std::vector<std::string> again = outcome_.shapeLost;
    RunBatch(again, std::move(plan), fallbacks, true);
    ShowOutcome();
  }
  if (closeAfterBatch_) QTimer::singleShot(0, this, &QWidget::close);
}

void TMainFrm::RunBatch(const std::vector<std::string>& files, BatchPlan plan,
                        const ui::Fallbacks& fallbacks, bool again) {
  outcome_ = BatchOutcome{};
  outcome_.total = files.size();
  outcome_.convertedAgain = again;
  outcome_.fallbacks = fallbacks;
  // The original size is never rebuilt, so there is no shape to keep.
  outcome_.keepShapeMends = ShapeKeepingHelps(plan.conversion.options);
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
  outcome_.notReached = batch.NotReached().size();
}

namespace {

// One line for every file a stop left, however many.
QString NotReachedLine(std::size_t count) {
  return count == 1 ? QStringLiteral("1 file after the stop was not converted")
                    : QStringLiteral("%1 files after the stop were not converted").arg(count);
}

}  // namespace

void TMainFrm::SetBusy(bool busy) {
  ActConvert->setEnabled(!busy);
  ActSetup->setEnabled(!busy);
  DropDst1->SetAcceptDrop(!busy);
}

void TMainFrm::ShowPanel(const QStringList& lines) {
  auto* column = static_cast<QVBoxLayout*>(Panel1->layout());
  while (lines_.size() < lines.size()) {
    auto* line = new QLabel(Panel1);
    line->setObjectName(QStringLiteral("PanelLine"));
    line->setAlignment(Qt::AlignCenter);
    line->setTextFormat(Qt::RichText);
    // Rich text is laid out with the font's leading, which some faces make
    // negative: the label keeps the whole height of its line.
    line->setMinimumHeight(line->fontMetrics().height());
    connect(line, &QLabel::linkActivated, this, [this](const QString& link) {
      ui::RunHandler(this, [&] { Panel1LinkActivated(link); });
    });
    // Before the last stretch.
    column->insertWidget(column->count() - 1, line);
    lines_.append(line);
  }
  for (qsizetype i = 0; i < lines_.size(); ++i) {
    const QString text = i < lines.size() ? lines[i] : QString();
    lines_[i]->setVisible(i < lines.size());
    lines_[i]->setText(text);
    // Only a link takes the focus, so that Tab goes from link to link.
    const bool link = text.contains(QStringLiteral("<a "));
    lines_[i]->setTextInteractionFlags(
        link ? Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard : Qt::NoTextInteraction);
    lines_[i]->setFocusPolicy(link ? Qt::StrongFocus : Qt::NoFocus);
  }
  // Laid out at once, not at the next turn of the event loop: the lines
  // change while a batch's messages arrive.
  column->activate();
}

void TMainFrm::ShowProgress() {
  const std::size_t done =
      outcome_.products.size() + static_cast<std::size_t>(outcome_.notConverted.size());
  ShowPanel({QStringLiteral("Converting %1 of %2...")
                 .arg(std::min(done + 1, outcome_.total))
                 .arg(outcome_.total),
             QStringLiteral("<a href=\"stop\">Stop after this file</a>")});
}

void TMainFrm::ShowOpened() {
  const qsizetype count = TgaFiles.size();
  QStringList lines{count == 1 ? QStringLiteral("1 picture opened:")
                               : QStringLiteral("%1 pictures opened:").arg(count)};
  constexpr qsizetype kNamed = 3;
  const int width = Panel1->width() - 8;
  for (qsizetype i = 0; i < count && i < kNamed; ++i) {
    const QString name = QFileInfo(TgaFiles[i]).fileName();
    lines.append(Caption->fontMetrics().elidedText(name, Qt::ElideMiddle, width).toHtmlEscaped());
  }
  if (count > kNamed) lines.append(QStringLiteral("and %1 more").arg(count - kNamed));
  lines.append(QStringLiteral("<a href=\"convert\">Convert</a>"));
  ShowPanel(lines);
}

bool TMainFrm::ShowOutcome() {
  const std::size_t written = outcome_.products.size();
  QStringList notConverted = outcome_.notConverted;
  if (outcome_.notReached > 0) notConverted.append(NotReachedLine(outcome_.notReached));
  const std::size_t failed =
      static_cast<std::size_t>(outcome_.notConverted.size()) + outcome_.notReached;
  const auto warned = static_cast<std::size_t>(outcome_.warnings.size());
  const auto damaged = static_cast<std::size_t>(outcome_.damaged.size());
  const auto files = [](std::size_t n) {
    return n == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(n);
  };
  QStringList lines;
  if (written == 0) {
    lines.append(QStringLiteral("No product written"));
  } else {
    QStringList folders;
    for (const std::string& product : outcome_.products) {
      const QString folder = QFileInfo(QString::fromStdString(product)).absolutePath();
      if (!folders.contains(folder)) folders.append(folder);
    }
    lastFolder_ = QFileInfo(QString::fromStdString(outcome_.products.back())).absolutePath();
    const QString shown = Caption->fontMetrics().elidedText(QDir::toNativeSeparators(lastFolder_),
                                                            Qt::ElideMiddle, Panel1->width() - 8);
    lines.append(written == 1 ? QStringLiteral("1 product written to")
                              : QStringLiteral("%1 products written to").arg(written));
    if (folders.size() > 1)
      lines.append(QStringLiteral("%1 folders, the last:").arg(folders.size()));
    lines.append(shown.toHtmlEscaped());
    lines.append(QStringLiteral("<a href=\"open\">Open folder</a>"));
  }
  if (failed > 0) lines.append(files(failed) + QStringLiteral(" not converted"));
  if (damaged > 0) lines.append(QStringLiteral("%1 from a damaged file").arg(damaged));
  if (warned > 0) lines.append(files(warned) + QStringLiteral(" with a warning"));
  const auto notFine = static_cast<std::size_t>(outcome_.readers.size());
  if (notFine > 0) lines.append(QStringLiteral("%1 not fine for every reader").arg(notFine));
  ShowPanel(lines);
  const bool remedy = !outcome_.convertedAgain && outcome_.keepShapeMends &&
                      !outcome_.shapeLost.empty() && !closeAfterBatch_;
  Panel1->setToolTip(lastFolder_.isEmpty() ? QString() : QDir::toNativeSeparators(lastFolder_));
  // What the settings fell back on matters only where a product was written.
  const QStringList notes =
      written > 0 ? ui::FallbackLines(outcome_.fallbacks, ui::Tense::kDone) : QStringList();

  if (commandLineBatch_) {
    for (const QString& line : outcome_.warnings) {
      std::fprintf(stderr, "zorel: warning: %s\n", line.toLocal8Bit().constData());
    }
    // In zorel-cli's words: converted, but not cleanly.
    for (const QString& line : outcome_.damaged) {
      std::fprintf(stderr, "zorel: %s\n", line.toLocal8Bit().constData());
    }
    for (const QString& line : outcome_.renames) {
      std::fprintf(stderr, "zorel: %s\n", line.toLocal8Bit().constData());
    }
    // A verdict's first line is the warning, the readers' lines under it tell why.
    for (const QString& entry : outcome_.readers) {
      const QStringList entryLines = entry.split(u'\n');
      std::fprintf(stderr, "zorel: warning: %s\n", entryLines.front().toLocal8Bit().constData());
      for (const QString& line : entryLines.mid(1)) {
        std::fprintf(stderr, "zorel: %s\n", line.toLocal8Bit().constData());
      }
    }
    if (remedy) {
      std::fprintf(stderr, "zorel: %s: the report's button, or \"%s\" in the setup\n",
                   kKeepShapeRemedy, ShapeKeptCaption().c_str());
    }
    for (const QString& line : notConverted) {
      std::fprintf(stderr, "zorel: %s\n", line.toLocal8Bit().constData());
    }
    // A warning is no failure: its file was converted. Neither batch may fail.
    if (!outcome_.convertedAgain) exitStatus_ = 0;
    if (failed > 0 || damaged > 0) exitStatus_ = 1;
  }
  if (failed == 0 && warned == 0 && notFine == 0 && damaged == 0 && notes.isEmpty() &&
      outcome_.renames.isEmpty() && !outcome_.convertedAgain) {
    return false;
  }
  ui::BatchReportText report;
  report.summary = QStringLiteral("Every file was converted.");
  if (outcome_.notReached > 0) {
    report.summary = QStringLiteral("The batch was stopped: %1 of %2 files were not converted.")
                         .arg(failed)
                         .arg(outcome_.total);
  } else if (failed > 0) {
    report.summary =
        QStringLiteral("%1 of %2 files were not converted:").arg(failed).arg(outcome_.total);
  } else if (damaged > 0) {
    report.summary =
        QStringLiteral("%1 of %2 files were converted from a damaged file, not cleanly:")
            .arg(damaged)
            .arg(outcome_.total);
  }
  report.lines = notConverted;
  report.notes = notes;
  report.damaged = outcome_.damaged;
  report.warnings = outcome_.warnings;
  report.renames = outcome_.renames;
  report.readers = outcome_.readers;
  report.readersHeading = QStringLiteral("Not fine for every reader:");
  if (outcome_.convertedAgain) {
    report.summary =
        QStringLiteral("Converted again keeping the shape; \"%1\" is now on in the setup. ")
            .arg(QString::fromStdString(ShapeKeptCaption())) +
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
                 QString::fromStdString(ShapeKeptCaption()));
  }
  return ui::CurrentDialogs().ShowReport(this, report) && remedy;
}

void TMainFrm::Panel1LinkActivated(const QString& link) {
  if (link == QLatin1String("stop") && batch_ != nullptr) {
    batch_->RequestStop();
    ShowPanel({QStringLiteral("Stopping after this file...")});
  } else if (link == QLatin1String("open") && !lastFolder_.isEmpty()) {
    if (!ui::CurrentDialogs().OpenUrl(QUrl::fromLocalFile(lastFolder_))) {
      ui::CurrentDialogs().ShowError(
          this, ui::ErrorBoxText(QStringLiteral("Cannot open %1: the desktop has no program "
                                                "that shows folders")
                                     .arg(QDir::toNativeSeparators(lastFolder_))));
    }
  } else if (link == QLatin1String("convert") && !opened_.isEmpty() && batch_ == nullptr) {
    // The link is the person's word.
    TgaFiles = opened_;
    Execute();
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
  const QString said = QString::fromStdString(text);
  if (outcome_.renamesInReport) {
    outcome_.renames.append(said);
    return;
  }
  outcome_.renamesInReport = ui::CurrentDialogs().ShowRenameWarning(this, said);
}

void TMainFrm::Converted(const std::string& input, const std::string& product,
                         const Result& result) {
  outcome_.products.push_back(product);
  for (const std::string& notice : result.notices) {
    outcome_.warnings.append(QString::fromStdString(input + " " + notice));
  }
  if (!result.damage.empty())
    outcome_.damaged.append(QString::fromStdString(input + ": " + result.damage));
  const QString entry = ReaderEntry(input, product, result);
  outcome_.everyProduct.append(entry);
  if (result.verdict.kind != VerdictKind::kFine) outcome_.readers.append(entry);
  if (result.verdict.kind == VerdictKind::kShapeLost) outcome_.shapeLost.push_back(input);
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
  if (chosen.isEmpty()) return;
  BuildMask();  // the stamp as its file is now, as a batch takes it
  ui::ShowLodPreview(this, chosen, TakeBatchPlan().conversion);
}

void TMainFrm::ActSetupExecute() {
  MakeForms();
  if (setupDlg_ != nullptr) setupDlg_->Execute();
  // Only what was changed here is stored; the rest now follows the store,
  // which another program may have changed, the stamp included.
  const Settings before = GlobalSettings();
  SaveChangedSettings();
  SaySettingsNotes(TakeSettingsNotes());
  const Settings& now = GlobalSettings();
  // Only the stamp, the size and the method make the mask.
  if (now.AlphaImage != before.AlphaImage || now.options.size != before.options.size ||
      now.options.method != before.options.method) {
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
