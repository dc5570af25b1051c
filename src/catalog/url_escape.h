#pragma once

#include <string>
#include <string_view>

// Keeping form and query values intact on their way to the server.
namespace catalog {

// Percent-encodes the bytes that would change a name=value list: '&', '=',
// '+', '%' and '#', and control characters. Every other byte (GBK text
// included) stays as it is; none of these bytes occurs inside a GBK character.
std::string EscapeFieldText(std::string_view text);

// Percent-encodes the bytes that cannot stand in a URL as they are: blanks,
// control characters, bytes of 0x80 and above, and '"', '<', '>', '\', '^',
// '`', '{', '|', '}', '#'. Used on the UTF-8 query just before it is sent.
std::string EscapeUrlBytes(std::string_view text);

}  // namespace catalog
