#include "platform/process_snapshot.h"

#include <atomic>

#include "platform/native.h"

namespace platform::processes {
namespace {

std::atomic<bool> childrenOnly{false};

}  // namespace

std::vector<ProcessEntry> SnapshotProcesses() { return native::RunningProcesses(childrenOnly); }

void LimitSnapshotToChildrenForTesting(bool limit) { childrenOnly = limit; }

}  // namespace platform::processes
