/*
 * Tests for ValidateEnvironment and FirstFailingField against real files. The Validation fixture
 * builds a temporary tree holding a program file, an icon and three folders, and Valid() returns
 * an entry whose paths point into that tree in Windows form. Each check runs twice, once quietly
 * and once with messages captured by the recorder, and the two answers must agree. The rules run
 * in field order, and at most one warning is shown, for the first rule that fails.
 */
#include "env/env_validation.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "support/message_box.h"
#include "testsupport/message_recorder.h"
#include "testsupport/temp_dir.h"

namespace {

using env::EnvEntry;
using env::ValidateEnvironment;
using testsupport::U8;

// Real files and folders for every path of an environment, and a recorder for
// the messages shown.
class Validation : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(dir / "Creo 2.0/Parametric/bin");
        std::filesystem::create_directories(dir / "Creo 2.0/M110");
        std::filesystem::create_directories(dir / "Work");
        std::filesystem::create_directories(dir / U8(u8"插件"));
        // The files hold only a few bytes, because validation needs them to exist and does not
        // read their content.
        testsupport::WriteHostFile(dir / "Creo 2.0/Parametric/bin/parametric.exe", "exe");
        testsupport::WriteHostFile(dir / "creo.ico", "ico");
    }

    // The Windows form of a path inside the test folder (`relative` is UTF-8).
    std::string Windows(const std::string& relative) const {
        // Converts the host path inside the test folder to the Windows form that the entry fields
        // hold.
        return platform::files::ToWindowsPath(testsupport::Utf8(dir / relative));
    }
    EnvEntry Valid() const {
        EnvEntry e;
        e.name = "环境1";
        e.vb = "Creo2.0";
        e.epath = Windows("Creo 2.0/Parametric/bin/parametric.exe");
        // The three folder fields end with a backslash as saved entries do, while epath and ipath
        // name files and get none.
        e.mpath = Windows("Creo 2.0/M110") + "\\";
        e.spath = Windows("Work") + "\\";
        e.ipath = Windows("creo.ico");
        e.ppath = Windows(U8(u8"插件")) + "\\";
        return e;
    }
    // The messages ValidateEnvironment shows for `entry`, checking that the
    // silent run gives the same answer and shows nothing.
    std::vector<std::string> MessagesFor(const EnvEntry& entry, bool* valid = nullptr) {
        // The recorder is cleared first so the quiet run can be checked to add nothing; otherwise
        // messages from an earlier call would still be there.
        messages.clear();
        const bool silent = ValidateEnvironment(entry, env::Messages::Quiet);
        EXPECT_TRUE(messages.empty());
        const bool loud = ValidateEnvironment(entry, env::Messages::Shown);
        EXPECT_EQ(silent, loud);
        if (valid) *valid = loud;
        // Every message shown must be of the Warning kind.
        for (support::MessageKind kind : recorder.kinds)
            EXPECT_EQ(kind, support::MessageKind::Warning);
        return messages;
    }

    testsupport::TempDir dir;
    testsupport::MessageRecorder recorder;
    std::vector<std::string>& messages = recorder.texts;
};

TEST_F(Validation, AValidEnvironmentPassesSilently) {
    bool valid = false;
    EXPECT_TRUE(MessagesFor(Valid(), &valid).empty());
    EXPECT_TRUE(valid);
    EXPECT_EQ(env::FirstFailingField(Valid()), std::nullopt);
}

TEST_F(Validation, TheFirstFailingRuleIsTheOneMessageShown) {
    struct Case {
        std::string EnvEntry::*field;
        std::string value;
        const char* message;
        env::EnvField failing;
    };
    // The cases follow the order of the rules: name, major version, program, version folder, start
    // folder, icon, plugin folder. Each path field has an empty case followed by a missing-path
    // case.
    const Case cases[] = {
        {&EnvEntry::name, "", "实例名称不能为空！", env::EnvField::Name},
        {&EnvEntry::vb, "Creo 2.0", "主版本错误！", env::EnvField::MajorVersion},
        {&EnvEntry::epath, "", "Parametric路径不能为空！", env::EnvField::Program},
        {&EnvEntry::epath, "Z:\\no\\such\\parametric.exe", "Parametric路径不存在！",
         env::EnvField::Program},
        {&EnvEntry::mpath, "", "Mxxx版本路径不能为空！", env::EnvField::VersionFolder},
        {&EnvEntry::mpath, "Z:\\no\\such\\M110\\", "Mxxx版本路径不存在！",
         env::EnvField::VersionFolder},
        {&EnvEntry::spath, "", "起始位置路径不能为空！", env::EnvField::StartFolder},
        {&EnvEntry::spath, "Z:\\no\\such\\Work\\", "起始位置路径不存在！",
         env::EnvField::StartFolder},
        {&EnvEntry::ipath, "", "图标文件路径不能为空！", env::EnvField::Icon},
        {&EnvEntry::ipath, "Z:\\no\\such\\creo.ico", "图标文件路径不存在！", env::EnvField::Icon},
        {&EnvEntry::ppath, "", "插件安装位置路径不能为空！", env::EnvField::PluginFolder},
        {&EnvEntry::ppath, "Z:\\no\\such\\插件\\", "插件安装位置路径不存在！",
         env::EnvField::PluginFolder},
    };
    for (const Case& c : cases) {
        // Every later field is broken too: only the first failure may speak.
        EnvEntry entry = Valid();
        // Blank every field after the one under test, so that a further failure would show up if
        // checking did not stop at the first. later turns on at the field's first case, and the
        // field itself is skipped because its value is set just below.
        bool later = false;
        for (const Case& other : cases) {
            if (other.field == c.field) later = true;
            if (later && other.field != c.field) entry.*other.field = "";
        }
        entry.*c.field = c.value;
        bool valid = true;
        EXPECT_EQ(MessagesFor(entry, &valid), std::vector<std::string>{c.message}) << c.message;
        EXPECT_FALSE(valid);
        EXPECT_EQ(env::FirstFailingField(entry), c.failing) << c.message;
    }
}

