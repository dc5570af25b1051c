#pragma once

#include "cli/session.h"

namespace cli {

// apply FILE [--prune] [--dry-run]: makes the seat match the list of
// plug-ins in FILE (manager::ReadWantedPlugins), or with --dry-run only
// prints the plan and changes nothing.
void ApplyList(Session& session);

}  // namespace cli
