// qvxctl history reads the seat log its changes wrote, and --log keeps a
// command's output in a file of the administrator's.
#include "cli/seat.h"

namespace clitest {
namespace {

// Seat whose changes append to a log in module/config that history reads back.
class QvxctlHistory : public Seat {
  protected:
    fs::path Log() const { return dir / "module/config/qvx.log"; }
};

// An upgrade, a disable and an install of an unknown name are run. Only two entries result,
// because the failed install never reached a change. Entries come in the order written, each with
// the seat's environment name and the from and to versions.
TEST_F(QvxctlHistory, ChangesAppearWithVersionsAndOutcome) {
    WriteQvxreg(InstalledBlock(101, "1.0.0"));
    ASSERT_EQ(Run({"upgrade", "qvmeasure"}).exitCode, 0);
    ASSERT_EQ(Run({"disable", "qvmeasure"}).exitCode, 0);
    ASSERT_EQ(Run({"install", "nosuchplugin"}).exitCode, 1);

    const Json::Value history = RunJson({"history"});
    ASSERT_EQ(history["entries"].size(), 2u) << history.toStyledString();
    const Json::Value& upgrade = history["entries"][0];
    EXPECT_EQ(upgrade["program"].asString(), "qvxctl");
    EXPECT_EQ(upgrade["environment"].asString(), U8(u8"测试"));
    EXPECT_EQ(upgrade["plugin"].asString(), "qvmeasure");
    EXPECT_EQ(upgrade["action"].asString(), "upgrade");
    EXPECT_EQ(upgrade["from"].asString(), "1.0.0");
    EXPECT_EQ(upgrade["to"].asString(), "1.2.0");
    EXPECT_EQ(upgrade["outcome"].asString(), "ok");
    EXPECT_EQ(history["entries"][1]["action"].asString(), "disable");
    EXPECT_EQ(history["broken_lines"].asUInt(), 0u);

    // Text output is a header row and then one tab-separated row per entry. The empty cause after
    // ok leaves a trailing tab.
    const testsupport::ProgramResult text = Run({"history"});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_TRUE(text.out.starts_with(
        Console(u8"时间\t程序\t环境\t插件\t操作\t原版本\t新版本\t结果\t原因\n")))
        << text.out;
    EXPECT_NE(text.out.find(Console(u8"\tqvxctl\t测试\tqvmeasure\tupgrade\t1.0.0\t1.2.0\tok\t\n")),
              std::string::npos)
        << text.out;
}

// The log is written directly: two entries in one environment and one in another, on different
// days, the last a failure with a cause.
TEST_F(QvxctlHistory, FiltersByEnvironmentAndDay) {
    WriteHostFile(Log(), U8(u8"\xEF\xBB\xBF"
                            "2026-01-02T10:00:00\tqvx\t测试\ta\tinstall\t\t1.0\tok\t\t\r\n"
                            "2026-03-04T10:00:00\tqvxctl\t其他\tb\tremove\t1.0\t\tok\t\t\r\n"
                            "2026-03-05T09:30:00\tqvxctl\t测试\tc\tinstall\t\t2.0\tfailed\t"
                            "in-use\t文件正被使用\r\n"));
    const auto plugins = [this](std::vector<std::string> arguments) {
        std::string names;
        const Json::Value history = RunJson(std::move(arguments));
        for (const Json::Value& entry : history["entries"]) names += entry["plugin"].asString();
        return names;
    };
    // With no filter all three come back in file order. --env keeps exact environment matches, and
    // a day alone takes in that whole day and later. A time one minute after the last entry's
    // excludes everything, and the two filters combine.
    EXPECT_EQ(plugins({"history"}), "abc");
    EXPECT_EQ(plugins({"history", "--env", U8(u8"测试")}), "ac");
    EXPECT_EQ(plugins({"history", "--since", "2026-03-04"}), "bc");
    EXPECT_EQ(plugins({"history", "--since", "2026-03-05T09:31"}), "");
    EXPECT_EQ(plugins({"history", "--env", U8(u8"测试"), "--since", "2026-02-01"}), "c");

    // An unparseable --since is a usage error: exit 2 and nothing on stdout.
    const testsupport::ProgramResult wrong = Run({"history", "--since", "March"});
    EXPECT_EQ(wrong.exitCode, 2) << wrong.err;
    EXPECT_EQ(wrong.out, "");
}

// A process killed in the middle of its append leaves a cut line: the lines
// before it still read, and the cut is told once.
TEST_F(QvxctlHistory, ALogCutMidLineStillReads) {
    // The second entry stops inside a field and has no CRLF.
    WriteHostFile(Log(), U8(u8"\xEF\xBB\xBF"
                            "2026-01-02T10:00:00\tqvx\t测试\ta\tinstall\t\t1.0\tok\t\t\r\n"
                            "2026-01-02T10:05:00\tqvxctl\t测试\tb\tins"));
    // The cut line is skipped and counted, its notice appears once on stderr, and the run still
    // exits 0.
    const testsupport::ProgramResult result = Run({"history", "--json"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const Json::Value history = ParseJson(result.out);
    ASSERT_EQ(history["entries"].size(), 1u);
    EXPECT_EQ(history["broken_lines"].asUInt(), 1u);
    EXPECT_EQ(result.err, Console(u8"运行记录中有 1 行不完整（可能写入时程序被中止），已跳过。\n"));

    // The next change starts a line of its own after the cut one.
    ASSERT_EQ(Run({"install", "qvmeasure"}).exitCode, 0);
    // The new entry reads as a second whole entry, so the append began on a fresh line instead of
    // joining the cut text.
    const Json::Value after = RunJson({"history"});
    ASSERT_EQ(after["entries"].size(), 2u);
    EXPECT_EQ(after["entries"][1]["plugin"].asString(), "qvmeasure");
}

// Both runs append to the same --log file, the failing run included.
TEST_F(QvxctlHistory, LogOptionKeepsTheOutputLinesWithTheirTime) {
    const std::string file = testsupport::Utf8(dir / "run.log");
    ASSERT_EQ(Run({"install", "qvmeasure", "--log", file}).exitCode, 0);
    ASSERT_EQ(Run({"install", "nosuchplugin", "--log", file}).exitCode, 1);

    const std::string log = ReadHostFile(dir / "run.log");
    std::vector<std::string> lines;
    // Splits on CRLF; any text after the last CRLF is not taken as a line.
    for (std::size_t start = 0, end; (end = log.find("\r\n", start)) != std::string::npos;
         start = end + 2)
        lines.push_back(log.substr(start, end - start));
    ASSERT_GE(lines.size(), 2u) << log;
    // Each line starts with a date and time in the YYYY-MM-DDTHH:MM:SS shape, 19 characters, then
    // a space and the printed line.
    for (const std::string& line : lines)
        EXPECT_TRUE(line.size() > 20 && line[4] == '-' && line[10] == 'T' && line[19] == ' ')
            << line;
    EXPECT_NE(log.find(U8(u8" qvmeasure\t安装完毕\r\n")), std::string::npos) << log;
    EXPECT_NE(log.find("nosuchplugin"), std::string::npos) << "its failure too";

    // A log in a folder that does not exist fails the run with exit 1, even for list, which
    // changes nothing.
    const testsupport::ProgramResult refused =
        Run({"list", "--log", testsupport::Utf8(dir / "no/such/folder/run.log")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find(Console(u8"无法写入记录文件")), std::string::npos) << refused.err;
}

}  // namespace
}  // namespace clitest
