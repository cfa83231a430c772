#include "engine/readers/upload.h"

#include <string>

namespace zorel {

ReaderFinding UploadFinding(int width, int height) {
  ReaderFinding finding;
  finding.reader = &kUploadReader;
  finding.tellsWhy = UploadedLossy(width, height);
  if (finding.tellsWhy) {
    finding.line = "Upload: " + std::to_string(width) + "x" + std::to_string(height) +
                   " is over 128x128, so Second Life stores it lossy and its vertex colours "
                   "drift; a size of 64 or 128 keeps it exact";
  }
  finding.figures = {{"width", width}, {"height", height}, {"lossy", finding.tellsWhy ? 1 : 0}};
  return finding;
}

}  // namespace zorel
