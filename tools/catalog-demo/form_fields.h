#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace catalogdemo {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Splits a query or form text into name/value pairs in their order, decoding
// %XX and '+' the way a form decoder does.
Fields ParseFields(std::string_view text);

// The first value of `name`, or nullptr.
const std::string* FindField(const Fields& fields, std::string_view name);

}  // namespace catalogdemo
