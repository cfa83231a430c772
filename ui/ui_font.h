#pragma once

#include <QFont>
#include <QStringList>

namespace zorel::ui {

// The windows' font at `pixelSize`: Tahoma when the system has it (or Wine's
// Tahoma-metric copy can be loaded), otherwise the first narrow sans serif
// face whose captions fit the setup dialog's 110-pixel lists. When no face
// fits at the designed size, every size is made smaller by as many pixels as
// the narrowest face needs.
QFont UiFont(int pixelSize);

// The family UiFont settled on.
QString UiFontFamily();

struct UiFontChoice {
  QString family;  // empty: none of the families is installed
  int shrink = 0;  // pixels taken off every size
};

// The first of `families` that fits the lists at the designed size; when none
// does, the one that fits with the least shrink.
UiFontChoice ChooseUiFont(const QStringList& families);

// How many pixels the widest list entry overflows a 110-pixel list in `font`
// (0 or less: every entry fits).
int ListOverflow(const QFont& font);

}  // namespace zorel::ui
