/*
 * Runs /bin/sh through platform::process::RunAndWait using its Windows-form path. It checks that
 * exit codes come back unchanged and that a process killed by signal 9 reports 128 plus 9. It also
 * checks that quoted blanks, GBK bytes and an empty argument reach the program byte for byte.
 */
#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/process.h"
#include "testsupport/temp_dir.h"

namespace {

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
    // In sh -c, $0 is the first word after the script, here the output file; the remaining three
    // arguments are echoed in brackets so an empty one shows as [].
    ASSERT_EQ(platform::process::RunAndWait(line), 0);
    EXPECT_EQ(testsupport::ReadHostFile(temp / "args"), "[a b]\n[\xb2\xe2\xc1\xbf]\n[]\n");
}

}  // namespace
