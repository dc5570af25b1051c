#include "support/ansi_case.h"

#include <gtest/gtest.h>

namespace {

TEST(AnsiCase, LowersAsciiLettersButNeverTrailBytes) {
    struct Case {
        std::string in, lower, upper;
    };
    const Case cases[] = {
        {"D:\\PTC\\WORK\\QvxReg.DAT", "d:\\ptc\\work\\qvxreg.dat", "D:\\PTC\\WORK\\QVXREG.DAT"},
        // 0x41 / 0x61 after a lead byte are part of the character
        {"\x81\x41Z", "\x81\x41z", "\x81\x41Z"},
        {"\x81\x61m110", "\x81\x61m110", "\x81\x61M110"},
        {"环境A", "环境a", "环境A"},
        {"\x81", "\x81", "\x81"},  // a lead byte at the very end stays as it is
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(support::AnsiLower(c.in), c.lower) << c.in;
        EXPECT_EQ(support::AnsiUpper(c.in), c.upper) << c.in;
    }
    EXPECT_TRUE(support::AnsiEqualsNoCase("Creo2.0", "CREO2.0"));
    EXPECT_FALSE(support::AnsiEqualsNoCase("\x81\x41", "\x81\x61"));
}

}  // namespace
