#include "ui/batch_report.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "ui/error_box.h"

namespace zorel::ui {

namespace {

constexpr int kListWidth = 560;
constexpr int kListMostHeight = 160;

QPlainTextEdit* EntryList(const QString& name, const QStringList& entries, QWidget* parent) {
  auto* list = new QPlainTextEdit(parent);
  list->setObjectName(name);
  list->setReadOnly(true);
  list->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // A blank line between entries: a long one wraps.
  list->setPlainText(entries.join(QStringLiteral("\n\n")));
  list->setMinimumWidth(kListWidth);
  return list;
}

// As high as its entries need, wrapped at the least width (the scroll bar's
// room kept), up to a limit; beyond it the list scrolls. Once polished: the
// font is the one drawn.
void FitHeight(QPlainTextEdit* list) {
  const QFontMetrics metrics(list->font());
  const int frame = 2 * list->frameWidth() + 2 * int(list->document()->documentMargin());
  const int wrapWidth =
      kListWidth - frame - list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
  const int needed =
      metrics.boundingRect(QRect(0, 0, wrapWidth, 1 << 20), Qt::TextWordWrap, list->toPlainText())
          .height();
  list->setMinimumHeight(std::clamp(needed + frame + metrics.lineSpacing(),
                                    3 * metrics.lineSpacing() + frame, kListMostHeight));
}

}  // namespace

TBatchReport::TBatchReport(const BatchReportText& report, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("BatchReport"));
  setWindowTitle(ApplicationTitle());

  auto* icon = new QLabel(this);
  const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(side, side));
  icon->setAlignment(Qt::AlignTop);
  auto* text = new QLabel(report.summary, this);
  text->setObjectName(QStringLiteral("Summary"));
  text->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  // Enter keeps meaning OK: the remedy writes files, so it is chosen on purpose.
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);

  auto* top = new QHBoxLayout;
  top->addWidget(icon);
  top->addWidget(text, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  const auto addHeading = [this, layout](const QString& name, const QString& words) {
    auto* heading = new QLabel(words, this);
    heading->setObjectName(name);
    heading->setWordWrap(true);
    layout->addWidget(heading);
  };
  const auto addList = [this, layout, &addHeading](const char* name, const char* heading,
                                                   const QStringList& entries) {
    if (entries.isEmpty()) return;
    addHeading(QString::fromLatin1(name) + QStringLiteral("Heading"), QString::fromLatin1(heading));
    layout->addWidget(EntryList(QString::fromLatin1(name), entries, this), 1);
  };
  addList("Notes", "Instead of what the setup names:", report.notes);
  if (!report.lines.isEmpty()) {
    layout->addWidget(EntryList(QStringLiteral("Files"), report.lines, this), 1);
  }
  addList("Damaged", "Converted from a damaged file, so not cleanly:", report.damaged);
  addList("Warnings", "Converted with a warning:", report.warnings);
  addList("Renames", "Renamed, as a file of that name was there:", report.renames);
  if (!report.readers.isEmpty()) {
    addHeading(QStringLiteral("ReadersHeading"), report.readersHeading);
    layout->addWidget(EntryList(QStringLiteral("Readers"), report.readers, this), 1);
  }
  if (!report.remedy.isEmpty()) {
    if (!report.remedyNote.isEmpty()) addHeading(QStringLiteral("RemedyNote"), report.remedyNote);
    QPushButton* remedy = buttons->addButton(report.remedy, QDialogButtonBox::ActionRole);
    remedy->setObjectName(QStringLiteral("RemedyBtn"));
    remedy->setAutoDefault(false);
    connect(remedy, &QPushButton::clicked, this, [this] {
      remedyChosen_ = true;
      accept();
    });
  }
  layout->addWidget(buttons);
  // No higher than the lists need, so that the box fits a small screen.
  ensurePolished();
  for (QPlainTextEdit* list : findChildren<QPlainTextEdit*>()) FitHeight(list);
  // A wrapped line's lowest height is that of one line: at the least width
  // it needs more.
  for (QLabel* label : findChildren<QLabel*>()) {
    if (!label->wordWrap()) continue;
    const int least = label == text ? kListWidth - side - top->spacing() : kListWidth;
    label->setMinimumHeight(label->heightForWidth(least));
  }
  layout->invalidate();
  layout->activate();
  resize(sizeHint().width(), minimumSizeHint().height());
}

}  // namespace zorel::ui
