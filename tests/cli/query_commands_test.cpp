// qvxctl's envs, search and list, run as a real process on a seat of the
// test's own against the demo catalogue.
#include "cli/seat.h"

namespace clitest {
namespace {

// The Seat fixture is used unchanged.
class QvxctlQuery : public Seat {};

TEST_F(QvxctlQuery, EnvsListsEveryEnvironmentAndMarksTheCurrentOne) {
    // The second environment is the current one. Only it gets the marker in text, and current set
    // to true in JSON.
    SaveEnvironments({Environment("甲", false), Environment("乙", true)});
    const testsupport::ProgramResult text = Run({"envs"});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find(Console(u8"甲\tCreo7.0\t64\t")), std::string::npos) << text.out;
    // The start folder is stored as GBK, so it is converted to the console encoding before
    // matching.
    EXPECT_NE(text.out.find(Console(u8"乙\tCreo7.0\t64\t") + ConsoleFromGbk(StartDirectory()) +
                            Console(u8"\t(当前)")),
              std::string::npos)
        << text.out;

    const Json::Value json = RunJson({"envs"});
    ASSERT_EQ(json.size(), 2u);
    EXPECT_EQ(json[0]["name"].asString(), U8(u8"甲"));
    EXPECT_FALSE(json[0]["current"].asBool());
    EXPECT_EQ(json[1]["name"].asString(), U8(u8"乙"));
    EXPECT_TRUE(json[1]["current"].asBool());
    EXPECT_EQ(json[1]["bit"].asInt(), 64);
    // In JSON the same path appears as UTF-8.
    EXPECT_EQ(json[1]["spath"].asString(), Utf8FromGbk(StartDirectory()));
}

// Text goes out in the console's encoding: UTF-8 on Linux, on Windows the
// code page (936 in the tests' Chinese Wine prefix); JSON is UTF-8 on both,
// its Chinese as it is, not escaped. The bytes are spelt out here.
TEST_F(QvxctlQuery, TextIsInTheConsolesEncodingAndJsonInUtf8) {
    // Environment names are stored as GBK, so the UTF-8 literal is converted before saving.
    SaveEnvironments({Environment(GbkFromUtf8(U8(u8"测试")), true)});
#ifdef _WIN32
    const std::string consoleName = "\xB2\xE2\xCA\xD4";  // code page 936
#else
    const std::string consoleName = "\xE6\xB5\x8B\xE8\xAF\x95";
#endif
    const testsupport::ProgramResult text = Run({"envs"});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    // The leading newline ties the match to the name column at the start of a line.
    EXPECT_NE(text.out.find("\n" + consoleName + "\t"), std::string::npos) << text.out;

    const testsupport::ProgramResult json = Run({"envs", "--json"});
    EXPECT_EQ(json.exitCode, 0) << json.err;
    EXPECT_NE(json.out.find("\"name\" : \"\xE6\xB5\x8B\xE8\xAF\x95\""), std::string::npos)
        << json.out;
}

TEST_F(QvxctlQuery, SearchShowsTheInstalledState) {
    // Plug-in 101 is registered at 1.2.0, so the one hit for the keyword is reported as installed.
    WriteQvxreg(InstalledBlock(101, "1.2.0"));
    const Json::Value json = RunJson({"search", U8(u8"测量")});
    ASSERT_EQ(json.size(), 1u);
    EXPECT_EQ(json[0]["plugin_name"].asString(), "qvmeasure");
    EXPECT_EQ(json[0]["plugin_desc"].asString(), U8(u8"测量助手"));
    EXPECT_TRUE(json[0]["installed"].asBool());
    EXPECT_EQ(json[0]["status"].asString(), U8(u8"已安装"));

    // Without a keyword, every catalogue plug-in is listed under a header row, including
    // batchprint, which is not installed.
    const testsupport::ProgramResult text = Run({"search"});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find(Console(u8"序号\t组名\t名称")), std::string::npos) << text.out;
    EXPECT_NE(text.out.find(Console(u8"测量助手")), std::string::npos);
    EXPECT_NE(text.out.find(Console(u8"\t已安装\n")), std::string::npos);
    EXPECT_NE(text.out.find(Console(u8"批量打印")), std::string::npos);
}

TEST_F(QvxctlQuery, SearchWithoutResultsSaysSoAndSucceeds) {
    const testsupport::ProgramResult text = Run({"search", "nothing-like-this"});
    // No hits is not an error. The exit code is 0 with nothing on stdout, the hint goes to stderr,
    // and JSON gets an empty array.
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_EQ(text.out, "");
    EXPECT_EQ(text.err, Console(u8"没有检索到插件，请换个关键词试试。\n"));
    EXPECT_EQ(RunJson({"search", "nothing-like-this"}), Json::Value(Json::arrayValue));
}

TEST_F(QvxctlQuery, AFailedCatalogueRequestIsAFailureWithTheSystemsText) {
    catalogtest::Misbehaviour rule;
    rule.target = "search";
    rule.status = 500;
    server.Misbehave(rule);
    const testsupport::ProgramResult text = Run({"search"});
    EXPECT_EQ(text.exitCode, 1);
    // A start position of 0 in rfind checks that stderr begins with the status text.
    EXPECT_EQ(text.err.rfind("error 500 : ", 0), 0u) << text.err;
}

