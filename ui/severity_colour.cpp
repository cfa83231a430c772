/*
 * Picks one of two shades for each severity, the lighter when the palette's Base colour has a
 * lightness under 128.
 */
#include "ui/severity_colour.h"

namespace zorel::ui {

QColor SeverityColour(Severity severity, const QPalette& palette) {
  // The browser edition's colours, which keep 4.5:1 against either background.
  const bool dark = palette.color(QPalette::Base).lightness() < 128;
  switch (severity) {
    case Severity::kFine:
      return dark ? QColor(0x7f, 0xd4, 0x8e) : QColor(0x1b, 0x6e, 0x2a);
    case Severity::kBroken:
      return dark ? QColor(0xff, 0x8a, 0x80) : QColor(0xa8, 0x20, 0x1a);
    // Leaves the switch for the amber return, which also serves a value outside the three cases.
    case Severity::kWarning:
      break;
  }
  return dark ? QColor(0xf2, 0xb3, 0x5a) : QColor(0xa3, 0x5c, 0x00);
}

}  // namespace zorel::ui
