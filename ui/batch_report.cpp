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

TBatchReport::TBatchReport(const QString& summary, const QStringList& lines, QWidget* parent)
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
  auto* list = new QPlainTextEdit(this);
  list->setObjectName(QStringLiteral("Files"));
  list->setReadOnly(true);
  list->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // A blank line between entries: a long one wraps.
  list->setPlainText(lines.join(QStringLiteral("\n\n")));
  list->setMinimumSize(560, 160);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);

  auto* top = new QHBoxLayout;
  top->addWidget(icon);
  top->addWidget(text, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(list, 1);
  layout->addWidget(buttons);
}

}  // namespace zorel::ui
