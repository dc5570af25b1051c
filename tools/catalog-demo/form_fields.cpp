/*
 * Splits URL-encoded query or form text into ordered name/value pairs and finds a field by name:
 * ParseFields splits on '&' and '=', Decode handles '+' and %XX, and FindField returns the first
 * match.
 */
#include "form_fields.h"

namespace catalogdemo {
namespace {

// -1 marks a non-hex character, so Decode leaves a malformed escape as it stands.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "a+b%2Fc" becomes "a b/c"; "%zz" is copied unchanged.
std::string Decode(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

// Empty pairs are skipped, a name without '=' gets an empty value, and duplicates are kept in
// order: "a=1&&b" gives (a,1),(b,""). Splitting happens before decoding, so %3D in a name does not
// split it.
Fields ParseFields(std::string_view text) {
    Fields fields;
    while (!text.empty()) {
        const std::size_t amp = text.find('&');
        const std::string_view pair = text.substr(0, amp);
        if (!pair.empty()) {
            const std::size_t eq = pair.find('=');
            if (eq == std::string_view::npos)
                fields.emplace_back(Decode(pair), "");
            else
                fields.emplace_back(Decode(pair.substr(0, eq)), Decode(pair.substr(eq + 1)));
        }
        if (amp == std::string_view::npos) break;
        text.remove_prefix(amp + 1);
    }
    return fields;
}

const std::string* FindField(const Fields& fields, std::string_view name) {
    for (const auto& field : fields)
        if (field.first == name) return &field.second;
    return nullptr;
}

}  // namespace catalogdemo
