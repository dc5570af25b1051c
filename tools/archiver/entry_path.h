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
// < > : " | ? *.
namespace archiver {

// The components below the destination folder ("." dropped); an empty list
// means the folder itself. Nothing when the entry would land elsewhere.
std::optional<std::vector<std::string>> SafeEntryComponents(std::string_view name);

}  // namespace archiver
