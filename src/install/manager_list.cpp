/*
 * Builds the manager's list for one environment. It reads the registered rows from the start path,
 * then fetches the newest catalogue records for those entries, and keeps any fetch failures beside
 * the records.
 */
#include "install/manager_list.h"

#include "install/latest_records.h"
#include "install/manager_rows.h"

namespace install {

ManagerList ReadManagerList(const env::EnvEntry& environment) {
    RegisteredRows rows = ReadRegisteredRows(environment.spath);
    LatestRecords latest = FetchLatestRecords(rows.entries, environment);
    return {std::move(rows.names), std::move(rows.entries), std::move(latest.records),
            std::move(latest.failures)};
}

}  // namespace install
