#pragma once

#include <string>

#include "extract.h"

namespace archiver {

// What became of one entry.
enum class Outcome { Written, Kept, Skipped, Refused, Failed };

// Counts the outcome in the report, with a line for a skipped, refused or
// failed entry (`name` and `why` in UTF-8).
void Record(ExtractReport& report, Outcome outcome, const std::string& name,
            const std::string& why);

}  // namespace archiver
