#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

namespace zorel::ui {

// The one report after a batch in which some files were not converted: a
// summary line, then each such file and why, in a list that scrolls.
class TBatchReport : public QDialog {
  Q_OBJECT

 public:
  TBatchReport(const QString& summary, const QStringList& lines, QWidget* parent = nullptr);
};

}  // namespace zorel::ui
