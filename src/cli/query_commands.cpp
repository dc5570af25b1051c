/*
 * Implements the read-only commands: listing the environments, searching the catalogue and listing
 * the manager's registered plug-ins. Each command writes either a header row followed by
 * tab-separated rows, or one JSON array after collecting every element. JSON texts are converted
 * from GBK through JsonText. The search and manager rows take their texts from shared row
 * builders, while the JSON objects built here expose the record's fields directly along with
 * derived flags, status text and state.
 */
#include "cli/query_commands.h"

#include "catalog/catalog_api.h"
#include "cli/output.h"
#include "env/env_list.h"
#include "env/env_store.h"
#include "install/search_rows.h"
#include "manager/list.h"
#include "manager/rows.h"

namespace cli {
namespace {

// Here `current` is passed in because it depends on the entry's index within the loaded list.
Json::Value EnvironmentJson(const env::EnvEntry& entry, bool current) {
    Json::Value object(Json::objectValue);
    object["name"] = JsonText(entry.name);
    object["vb"] = JsonText(entry.vb);
    object["vs"] = JsonText(entry.vs);
    object["bit"] = entry.bit;
    object["spath"] = JsonText(entry.spath);
    object["ppath"] = JsonText(entry.ppath);
    object["current"] = current;
    return object;
}

Json::Value SearchRowJson(const catalog::PluginRecord& record, bool registered) {
    Json::Value object(Json::objectValue);
    object["qun_id"] = record.qun_id;
    object["qun_name"] = JsonText(record.qun_name);
    object["qun_desc"] = JsonText(record.qun_desc);
    // Any non-zero qun_isall becomes true.
    object["qun_isall"] = record.qun_isall != 0;
    object["plugin_id"] = record.plugin_id;
    object["plugin_name"] = JsonText(record.plugin_name);
    object["plugin_desc"] = JsonText(record.plugin_desc);
    object["plugin_label"] = JsonText(record.plugin_label);
    object["plugin_auth"] = JsonText(record.plugin_auth);
    object["instance_type"] = JsonText(record.instance_type);
    object["version_no"] = JsonText(record.version_no);
    object["plugin_heart"] = record.plugin_heart;
    object["attachment_size"] = record.attachment_size;
    // This flag was computed for the session's start folder and is not a field of the record.
    object["installed"] = registered;
    object["status"] = JsonText(install::SearchStatusText(record, registered));
    return object;
}

// A row's state as a stable ASCII word, for scripts.
std::string_view RowStateCode(const registration::RegistrationEntry& entry,
                              const catalog::PluginRecord& record) {
    // Unrecognised records answer "unknown" before their state is asked; Plain, like any unlisted
    // state, falls through to "installed".
    if (!manager::IsRecognisedRecord(record)) return "unknown";
    switch (manager::StateOf(entry, record)) {
        case manager::RowState::Upgradable:
            return "upgradable";
        case manager::RowState::Disabled:
            return "disabled";
        case manager::RowState::Plain:
            break;
    }
    return "installed";
}

Json::Value ManagerRowJson(const registration::RegistrationEntry& entry,
                           const catalog::PluginRecord& record) {
    Json::Value object(Json::objectValue);
    object["group"] = JsonText(record.qun_desc);
    object["name"] = JsonText(record.plugin_desc);
    object["plugin"] = JsonText(entry.name);
    object["plugin_id"] = record.plugin_id;
    object["latest"] = JsonText(record.version_no);
    object["installed"] = JsonText(entry.revision);
    object["likes"] = record.plugin_heart;
    object["size"] = record.attachment_size;
    // Enabled is the inverse of the entry's delay_start.
    object["enabled"] = !entry.delay_start;
    object["status"] = JsonText(manager::StatusText(entry, record));
    object["state"] = std::string(RowStateCode(entry, record));
    return object;
}

}  // namespace

void ListEnvironments(Session& session) {
    const std::vector<env::EnvEntry> entries = env::EnvStore::Load();
    // This index is compared with each row's index to mark the current environment.
    const std::size_t current = env::CurrentEnvironmentIndex(entries);
    Json::Value document(Json::arrayValue);
    // The header is written only in text mode; JSON mode writes its array after the loop, so an
    // empty store gives [].
    if (!session.invocation.json) WriteRow({"名称", "主版本", "位数", "起始位置", "当前"});
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const env::EnvEntry& entry = entries[i];
        if (session.invocation.json) {
            document.append(EnvironmentJson(entry, i == current));
            continue;
        }
        WriteRow({entry.name, entry.vb, std::to_string(entry.bit), entry.spath,
                  i == current ? std::string(env::CurrentMarker) : std::string()});
    }
    if (session.invocation.json) WriteJson(document);
}

void SearchCatalogue(Session& session) {
    // With no operand the key is empty.
    const std::string key =
        session.invocation.operands.empty() ? std::string() : session.invocation.operands[0];
    catalog::PluginRecordList records;
    // A failed request has told its message through the seam.
    if (!catalog::CatalogApi::Search(session.catalogue, key, session.environment.bit,
                                     session.environment.vb, records)) {
        session.failed = true;
        // JSON mode still writes an empty array after a failed search, so a script always receives
        // a document.
        if (session.invocation.json) WriteJson(Json::Value(Json::arrayValue));
        return;
    }
    // There is one flag per record, in the same order, so registered[i] belongs to records[i].
    const std::vector<bool> registered =
        install::RegisteredFlags(records, session.environment.spath);
    if (session.invocation.json) {
        Json::Value document(Json::arrayValue);
        for (std::size_t i = 0; i < records.size(); ++i)
            document.append(SearchRowJson(records[i], registered[i]));
        WriteJson(document);
        return;
    }
    // In text mode an empty result is told on standard error instead of writing a lone header.
    if (records.empty()) {
        WriteError(install::kNoSearchResultsMessage);
        return;
    }
    WriteRow(
        {"序号", "组名", "名称", "标签", "类型", "授权", "整装", "版本", "喜爱", "大小", "状态"});
    for (std::size_t i = 0; i < records.size(); ++i) {
        const install::SearchRowTexts cells = install::SearchRow(i, records[i], registered[i]);
        // The row builder's texts are copied into the vector of cells that WriteRow takes.
        WriteRow({cells.begin(), cells.end()});
    }
}

void ListRegistered(Session& session) {
    const manager::ManagerList list =
        manager::ReadManagerList(session.catalogue, session.environment);
    const std::string_view setupMessage = manager::ManagerSetupMessage(list.setup);
    // Setup and catalogue failures are noted without stopping the listing, and JSON mode still
    // writes whatever entries were read.
    if (!setupMessage.empty()) Fail(session, setupMessage);
    for (const std::string& failure : list.failures) Fail(session, failure);
    if (session.invocation.json) {
        Json::Value document(Json::arrayValue);
        for (std::size_t i = 0; i < list.entries.size(); ++i)
            document.append(ManagerRowJson(list.entries[i], list.records[i]));
        WriteJson(document);
        return;
    }
    // A setup failure suppresses the text table entirely, while catalogue failures alone still let
    // the rows print.
    if (!setupMessage.empty()) return;
    WriteRow({"序号", "组名", "名称", "插件", "最新版本", "当前版本", "喜爱", "大小", "状态"});
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        const manager::ManagerRowTexts cells =
            manager::RowTexts(i, list.entries[i], list.records[i]);
        WriteRow({cells.begin(), cells.end()});
    }
}

}  // namespace cli
