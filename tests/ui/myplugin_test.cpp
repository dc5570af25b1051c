// The plug-in manager through the real window, driven by the robot, against
// the demo catalogue: its rows, status texts and every command of its menu,
// with the real install dialog and archiver for the upgrades.
#include "ui/myplugin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "install/folder_checksums.h"
#include "install_test.h"
#include "platform/codepage.h"
#include "registration/reader_open_count.h"
#include "registration/registration_file.h"
#include "support/size_text.h"
#include "testsupport/free_port.h"
#include "ui/manager_results.h"
#include "ui/search.h"
#include "ui/templates/resource_ids.h"

namespace {

using namespace ui;
using framework::RobotDialog;
using support::MessageAnswer;
using Strings = std::vector<std::string>;

constexpr int kList = IDC_MYPLUGIN_LIST;
constexpr int kStatus = myplugin::kStatusColumn;

int InstanceId(int pluginId, const std::string& versionNo) {
    return catalogdemo::FindInstance(pluginId, versionNo, "Creo7.0", 64)->id;
}

class Manager : public InstallTest {
  protected:
    // Runs the manager with `step` as the user.
    void Run(framework::Robot::Step step) {
        // The step must be queued before DoModal, because DoModal blocks until the window closes
        // and the robot runs the step when IDD_MYPLUGIN appears; any robot problem is then checked
        // once the window has returned.
        robot.OnDialog(IDD_MYPLUGIN, std::move(step));
        myplugin window;
        window.DoModal();
        EXPECT_EQ(robot.Problems(), Strings{});
    }

    // A block written by hand, with what the test gives.
    static std::string Block(const std::string& name, const std::string& keys) {
        // Each line in `keys` must end with \r\n, since it is joined straight onto the STARTUP
        // line and END. An empty `keys` gives a block with only a name and startup, which the
        // manager lists but cannot match to the catalogue.
        return "NAME " + name + "\r\nSTARTUP dll\r\n" + keys + "END\r\n";
    }

    // The block an install of the demo plug-in's version leaves.
    std::string InstalledBlock(int pluginId, const std::string& versionNo) const {
        // The folder is built as ppath + group name + "\" + plugin name + "\", and the protk text
        // is converted to GBK before BuildInstallBlock. The trailing \r\n keeps blocks apart when
        // a test joins several of them.
        const catalogdemo::Group* group = nullptr;
        const catalogdemo::Plugin* plugin = catalogdemo::FindPlugin(pluginId, &group);
        const catalogdemo::Instance* instance =
            catalogdemo::FindInstance(pluginId, versionNo, "Creo7.0", 64);
        const std::string folder = env::CurrentEnv.ppath + group->name + "\\" + plugin->name + "\\";
        return registration::RegistrationFile::BuildInstallBlock(
                   testsupport::GbkFromUtf8(instance->protk), folder, instance->id) +
               "\r\n";
    }

    // A plug-in folder as an install leaves it.
    void MakePluginFolder(const std::string& group, const std::string& plugin) const {
        // Creates an x64 folder holding p.dll with the text "dll", so the delete tests can check
        // whether the file is still there.
        std::filesystem::create_directories(PluginFolder(group, plugin) / "x64");
        testsupport::WriteHostFile(PluginFolder(group, plugin) / "x64/p.dll", "dll");
    }

    void WriteQvxreg(const std::string& text) const {
        testsupport::WriteHostFile(dir / "Work/qvxreg.dat", text);
    }

    static Strings Row(RobotDialog& d, int row) {
        Strings cells;
        // Reads all nine columns of one row, the same count that TemplateColumnsAndMenu asserts
        // for the list.
        for (int column = 0; column < 9; ++column) cells.push_back(d.Cell(kList, row, column));
        return cells;
    }

    static void Choose(RobotDialog& d, int row, int command) {
        // The command is queued before the right click, because the click opens the popup menu and
        // the robot picks the queued command from it. In the other order, the menu would show with
        // nothing chosen.
        d.robot().ChooseMenuCommand(command);
        d.RightClickRow(kList, row);
    }

