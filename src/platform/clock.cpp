#include "platform/clock.h"

#include <time.h>

#include <mutex>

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

void SetNowForTesting(std::optional<LocalTime> time) {
    std::lock_guard lock(testTimeMutex);
    testTime = time;
}

}  // namespace platform::clock
