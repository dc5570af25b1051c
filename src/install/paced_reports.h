#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "install/download_progress.h"

namespace install {

// The running figures of a download, as the install dialog shows them.
struct DownloadFigures {
    std::uint64_t doneBytes = 0;
    std::uint64_t expectedBytes = 0;
    std::int64_t elapsedSeconds = 0;

    bool operator==(const DownloadFigures&) const = default;
};

// Passes the running figures of a download on from a thread of its own: at
// most one report per interval, and the latest figures posted never later
// than one interval after they were posted, also while the downloading
// thread waits for its next block. Reports are made one at a time and never
// after Finish or the destructor has returned.
class PacedReports {
  public:
    using Send = std::function<void(const DownloadFigures&)>;

    PacedReports(std::uint64_t intervalMs, Send send);
    ~PacedReports();  // stops; figures not yet reported are dropped
    PacedReports(const PacedReports&) = delete;
    PacedReports& operator=(const PacedReports&) = delete;

    // Replaces any figures not yet reported.
    void Post(const DownloadFigures& figures);

    // Stops, then reports the latest figures on the calling thread when they
    // were not reported yet.
    void Finish();

  private:
    void Run();
    void Stop();

    Send send_;
    std::mutex mutex_;
    std::condition_variable changed_;
    ReportThrottle throttle_;
    std::optional<DownloadFigures> pending_;
    bool stopping_ = false;
    std::thread thread_;  // last: it starts once everything above is ready
};

}  // namespace install
