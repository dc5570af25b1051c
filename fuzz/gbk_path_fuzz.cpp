// libFuzzer target: the GBK path helpers (support/gbk_text.h) and the letter
// case of the ANSI code page (support/ansi_case.h) against a plain model that
// walks the text character by character: a lead byte 81-FE followed by a trail
// byte 40-FE (but 7F) is one character, any other byte one of its own. The
// second byte of a character may be a backslash (誠 is D5 5C) or a letter;
// it is never a separator and never changes case.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/codepage.h"
#include "support/ansi_case.h"
#include "support/gbk_text.h"

namespace {

std::vector<std::string_view> Characters(std::string_view text) {
    std::vector<std::string_view> characters;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const auto trail = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        const bool pair =
            lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
        characters.push_back(text.substr(i, pair ? 2 : 1));
        i += pair ? 2 : 1;
    }
    return characters;
}

bool IsSeparator(std::string_view character) { return character == "\\" || character == "/"; }

std::string Cased(const std::vector<std::string_view>& characters, bool lower) {
    std::string out;
    for (std::string_view character : characters) {
        std::string c(character);
        if (c.size() == 1 && lower && c[0] >= 'A' && c[0] <= 'Z') c[0] += 'a' - 'A';
        if (c.size() == 1 && !lower && c[0] >= 'a' && c[0] <= 'z') c[0] -= 'a' - 'A';
        out += c;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string_view> characters = Characters(text);

    std::size_t at = 0;
    for (std::string_view character : characters) {
        FUZZ_CHECK_EQ(support::GbkCharacterLength(text, at), character.size());
        FUZZ_CHECK_EQ(platform::codepage::GbkCharacterLength(text, at), character.size());
        at += character.size();
    }

    const bool endsWithSeparator = !characters.empty() && IsSeparator(characters.back());
    FUZZ_CHECK_EQ(support::EndsWithSeparator(text), endsWithSeparator);
    FUZZ_CHECK_EQ(support::WithTrailingSeparator(text),
                  text.empty() || endsWithSeparator ? std::string(text) : std::string(text) + "\\");
    FUZZ_CHECK_EQ(support::WithoutTrailingSeparator(text),
                  std::string(endsWithSeparator ? text.substr(0, text.size() - 1) : text));

    std::size_t folderEnd = 0;  // after the last backslash character
    at = 0;
    for (std::string_view character : characters) {
        at += character.size();
        if (character == "\\") folderEnd = at;
    }
    FUZZ_CHECK_EQ(std::string(support::FolderPart(text)), std::string(text.substr(0, folderEnd)));

    const std::string lower = support::AnsiLower(text);
    const std::string upper = support::AnsiUpper(text);
    FUZZ_CHECK_EQ(lower, Cased(characters, true));
    FUZZ_CHECK_EQ(upper, Cased(characters, false));
    FUZZ_CHECK(support::AnsiEqualsNoCase(lower, upper));
    return 0;
}
