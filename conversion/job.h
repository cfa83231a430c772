#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "conversion/conversion_snapshot.h"
#include "conversion/protected_output.h"

namespace zorel {

// The file batch: reads each input file, converts it as the in-memory
// conversion does and publishes the product under a free name.

// What a front end gives the batch: messages, the setup dialog, and what it
// hears about each file.
class JobHost : public Notifier {
 public:
  // Shown before a batch when isDispSetupDlg is true; false abandons it.
  virtual bool ShowSetupDialog() { return true; }
  virtual void Converted(const std::string& input, const std::string& product) {
    (void)input;
    (void)product;
  }
  // A file that was not converted, and why.
  virtual void Skipped(const std::string& input, const std::string& reason) {
    (void)input;
    (void)reason;
  }
};

// Converts every path in order: shows the setup dialog first when
// isDispSetupDlg is true (and stops when it is cancelled), then takes a
// snapshot of the settings and MaskImage.
void Execute(const std::vector<std::string>& files, JobHost& host);
// The same with a snapshot already taken, and no dialog.
void Execute(const std::vector<std::string>& files, const ConversionSnapshot& snapshot,
             JobHost& host);
// Converts one file with the settings and MaskImage in force; failures are
// reported to host.Skipped, never thrown. ConvertOne followed by PublishOne.
void ExecuteOne(const std::string& fn, JobHost& host);
void ExecuteOne(const std::string& fn, const ConversionSnapshot& snapshot, JobHost& host);

// What converting one file gave before anything is told or published.
struct FileOutcome {
  FileOutcome();
  ~FileOutcome();
  FileOutcome(FileOutcome&&) noexcept;
  FileOutcome& operator=(FileOutcome&&) noexcept;

  std::string skipped;                     // why, when there is no product
  std::optional<PreparedProduct> product;  // written, not yet named
};

// The part of ExecuteOne that tells the host nothing and depends on `fn` and
// the snapshot alone: safe to run for several files at once. Never throws.
// With FlushTiming::kLater the product awaits its flush.
FileOutcome ConvertOne(const std::string& fn, const ConversionSnapshot& snapshot,
                       FlushTiming flush = FlushTiming::kNow);
// Names and publishes the product and tells the host, as ExecuteOne does.
void PublishOne(const std::string& fn, FileOutcome& outcome, JobHost& host);

// Execute with up to `jobs` files converted at once, on worker threads and
// the calling thread. The calling thread publishes them in list order and
// alone talks to the host, so products, names and messages are those of
// Execute. Products are flushed to disk in groups before they are named. At
// most 32 x jobs files (4 x jobs without the flush) are between conversion
// and publishing.
void ExecuteInParallel(const std::vector<std::string>& files, JobHost& host, int jobs);
void ExecuteInParallel(const std::vector<std::string>& files, const ConversionSnapshot& snapshot,
                       JobHost& host, int jobs);

}  // namespace zorel
