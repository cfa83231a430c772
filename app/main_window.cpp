#include "app/main_window.h"

#include <exception>
#include <memory>
#include <optional>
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

#include "app/batch_question.h"
#include "app/batch_thread.h"
#include "app/command_line_report.h"
#include "engine/convert.h"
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

}  // namespace

TMainFrm::TMainFrm(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("MainFrm"));
  setWindowTitle(QStringLiteral("ZOREL"));
  setFont(ui::UiFont(11));

  // A panel with its centred caption; below it, each on a label of its own
  // so that no two can run into each other in any font: a batch's progress
  // and its stop link, then what the last batch wrote and where, with a link
  // that opens the folder.
  dropPanel = new QWidget(this);
  dropPanel->setObjectName(QStringLiteral("Panel1"));
  dropPanel->setFixedSize(kClientSize);
  Caption = new QLabel(kDropCaption, dropPanel);
  Caption->setObjectName(QStringLiteral("Caption"));
  Caption->setAlignment(Qt::AlignCenter);
  auto* column = new QVBoxLayout(dropPanel);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addStretch(1);
  column->addWidget(Caption);
  // Room for the lines' labels, added as needed, before the last stretch.
  column->addSpacing(QFontMetrics(font()).height() / 2);
  column->addStretch(1);
  setCentralWidget(dropPanel);

  MakeMenus();
  // The client area is fixed; the window is as tall as the menu bar needs.
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  dropTarget = new ui::TDropDst(this);
  dropTarget->setObjectName(QStringLiteral("DropDst1"));
  dropTarget->SetControl(dropPanel);
  dropTarget->SetTarget(ui::htControl);
  dropTarget->SetAcceptDrop(true);
  dropTarget->SetOnFileDrop([this](ui::TDropDst* sender, const QStringList& files, int x, int y) {
    FilesDropped(sender, files, x, y);
  });
  dropTarget->Loaded();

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
    settings_.Load();
  } catch (...) {
    // The rest of the start-up still needs the list, the mask and isFirst;
    // they are made from the settings in force (clamped).
    ui::ShowCurrentException(this);
    settings_.value.Clamp();
  }
  // A value brought into range or a settings file set aside is said once
  // the window is up.
  settingsNotes_ = TakeSettingsNotes();
  TgaFiles.clear();
  mask_ = MaskOf(settings_.value);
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
    if (commandLineBatch_) WriteCommandLineWarning(note.text);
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
  settings_.SaveChanged();
  // The window is gone: what the save met goes to standard error.
  for (const SettingsNote& note : TakeSettingsNotes()) WriteCommandLineWarning(note.text);
  TgaFiles.clear();
}

