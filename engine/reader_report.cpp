/*
 * Puts the result of a check into words, as detailed lines or as one short verdict.
 * ReaderReportLines leaves out a part that was not checked, while ReaderVerdict needs both the LOD
 * and the physics comparison before it judges.
 */
#include "engine/reader_report.h"

#include "engine/readers/upload.h"

namespace zorel {

std::vector<std::string> ReaderReportLines(const Result& result) {
  std::vector<std::string> lines;
  if (result.lod) lines = LodReportLines(*result.lod);
  if (result.physics) lines.push_back(PhysicsReportLine(*result.physics));
  if (result.StoredLossy()) {
    lines.push_back("Upload: " + std::to_string(result.productWidth) + "x" +
                    std::to_string(result.productHeight) +
                    " is over 128x128, so Second Life stores it lossy and its vertex colours "
                    "drift; a size of 64 or 128 keeps it exact");
  }
  return lines;
}

std::string ReaderVerdict(const Result& result) {
  // One missing comparison is enough to withhold the verdict, so "fine" is not said of a
  // half-checked product; the LOD error is added when there is one.
  if (!result.lod || !result.physics) {
    return "not checked" + (result.lodError.empty() ? std::string() : ": " + result.lodError);
  }
  std::string verdict;
  const auto add = [&verdict](const char* words) {
    verdict += (verdict.empty() ? "" : "; ") + std::string(words);
  };
  if (result.lod->ReadsStamp()) add("from far away it breaks up");
  if (result.physics->productOff > 0) add("in OpenSim it collides as a blob");
  if (result.StoredLossy()) add("after upload its shape drifts a little");
  return verdict.empty() ? "fine" : verdict;
}

}  // namespace zorel
