/*
 * One template parses both widths with std::from_chars and requires the whole text to be consumed.
 */
#include "platform/decimal.h"

#include <charconv>

namespace platform {
namespace {

template <typename Number>
std::optional<Number> Parse(std::string_view text, Number largest) {
    // from_chars accepts a leading minus, so a first character that is not a digit, such as "-5"
    // or " 5", is refused here.
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    Number value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // Overflow is reported as an error rather than wrapping, and trailing text such as "12a"
    // leaves at short of end.
    if (error != std::errc() || at != end || value > largest) return std::nullopt;
    return value;
}

}  // namespace

std::optional<int> ParseDecimal(std::string_view text, int largest) { return Parse(text, largest); }

std::optional<std::int64_t> ParseDecimal64(std::string_view text, std::int64_t largest) {
    return Parse(text, largest);
}

}  // namespace platform
