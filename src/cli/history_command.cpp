/*
 * Reads the seat log and keeps the entries that match --env and --since. It then prints them
 * either as a table with a heading row or as one JSON document. A warning goes to standard error
 * whenever the reader skipped broken lines; the count is also included in the JSON.
 */
#include "cli/history_command.h"

#include <json/value.h>

#include "cli/output.h"
#include "install/seat_log.h"

namespace cli {
namespace {

bool Matches(const install::SeatLogEntry& entry, const Invocation& invocation) {
    // The environment is compared exactly; --since keeps entries whose time compares greater than
    // or equal to it.
    if (invocation.env && entry.environment != *invocation.env) return false;
    return !invocation.since || entry.time >= *invocation.since;
}

Json::Value EntryJson(const install::SeatLogEntry& entry) {
    Json::Value object(Json::objectValue);
    object["time"] = entry.time;
    object["program"] = entry.program;
    object["environment"] = JsonText(entry.environment);
    object["plugin"] = JsonText(entry.plugin);
    object["action"] = entry.action;
    object["from"] = JsonText(entry.fromVersion);
    object["to"] = JsonText(entry.toVersion);
    object["outcome"] = entry.outcome;
    object["code"] = entry.code;
    object["message"] = JsonText(entry.message);
    return object;
}

}  // namespace

void ShowHistory(Session& session) {
    const install::SeatLogRead read = install::ReadSeatLog(install::SeatLogPath());
    if (read.brokenLines > 0)
        WriteError("运行记录中有 " + std::to_string(read.brokenLines) +
                   " 行不完整（可能写入时程序被中止），已跳过。");
    const bool json = session.invocation.json;
    Json::Value entries(Json::arrayValue);
    // The heading row appears only in table mode.
    if (!json)
        WriteRow({"时间", "程序", "环境", "插件", "操作", "原版本", "新版本", "结果", "原因"});
    for (const install::SeatLogEntry& entry : read.entries) {
        if (!Matches(entry, session.invocation)) continue;
        if (json)
            entries.append(EntryJson(entry));
        else
            WriteRow({entry.time, entry.program, entry.environment, entry.plugin, entry.action,
                      entry.fromVersion, entry.toVersion, entry.outcome, entry.message});
    }
    // In table mode the rows are already written, so nothing follows.
    if (!json) return;
    Json::Value document(Json::objectValue);
    document["entries"] = entries;
    // The cast gives the count a fixed JSON integer type.
    document["broken_lines"] = static_cast<Json::UInt64>(read.brokenLines);
    WriteJson(document);
}

}  // namespace cli
