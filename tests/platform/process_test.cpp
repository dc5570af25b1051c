#include "platform/process.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "testsupport/temp_dir.h"

namespace {

using Arguments = std::vector<std::string>;

TEST(SplitCommandLine, FollowsTheWindowsQuotingRules) {
    struct Case {
        const char* line;
        Arguments expected;
    };
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"prog", {"prog"}},
        {"\"C:\\Program Files\\a.exe\" x", {"C:\\Program Files\\a.exe", "x"}},
        // No escapes in the program name: a backslash before its closing quote stays.
        {"\"C:\\dir\\\" x", {"C:\\dir\\", "x"}},
        {"p  a\tb ", {"p", "a", "b"}},
        {"p \"a b\" c", {"p", "a b", "c"}},
        {"p a\\\\b", {"p", "a\\\\b"}},
        {"p a\\\"b", {"p", "a\"b"}},
        {"p \"a\\\\\" b", {"p", "a\\", "b"}},
        {"p \"a\\\\\\\"\" b", {"p", "a\\\"", "b"}},
        {"p \"a\"\"b\" c", {"p", "a\"b", "c"}},
        {"p a\"b c\"d", {"p", "ab cd"}},
        {"p \"\"", {"p", ""}},
        // The worker's folder argument: the final \" is a literal quote.
        {"p \"D:\\P\\g\\m\\\"", {"p", "D:\\P\\g\\m\""}},
        // 表 is B1 ED and 誠 is D5 5C in GBK: a 5C second byte is no backslash.
        {"p \"\xd5\\\" x", {"p", "\xd5\\", "x"}},
        {"\"\xd5\\\" x", {"\xd5\\", "x"}},
        // 0x81 leads a character only with a second byte from 0x40 up: a quote after it counts.
        {"p \"\x81\" x", {"p", "\x81", "x"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::process::SplitCommandLine(c.line), c.expected) << c.line;
    }
}

std::string Shell() { return "\"" + platform::files::ToWindowsPath("/bin/sh") + "\""; }

TEST(RunAndWait, ReturnsTheProgramsExitCode) {
    struct Case {
        std::string arguments;
        std::optional<int> exitCode;
    };
    const Case cases[] = {
        {" -c \"exit 0\"", 0},
        {" -c \"exit 3\"", 3},
        {" -c \"exit 255\"", 255},
        {" -c \"kill -9 $$\"", 128 + 9},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::process::RunAndWait(Shell() + c.arguments), c.exitCode) << c.arguments;
    }
}

TEST(RunAndWait, PassesTheArgumentsByteForByte) {
    testsupport::TempDir temp;
    // The script writes its arguments one per line into the file named last.
    const std::string line =
        Shell() + " -c \"for a in \\\"$@\\\"; do echo \\\"[$a]\\\"; done > \\\"$0\\\"\" " + "\"" +
        (temp / "args").string() + "\" \"a b\" \xb2\xe2\xc1\xbf \"\"";
    ASSERT_EQ(platform::process::RunAndWait(line), 0);
    EXPECT_EQ(testsupport::ReadHostFile(temp / "args"), "[a b]\n[\xb2\xe2\xc1\xbf]\n[]\n");
}

TEST(RunAndWait, ReportsAProgramThatCannotBeStarted) {
    testsupport::TempDir temp;
    testsupport::WriteHostFile(temp / "not-executable", "#!/bin/sh\n");
    const std::string missing = platform::files::ToWindowsPath((temp / "WinRAR.exe").string());
    const std::string plain = platform::files::ToWindowsPath((temp / "not-executable").string());
    for (const std::string& line :
         {"\"" + missing + "\" x", "\"" + plain + "\"", std::string(), std::string("\"\" x")}) {
        EXPECT_EQ(platform::process::RunAndWait(line), std::nullopt) << line;
    }
}

}  // namespace
