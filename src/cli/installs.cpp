/*
 * Shared steps for the change commands: lookups in the catalogue and in the registered list, the
 * message texts, and the installs and removals themselves. InstallRecord, InstallOne's no-install
 * case and RemoveOne each end with a Report row, and InstallRecordGroup yields one row per member
 * through InstallRecord. Lookups return std::nullopt on a miss, and the failure is left for the
 * caller to report. ReadList and CatalogueRecords mark the session failed when they cannot produce
 * their data.
 */
#include "cli/installs.h"

#include <atomic>
#include <cstdint>

#include "catalog/catalog_api.h"
#include "cli/console_reporter.h"
#include "cli/output.h"
#include "install/install_requests.h"
#include "install/install_worker.h"
#include "install/search_rows.h"
#include "manager/actions.h"
#include "manager/rows.h"
#include "support/ansi_case.h"

namespace cli {

bool InstallRecord(Session& session, const catalog::PluginRecord& record, const InstallRun& run) {
    // Each plug-in gets its own reporter, so its lines carry its name.
    ConsoleReporter reporter(session, record.plugin_name);
    // Nothing here cancels an install, so the flag stays 0.
    const std::atomic<std::int32_t> neverCancelled{0};
    const install::InstallOutcome outcome =
        run ? run(reporter)
            : install::InstallWorker(record, session.environment, reporter, *session.archives,
                                     neverCancelled);
    // Any outcome other than Installed is reported as a failure row.
    const bool installed = outcome == install::InstallOutcome::Installed;
    Report(session, record.plugin_name, install::FinalText(installed), installed);
    return installed;
}

install::GroupInstallOutcome InstallRecordGroup(Session& session,
                                                const catalog::PluginRecord& record,
                                                bool overwrite) {
    WriteError(install::WholeGroupNotice(record));
    install::GroupInstallSteps steps;
    steps.setStatus = [&record](const std::string& text) {
        WriteError(record.qun_desc + ": " + text);
    };
    // Without --overwrite, a registered member gets an unchanged row rather than a failure, unlike
    // InstallOne's refusal.
    steps.confirmOverwrite = [&session, overwrite](const catalog::PluginRecord& member) {
        if (!overwrite) {
            WriteError(install::RegisteredNotice(member));
            ReportUnchanged(session, member.plugin_name, std::string(install::kRegisteredText));
        }
        return overwrite;
    };
    // Each member goes through InstallRecord and so gets its own outcome row.
    steps.runInstall = [&session](const catalog::PluginRecord& member) {
        return InstallRecord(session, member);
    };
    const install::GroupInstallOutcome outcome =
        install::InstallGroup(session.catalogue, record, session.environment, steps);
    // The failure is recorded only when no member install ran at all.
    if (!install::InstallsRan(outcome)) Fail(session, install::kNoGroupRecordsMessage);
    return outcome;
}

std::optional<catalog::PluginRecordList> CatalogueRecords(Session& session) {
    catalog::PluginRecordList records;
    // The empty keyword requests every record matching the environment's bit and vb; a failed
    // search marks the session without a message of its own here.
    if (!catalog::CatalogApi::Search(session.catalogue, "", session.environment.bit,
                                     session.environment.vb, records)) {
        session.failed = true;
        return std::nullopt;
    }
    return records;
}

bool NamesPlugin(const catalog::PluginRecord& record, std::string_view nameOrId) {
    // A match is the name ignoring letter case, or the id's decimal text.
    return support::AnsiEqualsNoCase(record.plugin_name, nameOrId) ||
           std::to_string(record.plugin_id) == nameOrId;
}

std::optional<catalog::PluginRecord> FindPlugin(const catalog::PluginRecordList& records,
                                                std::string_view nameOrId) {
    for (const catalog::PluginRecord& record : records)
        if (NamesPlugin(record, nameOrId)) return record;
    return std::nullopt;
}

std::string UnavailableMessage(std::string_view name, std::string_view version) {
    const std::string plugin = "没有检索到插件“" + std::string(name) + "”";
    // An empty version leaves out the version clause.
    if (version.empty()) return plugin + "。";
    return plugin + "的版本" + std::string(version) + "。";
}

std::string NotRegisteredMessage(std::string_view name) {
    return "插件“" + std::string(name) + "”没有注册。";
}

std::optional<manager::ManagerList> ReadList(Session& session) {
    manager::ManagerList list = manager::ReadManagerList(session.catalogue, session.environment);
    const std::string_view setupMessage = manager::ManagerSetupMessage(list.setup);
    // A setup problem stops the command; individual failures below are reported but the list is
    // still returned.
    if (!setupMessage.empty()) {
        Fail(session, setupMessage);
        return std::nullopt;
    }
    for (const std::string& failure : list.failures) Fail(session, failure);
    return list;
}

std::optional<std::size_t> FindRow(const manager::ManagerList& list, std::string_view name) {
    // The first entry whose name matches, ignoring letter case. The row also indexes list.records.
    for (std::size_t row = 0; row < list.entries.size(); ++row)
        if (support::AnsiEqualsNoCase(list.entries[row].name, name)) return row;
    return std::nullopt;
}

void InstallOne(Session& session, const catalog::PluginRecord& record, bool overwrite,
                std::set<int>& groupsDone, const InstallRun& single) {
    // Every plug-in that belongs to a group is installed with its whole group.
    const auto wholeGroup = [](const catalog::PluginRecord&) { return true; };
    const auto confirmOverwrite = [&session, overwrite](const catalog::PluginRecord& r) {
        // Here, refusing to overwrite a registered plug-in counts as a failure, and --overwrite is
        // named in the message.
        if (!overwrite) Fail(session, install::RegisteredNotice(r) + "（--overwrite 覆盖）");
        return overwrite;
    };
    switch (install::ChoosePluginInstall(record, session.environment.spath, wholeGroup,
                                         confirmOverwrite)) {
        case install::PluginInstallChoice::InstallGroup:
            // insert reports false for a qun_id already seen, so a group reached again through
            // another operand is skipped without a row.
            if (groupsDone.insert(record.qun_id).second)
                InstallRecordGroup(session, record, overwrite);
            break;
        case install::PluginInstallChoice::InstallPlugin:
            InstallRecord(session, record, single);
            break;
        case install::PluginInstallChoice::Nothing:
            // Any reason for installing nothing was already given, for example by
            // confirmOverwrite; only the failure row is added here.
            Report(session, record.plugin_name, std::string(), false);
            break;
    }
}

void RemoveOne(Session& session, const std::string& name, const catalog::PluginRecord& record) {
    const install::RemovalResult result = manager::DeletePlugin(session.environment, name, record);
    const bool removed = result.outcome == install::RemovalOutcome::Removed;
    // NotRegistered gets the command's own wording; other failures take the manager's message, and
    // both use its code.
    if (result.outcome == install::RemovalOutcome::NotRegistered)
        Fail(session, NotRegisteredMessage(name), manager::DeleteFailureCode(result));
    else if (!removed)
        Fail(session, manager::DeleteFailureMessage(result), manager::DeleteFailureCode(result));
    Report(session, name, removed ? std::string(manager::kDeletedText) : std::string(), removed);
}

}  // namespace cli
