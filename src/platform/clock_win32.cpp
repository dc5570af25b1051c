/*
 * Native clock on Windows: local time comes straight from GetLocalTime. UTC seconds are converted
 * to and from FILETIME ticks by removing or adding the epoch offset and scaling by ticks per
 * second.
 */
#include "platform/native.h"
#include "platform/win32.h"

namespace platform::native {

clock::LocalTime LocalTimeNow() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return {now.wYear,   now.wMonth,  now.wDay,         now.wHour,
            now.wMinute, now.wSecond, now.wMilliseconds};
}

namespace {

// 100-nanosecond intervals from 1601-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochFileTime = 116444736000000000;
constexpr std::int64_t kFileTimePerSecond = 10000000;

}  // namespace

std::int64_t UtcSecondsNow() {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    // The two 32-bit halves are joined into one 64-bit tick count before the offset is removed.
    const std::int64_t ticks = static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime);
    // Integer division drops the partial second.
    return (ticks - kUnixEpochFileTime) / kFileTimePerSecond;
}

clock::LocalTime UtcTimeOf(std::int64_t seconds) {
    // The inverse of UtcSecondsNow: 0 seconds gives exactly kUnixEpochFileTime ticks, which
    // FileTimeToSystemTime turns into 1970-01-01 00:00:00.
    const auto ticks =
        static_cast<std::uint64_t>(seconds * kFileTimePerSecond + kUnixEpochFileTime);
    const FILETIME time{static_cast<DWORD>(ticks & 0xffffffffu), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME utc{};
    FileTimeToSystemTime(&time, &utc);
    // Whole seconds only, so milliseconds are 0.
    return {utc.wYear, utc.wMonth, utc.wDay, utc.wHour, utc.wMinute, utc.wSecond, 0};
}

}  // namespace platform::native
