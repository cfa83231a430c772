#pragma once

#include <string>

#include "files/protected_output.h"
#include "files/written_products.h"

namespace zorel {

// What publishing a mended product did.
struct MendedSave {
  SaveResult saved;
  bool replaced = false;                           // the mended product took the old one's place
  WrittenState found = WrittenState::kNotWritten;  // how the old one stood
};

// Publishes `product`, made again to mend the product at `mends`: over it in
// one step (written beside, flushed, renamed over) when `written` holds it
// unchanged since it was written and it is in the product's folder, so that
// its name now holds the mended product; else under a free name as
// PublishProtectedTga chooses it, so that nothing else is ever replaced. The
// published product is noted in `written`.
MendedSave PublishMended(PreparedProduct& product, const std::string& mends,
                         WrittenProducts& written, Notifier& notifier);

// What publishing mended products did, in words: "replaced <mends> with the
// mended product", "wrote the mended product as <path>" where the name was
// free, else why <mends> stays and where the mended product went. Empty when
// nothing was published.
std::string MendedLine(const std::string& mends, const MendedSave& how);

// PublishProtectedTga, the published product noted in `written`.
SaveResult PublishNoted(PreparedProduct& product, WrittenProducts& written, Notifier& notifier);

}  // namespace zorel
