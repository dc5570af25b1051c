#pragma once

#include <json/value.h>

#include <string_view>

namespace catalog {

// Parses a UTF-8 JSON text; false on any error (jsoncpp may also throw, for
// instance on nesting deeper than its limit).
bool ParseJson(std::string_view utf8, Json::Value& root);

}  // namespace catalog
