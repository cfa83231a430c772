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

constexpr QSize kClientSize(300, 184);

QLabel* PlacedLabel(const QString& text, QWidget* parent, const char* name, QPoint at) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->move(at);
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

  ProgramIcon = new QLabel(panel);
  ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
  ProgramIcon->setGeometry(7, 7, 64, 64);
  ProgramIcon->setScaledContents(true);
  if (!emblem.isNull()) ProgramIcon->setPixmap(QPixmap::fromImage(emblem));

  ProductName = PlacedLabel(QStringLiteral("ZOREL"), panel, "ProductName", {77, 7});
  ProductName2 = PlacedLabel(QStringLiteral("- Brisvane -"), panel, "ProductName2", {77, 33});
  QLabel* maker = PlacedLabel(QStringLiteral("MERODIN WORKS"), panel, "Label3", {39, 87});
  // It continues the maker's line, which ends where it starts in the
  // designed face; a broader face moves it on and gives it the room left,
  // and the link goes below it.
  Comments = PlacedLabel(QStringLiteral("  Program: MERODIN"), panel, "Comments",
                         {std::max(137, maker->geometry().right() + 1), 87});
  // Its width on one line, taken before wrapping: a wrapping label's hint
  // is narrower than its text in some faces, which broke the line in two.
  const int oneLine = Comments->sizeHint().width();
  Comments->setWordWrap(true);
  Comments->setFixedWidth(std::max(118, std::min(oneLine, panel->width() - 7 - Comments->x())));
  Comments->adjustSize();

  L1 =
      PlacedLabel(MakerPage(), panel, "L1", {69, std::max(111, Comments->geometry().bottom() + 1)});
  QFont linkFont = font;
  linkFont.setFamilies(
      {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"), UiFontFamily()});
  L1->setFont(linkFont);
  QPalette blue = L1->palette();
  blue.setColor(QPalette::WindowText, Qt::blue);
  L1->setPalette(blue);
  L1->setCursor(Qt::PointingHandCursor);
  L1->adjustSize();
  L1->installEventFilter(this);

  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  OKButton->setGeometry(125, 151, 55, 28);
  OKButton->setDefault(true);
  OKButton->setFocus();
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

  FormCreate();
}

void TAboutBox::FormCreate() {
  ProductName->setText(ProductName->text() + QStringLiteral(" Ver.") +
                       QStringLiteral(ZOREL_VERSION));
  ProductName->adjustSize();
}

void TAboutBox::L1Click() {
  if (!CurrentDialogs().OpenUrl(QUrl(L1->text()))) {
    CurrentDialogs().ShowError(
        this, ErrorBoxText(QStringLiteral("Cannot open %1: the desktop has no web browser for it")
                               .arg(L1->text())));
  }
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == L1 && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    RunHandler(this, [&] { L1Click(); });
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace zorel::ui
