/*
 * Checks PacedReports, which is given an interval in milliseconds and a Send callback. Of many
 * Posts close together only a few are reported, and the latest one goes out without a further
 * Post. Finish reports what is pending once, and Posts after it are dropped. Reports come at most
 * once per interval. Sent records them under a mutex, since a report can arrive on another thread.
 */
#include "install/paced_reports.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "platform/ticks.h"

namespace {

using install::DownloadFigures;

// The figures reported, in order, from whichever thread.
class Sent {
  public:
    // The callback keeps `this`, so each test declares Sent before the reports that call it.
    install::PacedReports::Send Recorder() {
        return [this](const DownloadFigures& figures) {
            std::lock_guard lock(mutex_);
            figures_.push_back(figures);
        };
    }
    std::vector<DownloadFigures> All() const {
        std::lock_guard lock(mutex_);
        return figures_;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<DownloadFigures> figures_;
};

DownloadFigures Done(std::uint64_t bytes) { return {bytes, 1000, 0}; }

// Polls for up to ten seconds until `ready` holds.
template <typename Condition>
bool Eventually(Condition ready) {
    // 2000 polls of 5 ms each come to about ten seconds, followed by one last check.
    for (int i = 0; i < 2000 && !ready(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return ready();
}

TEST(PacedReports, TheLatestFiguresAreReportedWithoutAnotherPost) {
    Sent sent;
    install::PacedReports reports(50, sent.Recorder());
    for (std::uint64_t done = 1; done <= 100; ++done) reports.Post(Done(done));

    EXPECT_TRUE(Eventually([&] {
        const auto all = sent.All();
        return !all.empty() && all.back() == Done(100);
    }));
    EXPECT_LE(sent.All().size(), 3u);
}

TEST(PacedReports, FinishReportsWhatIsStillPendingOnce) {
    Sent sent;
    install::PacedReports reports(60000, sent.Recorder());
    reports.Post(Done(1));
    reports.Post(Done(2));
    reports.Finish();
    reports.Post(Done(3));  // after Finish: never reported

    const auto all = sent.All();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back(), Done(2));
    // Done(1) may already have gone out before Finish, hence up to two.
    EXPECT_LE(all.size(), 2u);
}

TEST(PacedReports, AtMostOneReportPerInterval) {
    Sent sent;
    const std::uint64_t start = platform::ticks::Milliseconds();
    std::uint64_t elapsed = 0;
    {
        install::PacedReports reports(50, sent.Recorder());
        for (std::uint64_t done = 1; elapsed < 300; ++done) {
            reports.Post(Done(done));
            elapsed = platform::ticks::Milliseconds() - start;
        }
    }
    elapsed = platform::ticks::Milliseconds() - start;
    EXPECT_GE(sent.All().size(), 1u);
    // elapsed is taken after the block has destroyed reports. For example, 320 ms at a 50 ms
    // interval allows up to 7 reports.
    EXPECT_LE(sent.All().size(), elapsed / 50 + 1);
}

}  // namespace
