#include "ui/batch_report.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "ui/error_box.h"

namespace zorel::ui {

namespace {

QPlainTextEdit* EntryList(const QString& name, const QStringList& entries, QWidget* parent) {
  auto* list = new QPlainTextEdit(parent);
  list->setObjectName(name);
  list->setReadOnly(true);
  list->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // A blank line between entries: a long one wraps.
  list->setPlainText(entries.join(QStringLiteral("\n\n")));
  list->setMinimumSize(560, 160);
  return list;
}

}  // namespace

TBatchReport::TBatchReport(const QString& summary, const QStringList& lines,
                           const QStringList& warnings, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("BatchReport"));
  setWindowTitle(ApplicationTitle());

  auto* icon = new QLabel(this);
  const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(side, side));
  icon->setAlignment(Qt::AlignTop);
  auto* text = new QLabel(summary, this);
  text->setObjectName(QStringLiteral("Summary"));
  text->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);

  auto* top = new QHBoxLayout;
  top->addWidget(icon);
  top->addWidget(text, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  if (!lines.isEmpty()) layout->addWidget(EntryList(QStringLiteral("Files"), lines, this), 1);
  if (!warnings.isEmpty()) {
    auto* heading = new QLabel(QStringLiteral("Converted with a warning:"), this);
    heading->setObjectName(QStringLiteral("WarningsHeading"));
    layout->addWidget(heading);
    layout->addWidget(EntryList(QStringLiteral("Warnings"), warnings, this), 1);
  }
  layout->addWidget(buttons);
}

}  // namespace zorel::ui
