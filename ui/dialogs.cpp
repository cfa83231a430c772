#include "ui/dialogs.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

#include "ui/batch_report.h"
#include "ui/error_box.h"

namespace zorel::ui {

namespace {

Dialogs* currentDialogs = nullptr;

// The open dialog of both pickers: the list shows only the entries' names, as
// "TGA File", not their patterns, and the first entry is chosen. The chosen
// files; empty when cancelled.
QStringList RunOpenDialog(QWidget* parent, const QStringList& filters, QFileDialog::FileMode mode) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(mode);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setNameFilters(filters);
  if (!filters.isEmpty()) dialog.selectNameFilter(filters.front());
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles();
}

}  // namespace

void QtDialogs::ShowError(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Critical, ApplicationTitle(), text, QMessageBox::Ok, parent);
  box.exec();
}

void QtDialogs::ShowWarning(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Ok, parent);
  box.exec();
}

bool QtDialogs::ShowReport(QWidget* parent, const BatchReportText& report) {
  TBatchReport box(report, parent);
  box.exec();
  return box.RemedyChosen();
}

QStringList QtDialogs::OpenFiles(QWidget* parent, const QStringList& filters) {
  return RunOpenDialog(parent, filters, QFileDialog::ExistingFiles);
}

QString QtDialogs::OpenFile(QWidget* parent, const QStringList& filters) {
  const QStringList chosen = RunOpenDialog(parent, filters, QFileDialog::AnyFile);
  return chosen.isEmpty() ? QString() : chosen.front();
}

QString QtDialogs::PickFolder(QWidget* parent, const QString& prompt, const QString& start) {
  QFileDialog dialog(parent, prompt, start);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::Directory);
  // ReadOnly takes away the new-folder button (and renaming, deleting).
  dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::ReadOnly);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

int QtDialogs::ShowModal(QDialog* dialog) {
  return dialog->exec();
}

void QtDialogs::OpenUrl(const QUrl& url) {
  QDesktopServices::openUrl(url);
}

Dialogs& CurrentDialogs() {
  static QtDialogs real;
  return currentDialogs != nullptr ? *currentDialogs : real;
}

void SetCurrentDialogs(Dialogs* dialogs) {
  currentDialogs = dialogs;
}

}  // namespace zorel::ui
