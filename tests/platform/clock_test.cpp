/*
 * Checks that platform::clock::Now returns local wall-clock time: the reading, turned back into a
 * time_t by mktime, must fall between two std::time calls taken around it, and its millisecond
 * field must stay within 0..999.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

using platform::clock::LocalTime;

std::time_t ToCalendarTime(const LocalTime& t) {
    std::tm local{};
    local.tm_year = t.year - 1900;
    local.tm_mon = t.month - 1;
    local.tm_mday = t.day;
    local.tm_hour = t.hour;
    local.tm_min = t.minute;
    local.tm_sec = t.second;
    // LocalTime carries no daylight-saving flag, so -1 lets mktime decide; tm_year counts from
    // 1900 and tm_mon from zero.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

TEST(Clock, NowIsTheLocalTimeBetweenTwoReadingsOfTheSystemClock) {
    const std::time_t before = std::time(nullptr);
    const LocalTime now = platform::clock::Now();
    const std::time_t after = std::time(nullptr);
    EXPECT_LE(before, ToCalendarTime(now));
    // time() reads a coarse clock that may still show the previous second.
    EXPECT_GE(after + 1, ToCalendarTime(now));
    EXPECT_GE(now.millisecond, 0);
    EXPECT_LE(now.millisecond, 999);
}

}  // namespace
