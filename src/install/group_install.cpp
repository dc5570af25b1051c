/*
 * Runs a group install as a sequence of install dialogs, one per record, that the window supplies
 * through GroupInstallSteps, after the group's records are fetched from the catalogue.
 * InstallGroup wraps InstallGroupRecords with status texts before and after. The outcome tells the
 * window whether records came and how the run ended.
 */
#include "install/group_install.h"

#include "catalog/catalog_api.h"

namespace install {

std::string FinalText(bool installed) {
    return std::string(installed ? kInstalledText : kCancelledText);
}

bool InstallsRan(GroupInstallOutcome outcome) {
    return outcome == GroupInstallOutcome::Installed || outcome == GroupInstallOutcome::Cancelled;
}

GroupInstallOutcome InstallGroupRecords(const catalog::PluginRecordList& records,
                                        std::string_view startDirectory,
                                        const GroupInstallSteps& steps) {
    for (const catalog::PluginRecord& record : records) {
        // A registered record whose overwrite is declined is skipped and the loop goes on; an
        // unregistered record is installed without asking.
        if (IsPluginRegistered(record, startDirectory) && !steps.confirmOverwrite(record)) continue;
        // The first failed install stops the loop: with records A, B and C, if B fails then C is
        // never asked about.
        if (!steps.runInstall(record)) return GroupInstallOutcome::Cancelled;
    }
    return GroupInstallOutcome::Installed;
}

GroupInstallOutcome InstallGroup(const catalog::Catalogue& catalogue,
                                 const catalog::PluginRecord& record,
                                 const env::EnvEntry& environment, const GroupInstallSteps& steps) {
    steps.setStatus(std::string(kInstallingText));
    catalog::PluginRecordList records;
    // The request uses the row record's qun_id with the environment's bit and vb fields; a false
    // return means there is no usable answer.
    if (!catalog::CatalogApi::GetQunByID(catalogue, record.qun_id, environment.bit, environment.vb,
                                         records))
        return GroupInstallOutcome::RequestFailed;
    if (records.empty()) return GroupInstallOutcome::NoRecords;
    const GroupInstallOutcome outcome = InstallGroupRecords(records, environment.spath, steps);
    steps.setStatus(FinalText(outcome == GroupInstallOutcome::Installed));
    return outcome;
}

}  // namespace install
