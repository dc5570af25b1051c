// The group install: the sequence of install dialogs with its questions and
// final text, and the group's records from the demo catalogue.
#include "install/group_install.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "catalog/catalog_test_env.h"
#include "install/start_folder.h"

namespace {

// Only plugin_name is set; InstallGroupRecords needs nothing else here.
catalog::PluginRecord Record(const std::string& pluginName) {
    catalog::PluginRecord record;
    record.plugin_name = pluginName;
    return record;
}

// The window's side of a group install: the status texts written, the
// questions asked and the install dialogs run, with scripted answers.
struct WindowStandIn {
    explicit WindowStandIn(const installtest::StartFolder& start) : start(start) {}

    install::GroupInstallSteps Steps() {
        install::GroupInstallSteps steps;
        steps.setStatus = [this](const std::string& text) { statusTexts.push_back(text); };
        steps.confirmOverwrite = [this](const catalog::PluginRecord& record) {
            overwriteQuestions.push_back(record.plugin_name);
            return overwrite;
        };
        steps.runInstall = [this](const catalog::PluginRecord& record) {
            installs.push_back(record.plugin_name);
            if (failing.count(record.plugin_name)) return false;
            start.Register(record.plugin_name);
            return true;
        };
        return steps;
    }

    const installtest::StartFolder& start;
    // The one answer given to every overwrite question.
    bool overwrite = false;
    std::set<std::string> failing;  // plug-ins whose install dialog ends without success
    std::vector<std::string> statusTexts, overwriteQuestions, installs;
};

using Names = std::vector<std::string>;
using Outcome = install::GroupInstallOutcome;

// Only "b", already registered, is asked about. Answered no, it is skipped without ending the run,
// so the outcome stays Installed. InstallGroupRecords writes no status text itself.
TEST(GroupInstall, RegisteredPluginAnsweredNoIsSkipped) {
    installtest::StartFolder start;
    start.Register("b");
    WindowStandIn window(start);

    EXPECT_EQ(install::InstallGroupRecords({Record("a"), Record("b"), Record("c")}, start.spath,
                                           window.Steps()),
              Outcome::Installed);
    EXPECT_EQ(window.overwriteQuestions, Names{"b"});
    EXPECT_EQ(window.installs, (Names{"a", "c"}));
    EXPECT_TRUE(window.statusTexts.empty());
}

TEST(GroupInstall, RegisteredPluginAnsweredYesIsInstalled) {
    installtest::StartFolder start;
    start.Register("b");
    WindowStandIn window(start);
    window.overwrite = true;

    EXPECT_EQ(install::InstallGroupRecords({Record("a"), Record("b")}, start.spath, window.Steps()),
              Outcome::Installed);
    EXPECT_EQ(window.installs, (Names{"a", "b"}));
}

// When "a" fails, nothing after it is tried. When "b" fails, "a" and "b" are tried but "c" never
// is.
TEST(GroupInstall, FirstUnsuccessfulInstallEndsTheRun) {
    const Names cases = {"a", "b"};
    for (const std::string& failing : cases) {
        installtest::StartFolder start;
        WindowStandIn window(start);
        window.failing = {failing};

        EXPECT_EQ(install::InstallGroupRecords({Record("a"), Record("b"), Record("c")}, start.spath,
                                               window.Steps()),
                  Outcome::Cancelled)
            << failing;
        EXPECT_EQ(window.installs.back(), failing);
        EXPECT_EQ(window.installs.size(), failing == "a" ? 1u : 2u);
    }
}

// After "a" is installed in this run, "A" is asked about as a registered plug-in, so the check
// sees this run's installs and ignores case. With the default answer no, "A" is skipped.
TEST(GroupInstall, PluginInstalledEarlierInTheRunCountsAsRegistered) {
    installtest::StartFolder start;
    WindowStandIn window(start);

    install::InstallGroupRecords({Record("a"), Record("A")}, start.spath, window.Steps());

    EXPECT_EQ(window.installs, Names{"a"});
    EXPECT_EQ(window.overwriteQuestions, Names{"A"});
}

// No records, no dialogs, and the outcome is still Installed.
TEST(GroupInstall, EmptyGroupIsAllInstalled) {
    installtest::StartFolder start;
    WindowStandIn window(start);
    EXPECT_EQ(install::InstallGroupRecords({}, start.spath, window.Steps()), Outcome::Installed);
}

class GroupInstallFromCatalogue : public CatalogTest {
  protected:
    // These environment values reappear as the last form fields of the catalogue request.
    GroupInstallFromCatalogue() {
        environment.spath = start.spath;
        environment.bit = 64;
        environment.vb = "Creo7.0";
    }

    // Only qun_id is set; the group's key in the request comes from it.
    catalog::PluginRecord RowRecord(int qunId) const {
        catalog::PluginRecord record;
        record.qun_id = qunId;
        return record;
    }

    // start is declared before window, so it is constructed first and window's reference binds to
    // a live object.
    installtest::StartFolder start;
    env::EnvEntry environment;
    WindowStandIn window{start};
};

// The installs follow the catalogue's answer order. The status shows the installing text, then the
// done text. The single request ends with bit, version and group key.
TEST_F(GroupInstallFromCatalogue, InstallsTheGroupsRecordsInAnswerOrder) {
    EXPECT_EQ(
        install::InstallGroup(catalog::Catalogue(), RowRecord(2), environment, window.Steps()),
        Outcome::Installed);

    EXPECT_EQ(window.installs, (Names{"moldbase", "ejector", "cooling"}));
    EXPECT_EQ(window.statusTexts, (Names{"正在安装", "安装完毕"}));
    const catalogtest::Fields fields = OnlyRequest().FormFields();
    const catalogtest::Fields tail(fields.end() - 3, fields.end());
    EXPECT_EQ(tail,
              (catalogtest::Fields{
                  {"instance_bit", "64"}, {"instance_creoversion", "Creo7.0"}, {"key", "2"}}));
}

TEST_F(GroupInstallFromCatalogue, CancelWritesItsFinalText) {
    window.failing = {"moldbase"};

    EXPECT_EQ(
        install::InstallGroup(catalog::Catalogue(), RowRecord(2), environment, window.Steps()),
        Outcome::Cancelled);

    EXPECT_EQ(window.installs, Names{"moldbase"});
    // On a cancel, the final status text is the cancel text instead of the done text.
    EXPECT_EQ(window.statusTexts, (Names{"正在安装", "取消安装"}));
}

// Group 99 has no records and the call adds no message. A 500 response yields RequestFailed with
// one catalogue message. In both cases the installing text is set once per call and no final text
// follows.
TEST_F(GroupInstallFromCatalogue, NoRecordsOrAFailedRequestLeaveTheStatusInstalling) {
    EXPECT_EQ(
        install::InstallGroup(catalog::Catalogue(), RowRecord(99), environment, window.Steps()),
        Outcome::NoRecords);
    EXPECT_TRUE(messages.empty());

    catalogtest::Misbehaviour failing;
    failing.target = "GetQunByID";
    failing.status = 500;
    server.Misbehave(failing);
    EXPECT_EQ(
        install::InstallGroup(catalog::Catalogue(), RowRecord(2), environment, window.Steps()),
        Outcome::RequestFailed);
    ASSERT_EQ(messages.size(), 1u);  // the catalogue's own "error %d : %s"
    EXPECT_EQ(messages.front().rfind("error 500 : ", 0), 0u) << messages.front();

    EXPECT_TRUE(window.installs.empty());
    EXPECT_EQ(window.statusTexts, (Names{"正在安装", "正在安装"}));
}

}  // namespace