TEST_F(Validation, AnAllDefaultEntryFailsOnlyOnItsName) {
    // A default entry breaks every rule, but only the message for the name is shown.
    EXPECT_EQ(MessagesFor(EnvEntry{}), std::vector<std::string>{"实例名称不能为空！"});
}

TEST_F(Validation, MajorVersionIsProEOrCreoWithOneOrTwoDigitsPointDigit) {
    struct Case {
        const char* vb;
        bool valid;
    };
    // The prefix is Creo or ProE in any letter case, followed by one or two digits, a point and
    // one digit, with no blanks. Creo0.5 fails even though Creo09.9 passes.
    const Case cases[] = {
        {"Creo2.0", true},  {"ProE5.0", true},  {"creo10.0", true},   {"CREO11.0", true},
        {"pROe4.0", true},  {"Creo09.9", true}, {"Creo 2.0", false},  {"Creo2", false},
        {"Creo0.5", false}, {"Creo10", false},  {"Creo 10.0", false}, {"Creo2.0 ", false},
        {"Crea2.0", false}, {"Creo2,0", false}, {"Creo1a.0", false},  {"Creo100.0", false},
        {"Creo2.x", false}, {"", false},        {"环境2.0", false},
    };
    for (const Case& c : cases) {
        EnvEntry entry = Valid();
        entry.vb = c.vb;
        const std::vector<std::string> expected =
            c.valid ? std::vector<std::string>{} : std::vector<std::string>{"主版本错误！"};
        EXPECT_EQ(MessagesFor(entry), expected) << c.vb;
    }
    EnvEntry entry = Valid();
    entry.vb = "CREO2.0";
    // Validation accepts the upper-case spelling and leaves the field as typed.
    ASSERT_TRUE(ValidateEnvironment(entry, env::Messages::Quiet));
    EXPECT_EQ(entry.vb, "CREO2.0");
}

TEST_F(Validation, PathsPassWhateverTheyNameAndHoweverTheyAreWritten) {
    const std::string slashes = Windows("Work");
    std::string forward = slashes;
    for (char& c : forward) {
        if (c == '\\') c = '/';
    }
    struct Case {
        std::string EnvEntry::*field;
        std::string value;
    };
    const Case cases[] = {
        {&EnvEntry::name, " "},                        // a blank is a name
        {&EnvEntry::epath, Windows("Creo 2.0")},       // a folder for the program file
        {&EnvEntry::spath, slashes},                   // without the trailing backslash
        {&EnvEntry::spath, forward + "/"},             // forward slashes
        {&EnvEntry::mpath, Windows("creo 2.0/m110")},  // other letter case
    };
    for (const Case& c : cases) {
        EnvEntry entry = Valid();
        entry.*c.field = c.value;
        EXPECT_TRUE(MessagesFor(entry).empty()) << c.value;
    }
}

TEST_F(Validation, ARelativePathStartsAtTheCurrentDirectory) {
    const std::filesystem::path previousDirectory = std::filesystem::current_path();
    // The working directory is restored before any expectation runs, so later tests see the old
    // directory.
    std::filesystem::current_path(dir.path());
    EnvEntry entry = Valid();
    entry.spath = "Work\\";
    const bool found = ValidateEnvironment(entry, env::Messages::Quiet);
    entry.spath = "Elsewhere\\";
    const bool missing = ValidateEnvironment(entry, env::Messages::Quiet);
    std::filesystem::current_path(previousDirectory);
    EXPECT_TRUE(found);
    EXPECT_FALSE(missing);
}

}  // namespace
