#pragma once

#include <string>
#include <string_view>

namespace zorel {

// Text in memory is UTF-8; the registry and its files hold UTF-16. Anything
// that does not decode becomes U+FFFD rather than failing: a path with a bad
// byte should still load.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

bool IsValidUtf8(std::string_view text);
// Older registry files are 8-bit text in the system's code page; Latin-1 is
// the closest portable reading.
std::u16string Latin1ToUtf16(std::string_view text);

}  // namespace zorel
