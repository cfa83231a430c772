#pragma once

#include <string>

#include "files/batch.h"
#include "files/protected_output.h"

namespace zorel {

// How a product reached its name.
enum class Saved {
  kWritten,   // under a free name, as the design has it
  kUpToDate,  // nothing written: the name held these bytes already
  kReplaced,  // over an earlier product of ours
};

struct Publication {
  SaveResult save;  // writtenPath: the product's name, written or not
  Saved saved = Saved::kWritten;
};

// Publishes `product` as `when` says (see WhenTaken); with kNumber exactly as
// PublishProtectedTga. An up-to-date product's temporary file is dropped.
Publication PublishWhenTaken(PreparedProduct& product, WhenTaken when, Notifier& notifier);

}  // namespace zorel
