#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "conversion/protected_output.h"
#include "conversion/sculpt_grid.h"

namespace zorel {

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
  // Checks a product rebuilt from `grid`; an empty result accepts it, any
  // other text is why it is not the map it was drawn from.
  virtual std::string CheckProduct(const std::string& product, const SculptGrid& grid) {
    (void)product;
    (void)grid;
    return {};
  }
};

// The user's desktop folder with a trailing "/".
std::string DesktopFolder();

// The output path before SaveProtectedTga: folder + base + "_Protected" + ext.
std::string OutputPathFor(const std::string& input);

// Converts every path in order with the current settings and MaskImage.
void Execute(const std::vector<std::string>& files, JobHost& host);
// Converts one file; failures are reported to host.Skipped, never thrown.
// ConvertOne followed by PublishOne.
void ExecuteOne(const std::string& fn, JobHost& host);

// What converting one file gave before anything is told or published.
struct FileOutcome {
  FileOutcome();
  ~FileOutcome();
  FileOutcome(FileOutcome&&) noexcept;
  FileOutcome& operator=(FileOutcome&&) noexcept;

  std::string skipped;                     // why, when there is no product
  std::optional<PreparedProduct> product;  // written, not yet named
  SculptGridPtr grid;                      // a rebuilt map's grid, to check the product
};

// The part of ExecuteOne that tells the host nothing: safe to run for several
// files at once, since the settings and MaskImage stay unchanged during a
// batch. Never throws. With FlushTiming::kLater the product awaits its flush.
FileOutcome ConvertOne(const std::string& fn, FlushTiming flush = FlushTiming::kNow);
// Names and publishes the product and tells the host, as ExecuteOne does.
void PublishOne(const std::string& fn, FileOutcome& outcome, JobHost& host);

// Execute with up to `jobs` files converted at once, on worker threads and
// the calling thread. The calling thread publishes them in list order and
// alone talks to the host, so products, names and messages are those of
// Execute. Products are flushed to disk in groups before they are named. At
// most 32 x jobs files (4 x jobs without the flush) are between conversion
// and publishing.
void ExecuteInParallel(const std::vector<std::string>& files, JobHost& host, int jobs);

}  // namespace zorel
