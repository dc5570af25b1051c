#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "catalog/catalogue.h"
#include "catalog/plugin_record.h"
#include "env/env_entry.h"
#include "registration/registration_entry.h"

// The catalogue side of the plug-in manager's rows: the newest instance of
// every registered plug-in that came from the catalogue.
namespace manager {

// How many GetInstanceByID requests run at the same time.
inline constexpr std::size_t kConcurrentInstanceRequests = 6;

struct LatestRecords {
    // Element i for entries[i]: the catalogue's newest instance, or the empty
    // record for an entry without instance id or when the catalogue gave none.
    catalog::PluginRecordList records;
    // What the failed requests would have told the user ("error %d : %s"),
    // each text once, in the order of the rows they failed for.
    std::vector<std::string> failures;
};

// Asks the catalogue (GetInstanceByID, with the entry's instance id, its
// startup as instance type and the environment's bitness and main version)
// for every entry with an instance id of 1 or more; requests for the other
// entries are not sent. The requests run on helper threads, up to
// kConcurrentInstanceRequests at a time, each exactly as it would run alone;
// nothing is shown meanwhile: the caller tells `failures`.
LatestRecords FetchLatestRecords(const catalog::Catalogue& catalogue,
                                 const std::vector<registration::RegistrationEntry>& entries,
                                 const env::EnvEntry& environment);

}  // namespace manager
