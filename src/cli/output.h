#pragma once

#include <json/value.h>

#include <string>
#include <string_view>
#include <vector>

// What qvxctl writes: texts in the console's encoding, or one JSON document
// in UTF-8 for scripts; failures always on standard error.
namespace cli {

// A JSON string of a GBK text.
Json::Value JsonText(std::string_view gbk);

// Writes `document` on standard output, UTF-8, with a final line feed.
void WriteJson(const Json::Value& document);

// Writes a line of GBK text on standard output.
void WriteLine(std::string_view gbk);

// Writes the cells of one row on standard output, separated by tabs.
void WriteRow(const std::vector<std::string>& cells);

// Writes a line of GBK text on standard error.
void WriteError(std::string_view gbk);

}  // namespace cli
