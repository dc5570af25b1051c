#include "support/ansi_case.h"

#include "support/gbk_text.h"

namespace support {

std::string AnsiLower(std::string_view text) {
    std::string out(text);
    // The second byte of a double-byte character is never lowered.
    for (size_t i = 0; i < out.size(); i += GbkCharacterLength(out, i)) {
        if (out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] - 'A' + 'a');
    }
    return out;
}

bool AnsiEqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && AnsiLower(a) == AnsiLower(b);
}

}  // namespace support
