#pragma once

#include <string>
#include <vector>

#include "cli/exit_status.h"

namespace cli {

// Runs qvxctl with `arguments` (GBK, without the program name) and answers
// its exit status. Never asks a question: whatever the windows would ask is
// an option or a failure.
// Runs the command line (without the program name); the exit code.
int Run(const std::vector<std::string>& arguments);

}  // namespace cli
