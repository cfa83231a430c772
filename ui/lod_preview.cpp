/*
 * Shows a map's product and its source side by side as surfaces, with the readers' report and the
 * verdict below. MakePreview and MakeAsIsPreview turn an engine result into PreviewPictures, which
 * TLodPreview::SetPictures spreads over the views and labels. A change in either list goes through
 * MeshChange, and a change of text through ShowReport. ShowLodPreview also answers the remedy
 * button: it converts again with mended options, shows the new pictures and writes the mended
 * product.
 */
#include "ui/lod_preview.h"

#include <algorithm>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/error.h"
#include "engine/convert.h"
#include "engine/product/product_name.h"
#include "files/file_convert.h"
#include "files/job.h"
#include "files/mended_output.h"
#include "ui/dialogs.h"
#include "ui/error_box.h"
#include "ui/lod_view.h"
#include "ui/setup_dialog.h"
#include "ui/severity_colour.h"

namespace zorel::ui {

namespace {

// Hands back the same pointer with its own type, so that a widget can be created, named and stored
// in one expression.
template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

}  // namespace

// Throws Error with the engine's reason when the file was not converted, so a caller never gets
// half-filled pictures.
PreviewPictures MakePreview(const std::string& path, const Conversion& conversion) {
  // The extra checks are switched on in a copy; the caller's conversion keeps its own.
  Conversion checked = conversion;
  checked.checks.lod = true;
  checked.checks.pictures = true;
  Result result = ConvertFile(path, checked);
  if (!result.Converted()) throw Error(result.reason);
  PreviewPictures pictures;
  pictures.readerLines = ReaderReportLines(result.readers);
  pictures.verdict = result.verdict.words;
  pictures.severity = result.verdict.severity;
  pictures.remedyHelps = !result.verdict.remedy.empty();
  // Dereferenced without a test: this relies on checks.pictures being on and on the Converted()
  // test above.
  pictures.product = std::move(*result.productPicture);
  pictures.source = std::move(*result.mapPicture);
  pictures.lod = std::move(result.lod);
  pictures.lodError = std::move(result.lodError);
  pictures.notices = std::move(result.notices);
  pictures.damage = std::move(result.damage);
  return pictures;
}

// Checks the file without converting it by any settings. No level-of-detail comparison is asked
// for, and lod, notices and remedyHelps are left as PreviewPictures starts them.
PreviewPictures MakeAsIsPreview(const std::string& path) {
  Checks checks;
  checks.pictures = true;
  Result result = CheckFile(path, checks);
  if (!result.Converted()) throw Error(result.reason);
  PreviewPictures pictures;
  pictures.asIs = true;
  pictures.readerLines = ReaderReportLines(result.readers);
  pictures.verdict = result.verdict.words;
  pictures.severity = result.verdict.severity;
  pictures.product = std::move(*result.productPicture);
  pictures.source = std::move(*result.mapPicture);
  pictures.lodError = std::move(result.lodError);
  pictures.damage = std::move(result.damage);
  return pictures;
}

TLodPreview::TLodPreview(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("LodPreview"));
  setWindowTitle(QStringLiteral("3-D Preview"));

  stitchTypeList = Named(new QComboBox(this), "TypeBox");
  // The entries follow the order of kStitchTypes, because MeshChange uses the list index to look
  // the type up there. SetMesh goes the other way with the enum's value, so each value must equal
  // its place in that array.
  for (const StitchType type : kStitchTypes) {
    QString name = QString::fromLatin1(StitchTypeName(type));
    // Needs a name of at least one character.
    name[0] = name[0].toUpper();
    stitchTypeList->addItem(name);
  }
  lodList = Named(new QComboBox(this), "LodBox");
  // The physics entry must stand at index kLodCount, right after the numbered levels: MeshChange
  // and SetMesh both tell it by that index.
  lodList->addItems({"1 (farthest)", "2", "3", "4 (nearest)", "Physics (OpenSim)"});
  auto* typeLabel = new QLabel(QStringLiteral("Stitching:"), this);
  typeLabel->setBuddy(stitchTypeList);
  auto* lodLabel = new QLabel(QStringLiteral("Level of detail:"), this);
  lodLabel->setBuddy(lodList);

  productView = Named(new TLodView(QStringLiteral("Product"), this), "ProductView");
  sourceView = Named(new TLodView(QStringLiteral("Source"), this), "SourceView");
  reportLabel = Named(new QLabel(this), "ReportLabel");
  reportLabel->setWordWrap(true);
  reportLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  verdictLabel = Named(new QLabel(this), "VerdictLabel");
  verdictLabel->setWordWrap(true);
  verdictLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  remarkLabel = Named(new QLabel(this), "RemarkLabel");
  remarkLabel->setWordWrap(true);
  remarkLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  remedyButton =
      Named(new QPushButton(QString::fromStdString(TheRemedy().action), this), "RemedyBtn");
  // A dialog's push button is auto-default by itself and would take Enter while it has the focus.
  // With this off, Enter stays with Close, and a file is not rewritten by accident.
  remedyButton->setAutoDefault(false);
  remedyButton->hide();
  closeButton = Named(new QPushButton(QStringLiteral("Close"), this), "CloseBtn");
  closeButton->setDefault(true);

