// The journal of a change and the names a change uses: what is written reads
// back, and text that recovery could be misled by is refused.
#include "install/change_journal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using install::ChangeJournal;

// Fills every field with a value other than its default, including non-ASCII text, spaces in the
// plug-in name and the registration path, and a kept entry in a subfolder, so that a round trip
// which dropped or mangled any of them would fail the comparison.
ChangeJournal Sample() {
    ChangeJournal journal;
    journal.kind = ChangeJournal::Kind::Delete;
    journal.state = ChangeJournal::State::Committed;
    journal.owner = 4321;
    journal.ownerProgram = "qvx.exe";
    journal.plugin = "测量 工具";
    journal.hadPlugin = true;
    journal.createdGroup = true;
    journal.registration = "D:\\PTC\\Work 1\\qvxreg.dat";
    journal.registrationExisted = true;
    journal.keptEntries = {"settings.ini", "x64\\cache\\誠.bin"};
    return journal;
}

// The formatted lines are separated by "\r\n", as the search patterns in the next test show. A
// kept entry holding a line break would therefore split into two lines, so FormatJournal must
// refuse it rather than write it.
TEST(ChangeJournal, WhatIsWrittenReadsBack) {
    std::string text;
    ASSERT_TRUE(install::FormatJournal(Sample(), text));
    const auto read = install::ParseJournal(text);
    ASSERT_TRUE(read);
    EXPECT_TRUE(*read == Sample()) << text;

    ChangeJournal broken = Sample();
    broken.keptEntries.push_back("two\r\nlines");
    EXPECT_FALSE(install::FormatJournal(broken, text));
}

TEST(ChangeJournal, TextThatCouldMisleadRecoveryIsRefused) {
    std::string good;
    ASSERT_TRUE(install::FormatJournal(Sample(), good));
    // The pattern includes the line break before the key, so it matches only at the start of a
    // line. Replacing it with "" removes the plug-in line entirely.
    const std::string plugin = "\r\nplugin 测量 工具";
    const struct {
        const char* what;
        std::string from, to;
    } cases[] = {
        {"another header", "qvx-change 1", "qvx-change 2"},
        {"an unknown key", "\r\nowner", "\r\nowners"},
        {"an owner that is no number", "owner 4321", "owner 43x"},
        {"a flag that is no flag", "had-plugin 1", "had-plugin yes"},
        {"a plug-in folder above the group", plugin, "\r\nplugin .."},
        {"a plug-in path of two folders", plugin, "\r\nplugin a\\b"},
        {"a plug-in on a drive", plugin, "\r\nplugin C:x"},
        {"no plug-in", plugin, ""},
        {"a kept entry above the folder", "kept settings.ini", "kept ..\\..\\config.pro"},
        {"a kept entry with a forward slash", "kept settings.ini", "kept a/../../b"},
        {"an empty kept entry", "kept settings.ini", "kept "},
    };
    // Each case starts from the well-formed text, replaces the first match of `from` with `to`,
    // and expects ParseJournal to refuse the result. The ASSERT_NE guards against a pattern that
    // no longer occurs, which would otherwise let a case pass without testing anything. For
    // example, "kept settings.ini" becomes "kept ..\\..\\config.pro".
    for (const auto& c : cases) {
        std::string text = good;
        const std::size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.what;
        text.replace(at, c.from.size(), c.to);
        EXPECT_FALSE(install::ParseJournal(text)) << c.what;
    }
    EXPECT_FALSE(install::ParseJournal(""));
}

TEST(ChangeJournal, NamesOfAChange) {
    // All four names lie directly in the given folder and combine "~qvx" with the change number.
    // The journal and the registration copy are files; staging and backup end with a backslash, as
    // folders do.
    const install::ChangeNames names = install::NamesOfChange("D:\\P\\誠", 12);
    EXPECT_EQ(names.journal, "D:\\P\\誠\\~qvx12.journal");
    EXPECT_EQ(names.staging, "D:\\P\\誠\\~qvx12.new\\");
    EXPECT_EQ(names.backup, "D:\\P\\誠\\~qvx12.old\\");
    EXPECT_EQ(names.registrationCopy, "D:\\P\\誠\\~qvx12.reg");

    const struct {
        const char* name;
        std::optional<int> number;
    } cases[] = {
        {"~qvx12.journal", 12},
        {"~qvx1.new", 1},
        {"~qvx1.old", 1},
        {"~qvx100.reg", 100},
        {"~qvx3.journal.~77-0.tmp", 3},
        {"~qvx3.reg.~77-12.tmp", 3},
        {"~qvx3.new.~77-0.tmp", {}},
        {"~qvx3.journal.~x.tmp", {}},
        {"~qvx.new", {}},
        {"~qvx01.new", {}},
        {"~qvx1.bak", {}},
        {"~QVX1.new", {}},
        {"x~qvx1.new", {}},
    };
    // The cases expect a number only with one of the four suffixes. A ".~digits-digits.tmp" tail
    // is accepted after journal and reg, but not after new. A missing number, a leading zero,
    // another suffix, an upper-case prefix, or a prefix not at the start all give none.
    for (const auto& c : cases) EXPECT_EQ(install::ChangeNumberOf(c.name), c.number) << c.name;
}

}  // namespace
