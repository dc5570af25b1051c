#pragma once

#include <string>
#include <vector>

#include "catalog/catalogue.h"
#include "catalog/plugin_record.h"
#include "env/env_entry.h"
#include "registration/config_pro.h"
#include "registration/registration_entry.h"

// Everything one refresh of the plug-in manager's list reads: the registered
// blocks and the catalogue's newest instance of each.
namespace manager {

struct ManagerList {
    // The setup test of the start directory; without Ready the list is empty.
    registration::RegistrationSetup setup = registration::RegistrationSetup::Ready;
    // One row per block name of the files, file by file (ReadRegisteredRows).
    std::vector<registration::RegistrationEntry> entries;  // the entry found for each name
    catalog::PluginRecordList records;                     // the catalogue's record for each
    std::vector<std::string> failures;  // failed requests' messages, each text once
};

// Reads config.pro and the registration files of the environment's start
// directory once each (ReadRegisteredRows) and, when its setup test passed,
// asks the catalogue for the rows' newest instances (FetchLatestRecords).
ManagerList ReadManagerList(const catalog::Catalogue& catalogue, const env::EnvEntry& environment);

}  // namespace manager
