#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/plugin_record.h"
#include "registration/registration_entry.h"

// What it takes to make a seat match a declared list of plug-ins: install
// what is missing, upgrade what is older (the manager's 可升级 rule), leave
// the rest, and optionally remove what the list does not name.
namespace manager {

// One line of a plug-in list: a plug-in name, optionally "@version".
struct WantedPlugin {
    std::string name;
    std::string version;  // empty: whatever the catalogue's newest is
};

// The plug-ins of a list file's lines: one a line, "name" or
// "name@version"; blanks around are dropped, and everything from a "#" on is
// a comment. Lines that hold nothing else are skipped.
std::vector<WantedPlugin> ReadWantedPlugins(const std::vector<std::string>& lines);

// The lines of a list file (any encoding the line reader knows); nothing when
// it cannot be read.
std::optional<std::vector<std::string>> ReadListFileLines(std::string_view path);

enum class SeatAction {
    Install,      // not registered: install the catalogue's record
    Upgrade,      // registered, the catalogue's version differs: install over it
    Keep,         // registered and as wanted
    Remove,       // registered by the tool and not named (with pruning only)
    Unavailable,  // the catalogue has no such plug-in, or not in the wanted version
};

struct SeatStep {
    std::string name;  // the plug-in (block) name
    SeatAction action = SeatAction::Keep;
    std::string installed;         // the registered revision, if any
    std::string wanted;            // the version the seat gets (catalogue's), if any
    catalog::PluginRecord record;  // the catalogue's record to install, or the row's record
};

// The steps for `wanted`, in its order, then (with `prune`) the removals in
// list order. `entries` and `rows` are the manager's list of the seat (the
// registered blocks and the catalogue's newest record of each); `catalogue`
// the catalogue's records for the environment. Only plug-ins the tool
// installed (their block carries an instance id) are ever removed: other
// toolkit registrations of the seat are not the list's business.
std::vector<SeatStep> PlanSeat(const std::vector<WantedPlugin>& wanted,
                               const std::vector<registration::RegistrationEntry>& entries,
                               const catalog::PluginRecordList& rows,
                               const catalog::PluginRecordList& catalogue, bool prune);

// "安装", "升级", "保留", "删除", "无法获得": the action's word.
// The action as a stable ASCII word, for scripts: "install", "upgrade",
// "keep", "remove", "unavailable".
std::string_view SeatActionCode(SeatAction action);
std::string_view SeatActionText(SeatAction action);

}  // namespace manager
