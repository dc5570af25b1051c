/*
 * Native clock on POSIX: clock_gettime gives the instant, and localtime_r or gmtime_r give the
 * calendar fields. tm's years since 1900 and zero-based months are shifted into LocalTime's
 * ranges.
 */
#include <time.h>

#include "platform/native.h"

namespace platform::native {

clock::LocalTime LocalTimeNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    return {local.tm_year + 1900,
            local.tm_mon + 1,
            local.tm_mday,
            local.tm_hour,
            local.tm_min,
            local.tm_sec,
            static_cast<int>(now.tv_nsec / 1000000)};
}

std::int64_t UtcSecondsNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec;
}

clock::LocalTime UtcTimeOf(std::int64_t seconds) {
    const time_t time = static_cast<time_t>(seconds);
    tm utc{};
    gmtime_r(&time, &utc);
    return {
        utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, 0};
}

}  // namespace platform::native
