#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QMainWindow>
#include <QStringList>

#include "app/batch_outcome.h"
#include "engine/product/mask.h"
#include "files/job.h"
#include "files/written_products.h"
#include "settings/settings.h"
#include "ui/drop_dst.h"
#include "ui/fallbacks.h"

class QAction;
class QCloseEvent;
class QLabel;

namespace zorel::ui {
class TAboutBox;
class TSetupDlg;
}  // namespace zorel::ui

namespace zorel {

class BatchThread;

// The main window: takes pictures from drops, the "Convert..." dialog, the
// command line and the desktop's "Open" and runs one batch for each; writes
// the settings at the end. Whatever a batch falls back on or meets (a stamp
// or folder that is gone, a damaged file, renames) is said before it writes
// and in its report.
class TMainFrm : public QMainWindow, public JobHost {
  Q_OBJECT

 public:
  // Runs FormCreate: loads the settings and builds the mask.
  explicit TMainFrm(QWidget* parent = nullptr);
  // Runs FormDestroy: writes the settings.
  ~TMainFrm() override;

  // The windows created after this one; the actions show them.
  void SetForms(ui::TAboutBox* aboutBox, ui::TSetupDlg* setupDlg);
  // Instead: a maker that creates them and calls SetForms, run by MakeForms
  // or when the window first needs them, whichever comes first.
  void SetFormsMaker(std::function<void()> maker) { formsMaker_ = std::move(maker); }
  void MakeForms();
  // The files on the command line (command-line mode): converted as the
  // window is up, then the program closes.
  void SetCommandLine(const QStringList& arguments) { arguments_ = arguments; }
  // Files the desktop opened with the program (zorel --open): shown in the
  // window and converted only once the person says so.
  void SetOpened(const QStringList& files) { opened_ = files; }

  // One batch over TgaFiles: the setup dialog first when asked for; when it
  // is not shown, a question before anything is written if `ask` or if the
  // settings fall back. Then the files on a thread of their own while the
  // window stays alive, with progress and a way to stop in the panel, every
  // product checked against every reader. Returns when the batch is over,
  // after its report; when the report's remedy is chosen, after the files it
  // mends were converted again keeping the shape, and that batch's report.
  void Execute(bool ask = false);

  // JobHost
  void RenameWarning(const std::string& text) override;
  void Converted(const std::string& input, const std::string& product,
                 const Result& result) override;
  void Skipped(const std::string& input, const std::string& reason) override;

  // 1 when the command line's batch left any file unconverted or converted
  // one from a damaged file (or was cancelled), else 0: the program's exit
  // status in command-line mode.
  int ExitStatus() const { return exitStatus_; }

  // The settings in force and the mask made from them.
  const Settings& CurrentSettings() const { return settings_.value; }
  const ProtectionMask& Mask() const { return mask_; }
  // Takes `settings` as if chosen in the setup dialog, and their mask.
  void UseSettings(const Settings& settings);

  bool isFirst = false;
  // The paths of the next batch, in order, duplicates kept.
  QStringList TgaFiles;

 signals:
  void FileConverted(const QString& input, const QString& product);
  void FileSkipped(const QString& input, const QString& reason);

 protected:
  void showEvent(QShowEvent* event) override;
  // While a batch runs, closing stops it after the current file and closes
  // the window when it is over.
  void closeEvent(QCloseEvent* event) override;

 private:
  // The menu and the keys of its actions (main_window_menu.cpp).
  void MakeMenus();
  void FormCreate();
  void FormShow();
  void FormDestroy();
  void ActConvertExecute();
  void ActPreviewExecute();
  void ActPreviewAsIsExecute();
  void ActSetupExecute();
  void ActAboutExecute();
  void ActExitExecute();
  // Files dropped on the panel (DropDst1FileDrop).
  void FilesDropped(ui::TDropDst* sender, const QStringList& files, int x, int y);
  // False when the person cancelled it.
  bool ShowSetupDialog();

  // With `mends`, the remedy's batch: file i mends the product at mends[i].
  void RunBatch(const std::vector<std::string>& files, BatchPlan plan,
                const ui::Fallbacks& fallbacks, std::vector<std::string> mends = {});
  // The caption, then `lines` (rich text) each on a label of its own.
  void ShowPanel(const QStringList& lines);
  void ShowProgress();
  void ShowOpened();
  // Said in a box, and on standard error in command-line mode.
  void SaySettingsNotes(const std::vector<SettingsNote>& notes);
  // True when the person chose to convert again keeping the shape.
  bool ShowOutcome();
  void PanelLinkActivated(const QString& link);
  void SetBusy(bool busy);

  QWidget* dropPanel;  // Panel1: the window's client area
  QLabel* Caption;
  QList<QLabel*> lines_;     // under the caption; the unused ones hidden
  ui::TDropDst* dropTarget;  // DropDst1
  QAction* ActConvert;
  QAction* ActPreview;
  QAction* ActPreviewAsIs;
  QAction* ActSetup;
  QAction* ActExit;
  QAction* ActAbout;

  HeldSettings settings_;
  ProtectionMask mask_;  // MaskImage
  ui::TAboutBox* aboutBox_ = nullptr;
  ui::TSetupDlg* setupDlg_ = nullptr;
  std::function<void()> formsMaker_;
  QStringList arguments_;
  QStringList opened_;                       // until they are converted
  std::vector<SettingsNote> settingsNotes_;  // from the start-up's load
  BatchThread* batch_ = nullptr;             // while a batch runs
  BatchOutcome outcome_;
  // Every product this window wrote: the remedy replaces only these, and
  // only while unchanged.
  WrittenProducts written_;
  QString lastFolder_;  // where the last batch's last product went
  bool closeAfterBatch_ = false;
  bool commandLineBatch_ = false;
  int exitStatus_ = 0;
};

}  // namespace zorel
