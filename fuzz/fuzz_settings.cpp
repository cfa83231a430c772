#include <cstddef>
#include <cstdint>
#include <string>

#include "base/error.h"
#include "settings/reg_file.h"

namespace {

bool SameFile(const zorel::RegFile& a, const zorel::RegFile& b) {
  if (a.keys.size() != b.keys.size()) return false;
  for (std::size_t k = 0; k < a.keys.size(); ++k) {
    const zorel::RegKey& x = a.keys[k];
    const zorel::RegKey& y = b.keys[k];
    if (x.path != y.path || x.values.size() != y.values.size()) return false;
    for (std::size_t v = 0; v < x.values.size(); ++v) {
      if (x.values[v].name != y.values[v].name || !(x.values[v].value == y.values[v].value)) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

// A settings file is either refused with zorel::Error or read; what is read
// is written back and must read back the same.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zorel::RegFile file;
  try {
    file = zorel::ParseRegFile({data, size}, "fuzz.reg");
  } catch (const zorel::Error&) {
    return 0;
  }
  const std::vector<std::uint8_t> written = zorel::FormatRegFile(file);
  zorel::RegFile back;
  try {
    back = zorel::ParseRegFile(written, "fuzz.reg");
  } catch (const zorel::Error&) {
    __builtin_trap();
  }
  if (!SameFile(file, back)) __builtin_trap();
  return 0;
}
