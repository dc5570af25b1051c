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

// Decodes the Unicode escapes of `text` into the system ANSI code page:
// a backslash, 'u' or 'U' and four hexadecimal digits give that UTF-16 unit;
// with only two hexadecimal digits after "\u" those two give a unit 0x00-0xFF.
// Every other ASCII byte stays as it is, other escapes included ("\n", "\\").
// Bytes of 0x80 and above are GBK text and are copied unchanged; a GBK lead
// byte keeps its trail byte, so a trail byte 0x5C never starts an escape.
// The scan knows nothing of JSON: it also decodes inside and outside strings.
std::string UnescapeUnicode(std::string_view text);

// UTF-16 to the system ANSI code page; characters it lacks become '?'.
std::string WideToAnsi(std::u16string_view wide);

}  // namespace support
