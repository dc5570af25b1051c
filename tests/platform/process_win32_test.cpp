/*
 * Runs short cmd.exe command lines, plain and with a quoted program and argument, and checks that
 * RunAndWait hands back each exit code, up to 255.
 */
#include <gtest/gtest.h>

#include "platform/process.h"

namespace {

TEST(RunAndWait, ReturnsTheProgramsExitCode) {
    struct Case {
        std::string line;
        std::optional<int> exitCode;
    };
    const Case cases[] = {
        {"cmd.exe /c exit 0", 0},
        {"cmd.exe /c exit 3", 3},
        {"\"cmd.exe\" /c \"exit 255\"", 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::process::RunAndWait(c.line), c.exitCode) << c.line;
    }
}

}  // namespace
