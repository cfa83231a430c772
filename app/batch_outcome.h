#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

#include "engine/convert.h"
#include "files/mended_output.h"
#include "ui/dialogs.h"
#include "ui/fallbacks.h"

namespace zorel {

// What a batch did, collected as its files are converted or skipped, for the
// window's panel, the report and standard error in command-line mode.
struct BatchOutcome {
  std::size_t total = 0;
  std::vector<std::string> products;
  QStringList notConverted;  // "<file>: <why>", in batch order
  QStringList warnings;      // "<file> <notice>" of files converted, in batch order
  QStringList damaged;       // "<file>: <damage>": converted, not cleanly
  // "<file> -> <product>" of inputs that were products of ours already.
  QStringList alreadyProducts;
  // The renames told in the report: once the person asks, all the rest.
  QStringList renames;
  bool renamesInReport = false;
  ui::Fallbacks fallbacks;  // what the settings fell back on
  // Every product: "<file> -> <product>: <verdict>" and the readers' lines
  // that tell why; and those whose verdict is not "fine".
  QStringList everyProduct;
  QStringList readers;
  // The severity of each verdict of `everyProduct` and of `readers`.
  std::vector<Severity> everySeverity;
  std::vector<Severity> readerSeverities;
  // The files whose products some reader fails, and those products: what
  // the remedy converts again and mends.
  std::vector<std::string> shapeLost;
  std::vector<std::string> shapeLostProducts;
  // The remedy's batch: for each product mended, whether it replaced the
  // one it mends, and if not, why and where it went.
  QStringList mended;
  // The verdicts' remedy would change the batch's products, so mend them.
  bool remedyHelps = false;
  bool convertedAgain = false;  // the batch is the remedy's
  // Products the upload keeps exact with "Use lossless compression" ticked.
  std::size_t losslessUpload = 0;
  // Files after a stop, never started: said in one line.
  std::size_t notReached = 0;

  void AddConverted(const std::string& input, const std::string& product, const Result& result);
  void AddSkipped(const std::string& input, const std::string& reason);
  // The remedy's product published as `how` says, mending the one at `mends`.
  void AddMended(const std::string& mends, const MendedSave& how);

  // The files begun so far, converted or not.
  std::size_t Done() const;
  // The files not converted, those a stop left included.
  std::size_t Failed() const;
  // Every file not converted and why, then one line for those a stop left.
  QStringList NotConvertedLines() const;
  // The folder of the last product; empty when none was written.
  QString LastFolder() const;
  // What the settings fell back on, which matters only where a product was
  // written.
  QStringList FallbackNotes() const;
  // The report offers the remedy: to convert those files again with it.
  bool OffersRemedy() const;
  // The engine's line on uploading them, when some are within 128 x 128.
  QString UploadAdvice() const;
};

// The lines under the panel's caption after a batch (rich text);
// `shownFolder` is the last product's folder as it fits the panel.
QStringList OutcomePanelLines(const BatchOutcome& outcome, const QString& shownFolder);

// The report after a batch, or nothing when it has nothing to tell; `remedy`
// offers the verdicts' remedy.
std::optional<ui::BatchReportText> OutcomeReport(const BatchOutcome& outcome, bool remedy);

}  // namespace zorel
