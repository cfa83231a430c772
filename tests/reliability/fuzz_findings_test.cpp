// What the fuzzers found, each kept as the smallest input that showed it.
#include <gtest/gtest.h>

#include <string>

#include "conversion/error.h"
#include "settings/reg_file.h"

namespace zorel {
namespace {

std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// A run of hex digits in hex data overflowed the byte being read (undefined
// behaviour that the sanitizer build stops on) before it was refused.
TEST(FuzzFindings, LongHexDigitRunsAreRefusedWithoutOverflow) {
  for (const std::string& digits : {std::string("0009ffffffff"), std::string(40, 'f')}) {
    SCOPED_TRACE(digits);
    const std::string text =
        "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\MERODIN WORKS\\ZOREL\\Setup]\r\n"
        "\"Long\"=hex:00," +
        digits + "\r\n";
    EXPECT_THROW(ParseRegFile(Bytes(text), "settings.reg"), Error);
  }
}

}  // namespace
}  // namespace zorel
