#include "manager/list.h"

#include "manager/latest_records.h"
#include "manager/rows.h"

namespace manager {

ManagerList ReadManagerList(const env::EnvEntry& environment) {
    RegisteredRows rows = ReadRegisteredRows(environment.spath);
    LatestRecords latest = FetchLatestRecords(rows.entries, environment);
    return {std::move(rows.names), std::move(rows.entries), std::move(latest.records),
            std::move(latest.failures)};
}

}  // namespace manager
