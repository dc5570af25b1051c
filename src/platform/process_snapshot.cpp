/*
 * Lists processes through the system-specific code, limiting snapshots to this process's children
 * while a test has set the atomic flag.
 */
#include "platform/process_snapshot.h"

#include <atomic>

#include "platform/native.h"

namespace platform::processes {
namespace {

std::atomic<bool> childrenOnly{false};

}  // namespace

std::vector<ProcessEntry> SnapshotProcesses() { return native::RunningProcesses(childrenOnly); }

ProcessEntry CurrentProcess() { return native::CurrentProcess(); }

bool IsRunning(const ProcessEntry& process) {
    // Always reads the full list, so the test limit cannot hide a process that runs.
    for (const ProcessEntry& running : native::RunningProcesses(false)) {
        if (running.id == process.id && running.executableName == process.executableName)
            return true;
    }
    return false;
}

void LimitSnapshotToChildrenForTesting(bool limit) { childrenOnly = limit; }

}  // namespace platform::processes
