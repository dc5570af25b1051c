/*
 * Tests the config.pro readers against files written into the fixture folder: single option
 * values, the ordered list of registration files, the fallback to protk.dat, and the setup checks
 * with their messages. GetConfigProValue and FindRegistrationFiles take Windows-style paths, while
 * the setup functions take the start directory that holds config.pro. The last test ties
 * InspectRegistrationFiles to InspectRegistrationSetup and FindRegistrationFiles, which must agree
 * on the same files.
 */
#include "registration/config_pro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "env/current_env.h"
#include "registration/reader_open_count.h"
#include "registration_test_support.h"

namespace registration {
namespace {

using Files = std::vector<std::string>;

class ConfigPro : public testing::RegistrationFolder {};

TEST_F(ConfigPro, ValuesByPrefixAndCaseWithTheirSlashesTurned) {
    struct Case {
        const char* what;
        std::string text;
        std::string option;
        std::string value;
    };
    // Options match by prefix and without regard to case, and the first matching line wins. Lines
    // beginning with '!' or a blank are not options. The value is trimmed and its forward slashes
    // become backslashes, while its case and quotes are kept.
    const Case cases[] = {
        {"case and slashes", "PROTKDAT D:/x/a.dat", "protkdat", "D:\\x\\a.dat"},
        {"first of two", "protkdat a.dat\r\nprotkdat b.dat", "protkdat", "a.dat"},
        {"tab separator", "search_path\tD:/Lib", "SEARCH_PATH", "D:\\Lib"},
        {"two blanks", "search_path  v", "search_path", "v"},
        {"value keeps its case and quotes", "search_path \"D:\\My Lib\"", "search_path",
         "\"D:\\My Lib\""},
        {"prefix match", "protkdatx foo", "protkdat", "foo"},
        {"comment", "!search_path a\r\nsearch_path b", "search_path", "b"},
        {"indented is no option", "  search_path a", "search_path", ""},
        {"missing", "other 1", "search_path", ""},
    };
    for (const Case& c : cases) {
        Write("config.pro", c.text);
        EXPECT_EQ(GetConfigProValue(Win("config.pro"), c.option), c.value) << c.what;
    }
    // The same rules hold for a UTF-16 file with non-ASCII text, and an empty path or an empty
    // option gives an empty value.
    WriteEncoded("config.pro", "search_path 插件/库\r\n", FileEncoding::Utf16LE);
    EXPECT_EQ(GetConfigProValue(Win("config.pro"), "search_path"), "插件\\库");
    EXPECT_EQ(GetConfigProValue("", "search_path"), "");
    EXPECT_EQ(GetConfigProValue(Win("config.pro"), ""), "");
}

TEST_F(ConfigPro, AnEmptyProtkdatFallsBackToProtkDatBesideIt) {
    // A protkdat line with nothing after it names protk.dat in config.pro's folder, and that file
    // is created empty when it is absent.
    Write("config.pro", "search_path x\r\nprotkdat \r\n");
    EXPECT_EQ(GetConfigProValue(Win("config.pro"), "protkdat"), Win("protk.dat"));
    EXPECT_EQ(Read("protk.dat"), "");  // created empty

    // An existing protk.dat is left as it is, the option and the file name both match without
    // regard to case, and the same fallback applies when there is no protkdat line at all.
    Write("protk.dat", "keep");
    Write("config.pro", "search_path x");
    EXPECT_EQ(GetConfigProValue(Win("CONFIG.PRO"), "ProtkDat"), Win("protk.dat"));
    EXPECT_EQ(Read("protk.dat"), "keep");

    // No config.pro: no value and no fallback.
    std::filesystem::remove(dir / "config.pro");
    std::filesystem::remove(dir / "protk.dat");
    EXPECT_EQ(GetConfigProValue(Win("config.pro"), "protkdat"), "");
    EXPECT_FALSE(HostExists("protk.dat"));
}

TEST_F(ConfigPro, RegistrationFilesInFileOrderThenTheDefault) {
    struct Case {
        const char* what;
        std::string text;
        Files files;  // "<dir>" stands for the start directory
    };
    // Unlike GetConfigProValue, the list keeps each value's forward slashes and quotes, and keeps
    // duplicates in file order. protk.dat in the start directory is appended unless a listed value
    // already names it, as the capitals-and-slashes case shows.
    const Case cases[] = {
        {"as written", "PROTKDAT D:/x/a.dat", {"D:/x/a.dat", "<dir>protk.dat"}},
        {"two lines and duplicates",
         "protkdat a.dat\r\n!protkdat c.dat\r\nprotkdat\tb.dat  \r\nprotkdat a.dat",
         {"a.dat", "b.dat", "a.dat", "<dir>protk.dat"}},
        {"indented lines are no option", "  protkdat a.dat", {"<dir>protk.dat"}},
        {"quoted value stays quoted", "protkdat \"a.dat\"", {"\"a.dat\"", "<dir>protk.dat"}},
        {"default named in capitals with slashes",
         "protkdat <slashdir>PROTK.DAT",
         {"<slashdir>PROTK.DAT"}},
        {"no protkdat lines", "search_path x", {"<dir>protk.dat"}},
    };
    std::string slashDir = Folder();
    std::replace(slashDir.begin(), slashDir.end(), '\\', '/');
    // Replaces every placeholder with the folder, in backslashed or slashed form, before both
    // writing and comparing.
    auto expand = [&](std::string text) {
        for (auto [key, value] :
             {std::pair<std::string, std::string>{"<dir>", Folder()}, {"<slashdir>", slashDir}}) {
            for (auto at = text.find(key); at != std::string::npos; at = text.find(key))
                text.replace(at, key.size(), value);
        }
        return text;
    };
    for (const Case& c : cases) {
        std::filesystem::remove(dir / "protk.dat");
        Write("config.pro", expand(c.text));
        Files expected;
        for (const std::string& f : c.files) expected.push_back(expand(f));
        // The output starts with a stale entry to show that FindRegistrationFiles replaces the
        // list rather than appending to it.
        Files files = {"stale"};
        EXPECT_TRUE(FindRegistrationFiles(Win(), files)) << c.what;  // no trailing separator
        EXPECT_EQ(files, expected) << c.what;
        Files again;
        // The slashed form of the start directory must give the same list.
        EXPECT_TRUE(FindRegistrationFiles(slashDir, again));
        EXPECT_EQ(again, files) << c.what;
    }
    EXPECT_EQ(Read("protk.dat"), "");  // the default file is created empty
}

// 誠 is D5 5C and 謀 D6 5C in GBK: their second byte is no backslash.
TEST_F(ConfigPro, StartDirectoryEndingInABackslashTrailByte) {
    using testsupport::U8;
    Write(U8(u8"gbk/誠/config.pro"), "search_path x");
    Files files;
    // The default file must be joined inside this folder rather than glued onto the folder's name.
    EXPECT_TRUE(FindRegistrationFiles(Win("gbk\\誠"), files));
    EXPECT_EQ(files, Files{Win("gbk\\誠\\protk.dat")});
    EXPECT_TRUE(HostExists(U8(u8"gbk/誠/protk.dat")));
    EXPECT_FALSE(HostExists(U8(u8"gbk/誠protk.dat")));

    // With config.pro named after such a character, the empty-value fallback still lands in the
    // folder that holds it.
    Write(U8(u8"謀.pro"), "protkdat ");
    EXPECT_EQ(GetConfigProValue(Win("謀.pro"), "protkdat"), Win("protk.dat"));
    EXPECT_TRUE(HostExists("protk.dat"));
}

TEST_F(ConfigPro, NoListWithoutStartDirectoryOrConfigPro) {
    // A failed search still empties the list and creates no protk.dat.
    Files files = {"stale"};
    EXPECT_FALSE(FindRegistrationFiles(Win("missing"), files));
    EXPECT_TRUE(files.empty());
    EXPECT_FALSE(FindRegistrationFiles("", files));
    EXPECT_FALSE(FindRegistrationFiles(Folder(), files));  // no config.pro
    EXPECT_TRUE(files.empty());
    EXPECT_FALSE(HostExists("protk.dat"));
}

TEST_F(ConfigPro, SetupCheckTellsWhichFileIsMissing) {
    const std::string spath = Folder();
    // Without config.pro the check fails with a single message that includes the start directory.
    EXPECT_FALSE(CheckRegistrationSetup(spath));
    EXPECT_EQ(messages, std::vector<std::string>{"起始目录“" + spath +
                                                 "”下，\r\n缺少config.pro文件，请检查设置。"});

    messages.clear();
    Write("config.pro", "protkdat " + Win("missing.dat") + "\r\nprotkdat " + Win("b.dat"));
    Write("b.dat", "");
    // Only the first missing registration file is reported, and InspectRegistrationSetup hands its
    // path back through the pointer.
    EXPECT_FALSE(CheckRegistrationSetup(spath));
    EXPECT_EQ(messages, std::vector<std::string>{"插件注册文件“" + Win("missing.dat") +
                                                 "”找不到，请检查设置。"});

    std::string first;
    EXPECT_EQ(InspectRegistrationSetup(spath, &first), RegistrationSetup::MissingRegistrationFile);
    EXPECT_EQ(first, Win("missing.dat"));

    messages.clear();
    Write("config.pro", "search_path x");  // the default protk.dat is created and passes
    // The overload without an argument reads the start directory from env::CurrentEnv, so the test
    // sets it and afterwards restores the saved entry.
    const env::EnvEntry saved = env::CurrentEnv;
    env::CurrentEnv.spath = spath;
    EXPECT_TRUE(CheckRegistrationSetup());
    env::CurrentEnv = saved;
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(HostExists("protk.dat"));
}

TEST_F(ConfigPro, OneReadingGivesTheSetupTestAndTheFileList) {
    struct Case {
        const char* what;
        const char* configPro;  // none: no config.pro; "<dir>" stands for the start directory
        bool firstExists;
    };
    const Case cases[] = {
        {"no config.pro", nullptr, false},
        {"first file missing", "protkdat <dir>a.dat\r\nprotkdat <dir>b.dat", false},
        {"ready", "protkdat <dir>a.dat\r\nprotkdat <dir>b.dat", true},
        {"empty value: protk.dat beside it", "protkdat \r\nprotkdat <dir>b.dat", true},
        {"no protkdat line", "search_path x", true},
    };
    for (const Case& c : cases) {
        for (const char* name : {"config.pro", "a.dat", "protk.dat"})
            std::filesystem::remove(dir / name);
        if (c.configPro) {
            std::string text = c.configPro;
            for (auto at = text.find("<dir>"); at != std::string::npos; at = text.find("<dir>"))
                text.replace(at, 5, Folder());
            Write("config.pro", text);
        }
        if (c.firstExists) Write("a.dat", "");

        // A single call must open at most one file through the counted reader, yet give the same
        // verdict as InspectRegistrationSetup.
        const auto before = ReaderOpenCount();
        Files files = {"stale"};
        const RegistrationSetup setup = InspectRegistrationFiles(Folder(), files);
        EXPECT_LE(ReaderOpenCount() - before, 1u) << c.what;

        EXPECT_EQ(setup, InspectRegistrationSetup(Folder())) << c.what;
        Files separately;
        // separately stays empty unless the setup is Ready, so the stale list must be emptied on
        // any other verdict.
        if (setup == RegistrationSetup::Ready) FindRegistrationFiles(Folder(), separately);
        EXPECT_EQ(files, separately) << c.what;
    }
}

}  // namespace
}  // namespace registration
