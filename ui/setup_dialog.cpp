/*
 * Edits one copy of the settings, together with the mask made from them, and hands both back when
 * the dialog closes with OK. The option table drives the option controls: the constructor makes
 * one control per row, and ShowOptions and OptionChosen later walk table and controls by the same
 * index. The handlers change the copy first and then refresh the controls, notes or preview from
 * it. A new stamp or a choice in an option list also rebuilds the mask, while a switch or the
 * output folder leaves it alone.
 */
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

#include "engine/formats/image_format.h"
#include "engine/options.h"
#include "engine/vertex_marks.h"
#include "files/batch.h"
#include "settings/settings.h"
#include "settings/settings_plan.h"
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

// The rectangles in the constructor are laid out for this client size; those inside the folder
// group are relative to the group and laid out for kFolderBoxSize.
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

// The engine's stamp extensions, compared with only a-z folded, as the
// stamp rule asks.
bool IsStampExtension(const QString& path) {
  std::string ext = PathExtension(ToStd(path));
  for (char& c : ext) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (const std::string_view accepted : StampExtensions()) {
    // The path's extension alone is folded; the accepted ones are compared as they stand, so an
    // entry with a capital letter would not match.
    if (ext == accepted) return true;
  }
  return false;
}

// Hands the widget back with its own type, so that it can be made, named and stored in one
// expression.
template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// The captions of an option's choices, in the order of its values.
QStringList Captions(const OptionRow& option) {
  QStringList captions;
  for (const Choice& choice : option.choices) captions.append(ToQt(choice.caption));
  return captions;
}

// The controls' names the tests and screenshots find them by: the lists
// ComboBox1, ComboBox2 ..., their labels Label2, Label1, then the check boxes
// from CheckBox3 on.
const char* const kListNames[] = {"ComboBox1", "ComboBox2"};
const char* const kLabelNames[] = {"Label2", "Label1"};
const char* const kSwitchNames[] = {"CheckBox3"};

// Past the end of the fixed names the prefix and the index make one: a third list, i = 2, becomes
// "OptionList2".
template <std::size_t N>
QString NameOf(const char* const (&names)[N], std::size_t i, const char* prefix) {
  return i < N ? QString::fromLatin1(names[i]) : QString::fromLatin1(prefix) + QString::number(i);
}

}  // namespace

