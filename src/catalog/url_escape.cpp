/*
 * Percent-encodes bytes in two passes: EscapeFieldText keeps each name or value from splitting a
 * name=value list, and EscapeUrlBytes makes the joined text fit a URL.
 */
#include "catalog/url_escape.h"

namespace catalog {
namespace {

void AppendEscaped(std::string& out, unsigned char byte) {
    static const char digits[] = "0123456789ABCDEF";
    out += '%';
    // High nibble first, upper-case digits: byte 0x26 ('&') becomes "%26".
    out += digits[byte >> 4];
    out += digits[byte & 0xF];
}

bool IsControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

}  // namespace

std::string EscapeFieldText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char byte : text) {
        const bool special =
            byte == '&' || byte == '=' || byte == '+' || byte == '%' || byte == '#';
        if (special || IsControl(byte))
            AppendEscaped(out, byte);
        else
            out += static_cast<char>(byte);
    }
    return out;
}

std::string EscapeUrlBytes(std::string_view text) {
    static const std::string_view unsafe = " \"<>\\^`{|}#";
    std::string out;
    out.reserve(text.size());
    // '%' is not escaped here, so escapes already made by EscapeFieldText pass through this step
    // unchanged.
    for (unsigned char byte : text) {
        if (byte >= 0x80 || IsControl(byte) || unsafe.find(static_cast<char>(byte)) != unsafe.npos)
            AppendEscaped(out, byte);
        else
            out += static_cast<char>(byte);
    }
    return out;
}

}  // namespace catalog
