#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Walking GBK text by characters. The second byte of a double-byte character
// may be 0x5C, the backslash (誠 is D5 5C), or an ASCII letter, so every test
// for a separator in a path and every look at a single byte goes through here.
namespace support {

// The number of bytes (1 or 2) of the character that starts at `at`.
std::size_t GbkCharacterLength(std::string_view text, std::size_t at);

// True when the last character of `path` is a backslash or a forward slash.
bool EndsWithSeparator(std::string_view path);

// `folder` with a backslash appended unless its last character already is a
// separator. An empty folder stays empty.
std::string WithTrailingSeparator(std::string_view folder);

// `path` without its last character when that is a separator.
std::string WithoutTrailingSeparator(std::string_view path);

// The folder part of `path`: up to and including its last backslash
// character; empty when it has none.
std::string_view FolderPart(std::string_view path);

}  // namespace support
