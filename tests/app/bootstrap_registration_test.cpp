/*
 * Tests OwnRegistrationFilePath and BootstrapRegistration against a fresh temporary start
 * directory. The tests check when config.pro gains the comment and protkdat line naming qvxreg.dat
 * and when it stays as it is. They also check how its encoding and line ends come out, that an
 * existing qvxreg.dat keeps its content, and which failures show exactly one message. Paths are
 * passed in Windows form and read back through host paths.
 */
#include "app/bootstrap_registration.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "env/current_env.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "support/message_box.h"
#include "testsupport/message_recorder.h"
#include "testsupport/temp_dir.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// The first of the two appended lines; Appended() adds a CRLF and then the protkdat line naming
// Target().
const std::string kComment = "!Quorvex工具用插件注册文件";

// A start directory in a temporary folder, and a recorder for every message.
class Bootstrap : public ::testing::Test {
  protected:
    // The Windows form of the temporary folder, with no trailing separator; Win("missing") gives
    // the folder followed by \missing.
    std::string Win(std::string_view relative = "") const {
        std::string path = platform::files::ToWindowsPath(dir.path().string());
        if (!relative.empty()) path += "\\" + std::string(relative);
        return path;
    }
    std::string Folder() const { return Win() + "\\"; }
    // The start directory as an environment may store it, with forward slashes
    // and no trailing separator ("D:/PTC/Work").
    std::string SlashStart() const {
        std::string path = Win();
        std::replace(path.begin(), path.end(), '\\', '/');
        return path;
    }
    // The own registration file in the backslash form that config.pro must name.
    std::string Target() const { return Folder() + "qvxreg.dat"; }
    std::string Appended() const { return kComment + "\r\nprotkdat " + Target(); }

    // Raw bytes at host paths, with no conversion, so tests see exactly what was written.
    void Write(const char* name, std::string_view bytes) const {
        testsupport::WriteHostFile(dir / name, bytes);
    }
    std::string Read(const char* name) const { return testsupport::ReadHostFile(dir / name); }
    bool HostExists(const char* name) const { return fs::exists(dir / name); }

    testsupport::TempDir dir;
    testsupport::MessageRecorder recorder;
    // The texts of the messages shown while the recorder lives; tests count and search them.
    std::vector<std::string>& messages = recorder.texts;
};

// Takes GBK bytes and gives UTF-8 with its byte order mark; the "utf-8 comes back as ansi" case
// expects the plain literal back, so plain literals here are GBK.
std::string Utf8WithMark(std::string_view gbk) {
    using namespace platform::codepage;
    return "\xEF\xBB\xBF" + FromWide(CodePage::Utf8, ToWide(CodePage::Gbk, gbk));
}

std::string ToUtf8(std::string_view gbk) {
    using namespace platform::codepage;
    return FromWide(CodePage::Utf8, ToWide(CodePage::Gbk, gbk));
}

// UTF-8 text as a UTF-16 LE file with its mark.
std::string Utf16LeWithMark(std::string_view utf8) {
    // Each unit goes low byte first: 'A', unit 0x0041, becomes the bytes 41 00.
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : platform::codepage::ToWide(platform::codepage::CodePage::Utf8, utf8)) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// A slash form without a separator and a backslash form with one give the same path, with one
// backslash before qvxreg.dat.
TEST_F(Bootstrap, TargetPathTurnsSlashesAndAddsTheSeparator) {
    EXPECT_EQ(OwnRegistrationFilePath("D:/PTC/Work"), "D:\\PTC\\Work\\qvxreg.dat");
    EXPECT_EQ(OwnRegistrationFilePath("D:\\PTC\\Work\\"), "D:\\PTC\\Work\\qvxreg.dat");
}

