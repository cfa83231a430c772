#pragma once

#include <stdexcept>
#include <string>

namespace zorel {

// The one error type of every room: thrown where something fails, caught
// where a person is told (the GUI's error box, the CLI's standard error, a
// file's reason in a batch). Its text is shown as it stands.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace zorel
