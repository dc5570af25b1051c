#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where an archive entry may land. Names are split at '/' and '\' alike (both
// separate on Windows). An entry lands inside the destination folder only when
// its name is relative and every component is a name Windows accepts: no
// drive, no rooted or UNC path, no "..", no component made of dots and blanks
// only (Windows strips those down to ".."), no control characters and none of
// < > : " | ? *, and no component that Windows takes for a device (CON,
// nul.txt, COM1.dll: support::IsDeviceName), refused on every system.
namespace archiver {

// The components below the destination folder ("." dropped); an empty list
// means the folder itself. Nothing when the entry would land elsewhere or on a
// device.
std::optional<std::vector<std::string>> SafeEntryComponents(std::string_view name);

}  // namespace archiver
