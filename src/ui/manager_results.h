#pragma once

#include <vector>

#include "catalog/plugin_record.h"
#include "registration/registration_entry.h"

namespace ui {

// The last refresh of the plug-in manager's list: row i shows ManagerEntries
// element i (the registered block) beside ManagerRecords element i (the
// catalogue's newest instance of it, or the empty record). The manager's
// commands take their row's entry and record from here. Live as long as the
// tool runs.
extern std::vector<registration::RegistrationEntry> ManagerEntries;
extern std::vector<catalog::PluginRecord> ManagerRecords;

}  // namespace ui
