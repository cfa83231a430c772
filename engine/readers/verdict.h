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
  kUploadMoves,  // a lossy upload over 128 x 128 moves its vertices: no box can help
  kShapeLost,    // a reader that keeping the shape holds builds another shape
};

struct Verdict {
  VerdictKind kind = VerdictKind::kNotChecked;
  // For a person: "fine", "not checked: <why>", or what goes wrong and
  // where ("from far away it breaks up; in OpenSim it collides as a blob").
  std::string words = "not checked";
  // The one action that mends it (kKeepShapeRemedy, or the upload's), or empty.
  std::string remedy;
};

// The one action that mends what keeping the shape mends.
inline constexpr char kKeepShapeRemedy[] = "Convert again keeping the shape";

// The verdict of `findings`; `error` says why they are incomplete.
// `keepCanMend`: the product was rebuilt without keeping the shape.
Verdict VerdictOf(const std::vector<ReaderFinding>& findings, const std::string& error,
                  bool keepCanMend);

// The "kind" a script reads: "not-checked", "fine", "upload-moves", "shape-lost".
const char* VerdictKindId(VerdictKind kind);

}  // namespace zorel
