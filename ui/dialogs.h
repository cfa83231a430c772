#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "engine/readers/verdict.h"

class QDialog;
class QFileDialog;
class QUrl;
class QWidget;

namespace zorel::ui {

// What the report after a batch says.
struct BatchReportText {
  QString summary;
  // One per file that was not converted: "<file>: <why>".
  QStringList lines;
  // One per warning about a file that was: "<file> <notice>".
  QStringList warnings;
  // One per input that was itself a product of ours, converted all the same:
  // "<file> -> <product>".
  QStringList alreadyProducts;
  // Products and what every reader makes of them: "<file> -> <product>:
  // <verdict>", then the readers' lines that tell why, indented.
  QStringList readers;
  // The verdict's severity of each entry of `readers`, which colours it.
  std::vector<Severity> readerSeverities;
  QString readersHeading;
  // What the batch used instead of what the setup names, e.g. the built-in
  // stamp for a stamp picture that is gone.
  QStringList notes;
  // One per file converted from a damaged file: "<file>: <damage>".
  QStringList damaged;
  // The renames the person asked to hear here rather than in a box each.
  QStringList renames;
  // The remedy's batch: "replaced <product> with the mended product", or why
  // a product stays and where its mended one went.
  QStringList mended;
  // How to upload the products, when some are within 128 x 128; empty for none.
  QString upload;
  // The one action that mends them and what it does; empty for none.
  QString remedy;
  QString remedyNote;
};

// Every modal box and picker the program shows goes through here, so that
// tests can answer them without a nested event loop.
class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // The standard error box: caption = the application title, error icon, OK.
  virtual void ShowError(QWidget* parent, const QString& text) = 0;
  // A modal warning with one OK button.
  virtual void ShowWarning(QWidget* parent, const QString& text) = 0;
  // The rename warning: a modal warning with one OK button and a check box
  // that sends the batch's further renames to its report; true when ticked.
  virtual bool ShowRenameWarning(QWidget* parent, const QString& text) = 0;
  // A modal question before something is written: `action` (the default
  // button) or Cancel; true for `action`.
  virtual bool Confirm(QWidget* parent, const QString& text, const QString& action) = 0;
  // The report after a batch, with an OK button and the remedy's button when
  // there is one; true when the person chose the remedy.
  virtual bool ShowReport(QWidget* parent, const BatchReportText& report) = 0;
  // Several existing files; empty when cancelled. `filters` in Qt's
  // "Name (*.a *.b)" form, the first one selected.
  virtual QStringList OpenFiles(QWidget* parent, const QStringList& filters) = 0;
  // One file that need not exist; empty when cancelled.
  virtual QString OpenFile(QWidget* parent, const QStringList& filters) = 0;
  // A file-system folder, starting at `start` when that is one; empty when
  // cancelled.
  virtual QString PickFolder(QWidget* parent, const QString& prompt, const QString& start) = 0;
  // Runs `dialog` modally; its QDialog::DialogCode.
  virtual int ShowModal(QDialog* dialog) = 0;
  // Opens an address with the desktop's default handler; false when there
  // is none or it failed.
  virtual bool OpenUrl(const QUrl& url) = 0;
};

// The real Qt boxes and pickers.
class QtDialogs : public Dialogs {
 public:
  void ShowError(QWidget* parent, const QString& text) override;
  void ShowWarning(QWidget* parent, const QString& text) override;
  bool ShowRenameWarning(QWidget* parent, const QString& text) override;
  bool Confirm(QWidget* parent, const QString& text, const QString& action) override;
  bool ShowReport(QWidget* parent, const BatchReportText& report) override;
  QStringList OpenFiles(QWidget* parent, const QStringList& filters) override;
  QString OpenFile(QWidget* parent, const QStringList& filters) override;
  QString PickFolder(QWidget* parent, const QString& prompt, const QString& start) override;
  int ShowModal(QDialog* dialog) override;
  bool OpenUrl(const QUrl& url) override;
};

// The rename warning's check box.
inline constexpr char kRenamesInReport[] = "Tell the rest of this batch's renames in its report";

// The folder picker's dialog, as it is shown: folders only, a new folder may
// be made there, nothing renamed or deleted.
void PrepareFolderDialog(QFileDialog& dialog);

// The process-wide set in use; the real Qt dialogs unless replaced.
Dialogs& CurrentDialogs();
// nullptr goes back to the real Qt dialogs. The caller keeps ownership.
void SetCurrentDialogs(Dialogs* dialogs);

}  // namespace zorel::ui
