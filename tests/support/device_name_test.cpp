#include "support/device_name.h"

#include <gtest/gtest.h>

#include "testsupport/temp_dir.h"

namespace {

TEST(IsDeviceName, TakesTheDeviceNamesWithAnyExtensionCaseAndTrailingDotsOrBlanks) {
    for (const char* name :
         {"CON", "prn", "Aux", "nUL", "COM1", "com9", "LPT1", "lpt9", "nul.txt", "CON.tar.gz",
          "COM1.dll", "con.", "CON..", "CON ", "aux . txt", "LPT5 .", "nul.txt. "}) {
        EXPECT_TRUE(support::IsDeviceName(name)) << name;
    }
}

TEST(IsDeviceName, LeavesEveryOtherName) {
    // 测CON in GBK and in UTF-8; "C\201ON" holds one GBK character whose second
    // byte is the letter O; "COM１" ends in a full-width digit.
    const std::string names[] = {
        "",        ".",    "..",   "CONSOLE", "CONX", "COM",   "COM0",  "COM10",
        "LPT0",    "LPTX", " CON", "_NUL",    "N UL", "x.CON", "测CON", testsupport::U8(u8"测CON"),
        "C\201ON", "COM１"};
    for (const std::string& name : names) {
        EXPECT_FALSE(support::IsDeviceName(name)) << name;
    }
}

}  // namespace
