/*
 * Runs a worker thread that passes download figures on at a paced rate. Post overwrites a single
 * pending slot under the mutex and wakes the worker. The worker sends when the throttle says a
 * report is due; otherwise it waits out the remainder and looks again. Stop sets the flag and
 * joins the thread, and Finish then sends whatever was still pending on the caller's thread.
 */
#include "install/paced_reports.h"

#include "platform/ticks.h"

namespace install {

PacedReports::PacedReports(std::uint64_t intervalMs, Send send)
    : send_(std::move(send)), throttle_(intervalMs), thread_([this] { Run(); }) {}

PacedReports::~PacedReports() { Stop(); }

void PacedReports::Post(const DownloadFigures& figures) {
    {
        std::lock_guard lock(mutex_);
        // The figures are overwritten, not queued, so of the figures posted between two reports
        // only the last is sent.
        pending_ = figures;
    }
    changed_.notify_one();
}

void PacedReports::Finish() {
    Stop();
    std::optional<DownloadFigures> latest;
    {
        std::lock_guard lock(mutex_);
        latest.swap(pending_);
    }
    if (latest) send_(*latest);
}

void PacedReports::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_one();
    // The joinable check lets Stop run twice, since both Finish and the destructor call it.
    if (thread_.joinable()) thread_.join();
}

void PacedReports::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || pending_.has_value(); });
        if (stopping_) return;
        const std::uint64_t nowMs = platform::ticks::Milliseconds();
        if (!throttle_.Due(nowMs)) {
            // Newer figures may come meanwhile; whatever is latest then goes.
            const auto wait = std::chrono::milliseconds(throttle_.MsUntilDue(nowMs));
            // Only stopping ends this wait early; a Post wakes the thread but the wait goes on,
            // and the loop checks the throttle again afterwards.
            changed_.wait_for(lock, wait, [this] { return stopping_; });
            continue;
        }
        const DownloadFigures figures = *pending_;
        pending_.reset();
        // The lock is released around send_ so that Post does not block on a slow report.
        lock.unlock();
        send_(figures);
        lock.lock();
    }
}

}  // namespace install
