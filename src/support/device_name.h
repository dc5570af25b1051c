#pragma once

#include <string_view>

namespace support {

// Whether Windows takes the file or folder name `name` (one component, in GBK
// or UTF-8) for a device: CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM0 to COM9,
// LPT0 to LPT9, and COM¹ COM² COM³ LPT¹ LPT² LPT³ (in UTF-8), in any letter
// case, also with an extension ("nul.txt", "conin$.txt") and with trailing
// dots or blanks ("CON ."). Opening such a name opens the device, not a file,
// so no folder or file of the tool may carry one, on any system.
bool IsDeviceName(std::string_view name);

}  // namespace support
