#include "registration/text_rules.h"

#include <gtest/gtest.h>

namespace registration {
namespace {

TEST(TrimBlanks, RemovesBlanksThenTabsInThatOrder) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"\t a", " a"},  // a blank after a leading tab survives
        {" \ta", "a"},   // a tab after a leading blank does not
        {"  a b  ", "a b"},
        {"a\t \t", "a\t "},
        {"\ta\t", "a"},
        {" \t a \t ", " a "},
        {"\r\na\r\n", "\r\na\r\n"},  // only blanks and tabs count
        {"   ", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(TrimBlanks(c.in), c.out) << c.in;
}

TEST(IsSamePath, ComparesSlashesAndLetterCaseOnly) {
    struct Case {
        std::string a, b;
        bool same;
    };
    const Case cases[] = {
        {"D:\\PTC\\Work\\protk.dat", "d:/ptc/work/PROTK.DAT", true},
        {"D:\\x\\", "D:\\x", false},  // trailing separators are not normalised
        {"D:\\x\\..\\y", "D:\\y", false},
        {"环境A", "环境a", true},
        {"\x81\x41", "\x81\x61", false},  // the trail byte of a character is no letter
        {"", "", true},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSamePath(c.a, c.b), c.same) << c.a << " / " << c.b;
}

TEST(NormalizedFolder, TurnsSlashesAndEndsInOneBackslash) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"D:/PTC/Work", "D:\\PTC\\Work\\"},
        {"D:\\PTC\\Work\\", "D:\\PTC\\Work\\"},
        {"D:\\PTC\\Work/", "D:\\PTC\\Work\\"},
        // 誠, 謀 and 衆 end in the byte 5C, which is no backslash.
        {"D:\\gbk\\誠", "D:\\gbk\\誠\\"},
        {"D:/gbk/謀", "D:\\gbk\\謀\\"},
        {"D:\\gbk\\衆\\", "D:\\gbk\\衆\\"},
    };
    for (const Case& c : cases) EXPECT_EQ(NormalizedFolder(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace registration
