/*
 * Each conversion goes through UTF-16, decoding the source code page with ToWide and encoding the
 * target with FromWide. The in-place forms assign the converted copy back, and WideToAnsi uses the
 * system ANSI code page rather than fixed GBK.
 */
#include "support/text_encoding.h"

#include "platform/codepage.h"

namespace support {

using platform::codepage::CodePage;
using platform::codepage::FromWide;
using platform::codepage::ToWide;

void Utf8ToAnsi(std::string& text) { text = FromWide(CodePage::Gbk, ToWide(CodePage::Utf8, text)); }

void AnsiToUtf8(std::string& text) { text = ToUtf8(text); }

std::string ToUtf8(std::string_view text) {
    return FromWide(CodePage::Utf8, ToWide(CodePage::Gbk, text));
}

std::string ToAnsi(std::string_view text) {
    return FromWide(CodePage::Gbk, ToWide(CodePage::Utf8, text));
}

std::string WideToAnsi(std::u16string_view wide) {
    return FromWide(platform::codepage::SystemAnsiCodePage(), wide);
}

}  // namespace support
