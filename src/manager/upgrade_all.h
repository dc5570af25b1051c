#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/plugin_record.h"
#include "install/group_install.h"
#include "registration/registration_entry.h"

// The manager's 全部升级: every row showing 可升级 upgraded in one go, without
// the overwrite question, a group that must be installed whole once as a
// group, stopping at the first install that does not succeed.
namespace manager {

inline constexpr std::string_view kNothingToUpgradeMessage = "没有可升级的插件。";

// The rows 全部升级 takes from a fresh list: those whose status is
// kUpgradableText and whose record came from the catalogue, in list order.
std::vector<std::size_t> UpgradableRows(const std::vector<registration::RegistrationEntry>& entries,
                                        const catalog::PluginRecordList& records);

// One install of the run: a single plug-in, or a whole group standing for all
// its upgradable rows.
struct UpgradeStep {
    catalog::PluginRecord record;  // the first row's record
    bool wholeGroup = false;
    std::vector<std::size_t> rows;  // the manager rows this install upgrades
};

// The installs for the upgradable `rows` (in list order) of `records`: rows of
// one group that must be installed whole share one step, placed where the
// group's first row is.
std::vector<UpgradeStep> PlanUpgradeAll(const std::vector<std::size_t>& rows,
                                        const catalog::PluginRecordList& records);

// "确定要升级以下<n>个插件吗？\r\n<name>、<name>…", naming each row's plug-in
// by its display name (its block name when the catalogue gave none).
std::string UpgradeAllQuestion(const std::vector<std::string>& names);

// "升级完毕：成功<n>个，未升级<m>个。"
std::string UpgradeAllSummary(std::size_t upgraded, std::size_t notUpgraded);

// What the run asks of the window.
struct UpgradeAllSteps {
    // Writes a text into a row's status column.
    std::function<void(std::size_t row, const std::string& text)> setStatus;
    // Installs one plug-in (the install dialog); true when installed.
    std::function<bool(const catalog::PluginRecord&)> installPlugin;
    // Installs the record's whole group, writing its texts through
    // `setStatus`.
    std::function<install::GroupInstallOutcome(const catalog::PluginRecord&,
                                               const std::function<void(const std::string&)>&)>
        installGroup;
};

struct UpgradeAllResult {
    std::size_t upgraded = 0;     // rows whose install succeeded
    std::size_t notUpgraded = 0;  // the others, tried or not
};

// Runs the steps in order until one does not succeed; each step's rows show
// its result (安装完毕 or 取消安装).
UpgradeAllResult RunUpgradeAll(const std::vector<UpgradeStep>& plan, const UpgradeAllSteps& steps);

}  // namespace manager
