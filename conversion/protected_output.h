#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "conversion/output_file.h"
#include "imagefiles/raster.h"

namespace zorel {

// How the core tells a person something while it works: the GUI shows a
// modal box, the CLI prints a line.
class Notifier {
 public:
  virtual ~Notifier() = default;
  // "FileName is Renamed to \"<path>\"."
  virtual void RenameWarning(const std::string& text) = 0;
};

struct SaveResult {
  int code = -1;            // 0 or -1
  std::string writtenPath;  // the product's path on success
  std::string error;        // why, on failure
};

// Composes `picture` with `alpha` (resampled to the picture's size when it
// differs) and writes it as a new TGA under a free name built from `path`.
// Never overwrites a file and never leaves a partial one.
// PrepareProtectedTga followed by PublishProtectedTga.
SaveResult SaveProtectedTga(const std::string& path, const Raster& picture, const GrayRaster& alpha,
                            Notifier& notifier);

class PendingFile;

// The alpha plane of a product of `picture`'s size: `alpha` itself when it
// has that size already, else a resampled copy kept in `scratch`.
const GrayRaster& AlphaPlaneFor(const Raster& picture, const GrayRaster& alpha,
                                GrayRaster& scratch);

// A product written to a hidden temporary file beside its destination, not
// yet named: the product's bytes do not depend on the name it gets. Several
// can be prepared at once on different threads; publishing them in order
// gives the names and messages that saving them one after another gives.
struct PreparedProduct {
  PreparedProduct();
  ~PreparedProduct();
  PreparedProduct(PreparedProduct&&) noexcept;
  PreparedProduct& operator=(PreparedProduct&&) noexcept;

  std::string stem;  // the output path without its extension
  // Why it failed before a name was needed (reported under stem + ".tga").
  std::string earlyError;
  // Why writing failed (reported under the name it would have had).
  std::string writeError;
  std::unique_ptr<PendingFile> file;  // the written product, when no error
};

// Everything of SaveProtectedTga that needs no name and no notifier; never
// throws. With FlushTiming::kLater the product awaits its flush, and with
// `flushToDisk` false it is not flushed at all (see PendingFile).
PreparedProduct PrepareProtectedTga(const std::string& path, const Raster& picture,
                                    const GrayRaster& alpha, FlushTiming flush = FlushTiming::kNow,
                                    bool flushToDisk = true);
// The same for the product whose path without extension is `stem`.
PreparedProduct PrepareProductTga(const std::string& stem, const Raster& picture,
                                  const GrayRaster& alpha, FlushTiming flush = FlushTiming::kNow,
                                  bool flushToDisk = true);
// The same for a product already written to memory, to be published as
// `stem` + ".tga".
PreparedProduct PrepareProductFile(const std::string& stem, const std::vector<std::uint8_t>& tga,
                                   FlushTiming flush = FlushTiming::kNow, bool flushToDisk = true);
// Chooses the free name (warning through `notifier` when it numbers) and
// moves the product there; the rest of SaveProtectedTga.
SaveResult PublishProtectedTga(PreparedProduct& product, Notifier& notifier);

// name + ext when no file is there, else the next free numbered name; warns
// through `notifier` when it numbers.
std::string MakeUniqueFileName(const std::string& name, const std::string& ext, Notifier& notifier);

}  // namespace zorel
