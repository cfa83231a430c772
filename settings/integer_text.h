#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zorel {

// A number stored as text: leading blanks, an optional sign, then decimal
// digits, or hexadecimal digits after "$", "x" or "0x" (either case). Nothing
// when the text does not convert or does not fit in 32 bits; hexadecimal text
// gives the 32-bit pattern, so "$FFFFFFFF" is -1.
std::optional<std::int32_t> ParseIntegerText(std::string_view text);

}  // namespace zorel
