/*
 * Unit tests for two archiver helpers. SafeEntryComponents splits an entry name into folder
 * components, or returns nullopt when the name would leave the folder or name a Windows device.
 * ParseCommandLine reads the worker's arguments into the archive, folder and switches, or fails
 * with an error text.
 */
#include <gtest/gtest.h>

#include "command_line.h"
#include "entry_path.h"

namespace {

using Components = std::vector<std::string>;

TEST(SafeEntryComponents, AcceptsRelativeNamesAndSplitsAtBothSeparators) {
    struct Case {
        const char* name;
        Components expected;
    };
    // Empty and "." components are dropped, so "./" gives an empty list, while an empty name is
    // refused. Dots inside a name are kept, and non-ASCII bytes stay in one component.
    const Case cases[] = {
        {"a.txt", {"a.txt"}},
        {"dir/sub\\file.dll", {"dir", "sub", "file.dll"}},
        {"./a//b/./c", {"a", "b", "c"}},
        {"dir/", {"dir"}},
        {"./", {}},
        {"..a/b..", {"..a", "b.."}},
        {"\xe6\xb5\x8b\xe9\x87\x8f/x", {"\xe6\xb5\x8b\xe9\x87\x8f", "x"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(archiver::SafeEntryComponents(c.name), c.expected) << c.name;
    }
}

TEST(SafeEntryComponents, RefusesNamesThatLeaveTheFolder) {
    // The list includes trailing dots or spaces, a control character, wildcards, reserved
    // characters and drive or stream colons.
    for (const char* name : {"", "..", "../a", "a/../b", "a\\..\\..\\b", "/etc/passwd", "\\evil",
                             "\\\\server\\share\\x", "C:\\x", "c:x", "a/b:c", "... /x", "a/. ./b",
                             "a/...", "tab\tname", "q?", "x<y", "pipe|"}) {
        EXPECT_EQ(archiver::SafeEntryComponents(name), std::nullopt) << name;
    }
}

// On Windows these names open a device: writing nul.txt loses the file, COM1
// may wait on a serial port. They are refused on every system.
TEST(SafeEntryComponents, RefusesNamesOfWindowsDevices) {
    for (const char* name :
         {"CON", "plug/nul.txt", "com1.dll", "a\\Lpt9\\b.txt", "aux.", "PRN ", "dir/CON .txt/x",
          "nul.tar.gz", "Com5 . dll", "CONOUT$", "plug/conin$.txt", "LPT0"}) {
        EXPECT_EQ(archiver::SafeEntryComponents(name), std::nullopt) << name;
    }
    // Names that only resemble devices are kept: longer names, COM10, a leading space, or bytes
    // before CON.
    for (const char* name : {"CONSOLE", "COM10", "CONOUT", "com", "x/connect.dll", "nul_", " CON",
                             "\346\265\213CON"}) {
        EXPECT_NE(archiver::SafeEntryComponents(name), std::nullopt) << name;
    }
}

TEST(ParseCommandLine, ReadsTheWorkersLine) {
    std::string error;
    // The folder "D:\P\g\m\" split by the C runtime's rules ends in a quote.
    const auto command = archiver::ParseCommandLine(
        {"x", "-ibck", "-o+", "-inul", "D:\\t\\a.tmp", "D:\\P\\g\\m\""}, error);
    ASSERT_TRUE(command) << error;
    EXPECT_EQ(command->archive, "D:\\t\\a.tmp");
    EXPECT_EQ(command->folder, "D:\\P\\g\\m\\");
    EXPECT_TRUE(command->overwrite);
    EXPECT_TRUE(command->quiet);
}

TEST(ParseCommandLine, RefusesWhatItDoesNotUnderstand) {
    // Empty, an unknown command, no archive, an unknown switch and one argument too many.
    const std::vector<std::vector<std::string>> lines = {
        {}, {"e", "a.zip"}, {"x"}, {"x", "-zz", "a.zip"}, {"x", "a.zip", "b\\", "c\\"}};
    for (const auto& line : lines) {
        std::string error;
        // Every refusal is expected to leave a non-empty error message.
        EXPECT_FALSE(archiver::ParseCommandLine(line, error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
