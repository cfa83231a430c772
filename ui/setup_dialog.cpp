#include "ui/setup_dialog.h"

#include <string_view>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "engine/options.h"
#include "engine/vertex_marks.h"
#include "files/batch.h"
#include "settings/mask_image.h"
#include "settings/settings.h"
#include "ui/anchors.h"
#include "ui/dialogs.h"
#include "ui/error_box.h"
#include "ui/fallbacks.h"
#include "ui/name_filters.h"
#include "ui/raster_image.h"
#include "ui/tool_tips.h"
#include "ui/ui_font.h"

namespace zorel::ui {

namespace {

constexpr QSize kClientSize(448, 359);
constexpr QSize kFolderBoxSize(432, 125);
constexpr int kPreviewSide = 128;
// The free space between the keep option and the folder group.
constexpr QRect kNotesPlace(175, 100, 259, 93);

const char kStampFilter[] =
    "All File |*.tga;*.png;*.jpg;*.jpeg;*.bmp|TGA|*.tga|PNG|*.png|JPEG|*.jpg;*.jpeg|BMP|*.bmp";

QString ToQt(const std::string& s) {
  return QString::fromStdString(s);
}
std::string ToStd(const QString& s) {
  return s.toStdString();
}

// Only a-z are raised, as the stamp rule asks.
QString AsciiUpper(QString s) {
  for (QChar& c : s) {
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - (u'a' - u'A'));
  }
  return s;
}

bool IsStampExtension(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  const qsizetype dot = name.lastIndexOf(u'.');
  const QString ext = dot < 0 ? QString() : AsciiUpper(name.mid(dot));
  static const QStringList kAccepted = {".TGA", ".PNG", ".JPG", ".JPEG", ".BMP"};
  return kAccepted.contains(ext);
}

template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// The captions of option `name`'s choices, in the order of its values.
QStringList Captions(std::string_view name) {
  QStringList captions;
  for (const OptionInfo& option : OptionTable()) {
    if (option.name != name) continue;
    for (const Choice& choice : option.choices) captions.append(ToQt(choice.caption));
  }
  return captions;
}

}  // namespace

