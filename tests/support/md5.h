#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zorel::testing {

// MD5 as 32 lower-case hex digits; the conformance tables are keyed by it.
std::string Md5Hex(std::span<const std::uint8_t> data);

}  // namespace zorel::testing
