#pragma once

#include <string>
#include <string_view>

#include "support/text_encoding.h"

// Texts in tests: the program keeps GBK, files and the wire hold UTF-8, and
// test sources write their expectations as UTF-8 literals.
namespace testsupport {

// A u8"" literal as the bytes of a std::string.
inline std::string U8(std::u8string_view text) { return {text.begin(), text.end()}; }

// The program's own conversions.
inline std::string GbkFromUtf8(std::string_view utf8) { return support::ToAnsi(utf8); }
inline std::string Utf8FromGbk(std::string_view gbk) { return support::ToUtf8(gbk); }

}  // namespace testsupport