TSetupDlg::TSetupDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SetupDlg"));
  setWindowTitle(QStringLiteral("Setup"));
  setFont(UiFont(11));
  resize(kClientSize);
  // Smaller than designed the controls would overlap.
  setMinimumSize(kClientSize);
  setSizeGripEnabled(true);

  auto* anchors = new Anchors(this, kClientSize);

  GroupBox2 = Named(new QGroupBox(QStringLiteral("Mask Image"), this), "GroupBox2");
  anchors->Place(GroupBox2, QRect(8, 8, 149, 185), Anchors::kStretch);
  Image1 = Named(new QLabel(GroupBox2), "Image1");
  Image1->setGeometry(8, 20, kPreviewSide, kPreviewSide);
  BitBtn4 = Named(new QPushButton(QStringLiteral("Browse..."), GroupBox2), "BitBtn4");
  BitBtn4->setGeometry(34, 154, 75, 25);
  BitBtn4->setAutoDefault(false);

  Label2 = Named(new QLabel(QStringLiteral("Basic format of saved File:"), this), "Label2");
  anchors->Place(Label2, QRect(175, 24, 0, 0));
  // The lists give their entries the room the font rule measured.
  auto* listStyle = new ListStyle;
  listStyle->setParent(this);
  ComboBox1 = Named(new QComboBox(this), "ComboBox1");
  ComboBox1->setStyle(listStyle);
  ComboBox1->addItems(Captions("size"));
  anchors->Place(ComboBox1, QRect(324, 21, 110, 21), Anchors::kRight);
  Label1 = Named(new QLabel(QStringLiteral("Protect method:"), this), "Label1");
  anchors->Place(Label1, QRect(175, 48, 0, 0));
  ComboBox2 = Named(new QComboBox(this), "ComboBox2");
  ComboBox2->setStyle(listStyle);
  ComboBox2->addItems(Captions("method"));
  ComboBox2->setCurrentIndex(0);
  anchors->Place(ComboBox2, QRect(324, 45, 110, 21), Anchors::kRight);
  // Beside the method it qualifies, in the free space above the folder group.
  CheckBox3 = Named(new QCheckBox(QString::fromLatin1(kKeepShapeCaption), this), "CheckBox3");
  CheckBox3->setToolTip(ReadableToolTip(
      QStringLiteral("Rebuilt maps also keep the pixels every reader reads besides the vertex "
                     "pixels: the viewer at every level of detail and OpenSim's physics")));
  anchors->Place(CheckBox3, QRect(175, 76, 0, 0));
  Notes = Named(new QLabel(this), "Notes");
  Notes->setWordWrap(true);
  Notes->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QPalette warning = Notes->palette();
  warning.setColor(QPalette::WindowText, QColor(176, 0, 0));
  Notes->setPalette(warning);
  anchors->Place(Notes, kNotesPlace, Anchors::kStretch);

  GroupBox1 = Named(new QGroupBox(QStringLiteral("The folder to save files"), this), "GroupBox1");
  anchors->Place(GroupBox1, QRect(QPoint(8, 199), kFolderBoxSize), Anchors::kStretch);
  auto* folderAnchors = new Anchors(GroupBox1, kFolderBoxSize);
  RadioButton0 = Named(new QRadioButton(QStringLiteral("Same folder "), GroupBox1), "RadioButton0");
  RadioButton1 = Named(new QRadioButton(QStringLiteral("Desktop"), GroupBox1), "RadioButton1");
  RadioButton2 =
      Named(new QRadioButton(QStringLiteral("Selected folder"), GroupBox1), "RadioButton2");
  const int radioTops[] = {20, 43, 67};
  int tag = 0;
  for (QRadioButton* radio : {RadioButton0, RadioButton1, RadioButton2}) {
    radio->setProperty("tag", tag);
    folderAnchors->Place(radio, QRect(12, radioTops[tag], 0, 0));
    connect(radio, &QRadioButton::clicked, this,
            [this, radio] { RunHandler(this, [&] { RadioButtonXClick(radio); }); });
    ++tag;
  }
  Edit1 = Named(new QLineEdit(GroupBox1), "Edit1");
  Edit1->setEnabled(false);
  folderAnchors->Place(Edit1, QRect(12, 90, 336, 21), Anchors::kStretch);
  BitBtn1 = Named(new QPushButton(QStringLiteral("Browse"), GroupBox1), "BitBtn1");
  BitBtn1->setAutoDefault(false);
  folderAnchors->Place(BitBtn1, QRect(351, 88, 75, 25), Anchors::kRight);

  CheckBox2 = Named(new QCheckBox(QStringLiteral("Display Setup Dialog before processing"), this),
                    "CheckBox2");
  anchors->Place(CheckBox2, QRect(16, 334, 0, 0));
  BitBtn3 = Named(new QPushButton(QStringLiteral("Cancel"), this), "BitBtn3");
  BitBtn3->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  BitBtn3->setAutoDefault(false);
  anchors->Place(BitBtn3, QRect(283, 330, 75, 25));
  BitBtn2 = Named(new QPushButton(QStringLiteral("OK"), this), "BitBtn2");
  BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  BitBtn2->setDefault(true);
  anchors->Place(BitBtn2, QRect(359, 330, 75, 25));

  connect(ComboBox1, &QComboBox::activated, this,
          [this] { RunHandler(this, [&] { ComboBox1Change(); }); });
  connect(ComboBox2, &QComboBox::activated, this,
          [this] { RunHandler(this, [&] { ComboBox2Change(); }); });
  connect(CheckBox3, &QCheckBox::clicked, this,
          [this] { RunHandler(this, [&] { CheckBox3Click(); }); });
  connect(BitBtn1, &QPushButton::clicked, this,
          [this] { RunHandler(this, [&] { BitBtn1Click(); }); });
  connect(BitBtn4, &QPushButton::clicked, this,
          [this] { RunHandler(this, [&] { BitBtn4Click(); }); });
  // Esc and the title bar's close button reject as well.
  connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::accept);

  DropDst1 = new TDropDst(this);
  DropDst1->setObjectName(QStringLiteral("DropDst1"));
  DropDst1->SetControl(GroupBox2);
  DropDst1->SetTarget(htControl);
  DropDst1->SetOnFileDrop([this](TDropDst* sender, const QStringList& files, int x, int y) {
    DropDst1FileDrop(sender, files, x, y);
  });
  DropDst1->Loaded();
}

bool TSetupDlg::Execute() {
  SaveType_ = SaveType;
  SaveFolder_ = SaveFolder;
  AlphaImage_ = AlphaImage;
  TGASize_ = TgaSize;
  ProtectMethod_ = ProtectMethod;
  KeepLod_ = KeepLod;

  if (SaveType == static_cast<int>(Destination::kBesideInput)) RadioButton0->setChecked(true);
  if (SaveType == static_cast<int>(Destination::kDesktop)) RadioButton1->setChecked(true);
  if (SaveType == static_cast<int>(Destination::kChosenFolder)) RadioButton2->setChecked(true);
  UpdateFolderControls();
  ComboBox1->setCurrentIndex(TgaSize);
  ComboBox2->setCurrentIndex(ProtectMethod);
  ComboBox2->setEnabled(TgaSize != static_cast<int>(OutputSize::kOriginal));
  CheckBox3->setChecked(KeepLod);
  CheckBox3->setEnabled(TgaSize != static_cast<int>(OutputSize::kOriginal));
  CheckBox2->setChecked(isDispSetupDlg);
  UpdatePreview();
  BitBtn2->setFocus();

  if (CurrentDialogs().ShowModal(this) == QDialog::Accepted) {
    isDispSetupDlg = CheckBox2->isChecked();
    return true;
  }
  SaveType = SaveType_;
  SaveFolder = SaveFolder_;
  AlphaImage = AlphaImage_;
  TgaSize = TGASize_;
  ProtectMethod = ProtectMethod_;
  KeepLod = KeepLod_;
  BuildMask();
  return false;
}

