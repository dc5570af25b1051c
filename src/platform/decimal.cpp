#include "platform/decimal.h"

#include <charconv>

namespace platform {

std::optional<int> ParseDecimal(std::string_view text, int largest) {
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end || value > largest) return std::nullopt;
    return value;
}

}  // namespace platform