    void LetInstallsRun(int count) {
        // Queues one step per install dialog the test expects the upgrade to open. Each step only
        // waits for its dialog to close by itself, so the real install runs undisturbed.
        for (int i = 0; i < count; ++i)
            robot.OnDialog(IDD_INSTALLPLUGIN, [](RobotDialog& d) { d.WaitUntilClosed(); });
    }

    int InstallDialogsShown() const {
        // Counts every IDD_INSTALLPLUGIN entry among the dialogs the robot saw, across the whole
        // test.
        return static_cast<int>(std::count(robot.ShownDialogs().begin(), robot.ShownDialogs().end(),
                                           IDD_INSTALLPLUGIN));
    }
};

TEST_F(Manager, TemplateColumnsAndMenu) {
    // One unrecognised block gives the list a row, so there is something to right-click.
    WriteQvxreg(Block("manual", ""));
    Run([&](RobotDialog& d) {
        EXPECT_EQ(d.Caption(), "插件管理");
        EXPECT_EQ(d.Text(IDC_MYPLUGIN_REFRESH), "刷新(&F)");
        EXPECT_EQ(d.Text(IDC_MYPLUGIN_UPGRADE_ALL), "全部升级(&U)");
        EXPECT_FALSE(d.IsVisible(framework::IDOK));
        EXPECT_TRUE(d.IsSingleSelection(kList));
        EXPECT_TRUE(d.HasGridLines(kList));
        const Strings headings = {"序号",     "组名", "名称", "插件", "最新版本",
                                  "当前版本", "喜爱", "大小", "状态"};
        const int widths[] = {40, 70, 90, 90, 60, 60, 40, 70, 120};
        ASSERT_EQ(d.ColumnCount(kList), 9);
        for (int c = 0; c < 9; ++c) {
            EXPECT_EQ(d.ColumnHeading(kList, c), headings[static_cast<std::size_t>(c)]);
            EXPECT_EQ(d.ColumnWidth(kList, c), widths[c]);
        }
        EXPECT_EQ(d.ColumnAlign(kList, 0), framework::Align::Right);
        EXPECT_EQ(d.ColumnAlign(kList, 7), framework::Align::Right);
        EXPECT_EQ(d.ColumnAlign(kList, 8), framework::Align::Left);
        // Command 0 picks nothing, so the menu is recorded and dismissed. The later click below
        // the rows must add no second menu, which the size check of 1 after the run proves.
        robot.ChooseMenuCommand(0);
        d.RightClickRow(kList, 0);
        d.RightClickBelowRows(kList);
        d.CloseBox();
    });
    ASSERT_EQ(robot.Menus().size(), 1u) << "a click below the rows shows no menu";
    // Entries with id 0 and empty text are the menu's separators, so the expected list holds three
    // of them.
    std::vector<std::pair<int, std::string>> items;
    for (const framework::MenuItem& item : robot.Menus()[0].items)
        items.emplace_back(item.id, item.text);
    EXPECT_EQ(items, (std::vector<std::pair<int, std::string>>{
                         {ID_MYPLUGIN_GROUP_INTRO, "群组介绍(&Q)"},
                         {ID_MYPLUGIN_PLUGIN_INTRO, "插件介绍(&P)"},
                         {ID_MYPLUGIN_NEW_VERSION_NOTES, "新版简介(&E)"},
                         {0, ""},
                         {ID_MYPLUGIN_UPGRADE_GROUP, "升级群组(&A)"},
                         {ID_MYPLUGIN_UPGRADE_PLUGIN, "升级插件(&Z)"},
                         {0, ""},
                         {ID_MYPLUGIN_ENABLE_PLUGIN, "启用插件(&O)"},
                         {ID_MYPLUGIN_DISABLE_PLUGIN, "停用插件(&S)"},
                         {ID_MYPLUGIN_DELETE_PLUGIN, "删除插件(&D)"},
                         {0, ""},
                         {ID_MYPLUGIN_LIKE_PLUGIN, "喜欢插件(&L)"}}));
}

TEST_F(Manager, EmptyRegistrationSendsNoRequest) {
    // With no registration file written, the list stays empty and no catalogue request or message
    // may appear.
    int rows = -1;
    Run([&](RobotDialog& d) {
        rows = d.RowCount(kList);
        d.CloseBox();
    });
    EXPECT_EQ(rows, 0);
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(robot.MessageTexts(), Strings{});
}

TEST_F(Manager, MissingSetupIsToldInTheManagersWords) {
    // The first run sees config.pro pointing protkdat at a file that does not exist. The second
    // run sees no config.pro at all. The two messages must come in that order.
    testsupport::WriteHostFile(dir / "Work/config.pro", "protkdat " + StartDirectory() + "no.dat");
    Run([&](RobotDialog& d) { d.CloseBox(); });
    std::filesystem::remove(dir / "Work/config.pro");
    Run([&](RobotDialog& d) { d.CloseBox(); });
    EXPECT_EQ(robot.MessageTexts(),
              (Strings{"配置中protkdat文件不存在", "起始位置下config.pro文件不存在"}));
}

TEST_F(Manager, ARefreshReadsConfigProOnceAndEachRegistrationFileOnce) {
    WriteQvxreg(Block("manual", ""));
    std::uint64_t opens = 0;
    int rows = 0;
    Run([&](RobotDialog& d) {
        // Only the opens during the refresh click are counted, so the reads made when the window
        // first loads do not count. The expected 1 + 2 is config.pro plus the two registration
        // files.
        const std::uint64_t before = registration::ReaderOpenCount();
        d.Click(IDC_MYPLUGIN_REFRESH);
        opens = registration::ReaderOpenCount() - before;
        rows = d.RowCount(kList);
        d.CloseBox();
    });
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(opens, 1u + 2u) << "config.pro, qvxreg.dat and protk.dat";
}

TEST_F(Manager, HandRegisteredBlockIsNotRecognised) {
    // A block with REVISION but no #INSTANCE_ID gets no catalogue match: group, name and latest
    // version stay empty, likes show "0" and size "0  B". Each of the six commands gives exactly
    // one message, in the order they were chosen, and no request or URL.
    WriteQvxreg(Block("manual", "REVISION 3.1\r\n"));
    Strings cells;
    Run([&](RobotDialog& d) {
        cells = Row(d, 0);
        Choose(d, 0, ID_MYPLUGIN_GROUP_INTRO);
        Choose(d, 0, ID_MYPLUGIN_PLUGIN_INTRO);
        Choose(d, 0, ID_MYPLUGIN_LIKE_PLUGIN);
        Choose(d, 0, ID_MYPLUGIN_NEW_VERSION_NOTES);
        std::filesystem::remove(dir / "Work/config.pro");  // the upgrade checks no file first
        Choose(d, 0, ID_MYPLUGIN_UPGRADE_PLUGIN);
        Choose(d, 0, ID_MYPLUGIN_UPGRADE_GROUP);
        d.CloseBox();
    });
    EXPECT_EQ(cells, (Strings{"1", "", "", "manual", "", "3.1", "0", "0  B", ""}));
    EXPECT_EQ(robot.MessageTexts(),
              (Strings{"无法识别该插件", "无法识别该插件", "暂无法识别该插件", "暂无信息",
                       "无法识别该插件，请搜索安装", "无法识别该插件，请搜索安装"}));
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_TRUE(robot.OpenedUrls().empty());
}

TEST_F(Manager, SameNameInTwoFilesGivesTwoRowsOfTheFirstFile) {
    // The same name, differing only in case, appears in qvxreg.dat and protk.dat. The second row
    // keeps its own name but shows the first file's revision 1, not its own 2.
    WriteQvxreg(Block("twice", "REVISION 1\r\n"));
    testsupport::WriteHostFile(dir / "Work/protk.dat", Block("TWICE", "REVISION 2\r\n"));
    Strings first, second;
    Run([&](RobotDialog& d) {
        first = Row(d, 0);
        second = Row(d, 1);
        d.CloseBox();
    });
    EXPECT_EQ(first, (Strings{"1", "", "", "twice", "", "1", "0", "0  B", ""}));
    EXPECT_EQ(second, (Strings{"2", "", "", "TWICE", "", "1", "0", "0  B", ""}));
}

TEST_F(Manager, CatalogueVersionAgainstTheInstalledRevision) {
    // All three blocks carry the catalogue id of version 1.0.0, so every row is matched to plug-in
    // 101 and its latest version 1.2.0.
    const std::string id = "#INSTANCE_ID\t" + std::to_string(InstanceId(101, "1.0.0")) + "\r\n";
    WriteQvxreg(Block("same", id + "REVISION 1.2.0\r\n") + Block("newer", id + "REVISION 1.3\r\n") +
                Block("off", id + "REVISION 1.2.0\r\nDELAY_START TRUE\r\n"));
    Strings same, newer, off;
    std::string enabled, afterRefresh;
    Run([&](RobotDialog& d) {
        same = Row(d, 0);
        newer = Row(d, 1);
        off = Row(d, 2);
        // The disabled row is enabled and its status read at once; the refresh that follows
        // rebuilds the rows and clears that status text.
        Choose(d, 2, ID_MYPLUGIN_ENABLE_PLUGIN);
        enabled = d.Cell(kList, 2, kStatus);
        d.Click(IDC_MYPLUGIN_REFRESH);
        afterRefresh = d.Cell(kList, 2, kStatus);
        d.CloseBox();
    });
    // The likes and size cells come from the demo catalogue's HeartOf(101) and from
    // AttachmentSize(12) formatted by FormatSizeText.
    const std::string likes = std::to_string(catalogdemo::HeartOf(101));
    const std::string size =
        support::FormatSizeText(static_cast<std::int32_t>(catalogdemo::AttachmentSize(12)));
    EXPECT_EQ(same,
              (Strings{"1", "常用工具集", "测量助手", "same", "1.2.0", "1.2.0", likes, size, ""}));
    EXPECT_EQ(newer[8], "可升级");
    EXPECT_EQ(off[8], "已停用");
    EXPECT_EQ(enabled, "启动成功");
    EXPECT_EQ(afterRefresh, "");
    EXPECT_EQ(robot.MessageTexts(), Strings{});
    // One request per block and refresh, each with the block's instance and startup.
    const auto requests = RequestsOf("GetInstanceByID");
    // Six requests are three blocks times two loads, one when the window opens and one for the
    // refresh.
    ASSERT_EQ(requests.size(), 6u);
    EXPECT_EQ(requests[0],
              (catalogtest::Fields{{"method", "GetInstanceByID"},
                                   {"instance_bit", "64"},
                                   {"instance_creoversion", "Creo7.0"},
                                   {"instance_type", "dll"},
                                   {"key", std::to_string(InstanceId(101, "1.0.0"))}}));
}

TEST_F(Manager, DisableWritesDelayStart) {
    WriteQvxreg(Block("manual", ""));
    std::string status;
    Run([&](RobotDialog& d) {
        // After disabling, the registration file must hold DELAY_START with a tab before TRUE, and
        // a refresh must read it back as the stopped status.
        Choose(d, 0, ID_MYPLUGIN_DISABLE_PLUGIN);
        status = d.Cell(kList, 0, kStatus);
        d.Click(IDC_MYPLUGIN_REFRESH);
        EXPECT_EQ(d.Cell(kList, 0, kStatus), "已停用");
        d.CloseBox();
    });
    EXPECT_EQ(status, "停止成功");
    EXPECT_NE(RegistrationText().find("DELAY_START\tTRUE"), std::string::npos);
}

TEST_F(Manager, NewVersionNotesAndPagesOfARecognisedPlugin) {
    // A block written as an install leaves it is recognised, so the intros open exhibition pages.
    // One step is queued for each of the two pages.
    WriteQvxreg(InstalledBlock(101, "1.0.0"));
    Run([&](RobotDialog& d) {
        robot.OnDialog(IDD_EXHIBITION, [](RobotDialog& page) { page.CloseBox(); });
        robot.OnDialog(IDD_EXHIBITION, [](RobotDialog& page) { page.CloseBox(); });
        Choose(d, 0, ID_MYPLUGIN_GROUP_INTRO);
        Choose(d, 0, ID_MYPLUGIN_PLUGIN_INTRO);
        Choose(d, 0, ID_MYPLUGIN_NEW_VERSION_NOTES);
        Choose(d, 0, ID_MYPLUGIN_LIKE_PLUGIN);
        d.CloseBox();
    });
    const catalogdemo::Plugin* plugin = catalogdemo::FindPlugin(101);
    // Only the new-version notes and the like give messages. The notes show the last catalogue
    // version's desc in GBK, and the like sends exactly one "love" request.
    EXPECT_EQ(robot.MessageTexts(),
              (Strings{testsupport::GbkFromUtf8(plugin->versions.back().desc), "设置成功"}));
    EXPECT_EQ(RequestsOf("love").size(), 1u);
}

TEST_F(Manager, DeleteRemovesFolderEmptiedGroupFolderAndBlock) {
    // Row 0 is the hand-written block and row 1 is the installed 101, so the delete targets row 1.
    MakePluginFolder("qvtools", "qvmeasure");
    WriteQvxreg(Block("manual", "") + InstalledBlock(101, "1.0.0"));
    // The first delete is answered No and leaves the row as it was; the second is answered Yes.
    robot.AnswerQuestions({MessageAnswer::No, MessageAnswer::Yes});
    std::string refused, deleted;
    int rowsAfterRefresh = -1;
    Run([&](RobotDialog& d) {
        Choose(d, 1, ID_MYPLUGIN_DELETE_PLUGIN);
        refused = d.Cell(kList, 1, kStatus);
        Choose(d, 1, ID_MYPLUGIN_DELETE_PLUGIN);
        deleted = d.Cell(kList, 1, kStatus);
        d.Click(IDC_MYPLUGIN_REFRESH);
        rowsAfterRefresh = d.RowCount(kList);
        d.CloseBox();
    });
    EXPECT_EQ(robot.MessageTexts(),
              (Strings{"确定要删除插件“qvmeasure”吗？", "确定要删除插件“qvmeasure”吗？"}));
    EXPECT_EQ(refused, "可升级");  // unchanged
    EXPECT_EQ(deleted, "删除成功");
    // After the refresh only the hand-written row is left. The emptied group folder is gone, while
    // Plugin itself stays.
    EXPECT_EQ(rowsAfterRefresh, 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "Plugin/qvtools"));
    EXPECT_TRUE(std::filesystem::exists(dir / "Plugin"));
    EXPECT_EQ(RegistrationText().find("qvmeasure"), std::string::npos);
    EXPECT_NE(RegistrationText().find("NAME manual"), std::string::npos);
}

