#pragma once

#include <string>
#include <vector>

#include "env/env_entry.h"

namespace install {

// What a run cut off left behind in `environment`: every change to a plug-in
// in its plug-in folder is finished or undone, and stale download files go.
// The plug-in folders that could not be brought back whole. Nothing is
// recovered while another program holds the environment (LockEnvironment).
std::vector<std::string> RecoverInterruptedWork(const env::EnvEntry& environment);

// What the user is told about folders RecoverInterruptedWork could not bring
// back; empty when there are none.
std::string UnsettledChangesMessage(const std::vector<std::string>& folders);

}  // namespace install
