#include "ui/lod_preview.h"

#include <algorithm>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/error.h"
#include "engine/product_name.h"
#include "files/file_convert.h"
#include "ui/dialogs.h"
#include "ui/lod_view.h"

namespace zorel::ui {

namespace {

template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

}  // namespace

PreviewPictures MakePreview(const std::string& path, const Conversion& conversion) {
  Conversion checked = conversion;
  checked.checks.lod = true;
  checked.checks.pictures = true;
  Result result = ConvertFile(path, checked);
  if (!result.Converted()) throw Error(result.reason);
  PreviewPictures pictures;
  pictures.product = std::move(*result.productPicture);
  pictures.source = std::move(*result.mapPicture);
  pictures.lod = std::move(result.lod);
  pictures.lodError = std::move(result.lodError);
  pictures.notices = std::move(result.notices);
  return pictures;
}

TLodPreview::TLodPreview(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("LodPreview"));
  setWindowTitle(QStringLiteral("3-D Preview"));

  TypeBox = Named(new QComboBox(this), "TypeBox");
  for (const StitchType type : kStitchTypes) {
    QString name = QString::fromLatin1(StitchTypeName(type));
    name[0] = name[0].toUpper();
    TypeBox->addItem(name);
  }
  LodBox = Named(new QComboBox(this), "LodBox");
  LodBox->addItems({"1 (farthest)", "2", "3", "4 (nearest)"});
  auto* typeLabel = new QLabel(QStringLiteral("Stitching:"), this);
  typeLabel->setBuddy(TypeBox);
  auto* lodLabel = new QLabel(QStringLiteral("Level of detail:"), this);
  lodLabel->setBuddy(LodBox);

  ProductView = Named(new TLodView(QStringLiteral("Product"), this), "ProductView");
  SourceView = Named(new TLodView(QStringLiteral("Source"), this), "SourceView");
  ReportLabel = Named(new QLabel(this), "ReportLabel");
  ReportLabel->setWordWrap(true);
  ReportLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  CloseBtn = Named(new QPushButton(QStringLiteral("Close"), this), "CloseBtn");
  CloseBtn->setDefault(true);

  auto* controls = new QHBoxLayout;
  controls->addWidget(typeLabel);
  controls->addWidget(TypeBox);
  controls->addSpacing(12);
  controls->addWidget(lodLabel);
  controls->addWidget(LodBox);
  controls->addStretch();
  auto* views = new QHBoxLayout;
  views->addWidget(ProductView, 1);
  views->addWidget(SourceView, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(CloseBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(controls);
  layout->addLayout(views, 1);
  layout->addWidget(ReportLabel);
  layout->addLayout(buttons);

  connect(TypeBox, &QComboBox::currentIndexChanged, this, [this] { MeshChange(); });
  connect(LodBox, &QComboBox::currentIndexChanged, this, [this] { MeshChange(); });
  // Both surfaces turn together, whichever is dragged.
  connect(ProductView, &TLodView::Turned, SourceView, &TLodView::SetTurn);
  connect(SourceView, &TLodView::Turned, ProductView, &TLodView::SetTurn);
  connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
  MeshChange();
}

void TLodPreview::SetPictures(const QString& name, const PreviewPictures& pictures) {
  comparison_ = pictures.lod;
  setWindowTitle(QStringLiteral("3-D Preview - ") + name);
  ProductView->SetPicture(pictures.product);
  SourceView->SetPicture(pictures.source);
  ShowReport(name, pictures);
}

void TLodPreview::SetMesh(StitchType type, int lod) {
  TypeBox->setCurrentIndex(static_cast<int>(type));
  LodBox->setCurrentIndex(lod - 1);
}

void TLodPreview::MeshChange() {
  const auto type = kStitchTypes[static_cast<std::size_t>(std::max(0, TypeBox->currentIndex()))];
  const int lod = std::max(0, LodBox->currentIndex()) + 1;
  ProductView->SetMesh(type, lod);
  SourceView->SetMesh(type, lod);
}

void TLodPreview::ShowReport(const QString& name, const PreviewPictures& pictures) {
  QString text;
  for (const std::string& notice : pictures.notices) {
    text += name + u' ' + QString::fromStdString(notice) + u'\n';
  }
  if (!comparison_) {
    ReportLabel->setText(text + QStringLiteral("The levels of detail were not compared: ") +
                         QString::fromStdString(pictures.lodError));
    return;
  }
  for (const std::string& line : LodReportLines(*comparison_)) {
    text += QString::fromStdString(line) + u'\n';
  }
  text += comparison_->ReadsStamp()
              ? QStringLiteral(
                    "The viewer reads stamp pixels: from a distance the object "
                    "breaks up. \"Keep every level of detail\" in the setup "
                    "prevents it.")
              : QStringLiteral("No level of detail reads a stamp pixel.");
  ReportLabel->setText(text);
}

void ShowLodPreview(QWidget* parent, const QString& path, const Conversion& conversion) {
  const std::string file = path.toStdString();
  PreviewPictures pictures;
  try {
    pictures = MakePreview(file, conversion);
  } catch (const Error& e) {
    CurrentDialogs().ShowError(parent,
                               path + QStringLiteral(": ") + QString::fromStdString(e.what()));
    return;
  }
  TLodPreview preview(parent);
  preview.SetPictures(QString::fromStdString(FileNameOf(file)), pictures);
  CurrentDialogs().ShowModal(&preview);
}

}  // namespace zorel::ui