void TSetupDlg::ComboBox1Change() {
  // The original size is always protected by "Alpha blend".
  const bool original = ComboBox1->currentIndex() == static_cast<int>(OutputSize::kOriginal);
  if (original) {
    ComboBox2->setCurrentIndex(static_cast<int>(Protection::kAlphaBlend));
    ProtectMethod = static_cast<int>(Protection::kAlphaBlend);
  }
  ComboBox2->setEnabled(!original);
  // The original size is never rebuilt, so there is nothing to keep.
  CheckBox3->setEnabled(!original);
  TgaSize = ComboBox1->currentIndex();
  BuildMask();
  UpdatePreview();
}

void TSetupDlg::ComboBox2Change() {
  ProtectMethod = ComboBox2->currentIndex();
  BuildMask();
  UpdatePreview();
}

void TSetupDlg::CheckBox3Click() {
  KeepLod = CheckBox3->isChecked();
}

void TSetupDlg::RadioButtonXClick(QRadioButton* sender) {
  SaveType = sender->property("tag").toInt();
  UpdateFolderControls();
}

void TSetupDlg::UpdateFolderControls() {
  BitBtn1->setEnabled(SaveType == static_cast<int>(Destination::kChosenFolder));
  Edit1->setText(ToQt(SaveFolder));
  UpdateNotes();
}

void TSetupDlg::UpdateNotes() {
  // Each path on a line of its own at most, shortened in the middle.
  const QStringList lines =
      FallbackLines(FallbacksNow(), Tense::kComing, &Notes->font(), kNotesPlace.width());
  Notes->setText(lines.join(QStringLiteral("\n")));
  Notes->setVisible(!lines.isEmpty());
}

void TSetupDlg::BitBtn1Click() {
  if (!QFileInfo(ToQt(SaveFolder)).isDir()) SaveFolder.clear();
  const QString chosen =
      CurrentDialogs().PickFolder(this, QStringLiteral("Select Folder"), ToQt(SaveFolder));
  // The separator goes on even after a root "/", so the root gives "//".
  if (!chosen.isEmpty()) SaveFolder = ToStd(chosen) + "/";
  UpdateFolderControls();
}

void TSetupDlg::BitBtn4Click() {
  const QString chosen =
      CurrentDialogs().OpenFile(this, QtNameFilters(QString::fromLatin1(kStampFilter)));
  if (chosen.isEmpty()) return;
  UseStamp(ToStd(chosen));
}

void TSetupDlg::UseStamp(const std::string& path) {
  // A stamp that cannot be read is not taken: the one before stays in use
  // (and stored), rather than fail every later conversion.
  const std::string before = AlphaImage;
  AlphaImage = path;
  try {
    BuildMask();
  } catch (...) {
    AlphaImage = before;
    UpdatePreview();
    throw;
  }
  UpdatePreview();
}

void TSetupDlg::DropDst1FileDrop(TDropDst* sender, const QStringList& files, int x, int y) {
  (void)sender;
  (void)x;
  (void)y;
  if (files.isEmpty() || !IsStampExtension(files.front())) return;
  UseStamp(ToStd(files.front()));
}

// Which stamp file is in use, on the preview and its button.
static QString StampInUse() {
  if (AlphaImage.empty()) return QStringLiteral("Stamp picture: the built-in one");
  const QString path = QDir::toNativeSeparators(ToQt(AlphaImage));
  if (!QFileInfo(ToQt(AlphaImage)).isFile()) {
    return QStringLiteral("Stamp picture: the built-in one (%1 does not exist)").arg(path);
  }
  return QStringLiteral("Stamp picture: ") + path;
}

void TSetupDlg::UpdatePreview() {
  UpdateNotes();
  const QString inUse = StampInUse();
  for (QWidget* w : {static_cast<QWidget*>(Image1), static_cast<QWidget*>(BitBtn4)}) {
    w->setToolTip(ReadableToolTip(inUse));
  }
  Image1->setAccessibleDescription(inUse);
  if (MaskImage.Empty()) {
    Image1->clear();
    return;
  }
  Image1->setPixmap(QPixmap::fromImage(
      ToQImage(StampPreview(MaskImage, GlobalSettings().ToOptions(), kPreviewSide))));
}

}  // namespace zorel::ui
