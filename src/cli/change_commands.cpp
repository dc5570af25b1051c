/*
 * Carries out install, upgrade, enable, disable and remove on the session's environment, one
 * operand at a time. Each name is matched against the catalogue or the registered list, and a miss
 * is recorded as a failure plus an outcome row, so the run goes on with the remaining names.
 * Install and upgrade share a set of group ids across the operands, so a group reached through
 * several named plug-ins is installed once. Install, upgrade and enable/disable stop at once when
 * the registration setup check fails; remove makes no such check.
 */
#include "cli/change_commands.h"

#include <optional>
#include <set>

#include "cli/installs.h"
#include "cli/output.h"
#include "install/install_requests.h"
#include "manager/actions.h"
#include "manager/list.h"
#include "manager/rows.h"
#include "manager/upgrade_all.h"
#include "registration/config_pro.h"
#include "support/ansi_case.h"

namespace cli {
namespace {

// The group a --group names: by `qun_name`, `qun_desc` (any letter case) or
// id; the first record of it.
std::optional<catalog::PluginRecord> FindGroup(const catalog::PluginRecordList& records,
                                               std::string_view group) {
    // The first match wins. The id is compared as its decimal text, so "12" matches id 12 but
    // "012" does not.
    for (const catalog::PluginRecord& record : records)
        if (support::AnsiEqualsNoCase(record.qun_name, group) ||
            support::AnsiEqualsNoCase(record.qun_desc, group) ||
            std::to_string(record.qun_id) == group)
            return record;
    return std::nullopt;
}

void UpgradeAll(Session& session, const manager::ManagerList& list) {
    // When no row qualifies, only the message is written; the session is not marked failed, so the
    // exit code stays at success.
    const std::vector<std::size_t> rows = manager::UpgradableRows(list.entries, list.records);
    if (rows.empty()) {
        WriteError(manager::kNothingToUpgradeMessage);
        return;
    }
    manager::UpgradeAllSteps steps;
    // Per-plug-in progress already goes through each install's own reporter, so the planner's
    // status text is dropped.
    steps.setStatus = [](std::size_t, const std::string&) {};
    steps.installPlugin = [&session](const catalog::PluginRecord& record) {
        return InstallRecord(session, record);
    };
    steps.installGroup = [&session](const catalog::PluginRecord& record,
                                    const std::function<void(const std::string&)>&) {
        // Group installs during an upgrade always overwrite, since the members being upgraded are
        // already registered.
        return InstallRecordGroup(session, record, true);
    };
    const manager::UpgradeAllResult result =
        manager::RunUpgradeAll(manager::PlanUpgradeAll(rows, list.records), steps);
    WriteError(manager::UpgradeAllSummary(result.upgraded, result.notUpgraded));
    // Even one plug-in left behind turns the whole run into a failure for the exit code.
    if (result.notUpgraded != 0) session.failed = true;
}

}  // namespace

void InstallPlugins(Session& session) {
    if (!registration::CheckRegistrationSetup(session.environment.spath)) return;
    const std::optional<catalog::PluginRecordList> records = CatalogueRecords(session);
    if (!records) return;
    // This set is shared by every operand, so two plug-ins of the same group trigger one group
    // install.
    std::set<int> groupsDone;
    // With --group the operands are not read; the command table's check rejects giving both or
    // neither.
    if (session.invocation.group) {
        const std::optional<catalog::PluginRecord> group =
            FindGroup(*records, *session.invocation.group);
        if (!group) {
            Fail(session, install::kNoGroupRecordsMessage);
            return;
        }
        // The outcome is not needed here, because InstallRecordGroup itself fails the session when
        // no install ran.
        InstallRecordGroup(session, *group, session.invocation.overwrite);
        return;
    }
    for (const std::string& name : session.invocation.operands) {
        const std::optional<catalog::PluginRecord> record = FindPlugin(*records, name);
        if (!record) {
            // The failure goes to standard error, and the empty, unsuccessful row keeps the
            // outcome list at one entry per operand.
            Fail(session, UnavailableMessage(name), "unavailable");
            Report(session, name, std::string(), false);
            continue;
        }
        InstallOne(session, *record, session.invocation.overwrite, groupsDone);
    }
}

void UpgradePlugins(Session& session) {
    if (!registration::CheckRegistrationSetup(session.environment.spath)) return;
    const std::optional<manager::ManagerList> list = ReadList(session);
    if (!list) return;
    if (session.invocation.all) {
        UpgradeAll(session, *list);
        return;
    }
    std::set<int> groupsDone;
    for (const std::string& name : session.invocation.operands) {
        const std::optional<std::size_t> row = FindRow(*list, name);
        if (!row) {
            Fail(session, NotRegisteredMessage(name), "not-registered");
            Report(session, name, std::string(), false);
            continue;
        }
        // The row found in list entries indexes records as well, so the code relies on the two
        // vectors running in parallel.
        const catalog::PluginRecord& record = list->records[*row];
        if (!manager::IsRecognisedRecord(record)) {
            Fail(session, name + ": " + std::string(manager::kUnrecognisedMessage), "unrecognised");
            Report(session, name, std::string(), false);
            continue;
        }
        // Overwrite is forced to true because the plug-in is already registered, and upgrading
        // means replacing it.
        InstallOne(session, record, true, groupsDone);
    }
}

void SetPluginsEnabled(Session& session, bool enabled) {
    if (!registration::CheckRegistrationSetup(session.environment.spath)) return;
    for (const std::string& name : session.invocation.operands) {
        const manager::EnableResult result =
            manager::SetPluginEnabled(session.environment, name, enabled);
        if (!result.done()) {
            // A not-registered name gets the same wording as upgrade and remove; other failures
            // take the manager's message. Both use the manager's failure code.
            if (result.outcome == manager::EnableResult::Outcome::NotRegistered)
                Fail(session, NotRegisteredMessage(name), manager::EnableFailureCode(result));
            else
                Fail(session, manager::EnableFailureMessage(result),
                     manager::EnableFailureCode(result));
            Report(session, name, std::string(), false);
            continue;
        }
        Report(session, name,
               std::string(enabled ? manager::kEnabledText : manager::kDisabledNowText), true);
    }
}

void RemovePlugins(Session& session) {
    const std::optional<manager::ManagerList> list = ReadList(session);
    if (!list) return;
    for (const std::string& name : session.invocation.operands) {
        const std::optional<std::size_t> row = FindRow(*list, name);
        // A name missing from the list still goes to RemoveOne with an empty record, and the
        // delete's NotRegistered outcome turns it into the failure.
        RemoveOne(session, name, row ? list->records[*row] : catalog::PluginRecord{});
    }
}

}  // namespace cli
