#include "ui/ui_font.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace zorel::ui {

namespace {

// The widest caption the windows must fit: the first size entry, in a drop-down
// list 110 pixels wide.
constexpr char kWidestItem[] = "TGA:Original size";
constexpr int kListWidth = 110;
constexpr int kDesignPixelSize = 11;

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

// How much wider the widest entry is than the text room of a 110-pixel list
// (negative or 0: it fits).
int Overflow(const QFont& font) {
  QStyleOptionComboBox option;
  option.rect = QRect(0, 0, kListWidth, 21);
  option.editable = false;
  option.subControls = QStyle::SC_All;
  const QRect field = QApplication::style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                            QStyle::SC_ComboBoxEditField);
  // The label is drawn one pixel inside the field on each side.
  const int room = field.width() - 2;
  return QFontMetrics(font).horizontalAdvance(QString::fromLatin1(kWidestItem)) - room;
}

QString ChooseFamily() {
  LoadTahomaIfMissing();
  QString narrowest;
  int narrowestOverflow = 0;
  for (const char* name : kFamilies) {
    const QString family = QString::fromLatin1(name);
    if (!QFontDatabase::hasFamily(family)) continue;
    QFont font(family);
    font.setPixelSize(kDesignPixelSize);
    const int overflow = Overflow(font);
    if (overflow <= 0) return family;
    if (narrowest.isEmpty() || overflow < narrowestOverflow) {
      narrowest = family;
      narrowestOverflow = overflow;
    }
  }
  return narrowest.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()
                             : narrowest;
}

}  // namespace

QString UiFontFamily() {
  static const QString family = ChooseFamily();
  return family;
}

QFont UiFont(int pixelSize) {
  QFont font(UiFontFamily());
  font.setPixelSize(pixelSize);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

}  // namespace zorel::ui
