#pragma once

#include <string>
#include <string_view>

namespace support {

// Lower-cases a GBK text the way the ANSI code page does: ASCII letters only,
// and never the second byte of a double-byte character (which may fall in A-Z).
std::string AnsiLower(std::string_view text);

// Upper-cases a GBK text the same way: ASCII letters only, never a second byte.
std::string AnsiUpper(std::string_view text);

// True when both texts are equal after AnsiLower.
bool AnsiEqualsNoCase(std::string_view a, std::string_view b);

}  // namespace support
