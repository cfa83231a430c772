#pragma once

#include <string>
#include <vector>

#include "engine/readers/reader.h"

namespace zorel {

// What a product's readers come to, decided here once; front ends show its
// words, colour it by its severity and act on its kind.
enum class VerdictKind {
  kNotChecked,     // the readers were not asked, or could not be compared
  kFine,           // every reader builds the map's shape
  kAsTheMap,       // some reader is off the map's vertices, as it is off the map's own
  kNotSculptSize,  // a picture of no sculpt-map size: the viewer reads it otherwise
  kDrifts,         // only readers that nothing holds move it a little: a blended copy
  kUploadMoves,    // a lossy upload over 128 x 128 moves its vertices: no box can help
  kInvented,       // the map ends early: part of its shape is made up
  kShapeLost,      // a reader that keeping the shape holds builds another shape
};

// How a front end shows a verdict: fine, a warning (it drifts after upload,
// or as the map itself reads, or it could not be checked), or broken (a
// shape lost or invented).
enum class Severity { kFine, kWarning, kBroken };

struct Verdict {
  VerdictKind kind = VerdictKind::kNotChecked;
  Severity severity = Severity::kWarning;
  // For a person: "fine", "not checked: <why>", or what goes wrong and
  // where ("from far away it breaks up; in OpenSim it collides as a blob"),
  // what is wrong with the map itself first.
  std::string words = "not checked";
  // The words of the one action that mends it, or empty.
  std::string remedy;
};

// What the verdict says of the map itself before any reader's finding.
struct MapFacts {
  // The map ends early: "the shape below row 48 is invented"; empty when not.
  std::string invented;
  // The product's size; one of no sculpt-map size is said (NotSculptSizeWords).
  int width = 0;
  int height = 0;
};

// The verdict of `findings`; `error` says why they are incomplete. `remedy`:
// the words of the action that mends what a reader the product is held for
// gets wrong, or empty when that action would change nothing. Otherwise the
// remedy is that of the first reader that tells and has one (the upload's).
Verdict VerdictOf(const std::vector<ReaderFinding>& findings, const std::string& error,
                  const std::string& remedy, const MapFacts& map = {});

// The "kind" a script reads: "not-checked", "fine", "as-the-map",
// "not-sculpt-size", "drifts", "upload-moves", "invented", "shape-lost".
const char* VerdictKindId(VerdictKind kind);

// The "severity" a script reads: "fine", "warning", "broken".
const char* SeverityId(Severity severity);

}  // namespace zorel
