#include "support/ansi_case.h"

namespace support {

std::string AnsiLower(std::string_view text) {
    std::string out(text);
    for (size_t i = 0; i < out.size(); ++i) {
        const auto b = static_cast<unsigned char>(out[i]);
        if (b >= 0x81 && b <= 0xFE && i + 1 < out.size()) {
            ++i;  // skip the trail byte of a double-byte character
        } else if (b >= 'A' && b <= 'Z') {
            out[i] = static_cast<char>(b - 'A' + 'a');
        }
    }
    return out;
}

bool AnsiEqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && AnsiLower(a) == AnsiLower(b);
}

}  // namespace support
