#pragma once

#include <functional>
#include <string>
#include <utility>

#include <QMainWindow>
#include <QStringList>

#include "conversion/job.h"
#include "ui/drop_dst.h"

class QAction;
class QLabel;

namespace zorel::ui {
class TAboutBox;
class TSetupDlg;
}  // namespace zorel::ui

namespace zorel {

// The main window: takes pictures from drops, the "Convert..." dialog and the
// command line and runs one batch for each; writes the settings at the end.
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
  // The command-line arguments after the program's own path.
  void SetCommandLine(const QStringList& arguments) { arguments_ = arguments; }

  // One batch over TgaFiles.
  void Execute();
  // One file; failures are silent.
  void ExecuteOne(const QString& fn);

  // JobHost
  bool ShowSetupDialog() override;
  void RenameWarning(const std::string& text) override;
  void Converted(const std::string& input, const std::string& product) override;
  void Skipped(const std::string& input, const std::string& reason) override;

  bool isFirst = false;
  // The paths of the next batch, in order, duplicates kept.
  QStringList TgaFiles;

 signals:
  void FileConverted(const QString& input, const QString& product);
  void FileSkipped(const QString& input, const QString& reason);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormCreate();
  void FormShow();
  void FormDestroy();
  void ActConvertExecute();
  void ActPreviewExecute();
  void ActSetupExecute();
  void ActAboutExecute();
  void ActExitExecute();
  void DropDst1FileDrop(ui::TDropDst* sender, const QStringList& files, int x, int y);

  QLabel* Panel1;
  ui::TDropDst* DropDst1;
  QAction* ActConvert;
  QAction* ActPreview;
  QAction* ActSetup;
  QAction* ActExit;
  QAction* ActAbout;

  ui::TAboutBox* aboutBox_ = nullptr;
  ui::TSetupDlg* setupDlg_ = nullptr;
  std::function<void()> formsMaker_;
  QStringList arguments_;
};

}  // namespace zorel
