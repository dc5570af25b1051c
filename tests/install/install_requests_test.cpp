// The decisions of the install and upgrade commands, against real
// registration files in a start directory of the test's own.
#include "install/install_requests.h"

#include <gtest/gtest.h>

#include "install/start_folder.h"

namespace {

using install::PluginInstallChoice;

// A non-zero isall makes the group install as a whole. qun_desc is the text the whole-group
// question shows.
catalog::PluginRecord Record(const std::string& pluginName, int isall = 0) {
    catalog::PluginRecord record;
    record.plugin_id = 101;
    record.plugin_name = pluginName;
    record.qun_desc = "常用工具集";
    record.qun_isall = isall;
    return record;
}

TEST(InstallRequests, RegisteredTestReadsTheFilesAnewEveryTime) {
    // A fresh start folder whose spath holds the registration files.
    installtest::StartFolder start;
    const catalog::PluginRecord record = Record("qvmeasure");
    // Nothing is registered yet, so the check is false.
    EXPECT_FALSE(install::IsPluginRegistered(record, start.spath));

    start.Register("QVMEASURE");  // names compare without case
    EXPECT_TRUE(install::IsPluginRegistered(record, start.spath));
    // The match is on the whole name, so a prefix of a registered name is not registered.
    EXPECT_FALSE(install::IsPluginRegistered(Record("qvmeasur"), start.spath));
    // A start folder that does not exist gives false rather than an error.
    EXPECT_FALSE(install::IsPluginRegistered(record, start.spath + "missing\\"));
}

TEST(InstallRequests, QuestionsNameTheGroupByDescriptionAndThePluginByName) {
    catalog::PluginRecord record = Record("qvmeasure");
    record.plugin_desc = "测量";
    // The whole-group question names the group by qun_desc, not qun_name.
    EXPECT_EQ(install::WholeGroupQuestion(record),
              "插件群组“常用工具集”必须整体安装。\r\n是否继续安装？");
    // The overwrite question uses plugin_name even when a plugin_desc is set.
    EXPECT_EQ(install::OverwriteQuestion(record), "插件“qvmeasure”已经存在。\r\n是否覆盖？");
}

TEST(InstallRequests, WholeGroupRule) {
    EXPECT_FALSE(install::MustInstallWholeGroup(Record("a", 0)));
    EXPECT_TRUE(install::MustInstallWholeGroup(Record("a", 1)));
    // Any non-zero qun_isall, including -1, means the whole group.
    EXPECT_TRUE(install::MustInstallWholeGroup(Record("a", -1)));
}

// Each callback counts how often it is asked and returns the case's answer. So each case shows
// both the choice and exactly which questions were put.
TEST(InstallRequests, SinglePluginChoiceAsksOnlyWhatApplies) {
    struct Case {
        int isall;
        bool registered;
        bool answer;  // to whichever question is asked
        PluginInstallChoice choice;
        int wholeGroupQuestions, overwriteQuestions;
    };
    const Case cases[] = {
        {0, false, false, PluginInstallChoice::InstallPlugin, 0, 0},
        {0, true, true, PluginInstallChoice::InstallPlugin, 0, 1},
        {0, true, false, PluginInstallChoice::Nothing, 0, 1},
        // A whole-install group goes no further than its question, registered or not.
        {1, true, true, PluginInstallChoice::InstallGroup, 1, 0},
        {1, false, false, PluginInstallChoice::Nothing, 1, 0},
    };
    for (const Case& c : cases) {
        // A new start folder for each case, so a registration from one case does not leak into the
        // next.
        installtest::StartFolder start;
        if (c.registered) start.Register("qvmeasure");
        int wholeGroupQuestions = 0, overwriteQuestions = 0;
        const PluginInstallChoice choice = install::ChoosePluginInstall(
            Record("qvmeasure", c.isall), start.spath,
            [&](const catalog::PluginRecord&) {
                ++wholeGroupQuestions;
                return c.answer;
            },
            [&](const catalog::PluginRecord&) {
                ++overwriteQuestions;
                return c.answer;
            });
        // The label is streamed with each failure because the cases have no names.
        const std::string label = "isall " + std::to_string(c.isall) + " registered " +
                                  std::to_string(c.registered) + " answer " +
                                  std::to_string(c.answer);
        EXPECT_EQ(choice, c.choice) << label;
        EXPECT_EQ(wholeGroupQuestions, c.wholeGroupQuestions) << label;
        EXPECT_EQ(overwriteQuestions, c.overwriteQuestions) << label;
    }
}

}  // namespace
