#pragma once

#include <string_view>

// What a program tells its user before the tool's windows exist (the host
// program when the tool's library cannot be started): on Windows a message
// box of the system, elsewhere a line on the standard error.
namespace platform {

// Shows `text` (GBK) under the caption "qvx", with an OK button and the
// warning icon, and returns when the user has closed it.
void ShowSystemMessage(std::string_view text);

}  // namespace platform
