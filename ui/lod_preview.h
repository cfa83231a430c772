#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QDialog>
#include <QString>

#include "engine/convert.h"
#include "engine/pixels/raster.h"
#include "engine/readers/lod_compare.h"
#include "engine/readers/verdict.h"
#include "engine/samples/lod_samples.h"
#include "files/batch.h"
#include "files/written_products.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace zorel::ui {

class TLodView;

// What the preview shows of one map: its product as a batch would write it,
// and what every reader makes of that product.
struct PreviewPictures {
  Raster product;  // the product's colours
  Raster source;   // the map
  std::optional<LodComparison> lod;
  std::string lodError;              // why there is no comparison
  std::vector<std::string> notices;  // of the product, as the batch hears them
  // The map ends early: its shape is partly invented (Result::damage).
  std::string damage;
  // In the engine's words: ReaderReportLines and Result::verdict.
  std::vector<std::string> readerLines;
  std::string verdict;
  Severity severity = Severity::kWarning;  // which colours the verdict
  // Some reader fails the product, and the verdict's remedy would mend it.
  bool remedyHelps = false;
  // The picture as it is, nothing converted: `product` and `source` are
  // both the picture, held against its own up-close surface.
  bool asIs = false;
};

// Converts the map at `path` in memory with `conversion`, every reader
// checked, and keeps both pictures; nothing is written.
// Throws zorel::Error with the reason when the map gives no product.
PreviewPictures MakePreview(const std::string& path, const Conversion& conversion);

// The picture at `path` as it is, its map not at hand (a product, ours or
// another tool's, or any map), with what every reader makes of it; nothing
// is converted or written. Throws zorel::Error with the reason when the
// picture cannot be read.
PreviewPictures MakeAsIsPreview(const std::string& path);

// A product's surface as the viewer builds it at a chosen LOD and stitch
// type, or as OpenSim's physics mesher builds it, the map it was made from
// beside it, both turned together with the mouse; below them what every
// reader makes of the product, its verdict and, when keeping the shape would
// mend it, the button that converts it again so.
class TLodPreview : public QDialog {
  Q_OBJECT

 public:
  explicit TLodPreview(QWidget* parent = nullptr);

  // `name` names the map in the title.
  void SetPictures(const QString& name, const PreviewPictures& pictures);
  // `lod` 1 to 4, or TLodView::kPhysics.
  void SetMesh(StitchType type, int lod);
  // A line after the verdict, e.g. what the remedy changed.
  void SetRemark(const QString& remark);
  // The whole report as plain text: the notices and the readers' lines, the
  // verdict, the remark.
  QString ReportText() const;

  // Empty when the levels of detail could not be compared.
  const std::optional<LodComparison>& Comparison() const { return comparison_; }

 signals:
  // The remedy's button was pressed.
  void RemedyChosen();

 private:
  void MeshChange();
  void ShowReport();

  bool asIs_ = false;

  QString report_;   // the notices and the readers' lines
  QString verdict_;  // the verdict and what would mend it
  Severity severity_ = Severity::kWarning;
  QString remark_;
  std::optional<LodComparison> comparison_;
  QComboBox* stitchTypeList;
  QComboBox* lodList;
  TLodView* productView;
  TLodView* sourceView;
  QLabel* reportLabel;
  QLabel* verdictLabel;  // in the colour of its severity
  QLabel* remarkLabel;
  QPushButton* remedyButton;
  QPushButton* closeButton;
};

// Shows the picture at `path` as it is (MakeAsIsPreview) in the preview; a
// picture that cannot be read is reported in the error box.
void ShowAsIsPreview(QWidget* parent, const QString& path);

// Makes the product of the map at `path` as a batch with `plan` would
// (MakePreview) and shows it in the preview; a map that gives no product is
// reported in the error box. The remedy converts the map again with it and
// writes the product where such a batch does, over the product there while
// `written` holds it unchanged (PublishMended), and shows it and says where
// it went; true when it was chosen, for the caller to keep it from then on,
// as the setup dialog would.
bool ShowLodPreview(QWidget* parent, const QString& path, const BatchPlan& plan,
                    WrittenProducts& written);

}  // namespace zorel::ui
