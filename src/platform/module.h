#pragma once

#include <string>

namespace platform {

// Host path (UTF-8) of the running program's executable, read from the system.
// When a test has set a folder, the executable is taken to live there.
std::string ExecutableHostPath();

// Tests: pretend that the executable lives in `hostFolder` (a host path);
// an empty folder returns to the real one.
void SetExecutableFolderForTesting(std::string hostFolder);

}  // namespace platform