// A registration file that cannot be written: nothing is deleted, and the
// user is told which file stopped it.
TEST_F(Manager, DeleteWithAReadOnlyRegistrationFileDeletesNothingAndSaysWhy) {
    MakePluginFolder("qvtools", "qvmeasure");
    WriteQvxreg(InstalledBlock(101, "1.0.0"));
    // The text is kept before the file is made read-only, so the test can show that the failed
    // delete left the registration byte for byte unchanged.
    const std::string registration = RegistrationText();
    std::filesystem::permissions(dir / "Work/qvxreg.dat", std::filesystem::perms::owner_read);
    robot.AnswerQuestions({MessageAnswer::Yes});
    std::string status;
    Run([&](RobotDialog& d) {
        Choose(d, 0, ID_MYPLUGIN_DELETE_PLUGIN);
        status = d.Cell(kList, 0, kStatus);
        d.CloseBox();
    });
    EXPECT_EQ(robot.MessageTexts(),
              (Strings{"确定要删除插件“qvmeasure”吗？",
                       "注册文件“" + StartDirectory() +
                           "qvxreg.dat”无法写入，插件未删除。\r\n原因：文件为只读。"}));
    // The status keeps the upgradable text, and both the plug-in folder and its dll survive.
    EXPECT_EQ(status, "可升级");
    EXPECT_EQ(testsupport::ReadHostFile(PluginFolder("qvtools", "qvmeasure") / "x64/p.dll"), "dll");
    EXPECT_EQ(installtest::Names(dir / "Plugin/qvtools"), std::set<std::string>{"qvmeasure"});
    EXPECT_EQ(RegistrationText(), registration);
}

