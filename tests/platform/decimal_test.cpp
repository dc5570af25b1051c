/*
 * Checks platform::ParseDecimal: plain digit strings, leading zeros allowed, parse up to
 * 2147483647 by default, while signs, blanks, fractions, hex, trailing text and larger values are
 * rejected.
 */
#include "platform/decimal.h"

#include <gtest/gtest.h>

#include <string>

TEST(ParseDecimal, DigitsOnlyUpToTheLargest) {
    EXPECT_EQ(platform::ParseDecimal("0"), 0);
    EXPECT_EQ(platform::ParseDecimal("007"), 7);
    EXPECT_EQ(platform::ParseDecimal("1618"), 1618);
    EXPECT_EQ(platform::ParseDecimal("2147483647"), 2147483647);
    EXPECT_EQ(platform::ParseDecimal("999", 999), 999);
    for (const std::string text :
         {"", "-1", "+1", " 1", "1 ", "1.0", "0x10", "12a", "2147483648", "99999999999999999999"})
        EXPECT_FALSE(platform::ParseDecimal(text)) << text;
    // An explicit limit is inclusive: 999 passes, 1000 fails.
    EXPECT_FALSE(platform::ParseDecimal("1000", 999));
}
