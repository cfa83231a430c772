#include "ui/batch_report.h"

#include <algorithm>
#include <vector>

#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include "ui/error_box.h"
#include "ui/severity_colour.h"

namespace zorel::ui {

namespace {

constexpr int kListWidth = 560;
constexpr int kListMostHeight = 160;

// Each entry's first line, its verdict, coloured by its severity when it
// has one.
QPlainTextEdit* EntryList(const QString& name, const QStringList& entries,
                          const std::vector<Severity>& severities, QWidget* parent) {
  auto* list = new QPlainTextEdit(parent);
  list->setObjectName(name);
  list->setReadOnly(true);
  list->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  list->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // A blank line between entries: a long one wraps.
  list->setPlainText(entries.join(QStringLiteral("\n\n")));
  list->setMinimumWidth(kListWidth);
  QTextBlock block = list->document()->firstBlock();
  for (qsizetype n = 0; n < entries.size() && block.isValid(); ++n) {
    if (static_cast<std::size_t>(n) < severities.size()) {
      QTextCursor cursor(block);
      cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
      QTextCharFormat format;
      format.setForeground(
          SeverityColour(severities[static_cast<std::size_t>(n)], list->palette()));
      cursor.mergeCharFormat(format);
    }
    // Past the entry's lines and the blank line after it.
    for (qsizetype lines = entries[n].count(u'\n') + 2; lines > 0 && block.isValid(); --lines)
      block = block.next();
  }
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

struct Section {
  const char* name;
  QString heading;  // empty: none
  const QStringList& entries;
  std::vector<Severity> severities;
};

// The report's lists in the order shown.
std::vector<Section> Sections(const BatchReportText& report) {
  return {
      {"Notes", QStringLiteral("Instead of what the setup names:"), report.notes, {}},
      {"Files", QString(), report.lines, {}},
      {"Damaged",
       QStringLiteral("Converted from a damaged file, so not cleanly:"),
       report.damaged,
       {}},
      {"Warnings", QStringLiteral("Converted with a warning:"), report.warnings, {}},
      {"AlreadyProducts",
       QStringLiteral("Already ZOREL products, protected again:"),
       report.alreadyProducts,
       {}},
      {"Renames", QStringLiteral("Renamed, as a file of that name was there:"), report.renames, {}},
      {"Mended", QStringLiteral("The products mended:"), report.mended, {}},
      {"Readers", report.readersHeading, report.readers, report.readerSeverities},
  };
}

// Selectable with the mouse and the keyboard, so that a line can be copied
// into a message or a forum post.
void MakeSelectable(QLabel* label) {
  label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

}  // namespace

QString BatchReportPlainText(const BatchReportText& report) {
  QStringList parts{report.summary};
  for (const Section& section : Sections(report)) {
    if (section.entries.isEmpty()) continue;
    QString part;
    if (!section.heading.isEmpty()) part = section.heading + u'\n';
    part += section.entries.join(u'\n');
    parts.append(part);
  }
  if (!report.upload.isEmpty()) parts.append(report.upload);
  if (!report.remedyNote.isEmpty()) parts.append(report.remedyNote);
  return parts.join(QStringLiteral("\n\n")) + u'\n';
}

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
  MakeSelectable(text);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  // Enter keeps meaning OK: the remedy writes files, so it is chosen on purpose.
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  QPushButton* copy = buttons->addButton(QStringLiteral("Copy"), QDialogButtonBox::ActionRole);
  copy->setObjectName(QStringLiteral("CopyBtn"));
  copy->setAutoDefault(false);
  copy->setToolTip(QStringLiteral("Copies the whole report as text"));
  const QString plain = BatchReportPlainText(report);
  connect(copy, &QPushButton::clicked, this,
          [plain] { QGuiApplication::clipboard()->setText(plain); });

  auto* top = new QHBoxLayout;
  top->addWidget(icon);
  top->addWidget(text, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  const auto addHeading = [this, layout](const QString& name, const QString& words) {
    auto* heading = new QLabel(words, this);
    heading->setObjectName(name);
    heading->setWordWrap(true);
    MakeSelectable(heading);
    layout->addWidget(heading);
  };
  for (const Section& section : Sections(report)) {
    if (section.entries.isEmpty()) continue;
    const QString name = QString::fromLatin1(section.name);
    if (!section.heading.isEmpty()) addHeading(name + QStringLiteral("Heading"), section.heading);
    layout->addWidget(EntryList(name, section.entries, section.severities, this), 1);
  }
  if (!report.upload.isEmpty()) addHeading(QStringLiteral("UploadAdvice"), report.upload);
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
