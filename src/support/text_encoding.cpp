#include "support/text_encoding.h"

#include <optional>

#include "platform/codepage.h"
#include "support/gbk_text.h"

namespace support {
namespace {

using platform::codepage::CodePage;
using platform::codepage::FromWide;
using platform::codepage::ToWide;

std::optional<unsigned> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// The value of `count` hexadecimal digits at `at`, or nothing when one is missing.
std::optional<unsigned> HexNumber(std::string_view text, size_t at, size_t count) {
    if (at + count > text.size()) return std::nullopt;
    unsigned value = 0;
    for (size_t k = 0; k < count; ++k) {
        const std::optional<unsigned> digit = HexDigit(text[at + k]);
        if (!digit) return std::nullopt;
        value = value << 4 | *digit;
    }
    return value;
}

bool StartsEscape(std::string_view text, size_t i) {
    return text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'u' || text[i + 1] == 'U');
}

}  // namespace

void Utf8ToAnsi(std::string& text) { text = FromWide(CodePage::Gbk, ToWide(CodePage::Utf8, text)); }

void AnsiToUtf8(std::string& text) { text = ToUtf8(text); }

std::string ToUtf8(std::string_view text) {
    return FromWide(CodePage::Utf8, ToWide(CodePage::Gbk, text));
}

std::string UnescapeUnicode(std::string_view text) {
    std::string out;
    std::u16string pending;  // decoded units not yet converted
    auto flushPending = [&] {
        out += WideToAnsi(pending);
        pending.clear();
    };
    for (size_t i = 0; i < text.size();) {
        if (StartsEscape(text, i)) {
            if (const std::optional<unsigned> unit = HexNumber(text, i + 2, 4)) {
                pending.push_back(static_cast<char16_t>(*unit));
                i += 6;
                continue;
            }
            if (const std::optional<unsigned> unit = HexNumber(text, i + 2, 2)) {
                pending.push_back(static_cast<char16_t>(*unit));
                i += 4;
                continue;
            }
        }
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80) {
            const size_t length = GbkCharacterLength(text, i);
            flushPending();
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        pending.push_back(byte);
        ++i;
    }
    flushPending();
    return out;
}

std::string WideToAnsi(std::u16string_view wide) {
    return FromWide(platform::codepage::SystemAnsiCodePage(), wide);
}

}  // namespace support
