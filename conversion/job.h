#pragma once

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
void ExecuteOne(const std::string& fn, JobHost& host);

}  // namespace zorel
