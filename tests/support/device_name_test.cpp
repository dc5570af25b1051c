/*
 * Checks support::IsDeviceName against reserved device names and against look-alikes that must not
 * count. The first test lists names that count, including UTF-8 superscript digits; the second
 * lists names that do not.
 */
#include "support/device_name.h"

#include <gtest/gtest.h>

#include "testsupport/temp_dir.h"

namespace {

TEST(IsDeviceName, TakesTheDeviceNamesWithAnyExtensionCaseAndTrailingDotsOrBlanks) {
    // CON, PRN, AUX, NUL, CONIN$, CONOUT$ and COM or LPT with a digit from 0 to 9 count in any
    // letter case. They also count with any extension and with trailing dots or blanks, even
    // before the extension, as in "aux . txt".
    for (const char* name :
         {"CON",        "prn",       "Aux",       "nUL",        "COM1",      "com9",
          "LPT1",       "lpt9",      "nul.txt",   "CON.tar.gz", "COM1.dll",  "con.",
          "CON..",      "CON ",      "aux . txt", "LPT5 .",     "nul.txt. ", "CONOUT$",
          "conin$.txt", "ConOut$ .", "CONIN$..",  "COM0",       "lpt0.dll"}) {
        EXPECT_TRUE(support::IsDeviceName(name)) << name;
    }
    // The superscript digits, as UTF-8 names carry them.
    for (const char8_t* name :
         {u8"COM¹", u8"com².txt", u8"COM³ .", u8"LPT¹", u8"lpt²", u8"LPT³.dll"}) {
        // Superscripts ¹, ² and ³ count as the digit after COM and LPT, but ⁴ does not, as the
        // next test shows.
        EXPECT_TRUE(support::IsDeviceName(testsupport::U8(name))) << testsupport::U8(name);
    }
}

TEST(IsDeviceName, LeavesEveryOtherName) {
    // 测CON in GBK and in UTF-8; "C\201ON" holds one GBK character whose second
    // byte is the letter O; "COM１" ends in a full-width digit.
    const std::string names[] = {"",
                                 ".",
                                 "..",
                                 "CONSOLE",
                                 "CONX",
                                 "COM",
                                 "CONOUT",
                                 "COM10",
                                 "CONIN$X",
                                 "LPTX",
                                 " CON",
                                 "_NUL",
                                 "N UL",
                                 "x.CON",
                                 "测CON",
                                 testsupport::U8(u8"测CON"),
                                 "C\201ON",
                                 "COM１",
                                 testsupport::U8(u8"COM⁴"),
                                 testsupport::U8(u8"LPT¹0"),
                                 "CONOUT$$"};
    // A leading blank or prefix, a longer stem, two digits, a full-width digit, or a GBK character
    // whose trail byte is the letter O all keep a name from counting.
    for (const std::string& name : names) {
        EXPECT_FALSE(support::IsDeviceName(name)) << name;
    }
}

}  // namespace
