/*
 * Formats a byte count with the largest unit whose threshold it exceeds, dividing by that unit's
 * power of 1024.
 */
#include "support/size_text.h"

#include <cstdio>

namespace support {
namespace {

// Each threshold is exclusive: 1228 prints as "1228  B", while 1229 prints as "1.20 KB" (1229 /
// 1024 = 1.2002).
constexpr int32_t kKbThreshold = 1228;        // 1.2 * 1024, rounded down
constexpr int32_t kMbThreshold = 1258291;     // 1.2 * 1024^2, rounded down
constexpr int32_t kGbThreshold = 1288490188;  // 1.2 * 1024^3, rounded down

}  // namespace

std::string FormatSizeText(int32_t size) {
    char text[32];
    if (size > kGbThreshold) {
        std::snprintf(text, sizeof text, "%.2f GB", size / 1073741824.0);
    } else if (size > kMbThreshold) {
        std::snprintf(text, sizeof text, "%.2f MB", size / 1048576.0);
    } else if (size > kKbThreshold) {
        std::snprintf(text, sizeof text, "%.2f KB", size / 1024.0);
    } else {
        // Zero and negative counts also land here, e.g. -5 gives "-5  B".
        std::snprintf(text, sizeof text, "%d  B", size);
    }
    return text;
}

}  // namespace support
