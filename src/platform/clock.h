#pragma once

#include <cstdint>
#include <optional>

// The local wall-clock time.
namespace platform::clock {

struct LocalTime {
    int year = 0;         // four digits
    int month = 0;        // 1-12
    int day = 0;          // 1-31
    int hour = 0;         // 0-23
    int minute = 0;       // 0-59
    int second = 0;       // 0-59 (60 in a leap second)
    int millisecond = 0;  // 0-999
};

// The local time now, to the millisecond.
LocalTime Now();

// Seconds since 1970-01-01 00:00 UTC, now; and the UTC calendar time of such
// a count.
std::int64_t UtcSecondsNow();
LocalTime UtcTimeOf(std::int64_t seconds);

// Tests: make Now() answer `time`; nothing returns to the real clock.
void SetNowForTesting(std::optional<LocalTime> time);

}  // namespace platform::clock
