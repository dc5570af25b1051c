#pragma once

#include "cli/session.h"

namespace cli {

// apply FILE [--prune] [--dry-run]: makes the seat match the list of
// plug-ins in FILE (manager::ReadWantedPlugins), or with --dry-run only
// prints the plan and changes nothing.
void ApplyList(Session& session);

// check FILE [--prune] [--drift-exit N]: whether the seat matches the list,
// as a detection script of a fleet engine answers, changing nothing (no
// lock, no recovery; Creo may run). Matching: one line on standard output,
// exit 0. Differing: nothing on standard output, exit N (default 1). The
// check cannot run: the reason on standard error, exit 2. Returns the exit
// code.
int CheckList(Session& session);

}  // namespace cli
