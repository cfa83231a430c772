#pragma once

#include <QDialog>

#include "ui/dialogs.h"

namespace zorel::ui {

// The one report after a batch in which some files were not converted, were
// converted from a damaged file or with a warning, were renamed past the
// first box, gave products not every reader takes as their maps, or met a
// stamp or folder that is gone: a summary line, then what the batch used
// instead of the setup's choice, each file not converted and why, then under
// headings of their own the damaged files, the warnings, the renames and what
// the readers make of the products, each in a list that scrolls; the remedy's
// button beside OK.
// The whole report as plain text, as its Copy button puts it on the
// clipboard: the summary, then each list under its heading, then the remedy's
// note.
QString BatchReportPlainText(const BatchReportText& report);

class TBatchReport : public QDialog {
  Q_OBJECT

 public:
  explicit TBatchReport(const BatchReportText& text, QWidget* parent = nullptr);

  bool RemedyChosen() const { return remedyChosen_; }

 private:
  bool remedyChosen_ = false;
};

}  // namespace zorel::ui
