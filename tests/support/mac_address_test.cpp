/*
 * Checks MAC address formatting and the machine-wide MAC text. One address becomes six upper-case
 * hexadecimal pairs joined by hyphens: bytes past the sixth are dropped, and missing bytes count
 * as zero. The text for the whole machine formats each adapter's address in the order the platform
 * lists them and joins them with semicolons.
 */
#include "support/mac_address.h"

#include <gtest/gtest.h>

#include <cctype>
#include <vector>

#include "platform/adapters.h"

namespace {

// "0A-1B-2C-3D-4E-5F;..." with upper-case hexadecimal digits, or empty.
bool HasMacTextForm(const std::string& text) {
    if (text.empty()) return true;
    // Each address takes 17 characters and each separator one more, so n addresses make 18n - 1
    // characters. For example, one address gives 17 + 1 = 18, which divides evenly.
    if ((text.size() + 1) % 18 != 0) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t at = i % 18;
        const char c = text[i];
        if (at == 17 && c != ';') return false;
        // Within each 18-character block, offsets 2, 5, 8, 11 and 14 must hold hyphens and offset
        // 17 the semicolon.
        if (at < 17 && at % 3 == 2 && c != '-') return false;
        if (at < 17 && at % 3 != 2 && !std::isdigit(c) && (c < 'A' || c > 'F')) return false;
    }
    return true;
}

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
        // The expected text is built from the same adapter list, so a change in order or separator
        // fails the comparison.
        expected += (expected.empty() ? "" : ";") + support::FormatMacAddress(address);
    }
    const std::string text = support::GetMacAddressText();
    EXPECT_EQ(text, expected);
    EXPECT_TRUE(HasMacTextForm(text)) << text;
}

}  // namespace