TEST_F(Bootstrap, ConfigProThatAlreadyNamesTheFileStaysUntouched) {
    std::string upper = Target();
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    // Matching ignores case in the keyword and the path, blanks and tabs around them, and an
    // earlier protkdat line naming another file.
    const std::string cases[] = {
        "protkdat " + upper,
        "PROTKDAT \t" + Target() + "  \t",
        "search_path x\r\nprotkdat other.dat\r\nprotkdat " + Target() + " ",
    };
    for (const std::string& text : cases) {
        Write("config.pro", text);
        // The start is given with slashes and the file names it with backslashes, so the start is
        // turned before the comparison.
        BootstrapRegistration(SlashStart());
        EXPECT_EQ(Read("config.pro"), text);
        // When the file is already named, qvxreg.dat is not even created.
        EXPECT_FALSE(HostExists("qvxreg.dat")) << "nothing is written";
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(Bootstrap, ConfigProGetsTheTwoLinesAppended) {
    std::string slashTarget = Target();
    std::replace(slashTarget.begin(), slashTarget.end(), '\\', '/');
    struct Case {
        const char* what;
        std::string before;
        std::string after;  // without the appended lines
    };
    // Line ends become CRLF, leading blank lines go while inner ones stay, a slash-form path does
    // not count as naming the file, and a UTF-8 file holding only GBK text is written back as GBK
    // without its mark.
    const Case cases[] = {
        {"line end at the end", "a\r\nb\r\n", "a\r\nb\r\n"},
        {"lf line ends", "a\nb", "a\r\nb\r\n"},
        {"blank lines at the start are dropped", "\r\n\r\na\r\n\r\nb", "a\r\n\r\nb\r\n"},
        {"the forward-slash form is no match", "protkdat " + slashTarget,
         "protkdat " + slashTarget + "\r\n"},
        {"utf-8 comes back as ansi", Utf8WithMark("!插件\r\n"), "!插件\r\n"},
    };
    for (const Case& c : cases) {
        Write("config.pro", c.before);
        BootstrapRegistration(SlashStart());
        // The old text is ended with a CRLF, then the two lines follow, the last one without a
        // line end.
        EXPECT_EQ(Read("config.pro"), c.after + Appended()) << c.what;
        // A missing qvxreg.dat is created empty.
        EXPECT_EQ(Read("qvxreg.dat"), "") << c.what;
    }
    EXPECT_TRUE(messages.empty());
}

// Editors and checkouts leave UTF-8 files with LF line ends: every option
// stays whole, however long, and a protkdat line is found wherever it stands.
TEST_F(Bootstrap, AUtfConfigProWithLfLineEndsKeepsItsLines) {
    // An option line of over 3000 characters must come back whole.
    const std::string classpath = "java_app_classpath " + std::string(3000, 'c');
    Write("config.pro", Utf8WithMark("trail_dir d:\\temp\n" + classpath + "\n"));
    BootstrapRegistration(Folder());
    // ASCII-only content comes back without the mark and with CRLF line ends.
    EXPECT_EQ(Read("config.pro"), "trail_dir d:\\temp\r\n" + classpath + "\r\n" + Appended());

    const std::string named = Utf8WithMark("trail_dir d:\\temp\nprotkdat " + Target() + "\n");
    Write("config.pro", named);
    BootstrapRegistration(Folder());
    // A protkdat line on an LF-ended line of a UTF-8 file is found, and the file is left byte for
    // byte.
    EXPECT_EQ(Read("config.pro"), named);
    EXPECT_TRUE(messages.empty());
}

// Korean or Polish comments must survive: such a file keeps its encoding.
TEST_F(Bootstrap, AConfigProWithCharactersGbkLacksKeepsItsEncoding) {
    const std::string before = testsupport::U8(u8"! 한국어 주석\n! Zażółć\r\ntrail_dir d:\\temp\n");
    const std::string after =
        testsupport::U8(u8"! 한국어 주석\r\n! Zażółć\r\ntrail_dir d:\\temp\r\n") +
        ToUtf8(Appended());
    // The folder starts without qvxreg.dat, so the later check proves this run created it.
    EXPECT_FALSE(HostExists("qvxreg.dat"));
    Write("config.pro", "\xEF\xBB\xBF" + before);
    BootstrapRegistration(Folder());
    // The mark stays, line ends become CRLF, and the appended GBK lines are turned into UTF-8.
    EXPECT_EQ(Read("config.pro"), "\xEF\xBB\xBF" + after);
    EXPECT_TRUE(HostExists("qvxreg.dat"));

    // On this second run qvxreg.dat exists from the first; the file is rewritten as UTF-16 LE with
    // its mark.
    Write("config.pro", Utf16LeWithMark(before));
    BootstrapRegistration(Folder());
    EXPECT_EQ(Read("config.pro"), Utf16LeWithMark(after));
    EXPECT_TRUE(messages.empty());
}

// A FIFO in place of config.pro neither holds up the start nor is replaced.
TEST_F(Bootstrap, AConfigProThatIsNoFileIsLeftAlone) {
    // A blocking open of the FIFO would hang the test, so finishing at all is part of the check.
    ASSERT_EQ(mkfifo((dir / "config.pro").c_str(), 0666), 0);
    BootstrapRegistration(Folder());
    EXPECT_TRUE(fs::is_fifo(dir / "config.pro"));
    ASSERT_EQ(messages.size(), 1u);
    // One message, naming config.pro inside the start directory.
    EXPECT_NE(messages[0].find("无法写入文件“" + Folder() + "config.pro"), std::string::npos);
}

TEST_F(Bootstrap, WithoutConfigProBothFilesAreCreated) {
    BootstrapRegistration(Folder());
    // Exactly the two lines, with no CRLF in front, since there was no earlier text.
    EXPECT_EQ(Read("config.pro"), Appended());
    EXPECT_TRUE(HostExists("qvxreg.dat"));
    EXPECT_EQ(Read("qvxreg.dat"), "");
    // The next start finds the file named and changes nothing.
    BootstrapRegistration(Folder());
    EXPECT_EQ(Read("config.pro"), Appended());
}

TEST_F(Bootstrap, AnExistingOwnFileKeepsItsRegistrations) {
    // An existing qvxreg.dat is neither truncated nor rewritten.
    Write("qvxreg.dat", "NAME plug\r\nSTARTUP dll\r\nEND");
    Write("config.pro", "search_path x");
    BootstrapRegistration(Folder());
    EXPECT_EQ(Read("config.pro"), "search_path x\r\n" + Appended());
    EXPECT_EQ(Read("qvxreg.dat"), "NAME plug\r\nSTARTUP dll\r\nEND");
}

TEST_F(Bootstrap, AConfigProThatCannotBeWrittenIsReported) {
    Write("config.pro", "search_path x");
    // Without owner write permission the rewrite fails and the content stays.
    fs::permissions(dir / "config.pro", std::filesystem::perms::owner_write,
                    fs::perm_options::remove);
    BootstrapRegistration(Folder());
    EXPECT_EQ(Read("config.pro"), "search_path x");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(Folder() + "config.pro"), std::string::npos);
    // qvxreg.dat is created only after config.pro is written, so this failure leaves it uncreated.
    EXPECT_FALSE(HostExists("qvxreg.dat"));
}

TEST_F(Bootstrap, AConfigProThatCannotBeReadIsNotReplaced) {
    // A link to the process's memory file fails to read, even for root.
    fs::create_symlink("/proc/self/mem", dir / "config.pro");
    BootstrapRegistration(Folder());
    // The link is not replaced by a regular file.
    EXPECT_TRUE(fs::is_symlink(dir / "config.pro"));
    // The read errors (one per reading), then the failed bootstrap.
    ASSERT_GE(messages.size(), 2u);
    EXPECT_NE(messages.front().find("时发生异常!"), std::string::npos);
    EXPECT_NE(messages.back().find("无法写入文件“" + Folder() + "config.pro"), std::string::npos);
}

TEST_F(Bootstrap, AnOwnFileThatCannotBeCreatedIsReported) {
    fs::create_directory(dir / "qvxreg.dat");  // a folder stands in its way
    BootstrapRegistration(Folder());
    // config.pro is still written, since that step comes before the failed creation.
    EXPECT_EQ(Read("config.pro"), Appended());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(Target()), std::string::npos);
}

