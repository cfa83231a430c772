#pragma once

#include <string>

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
SaveResult SaveProtectedTga(const std::string& path, const Raster& picture, const GrayRaster& alpha,
                            Notifier& notifier);

// name + ext when no file is there, else the next free numbered name; warns
// through `notifier` when it numbers.
std::string MakeUniqueFileName(const std::string& name, const std::string& ext, Notifier& notifier);

}  // namespace zorel
