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

}  // namespace
