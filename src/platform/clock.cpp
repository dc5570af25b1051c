/*
 * Answers the local time from the test override when one is set, else from the native clock. A
 * mutex guards the override, so a test may set it while other threads read it.
 */
#include "platform/clock.h"

#include <mutex>

#include "platform/native.h"

namespace platform::clock {
namespace {

std::mutex testTimeMutex;
std::optional<LocalTime> testTime;

}  // namespace

LocalTime Now() {
    {
        std::lock_guard lock(testTimeMutex);
        if (testTime) return *testTime;
    }
    return native::LocalTimeNow();
}

std::int64_t UtcSecondsNow() { return native::UtcSecondsNow(); }

LocalTime UtcTimeOf(std::int64_t seconds) { return native::UtcTimeOf(seconds); }

void SetNowForTesting(std::optional<LocalTime> time) {
    std::lock_guard lock(testTimeMutex);
    testTime = time;
}

}  // namespace platform::clock
