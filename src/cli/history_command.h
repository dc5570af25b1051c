#pragma once

#include "cli/session.h"

namespace cli {

// qvxctl history [--env NAME] [--since DATE]: the changes of the seat log,
// oldest first, those of one environment or from a day on when asked; a row
// each with a heading, or {"entries": [...], "broken_lines": N}. Lines a
// crash cut short are passed over and told once on standard error.
void ShowHistory(Session& session);

}  // namespace cli
