#pragma once

#include <atomic>
#include <cstdint>

#include "catalog/plugin_record.h"
#include "env/env_entry.h"
#include "install/install_reporter.h"

namespace install {

// The cancel flag of the open install dialog: 0 when the dialog opens, 1 once
// the user confirmed the cancel. The worker reads it after each block.
std::atomic<std::int32_t>& InstallCancelRequested();

// How an install ended, and with it the install dialog.
enum class InstallOutcome {
    Installed,  // unpacked and registered: the dialog ends with success
    Aborted,    // cancelled, broken off, or a failed unpack or registration: the dialog
                // ends without success
    Stopped,    // ended after a message only: the dialog stays open on its last texts
};

// Installs one plug-in into `environment` (the install dialog's copy of the
// current environment, taken when it opened; its `spath` and `ppath` are
// used): downloads its archive into the module folder's `temp\`, unpacks it
// with `WinRAR.exe` into plug-in folder + group + "\" + plug-in + "\", and
// registers its block in the registration files of the start directory.
// The archive is unpacked beside the plug-in folder, and folder and block
// change together as one journaled change (PluginFolderUpdate): an install
// that does not succeed leaves an existing plug-in folder and the registration
// files as they were, and leaves no folder behind where there was none; one
// cut off by a crash is finished or undone by the next run. The install
// dialog runs it on a thread of its own; every report goes to `reporter`
// before the call returns. The download file never outlives the call.
InstallOutcome InstallWorker(
    const catalog::PluginRecord& record, const env::EnvEntry& environment,
    InstallReporter& reporter,
    const std::atomic<std::int32_t>& cancelRequested = InstallCancelRequested());

}  // namespace install
