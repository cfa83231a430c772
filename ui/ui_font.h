#pragma once

#include <QFont>
#include <QProxyStyle>
#include <QStringList>

namespace zorel::ui {

// The windows' font at `pixelSize`: Tahoma when the system has it (or Wine's
// Tahoma-metric copy can be loaded), otherwise the first narrow sans serif
// face whose captions fit the setup dialog's 110-pixel lists and whose lines
// are low enough for the main window's panel. When no face fits at the
// designed size, every size is made smaller by as many pixels as the first
// face that fits needs. Glyphs keep their own widths (hinted only
// upright), whatever hinting the system's font configuration asks for, so
// that a caption is as wide on every machine.
QFont UiFont(int pixelSize);

// The family UiFont settled on.
QString UiFontFamily();

struct UiFontChoice {
  QString family;  // empty: none of the families is installed
  int shrink = 0;  // pixels taken off every size
};

// The most pixels the rule takes off.
inline constexpr int kUiFontMaxShrink = 3;

// The faces the rule tries, in its order.
QStringList UiFontFamilies();

// From now on UiFont gives `choice` instead of what the rule settled on, so
// that tests can lay the windows out in every face and size it may choose.
void UseUiFont(const UiFontChoice& choice);

// The first of `families` that fits at the designed size; when none does,
// the first that fits with the least shrink.
UiFontChoice ChooseUiFont(const QStringList& families);

// Whether `choice` fits: every list entry in its list, and the main window's
// most lines, each as high as a label of the face needs, in its panel.
bool UiFontFits(const UiFontChoice& choice);

// How high a one-line label in `font` is, plain or rich text.
int LabelLineHeight(const QFont& font);

// How many pixels the widest list entry overflows a 110-pixel list in `font`
// (0 or less: every entry fits), drawn in ListStyle.
int ListOverflow(const QFont& font);

// The setup dialog's drop-down lists: the application's style, but a list
// that is not editable gives its entry the room up to its arrow, as the
// designed lists do, rather than leave a gap before it.
class ListStyle : public QProxyStyle {
 public:
  ListStyle();
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                       const QWidget* widget) const override;
};

}  // namespace zorel::ui
