/*
 * Builds one refresh of the manager's list: it reads the registered rows and, unless the setup
 * test failed, fetches their catalogue records.
 */
#include "manager/list.h"

#include "manager/latest_records.h"
#include "manager/rows.h"

namespace manager {

ManagerList ReadManagerList(const catalog::Catalogue& catalogue, const env::EnvEntry& environment) {
    ManagerList list;
    RegisteredRows rows = ReadRegisteredRows(environment.spath);
    list.setup = rows.setup;
    if (list.setup != registration::RegistrationSetup::Ready) return list;
    // Fetched before rows.entries is moved out, since the fetch reads the entries by index.
    LatestRecords latest = FetchLatestRecords(catalogue, rows.entries, environment);
    list.entries = std::move(rows.entries);
    list.records = std::move(latest.records);
    list.failures = std::move(latest.failures);
    return list;
}

}  // namespace manager