TEST_F(Manager, UpgradeOfOnePluginToTheCatalogueVersion) {
    WriteQvxreg(InstalledBlock(101, "1.0.0"));
    // The single Yes answers the overwrite question for the existing plug-in folder.
    robot.AnswerQuestions({MessageAnswer::Yes});
    LetInstallsRun(1);
    std::string before, after;
    Run([&](RobotDialog& d) {
        before = d.Cell(kList, 0, kStatus);
        Choose(d, 0, ID_MYPLUGIN_UPGRADE_PLUGIN);
        after = d.Cell(kList, 0, kStatus);
        d.CloseBox();
    });
    EXPECT_EQ(before, "可升级");
    EXPECT_EQ(after, "安装完毕");
    EXPECT_EQ(robot.MessageTexts(), Strings{"插件“qvmeasure”已经存在。\r\n是否覆盖？"});
    const std::string registration = RegistrationText();
    // The upgrade must replace both the revision and the instance id with version 1.2.0's, leaving
    // no 1.0.0 revision behind.
    EXPECT_NE(registration.find("REVISION 1.2.0"), std::string::npos);
    EXPECT_NE(registration.find("#INSTANCE_ID\t" + std::to_string(InstanceId(101, "1.2.0"))),
              std::string::npos);
    EXPECT_EQ(registration.find("REVISION 1.0.0"), std::string::npos);
    // The single request is the one from opening the window, so the upgrade of one plug-in added
    // none.
    EXPECT_EQ(RequestsOf("GetInstanceByID").size(), 1u) << "no refresh after a single upgrade";
}

