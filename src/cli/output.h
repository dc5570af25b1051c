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

// From now on every line written on standard output or standard error is
// also added to the file `path` (GBK), after the time it was written, UTF-8:
// a fleet engine keeps only the exit code. False when the file cannot be
// written (the problem told on standard error); nothing is copied then.
bool CopyOutputTo(std::string_view path);

}  // namespace cli
