#include "support/ansi_case.h"

#include <gtest/gtest.h>

namespace {

TEST(AnsiCase, LowersAsciiLettersButNeverTrailBytes) {
    struct Case {
        std::string in, lower;
    };
    const Case cases[] = {
        {"D:\\PTC\\WORK\\QvxReg.DAT", "d:\\ptc\\work\\qvxreg.dat"},
        {"\x81\x41Z", "\x81\x41z"},  // 0x41 after a lead byte is part of the character
        {"环境A", "环境a"},
        {"\x81", "\x81"},  // a lead byte at the very end stays as it is
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(support::AnsiLower(c.in), c.lower) << c.in;
    EXPECT_TRUE(support::AnsiEqualsNoCase("Creo2.0", "CREO2.0"));
    EXPECT_FALSE(support::AnsiEqualsNoCase("\x81\x41", "\x81\x61"));
}

}  // namespace
