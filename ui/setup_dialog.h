#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>

#include "engine/product/mask.h"
#include "settings/settings.h"
#include "ui/drop_dst.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zorel::ui {

// Chooses output size, protection method, output folder and stamp picture,
// with a live 128 x 128 preview of the mask and a note of a stamp picture or
// output folder that is not there. It edits a copy of the settings it is
// given; OK hands the copy back, anything else drops it.
class TSetupDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TSetupDlg(QWidget* parent = nullptr);

  // What OK hands back: the settings as chosen and the mask made from them.
  struct Choice {
    Settings settings;
    ProtectionMask mask;
  };

  // Shows the dialog modally with `settings` and `mask`, the mask made from
  // them; the choice when it was closed with OK.
  std::optional<Choice> Execute(const Settings& settings, const ProtectionMask& mask);

  // While it is open: the settings and the mask as chosen so far.
  const Settings& Chosen() const { return chosen_.settings; }
  const ProtectionMask& Mask() const { return chosen_.mask; }

 private:
  // A choice of an option's list (which makes the mask again) or check box.
  void OptionChosen(bool remask);
  void DestinationChosen(QRadioButton* sender);
  void BrowseFolder();
  void BrowseStamp();
  void StampDropped(TDropDst* sender, const QStringList& files, int x, int y);
  // Shows the options as the settings hold them, each control enabled while
  // its option has a choice to make.
  void ShowOptions();
  // Takes `path` as the stamp picture and rebuilds the mask; when it cannot
  // be read, the stamp before stays and the error goes on.
  void UseStamp(const std::string& path);
  // The mask of the settings chosen so far; on an error the mask before
  // stays and the error goes on.
  void RebuildMask();
  // Which stamp file is in use, on the preview and its button.
  QString StampInUse() const;
  void UpdatePreview();
  void UpdateFolderControls();
  // Says what a batch started now would fall back on, instead of the stamp
  // picture or the output folder chosen.
  void UpdateNotes();

  // The copy being edited.
  Choice chosen_;

  QGroupBox* stampBox;             // GroupBox2
  QLabel* stampPreview;            // Image1
  QPushButton* stampBrowseButton;  // BitBtn4
  // One list per option of words, with its label (Label2, Label1), and one
  // check box per switch (CheckBox3), in the order of the option table.
  std::vector<QLabel*> optionLabels;
  std::vector<QComboBox*> optionLists;     // ComboBox1: size, ComboBox2: method
  std::vector<QCheckBox*> optionSwitches;  // CheckBox3: keep
  // Each option's control, in the order of the option table.
  std::vector<QWidget*> optionControls;
  QLabel* notes;                     // Notes
  QGroupBox* folderBox;              // GroupBox1
  QRadioButton* besideInputButton;   // RadioButton0
  QRadioButton* desktopButton;       // RadioButton1
  QRadioButton* chosenFolderButton;  // RadioButton2
  QLineEdit* folderEdit;             // Edit1
  QPushButton* folderBrowseButton;   // BitBtn1
  QCheckBox* showSetupBox;           // CheckBox2
  QPushButton* cancelButton;         // BitBtn3
  QPushButton* okButton;             // BitBtn2
  TDropDst* stampDropTarget;         // DropDst1
};

}  // namespace zorel::ui
