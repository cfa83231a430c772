#pragma once

#include <cstdint>
#include <string>

#include "engine/convert.h"

namespace zorel {

// SaveType: next to the input, on the desktop, or in the chosen folder (next
// to the input while that folder does not exist).
enum class Destination : std::int32_t { kBesideInput = 0, kDesktop = 1, kChosenFolder = 2 };

// A stored SaveType brought into range.
Destination DestinationInRange(std::int32_t saveType);

// What the batch does when a product's name is taken.
enum class WhenTaken {
  kNumber,  // a numbered name, whatever is there
  // Nothing is written when a name of the product's (its plain name or a
  // numbered one) holds these very bytes, the date aside: a second run over
  // the same maps adds nothing. Otherwise a numbered name.
  kKeepSame,
  // As kKeepSame, but a product of ours at the plain name is replaced in one
  // step; any other file there gets a numbered name.
  kReplaceProduct,
};

// A file batch's plan, fixed when it starts: how each file is converted and
// where its product goes. Any number of threads may share one.
struct BatchPlan {
  Conversion conversion;
  Destination destination = Destination::kBesideInput;
  // The desktop folder or the chosen one, with its trailing "/"; empty for
  // kBesideInput.
  std::string folder;
  // Wait for each product to reach the disk before it is named, so that a
  // crash soon after cannot leave an empty product behind.
  bool flushProducts = true;
  WhenTaken whenTaken = WhenTaken::kNumber;
};

// A plan for `conversion` and a destination (brought into range).
BatchPlan MakeBatchPlan(Conversion conversion, Destination destination = Destination::kBesideInput,
                        const std::string& folder = {});

// Where `input`'s product goes, with a trailing "/" (empty: the current
// folder): the plan's folder, or the input's own for kBesideInput and for a
// chosen folder that does not exist (any more).
std::string ProductFolder(const std::string& input, const BatchPlan& plan);
// ProductFolder + ProductStem: the product's path before extension and numbering.
std::string ProductStemPath(const std::string& input, const BatchPlan& plan);

}  // namespace zorel
