// Conversions between the program's texts and the wide Win32 calls.
#include "platform/codepage.h"
#include "platform/win32.h"

namespace platform::win32 {
namespace {

using codepage::CodePage;

// These copy one element at a time, so each UTF-16 code unit becomes one wchar_t, which is also 16
// bits on Windows.
std::wstring ToWString(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }
std::u16string ToU16String(std::wstring_view text) {
    return std::u16string(text.begin(), text.end());
}

}  // namespace

// Each conversion goes through codepage with a fixed code page, so the result does not depend on
// the system's ANSI code page.
std::wstring WideFromGbk(std::string_view gbk) {
    return ToWString(codepage::ToWide(CodePage::Gbk, gbk));
}

std::string GbkFromWide(std::wstring_view wide) {
    return codepage::FromWide(CodePage::Gbk, ToU16String(wide));
}

std::wstring WideFromUtf8(std::string_view utf8) {
    return ToWString(codepage::ToWide(CodePage::Utf8, utf8));
}

// The UTF-8 pair takes the same route as the GBK pair, with CodePage::Utf8 in place of Gbk.
std::string Utf8FromWide(std::wstring_view wide) {
    return codepage::FromWide(CodePage::Utf8, ToU16String(wide));
}

}  // namespace platform::win32