// The manager's check and the worker see the same start directory, whether or
// not env.json ends it with a backslash.
TEST_F(Manager, UpgradeWithFoldersWithoutTheirFinalBackslashInEnvJson) {
    WriteQvxreg(InstalledBlock(101, "1.0.0"));
    LoadEnvironmentWithoutFinalBackslashes();
    robot.AnswerQuestions({MessageAnswer::Yes});
    LetInstallsRun(1);
    std::string after;
    Run([&](RobotDialog& d) {
        Choose(d, 0, ID_MYPLUGIN_UPGRADE_PLUGIN);
        after = d.Cell(kList, 0, kStatus);
        d.CloseBox();
    });
    EXPECT_EQ(after, "安装完毕");
    EXPECT_EQ(robot.MessageTexts(), Strings{"插件“qvmeasure”已经存在。\r\n是否覆盖？"});
    EXPECT_NE(RegistrationText().find("REVISION 1.2.0"), std::string::npos);
}

TEST_F(Manager, UpgradeGroupIsFollowedByARefresh) {
    // Plug-in 301's group holds autodim, which is installed, and bomexport, which is not. Only
    // autodim asks about overwriting, yet two install dialogs run.
    WriteQvxreg(InstalledBlock(301, "0.9.0"));
    robot.AnswerQuestions({MessageAnswer::Yes});
    LetInstallsRun(2);
    Strings rows;
    Run([&](RobotDialog& d) {
        Choose(d, 0, ID_MYPLUGIN_UPGRADE_GROUP);
        for (int row = 0; row < d.RowCount(kList); ++row)
            rows.push_back(d.Cell(kList, row, 3) + ":" + d.Cell(kList, row, kStatus));
        d.CloseBox();
    });
    EXPECT_EQ(robot.MessageTexts(), Strings{"插件“autodim”已经存在。\r\n是否覆盖？"});
    EXPECT_EQ(InstallDialogsShown(), 2);
    EXPECT_EQ(rows, (Strings{"autodim:", "bomexport:"}));
    // One request comes from the opening load of one block and two come from the refresh over the
    // two blocks now registered: 1 + 2 = 3.
    EXPECT_EQ(RequestsOf("GetInstanceByID").size(), 3u);
}

