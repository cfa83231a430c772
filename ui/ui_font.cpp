#include "ui/ui_font.h"

#include <algorithm>
#include <optional>

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QStringList>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionComboBox>

namespace zorel::ui {

namespace {

// The entries of the setup dialog's two drop-down lists, 110 pixels wide.
const char* const kListItems[] = {"TGA:Original size", "TGA:64x64", "TGA:128x128", "Alpha blend",
                                  "Mesh transparent"};
constexpr int kListWidth = 110;
constexpr int kDesignPixelSize = 11;
// Below this the captions get hard to read; the narrowest face is used there
// even if it does not quite fit.
constexpr int kMaxShrink = kUiFontMaxShrink;
// The main window's panel is 136 pixels high and shows at most nine lines
// (after a batch with every kind of outcome) and half a line of space.
constexpr int kPanelHeight = 136;
constexpr int kPanelLines = 9;
// The empty space Fusion leaves between a list's entry and its arrow, which
// the entry may take.
constexpr int kArrowGap = 4;

// Tahoma first; then faces narrow enough for the windows' fixed pixel positions,
// broader ones last.
const char* const kFamilies[] = {
    "Tahoma",
    "Liberation Sans Narrow",
    "Nimbus Sans Narrow",
    "Arial Narrow",
    "DejaVu Sans Condensed",
    "Liberation Sans",
    "Arial",
    "Nimbus Sans",
    "DejaVu Sans",
};

// Debian's fonts-wine ships a Tahoma-metric face that fontconfig does not list.
const char* const kTahomaFiles[] = {
    "/usr/share/wine/fonts/tahoma.ttf",
    "/usr/lib/wine/fonts/tahoma.ttf",
};

void LoadTahomaIfMissing() {
  if (QFontDatabase::hasFamily(QStringLiteral("Tahoma"))) return;
  for (const char* path : kTahomaFiles) {
    if (QFile::exists(QString::fromLatin1(path)) &&
        QFontDatabase::addApplicationFont(QString::fromLatin1(path)) >= 0) {
      return;
    }
  }
}

QFont FontAt(const QString& family, int pixelSize) {
  QFont font(family);
  font.setPixelSize(pixelSize);
  font.setStyleHint(QFont::SansSerif);
  // Full hinting (a font configuration without rules) widens Tahoma's
  // captions by a tenth.
  font.setHintingPreference(QFont::PreferVerticalHinting);
  return font;
}

UiFontChoice Choose() {
  LoadTahomaIfMissing();
  UiFontChoice choice = ChooseUiFont(UiFontFamilies());
  if (choice.family.isEmpty()) {
    choice.family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  }
  return choice;
}

std::optional<UiFontChoice>& Override() {
  static std::optional<UiFontChoice> choice;
  return choice;
}

const UiFontChoice& Chosen() {
  if (Override()) return *Override();
  static const UiFontChoice choice = Choose();
  return choice;
}

}  // namespace

ListStyle::ListStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

QRect ListStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                SubControl sub, const QWidget* widget) const {
  QRect rect = QProxyStyle::subControlRect(control, option, sub, widget);
  if (control != CC_ComboBox || sub != SC_ComboBoxEditField) return rect;
  const auto* box = qstyleoption_cast<const QStyleOptionComboBox*>(option);
  if (box != nullptr && !box->editable) rect.setRight(rect.right() + kArrowGap);
  return rect;
}

int ListOverflow(const QFont& font) {
  QStyleOptionComboBox option;
  option.rect = QRect(0, 0, kListWidth, 21);
  option.editable = false;
  option.subControls = QStyle::SC_All;
  const ListStyle style;
  const QRect field =
      style.subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, nullptr);
  // The label is drawn one pixel inside the field on each side.
  const int room = field.width() - 2;
  const QFontMetrics metrics(font);
  int widest = 0;
  for (const char* item : kListItems) {
    widest = std::max(widest, metrics.horizontalAdvance(QString::fromLatin1(item)));
  }
  return widest - room;
}

int LabelLineHeight(const QFont& font) {
  // A link is rich text, which some faces set with more leading than plain
  // text; the taller of the two.
  QLabel rich;
  rich.setFont(font);
  rich.setTextFormat(Qt::RichText);
  rich.setText(QStringLiteral("<a href=\"x\">Xg</a>"));
  QLabel plain(QStringLiteral("Xg"));
  plain.setFont(font);
  return std::max(
      {rich.sizeHint().height(), plain.sizeHint().height(), QFontMetrics(font).height()});
}

namespace {

bool PanelLinesFit(const QFont& font) {
  const int line = LabelLineHeight(font);
  return kPanelLines * line + line / 2 <= kPanelHeight;
}

}  // namespace

bool UiFontFits(const UiFontChoice& choice) {
  const QFont font = FontAt(choice.family, kDesignPixelSize - choice.shrink);
  return ListOverflow(font) <= 0 && PanelLinesFit(font);
}

UiFontChoice ChooseUiFont(const QStringList& families) {
  QStringList installed;
  for (const QString& family : families) {
    if (QFontDatabase::hasFamily(family)) installed.append(family);
  }
  if (installed.isEmpty()) return {};
  for (int shrink = 0; shrink <= kMaxShrink; ++shrink) {
    for (const QString& family : installed) {
      if (UiFontFits({family, shrink})) return {family, shrink};
    }
  }
  // Nothing fits even at the smallest size: the narrowest face there, of
  // those whose lines fit the panel when any do; a caption cut at its end
  // reads better than lines running into each other.
  const auto smallest = [](const QString& family) {
    return FontAt(family, kDesignPixelSize - kMaxShrink);
  };
  QStringList candidates;
  for (const QString& family : installed) {
    if (PanelLinesFit(smallest(family))) candidates.append(family);
  }
  if (candidates.isEmpty()) candidates = installed;
  QString narrowest = candidates.front();
  int least = ListOverflow(smallest(narrowest));
  for (const QString& family : candidates) {
    const int overflow = ListOverflow(smallest(family));
    if (overflow < least) {
      narrowest = family;
      least = overflow;
    }
  }
  return {narrowest, kMaxShrink};
}

QStringList UiFontFamilies() {
  QStringList families;
  for (const char* name : kFamilies) families.append(QString::fromLatin1(name));
  return families;
}

void UseUiFont(const UiFontChoice& choice) {
  LoadTahomaIfMissing();
  Override() = choice;
}

QString UiFontFamily() {
  return Chosen().family;
}

QFont UiFont(int pixelSize) {
  return FontAt(Chosen().family, pixelSize - Chosen().shrink);
}

}  // namespace zorel::ui
