#pragma once

#include <QColor>
#include <QPalette>

#include "engine/readers/verdict.h"

namespace zorel::ui {

// The colour a verdict is shown in, by the engine's severity: green for
// fine, amber for a warning, red for broken; darker on a light background,
// lighter on a dark one, so that each stays readable.
QColor SeverityColour(Severity severity, const QPalette& palette);

}  // namespace zorel::ui
