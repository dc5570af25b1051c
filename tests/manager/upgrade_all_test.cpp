// 全部升级 without windows: the plan of installs, its texts, and the run that
// stops at the first install that does not succeed.
#include "manager/upgrade_all.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using Rows = std::vector<std::size_t>;
using Names = std::vector<std::string>;

// Setting qun_isall to 1 marks a whole-group record, and qunId decides which rows share a group.
catalog::PluginRecord Record(const std::string& plugin, int qunId = 0, bool wholeGroup = false) {
    catalog::PluginRecord record;
    record.plugin_name = plugin;
    record.qun_id = qunId;
    record.qun_isall = wholeGroup ? 1 : 0;
    return record;
}

// Rows 1 and 3 share whole group 2, so they form one step placed at row 1 that uses row 1's record
// (m1). Rows 0 and 2 are in group 1 but not as a whole group, so each is its own step. Row 5 is
// not selected, and row 7 is past the records, which gives an empty plan.
TEST(UpgradeAllPlan, AWholeGroupIsOneStepWhereItsFirstRowIs) {
    const catalog::PluginRecordList records = {Record("a", 1),       Record("m1", 2, true),
                                               Record("b", 1),       Record("m2", 2, true),
                                               Record("c", 3, true), Record("d", 1)};

    const std::vector<manager::UpgradeStep> plan =
        manager::PlanUpgradeAll({0, 1, 2, 3, 4}, records);

    ASSERT_EQ(plan.size(), 4u);
    EXPECT_EQ(plan[0].rows, Rows{0});
    EXPECT_FALSE(plan[0].wholeGroup);
    EXPECT_EQ(plan[1].rows, (Rows{1, 3}));
    EXPECT_TRUE(plan[1].wholeGroup);
    EXPECT_EQ(plan[1].record.plugin_name, "m1");
    EXPECT_EQ(plan[2].rows, Rows{2});
    EXPECT_EQ(plan[3].rows, Rows{4});
    EXPECT_TRUE(manager::PlanUpgradeAll({7}, records).empty()) << "rows beyond the records";
}

TEST(UpgradeAllTexts, QuestionAndSummary) {
    // The question counts the names and joins them with "、". The summary takes the upgraded count
    // and then the not-upgraded count.
    EXPECT_EQ(manager::UpgradeAllQuestion({"测量助手", "自动标注"}),
              "确定要升级以下2个插件吗？\r\n测量助手、自动标注");
    EXPECT_EQ(manager::UpgradeAllSummary(2, 1), "升级完毕：成功2个，未升级1个。");
}

// The window's side: status texts per row, installs with scripted results.
struct WindowStandIn {
    // installPlugin fails for names in failing. installGroup returns NoRecords for a failing
    // group; otherwise it reports 正在安装 and then 安装完毕 through the setStatus it is given.
    manager::UpgradeAllSteps Steps() {
        manager::UpgradeAllSteps steps;
        steps.setStatus = [this](std::size_t row, const std::string& text) {
            statuses.push_back(std::to_string(row) + ":" + text);
        };
        steps.installPlugin = [this](const catalog::PluginRecord& record) {
            installs.push_back(record.plugin_name);
            return !failing.count(record.plugin_name);
        };
        steps.installGroup = [this](const catalog::PluginRecord& record,
                                    const std::function<void(const std::string&)>& setStatus)
            -> install::GroupInstallOutcome {
            installs.push_back("group " + record.plugin_name);
            setStatus("正在安装");
            if (failing.count(record.plugin_name)) return install::GroupInstallOutcome::NoRecords;
            setStatus("安装完毕");
            return install::GroupInstallOutcome::Installed;
        };
        return steps;
    }

    std::set<std::string> failing;
    Names statuses, installs;
};

// m2 is never installed on its own because group m1 covers it. The group step's status reaches
// rows 1 and 3 on each call, while a single row gets only 安装完毕. The upgraded count is 4 rows, not
// 3 steps.
TEST(UpgradeAllRun, EveryStepInOrderWithEachRowsResult) {
    const catalog::PluginRecordList records = {Record("a"), Record("m1", 2, true), Record("b"),
                                               Record("m2", 2, true)};
    WindowStandIn window;

    const manager::UpgradeAllResult result =
        manager::RunUpgradeAll(manager::PlanUpgradeAll({0, 1, 2, 3}, records), window.Steps());

    EXPECT_EQ(result.upgraded, 4u);
    EXPECT_EQ(result.notUpgraded, 0u);
    EXPECT_EQ(window.installs, (Names{"a", "group m1", "b"}));
    EXPECT_EQ(window.statuses, (Names{"0:安装完毕", "1:正在安装", "3:正在安装", "1:安装完毕",
                                      "3:安装完毕", "2:安装完毕"}));
}

TEST(UpgradeAllRun, StopsAtTheFirstInstallThatDoesNotSucceed) {
    struct Case {
        std::string failing;
        Names installs;
        std::size_t upgraded;
    };
    // The plan is a, then group m1 (rows 1 and 2), then b, then c. A failing b gives 3: a plus the
    // two group rows. c is never tried.
    const Case cases[] = {
        {"a", {"a"}, 0},
        {"m1", {"a", "group m1"}, 1},
        {"b", {"a", "group m1", "b"}, 3},
    };
    const catalog::PluginRecordList records = {Record("a"), Record("m1", 2, true),
                                               Record("m2", 2, true), Record("b"), Record("c")};
    for (const Case& c : cases) {
        WindowStandIn window;
        window.failing = {c.failing};
        const manager::UpgradeAllResult result = manager::RunUpgradeAll(
            manager::PlanUpgradeAll({0, 1, 2, 3, 4}, records), window.Steps());
        EXPECT_EQ(window.installs, c.installs) << c.failing;
        EXPECT_EQ(result.upgraded, c.upgraded) << c.failing;
        // Rows that failed and rows never reached both count as not upgraded, so the two counts
        // always add up to 5.
        EXPECT_EQ(result.notUpgraded, 5u - c.upgraded) << c.failing;
    }
}

}  // namespace
