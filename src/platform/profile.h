#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Reading initialisation files (`[SECTION]` lines and `KEY=value` lines), as
// GetPrivateProfileString does for one key.
namespace platform::profile {

// The value of `key` in `section` of the file at Windows path `iniPath`.
// Section and key names compare without case; blanks around names and values
// are dropped, and one pair of matching quotes around a value is removed. The
// first section of that name and the first key in it count. A missing file,
// section or key gives `defaultValue`. Like a buffer of `bufferSize` bytes, the
// result holds at most bufferSize - 1 bytes. ANSI files are read as they are;
// files with a UTF-8 or UTF-16 (little or big endian) byte-order mark are
// converted to GBK.
std::string ReadProfileString(std::string_view iniPath, std::string_view section,
                              std::string_view key, std::string_view defaultValue,
                              std::size_t bufferSize);

}  // namespace platform::profile
