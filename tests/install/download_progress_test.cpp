/*
 * Tests the download progress helpers. DownloadPercent turns bytes done and bytes expected into a
 * percent, DownloadPosition places that percent on a bar from 10 to 80, PercentText formats the
 * position, SpeedDetail writes speed and sizes in kilobytes, ExpectedSize reads a Content-Length
 * value, and ReportThrottle spaces out reports. The first test chains the first four on one
 * download.
 */
#include "install/download_progress.h"

#include <gtest/gtest.h>

namespace {

using install::DownloadPercent;
using install::DownloadPosition;
using install::PercentText;
using install::SpeedDetail;

// 1048576 of 2097152 bytes is 50 percent, which maps to 10 + 50 × 70 / 100 = 45. Over 4 seconds
// that is 262144 bytes a second, or 256 KB/s.
TEST(DownloadProgress, HalfOfTwoMegabytesShows45Percent) {
    const int percent = DownloadPercent(1048576, 2097152);
    EXPECT_EQ(percent, 50);
    EXPECT_EQ(PercentText(DownloadPosition(percent)), "45%");
    EXPECT_EQ(SpeedDetail(1048576, 2097152, 4), "256KB/s  1024KB/2048KB");
}

TEST(DownloadProgress, PositionRunsFrom10To80) {
    struct Case {
        std::uint64_t done, expected;
        int position;
    };
    // The cases fit 10 + percent × 70 / 100, truncated, with the percent capped at 100 and 0 when
    // nothing is expected. 99/100 gives 79. 4000000000 of 4294967295 is 93 percent, giving 75.
    // 2147483647 falls just under half, so 49 percent gives 44, while 2147483648 reaches 50
    // percent and gives 45.
    const Case cases[] = {
        {0, 0, 10},
        {5000, 0, 10},
        {0, 100, 10},
        {1, 100, 10},
        {100, 100, 80},
        {99, 100, 79},
        {150, 100, 80},  // more than announced
        // Sizes near the 32-bit limit do not overflow.
        {4000000000u, 4294967295u, 75},
        {4294967295u, 4294967295u, 80},
        {2147483647u, 4294967295u, 44},
        {2147483648u, 4294967295u, 45},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DownloadPosition(DownloadPercent(c.done, c.expected)), c.position)
            << c.done << "/" << c.expected;
    }
}

TEST(DownloadProgress, DetailShowsSpeedDoneAndTotalKilobytes) {
    struct Case {
        std::uint64_t done, expected;
        std::int64_t elapsed;
        const char* detail;
    };
    // A kilobyte is 1024 bytes, truncated: 358400 bytes is 350 KB. 350 KB over 3 s gives 116, and
    // 0 s gives 0. The total is left out when fewer than 1024 bytes are announced.
    const Case cases[] = {
        {358400, 2097152, 2, "175KB/s  350KB/2048KB"},
        {358400, 2097152, 0, "0KB/s  350KB/2048KB"},  // the first second
        {358400, 2097152, 3, "116KB/s  350KB/2048KB"},
        {358400, 0, 1, "350KB/s  350KB"},     // no Content-Length
        {358400, 1023, 1, "350KB/s  350KB"},  // under one kilobyte announced
        {1023, 2048, 1, "0KB/s  0KB/2KB"},
        {4294967295u, 4294967295u, 1, "4194303KB/s  4194303KB/4194303KB"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpeedDetail(c.done, c.expected, c.elapsed), c.detail);
    }
}

TEST(DownloadProgress, ExpectedSizeIsTheDecimalContentLength) {
    struct Case {
        std::optional<std::string> header;
        std::uint64_t size;
    };
    // Parsing skips a leading space and stops at the first non-digit, so " 12x" gives 12. An
    // absent, empty or non-numeric value gives 0.
    const Case cases[] = {{std::nullopt, 0}, {"2097152", 2097152}, {"4294967295", 4294967295u},
                          {"", 0},           {"abc", 0},           {" 12x", 12}};
    for (const Case& c : cases) {
        EXPECT_EQ(install::ExpectedSize(c.header), c.size) << c.header.value_or("(none)");
    }
}

// A report is due at once. After an accepted report, MsUntilDue counts down from that time and Due
// refuses until 50 ms have passed. t0 + 60 is refused because the last accepted report was at t0 +
// 50.
TEST(ReportThrottle, LetsOneReportThroughPerInterval) {
    install::ReportThrottle throttle(50);
    const std::uint64_t t0 = 3600000;
    EXPECT_EQ(throttle.MsUntilDue(t0), 0u);
    EXPECT_TRUE(throttle.Due(t0));
    EXPECT_EQ(throttle.MsUntilDue(t0), 50u);
    EXPECT_FALSE(throttle.Due(t0 + 10));
    EXPECT_EQ(throttle.MsUntilDue(t0 + 10), 40u);
    EXPECT_FALSE(throttle.Due(t0 + 49));
    EXPECT_EQ(throttle.MsUntilDue(t0 + 49), 1u);
    EXPECT_EQ(throttle.MsUntilDue(t0 + 50), 0u);
    EXPECT_EQ(throttle.MsUntilDue(t0 + 500), 0u);
    EXPECT_TRUE(throttle.Due(t0 + 50));
    EXPECT_FALSE(throttle.Due(t0 + 60));
    EXPECT_TRUE(throttle.Due(t0 + 200));
}

}  // namespace