namespace {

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
  const bool setupShown = settings_.value.isDispSetupDlg;
  if (setupShown && !ShowSetupDialog()) {
    if (commandLineBatch_) WriteNothingConverted("the setup dialog was cancelled");
    return;
  }
  try {
    // The stamp as its file is now: one that went since the mask was made
    // gives the built-in stamp, and the batch says so.
    mask_ = MaskOf(settings_.value);
  } catch (...) {
    if (commandLineBatch_) WriteNothingConverted(CurrentExceptionText());
    ui::ShowCurrentException(this);
    return;
  }
  // Taken after the dialog: the batch keeps what it chose.
  BatchPlan plan = PlanFromSettings(settings_.value, std::make_shared<const ProtectionMask>(mask_));
  plan.conversion.checks.lod = true;
  // Every batch is checked: its verdicts, not the lossy upload's figures
  // within 128 x 128, which the 3-D preview measures for one product.
  plan.conversion.checks.lossyUploadWithinBox = false;
  const ui::Fallbacks fallbacks = ui::FallbacksNow(settings_.value);
  const QStringList fallbackLines = ui::FallbackLines(fallbacks, ui::Tense::kComing);
  if (commandLineBatch_) {
    for (const QString& line : fallbackLines) {
      WriteCommandLineWarning(line.toLocal8Bit().toStdString());
    }
  }
  // The setup dialog's OK is the person's word, with its notes in view.
  if (!setupShown && (ask || !fallbackLines.isEmpty())) {
    const QString question = BatchQuestion(TgaFiles, plan, fallbacks, fallbackLines, ask);
    if (!ui::CurrentDialogs().Confirm(this, question, QStringLiteral("Convert"))) {
      if (commandLineBatch_) WriteNothingConverted("cancelled");
      return;
    }
  }
  RunBatch(files, plan, fallbacks);
  opened_.clear();
  if (ShowOutcome()) {
    // As if chosen in the setup dialog: the batches to come keep it too.
    settings_.value.options = Mended(settings_.value.options);
    plan.conversion.options = Mended(plan.conversion.options);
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
  outcome_.remedyHelps = RemedyHelps(plan.conversion.options);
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

void TMainFrm::SetBusy(bool busy) {
  ActConvert->setEnabled(!busy);
  ActSetup->setEnabled(!busy);
  dropTarget->SetAcceptDrop(!busy);
}

void TMainFrm::ShowPanel(const QStringList& lines) {
  auto* column = static_cast<QVBoxLayout*>(dropPanel->layout());
  while (lines_.size() < lines.size()) {
    auto* line = new QLabel(dropPanel);
    line->setObjectName(QStringLiteral("PanelLine"));
    line->setAlignment(Qt::AlignCenter);
    line->setTextFormat(Qt::RichText);
    // Rich text is laid out with the font's leading, which some faces make
    // negative: the label keeps the whole height of its line.
    line->setMinimumHeight(line->fontMetrics().height());
    connect(line, &QLabel::linkActivated, this, [this](const QString& link) {
      ui::RunHandler(this, [&] { PanelLinkActivated(link); });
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
  const std::size_t done = outcome_.Done();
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
  const int width = dropPanel->width() - 8;
  for (qsizetype i = 0; i < count && i < kNamed; ++i) {
    const QString name = QFileInfo(TgaFiles[i]).fileName();
    lines.append(Caption->fontMetrics().elidedText(name, Qt::ElideMiddle, width).toHtmlEscaped());
  }
  if (count > kNamed) lines.append(QStringLiteral("and %1 more").arg(count - kNamed));
  lines.append(QStringLiteral("<a href=\"convert\">Convert</a>"));
  ShowPanel(lines);
}

bool TMainFrm::ShowOutcome() {
  // A batch that wrote nothing leaves the folder of the one before.
  if (!outcome_.products.empty()) lastFolder_ = outcome_.LastFolder();
  const QString shownFolder = Caption->fontMetrics().elidedText(
      QDir::toNativeSeparators(lastFolder_), Qt::ElideMiddle, dropPanel->width() - 8);
  ShowPanel(OutcomePanelLines(outcome_, shownFolder));
  dropPanel->setToolTip(lastFolder_.isEmpty() ? QString() : QDir::toNativeSeparators(lastFolder_));
  const bool remedy = outcome_.OffersRemedy() && !closeAfterBatch_;
  if (commandLineBatch_) {
    WriteCommandLineReport(outcome_, remedy);
    // A warning is no failure: its file was converted. Neither batch may fail.
    if (!outcome_.convertedAgain) exitStatus_ = 0;
    if (outcome_.Failed() > 0 || !outcome_.damaged.isEmpty()) exitStatus_ = 1;
  }
  const std::optional<ui::BatchReportText> report = OutcomeReport(outcome_, remedy);
  return report && ui::CurrentDialogs().ShowReport(this, *report) && remedy;
}

void TMainFrm::PanelLinkActivated(const QString& link) {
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
  if (setupDlg_ == nullptr) return true;
  std::optional<ui::TSetupDlg::Choice> choice = setupDlg_->Execute(settings_.value, mask_);
  if (!choice) return false;
  settings_.value = std::move(choice->settings);
  mask_ = std::move(choice->mask);
  return true;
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
  outcome_.AddConverted(input, product, result);
  if (batch_ != nullptr) ShowProgress();
  emit FileConverted(QString::fromStdString(input), QString::fromStdString(product));
}

void TMainFrm::Skipped(const std::string& input, const std::string& reason) {
  outcome_.AddSkipped(input, reason);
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
  mask_ = MaskOf(settings_.value);  // the stamp as its file is now, as a batch takes it
  const BatchPlan plan =
      PlanFromSettings(settings_.value, std::make_shared<const ProtectionMask>(mask_));
  if (ui::ShowLodPreview(this, chosen, plan.conversion)) {
    // As if chosen in the setup dialog: the batches to come keep it too.
    settings_.value.options = Mended(settings_.value.options);
  }
}

// Any picture as it is, a product of ours or another tool's among them:
// what every reader makes of it, nothing converted.
void TMainFrm::ActPreviewAsIsExecute() {
  const QString chosen =
      ui::CurrentDialogs().OpenFile(this, ui::QtNameFilters(QString::fromLatin1(kConvertFilter)));
  if (chosen.isEmpty()) return;
  ui::ShowAsIsPreview(this, chosen);
}

void TMainFrm::ActSetupExecute() {
  ShowSetupDialog();
  // Only what was changed here is stored; the rest now follows the store,
  // which another program may have changed, the stamp included.
  const Settings before = settings_.value;
  settings_.SaveChanged();
  SaySettingsNotes(TakeSettingsNotes());
  const Settings& now = settings_.value;
  // Only the stamp, the size and the method make the mask.
  if (now.AlphaImage != before.AlphaImage || now.options.size != before.options.size ||
      now.options.method != before.options.method) {
    mask_ = MaskOf(now);
  }
}

void TMainFrm::UseSettings(const Settings& settings) {
  mask_ = MaskOf(settings);
  settings_.value = settings;
}

void TMainFrm::ActAboutExecute() {
  MakeForms();
  if (aboutBox_ != nullptr) ui::CurrentDialogs().ShowModal(aboutBox_);
}

void TMainFrm::ActExitExecute() {
  close();
}

void TMainFrm::FilesDropped(ui::TDropDst* sender, const QStringList& files, int x, int y) {
  (void)sender;
  (void)x;
  (void)y;
  TgaFiles = files;
  Execute();
}

}  // namespace zorel
