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

// Faces with metrics close to Tahoma's first, broader ones last.
const char* const kFamilies[] = {
    "Tahoma",
    "Verdana",
    "DejaVu Sans Condensed",
    "Liberation Sans Narrow",
    "Nimbus Sans Narrow",
    "Arial",
    "Liberation Sans",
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

int ListWidthFor(const QFont& font) {
  const int textWidth = QFontMetrics(font).horizontalAdvance(QString::fromLatin1(kWidestItem));
  QStyleOptionComboBox option;
  option.editable = false;
  const QSize contents(textWidth, QFontMetrics(font).height());
  return QApplication::style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents).width();
}

QString ChooseFamily() {
  LoadTahomaIfMissing();
  QString narrowest;
  int narrowestWidth = 0;
  for (const char* name : kFamilies) {
    const QString family = QString::fromLatin1(name);
    if (!QFontDatabase::hasFamily(family)) continue;
    QFont font(family);
    font.setPixelSize(kDesignPixelSize);
    const int width = ListWidthFor(font);
    if (width <= kListWidth) return family;
    if (narrowest.isEmpty() || width < narrowestWidth) {
      narrowest = family;
      narrowestWidth = width;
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