// Builds and connects the controls but fills in no settings; Execute does that each time. The
// widgets have the dialog or one of its groups as parent, so Qt deletes them with it.
TSetupDlg::TSetupDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SetupDlg"));
  setWindowTitle(QStringLiteral("Setup"));
  setFont(UiFont(11));
  resize(kClientSize);
  // Smaller than designed the controls would overlap.
  setMinimumSize(kClientSize);
  setSizeGripEnabled(true);

  auto* anchors = new Anchors(this, kClientSize);

  stampBox = Named(new QGroupBox(QStringLiteral("Mask Image"), this), "GroupBox2");
  anchors->Place(stampBox, QRect(8, 8, 149, 185), Anchors::kStretch);
  stampPreview = Named(new QLabel(stampBox), "Image1");
  stampPreview->setGeometry(8, 20, kPreviewSide, kPreviewSide);
  stampBrowseButton = Named(new QPushButton(QStringLiteral("Browse..."), stampBox), "BitBtn4");
  stampBrowseButton->setGeometry(34, 154, 75, 25);
  // In a dialog a push button is auto-default unless told otherwise, and Enter would press it when
  // it has the focus. Turning this off here and on the other side buttons keeps Enter for OK.
  stampBrowseButton->setAutoDefault(false);

  // The lists give their entries the room the font rule measured.
  auto* listStyle = new ListStyle;
  // QWidget::setStyle does not take ownership, so the dialog owns the one style that the lists
  // share.
  listStyle->setParent(this);
  // A list per option of words, one under the other; the switches below them
  // qualify the method, in the free space above the folder group.
  for (const OptionRow& option : OptionTable()) {
    if (option.IsSwitch()) {
      // The layout has room for two lists, at 24 and 48, and one switch at 76. A third list would
      // come at 72, on top of the switch, and a second switch at 100, where the notes begin.
      const int top = 76 + 24 * static_cast<int>(optionSwitches.size());
      // A switch holds 0 or 1, so the caption of choice 1, its "on" state, names the box.
      auto* box = new QCheckBox(ToQt(option.choices[1].caption), this);
      box->setObjectName(NameOf(kSwitchNames, optionSwitches.size(), "OptionSwitch"));
      if (!option.toolTip.empty()) box->setToolTip(ReadableToolTip(ToQt(option.toolTip)));
      anchors->Place(box, QRect(175, top, 0, 0));
      // `clicked`, like `activated` for the lists, comes from the user and not from setChecked or
      // setCurrentIndex, so ShowOptions can set the controls without calling OptionChosen again.
      connect(box, &QCheckBox::clicked, this,
              [this] { RunHandler(this, [&] { OptionChosen(false); }); });
      optionSwitches.push_back(box);
      // Filled once per table row, for switches and lists alike, so optionControls[i] belongs to
      // row i. The other vectors count their own kind and cannot be indexed by row.
      optionControls.push_back(box);
      continue;
    }
    const int top = 24 + 24 * static_cast<int>(optionLists.size());
    auto* label = new QLabel(ToQt(option.label), this);
    label->setObjectName(NameOf(kLabelNames, optionLabels.size(), "OptionLabel"));
    anchors->Place(label, QRect(175, top, 0, 0));
    auto* list = new QComboBox(this);
    list->setObjectName(NameOf(kListNames, optionLists.size(), "OptionList"));
    list->setStyle(listStyle);
    list->addItems(Captions(option));
    anchors->Place(list, QRect(324, top - 3, 110, 21), Anchors::kRight);
    connect(list, &QComboBox::activated, this,
            [this] { RunHandler(this, [&] { OptionChosen(true); }); });
    optionLabels.push_back(label);
    optionLists.push_back(list);
    optionControls.push_back(list);
  }
  notes = Named(new QLabel(this), "Notes");
  notes->setWordWrap(true);
  notes->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QPalette warning = notes->palette();
  warning.setColor(QPalette::WindowText, QColor(176, 0, 0));
  notes->setPalette(warning);
  anchors->Place(notes, kNotesPlace, Anchors::kStretch);

  folderBox = Named(new QGroupBox(QStringLiteral("The folder to save files"), this), "GroupBox1");
  anchors->Place(folderBox, QRect(QPoint(8, 199), kFolderBoxSize), Anchors::kStretch);
  auto* folderAnchors = new Anchors(folderBox, kFolderBoxSize);
  besideInputButton =
      Named(new QRadioButton(QStringLiteral("Same folder "), folderBox), "RadioButton0");
  desktopButton = Named(new QRadioButton(QStringLiteral("Desktop"), folderBox), "RadioButton1");
  chosenFolderButton =
      Named(new QRadioButton(QStringLiteral("Selected folder"), folderBox), "RadioButton2");
  const int radioTops[] = {20, 43, 67};
  // The tag is what DestinationChosen stores as SaveType, so the order of the buttons must match
  // the values of Destination that Execute compares with.
  int tag = 0;
  for (QRadioButton* radio : {besideInputButton, desktopButton, chosenFolderButton}) {
    radio->setProperty("tag", tag);
    folderAnchors->Place(radio, QRect(12, radioTops[tag], 0, 0));
    connect(radio, &QRadioButton::clicked, this,
            [this, radio] { RunHandler(this, [&] { DestinationChosen(radio); }); });
    ++tag;
  }
  folderEdit = Named(new QLineEdit(folderBox), "Edit1");
  // Shows the folder without letting it be typed; BrowseFolder is what changes it.
  folderEdit->setEnabled(false);
  folderAnchors->Place(folderEdit, QRect(12, 90, 336, 21), Anchors::kStretch);
  folderBrowseButton = Named(new QPushButton(QStringLiteral("Browse"), folderBox), "BitBtn1");
  folderBrowseButton->setAutoDefault(false);
  folderAnchors->Place(folderBrowseButton, QRect(351, 88, 75, 25), Anchors::kRight);

  showSetupBox = Named(
      new QCheckBox(QStringLiteral("Display Setup Dialog before processing"), this), "CheckBox2");
  anchors->Place(showSetupBox, QRect(16, 334, 0, 0));
  cancelButton = Named(new QPushButton(QStringLiteral("Cancel"), this), "BitBtn3");
  cancelButton->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  cancelButton->setAutoDefault(false);
  anchors->Place(cancelButton, QRect(283, 330, 75, 25));
  okButton = Named(new QPushButton(QStringLiteral("OK"), this), "BitBtn2");
  okButton->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  okButton->setDefault(true);
  anchors->Place(okButton, QRect(359, 330, 75, 25));

  connect(folderBrowseButton, &QPushButton::clicked, this,
          [this] { RunHandler(this, [&] { BrowseFolder(); }); });
  connect(stampBrowseButton, &QPushButton::clicked, this,
          [this] { RunHandler(this, [&] { BrowseStamp(); }); });
  // Esc and the title bar's close button reject as well.
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

  stampDropTarget = new TDropDst(this);
  stampDropTarget->setObjectName(QStringLiteral("DropDst1"));
  stampDropTarget->SetControl(stampBox);
  stampDropTarget->SetTarget(htControl);
  // The lambda keeps `this`, which is also the parent of the drop target. Control, target kind and
  // handler are set before Loaded is called.
  stampDropTarget->SetOnFileDrop([this](TDropDst* sender, const QStringList& files, int x, int y) {
    StampDropped(sender, files, x, y);
  });
  stampDropTarget->Loaded();
}

