#pragma once

#include <QFont>

namespace zorel::ui {

// The windows' font at `pixelSize`: Tahoma when the system has it (or Wine's
// Tahoma-metric copy can be loaded), otherwise the first narrow sans serif
// face that fits "TGA:Original size" into its 110-pixel list.
QFont UiFont(int pixelSize);

// The family UiFont settled on.
QString UiFontFamily();

}  // namespace zorel::ui
