#include "engine/readers/verdict.h"

namespace zorel {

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
  for (const ReaderFinding& finding : findings) {
    if (!finding.tellsWhy) continue;
    if (finding.reader->keepHolds) {
      verdict.kind = VerdictKind::kShapeLost;
    } else if (verdict.kind == VerdictKind::kFine) {
      verdict.kind = VerdictKind::kDrifts;
    }
    // The viewer's LODs share their words.
    if (finding.reader->fault == lastFault) continue;
    lastFault = finding.reader->fault;
    words += (words.empty() ? "" : "; ") + std::string(lastFault);
  }
  verdict.words = words.empty() ? "fine" : words;
  if (verdict.kind == VerdictKind::kShapeLost) verdict.remedy = remedy;
  return verdict;
}

const char* VerdictKindId(VerdictKind kind) {
  switch (kind) {
    case VerdictKind::kFine:
      return "fine";
    case VerdictKind::kDrifts:
      return "drifts";
    case VerdictKind::kShapeLost:
      return "shape-lost";
    case VerdictKind::kNotChecked:
      break;
  }
  return "not-checked";
}

}  // namespace zorel
