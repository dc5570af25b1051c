#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Code-page conversions with the behaviour of the Windows conversion calls made
// without flags: invalid input is replaced, never reported.
namespace platform::codepage {

enum class CodePage { Gbk = 936, Utf8 = 65001 };

// Bytes in `page` to UTF-16. Invalid UTF-8 sequences become U+FFFD; GBK bytes
// that form no character become '?'.
std::u16string ToWide(CodePage page, std::string_view bytes);

// UTF-16 to bytes in `page`. Characters GBK lacks, and unpaired surrogates,
// become '?' in GBK and U+FFFD in UTF-8.
std::string FromWide(CodePage page, std::u16string_view wide);

// The number of bytes of the GBK character that starts at `at` in `bytes`: 2
// for a lead byte (0x81-0xFE) followed by a trail byte (0x40-0xFE but 0x7F),
// else 1. A trail byte may be a backslash or an ASCII letter, so GBK text is walked
// by characters with this, never byte by byte.
std::size_t GbkCharacterLength(std::string_view bytes, std::size_t at);

// The code page the system reports as its ANSI code page. Always GBK here.
CodePage SystemAnsiCodePage();

}  // namespace platform::codepage
