#include "support/gbk_text.h"

#include <gtest/gtest.h>

namespace {

// 誠 is D5 5C, 謀 D6 5C and 衆 D0 5C: their second byte is a backslash.
TEST(GbkText, CharactersAreOneOrTwoBytes) {
    struct Case {
        std::string text;
        std::size_t at, length;
    };
    const Case cases[] = {
        {"a\\", 0, 1},      {"a\\", 1, 1},      {"誠", 0, 2}, {"謀x", 0, 2},
        {"x衆", 1, 2},      {"\x81\x41", 0, 2},  // an ASCII letter as the second byte
        {"\x81", 0, 1},                          // no second byte
        {"\x81/", 0, 1},                         // '/' is none
        {"\x81\x7f", 0, 1},                      // nor is 0x7F
        {"\x80\\", 0, 1},                        // 0x80 leads no character
    };
    for (const Case& c : cases) {
        EXPECT_EQ(support::GbkCharacterLength(c.text, c.at), c.length) << c.text << " @" << c.at;
    }
}

TEST(GbkText, SeparatorsAreWholeCharacters) {
    struct Case {
        std::string path;
        bool endsWithSeparator;
        std::string withSeparator;
        std::string folderPart;
    };
    const Case cases[] = {
        {"D:\\gbk\\誠", false, "D:\\gbk\\誠\\", "D:\\gbk\\"},
        {"D:\\gbk\\謀", false, "D:\\gbk\\謀\\", "D:\\gbk\\"},
        {"D:\\gbk\\衆", false, "D:\\gbk\\衆\\", "D:\\gbk\\"},
        {"D:\\gbk\\誠\\", true, "D:\\gbk\\誠\\", "D:\\gbk\\誠\\"},
        {"D:/gbk/誠/", true, "D:/gbk/誠/", ""},
        {"誠a.txt", false, "誠a.txt\\", ""},
        {"D:\\x", false, "D:\\x\\", "D:\\"},
        {"D:\\x\\", true, "D:\\x\\", "D:\\x\\"},
        {"D:/x/", true, "D:/x/", ""},
        {"\x81\\", false, "\x81\\\\", ""},  // one character 81 5C
        {"\x81/", true, "\x81/", ""},       // '/' is no second byte
        {"\\", true, "\\", "\\"},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(support::EndsWithSeparator(c.path), c.endsWithSeparator) << c.path;
        EXPECT_EQ(support::WithTrailingSeparator(c.path), c.withSeparator) << c.path;
        EXPECT_EQ(support::FolderPart(c.path), c.folderPart) << c.path;
    }
}

}  // namespace