TEST_F(Manager, UpgradeAllUpgradesEveryUpgradableRow) {
    WriteQvxreg(Block("manual", "") + InstalledBlock(101, "1.0.0") + InstalledBlock(301, "0.9.0") +
                InstalledBlock(102, "2.3.1"));
    // Only one answer is queued. Upgrade all asks once for its whole list, and the expected
    // messages hold no per-plug-in overwrite question.
    robot.AnswerQuestions({MessageAnswer::Yes});
    LetInstallsRun(2);
    Strings before, after;
    Run([&](RobotDialog& d) {
        for (int row = 0; row < 4; ++row) before.push_back(d.Cell(kList, row, kStatus));
        d.Click(IDC_MYPLUGIN_UPGRADE_ALL);
        for (int row = 0; row < 4; ++row) after.push_back(d.Cell(kList, row, kStatus));
        d.CloseBox();
    });
    // The hand-written block and plug-in 102 at 2.3.1 are not upgradable, so only the two middle
    // rows are upgraded. Afterwards every status is empty.
    EXPECT_EQ(before, (Strings{"", "可升级", "可升级", ""}));
    EXPECT_EQ(after, (Strings{"", "", "", ""}));
    EXPECT_EQ(robot.MessageTexts(), (Strings{"确定要升级以下2个插件吗？\r\n测量助手、自动标注",
                                             "升级完毕：成功2个，未升级0个。"}));
    EXPECT_EQ(InstallDialogsShown(), 2);
    const std::string registration = RegistrationText();
    EXPECT_NE(registration.find("REVISION 1.2.0"), std::string::npos);
    EXPECT_NE(registration.find("REVISION 1.1.0"), std::string::npos);
}

