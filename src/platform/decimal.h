#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace platform {

// The value of `text` when it is a whole number written in decimal digits
// only (no sign, no blanks; leading zeros allowed) no larger than `largest`;
// nothing otherwise.
std::optional<int> ParseDecimal(std::string_view text,
                                int largest = std::numeric_limits<int>::max());
std::optional<std::int64_t> ParseDecimal64(
    std::string_view text, std::int64_t largest = std::numeric_limits<std::int64_t>::max());

}  // namespace platform
