#pragma once

#include <QString>
#include <QStringList>

class QDialog;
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
  // Products and what every reader makes of them: "<file> -> <product>:
  // <verdict>", then the readers' lines that tell why, indented.
  QStringList readers;
  QString readersHeading;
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
  // Opens an address with the desktop's default handler; failures are silent.
  virtual void OpenUrl(const QUrl& url) = 0;
};

// The real Qt boxes and pickers.
class QtDialogs : public Dialogs {
 public:
  void ShowError(QWidget* parent, const QString& text) override;
  void ShowWarning(QWidget* parent, const QString& text) override;
  bool ShowReport(QWidget* parent, const BatchReportText& report) override;
  QStringList OpenFiles(QWidget* parent, const QStringList& filters) override;
  QString OpenFile(QWidget* parent, const QStringList& filters) override;
  QString PickFolder(QWidget* parent, const QString& prompt, const QString& start) override;
  int ShowModal(QDialog* dialog) override;
  void OpenUrl(const QUrl& url) override;
};

// The process-wide set in use; the real Qt dialogs unless replaced.
Dialogs& CurrentDialogs();
// nullptr goes back to the real Qt dialogs. The caller keeps ownership.
void SetCurrentDialogs(Dialogs* dialogs);

}  // namespace zorel::ui
