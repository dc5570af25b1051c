#pragma once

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

// The code page the system reports as its ANSI code page. Always GBK here.
CodePage SystemAnsiCodePage();

}  // namespace platform::codepage