TEST_F(QvxctlQuery, ListShowsWhatTheManagerShows) {
    // Three blocks are written. Plug-in 101 is one release behind the catalogue. Plug-in 102 is at
    // 2.3.1. The third block is hand-written, and its expected row carries no catalogue data and
    // is reported as disabled.
    WriteQvxreg(InstalledBlock(101, "1.0.0") + InstalledBlock(102, "2.3.1") +
                "NAME manual\r\nSTARTUP dll\r\nREVISION 3.1\r\nDELAY_START TRUE\r\nEND\r\n");
    const Json::Value json = RunJson({"list"});
    ASSERT_EQ(json.size(), 3u);
    EXPECT_EQ(json[0]["plugin"].asString(), "qvmeasure");
    EXPECT_EQ(json[0]["latest"].asString(), "1.2.0");
    EXPECT_EQ(json[0]["installed"].asString(), "1.0.0");
    EXPECT_EQ(json[0]["status"].asString(), U8(u8"可升级"));
    EXPECT_EQ(json[1]["plugin"].asString(), "batchprint");
    // The up-to-date plug-in has an empty status.
    EXPECT_EQ(json[1]["status"].asString(), "");
    EXPECT_EQ(json[1]["group"].asString(), U8(u8"常用工具集"));
    EXPECT_EQ(json[2]["plugin"].asString(), "manual");
    EXPECT_EQ(json[2]["status"].asString(), U8(u8"已停用"));
    EXPECT_FALSE(json[2]["enabled"].asBool());

    const testsupport::ProgramResult text = Run({"list"});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    // The columns are index, group, description, name, latest and installed version.
    EXPECT_NE(text.out.find(Console(u8"1\t常用工具集\t测量助手\tqvmeasure\t1.2.0\t1.0.0\t")),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find(Console(u8"\t可升级\n")), std::string::npos);
}

TEST_F(QvxctlQuery, ListOfAStartFolderWithoutConfigProFails) {
    fs::remove(dir / "Work/config.pro");
    const testsupport::ProgramResult text = Run({"list"});
    EXPECT_EQ(text.exitCode, 1);
    EXPECT_EQ(text.err, Console(u8"起始位置下config.pro文件不存在\n"));
}

TEST_F(QvxctlQuery, EnvChoosesAnotherEnvironment) {
    env::EnvEntry other = Environment("其他", false);
    fs::create_directories(dir / "Other");
    // The other environment's config.pro points protkdat at its own qvxreg.dat, which holds only
    // block 102.
    WriteHostFile(dir / "Other/config.pro",
                  "protkdat " + WindowsFolder("Other") + "qvxreg.dat\r\n");
    WriteHostFile(dir / "Other/qvxreg.dat", InstalledBlock(102, "2.3.1"));
    other.spath = WindowsFolder("Other");
    SaveEnvironments({Environment("测试", true), other});
    // The current environment's qvxreg.dat is empty, so only --env reaches the other registration.
    EXPECT_EQ(RunJson({"list"}).size(), 0u);
    const Json::Value json = RunJson({"list", "--env", U8(u8"其他")});
    ASSERT_EQ(json.size(), 1u);
    EXPECT_EQ(json[0]["plugin"].asString(), "batchprint");
}

TEST_F(QvxctlQuery, AnUnknownOrInvalidEnvironmentFails) {
    const testsupport::ProgramResult unknown = Run({"list", "--env", U8(u8"没有")});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_EQ(unknown.err, Console(u8"没有名为“没有”的环境\n"));
    env::EnvEntry broken = Environment("测试", true);
    // The environment exists but its plug-in folder does not, so list fails while checking it.
    broken.ppath = WindowsFolder("Missing");
    SaveEnvironments({broken});
    const testsupport::ProgramResult invalid = Run({"list"});
    EXPECT_EQ(invalid.exitCode, 1);
    EXPECT_EQ(invalid.err, Console(u8"插件安装位置路径不存在！\n"));
}

TEST_F(QvxctlQuery, WrongUsageExitsWithTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"list", "extra"},
        {"list", "--overwrite"},
        {"envs", "--env"},
        {"search", "a", "b"},
        {"install"},
        {"install", "x", "--group", "g"},
        {"upgrade"},
        {"remove"},
        {"apply"},
        {"list", "--wait", "soon"},
        {"list", "--json=yes"},
        {"list", "--busy-exit", "3"},
        {"install", "x", "--busy-exit", "-1"},
        {"check", "a", "b"},
        {"history", "x"},
        {"history", "--since", "2026-1-2"},
    };
    // Every case covers a missing, extra or unknown argument, or a malformed option value. Each
    // must exit with 2, print nothing on stdout, and print the usage text on stderr.
    for (const std::vector<std::string>& arguments : cases) {
        const testsupport::ProgramResult result = Run(arguments);
        EXPECT_EQ(result.exitCode, 2) << testing::PrintToString(arguments);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(Console(u8"用法：qvxctl")), std::string::npos);
    }
}

}  // namespace
}  // namespace clitest
