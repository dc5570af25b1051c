// libFuzzer target: the text encodings (code page 936 <-> UTF-16 <-> UTF-8,
// and the \u escapes of catalogue answers).
//
// Input: byte 0 chooses, character by character, which characters are written
// as escapes (and in which letter case); the rest is text, taken as GBK bytes,
// as UTF-8 bytes and as UTF-16 code units in turn.
//
// Oracles:
// - GBK text decodes to one UTF-16 unit per character, characters counted by
//   the walk of GbkCharacterLength;
// - every valid GBK string (what decoding and encoding again gives) round-trips
//   through UTF-16, through UTF-8 and through \u escapes of any of its
//   characters, the escapes in either letter case;
// - decoded UTF-8 round-trips through UTF-8; encoding to GBK is stable.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "catalog/catalog_api.h"
#include "fuzz_support.h"
#include "platform/codepage.h"
#include "support/gbk_text.h"
#include "support/text_encoding.h"

namespace {

using platform::codepage::CodePage;
using platform::codepage::FromWide;
using platform::codepage::ToWide;

std::size_t CharacterCount(std::string_view gbk) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < gbk.size(); i += support::GbkCharacterLength(gbk, i)) ++count;
    return count;
}

// `gbk` as a JSON string's text: every character but printable ASCII written
// as a \uXXXX escape (the catalogue reads unescaped text as UTF-8), and the
// printable ones that `choice` picks too.
std::string Escaped(std::string_view gbk, unsigned choice) {
    std::string out;
    unsigned bit = 0;
    for (std::size_t i = 0; i < gbk.size();) {
        const std::size_t length = support::GbkCharacterLength(gbk, i);
        const std::string_view character = gbk.substr(i, length);
        const unsigned char first = static_cast<unsigned char>(character[0]);
        const bool plain =
            length == 1 && first >= 0x20 && first < 0x7F && first != '"' && first != '\\';
        if (!plain || (choice >> (bit++ % 8) & 1)) {
            const std::u16string unit = ToWide(CodePage::Gbk, character);
            char text[8];
            std::snprintf(text, sizeof text, "\\u%04x", static_cast<unsigned>(unit.at(0)));
            out += text;
        } else {
            out += character;
        }
        i += length;
    }
    return out;
}

// The name the catalogue's answer reader gives a record whose name is `escaped`.
std::string NameReadBack(const std::string& escaped) {
    catalog::PluginRecordList records;
    if (!catalog::CatalogApi::ReadRecords("[{\"plugin_name\":\"" + escaped + "\"}]", records) ||
        records.size() != 1)
        return "(unreadable)";
    return records[0].plugin_name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const unsigned choice = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    // GBK: one unit per character; a valid string round-trips.
    const std::u16string wide = ToWide(CodePage::Gbk, bytes);
    FUZZ_CHECK_EQ(wide.size(), CharacterCount(bytes));
    const std::string gbk = FromWide(CodePage::Gbk, wide);
    FUZZ_CHECK_EQ(FromWide(CodePage::Gbk, ToWide(CodePage::Gbk, gbk)), gbk);
    FUZZ_CHECK_EQ(support::WideToAnsi(ToWide(CodePage::Gbk, gbk)), gbk);

    // through UTF-8
    const std::string utf8 = support::ToUtf8(gbk);
    std::string copy = gbk;
    support::AnsiToUtf8(copy);
    FUZZ_CHECK_EQ(copy, utf8);
    support::Utf8ToAnsi(copy);
    FUZZ_CHECK_EQ(copy, gbk);

    // through \u escapes, as the catalogue's answers carry them (which end a
    // text at NUL)
    if (gbk.find('\0') == std::string::npos) FUZZ_CHECK_EQ(NameReadBack(Escaped(gbk, choice)), gbk);

    // UTF-8 input: what it decodes to round-trips.
    const std::u16string decoded = ToWide(CodePage::Utf8, bytes);
    FUZZ_CHECK(ToWide(CodePage::Utf8, FromWide(CodePage::Utf8, decoded)) == decoded);

    // UTF-16 input: encoding to GBK is stable.
    std::u16string units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                       static_cast<unsigned char>(bytes[i + 1]) << 8);
    const std::string encoded = FromWide(CodePage::Gbk, units);
    FUZZ_CHECK_EQ(FromWide(CodePage::Gbk, ToWide(CodePage::Gbk, encoded)), encoded);
    return 0;
}
