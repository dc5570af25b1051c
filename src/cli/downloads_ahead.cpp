/*
 * Stages each slot's install on at most four helper threads while the caller takes slots in order.
 * Slot states, messages, next_, finished_ and stopping_ are guarded by mutex_, and every change is
 * signalled on changed_. A slot goes Waiting → Running → Ended on a helper, or Waiting → Skipped
 * when the caller reaches it first; empty slots start as Skipped. The caller calls Take and then
 * Done for each slot, and each Done widens the window in which helpers may start slots.
 */
#include "cli/downloads_ahead.h"

#include <algorithm>
#include <utility>

#include "support/message_box.h"
#include "support/message_collector.h"

namespace cli {

DownloadsAhead::DownloadsAhead(const env::EnvEntry& environment, install::ArchiveSource& source,
                               std::vector<std::optional<catalog::PluginRecord>> records) {
    // Resizing value-initialises every slot, so each starts Waiting with null pointers.
    slots_.resize(records.size());
    std::size_t downloads = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        Slot& slot = slots_[i];
        if (!records[i]) {
            slot.state = State::Skipped;
            continue;
        }
        slot.reporter = std::make_unique<HeldReporter>();
        // The record is moved into the install. The reporter lives behind a unique_ptr, so the
        // reference the install keeps stays valid.
        slot.install = std::make_unique<install::StagedInstall>(
            std::move(*records[i]), environment, *slot.reporter, source, neverCancelled_);
        ++downloads;
    }
    // For example, two non-empty records start two threads; no records start none.
    const std::size_t threadCount = std::min(kConcurrentDownloads, downloads);
    for (std::size_t t = 0; t < threadCount; ++t) threads_.emplace_back([this] { Work(); });
}

DownloadsAhead::~DownloadsAhead() {
    {
        const std::lock_guard lock(mutex_);
        // Setting the flag under the lock ensures a helper waiting in NextSlot sees it when woken.
        // join then waits for any Stage still running.
        stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void DownloadsAhead::Work() {
    std::size_t index = 0;
    while (NextSlot(index)) {
        Slot& slot = slots_[index];
        // Messages of the download and the staging (a refused proxy
        // setting, ...) are kept for the caller's thread.
        std::vector<std::string> messages;
        {
            const support::MessageCollector collector;
            slot.install->Stage();
            messages = collector.Messages();
        }
        {
            const std::lock_guard lock(mutex_);
            slot.messages = std::move(messages);
            // The state changes under the lock and then notify_all wakes a caller blocked in
            // WaitForEnd.
            slot.state = State::Ended;
        }
        changed_.notify_all();
    }
}

// Waits for a slot within reach that is still to download; false when the
// helpers stop or none is left.
bool DownloadsAhead::NextSlot(std::size_t& slot) {
    std::unique_lock lock(mutex_);
    for (;;) {
        while (next_ < slots_.size() && slots_[next_].state != State::Waiting) ++next_;
        if (stopping_ || next_ >= slots_.size()) return false;
        // Window: with finished_ == 0, slots 0 to 7 may start; slot 8 waits until Done(0) raises
        // finished_.
        if (next_ < finished_ + kDownloadsAhead) break;
        changed_.wait(lock);
    }
    slot = next_++;
    slots_[slot].state = State::Running;
    return true;
}

void DownloadsAhead::WaitForEnd(std::unique_lock<std::mutex>& lock, const Slot& slot) {
    changed_.wait(lock, [&slot] { return slot.state != State::Running; });
}

install::StagedInstall* DownloadsAhead::Take(std::size_t slot, install::InstallReporter& reporter) {
    Slot& taken = slots_.at(slot);
    // An empty slot never had an install and was created Skipped.
    if (!taken.install) return nullptr;
    // Releasing before the wait means the held reports appear now, and the rest of a running
    // download goes straight to reporter.
    taken.reporter->Release(reporter);
    std::vector<std::string> messages;
    {
        std::unique_lock lock(mutex_);
        // Not taken by a helper yet: Finish downloads it on this thread.
        if (taken.state == State::Waiting) taken.state = State::Skipped;
        // Returns immediately for a slot just made Skipped; otherwise it blocks until the helper
        // marks it Ended.
        WaitForEnd(lock, taken);
        messages = std::move(taken.messages);
    }
    // Shown outside the lock, on the caller's thread.
    for (const std::string& text : messages) support::ShowMessage(text);
    return taken.install.get();
}

void DownloadsAhead::Done(std::size_t slot) {
    Slot& done = slots_.at(slot);
    {
        std::unique_lock lock(mutex_);
        if (done.state == State::Waiting) done.state = State::Skipped;
        WaitForEnd(lock, done);
        // max keeps finished_ from moving backwards if slots are done out of order.
        finished_ = std::max(finished_, slot + 1);
    }
    // This wakes helpers held back by the window in NextSlot.
    changed_.notify_all();
    // Resetting outside the lock is possible because no helper touches a slot once it is no longer
    // Running.
    done.install.reset();
    done.reporter.reset();
}

}  // namespace cli
