/*
 * Builds a fixed-size dialog: a bevelled panel with the emblem and text labels, above an OK
 * button. The constructor places the labels by pixel, but measures some of them so that later ones
 * move right or down when a font runs wider than designed. FormCreate runs last and adds the
 * version to the product name. A click on the link label arrives in eventFilter, which hands it to
 * MakerLinkClick to open the page.
 */
#include "ui/about_box.h"

#include <algorithm>

#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>

#include "resources/embedded.h"
#include "ui/bevel_panel.h"
#include "ui/dialogs.h"
#include "ui/error_box.h"
#include "ui/ui_font.h"

namespace zorel::ui {

namespace {

// The panel ends at y 144 and the button at y 178, so moving either means checking this height.
constexpr QSize kClientSize(300, 184);

QLabel* PlacedLabel(const QString& text, QWidget* parent, const char* name, QPoint at) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->move(at);
  // Sized to its text at once, because the constructor reads the geometry of one label to place
  // the next.
  label->adjustSize();
  return label;
}

}  // namespace

QString TAboutBox::MakerPage() {
  return QStringLiteral("https://merodin-works.example/");
}

QImage TAboutBox::Emblem() {
  const auto bytes = EmbeddedResource("emblem64");
  if (bytes.empty()) return {};
  return QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "PNG");
}

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QStringLiteral("Version infomation"));
  // CustomizeWindowHint turns off the default title bar hints, so the title and the close button
  // have to be asked for by name.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  QFont font = UiFont(12);
  setFont(font);
  QPalette black = palette();
  black.setColor(QPalette::WindowText, Qt::black);
  setPalette(black);
  setFixedSize(kClientSize);

  const QImage emblem = Emblem();
  if (!emblem.isNull()) setWindowIcon(QIcon(QPixmap::fromImage(emblem)));

  auto* panel = new BevelPanel(this);
  panel->setObjectName(QStringLiteral("Panel1"));
  panel->setGeometry(4, 5, 293, 140);

  programIcon = new QLabel(panel);
  programIcon->setObjectName(QStringLiteral("ProgramIcon"));
  programIcon->setGeometry(7, 7, 64, 64);
  programIcon->setScaledContents(true);
  if (!emblem.isNull()) programIcon->setPixmap(QPixmap::fromImage(emblem));

  productName = PlacedLabel(QStringLiteral("ZOREL"), panel, "ProductName", {77, 7});
  productSubtitle = PlacedLabel(QStringLiteral("- Brisvane -"), panel, "ProductName2", {77, 33});
  QLabel* maker = PlacedLabel(QStringLiteral("MERODIN WORKS"), panel, "Label3", {39, 87});
  // It continues the maker's line, which ends where it starts in the
  // designed face; a broader face moves it on and gives it the room left,
  // and the link goes below it.
  programLine = PlacedLabel(QStringLiteral("  Program: MERODIN"), panel, "Comments",
                            {std::max(137, maker->geometry().right() + 1), 87});
  // Its width on one line, taken before wrapping: a wrapping label's hint
  // is narrower than its text in some faces, which broke the line in two.
  const int oneLine = programLine->sizeHint().width();
  programLine->setWordWrap(true);
  // At x 137 the room is 293 - 7 - 137 = 149: a line of 130 keeps 130, one of 200 is cut to 149
  // and wraps, and one of 90 is widened to 118.
  programLine->setFixedWidth(
      std::max(118, std::min(oneLine, panel->width() - 7 - programLine->x())));
  // With the width fixed this settles the height, wrapped lines included, which the link's
  // position below depends on.
  programLine->adjustSize();

  makerLink = PlacedLabel(MakerPage(), panel, "L1",
                          {69, std::max(111, programLine->geometry().bottom() + 1)});
  QFont linkFont = font;
  linkFont.setFamilies(
      {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"), UiFontFamily()});
  makerLink->setFont(linkFont);
  QPalette blue = makerLink->palette();
  blue.setColor(QPalette::WindowText, Qt::blue);
  makerLink->setPalette(blue);
  makerLink->setCursor(Qt::PointingHandCursor);
  // PlacedLabel measured the text in the dialog's font; the link's own font needs a second
  // measure.
  makerLink->adjustSize();
  // A plain QLabel has no clicked signal, so the dialog watches the label's mouse events itself.
  makerLink->installEventFilter(this);

  okButton = new QPushButton(QStringLiteral("OK"), this);
  okButton->setObjectName(QStringLiteral("OKButton"));
  okButton->setGeometry(125, 151, 55, 28);
  okButton->setDefault(true);
  okButton->setFocus();
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

  FormCreate();
}

// Appends to the text already there, so it must run once, after productName is made; a second call
// would add the version twice.
void TAboutBox::FormCreate() {
  productName->setText(productName->text() + QStringLiteral(" Ver.") +
                       QStringLiteral(ZOREL_VERSION));
  productName->adjustSize();
}

void TAboutBox::MakerLinkClick() {
  // The address is read back from the label, so the page opened is the one shown.
  if (!CurrentDialogs().OpenUrl(QUrl(makerLink->text()))) {
    CurrentDialogs().ShowError(
        this, ErrorBoxText(QStringLiteral("Cannot open %1: the desktop has no web browser for it")
                               .arg(makerLink->text())));
  }
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == makerLink && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    RunHandler(this, [&] { MakerLinkClick(); });
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace zorel::ui
