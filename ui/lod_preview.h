#pragma once

#include <QDialog>
#include <QString>

#include "conversion/lod_compare.h"
#include "conversion/lod_samples.h"
#include "imagefiles/raster.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace zorel::ui {

class TLodView;

// A product's surface as the viewer builds it at a chosen LOD and stitch
// type, the map it was made from beside it, both turned together with the
// mouse; below them what the viewer reads differently at each LOD.
class TLodPreview : public QDialog {
  Q_OBJECT

 public:
  explicit TLodPreview(QWidget* parent = nullptr);

  // `name` names the map in the title. Throws zorel::Error when the two
  // pictures have different shapes.
  void SetPictures(const QString& name, const Raster& product, const Raster& source);
  void SetMesh(StitchType type, int lod);

  const LodComparison& Comparison() const { return comparison_; }

 private:
  void MeshChange();
  void ShowReport();

  LodComparison comparison_;
  QComboBox* TypeBox;
  QComboBox* LodBox;
  TLodView* ProductView;
  TLodView* SourceView;
  QLabel* ReportLabel;
  QPushButton* CloseBtn;
};

// Makes the product of the map at `path` in memory with the settings and the
// stamp in force, as a conversion would, and shows it in the preview; a map
// that gives no product is reported in the error box.
void ShowLodPreview(QWidget* parent, const QString& path);

}  // namespace zorel::ui