// The mask is taken as given and not made again, so it must belong to `settings`. The copy is
// replaced on each call, so choices dropped by Cancel do not show up the next time.
std::optional<TSetupDlg::Choice> TSetupDlg::Execute(const Settings& settings,
                                                    const ProtectionMask& mask) {
  chosen_ = {settings, mask};
  const int saveType = chosen_.settings.SaveType;
  if (saveType == static_cast<int>(Destination::kBesideInput)) besideInputButton->setChecked(true);
  if (saveType == static_cast<int>(Destination::kDesktop)) desktopButton->setChecked(true);
  if (saveType == static_cast<int>(Destination::kChosenFolder)) {
    chosenFolderButton->setChecked(true);
  }
  UpdateFolderControls();
  ShowOptions();
  showSetupBox->setChecked(chosen_.settings.isDispSetupDlg);
  UpdatePreview();
  okButton->setFocus();

  if (CurrentDialogs().ShowModal(this) != QDialog::Accepted) return std::nullopt;
  // This box has no handler, so its state enters the copy here, after OK; until then Chosen()
  // still gives the value passed in.
  chosen_.settings.isDispSetupDlg = showSetupBox->isChecked();
  return chosen_;
}

// Visits each row even after a single change, because whether an option is choosable depends on
// the options as a whole.
void TSetupDlg::ShowOptions() {
  const Options& options = chosen_.settings.options;
  const std::vector<OptionRow>& table = OptionTable();
  for (std::size_t i = 0; i < table.size(); ++i) {
    const int value = table[i].get(options);
    // An option's value doubles as the index in its list. Of the two casts one succeeds, as each
    // control is either a list or a check box.
    if (auto* list = qobject_cast<QComboBox*>(optionControls[i])) list->setCurrentIndex(value);
    if (auto* box = qobject_cast<QCheckBox*>(optionControls[i])) box->setChecked(value != 0);
    optionControls[i]->setEnabled(IsChoosable(table[i], options));
  }
}

// Reads back each control instead of the one that changed, so the handler need not know its
// sender. `remask` is true for the lists and false for the switches.
void TSetupDlg::OptionChosen(bool remask) {
  Settings& settings = chosen_.settings;
  const std::vector<OptionRow>& table = OptionTable();
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (auto* list = qobject_cast<QComboBox*>(optionControls[i])) {
      table[i].set(settings.options, list->currentIndex());
    }
    if (auto* box = qobject_cast<QCheckBox*>(optionControls[i])) {
      table[i].set(settings.options, box->isChecked() ? 1 : 0);
    }
  }
  // The table's rules: the original size is always protected by "Alpha blend".
  settings.options = settings.options.InRange();
  // InRange may have changed a value the user did not touch, so the controls are set again from
  // the result.
  ShowOptions();
  // Needed here because the path of a switch returns before UpdatePreview, which refreshes the
  // notes for the lists.
  UpdateNotes();
  if (!remask) return;
  RebuildMask();
  UpdatePreview();
}

void TSetupDlg::RebuildMask() {
  // Assigned only once the new mask is complete, so a failure keeps the old one.
  chosen_.mask = MaskOf(chosen_.settings);
}

void TSetupDlg::DestinationChosen(QRadioButton* sender) {
  chosen_.settings.SaveType = sender->property("tag").toInt();
  UpdateFolderControls();
}

void TSetupDlg::UpdateFolderControls() {
  const Settings& settings = chosen_.settings;
  // Browsing is for the chosen folder alone, but the path stays in the settings and on show while
  // another destination is selected.
  folderBrowseButton->setEnabled(settings.SaveType == static_cast<int>(Destination::kChosenFolder));
  folderEdit->setText(ToQt(settings.SaveFolder));
  UpdateNotes();
}

