#pragma once

#include <string>
#include <vector>

namespace zorel::cli {

// --check-only: what every reader makes of each picture as it is, printed as
// --check prints it (or as the --json document); nothing is written. Gives
// the exit status: 0 when every picture was read and every reader builds its
// own shape, 1 otherwise.
int CheckOnly(const std::vector<std::string>& files, bool json);

}  // namespace zorel::cli
