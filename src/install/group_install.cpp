#include "install/group_install.h"

#include "catalog/catalog_api.h"

namespace install {

std::string FinalText(bool installed) {
    return std::string(installed ? kInstalledText : kCancelledText);
}

std::string InstallGroupRecords(const catalog::PluginRecordList& records,
                                std::string_view startDirectory, const GroupInstallSteps& steps) {
    for (const catalog::PluginRecord& record : records) {
        if (IsPluginRegistered(record, startDirectory) && !steps.confirmOverwrite(record)) continue;
        if (!steps.runInstall(record)) return FinalText(false);
    }
    return FinalText(true);
}

std::optional<std::string> InstallGroup(const catalog::PluginRecord& record,
                                        const env::EnvEntry& environment,
                                        const GroupInstallSteps& steps) {
    steps.setStatus(std::string(kInstallingText));
    catalog::PluginRecordList records;
    catalog::CatalogApi::GetQunByID(record.qun_id, environment.bit, environment.vb, records);
    if (records.empty()) return std::nullopt;
    std::string finalText = InstallGroupRecords(records, environment.spath, steps);
    steps.setStatus(finalText);
    return finalText;
}

}  // namespace install
