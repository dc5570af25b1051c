#include "json_text.h"

#include <cstdio>

namespace catalogdemo {
namespace {

// Decodes one UTF-8 sequence at `text[i]`; advances `i`. Invalid bytes give U+FFFD.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    // The length comes from the lead byte: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3, 11110xxx
    // is 4; a continuation byte or a byte of 0xF8 or above gives 0.
    int length = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xE  ? 3
                 : (lead >> 3) == 0x1E ? 4
                                       : 0;
    // A bad lead byte, or a sequence cut off by the end of the text, gives one U+FFFD and advances
    // by a single byte, so the following bytes are decoded again.
    if (length == 0 || i + length > text.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the lead byte's payload bits (0x1F, 0x0F and 0x07 for lengths 2, 3 and 4): C3
    // A9 gives (0x03<<6)|0x29 = 0xE9.
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += length;
    return cp;
}

void AppendEscape(std::string& out, unsigned unit) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "\\u%04x", unit);
    out += buffer;
}

}  // namespace

std::string JsonString(std::string_view utf8) {
    std::string out = "\"";
    for (std::size_t i = 0; i < utf8.size();) {
        const char c = utf8[i];
        if (static_cast<unsigned char>(c) >= 0x80) {
            char32_t cp = NextCodePoint(utf8, i);
            if (cp >= 0x10000) {
                cp -= 0x10000;
                AppendEscape(out, 0xD800 + (cp >> 10));
                AppendEscape(out, 0xDC00 + (cp & 0x3FF));
            } else {
                AppendEscape(out, cp);
            }
            continue;
        }
        ++i;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '/':
                out += "\\/";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20)
                    AppendEscape(out, static_cast<unsigned char>(c));
                else
                    out += c;
        }
    }
    return out + "\"";
}

// An array of objects whose keys follow each record's field order; duplicate keys are written as
// they are.
std::string RecordsToJson(const std::vector<Record>& records) {
    std::string out = "[";
    for (std::size_t r = 0; r < records.size(); ++r) {
        if (r > 0) out += ",";
        out += "{";
        for (std::size_t f = 0; f < records[r].size(); ++f) {
            if (f > 0) out += ",";
            out += JsonString(records[r][f].first) + ":" + JsonString(records[r][f].second);
        }
        out += "}";
    }
    return out + "]";
}

std::string CreoVersionsToJson(const std::vector<std::string>& names) {
    std::string out = "[";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += ",";
        out += "{\"creoversion_name\":" + JsonString(names[i]) + "}";
    }
    return out + "]";
}

// Two digits per byte, high nibble first: "A\n" gives "410a".
std::string Hex(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 0xF];
    }
    return out;
}

}  // namespace catalogdemo
