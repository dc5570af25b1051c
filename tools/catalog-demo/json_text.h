#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sample_catalog.h"

// JSON texts the way the catalogue writes them: every value a string, every
// non-ASCII character as a \u escape (pairs above U+FFFF), "/" written as "\/".
namespace catalogdemo {

std::string JsonString(std::string_view utf8);
std::string RecordsToJson(const std::vector<Record>& records);
std::string CreoVersionsToJson(const std::vector<std::string>& names);

// Lower-case hexadecimal of every byte, for the control answers.
std::string Hex(std::string_view bytes);

}  // namespace catalogdemo
