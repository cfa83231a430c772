/*
 * Wraps text greedily by measured pixel width, paragraph by paragraph, against 50 average
 * character widths of the font.
 */
#include "ui/tool_tips.h"

#include <QFontMetrics>
#include <QStringList>
#include <QToolTip>

namespace zorel::ui {

namespace {

constexpr int kLineChars = 50;

}  // namespace

int ToolTipLineWidth(const QFont& font) {
  return kLineChars * QFontMetrics(font).averageCharWidth();
}

QString ReadableToolTip(const QString& text, const QFont* font) {
  const QFont used = font != nullptr ? *font : QToolTip::font();
  const QFontMetrics metrics(used);
  const int width = ToolTipLineWidth(used);
  QStringList lines;
  for (const QString& paragraph : text.split(u'\n')) {
    // An empty paragraph still appends this empty line, so blank lines survive.
    QString line;
    for (const QString& word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
      const QString longer = line.isEmpty() ? word : line + u' ' + word;
      // Without the test for an empty line, a word wider than the limit would leave an empty line
      // before it.
      if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
        lines.append(line);
        line = word;
      } else {
        line = longer;
      }
    }
    lines.append(line);
  }
  return lines.join(u'\n');
}

}  // namespace zorel::ui
