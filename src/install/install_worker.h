#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "catalog/plugin_record.h"
#include "env/env_entry.h"
#include "install/archive_source.h"
#include "install/install_outcome.h"
#include "install/install_reporter.h"

namespace install {

// The cancel flag of the open install dialog: 0 when the dialog opens, 1 once
// the user confirmed the cancel. The worker reads it after each block.
std::atomic<std::int32_t>& InstallCancelRequested();

// Installs one plug-in into `environment` (the install dialog's copy of the
// current environment, taken when it opened; its `spath` and `ppath` are
// used): fetches its archive from `source` into the module folder's `temp\`
// (FetchArchive), unpacks it with `WinRAR.exe` into plug-in folder + group +
// "\" + plug-in + "\", and registers its block in the registration files of
// the start directory.
// The archive is unpacked beside the plug-in folder, and folder and block
// change together as one journaled change (PluginFolderUpdate): an install
// that does not succeed leaves an existing plug-in folder and the registration
// files as they were, and leaves no folder behind where there was none; one
// cut off by a crash is finished or undone by the next run. The install
// dialog runs it on a thread of its own; it holds the environment's lock
// (LockEnvironment) throughout, and stops with EnvironmentBusyMessage when
// another program holds it; every report goes to `reporter`
// before the call returns. The download file never outlives the call.
InstallOutcome InstallWorker(
    const catalog::PluginRecord& record, const env::EnvEntry& environment,
    InstallReporter& reporter, ArchiveSource& source,
    const std::atomic<std::int32_t>& cancelRequested = InstallCancelRequested());

class Installation;

// The install worker in two halves, for installs run one after another:
// the fetch from `source` (into temp\ only) may run on a thread of its own
// ahead of its turn, while earlier installs unpack and register; unpacking and
// registration then run in turn, one install at a time, with the
// environment's lock held. The reports are InstallWorker's, in its order.
class StagedInstall {
  public:
    // `source` outlives the object.
    StagedInstall(catalog::PluginRecord record, env::EnvEntry environment,
                  InstallReporter& reporter, ArchiveSource& source,
                  const std::atomic<std::int32_t>& cancelRequested);
    ~StagedInstall();  // deletes a download that was not installed
    StagedInstall(const StagedInstall&) = delete;
    StagedInstall& operator=(const StagedInstall&) = delete;

    // The checks of the record and the download; once only, on any thread.
    void Download();

    // Download, then the staged unpack beside the plug-in's folder (nothing
    // of the plug-in's folder or registration changes yet), while this
    // program holds the environment's lock; once only, on any thread.
    // Installs of one environment may stage at the same time.
    void Stage();

    // The rest, after Download or Stage has returned (Download runs first
    // when neither has run): unpacks (unless staged) and registers, or ends
    // as the download or the staging did. Another
    // program holding the environment's lock stops it with
    // EnvironmentBusyMessage.
    InstallOutcome Finish();

  private:
    InstallOutcome Finished();  // Finish, before the seat log is told

    const catalog::PluginRecord record_;
    const env::EnvEntry environment_;
    std::unique_ptr<Installation> installation_;
    bool downloaded_ = false;
    std::optional<InstallOutcome> downloadEnd_;
    bool staged_ = false;
    std::optional<InstallOutcome> stageEnd_;
};

}  // namespace install
