#include "env/env_file_text.h"

#include <optional>

#include "platform/codepage.h"
#include "support/text_encoding.h"

namespace env {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeByteOrderMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeByteOrderMark = "\xFE\xFF";

// UTF-16 bytes as UTF-8; an odd last byte is dropped.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::u16string units;
    units.reserve(bytes.size() / 2);
    // The `i + 1 < size` test stops before an unpaired last byte, so 5 bytes give two units.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        // Bytes 0x41 0x00 give unit 0x0041 read little-endian and 0x4100 read big-endian.
        units.push_back(
            static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first));
    }
    return platform::codepage::FromWide(platform::codepage::CodePage::Utf8, units);
}

// Returns nothing when fewer than six bytes remain, when the letter after the backslash is not
// 'u', or when any of the four digits is not hex.
std::optional<char16_t> EscapedUnit(std::string_view json, size_t at) {
    // `at` points at the backslash of "\uXXXX"
    if (at + 6 > json.size() || json[at + 1] != 'u') return std::nullopt;
    unsigned value = 0;
    for (size_t k = at + 2; k < at + 6; ++k) {
        const char c = json[k];
        unsigned digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        value = value << 4 | digit;
    }
    return static_cast<char16_t>(value);
}

// The GBK bytes that may stand for `unit` inside a JSON string of the file, or
// nothing when the unit must stay escaped.
std::optional<std::string> PlainForm(char16_t unit) {
    // Units below 0x80 stay escaped, so control characters and escaped quotes keep their escapes;
    // a surrogate half is never converted on its own.
    if (unit < 0x80 || (unit >= 0xD800 && unit <= 0xDFFF)) return std::nullopt;
    const std::string ansi = support::WideToAnsi(std::u16string_view(&unit, 1));
    // WideToAnsi's result "?" is taken to mean the character has no GBK form.
    if (ansi == "?") return std::nullopt;                          // GBK lacks it
    if (ansi.size() == 2 && ansi[1] == '\\') return std::nullopt;  // would read back as an escape
    return ansi;
}

}  // namespace

std::string EnvFileToUtf8(std::string_view fileBytes) {
    if (fileBytes.starts_with(kUtf8ByteOrderMark)) {
        // A UTF-8 file needs only its mark stripped.
        return std::string(fileBytes.substr(kUtf8ByteOrderMark.size()));
    }
    if (fileBytes.starts_with(kUtf16LeByteOrderMark)) {
        return Utf16ToUtf8(fileBytes.substr(kUtf16LeByteOrderMark.size()), false);
    }
    if (fileBytes.starts_with(kUtf16BeByteOrderMark)) {
        return Utf16ToUtf8(fileBytes.substr(kUtf16BeByteOrderMark.size()), true);
    }
    return support::ToUtf8(fileBytes);
}

std::string DecodeWriterEscapes(std::string_view json) {
    std::string out;
    out.reserve(json.size());
    for (size_t i = 0; i < json.size();) {
        // Any byte other than a backslash, and a backslash that is the last byte, is copied as it
        // stands.
        if (json[i] != '\\' || i + 1 >= json.size()) {
            out += json[i++];
            continue;
        }
        const std::optional<char16_t> unit = EscapedUnit(json, i);
        const std::optional<std::string> plain = unit ? PlainForm(*unit) : std::nullopt;
        if (plain) {
            out += *plain;
            i += 6;
        } else {
            out.append(json.substr(i, 2));  // the escape stays; "\\" is skipped whole
            i += 2;
        }
    }
    return out;
}

}  // namespace env
