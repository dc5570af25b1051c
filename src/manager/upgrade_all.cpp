/*
 * Plans and runs an upgrade of every upgradable row. UpgradableRows picks the rows whose state is
 * Upgradable and whose record is recognised. PlanUpgradeAll folds those rows into steps, merging
 * the rows of a group that must be installed whole (matched by qun_id) into the step of that
 * group's first row. RunUpgradeAll installs the steps in order through the window's callbacks and
 * counts rows, not steps. Once a step fails, every later step's rows are counted as not upgraded
 * without being tried. The question and summary texts are built from the names and counts around
 * the run.
 */
#include "manager/upgrade_all.h"

#include <algorithm>

#include "install/group_install.h"
#include "install/install_requests.h"
#include "manager/rows.h"

namespace manager {

std::vector<std::size_t> UpgradableRows(const std::vector<registration::RegistrationEntry>& entries,
                                        const catalog::PluginRecordList& records) {
    std::vector<std::size_t> rows;
    // Stops at the shorter of the two lists, so a row that exists in only one of them is never
    // taken.
    for (std::size_t row = 0; row < entries.size() && row < records.size(); ++row)
        if (StateOf(entries[row], records[row]) == RowState::Upgradable &&
            IsRecognisedRecord(records[row]))
            rows.push_back(row);
    return rows;
}

std::vector<UpgradeStep> PlanUpgradeAll(const std::vector<std::size_t>& rows,
                                        const catalog::PluginRecordList& records) {
    std::vector<UpgradeStep> plan;
    for (std::size_t row : rows) {
        // An index past the end of records is dropped, so a stale row list cannot read out of
        // range.
        if (row >= records.size()) continue;
        const catalog::PluginRecord& record = records[row];
        const bool wholeGroup = install::MustInstallWholeGroup(record);
        auto sameGroup = std::find_if(plan.begin(), plan.end(), [&](const UpgradeStep& step) {
            // Only a whole-group record merges, and only into a whole-group step, so two single
            // installs sharing a qun_id stay separate steps.
            return wholeGroup && step.wholeGroup && step.record.qun_id == record.qun_id;
        });
        if (sameGroup != plan.end()) {
            sameGroup->rows.push_back(row);
            continue;
        }
        plan.push_back({record, wholeGroup, {row}});
    }
    return plan;
}

std::string UpgradeAllQuestion(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) {
        // The separator goes before every name but the first, so an empty list of names gives an
        // empty list and a count of 0.
        if (!list.empty()) list += "、";
        list += name;
    }
    return "确定要升级以下" + std::to_string(names.size()) + "个插件吗？\r\n" + list;
}

std::string UpgradeAllSummary(std::size_t upgraded, std::size_t notUpgraded) {
    return "升级完毕：成功" + std::to_string(upgraded) + "个，未升级" +
           std::to_string(notUpgraded) + "个。";
}

UpgradeAllResult RunUpgradeAll(const std::vector<UpgradeStep>& plan, const UpgradeAllSteps& steps) {
    UpgradeAllResult result;
    bool stopped = false;
    for (const UpgradeStep& step : plan) {
        if (stopped) {
            result.notUpgraded += step.rows.size();
            continue;
        }
        auto showOnRows = [&](const std::string& text) {
            for (std::size_t row : step.rows) steps.setStatus(row, text);
        };
        bool installed = false;
        if (step.wholeGroup) {
            installed = steps.installGroup(step.record, showOnRows) ==
                        install::GroupInstallOutcome::Installed;
        } else {
            installed = steps.installPlugin(step.record);
            showOnRows(install::FinalText(installed));
        }
        (installed ? result.upgraded : result.notUpgraded) += step.rows.size();
        // From here on, every remaining step only adds its rows to notUpgraded.
        stopped = !installed;
    }
    return result;
}

}  // namespace manager