namespace {

// What a choice made now does to some reader, named as this dialog shows the
// choice and the option that mends it, which sits just above the note.
QString CautionNote(const Options& options) {
  // No cautioned row gives an empty string, which UpdateNotes takes as nothing to add.
  const OptionRow* row = CautionedRow(options);
  return row == nullptr ? QString() : ToQt(CautionText(*row, NamedAs::kCaption) + ".");
}

}  // namespace

// Works from the settings as they are at the call, so it has to run after a change to them. The
// caution about the options goes before the fallback lines, and the label is hidden when there is
// neither.
void TSetupDlg::UpdateNotes() {
  // Each path on a line of its own at most, shortened in the middle.
  QStringList lines = FallbackLines(FallbacksNow(chosen_.settings), Tense::kComing, &notes->font(),
                                    kNotesPlace.width());
  const QString caution = CautionNote(chosen_.settings.options);
  if (!caution.isEmpty()) lines.prepend(caution);
  notes->setText(lines.join(QStringLiteral("\n")));
  notes->setVisible(!lines.isEmpty());
}

void TSetupDlg::BrowseFolder() {
  std::string& folder = chosen_.settings.SaveFolder;
  // A stored folder that is gone is cleared before the picker opens, and stays cleared when the
  // picker is cancelled.
  if (!QFileInfo(ToQt(folder)).isDir()) folder.clear();
  const QString chosen =
      CurrentDialogs().PickFolder(this, QStringLiteral("Select Folder"), ToQt(folder));
  // The separator goes on even after a root "/", so the root gives "//".
  if (!chosen.isEmpty()) folder = ToStd(chosen) + "/";
  UpdateFolderControls();
}

void TSetupDlg::BrowseStamp() {
  const QString chosen =
      CurrentDialogs().OpenFile(this, QtNameFilters(QString::fromLatin1(kStampFilter)));
  if (chosen.isEmpty()) return;
  UseStamp(ToStd(chosen));
}

void TSetupDlg::UseStamp(const std::string& path) {
  // A stamp that cannot be read is not taken: the one before stays in use
  // (and stored), rather than fail every later conversion.
  std::string& stamp = chosen_.settings.AlphaImage;
  const std::string before = stamp;
  // RebuildMask reads the stamp path from the settings, so the new path has to be in place before
  // it runs and is put back if it throws.
  stamp = path;
  try {
    RebuildMask();
  } catch (...) {
    stamp = before;
    // Brings the tool tips and notes in line with the restored path before the error goes on to
    // the caller.
    UpdatePreview();
    throw;
  }
  UpdatePreview();
}

void TSetupDlg::StampDropped(TDropDst* sender, const QStringList& files, int x, int y) {
  (void)sender;
  (void)x;
  (void)y;
  // The first of several dropped files counts and the rest are ignored; a first file with another
  // extension changes nothing.
  if (files.isEmpty() || !IsStampExtension(files.front())) return;
  UseStamp(ToStd(files.front()));
}

// Looks at the disk on each call: an empty path and a path without a file both name the built-in
// picture, the second with the missing path added.
QString TSetupDlg::StampInUse() const {
  const std::string& stamp = chosen_.settings.AlphaImage;
  if (stamp.empty()) return QStringLiteral("Stamp picture: the built-in one");
  const QString path = QDir::toNativeSeparators(ToQt(stamp));
  if (!QFileInfo(ToQt(stamp)).isFile()) {
    return QStringLiteral("Stamp picture: the built-in one (%1 does not exist)").arg(path);
  }
  return QStringLiteral("Stamp picture: ") + path;
}

void TSetupDlg::UpdatePreview() {
  // Done before the early return below, so the notes and tool tips are current even when there is
  // no mask to draw.
  UpdateNotes();
  const QString inUse = StampInUse();
  for (QWidget* w :
       {static_cast<QWidget*>(stampPreview), static_cast<QWidget*>(stampBrowseButton)}) {
    w->setToolTip(ReadableToolTip(inUse));
  }
  stampPreview->setAccessibleDescription(inUse);
  // An empty mask clears the label, so no earlier picture stays on show, and StampPreview is not
  // asked to draw it.
  if (chosen_.mask.Empty()) {
    stampPreview->clear();
    return;
  }
  stampPreview->setPixmap(QPixmap::fromImage(
      ToQImage(StampPreview(chosen_.mask, chosen_.settings.ToOptions(), kPreviewSide))));
}

}  // namespace zorel::ui
