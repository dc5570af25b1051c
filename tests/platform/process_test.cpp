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
