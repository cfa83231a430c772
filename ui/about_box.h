#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace zorel::ui {

// The product name with the program's version, the maker, a credit line and a
// link to the maker's page.
class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);

  // The maker's page that the link opens.
  static QString MakerPage();
  // The program's emblem (64 x 64), or a null image when the build has none.
  static QImage Emblem();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void MakerLinkClick();

  QPushButton* okButton;    // OKButton
  QLabel* programIcon;      // ProgramIcon
  QLabel* productName;      // ProductName, with the version
  QLabel* productSubtitle;  // ProductName2
  QLabel* programLine;      // Comments
  QLabel* makerLink;        // L1
};

}  // namespace zorel::ui