// Upgrade all goes by the rows' state, not by what their status column
// shows: an older plug-in just enabled (启动成功) is upgraded, one just
// deleted (删除成功) is not brought back.
TEST_F(Manager, UpgradeAllTakesAnEnabledOlderPluginAndLeavesADeletedOne) {
    WriteQvxreg(InstalledBlock(101, "1.0.0") + InstalledBlock(301, "0.9.0"));
    // The first Yes confirms the delete of row 1 and the second confirms upgrade all. The enable
    // asks nothing, so the upgrade-all confirmation is the second message.
    robot.AnswerQuestions({MessageAnswer::Yes, MessageAnswer::Yes});
    LetInstallsRun(1);
    Strings shown;
    Run([&](RobotDialog& d) {
        Choose(d, 0, ID_MYPLUGIN_ENABLE_PLUGIN);
        Choose(d, 1, ID_MYPLUGIN_DELETE_PLUGIN);
        for (int row = 0; row < 2; ++row) shown.push_back(d.Cell(kList, row, kStatus));
        d.Click(IDC_MYPLUGIN_UPGRADE_ALL);
        d.CloseBox();
    });
    EXPECT_EQ(shown, (Strings{"启动成功", "删除成功"}));
    // The one install dialog is for the enabled 101, and the confirmation lists only its name.
    EXPECT_EQ(InstallDialogsShown(), 1);
    ASSERT_GE(robot.MessageTexts().size(), 2u);
    EXPECT_EQ(robot.MessageTexts()[1], "确定要升级以下1个插件吗？\r\n测量助手");
    EXPECT_NE(RegistrationText().find("REVISION 1.2.0"), std::string::npos);
}

