/*
 * Tests conversions between GBK, UTF-8 and wide text. Converting GBK to UTF-8 in place and back
 * again must restore the original bytes and agree with ToUtf8, which leaves its argument
 * unchanged. Invalid UTF-8, and characters GBK lacks, become question marks.
 */
#include "support/text_encoding.h"

#include <gtest/gtest.h>

#include "testsupport/temp_dir.h"

namespace {

using testsupport::U8;

TEST(TextEncoding, GbkTextsSurviveTheTripThroughUtf8) {
    // 昞 is 0x95 0x5C: its second byte is a backslash.
    for (std::string gbk :
         {"", "Creo2.0", "环境1", "D:\\PTC\\工作目录\\", "昞", "€", "已安装 ok"}) {
        std::string text = gbk;
        support::AnsiToUtf8(text);
        // The in-place conversion and the copying one must give the same UTF-8.
        EXPECT_EQ(text, support::ToUtf8(gbk));
        support::Utf8ToAnsi(text);
        EXPECT_EQ(text, gbk);
    }
}

TEST(TextEncoding, ToUtf8GivesUtf8AndLeavesItsArgument) {
    const std::string gbk = "中文";
    EXPECT_EQ(support::ToUtf8(gbk), U8(u8"中文"));
    // The argument still holds its original GBK bytes after the call.
    EXPECT_EQ(gbk, "\xD6\xD0\xCE\xC4");
}

TEST(TextEncoding, Utf8ThatIsNotValidOrNotInGbkBecomesQuestionMarks) {
    struct Case {
        std::string utf8;
        std::string gbk;
    };
    const Case cases[] = {
        {"a\xFFz", "a?z"},
        {"\xC0\xAF", "??"},             // overlong slash
        {"\xE4\xB8", "?"},              // cut short
        {"\xE4\xB8\xAD\xE6", "中?"},    // cut short after a good character
        {U8(u8"x\U0001F600y"), "x?y"},  // GBK has no such character
        {U8(u8"é"), "\xA8\xA6"},
    };
    for (const Case& c : cases) {
        std::string text = c.utf8;
        support::Utf8ToAnsi(text);
        EXPECT_EQ(text, c.gbk) << c.utf8;
    }
}

TEST(TextEncoding, WideToAnsiUsesQuestionMarksForWhatGbkLacks) {
    EXPECT_EQ(support::WideToAnsi(u"中A"), "中A");
    // A character outside the basic plane arrives as a UTF-16 surrogate pair, yet it yields a
    // single question mark.
    EXPECT_EQ(support::WideToAnsi(u"a\U0001F600b"), "a?b");
    EXPECT_EQ(support::WideToAnsi(u""), "");
}

}  // namespace
