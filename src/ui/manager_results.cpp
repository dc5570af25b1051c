/*
 * Defines the manager list's shared row storage, which each refresh replaces.
 */
#include "ui/manager_results.h"

namespace ui {

std::vector<registration::RegistrationEntry> ManagerEntries;
std::vector<catalog::PluginRecord> ManagerRecords;

}  // namespace ui
