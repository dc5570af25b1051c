#include "proxy_auth.h"

#include <algorithm>
#include <cctype>

namespace catalogdemo {
namespace {

// Encodes three bytes at a time into four digits; a short tail is zero-padded and gets count+1
// digits with '=' for the rest, so a two-byte tail ends in three digits and one '='.
std::string Base64(std::string_view bytes) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        unsigned group = 0;
        for (std::size_t k = 0; k < 3; ++k)
            group = (group << 8) | (k < count ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        for (std::size_t k = 0; k < 4; ++k)
            out += k <= count ? digits[(group >> (18 - 6 * k)) & 0x3F] : '=';
    }
    return out;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

}  // namespace

bool IsProxyForm(std::string_view target) { return StartsWithNoCase(target, "http://"); }

bool GivesBasicCredentials(std::string_view header, std::string_view credentials) {
    constexpr std::string_view kScheme = "Basic ";
    if (!StartsWithNoCase(header, kScheme)) return false;
    // The scheme word matches in any case and spaces around the token are dropped, but the token
    // itself must match exactly.
    std::string_view token = header.substr(kScheme.size());
    while (!token.empty() && token.front() == ' ') token.remove_prefix(1);
    while (!token.empty() && token.back() == ' ') token.remove_suffix(1);
    return token == Base64(credentials);
}

std::string BasicChallenge() { return "Basic realm=\"catalog-demo\""; }

}  // namespace catalogdemo
