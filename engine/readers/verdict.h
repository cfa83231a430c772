#pragma once

#include <string>
#include <vector>

#include "engine/readers/reader.h"

namespace zorel {

// What a product's readers come to, decided here once; front ends show its
// words and act on its kind.
enum class VerdictKind {
  kNotChecked,   // the readers were not asked, or could not be compared
  kFine,         // every reader builds the map's shape
  kDrifts,       // only readers that nothing holds move it a little: a blended copy
  kUploadMoves,  // a lossy upload over 128 x 128 moves its vertices: no box can help
  kShapeLost,    // a reader that keeping the shape holds builds another shape
};

struct Verdict {
  VerdictKind kind = VerdictKind::kNotChecked;
  // For a person: "fine", "not checked: <why>", or what goes wrong and
  // where ("from far away it breaks up; in OpenSim it collides as a blob").
  std::string words = "not checked";
  // The words of the one action that mends it, or empty.
  std::string remedy;
};

// The verdict of `findings`; `error` says why they are incomplete. `remedy`:
// the words of the action that mends what a reader the product is held for
// gets wrong, or empty when that action would change nothing. Otherwise the
// remedy is that of the first reader that tells and has one (the upload's).
Verdict VerdictOf(const std::vector<ReaderFinding>& findings, const std::string& error,
                  const std::string& remedy);

// The "kind" a script reads: "not-checked", "fine", "drifts", "upload-moves",
// "shape-lost".
const char* VerdictKindId(VerdictKind kind);

}  // namespace zorel
