#include "engine/readers/verdict.h"

namespace zorel {

namespace {

// How bad a reader's finding is: one that keeping the shape holds, then one
// with a remedy of its own, then one that only drifts.
VerdictKind KindOf(const Reader& reader) {
  if (reader.keepHolds) return VerdictKind::kShapeLost;
  return reader.remedy.empty() ? VerdictKind::kDrifts : VerdictKind::kUploadMoves;
}

}  // namespace

Verdict VerdictOf(const std::vector<ReaderFinding>& findings, const std::string& error,
                  const std::string& remedy) {
  Verdict verdict;
  if (!error.empty()) {
    verdict.words += ": " + error;
    return verdict;
  }
  verdict.kind = VerdictKind::kFine;
  std::string words;
  std::string_view lastFault;
  std::string_view readerRemedy;
  for (const ReaderFinding& finding : findings) {
    if (!finding.tellsWhy) continue;
    const VerdictKind kind = KindOf(*finding.reader);
    if (kind > verdict.kind) verdict.kind = kind;
    if (readerRemedy.empty()) readerRemedy = finding.reader->remedy;
    // The viewer's LODs share their words.
    if (finding.reader->fault == lastFault) continue;
    lastFault = finding.reader->fault;
    words += (words.empty() ? "" : "; ") + std::string(lastFault);
  }
  verdict.words = words.empty() ? "fine" : words;
  // Keeping the shape first; when it cannot help, the first reader's own.
  verdict.remedy = verdict.kind == VerdictKind::kShapeLost && !remedy.empty()
                       ? remedy
                       : std::string(readerRemedy);
  return verdict;
}

const char* VerdictKindId(VerdictKind kind) {
  switch (kind) {
    case VerdictKind::kFine:
      return "fine";
    case VerdictKind::kDrifts:
      return "drifts";
    case VerdictKind::kUploadMoves:
      return "upload-moves";
    case VerdictKind::kShapeLost:
      return "shape-lost";
    case VerdictKind::kNotChecked:
      break;
  }
  return "not-checked";
}

}  // namespace zorel