TEST_F(Bootstrap, AMissingStartDirectoryIsReported) {
    // One message, naming config.pro inside the missing folder.
    BootstrapRegistration(Win("missing"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(Win("missing\\config.pro")), std::string::npos);
}

TEST_F(Bootstrap, AStartDirectoryWithAChineseName) {
    // The folder is made under its UTF-8 host name, while the start is given in Windows form;
    // files written through the one must be found under the other.
    fs::create_directory(dir.path() / fs::path(u8"工作"));
    BootstrapRegistration(Win("工作"));
    const std::string target = Win("工作") + "\\qvxreg.dat";
    EXPECT_EQ(testsupport::ReadHostFile(dir.path() / fs::path(u8"工作") / "config.pro"),
              kComment + "\r\nprotkdat " + target);
    EXPECT_TRUE(fs::exists(dir.path() / fs::path(u8"工作") / "qvxreg.dat"));
    // A second run finds the file named in the Chinese path and writes nothing.
    BootstrapRegistration(Win("工作"));  // now named: nothing changes
    EXPECT_EQ(testsupport::ReadHostFile(dir.path() / fs::path(u8"工作") / "config.pro"),
              kComment + "\r\nprotkdat " + target);
}

// 誠, 謀 and 衆 end in the byte 5C, which is no backslash: the files go inside.
TEST_F(Bootstrap, AStartDirectoryEndingInABackslashTrailByte) {
    for (const char* name : {"誠", "謀", "衆"}) {
        // Each start lies in its own gbk folder, which is removed at the end of the loop, so every
        // name starts fresh.
        const std::string start = Win("gbk\\" + std::string(name));
        EXPECT_EQ(OwnRegistrationFilePath(start), start + "\\qvxreg.dat");
        const fs::path folder = platform::files::ToHostPath(start);
        fs::create_directories(folder);
        BootstrapRegistration(start);
        EXPECT_EQ(testsupport::ReadHostFile(folder / "config.pro"),
                  kComment + "\r\nprotkdat " + start + "\\qvxreg.dat")
            << name;
        EXPECT_TRUE(fs::exists(folder / "qvxreg.dat")) << name;
        // Exactly one entry in the gbk folder proves that nothing was written beside the start
        // directory.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir / "gbk"), fs::directory_iterator()), 1)
            << name << ": nothing beside the folder";
        fs::remove_all(dir / "gbk");
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(Bootstrap, WorksOnTheCurrentEnvironmentsStartDirectory) {
    // CurrentEnv is restored right after the call, so the changed start directory does not reach
    // other tests, even when an expectation below fails.
    const env::EnvEntry saved = env::CurrentEnv;
    env::CurrentEnv.spath = Folder();
    // The overload without arguments works on CurrentEnv.spath.
    BootstrapRegistration();
    env::CurrentEnv = saved;
    EXPECT_EQ(Read("config.pro"), Appended());
    EXPECT_TRUE(HostExists("qvxreg.dat"));
}

}  // namespace
}  // namespace app