  auto* controls = new QHBoxLayout;
  controls->addWidget(typeLabel);
  controls->addWidget(stitchTypeList);
  controls->addSpacing(12);
  controls->addWidget(lodLabel);
  controls->addWidget(lodList);
  controls->addStretch();
  auto* views = new QHBoxLayout;
  views->addWidget(productView, 1);
  views->addWidget(sourceView, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(remedyButton);
  buttons->addStretch();
  buttons->addWidget(closeButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(controls);
  layout->addLayout(views, 1);
  layout->addWidget(reportLabel);
  layout->addWidget(verdictLabel);
  layout->addWidget(remarkLabel);
  layout->addLayout(buttons);

  // Connected only now: adding the first entry to an empty list already changes its index, and
  // MeshChange would then have run before the views existed. The call at the end of the
  // constructor makes up for the missed signals.
  connect(stitchTypeList, &QComboBox::currentIndexChanged, this, [this] { MeshChange(); });
  connect(lodList, &QComboBox::currentIndexChanged, this, [this] { MeshChange(); });
  // Both surfaces turn together, whichever is dragged.
  connect(productView, &TLodView::Turned, sourceView, &TLodView::SetTurn);
  // The two connections form a ring, so SetTurn must not keep sending Turned for a turn that is
  // already set.
  connect(sourceView, &TLodView::Turned, productView, &TLodView::SetTurn);
  // Only passed on as a signal: the dialog knows neither the file nor the plan, and ShowLodPreview
  // does the work.
  connect(remedyButton, &QPushButton::clicked, this, &TLodPreview::RemedyChosen);
  connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
  MeshChange();
}

// Replaces everything shown, and may be called again on an open dialog, as the remedy does. The
// chosen stitching and level of detail stay as they are.
void TLodPreview::SetPictures(const QString& name, const PreviewPictures& pictures) {
  comparison_ = pictures.lod;
  asIs_ = pictures.asIs;
  setWindowTitle(QStringLiteral("3-D Preview - ") + name +
                 (asIs_ ? QStringLiteral(" (as it is)") : QString()));
  // As it is, the picture beside itself up close: the surface it is held against.
  productView->SetCaption(asIs_ ? QStringLiteral("As read") : QStringLiteral("Product"));
  sourceView->SetCaption(asIs_ ? QStringLiteral("Up close") : QStringLiteral("Source"));
  // Has to come after asIs_ is set, since that decides which mesh the source view gets.
  MeshChange();
  productView->SetPicture(pictures.product);
  sourceView->SetPicture(pictures.source);
  report_.clear();
  // The map's own shape is partly made up: the first thing to know.
  if (!pictures.damage.empty())
    report_ += name + QStringLiteral(": ") + QString::fromStdString(pictures.damage) + u'\n';
  for (const std::string& notice : pictures.notices) {
    report_ += name + u' ' + QString::fromStdString(notice) + u'\n';
  }
  for (const std::string& line : pictures.readerLines) {
    report_ += QString::fromStdString(line) + u'\n';
  }
  // Every entry above ends in a line break; the last one goes, so "a\nb\n" becomes "a\nb". An
  // empty report stays empty, which ShowReport takes as the sign to hide its label.
  report_.chop(1);
  verdict_ = QStringLiteral("Verdict: ") + QString::fromStdString(pictures.verdict);
  if (pictures.remedyHelps) {
    verdict_ += QStringLiteral("\n\"%1\" in the setup prevents it.")
                    .arg(QString::fromStdString(TheRemedy().caption));
  }
  severity_ = pictures.severity;
  remedyButton->setVisible(pictures.remedyHelps);
  // A remark belongs to the pictures it was made for, so SetRemark has to be called after
  // SetPictures, not before.
  remark_.clear();
  ShowReport();
}

// The inverse of MeshChange: level 2 selects index 1, which MeshChange turns back into 2, and
// kPhysics selects index kLodCount. The views follow through the lists' signals, which come only
// when an index really changes.
void TLodPreview::SetMesh(StitchType type, int lod) {
  stitchTypeList->setCurrentIndex(static_cast<int>(type));
  lodList->setCurrentIndex(lod == TLodView::kPhysics ? kLodCount : lod - 1);
}

void TLodPreview::SetRemark(const QString& remark) {
  remark_ = remark;
  ShowReport();
}

void TLodPreview::MeshChange() {
  const auto type =
      kStitchTypes[static_cast<std::size_t>(std::max(0, stitchTypeList->currentIndex()))];
  const int entry = std::max(0, lodList->currentIndex());
  const int lod = entry < kLodCount ? entry + 1 : TLodView::kPhysics;
  // The physics mesher's points lie where they lie for every stitching.
  stitchTypeList->setEnabled(lod != TLodView::kPhysics);
  productView->SetMesh(type, lod);
  // As it is, the right-hand view stays at level kLodCount whatever the list says: with "2"
  // chosen, the product view shows level 2 beside that fixed surface.
  sourceView->SetMesh(type, asIs_ ? kLodCount : lod);
}

void TLodPreview::ShowReport() {
  reportLabel->setText(report_);
  reportLabel->setVisible(!report_.isEmpty());
  verdictLabel->setText(verdict_);
  // palette() gives a read-only reference, so a copy is recoloured and set back.
  QPalette palette = verdictLabel->palette();
  palette.setColor(QPalette::WindowText, SeverityColour(severity_, palette));
  verdictLabel->setPalette(palette);
  remarkLabel->setText(remark_);
  remarkLabel->setVisible(!remark_.isEmpty());
}

// The same text in the same order as the labels, with empty parts left out and no blank line for
// them: without report and remark it is the verdict alone.
QString TLodPreview::ReportText() const {
  QString text = report_.isEmpty() ? verdict_ : report_ + u'\n' + verdict_;
  return remark_.isEmpty() ? text : text + u'\n' + remark_;
}

void ShowAsIsPreview(QWidget* parent, const QString& path) {
  const std::string file = path.toStdString();
  PreviewPictures pictures;
  try {
    pictures = MakeAsIsPreview(file);
  } catch (const Error& e) {
    CurrentDialogs().ShowError(parent,
                               path + QStringLiteral(": ") + QString::fromStdString(e.what()));
    return;
  }
  TLodPreview preview(parent);
  preview.SetPictures(QString::fromStdString(FileNameOf(file)), pictures);
  CurrentDialogs().ShowModal(&preview);
}

namespace {

// The rename is told in the preview's own words, with the rest.
class QuietNotifier final : public Notifier {
 public:
  void RenameWarning(const std::string& text) override { (void)text; }
};

// Writes the product of `file` as a batch with `plan` writes it, mending the
// product such a batch wrote there; the sentence that says where it went.
// Throws Error when nothing was written.
QString WriteMended(const std::string& file, const BatchPlan& plan, WrittenProducts& written) {
  // A full conversion of its own: the product made for the preview is not the one written.
  FileOutcome outcome = ConvertOne(file, plan);
  if (!outcome.product) throw Error(outcome.skipped);
  // The path the plan gives this file's product, which PublishMended is told to mend.
  const std::string mends = ProductStemPath(file, plan) + kProductExtension;
  QuietNotifier notifier;
  const MendedSave how = PublishMended(*outcome.product, mends, written, notifier);
  if (how.saved.code != 0) throw Error(how.saved.error);
  QString line = QString::fromStdString(MendedLine(mends, how));
  line[0] = line[0].toUpper();
  return line + u'.';
}

}  // namespace

bool ShowLodPreview(QWidget* parent, const QString& path, const BatchPlan& plan,
                    WrittenProducts& written) {
  const std::string file = path.toStdString();
  const Conversion& conversion = plan.conversion;
  PreviewPictures pictures;
  try {
    pictures = MakePreview(file, conversion);
  } catch (const Error& e) {
    CurrentDialogs().ShowError(parent,
                               path + QStringLiteral(": ") + QString::fromStdString(e.what()));
    return false;
  }
  TLodPreview preview(parent);
  const QString name = QString::fromStdString(FileNameOf(file));
  preview.SetPictures(name, pictures);
  bool chosen = false;
  QObject::connect(&preview, &TLodPreview::RemedyChosen, &preview, [&] {
    RunHandler(&preview, [&] {
      // Set before any work, so the function returns true even when converting or writing then
      // fails: the result tells that the remedy was chosen, not that it succeeded.
      chosen = true;
      // The caller's plan is const and stays as it was; the mended options live in this copy,
      // which both the new preview and the written product use.
      BatchPlan kept = plan;
      kept.conversion.options = Mended(kept.conversion.options);
      // When this conversion throws, RunHandler shows the error and the dialog keeps its earlier
      // pictures, as SetPictures has not been entered yet.
      preview.SetPictures(name, MakePreview(file, kept.conversion));
      const QString done = QStringLiteral(
                               "Converted again keeping the shape; \"%1\" is now on in the "
                               "setup.\n")
                               .arg(QString::fromStdString(TheRemedy().caption));
      // Caught here and not left to RunHandler, because the new pictures are already on show: the
      // remark must say that they were made but that no file was written.
      try {
        preview.SetRemark(done + WriteMended(file, kept, written));
      } catch (const Error& e) {
        const QString why = QString::fromStdString(e.what());
        preview.SetRemark(done + QStringLiteral("Nothing was written: ") + why);
        CurrentDialogs().ShowError(&preview, path + QStringLiteral(": ") + why);
      }
    });
  });
  // The handler above refers to this function's locals, which outlive the dialog's modal run
  // because this call returns only when it is over.
  CurrentDialogs().ShowModal(&preview);
  return chosen;
}

}  // namespace zorel::ui
