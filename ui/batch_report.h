#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

namespace zorel::ui {

// The one report after a batch in which some files were not converted or
// were converted with a warning: a summary line, then each file not converted
// and why, then under a heading of their own the warnings, each in a list
// that scrolls.
class TBatchReport : public QDialog {
  Q_OBJECT

 public:
  TBatchReport(const QString& summary, const QStringList& lines, const QStringList& warnings,
               QWidget* parent = nullptr);
};

}  // namespace zorel::ui
