/*
 * Turns a download's byte counts and a steady millisecond clock into what the install dialog
 * shows: the announced size, a percent, a bar position and a speed line. ReportThrottle limits how
 * often these are reported. Everything is plain arithmetic except the throttle, which remembers
 * when the last report passed.
 */
#include "install/download_progress.h"

namespace install {

std::uint64_t ExpectedSize(const std::optional<std::string>& contentLength) {
    if (!contentLength) return 0;
    std::string_view text = *contentLength;
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    std::uint64_t value = 0;
    // Leading blanks and tabs have been skipped; parsing stops at the first non-digit, so "1234
    // bytes" gives 1234 and "abc" gives 0.
    for (char c : text) {
        if (c < '0' || c > '9') break;
        // Checked before multiplying, because a larger value could overflow with the next digit;
        // an oversized length then counts as unknown (0).
        if (value > (UINT64_MAX - 9) / 10) return 0;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

int DownloadPercent(std::uint64_t doneBytes, std::uint64_t expectedBytes) {
    if (expectedBytes == 0) return 0;
    if (doneBytes >= expectedBytes) return 100;
    // doneBytes < expectedBytes, so doneBytes * 100 fits whenever the sizes
    // fit in 57 bits; larger ones are scaled first.
    if (doneBytes <= UINT64_MAX / 100) return static_cast<int>(doneBytes * 100 / expectedBytes);
    // Here expected > done > UINT64_MAX/100, so expected/100 is never 0. For example, done 2^60
    // and expected 2^61 give 50.
    return static_cast<int>(doneBytes / (expectedBytes / 100));
}

// Maps 0..100 onto 10..80: 50 gives 10 + 35.0 = 45, and 33 gives 10 + 23.1, truncated to 33.
int DownloadPosition(int percent) { return static_cast<int>(10 + percent * 0.7); }

std::string PercentText(int position) { return std::to_string(position) + "%"; }

std::string SpeedDetail(std::uint64_t doneBytes, std::uint64_t expectedBytes,
                        std::int64_t elapsedSeconds) {
    const std::uint64_t doneKilobytes = doneBytes / 1024;
    // Zero or negative seconds give a speed of 0; the speed is cut to whole KB/s, so 350 KB over 3
    // s shows 116KB/s.
    const double speed = elapsedSeconds > 0 ? static_cast<double>(doneKilobytes) /
                                                  static_cast<double>(elapsedSeconds)
                                            : 0.0;
    std::string detail = std::to_string(static_cast<long long>(speed)) + "KB/s  " +
                         std::to_string(doneKilobytes) + "KB";
    const std::uint64_t expectedKilobytes = expectedBytes / 1024;
    if (expectedKilobytes != 0) detail += "/" + std::to_string(expectedKilobytes) + "KB";
    return detail;
}

std::uint64_t ReportThrottle::MsUntilDue(std::uint64_t nowMs) const {
    // The difference is unsigned, so a time earlier than the last pass wraps to a huge value and
    // counts as due.
    if (!lastMs_ || nowMs - *lastMs_ >= intervalMs_) return 0;
    return intervalMs_ - (nowMs - *lastMs_);
}

bool ReportThrottle::Due(std::uint64_t nowMs) {
    if (lastMs_ && nowMs - *lastMs_ < intervalMs_) return false;
    // Only a call that passes records the time, so refused calls do not push the next slot back.
    lastMs_ = nowMs;
    return true;
}

}  // namespace install
