#include "engine/readers/verdict.h"

#include <algorithm>

#include "engine/readers/levels.h"
#include "engine/readers/viewer_size.h"

namespace zorel {

namespace {

// How bad a reader's finding is: one that keeping the shape holds, then one
// with a remedy of its own, then one that only drifts.
VerdictKind KindOf(const Reader& reader) {
  if (reader.keepHolds) return VerdictKind::kShapeLost;
  return reader.remedy.empty() ? VerdictKind::kDrifts : VerdictKind::kUploadMoves;
}

int FigureOf(const ReaderFinding& finding, std::string_view name) {
  for (const auto& [figure, value] : finding.figures) {
    if (figure == name) return value;
  }
  return 0;
}

void Add(std::string& words, const std::string& part) {
  if (part.empty()) return;
  words += (words.empty() ? "" : "; ") + part;
}

}  // namespace

Verdict VerdictOf(const std::vector<ReaderFinding>& findings, const std::string& error,
                  const std::string& remedy, const MapFacts& map) {
  Verdict verdict;
  // What is wrong with the map itself comes first: no reader can mend it.
  std::string words = map.invented;
  const std::string size = map.width > 0 ? NotSculptSizeWords(map.width, map.height) : "";
  Add(words, size);
  const Severity mapSeverity = !map.invented.empty() ? Severity::kBroken
                               : !size.empty()       ? Severity::kWarning
                                                     : Severity::kFine;
  if (!error.empty()) {
    Add(words, "not checked: " + error);
    verdict.words = words;
    verdict.severity = std::max(mapSeverity, Severity::kWarning);
    return verdict;
  }
  VerdictKind readerKind = VerdictKind::kFine;
  std::string_view lastFault;
  std::string_view readerRemedy;
  // The farthest any reader is off the vertices only as the map itself is;
  // the readers' lines say which.
  int asTheMap = -1;
  for (const ReaderFinding& finding : findings) {
    if (finding.asTheMap) asTheMap = std::max(asTheMap, FigureOf(finding, "largest"));
    if (!finding.tellsWhy) continue;
    readerKind = std::max(readerKind, KindOf(*finding.reader));
    if (readerRemedy.empty()) readerRemedy = finding.reader->remedy;
    // The viewer's LODs share their words.
    if (finding.reader->fault == lastFault) continue;
    lastFault = finding.reader->fault;
    Add(words, std::string(lastFault));
  }
  if (asTheMap >= 0) {
    Add(words, "as the map itself reads, its vertices are read up to " + Levels(asTheMap) + " off");
  }
  verdict.words = words.empty() ? "fine" : words;
  verdict.kind = readerKind;
  if (asTheMap >= 0) verdict.kind = std::max(verdict.kind, VerdictKind::kAsTheMap);
  if (!size.empty()) verdict.kind = std::max(verdict.kind, VerdictKind::kNotSculptSize);
  if (!map.invented.empty()) verdict.kind = std::max(verdict.kind, VerdictKind::kInvented);
  verdict.severity = verdict.kind == VerdictKind::kShapeLost ? Severity::kBroken
                     : verdict.kind == VerdictKind::kFine    ? Severity::kFine
                                                             : Severity::kWarning;
  verdict.severity = std::max(verdict.severity, mapSeverity);
  // Keeping the shape first; when it cannot help, the first reader's own.
  verdict.remedy =
      readerKind == VerdictKind::kShapeLost && !remedy.empty() ? remedy : std::string(readerRemedy);
  return verdict;
}

const char* VerdictKindId(VerdictKind kind) {
  switch (kind) {
    case VerdictKind::kFine:
      return "fine";
    case VerdictKind::kAsTheMap:
      return "as-the-map";
    case VerdictKind::kNotSculptSize:
      return "not-sculpt-size";
    case VerdictKind::kDrifts:
      return "drifts";
    case VerdictKind::kUploadMoves:
      return "upload-moves";
    case VerdictKind::kInvented:
      return "invented";
    case VerdictKind::kShapeLost:
      return "shape-lost";
    case VerdictKind::kNotChecked:
      break;
  }
  return "not-checked";
}

const char* SeverityId(Severity severity) {
  switch (severity) {
    case Severity::kFine:
      return "fine";
    case Severity::kBroken:
      return "broken";
    case Severity::kWarning:
      break;
  }
  return "warning";
}

}  // namespace zorel
