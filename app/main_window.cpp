#include "app/main_window.h"

#include <vector>

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "conversion/mask.h"
#include "settings/settings.h"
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

const char kConvertFilter[] =
    "All File Type|*.tga;*.png;*.jpg;*.jpeg;*.bmp|TGA File|*.tga|PNG File|*.png|"
    "JPEG File|*.jpeg|BMP File|*.bmp";

}  // namespace

TMainFrm::TMainFrm(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("MainFrm"));
  setWindowTitle(QStringLiteral("ZOREL"));
  setFont(ui::UiFont(11));

  Panel1 = new QLabel(QStringLiteral("Drop your Sculpt Map File"), this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setAlignment(Qt::AlignCenter);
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
  Execute();
  close();
}

void TMainFrm::FormDestroy() {
  SaveSettings();
  TgaFiles.clear();
}

void TMainFrm::Execute() {
  std::vector<std::string> files;
  files.reserve(static_cast<std::size_t>(TgaFiles.size()));
  for (const QString& path : TgaFiles) files.push_back(path.toStdString());
  zorel::Execute(files, *this);
}

void TMainFrm::ExecuteOne(const QString& fn) {
  zorel::ExecuteOne(fn.toStdString(), *this);
}

bool TMainFrm::ShowSetupDialog() {
  MakeForms();
  return setupDlg_ == nullptr || setupDlg_->Execute();
}

void TMainFrm::RenameWarning(const std::string& text) {
  ui::CurrentDialogs().ShowWarning(this, QString::fromStdString(text));
}

void TMainFrm::Converted(const std::string& input, const std::string& product) {
  emit FileConverted(QString::fromStdString(input), QString::fromStdString(product));
}

void TMainFrm::Skipped(const std::string& input, const std::string& reason) {
  emit FileSkipped(QString::fromStdString(input), QString::fromStdString(reason));
}

void TMainFrm::ActConvertExecute() {
  const QStringList chosen =
      ui::CurrentDialogs().OpenFiles(this, ui::QtNameFilters(QString::fromLatin1(kConvertFilter)));
  if (chosen.isEmpty()) return;
  TgaFiles = chosen;
  Execute();
}

// The far-away shape of a map's product before anything is written.
void TMainFrm::ActPreviewExecute() {
  const QString chosen =
      ui::CurrentDialogs().OpenFile(this, ui::QtNameFilters(QString::fromLatin1(kConvertFilter)));
  if (!chosen.isEmpty()) ui::ShowLodPreview(this, chosen);
}

void TMainFrm::ActSetupExecute() {
  MakeForms();
  if (setupDlg_ != nullptr) setupDlg_->Execute();
  SaveSettings();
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
