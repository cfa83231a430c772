#pragma once

#include <stdexcept>
#include <string>

namespace zorel {

// An error that reaches the front end's standard error report (the GUI's
// error box, the CLI's standard error). Its text is shown as it stands.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace zorel
