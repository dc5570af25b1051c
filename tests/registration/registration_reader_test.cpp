/*
 * Tests the readers of RegistrationFile against bytes written as they stand into the fixture's
 * folder: block names, the block test, key lookup, entry conversion and the search for an entry
 * across files. A name line is recognised by its prefix at the very start of a line. Names and
 * keys are compared without regard to case after trimming, and values are trimmed of blanks first
 * and then of tabs. FindEntry walks the list in order and takes the first block that has a
 * STARTUP, and ReaderOpenCount shows that it opens each file once.
 */
#include <gtest/gtest.h>

#include "registration/reader_open_count.h"
#include "registration/registration_file.h"
#include "registration_test_support.h"

namespace registration {
namespace {

namespace RF = RegistrationFile;
using Names = std::vector<std::string>;

class RegistrationReading : public testing::RegistrationFolder {};

// Upper- and lower-case keywords, a tab as well as a blank for separator, and a comment line
// first, so each reader has to cope with all three.
const char* const kTwoBlocks =
    "!comment\r\n"
    "NAME Foo\r\n"
    "STARTUP dll\r\n"
    "END\r\n"
    "name\tbar\r\n"
    "startup\tspawn\r\n"
    "end\r\n";

TEST_F(RegistrationReading, BlockNamesAndTheirTests) {
    Write("a.dat", kTwoBlocks);
    Names names = {"kept"};
    // ReadBlockNames appends to what the vector holds; a missing file or an empty path adds
    // nothing.
    RF::ReadBlockNames(Win("a.dat"), names);
    EXPECT_EQ(names, (Names{"kept", "Foo", "bar"}));
    RF::ReadBlockNames(Win("missing.dat"), names);
    RF::ReadBlockNames("", names);
    EXPECT_EQ(names.size(), 3u);

    struct Case {
        std::string name;
        bool has;
    };
    // The test trims blanks and tabs and ignores case, but matches the whole name: "Fo" misses
    // "Foo", and an empty or blank name never matches.
    const Case cases[] = {
        {"foo", true}, {" \tBAR ", true}, {"Fo", false}, {"", false}, {"  ", false}};
    for (const Case& c : cases) EXPECT_EQ(RF::HasBlock(Win("a.dat"), c.name), c.has) << c.name;
    EXPECT_FALSE(RF::HasBlock(Win("missing.dat"), "foo"));
    EXPECT_FALSE(RF::HasBlock("", "foo"));
}

TEST_F(RegistrationReading, NameLinesAreRecognisedByPrefixAndNeverIndented) {
    Write("a.dat",
          "names  Plural\r\n"  // "names" counts as a name line
          "  NAME Indented\r\n"
          "\tname Tabbed\r\n"
          "NAME\r\n"
          "Name\t 环境A \r\n");
    Names names;
    RF::ReadBlockNames(Win("a.dat"), names);
    // "names" passes the prefix test, so its name is "Plural"; indented lines are no name lines; a
    // bare NAME gives an empty name; the trailing blank after 环境A is trimmed.
    EXPECT_EQ(names, (Names{"Plural", "", "环境A"}));
    // Only the ASCII letter differs in case here, and it still matches.
    EXPECT_TRUE(RF::HasBlock(Win("a.dat"), "环境a"));
    EXPECT_FALSE(RF::HasBlock(Win("a.dat"), "Indented"));
}

TEST_F(RegistrationReading, ListsWalkEveryFileInOrder) {
    Write("a.dat", "NAME one\r\nEND\r\nNAME two\r\nEND");
    Write("b.dat", "NAME two\r\nEND\r\nNAME three\r\nEND");
    const Names files = {Win("a.dat"), Win("missing.dat"), Win("b.dat")};
    Names names = {"stale"};
    // Unlike ReadBlockNames, this call clears the vector first, so "stale" is gone. A missing file
    // is skipped and names repeated across files are kept.
    RF::ReadAllBlockNames(files, names);
    EXPECT_EQ(names, (Names{"one", "two", "two", "three"}));
    EXPECT_TRUE(RF::IsRegistered(files, " THREE "));
    EXPECT_FALSE(RF::IsRegistered(files, "four"));
    EXPECT_FALSE(RF::IsRegistered(files, ""));
    EXPECT_FALSE(RF::IsRegistered({}, "one"));
}

// The search for a key starts at the first block of the name and stops at its END, so the second
// "first" block and its REVISION 7 are never reached.
TEST_F(RegistrationReading, KeyValuesInsideTheFirstBlockOfTheName) {
    Write("a.dat",
          "NAME first\r\n"
          "DELAY_START\tTRUE\r\n"
          "delay_startx TRUE\r\n"
          "revisionX 9\r\n"
          "  REVISION 8\r\n"
          "END\r\n"
          "NAME open\r\n"  // no end line: the search runs on into the next block
          "STARTUP dll\r\n"
          "NAME next\r\n"
          "STARTUP java\r\n"
          "REVISION  \t 2.0 \t\r\n"
          "END\r\n"
          "NAME first\r\n"
          "REVISION 7\r\n"
          "END\r\n");
    struct Case {
        std::string name, key, value;
    };
    // The case "first"/"revision" gives empty: "revisionX 9" lacks the separator and "  REVISION
    // 8" is indented.
    const Case cases[] = {
        {"first", "delay_start", "TRUE"},
        {"FIRST", "DELAY_START", "TRUE"},
        {"first", "revision", ""},  // not a key without its separator, nor indented
        {"open", "startup", "dll"},
        {"open", "revision", " 2.0 "},     // from the next block
        {"next", "revision", " 2.0 "},     // blanks first, then tabs: inner blanks stay
        {" next\t", "revision", " 2.0 "},  // the name asked for is trimmed, as HasBlock does
        {" ", "startup", ""},
        {"missing", "startup", ""},
        {"", "startup", ""},
        {"first", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RF::GetBlockValue(Win("a.dat"), c.name, c.key), c.value)
            << c.name << "/" << c.key;
    }
    EXPECT_EQ(RF::GetBlockValue(Win("missing.dat"), "first", "revision"), "");
}

// Each block has keys of the other startup kind (JAVA_APP_CLASS under DLL, EXEC_FILE under java),
// and the expected entries leave those fields unset.
TEST_F(RegistrationReading, EntriesConvertTheirValues) {
    Write("a.dat",
          "NAME dllplug\r\n"
          "STARTUP DLL\r\n"
          "EXEC_FILE\tD:\\p\\x.dll\r\n"
          "TEXT_DIR\tD:\\p\\text\r\n"
          "JAVA_APP_CLASS ignored\r\n"
          "FAIL_TOL TRUE\r\n"
          "UNICODE_ENCODING FALSE\r\n"
          "DELAY_START true\r\n"
          "ALLOW_STOP TRUE\r\n"
          "DESCRIPTION 插件说明\r\n"
          "REVISION 1.2\r\n"
          "#INSTANCE_ID\t123\r\n"
          "END\r\n"
          "NAME javaplug\r\n"
          "STARTUP java\r\n"
          "EXEC_FILE ignored\r\n"
          "java_app_class C\r\n"
          "java_app_classpath P\r\n"
          "java_app_start S\r\n"
          "java_app_stop T\r\n"
          "unicode_encoding no\r\n"
          "delay_start yes\r\n"
          "#instance_id abc\r\n"
          "END\r\n"
          "NAME bare\r\n"
          "#INSTANCE_ID 42x\r\n"
          "END\r\n");
    RegistrationEntry dll;
    // The entry takes the name as asked for, not the block's own spelling "dllplug"; STARTUP keeps
    // its spelling "DLL".
    dll.name = "DLLPLUG";
    dll.startup = "DLL";
    dll.exec_file = "D:\\p\\x.dll";
    dll.text_dir = "D:\\p\\text";
    // FAIL_TOL stays a string; DELAY_START "true" counts as true, so that match ignores case.
    dll.fail_tol = "TRUE";
    dll.unicode_encoding = false;
    dll.delay_start = true;
    dll.allow_stop = true;
    dll.description = "插件说明";
    dll.revision = "1.2";
    dll.instance_id = 123;
    EXPECT_EQ(RF::ReadEntry(Win("a.dat"), "DLLPLUG"), dll);

    RegistrationEntry java;
    java.name = "javaplug";
    java.startup = "java";
    java.java_app_class = "C";
    java.java_app_classpath = "P";
    java.java_app_start = "S";
    java.java_app_stop = "T";
    // "no" and "yes" give no set flags, and "abc" sets no instance id, so all of them stay at the
    // defaults.
    EXPECT_EQ(RF::ReadEntry(Win("a.dat"), "javaplug"), java);

    RegistrationEntry bare;
    bare.name = "bare";
    // "42x" gives 42: the leading digits are taken and the rest is ignored.
    bare.instance_id = 42;
    EXPECT_EQ(RF::ReadEntry(Win("a.dat"), "bare"), bare);
    EXPECT_EQ(RF::ReadEntry(Win("a.dat"), "missing"), RegistrationEntry{});
}

TEST_F(RegistrationReading, FindEntryNeedsAStartupAndPrefersTheFirstFile) {
    Write("a.dat", "NAME both\r\nSTARTUP dll\r\nREVISION 1\r\nEND\r\nNAME nostart\r\nEND");
    Write("b.dat",
          "NAME both\r\nSTARTUP spawn\r\nREVISION 2\r\nEND\r\n"
          "NAME second\r\nSTARTUP dll\r\nEND\r\nNAME nostart\r\nREVISION 5\r\nEND");
    const Names files = {Win("a.dat"), Win("b.dat")};
    RegistrationEntry entry;
    EXPECT_TRUE(RF::FindEntry(files, "both", entry));
    EXPECT_EQ(entry.revision, "1");
    EXPECT_TRUE(RF::FindEntry(files, "second", entry));
    EXPECT_EQ(entry.startup, "dll");

    // Seen by HasBlock, yet not found: the last file's entry is handed back.
    EXPECT_TRUE(RF::HasBlock(Win("a.dat"), "nostart"));
    // Neither file has a nostart block with a STARTUP, so the call fails, yet it leaves the entry
    // read from the last file, with REVISION 5.
    EXPECT_FALSE(RF::FindEntry(files, "nostart", entry));
    EXPECT_EQ(entry.name, "nostart");
    EXPECT_EQ(entry.revision, "5");

    EXPECT_FALSE(RF::FindEntry(files, "missing", entry));
    // Where no file has the block, the entry is reset to the default.
    EXPECT_EQ(entry, RegistrationEntry{});

    entry.revision = "untouched";
    // An empty list reads nothing, so the caller's entry is left exactly as it was.
    EXPECT_FALSE(RF::FindEntry({}, "both", entry));
    EXPECT_EQ(entry.revision, "untouched");
}

TEST_F(RegistrationReading, NamesAreTrimmedTwiceByTheBlockTestAndTheValueLookup) {
    // "name", blank, tab, blank, "x": the name read is " x" (blanks go before
    // tabs). Trimmed again it is "x", for the block test and the key lookup alike.
    Write("a.dat", "name \t x\r\nSTARTUP dll\r\nEND");
    Names names;
    RF::ReadBlockNames(Win("a.dat"), names);
    EXPECT_EQ(names, Names{" x"});
    EXPECT_TRUE(RF::HasBlock(Win("a.dat"), "x"));
    EXPECT_EQ(RF::GetBlockValue(Win("a.dat"), "x", "startup"), "dll");
    EXPECT_EQ(RF::GetBlockValue(Win("a.dat"), " x", "startup"), "dll");
    EXPECT_EQ(RF::GetBlockValue(Win("a.dat"), " ", "startup"), "");
    RegistrationEntry entry;
    EXPECT_TRUE(RF::FindEntry({Win("a.dat")}, "x", entry));
    EXPECT_EQ(entry.name, "x");
    EXPECT_EQ(entry.startup, "dll");
}

TEST_F(RegistrationReading, EncodedFilesReadLikeAnsi) {
    const std::string text = "NAME 插件\r\nSTARTUP dll\r\nREVISION 版本1\r\nEND\r\n";
    // Each encoding is written with its mark; reading must give the same names and values as the
    // GBK text.
    for (FileEncoding encoding :
         {FileEncoding::Utf8, FileEncoding::Utf16LE, FileEncoding::Utf16BE}) {
        WriteEncoded("a.dat", text, encoding);
        RegistrationEntry entry;
        EXPECT_TRUE(RF::FindEntry({Win("a.dat")}, "插件", entry));
        EXPECT_EQ(entry.revision, "版本1");
    }
}

TEST_F(RegistrationReading, AnEntryCostsOneOpeningPerFile) {
    Write("a.dat", "NAME x\r\nEND");
    Write("b.dat", "NAME y\r\nSTARTUP dll\r\nDELAY_START TRUE\r\nREVISION 3\r\nEND");
    const auto before = ReaderOpenCount();
    RegistrationEntry entry;
    EXPECT_TRUE(RF::FindEntry({Win("a.dat"), Win("b.dat")}, "y", entry));
    // Two files, two openings: the entry reads several keys, yet each file is opened once.
    EXPECT_EQ(ReaderOpenCount() - before, 2u);
}

}  // namespace
}  // namespace registration
