#pragma once

#include <limits>
#include <optional>
#include <string_view>

namespace platform {

// The value of `text` when it is a whole number written in decimal digits
// only (no sign, no blanks; leading zeros allowed) no larger than `largest`;
// nothing otherwise.
std::optional<int> ParseDecimal(std::string_view text,
                                int largest = std::numeric_limits<int>::max());

}  // namespace platform
