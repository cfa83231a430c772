#pragma once

#include <cstdint>
#include <string>

#include <QDialog>

#include "ui/drop_dst.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zorel::ui {

// The caption of the keep option (KeepLod), as the other windows name it.
inline constexpr char kKeepShapeCaption[] = "Keep the shape for every reader";

// Chooses output size, protection method, output folder and stamp picture,
// with a live 128 x 128 preview of the mask and a note of a stamp picture or
// output folder that is not there. Every choice changes the settings
// in memory at once; anything but OK puts five of them back, and KeepLod.
class TSetupDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TSetupDlg(QWidget* parent = nullptr);

  // Shows the dialog modally; true when it was closed with OK.
  bool Execute();

 private:
  void ComboBox1Change();
  void ComboBox2Change();
  void CheckBox3Click();
  void RadioButtonXClick(QRadioButton* sender);
  void BitBtn1Click();
  void BitBtn4Click();
  void DropDst1FileDrop(TDropDst* sender, const QStringList& files, int x, int y);
  // Takes `path` as the stamp picture and rebuilds the mask; when it cannot
  // be read, the stamp before stays and the error goes on.
  void UseStamp(const std::string& path);
  void UpdatePreview();
  void UpdateFolderControls();
  // Says what a batch started now would fall back on, instead of the stamp
  // picture or the output folder chosen.
  void UpdateNotes();

  // The settings as they were when the dialog opened.
  std::int32_t SaveType_ = 0;
  std::string SaveFolder_;
  std::string AlphaImage_;
  std::int32_t TGASize_ = 0;
  std::int32_t ProtectMethod_ = 0;
  bool KeepLod_ = false;

  QGroupBox* GroupBox2;
  QLabel* Image1;
  QPushButton* BitBtn4;
  QLabel* Label2;
  QComboBox* ComboBox1;
  QLabel* Label1;
  QComboBox* ComboBox2;
  QCheckBox* CheckBox3;
  QLabel* Notes;
  QGroupBox* GroupBox1;
  QRadioButton* RadioButton0;
  QRadioButton* RadioButton1;
  QRadioButton* RadioButton2;
  QLineEdit* Edit1;
  QPushButton* BitBtn1;
  QCheckBox* CheckBox2;
  QPushButton* BitBtn3;
  QPushButton* BitBtn2;
  TDropDst* DropDst1;
};

}  // namespace zorel::ui
