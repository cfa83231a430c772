/*
 * Collects a batch's results and turns them into the panel's lines and the report. The Add methods
 * append to lists as each file ends, and the other methods work out their counts and texts from
 * those lists when asked. The total, the stop's count and the remedy's flags are only read here,
 * so the caller sets them before the report is made. Severities are matched to their text lists by
 * position, so each pair must grow and be swapped together.
 */
#include "app/batch_outcome.h"

#include <QFileInfo>

#include "engine/options.h"
#include "engine/readers/upload.h"
#include "engine/readers/verdict.h"

namespace zorel {

namespace {

// "<file> -> <product>: <verdict>", then the lines of the readers that tell
// why, or that read it as the map itself reads, in the report's order.
QString ReaderEntry(const std::string& input, const std::string& product, const Result& result) {
  // The verdict must stay alone on the first line: WriteCommandLineReport splits the entry at its
  // line breaks and marks only the first part as a warning.
  std::string entry = input + " -> " + product + ": " + result.verdict.words;
  for (const ReaderFinding& finding : result.readers) {
    if (finding.tellsWhy || finding.asTheMap) entry += "\n    " + finding.line;
  }
  // Keeping the shape is the report's own button; another remedy is said here.
  if (result.verdict.kind == VerdictKind::kUploadMoves) entry += "\n    " + result.verdict.remedy;
  return QString::fromStdString(entry);
}

// One line for every file a stop left, however many.
QString NotReachedLine(std::size_t count) {
  return count == 1 ? QStringLiteral("1 file after the stop was not converted")
                    : QStringLiteral("%1 files after the stop were not converted").arg(count);
}

QString Files(std::size_t count) {
  return count == 1 ? QStringLiteral("1 file") : QStringLiteral("%1 files").arg(count);
}

}  // namespace

void BatchOutcome::AddConverted(const std::string& input, const std::string& product,
                                const Result& result) {
  products.push_back(product);
  if (result.LosslessUploadPossible()) ++losslessUpload;
  // An input that is a product of ours has a list of its own.
  if (result.isOwnProduct) alreadyProducts.append(QString::fromStdString(input + " -> " + product));
  // Each notice is an entry of its own, so one file may add several. The own-product notice is
  // left out because alreadyProducts tells it already.
  for (const std::string& notice : result.notices) {
    if (result.isOwnProduct && notice == kOwnProductNotice) continue;
    warnings.append(QString::fromStdString(input + " " + notice));
  }
  if (!result.damage.empty()) damaged.append(QString::fromStdString(input + ": " + result.damage));
  const QString entry = ReaderEntry(input, product, result);
  everyProduct.append(entry);
  everySeverity.push_back(result.verdict.severity);
  // The same entry goes into both lists, but into readers only when the verdict is not fine, so
  // positions in the two differ and each needs its own severities.
  if (result.verdict.kind != VerdictKind::kFine) {
    readers.append(entry);
    readerSeverities.push_back(result.verdict.severity);
  }
  // Input and product share an index in the two lists. An upload that moves is not added, as its
  // remedy is another one.
  if (result.verdict.kind == VerdictKind::kShapeLost) {
    shapeLost.push_back(input);
    shapeLostProducts.push_back(product);
  }
}

void BatchOutcome::AddMended(const std::string& mends, const MendedSave& how) {
  // A product not written at all is among the files not converted.
  const std::string line = MendedLine(mends, how);
  if (!line.empty()) mended.append(QString::fromStdString(line));
}

void BatchOutcome::AddSkipped(const std::string& input, const std::string& reason) {
  notConverted.append(QString::fromStdString(input + ": " + reason));
}

std::size_t BatchOutcome::Done() const {
  return products.size() + static_cast<std::size_t>(notConverted.size());
}

std::size_t BatchOutcome::Failed() const {
  // Of 10 files with 3 written, 1 skipped and 6 left by a stop, this gives 7. Before the caller
  // sets notReached it counts the skipped files alone.
  return static_cast<std::size_t>(notConverted.size()) + notReached;
}

QStringList BatchOutcome::NotConvertedLines() const {
  // A copy, because a stop's line stored in notConverted would be counted as one more file by Done
  // and Failed.
  QStringList lines = notConverted;
  if (notReached > 0) lines.append(NotReachedLine(notReached));
  return lines;
}

QString BatchOutcome::LastFolder() const {
  if (products.empty()) return {};
  return QFileInfo(QString::fromStdString(products.back())).absolutePath();
}

QStringList BatchOutcome::FallbackNotes() const {
  return products.empty() ? QStringList() : ui::FallbackLines(fallbacks, ui::Tense::kDone);
}

QString BatchOutcome::UploadAdvice() const {
  return losslessUpload > 0 ? QString::fromUtf8(kLosslessUploadAdvice) : QString();
}

bool BatchOutcome::OffersRemedy() const {
  // The remedy's own batch does not offer it a second time, even when a product still loses its
  // shape, so the caller converts again at most once.
  return !convertedAgain && remedyHelps && !shapeLost.empty();
}

QStringList OutcomePanelLines(const BatchOutcome& outcome, const QString& shownFolder) {
  const std::size_t written = outcome.products.size();
  QStringList lines;
  if (written == 0) {
    lines.append(QStringLiteral("No product written"));
  } else {
    QStringList folders;
    for (const std::string& product : outcome.products) {
      const QString folder = QFileInfo(QString::fromStdString(product)).absolutePath();
      // Keeps each folder once: products in A, B and A give 2 folders, while the one shown below
      // is the last product's, A.
      if (!folders.contains(folder)) folders.append(folder);
    }
    lines.append(written == 1 ? QStringLiteral("1 product written to")
                              : QStringLiteral("%1 products written to").arg(written));
    if (folders.size() > 1)
      lines.append(QStringLiteral("%1 folders, the last:").arg(folders.size()));
    // The panel's labels read rich text, so a folder name with & or < has to be escaped to show as
    // it is.
    lines.append(shownFolder.toHtmlEscaped());
    // PanelLinkActivated compares the link with this same word, so the two must change together.
    lines.append(QStringLiteral("<a href=\"open\">Open folder</a>"));
  }
  const std::size_t failed = outcome.Failed();
  const auto damaged = static_cast<std::size_t>(outcome.damaged.size());
  const auto warned = static_cast<std::size_t>(outcome.warnings.size());
  const auto notFine = static_cast<std::size_t>(outcome.readers.size());
  const auto products = static_cast<std::size_t>(outcome.alreadyProducts.size());
  if (failed > 0) lines.append(Files(failed) + QStringLiteral(" not converted"));
  if (damaged > 0) lines.append(QStringLiteral("%1 from a damaged file").arg(damaged));
  if (warned > 0) lines.append(Files(warned) + QStringLiteral(" with a warning"));
  if (products > 0) {
    lines.append(products == 1 ? QStringLiteral("1 already a ZOREL product")
                               : QStringLiteral("%1 already ZOREL products").arg(products));
  }
  if (notFine > 0) lines.append(QStringLiteral("%1 not fine for every reader").arg(notFine));
  return lines;
}

std::optional<ui::BatchReportText> OutcomeReport(const BatchOutcome& outcome, bool remedy) {
  const std::size_t failed = outcome.Failed();
  const auto damaged = static_cast<std::size_t>(outcome.damaged.size());
  const QStringList notes = outcome.FallbackNotes();
  // Advice on lossless upload alone brings up no report. The remedy needs no test of its own: a
  // lost shape has already put its entry in readers.
  if (failed == 0 && outcome.warnings.isEmpty() && outcome.alreadyProducts.isEmpty() &&
      outcome.readers.isEmpty() && damaged == 0 && notes.isEmpty() && outcome.renames.isEmpty() &&
      !outcome.convertedAgain) {
    return std::nullopt;
  }
  ui::BatchReportText report;
  report.summary = QStringLiteral("Every file was converted.");
  // The first case that fits gives the summary: a stop, then failures, then damage. With 10 files,
  // 2 skipped and 3 left by a stop, it says 5 of 10.
  if (outcome.notReached > 0) {
    report.summary = QStringLiteral("The batch was stopped: %1 of %2 files were not converted.")
                         .arg(failed)
                         .arg(outcome.total);
  } else if (failed > 0) {
    report.summary =
        QStringLiteral("%1 of %2 files were not converted:").arg(failed).arg(outcome.total);
  } else if (damaged > 0) {
    report.summary =
        QStringLiteral("%1 of %2 files were converted from a damaged file, not cleanly:")
            .arg(damaged)
            .arg(outcome.total);
  }
  report.lines = outcome.NotConvertedLines();
  report.notes = notes;
  report.damaged = outcome.damaged;
  report.warnings = outcome.warnings;
  report.alreadyProducts = outcome.alreadyProducts;
  report.renames = outcome.renames;
  report.readers = outcome.readers;
  report.readerSeverities = outcome.readerSeverities;
  report.readersHeading = QStringLiteral("Not fine for every reader:");
  report.upload = outcome.UploadAdvice();
  if (outcome.convertedAgain) {
    // Reuses the summary chosen above when files failed, so it must come after that choice.
    report.summary =
        QStringLiteral("Converted again keeping the shape; \"%1\" is now on in the setup. ")
            .arg(QString::fromStdString(TheRemedy().caption)) +
        (failed == 0 ? QStringLiteral("Every file was converted.") : report.summary);
    report.mended = outcome.mended;
    // Lists every product, fine or not, because RenameWarning drops this batch's renames and the
    // report has to say where each product went.
    report.readers = outcome.everyProduct;
    report.readerSeverities = outcome.everySeverity;
    report.readersHeading =
        QStringLiteral("Where the products went, and what every reader makes of them:");
  }
  if (remedy) {
    report.remedy = QString::fromStdString(TheRemedy().action);
    // One arg call fills all three places in a single pass, so a % inside a caption is not taken
    // for a place.
    report.remedyNote =
        QStringLiteral(
            "\"%1\" converts %2 again with \"%3\" on, and leaves it on in the setup. "
            "Each product this program wrote and nobody changed since is replaced by the "
            "mended one; any other file stays, and the mended product gets a numbered name.")
            .arg(report.remedy,
                 outcome.shapeLost.size() == 1
                     ? QStringLiteral("the file whose product breaks up or collides as a blob")
                     : QStringLiteral("the %1 files whose products break up or collide as a blob")
                           .arg(outcome.shapeLost.size()),
                 QString::fromStdString(TheRemedy().caption));
  }
  return report;
}

}  // namespace zorel
