#pragma once

#include <string>
#include <vector>

#include "engine/readers/reader.h"

namespace zorel {

// What a product's readers come to, decided here once; front ends show its
// words and act on its kind.
enum class VerdictKind {
  kNotChecked,  // the readers were not asked, or could not be compared
  kFine,        // every reader builds the map's shape
  kDrifts,      // only readers keeping the shape cannot hold move it: the upload, a blended copy
  kShapeLost,   // a reader that keeping the shape holds builds another shape
};

struct Verdict {
  VerdictKind kind = VerdictKind::kNotChecked;
  // For a person: "fine", "not checked: <why>", or what goes wrong and
  // where ("from far away it breaks up; in OpenSim it collides as a blob").
  std::string words = "not checked";
  // The one action that mends it (kKeepShapeRemedy), or empty.
  std::string remedy;
};

// The one action that mends what keeping the shape mends.
inline constexpr char kKeepShapeRemedy[] = "Convert again keeping the shape";

// The verdict of `findings`; `error` says why they are incomplete.
// `keepCanMend`: the product was rebuilt without keeping the shape.
Verdict VerdictOf(const std::vector<ReaderFinding>& findings, const std::string& error,
                  bool keepCanMend);

// The "kind" a script reads: "not-checked", "fine", "drifts", "shape-lost".
const char* VerdictKindId(VerdictKind kind);

}  // namespace zorel
