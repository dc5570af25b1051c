#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/session.h"
#include "manager/seat_plan.h"

namespace cli {

// The plug-ins a list file names (apply, check, mirror --list); nothing when
// the file cannot be read (told as a failure).
std::optional<std::vector<manager::WantedPlugin>> ReadWantedList(Session& session,
                                                                 const std::string& path);

}  // namespace cli
