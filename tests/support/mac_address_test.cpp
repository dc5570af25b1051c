#include "support/mac_address.h"

#include <gtest/gtest.h>

#include <regex>
#include <vector>

#include "platform/adapters.h"

namespace {

TEST(MacAddress, SixBytesInUpperCaseHexWithHyphens) {
    struct Case {
        std::vector<unsigned char> address;
        const char* text;
    };
    const Case cases[] = {
        {{0x02, 0xfc, 0x00, 0x0a, 0xbc, 0xff}, "02-FC-00-0A-BC-FF"},
        {{1, 2, 3, 4, 5, 6, 7, 8}, "01-02-03-04-05-06"},  // only the first six count
        {{0xaa, 0xbb}, "AA-BB-00-00-00-00"},
        {{}, "00-00-00-00-00-00"},
    };
    for (const Case& c : cases) EXPECT_EQ(support::FormatMacAddress(c.address), c.text);
}

TEST(MacAddress, TextJoinsEveryAdapterInOrderBySemicolons) {
    std::string expected;
    for (const auto& address : platform::adapters::HardwareAddresses()) {
        expected += (expected.empty() ? "" : ";") + support::FormatMacAddress(address);
    }
    const std::string text = support::GetMacAddressText();
    EXPECT_EQ(text, expected);
    EXPECT_TRUE(std::regex_match(text, std::regex(R"((([0-9A-F]{2}-){5}[0-9A-F]{2}(;|$))*)")))
        << text;
}

}  // namespace
