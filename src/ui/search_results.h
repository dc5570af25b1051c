#pragma once

#include <vector>

#include "catalog/plugin_record.h"

namespace ui {

// The records of the last search answer that could be read, in answer order.
// Row i of the search window's list shows element i; the commands on a row take
// their record from here. Lives as long as the tool runs.
extern std::vector<catalog::PluginRecord> SearchResults;

}  // namespace ui
