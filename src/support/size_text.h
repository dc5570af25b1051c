#pragma once

#include <cstdint>
#include <string>

namespace support {

// A byte count as list columns show it: "1228  B" (two blanks), then above
// 1.2 KB, 1.2 MB and 1.2 GB (rounded down to whole bytes) "1.20 KB", "1.20 MB",
// "1.20 GB" with two decimals.
std::string FormatSizeText(int32_t size);

}  // namespace support
