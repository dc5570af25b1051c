#include "platform/codepage.h"

#include <gtest/gtest.h>

namespace {

using platform::codepage::CodePage;
using platform::codepage::FromWide;
using platform::codepage::ToWide;

TEST(CodePage, GbkLiteralsRoundTripThroughUtf16AndUtf8) {
    for (std::string gbk : {"已安装", "环境1", "Creo2.0", "", "€", "\x95\x5C"}) {
        const std::u16string wide = ToWide(CodePage::Gbk, gbk);
        EXPECT_EQ(FromWide(CodePage::Gbk, wide), gbk);
        const std::string utf8 = FromWide(CodePage::Utf8, wide);
        EXPECT_EQ(FromWide(CodePage::Gbk, ToWide(CodePage::Utf8, utf8)), gbk);
    }
    EXPECT_EQ(ToWide(CodePage::Gbk, "中文"), u"中文");
    EXPECT_EQ(FromWide(CodePage::Utf8, u"中文"), "\xE4\xB8\xAD\xE6\x96\x87");
}

TEST(CodePage, InvalidInputIsReplacedNeverRejected) {
    struct Case {
        CodePage from;
        std::string in;
        std::u16string wide;
    };
    const Case cases[] = {
        {CodePage::Utf8, "a\xFFz", u"a\uFFFDz"},
        {CodePage::Utf8, "\xC0\xAF", u"\uFFFD\uFFFD"},            // overlong slash
        {CodePage::Utf8, "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
        {CodePage::Utf8, "\xE4\xB8", u"\uFFFD"},                  // cut short at the end
        {CodePage::Utf8, "\xF0\x9F\x98\x80", u"\U0001F600"},
        {CodePage::Gbk, "\x81", u"?"},  // lead byte at the end
        {CodePage::Gbk,
         "\xFF"
         "a",
         u"?a"},
    };
    for (const Case& c : cases) EXPECT_EQ(ToWide(c.from, c.in), c.wide) << c.in;
}

TEST(CodePage, CharactersGbkLacksBecomeQuestionMarks) {
    EXPECT_EQ(FromWide(CodePage::Gbk, u"a\U0001F600b\uFFFD"), "a?b?");
    EXPECT_EQ(FromWide(CodePage::Gbk, std::u16string(1, u'\xD800')), "?");
    EXPECT_EQ(FromWide(CodePage::Utf8, std::u16string(1, u'\xDC00')), "\xEF\xBF\xBD");
}

// One behaviour on every system for what code page 936 cannot represent or
// decode: no best-fit guesses, the user-defined areas on the private use area
// as Windows maps them, a lead byte without a valid trail byte on its own.
TEST(CodePage, SameBehaviourOnEverySystem) {
    struct Case {
        std::string gbk;
        std::u16string wide;
    };
    const Case decoding[] = {
        {"\x80", u"\u20AC"},     {"\xAA\xA1", u"\uE000"},  // first user-defined area
        {"\xAF\xFE", u"\uE233"}, {"\xF8\xA1", u"\uE234"},  // second
        {"\xFE\xFE", u"\uE4C5"}, {"\xA1\x40", u"\uE4C6"},  // third
        {"\xA7\xA0", u"\uE765"}, {"\x81\x20", u"? "},      // lead byte, then no trail byte
        {"\x81\x7F", u"?\x7F"},  {"\xFF\x41", u"?A"},     {"\xD5", u"?"},
    };
    for (const Case& c : decoding) EXPECT_EQ(ToWide(CodePage::Gbk, c.gbk), c.wide) << c.gbk;

    const Case encoding[] = {
        {"?", u"\u00B2"},  // superscript two: no best fit to '2'
        {"?", u"\u00C0"},  // A with grave: no best fit to 'A'
        {"?", u"\u2153"},        {"\xAA\xA1", u"\uE000"}, {"\xA7\xA0", u"\uE765"},
        {"\xD6\xD0", u"\u4E2D"}, {"?", u"\U0001F600"},
    };
    for (const Case& c : encoding) EXPECT_EQ(FromWide(CodePage::Gbk, c.wide), c.gbk) << c.gbk;
}

TEST(CodePage, EveryMappedPairRoundTrips) {
    int mapped = 0;
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) continue;
            const std::string pair = {static_cast<char>(lead), static_cast<char>(trail)};
            const std::u16string wide = ToWide(CodePage::Gbk, pair);
            if (wide == u"?") continue;
            ++mapped;
            ASSERT_EQ(wide.size(), 1u) << lead << " " << trail;
            ASSERT_EQ(FromWide(CodePage::Gbk, wide), pair) << lead << " " << trail;
            ASSERT_EQ(
                FromWide(CodePage::Gbk, ToWide(CodePage::Utf8, FromWide(CodePage::Utf8, wide))),
                pair);
        }
    }
    EXPECT_GE(mapped, 21791 + 1894);  // GBK double-byte characters and the user-defined areas
}

}  // namespace
