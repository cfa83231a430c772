#pragma once

#include <QFont>
#include <QString>

namespace zorel::ui {

// `text` broken into lines of at most about fifty characters of `font` (the
// tooltips' own by default), at blanks; a word longer than a line keeps a
// line of its own. A tooltip left to itself runs on to the screen's edge.
QString ReadableToolTip(const QString& text, const QFont* font = nullptr);

// The widest line ReadableToolTip makes in `font`, in pixels.
int ToolTipLineWidth(const QFont& font);

}  // namespace zorel::ui
