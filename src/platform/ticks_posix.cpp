/*
 * Gives the tick count from CLOCK_MONOTONIC and sleeps with nanosleep.
 */
#include "platform/ticks.h"

#include <errno.h>
#include <time.h>

namespace platform::ticks {

std::uint64_t Milliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Seconds and nanoseconds become whole milliseconds, so 2 s plus 999999999 ns gives 2999.
    return static_cast<std::uint64_t>(now.tv_sec) * 1000u +
           static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
}

void Sleep(std::uint32_t milliseconds) {
    timespec wait{static_cast<time_t>(milliseconds / 1000),
                  static_cast<long>(milliseconds % 1000) * 1000000L};
    // After an interruption nanosleep leaves the time still to wait in wait, so the loop sleeps
    // only what is left.
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

}  // namespace platform::ticks
