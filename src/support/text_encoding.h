#pragma once

#include <string>
#include <string_view>

// Conversions between the program's GBK texts, UTF-8 (the catalogue's wire form)
// and UTF-16. None fails: input that is not valid in its encoding is replaced
// ('?' in GBK), and an empty input gives an empty output.
namespace support {

// UTF-8 to GBK (code page 936), in place.
void Utf8ToAnsi(std::string& text);

// GBK (code page 936) to UTF-8, in place.
void AnsiToUtf8(std::string& text);

// GBK (code page 936) to UTF-8, on a copy.
std::string ToUtf8(std::string_view text);

// UTF-8 to GBK (code page 936), on a copy.
std::string ToAnsi(std::string_view text);

// UTF-16 to the system ANSI code page; characters it lacks become '?'.
std::string WideToAnsi(std::u16string_view wide);

}  // namespace support
