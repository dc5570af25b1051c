/*
 * Reads the executable's path from the /proc/self/exe link; a failed read gives an empty string.
 */
#include <unistd.h>

#include <climits>

#include "platform/native.h"

namespace platform::native {

std::string ExecutablePath() {
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
    return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
}

}  // namespace platform::native