TEST_F(Manager, UpgradeAllWithNothingToUpgradeSaysSo) {
    // A block that the catalogue cannot recognise is never upgradable, so upgrade all has an empty
    // list and only says so.
    WriteQvxreg(Block("manual", "REVISION 1\r\n"));
    Run([&](RobotDialog& d) {
        d.Click(IDC_MYPLUGIN_UPGRADE_ALL);
        d.CloseBox();
    });
    EXPECT_EQ(robot.MessageTexts(), Strings{"没有可升级的插件。"});
}

TEST_F(Manager, CommandsWithoutASelectedRowDoNothing) {
    WriteQvxreg(InstalledBlock(101, "1.0.0"));
    Run([&](RobotDialog& d) {
        // The commands are dispatched directly, with no row ever selected. None may show a message
        // or send a request, which leaves only the opening load's single request.
        for (int command :
             {ID_MYPLUGIN_GROUP_INTRO, ID_MYPLUGIN_PLUGIN_INTRO, ID_MYPLUGIN_NEW_VERSION_NOTES,
              ID_MYPLUGIN_UPGRADE_GROUP, ID_MYPLUGIN_UPGRADE_PLUGIN, ID_MYPLUGIN_ENABLE_PLUGIN,
              ID_MYPLUGIN_DISABLE_PLUGIN, ID_MYPLUGIN_DELETE_PLUGIN, ID_MYPLUGIN_LIKE_PLUGIN})
            d.dialog().DispatchCommand(command);
        d.CloseBox();
    });
    EXPECT_EQ(robot.MessageTexts(), Strings{});
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(Manager, UnreachableCatalogueIsToldOnce) {
    const std::string id = "#INSTANCE_ID\t" + std::to_string(InstanceId(101, "1.0.0")) + "\r\n";
    // The four blocks share one instance id, so every row asks the catalogue.
    WriteQvxreg(Block("a", id) + Block("b", id) + Block("c", id) + Block("d", id));
    // The host points at a loopback port that testsupport reports as free, so no catalogue
    // answers. The four failures must still produce one message, which begins with "error ".
    catalog::SetCatalogHostForTesting("127.0.0.1:" +
                                      std::to_string(testsupport::FreeLoopbackPort()));
    int rows = 0;
    Run([&](RobotDialog& d) {
        rows = d.RowCount(kList);
        d.CloseBox();
    });
    EXPECT_EQ(rows, 4);
    ASSERT_EQ(robot.MessageTexts().size(), 1u);
    EXPECT_EQ(robot.MessageTexts()[0].rfind("error ", 0), 0u);
}

TEST_F(Manager, RefreshKeepsTheWindowAndTheNoticePainted) {
    WriteQvxreg(InstalledBlock(101, "1.0.0"));
    // Each GetInstanceByID answer is delayed by 300 ms, so the robot can take snapshots while the
    // load is busy.
    catalogtest::Misbehaviour slow;
    slow.target = "GetInstanceByID";
    slow.delayMs = 300;
    server.Misbehave(slow);
    Run([&](RobotDialog& d) { d.CloseBox(); });
    bool noticeSeen = false;
    // Each matching snapshot overwrites the flag, so the last IDD_LOADING snapshot taken while
    // busy decides the result.
    for (const auto& shots : robot.BusySnapshots())
        for (const framework::DialogSnapshot& shot : shots)
            if (shot.templateId == IDD_LOADING) noticeSeen = shot.visible && shot.painted;
    EXPECT_TRUE(noticeSeen);
}

TEST_F(Manager, SearchWindowsManageButtonOpensTheManager) {
    robot.OnDialog(IDD_SEARCH, [&](RobotDialog& d) {
        // The manager's step is queued inside the search step, before the click, because the click
        // opens the manager modally.
        robot.OnDialog(IDD_MYPLUGIN, [](RobotDialog& m) { m.CloseBox(); });
        d.Click(IDC_MANAGE_BUTTON);
        d.CloseBox();
    });
    search window;
    window.DoModal();
    EXPECT_EQ(robot.ShownDialogs(), (std::vector<int>{IDD_SEARCH, IDD_MYPLUGIN}));
    EXPECT_EQ(robot.Problems(), Strings{});
}

}  // namespace
