// The one rule for splitting a request's URL, on every system.
#include "platform/http.h"

#include <cctype>

namespace platform::http {
namespace {

bool StartsWithScheme(std::string_view url, std::string_view scheme) {
    if (url.size() < scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
}

// A decimal port from 1 to 65535, digits only.
std::optional<std::uint16_t> Port(std::string_view text) {
    // At most five digits, so value cannot overflow before the range check: 99999 is the largest
    // possible and is then refused.
    if (text.empty() || text.size() > 5) return std::nullopt;
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value == 0 || value > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

}  // namespace

std::optional<UrlParts> SplitUrl(std::string_view url) {
    UrlParts parts;
    std::string_view rest;
    if (StartsWithScheme(url, "http://")) {
        rest = url.substr(7);
    } else if (StartsWithScheme(url, "https://")) {
        rest = url.substr(8);
        parts.secure = true;
        parts.port = 443;
    } else {
        return std::nullopt;
    }
    const std::size_t end = rest.find_first_of("/?");
    const std::string_view authority = rest.substr(0, end);
    parts.object = end == std::string_view::npos ? "/" : std::string(rest.substr(end));
    if (parts.object.front() == '?') parts.object = "/" + parts.object;
    // Only the last colon separates the port; "h:" fails because the port text after it is empty.
    const std::size_t colon = authority.rfind(':');
    parts.host = std::string(authority.substr(0, colon));
    if (colon != std::string_view::npos) {
        const std::optional<std::uint16_t> port = Port(authority.substr(colon + 1));
        if (!port) return std::nullopt;
        parts.port = *port;
    }
    if (parts.host.empty()) return std::nullopt;
    return parts;
}

}  // namespace platform::http
