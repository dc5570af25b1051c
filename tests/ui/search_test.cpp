/*
 * Drives the search window through the robot, one behaviour per test. Each test queues catalogue
 * answers or failures with Answer and FailNext, and registers dialog steps with OnDialog and menu
 * choices with ChooseMenuCommand before the click or right-click that opens them. It then runs the
 * window modally through RunSearchWindow. Afterwards it checks what the demo catalogue received,
 * and which messages, menus, dialogs and URLs appeared. Opening the window sends a first search
 * with no key, so every request count includes it. kTwoRecords supplies rows covering each
 * column's formatting cases, and Row reads one row across all columns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/mac_address.h"
#include "ui/about.h"
#include "ui/search.h"
#include "ui/templates/resource_ids.h"
#include "window_test.h"

namespace {

using namespace ui;
using framework::RobotDialog;

// Two records with every column's cases: group install 是/否, sizes on both
// sides of 1.2 KB, a download in progress, a registered plug-in.
const std::string kTwoRecords = testsupport::U8(
    u8R"([{"qun_id":"1","qun_name":"qvtools","qun_desc":"常用工具集","qun_isall":"1",)"
    u8R"("plugin_id":"101","plugin_name":"qvmeasure","plugin_desc":"测量助手",)"
    u8R"("plugin_label":"测量 距离","plugin_auth":"免费","instance_type":"dll",)"
    u8R"("version_no":"1.2.0","plugin_heart":"42","attachment_size":"1229",)"
    u8R"("progress":"0.456","status":"正在下载"},)"
    u8R"({"qun_id":"2","qun_desc":"模具","qun_isall":"0","plugin_id":"0",)"
    u8R"("plugin_name":"moldbase","plugin_desc":"模架","attachment_size":"1228",)"
    u8R"("progress":"0.456","status":"正在下载"}])");

// Reads every cell of one result row, asking the list for its column count, so the vector is as
// long as the columns actually shown.
std::vector<std::string> Row(RobotDialog& d, int row) {
    std::vector<std::string> cells;
    for (int column = 0; column < d.ColumnCount(IDC_RESULT_LIST); ++column)
        cells.push_back(d.Cell(IDC_RESULT_LIST, row, column));
    return cells;
}

using SearchWindow = WindowTest;

TEST_F(SearchWindow, OpensWithASearchForEverythingAndShowsTheElevenColumns) {
    RunSearchWindow([&](RobotDialog& d) {
        EXPECT_EQ(d.Caption(), "插件搜索");
        const std::vector<std::string> headings = {"序号", "组名", "名称", "标签", "类型", "授权",
                                                   "整装", "版本", "喜爱", "大小", "状态"};
        ASSERT_EQ(d.ColumnCount(IDC_RESULT_LIST), 11);
        for (int c = 0; c < 11; ++c) EXPECT_EQ(d.ColumnHeading(IDC_RESULT_LIST, c), headings[c]);
        // Column 6 holds the 是/否 group-install flag and is the right-aligned one; column 10 is the
        // status column.
        EXPECT_EQ(d.ColumnAlign(IDC_RESULT_LIST, 6), framework::Align::Right);
        EXPECT_EQ(d.ColumnWidth(IDC_RESULT_LIST, 10), 120);
        EXPECT_TRUE(d.HasGridLines(IDC_RESULT_LIST));
        EXPECT_TRUE(d.IsSingleSelection(IDC_RESULT_LIST));
        EXPECT_GT(d.RowCount(IDC_RESULT_LIST), 0);
        // Each record the opening search stored in SearchResults becomes exactly one row.
        EXPECT_EQ(static_cast<size_t>(d.RowCount(IDC_RESULT_LIST)), SearchResults.size());
        // The first column numbers the rows from 1, not from 0.
        EXPECT_EQ(d.Cell(IDC_RESULT_LIST, 0, 0), "1");
        d.CloseBox();
    });
    const auto searches = RequestsOf("search");
    ASSERT_EQ(searches.size(), 1u);
    // The opening search sends no key field at all, rather than an empty one.
    EXPECT_FALSE(catalogtest::FieldValue(searches[0], "key"));
    // Bit and version come from the current environment the fixture set up (64, Creo7.0).
    EXPECT_EQ(catalogtest::FieldValue(searches[0], "instance_bit"), "64");
    EXPECT_EQ(catalogtest::FieldValue(searches[0], "instance_creoversion"), "Creo7.0");
    EXPECT_TRUE(robot.MessageTexts().empty());
}

TEST_F(SearchWindow, KeywordSearchFillsEveryColumnAndTellsRegisteredPlugins) {
    // The record's plugin_name is lower-case qvmeasure, yet registering QVMEASURE still marks it
    // installed in row 0.
    Register({"QVMEASURE"});
    RunSearchWindow([&](RobotDialog& d) {
        d.Type(IDC_SEARCH_KEYWORD, "测量 ");
        // Queued before Enter, so the search that Enter starts receives kTwoRecords.
        Answer("search", kTwoRecords);
        d.PressEnter();  // the default button searches
        ASSERT_EQ(d.RowCount(IDC_RESULT_LIST), 2);
        // Row 0 shows qun_desc and plugin_desc, not the names. Its status 正在下载 gives way to 已安装
        // because the plug-in is registered. Its size 1229 bytes is at least 1.2 KB and shows as
        // 1229/1024 = 1.20 KB.
        EXPECT_EQ(Row(d, 0),
                  (std::vector<std::string>{"1", "常用工具集", "测量助手", "测量 距离", "dll",
                                            "免费", "是", "1.2.0", "42", "1.20 KB", "已安装"}));
        // Row 1 shows missing fields as empty, except the missing plugin_heart, which shows 0.
        // qun_isall 0 gives 否. Size 1228 stays in bytes with two spaces before B. Progress 0.456
        // shows as 45%, truncated rather than rounded.
        EXPECT_EQ(Row(d, 1), (std::vector<std::string>{"2", "模具", "模架", "", "", "", "否", "",
                                                       "0", "1228  B", "正在下载：45%"}));

        // Without config.pro the registration state cannot be told.
        std::filesystem::remove(dir / "Work/config.pro");
        Answer("search", kTwoRecords);
        d.Click(IDC_SEARCH_BUTTON);
        // With the registration state unknown, row 0 falls back to its download status and
        // progress.
        EXPECT_EQ(d.Cell(IDC_RESULT_LIST, 0, 10), "正在下载：45%");
        d.CloseBox();
    });
    const auto searches = RequestsOf("search");
    // Three searches: the opening one, the one Enter started and the one the button started.
    ASSERT_EQ(searches.size(), 3u);
    // The trailing space typed into the keyword box is kept in the request.
    EXPECT_EQ(catalogtest::FieldValue(searches[1], "key"),
              testsupport::U8(u8"测量 "));  // sent as typed
    EXPECT_TRUE(robot.MessageTexts().empty());
}

// 誠 is D5 5C in GBK: a start directory ending in it, written in env.json
// without its final backslash, still gets one.
TEST_F(SearchWindow, TellsRegisteredPluginsInAStartDirectoryEndingInABackslashTrailByte) {
    Register({"QVMEASURE"});
    const std::filesystem::path start = dir / testsupport::U8(u8"誠");
    std::filesystem::rename(dir / "Work", start);
    // Unlike StartDirectory, nothing is appended here, so the saved spath ends in the character
    // itself.
    env::CurrentEnv.spath = platform::files::ToWindowsPath(start.string());
    // Saves spath to env.json and loads it back the way start-up does; that load must add the
    // missing backslash.
    ReloadCurrentEnvironmentFromFile();
    RunSearchWindow([&](RobotDialog& d) {
        Answer("search", kTwoRecords);
        d.Click(IDC_SEARCH_BUTTON);
        ASSERT_EQ(d.RowCount(IDC_RESULT_LIST), 2);
        // protk.dat is still found in the renamed directory, so row 0 reads 已安装.
        EXPECT_EQ(d.Cell(IDC_RESULT_LIST, 0, 10), "已安装");
        d.CloseBox();
    });
    EXPECT_TRUE(robot.MessageTexts().empty());
}

TEST_F(SearchWindow, EmptyAnswerKeepsTheRowsButTheirCommandsDoNothing) {
    RunSearchWindow([&](RobotDialog& d) {
        const int rows = d.RowCount(IDC_RESULT_LIST);
        const std::string firstName = d.Cell(IDC_RESULT_LIST, 0, 2);
        // No answer is queued, and no catalogue record matches this keyword, so the search comes
        // back empty.
        d.Type(IDC_SEARCH_KEYWORD, "没有这样的插件");
        d.Click(IDC_SEARCH_BUTTON);
        // The empty answer clears the stored records but leaves the list's earlier rows on screen.
        EXPECT_TRUE(SearchResults.empty());
        EXPECT_EQ(d.RowCount(IDC_RESULT_LIST), rows);
        EXPECT_EQ(d.Cell(IDC_RESULT_LIST, 0, 2), firstName);
        // The rows left from the earlier search name no record any more.
        for (int command : {ID_LIKE_PLUGIN, ID_GROUP_INTRO, ID_PLUGIN_INTRO}) {
            // Each command is chosen on a stale row; none may send a request, open a dialog or
            // show a message of its own.
            robot.ChooseMenuCommand(command);
            d.RightClickRow(IDC_RESULT_LIST, 0);
        }
        d.CloseBox();
    });
    // Only the no-results message appears; the three stale-row commands add none.
    EXPECT_EQ(robot.MessageTexts(), std::vector<std::string>{"没有检索到插件，请换个关键词试试。"});
    // The loading notice was gone before the message box came.
    EXPECT_EQ(robot.Messages()[0].visibleDialogs, std::vector<int>{IDD_SEARCH});
    // One menu per right-click, all three shown even though their commands do nothing.
    EXPECT_EQ(robot.Menus().size(), 3u);
    EXPECT_TRUE(RequestsOf("love").empty());
    // Two searches: the opening one and the one the button started.
    EXPECT_EQ(RequestsOf("search").size(), 2u);
    EXPECT_EQ(robot.ShownDialogs(), std::vector<int>{IDD_SEARCH});
}

TEST_F(SearchWindow, FailedRequestShowsTheErrorAndThenTheEarlierRows) {
    robot.UseRealMessageBoxes(true);  // shown for real while the request runs
    RunSearchWindow([&](RobotDialog& d) {
        std::vector<std::vector<std::string>> before;
        for (int row = 0; row < d.RowCount(IDC_RESULT_LIST); ++row) before.push_back(Row(d, row));
        // The next search request gets HTTP status 500 instead of an answer.
        FailNext("search", 500);
        d.Click(IDC_SEARCH_BUTTON);
        std::vector<std::vector<std::string>> after;
        for (int row = 0; row < d.RowCount(IDC_RESULT_LIST); ++row) after.push_back(Row(d, row));
        // The failed search leaves every cell of every row as it was.
        EXPECT_EQ(after, before);
        d.CloseBox();
    });
    // The status code appears twice in the text: after error and in the catalogue's own wording.
    EXPECT_EQ(robot.MessageTexts(), std::vector<std::string>{"error 500 : 错误码：500"});
    EXPECT_EQ(robot.Messages()[0].icon, "warning");
    EXPECT_EQ(robot.Messages()[0].buttons, std::vector<std::string>{"确定"});
}

// The search window owns the notice, also during the first search, before the
// window is shown: a window manager keeps it above the window.
TEST_F(SearchWindow, TheLoadingNoticeIsPaintedWhileTheRequestRuns) {
    // Requests that outlast the window's first look at the screen, also on a
    // busy machine: a request over before it is never seen running.
    catalogtest::Misbehaviour slow;
    // Only search requests are delayed, by 300 ms each, so the opening search and the clicked one
    // are both slow enough to be seen running.
    slow.target = "search";
    slow.delayMs = 300;
    server.Misbehave(slow);
    RunSearchWindow([&](RobotDialog& d) {
        d.Click(IDC_SEARCH_BUTTON);
        d.CloseBox();
    });
    int noticesSeen = 0;
    for (const auto& shots : robot.BusySnapshots()) {
        for (const framework::DialogSnapshot& shot : shots) {
            if (shot.templateId != IDD_LOADING) continue;
            // A snapshot counts only when the notice was both visible and painted; the bool adds 0
            // or 1.
            noticesSeen += shot.visible && shot.painted;
            EXPECT_EQ(shot.texts, std::vector<std::string>{"加载中..."});
            EXPECT_EQ(shot.ownerTemplateId, IDD_SEARCH);
        }
    }
    // Two notices were seen: one for the opening search before the window showed, one for the
    // clicked search.
    EXPECT_EQ(noticesSeen, 2);
    EXPECT_TRUE(framework::Robot::Snapshot().empty());  // no notice left behind
}

TEST_F(SearchWindow, RightClickOnARowShowsTheMenuAndBelowTheRowsNothing) {
    Answer("search", kTwoRecords);
    RunSearchWindow([&](RobotDialog& d) {
        // Command 0 chooses nothing, so the menu closes without any action.
        robot.ChooseMenuCommand(0);
        d.RightClickRow(IDC_RESULT_LIST, 1);
        // A right-click below the last row shows no menu at all, which leaves a single recorded
        // menu.
        d.RightClickBelowRows(IDC_RESULT_LIST);
        d.CloseBox();
    });
    ASSERT_EQ(robot.Menus().size(), 1u);
    const framework::MenuRecord& menu = robot.Menus()[0];
    EXPECT_EQ(menu.ownerTemplateId, IDD_SEARCH);
    std::vector<std::pair<int, std::string>> items;
    for (const framework::MenuItem& item : menu.items) items.emplace_back(item.id, item.text);
    // Separators appear as items with id 0 and empty text.
    EXPECT_EQ(items, (std::vector<std::pair<int, std::string>>{{ID_GROUP_INTRO, "群组介绍(Q)"},
                                                               {ID_PLUGIN_INTRO, "插件介绍(P)"},
                                                               {0, ""},
                                                               {ID_INSTALL_GROUP, "安装群组(A)"},
                                                               {ID_INSTALL_PLUGIN, "安装插件(Z)"},
                                                               {0, ""},
                                                               {ID_LIKE_PLUGIN, "喜欢插件(L)"}}));
}

TEST_F(SearchWindow, LikeNeedsAPluginIdAndSendsItWithTheMacAddresses) {
    Answer("search", kTwoRecords);
    RunSearchWindow([&](RobotDialog& d) {
        robot.ChooseMenuCommand(ID_LIKE_PLUGIN);
        d.RightClickRow(IDC_RESULT_LIST, 0);
        // Row 1 has plugin_id 0, so this like is refused with a message and sends no request.
        robot.ChooseMenuCommand(ID_LIKE_PLUGIN);
        d.RightClickRow(IDC_RESULT_LIST, 1);
        d.CloseBox();
    });
    EXPECT_EQ(robot.MessageTexts(), (std::vector<std::string>{"设置成功", "暂无法识别该插件"}));
    const auto loves = RequestsOf("love");
    ASSERT_EQ(loves.size(), 1u);
    // The love request carries exactly these three fields and no others.
    EXPECT_EQ(loves[0], (catalogtest::Fields{{"method", "love"},
                                             {"plugin_id", "101"},
                                             {"pl_mac", support::GetMacAddressText()}}));
}

TEST_F(SearchWindow, GroupPageIsFollowedByANewSearchAndThePluginPageIsNot) {
    RunSearchWindow([&](RobotDialog& d) {
        // Taken from the opening search, before any keyword is typed.
        const int qunId = SearchResults.at(0).qun_id;
        const int pluginId = SearchResults.at(0).plugin_id;
        // Typed but not searched yet; the search that follows the group page uses it.
        d.Type(IDC_SEARCH_KEYWORD, "qv");
        const std::string pages = "http://" + server.host() + "/api/exhibition.php?";
        robot.OnDialog(IDD_EXHIBITION, [&](RobotDialog& page) {
            EXPECT_EQ(page.Caption(), "信息展示");
            EXPECT_EQ(page.WebUrl(IDC_EXPLORER), pages + "qun_id=" + std::to_string(qunId));
            page.CloseBox();
        });
        robot.ChooseMenuCommand(ID_GROUP_INTRO);
        d.RightClickRow(IDC_RESULT_LIST, 0);
        // The group page is followed by a second search; the plugin page below adds none, so the
        // count stays at 2.
        EXPECT_EQ(RequestsOf("search").size(), 2u);

        robot.OnDialog(IDD_EXHIBITION, [&](RobotDialog& page) {
            EXPECT_EQ(page.WebUrl(IDC_EXPLORER), pages + "plugin_id=" + std::to_string(pluginId));
            page.PressEscape();
        });
        robot.ChooseMenuCommand(ID_PLUGIN_INTRO);
        d.RightClickRow(IDC_RESULT_LIST, 0);
        d.CloseBox();
    });
    const auto searches = RequestsOf("search");
    ASSERT_EQ(searches.size(), 2u);
    EXPECT_EQ(catalogtest::FieldValue(searches[1], "key"), "qv");
    EXPECT_EQ(robot.ShownDialogs(), (std::vector<int>{IDD_SEARCH, IDD_EXHIBITION, IDD_EXHIBITION}));
}

TEST_F(SearchWindow, AboutBoxShowsItsLastHistoryLineAndOpensTheSiteInTheBrowser) {
    RunSearchWindow([&](RobotDialog& d) {
        robot.OnDialog(IDD_ABOUT, [&](RobotDialog& box) {
            EXPECT_EQ(box.Caption(), "关于插件");
            const std::string history = box.Text(IDC_ABOUT_HISTORY);
            EXPECT_EQ(history, about::HistoryText());
            // The history text ends with its last line followed by CRLF.
            EXPECT_TRUE(history.ends_with("增加Creo10.0及以上版本支持\r\n"));
            EXPECT_EQ(about::HistoryLines().size(), 26u);
            // The history box is scrolled so its last line is in view.
            EXPECT_TRUE(box.IsEditEndVisible(IDC_ABOUT_HISTORY));
            EXPECT_EQ(box.Tooltip(IDC_ABOUT_LINK), "点此打开网站");
            // Opens the site once; Enter on the focused link opens it a second time without
            // closing the box, and Enter on OK then closes it.
            box.Click(IDC_ABOUT_LINK);
            // From the keyboard: Enter on the link opens it and keeps the box.
            box.dialog().SetFocusTo(IDC_ABOUT_LINK);
            box.PressEnter();
            box.dialog().SetFocusTo(framework::IDOK);
            box.PressEnter();
        });
        d.Click(IDC_ABOUT_BUTTON);
        d.CloseBox();
    });
    const std::string site = "http://" + server.host() + "/";
    // Two identical URLs: one from the click and one from Enter on the link.
    EXPECT_EQ(robot.OpenedUrls(), (std::vector<std::string>{site, site}));
    EXPECT_EQ(robot.ShownDialogs(), (std::vector<int>{IDD_SEARCH, IDD_ABOUT}));
}

// config\qvx.ini's [CATALOG] is read anew each time: the About box's link and
// the information pages follow it, and settings that name no catalogue are
// said in place of the link and told in place of a page.
TEST_F(SearchWindow, AboutBoxAndPagesFollowTheCatalogSettings) {
    const std::string site = "https://127.0.0.1:1/";  // nothing listens there
    RunSearchWindow([&](RobotDialog& d) {
        const int pluginId = SearchResults.at(0).plugin_id;
        // Written while the window is already open, so the About box and the page below read the
        // file at the time of use.
        testsupport::WriteHostFile(dir / "module/config/qvx.ini",
                                   "[CATALOG]\r\nHOST=https://127.0.0.1\r\nPORT=1\r\n");
        robot.OnDialog(IDD_ABOUT, [&](RobotDialog& box) {
            EXPECT_EQ(box.Text(IDC_ABOUT_LINK), site);
            box.Click(IDC_ABOUT_LINK);
            box.PressEscape();
        });
        d.Click(IDC_ABOUT_BUTTON);
        robot.OnDialog(IDD_EXHIBITION, [&](RobotDialog& page) {
            EXPECT_EQ(page.WebUrl(IDC_EXPLORER),
                      site + "api/exhibition.php?plugin_id=" + std::to_string(pluginId));
            page.PressEscape();
        });
        robot.ChooseMenuCommand(ID_PLUGIN_INTRO);
        d.RightClickRow(IDC_RESULT_LIST, 0);

        // PORT without HOST makes the settings name no catalogue.
        testsupport::WriteHostFile(dir / "module/config/qvx.ini", "[CATALOG]\r\nPORT=1\r\n");
        robot.OnDialog(IDD_ABOUT, [&](RobotDialog& box) {
            // The link shows the settings error instead of an address, and clicking it opens
            // nothing, so only the first URL is recorded.
            EXPECT_EQ(box.Text(IDC_ABOUT_LINK), "[CATALOG] 设置有误");
            box.Click(IDC_ABOUT_LINK);
            box.PressEscape();
        });
        d.Click(IDC_ABOUT_BUTTON);
        // The plugin page is refused with the message below instead of opening, so only one
        // exhibition dialog is shown.
        robot.ChooseMenuCommand(ID_PLUGIN_INTRO);
        d.RightClickRow(IDC_RESULT_LIST, 0);
        d.CloseBox();
    });
    EXPECT_EQ(robot.OpenedUrls(), std::vector<std::string>{site});
    EXPECT_EQ(
        robot.MessageTexts(),
        std::vector<std::string>{"config\\qvx.ini 中 [CATALOG] 设置了 PORT（“1”），却没有设置 "
                                 "HOST。\r\n请同时填写 HOST，或者删除 PORT。"});
    EXPECT_EQ(robot.ShownDialogs(),
              (std::vector<int>{IDD_SEARCH, IDD_ABOUT, IDD_EXHIBITION, IDD_ABOUT}));
}

}  // namespace
