#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "catalog/plugin_record.h"
#include "cli/held_reporter.h"
#include "env/env_entry.h"
#include "install/install_worker.h"

namespace cli {

// How many downloads run at the same time, and how far beyond the install
// in turn they may go (so that finished downloads do not pile up in temp\).
inline constexpr std::size_t kConcurrentDownloads = 4;
inline constexpr std::size_t kDownloadsAhead = 8;

// The downloads of installs that run one after another, started ahead on
// helper threads in the installs' order, each staged (unpacked beside its
// plug-in's folder) once downloaded while the caller holds the environment;
// the commits (the staged folder into place and the registration) stay on
// the caller's thread, one at a time, in order. Each
// download's reports are held until its install takes its turn; the
// messages it would show are kept and shown then, on the caller's thread.
class DownloadsAhead {
  public:
    // One install per slot, its archive fetched from `source` (which
    // outlives the object); an empty slot downloads nothing.
    DownloadsAhead(const env::EnvEntry& environment, install::ArchiveSource& source,
                   std::vector<std::optional<catalog::PluginRecord>> records);
    // Downloads not started yet are not; the others are waited for and
    // their files deleted.
    ~DownloadsAhead();
    DownloadsAhead(const DownloadsAhead&) = delete;
    DownloadsAhead& operator=(const DownloadsAhead&) = delete;

    // The install of `slot` with its download ended, its reports (the held
    // ones first) going to `reporter`; null for an empty slot. Valid until
    // Done(slot).
    install::StagedInstall* Take(std::size_t slot, install::InstallReporter& reporter);

    // The caller is through with `slot` (installed, or not wanted after
    // all): what is left of its download goes, and the downloads move on.
    void Done(std::size_t slot);

  private:
    enum class State { Waiting, Running, Ended, Skipped };
    struct Slot {
        std::unique_ptr<HeldReporter> reporter;
        std::unique_ptr<install::StagedInstall> install;
        std::vector<std::string> messages;
        State state = State::Waiting;
    };

    void Work();
    bool NextSlot(std::size_t& slot);
    void WaitForEnd(std::unique_lock<std::mutex>& lock, const Slot& slot);

    const std::atomic<std::int32_t> neverCancelled_{0};
    std::vector<Slot> slots_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t next_ = 0;      // the next slot a helper takes
    std::size_t finished_ = 0;  // slots the caller is through with, counted from the first
    bool stopping_ = false;
    std::vector<std::thread> threads_;  // last: they start once everything above is ready
};

}  // namespace cli
