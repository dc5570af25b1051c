#include "support/ansi_case.h"

#include "support/gbk_text.h"

namespace support {

namespace {

// Moves the letters of [from, to] by `shift`, walking characters: the second
// byte of a double-byte character is never changed.
std::string ShiftLetters(std::string_view text, char from, char to, int shift) {
    std::string out(text);
    for (size_t i = 0; i < out.size(); i += GbkCharacterLength(out, i)) {
        if (out[i] >= from && out[i] <= to) out[i] = static_cast<char>(out[i] + shift);
    }
    return out;
}

}  // namespace

std::string AnsiLower(std::string_view text) { return ShiftLetters(text, 'A', 'Z', 'a' - 'A'); }

std::string AnsiUpper(std::string_view text) { return ShiftLetters(text, 'a', 'z', 'A' - 'a'); }

bool AnsiEqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && AnsiLower(a) == AnsiLower(b);
}

}  // namespace support
