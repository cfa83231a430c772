#include "ui/dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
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

bool QtDialogs::ShowRenameWarning(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Ok, parent);
  // A batch that renames hundreds of files would otherwise hold a box for each.
  auto* rest = new QCheckBox(QString::fromLatin1(kRenamesInReport), &box);
  box.setCheckBox(rest);
  box.exec();
  return rest->isChecked();
}

bool QtDialogs::Confirm(QWidget* parent, const QString& text, const QString& action) {
  QMessageBox box(QMessageBox::Question, ApplicationTitle(), text, QMessageBox::Cancel, parent);
  QPushButton* yes = box.addButton(action, QMessageBox::AcceptRole);
  box.setDefaultButton(yes);
  box.exec();
  return box.clickedButton() == yes;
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

void PrepareFolderDialog(QFileDialog& dialog) {
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::Directory);
  // Not ReadOnly: that takes away the new-folder button as well.
  dialog.setOptions(QFileDialog::ShowDirsOnly);
  // A picker chooses; renaming and deleting are the file manager's. (Qt's own
  // dialog; a native one has none of these.)
  for (const char* name : {"qt_rename_action", "qt_delete_action"}) {
    if (auto* action = dialog.findChild<QAction*>(QString::fromLatin1(name))) {
      action->setVisible(false);
    }
  }
  for (QShortcut* shortcut : dialog.findChildren<QShortcut*>()) {
    if (shortcut->key() == QKeySequence(QKeySequence::Delete)) shortcut->setEnabled(false);
  }
}

QString QtDialogs::PickFolder(QWidget* parent, const QString& prompt, const QString& start) {
  QFileDialog dialog(parent, prompt, start);
  PrepareFolderDialog(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

int QtDialogs::ShowModal(QDialog* dialog) {
  return dialog->exec();
}

bool QtDialogs::OpenUrl(const QUrl& url) {
  return QDesktopServices::openUrl(url);
}

Dialogs& CurrentDialogs() {
  static QtDialogs real;
  return currentDialogs != nullptr ? *currentDialogs : real;
}

void SetCurrentDialogs(Dialogs* dialogs) {
  currentDialogs = dialogs;
}

}  // namespace zorel::ui
