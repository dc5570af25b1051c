#pragma once

#include <string>
#include <string_view>

// The small text rules every reader and writer of Creo's files shares.
namespace registration {

// Removes leading blanks, trailing blanks, leading tabs and trailing tabs, in
// this order: tab, blank, "a" keeps the blank; blank, tab, "a" loses both.
std::string TrimBlanks(std::string_view text);

// True when both paths name the same file by text: equal bytes, or equal once
// every '/' became '\' and letters were lowered. Nothing else is normalised.
bool IsSamePath(std::string_view a, std::string_view b);

// The text with every '/' replaced by '\'.
std::string ToBackslashes(std::string_view path);

// The folder path with '/' turned into '\' and a trailing '\'.
std::string NormalizedFolder(std::string_view folder);

// True when the lowered `text` begins with `lowerPrefix` (already lowered).
bool StartsWithNoCase(std::string_view text, std::string_view lowerPrefix);

// `text` without its first `count` bytes; empty when it is shorter.
std::string_view DropPrefix(std::string_view text, std::size_t count);

}  // namespace registration
