/*
 * Tests the editing calls of RegistrationFile: building an install block from a plugin's text and
 * folder, replacing, upserting and removing blocks, and setting one key's value. Each test judges
 * a call by the exact bytes the file holds afterwards. The RegistrationFolder fixture gives each
 * test a temporary folder, Win turns a name in it into the Windows path the library takes, and
 * Write and Read move raw bytes so that line ends, encodings and marks can be compared exactly.
 * The cases cover trimmed, case-blind name matching, rewriting in CR LF, keeping a UTF encoding
 * where GBK lacks characters, rewrites that must never begin with byte order mark bytes, and files
 * that cannot be read or written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "registration/registration_file.h"
#include "registration_test_support.h"
#include "rewrite_failures.h"
#include "testsupport/temp_dir.h"
#include "testsupport/unreadable_file.h"

namespace registration {
namespace {

namespace RF = RegistrationFile;
using Files = std::vector<std::string>;
using testsupport::U8;

// The encodings the Unicode cases loop over; EncodeText and EncodeUtf8Text put each one's mark in
// front, so the library must detect the encoding from the bytes alone.
constexpr FileEncoding kUnicodeEncodings[] = {FileEncoding::Utf8, FileEncoding::Utf16LE,
                                              FileEncoding::Utf16BE};

// Adds nothing to RegistrationFolder; it only gives these tests their own suite name.
class RegistrationEdits : public testing::RegistrationFolder {};
using testing::RewriteFailures;

// The cases show the rules: every line is rewritten with CR LF, EXEC_FILE and TEXT_DIR are written
// in upper case with a tab and the folder before their value, and an empty text or an empty folder
// yields an empty block. Here the #INSTANCE_ID line, placed just before END, appears only where
// the id is not 0 and a TEXT_DIR line exists.
TEST(BuildInstallBlock, PutsTheFolderBeforeThePathsAndAddsTheInstance) {
    struct Case {
        const char* what;
        std::string text, folder;
        std::int32_t id;
        std::string block;
    };
    // LF line ends and lower-case keys, so the expected block shows both the CR LF rewrite and the
    // keys written in upper case.
    const std::string plain = "NAME demo\nSTARTUP dll\nexec_file demo.dll\ntext_dir text\nEND";
    const std::string expected =
        "NAME demo\r\nSTARTUP dll\r\nEXEC_FILE\tD:\\P\\g\\demo\\demo.dll\r\n"
        "TEXT_DIR\tD:\\P\\g\\demo\\text\r\n#INSTANCE_ID\t42\r\nEND";
    // A folder with a trailing backslash or slash gets no second separator, so "D:\P\g\demo\" and
    // "D:\P\g\demo" give the same paths. A final line end is kept as CR LF, blank lines before the
    // first text are dropped, and a stray CR inside a line stays.
    const Case cases[] = {
        {"lf", plain, "D:\\P\\g\\demo", 42, expected},
        {"crlf", "NAME demo\r\nSTARTUP dll\r\nexec_file demo.dll\r\ntext_dir text\r\nEND",
         "D:\\P\\g\\demo", 42, expected},
        {"final line end", plain + "\r\n", "D:\\P\\g\\demo\\", 42, expected + "\r\n"},
        {"id 0", plain, "D:\\P\\g\\demo", 0,
         "NAME demo\r\nSTARTUP dll\r\nEXEC_FILE\tD:\\P\\g\\demo\\demo.dll\r\n"
         "TEXT_DIR\tD:\\P\\g\\demo\\text\r\nEND"},
        {"forward slashes stay", "EXEC_FILE  a.dll ", "D:/P/g/demo/", 1,
         "EXEC_FILE\tD:/P/g/demo/a.dll"},
        {"leading blank lines vanish, inner ones stay, stray cr kept",
         "\n\nNAME x\r\n\nkey v\r\r\nEND", "F", 5, "NAME x\r\n\r\nkey v\r\r\nEND"},
        {"no text_dir, no instance", "NAME x\nEND", "F", 5, "NAME x\r\nEND"},
        // 誠, 謀 and 衆 end in the byte 5C, which is no backslash.
        {"folder ending in 誠", "EXEC_FILE demo.dll", "D:\\P\\誠", 0,
         "EXEC_FILE\tD:\\P\\誠\\demo.dll"},
        {"folder ending in 謀", "TEXT_DIR text", "D:\\P\\謀", 0, "TEXT_DIR\tD:\\P\\謀\\text"},
        {"folder ending in 衆\\", "EXEC_FILE a.dll", "D:\\P\\衆\\", 0,
         "EXEC_FILE\tD:\\P\\衆\\a.dll"},
        {"empty text", "", "F", 5, ""},
        {"empty folder", plain, "", 5, ""},
    };
    for (const Case& c : cases) {
        // The case's label is streamed so that a failure names the case it came from.
        EXPECT_EQ(RF::BuildInstallBlock(c.text, c.folder, c.id), c.block) << c.what;
    }
}

// Exactly the values BuildInstallBlock puts after the folder, so that a check
// of them sees what will be registered.
TEST(InstallBlockPaths, GivesTheValuesBuildInstallBlockPlacesInTheFolder) {
    // The keys are matched by prefix, so "EXEC_FILEX y" gives "X y". Values are trimmed of blanks
    // and then of tabs, so the blank before the final tab of the first value stays. DESCRIPTION is
    // no path, and a bare TEXT_DIR line still gives an empty value.
    const std::string text =
        "NAME x\r\nexec_file   ..\\a.dll \t\nDESCRIPTION ..\\b\r\nTEXT_DIR\ttext\r\n"
        "EXEC_FILEX y\nTEXT_DIR\r\nEND\r\n";
    EXPECT_EQ(RF::InstallBlockPaths(text),
              (std::vector<std::string>{"..\\a.dll ", "text", "X y", ""}));
    // The folder "F\" ends in a backslash, so each path must appear after a tab as "F\" plus the
    // value and then CR LF; this holds both functions to the same set of values.
    const std::string block = RF::BuildInstallBlock(text, "F\\", 0);
    for (const std::string& path : RF::InstallBlockPaths(text))
        EXPECT_NE(block.find("\tF\\" + path + "\r\n"), std::string::npos) << path;
    // Text without EXEC_FILE or TEXT_DIR gives no paths.
    EXPECT_TRUE(RF::InstallBlockPaths("NAME x\nEND").empty());
}

// The block written where a file is created or a block is missing.
const std::string kBlockA = "NAME a\r\nSTARTUP dll\r\nEND";
// The replacement text; its STARTUP and REVISION differ from kBlockA, so a replaced block is told
// apart from the old one.
const std::string kNewA = "NAME a\r\nSTARTUP spawn\r\nREVISION 2\r\nEND";

// " A " is trimmed and matched without regard to case, so the first block, "NAME a", is the one
// replaced. Leading blank lines go, comment lines stay, and the file ends without a line end.
TEST_F(RegistrationEdits, ReplaceBlockPutsTheTextInPlaceOfTheFirstBlock) {
    Write("r.dat",
          "\r\n\r\n!top\r\n"
          "NAME a\r\nSTARTUP dll\r\nEND\r\n"
          "\r\n!between\r\n"
          "name A\r\nSTARTUP java\r\nend\r\n");
    EXPECT_TRUE(RF::ReplaceBlock(Win("r.dat"), " A ", kNewA, RF::MissingBlock::Refuse));
    EXPECT_EQ(Read("r.dat"),
              "!top\r\n" + kNewA +
                  "\r\n\r\n!between\r\n"
                  "name A\r\nSTARTUP java\r\nend");  // the second block of the name stays

    // With Refuse, a name no block has fails. A missing file fails too and is not created. An
    // empty name or an empty text fails even with Append.
    EXPECT_FALSE(RF::ReplaceBlock(Win("r.dat"), "b", kBlockA, RF::MissingBlock::Refuse));
    EXPECT_FALSE(RF::ReplaceBlock(Win("missing.dat"), "a", kBlockA, RF::MissingBlock::Refuse));
    EXPECT_FALSE(RF::ReplaceBlock(Win("r.dat"), "", kBlockA, RF::MissingBlock::Append));
    EXPECT_FALSE(RF::ReplaceBlock(Win("r.dat"), "a", "", RF::MissingBlock::Append));
    EXPECT_FALSE(HostExists("missing.dat"));
}

// Append on a missing file creates it with exactly the block. On an existing UTF-16LE file the
// block follows the old last line end, and because GBK holds every character the file is rewritten
// in ANSI without a mark.
TEST_F(RegistrationEdits, ReplaceBlockWithCreateAppendsOrCreates) {
    EXPECT_TRUE(RF::ReplaceBlock(Win("new.dat"), "a", kBlockA, RF::MissingBlock::Append));
    EXPECT_EQ(Read("new.dat"), kBlockA);

    WriteEncoded("u.dat", "\r\n!注释\r\nNAME b\r\nEND\r\n", FileEncoding::Utf16LE);
    EXPECT_TRUE(RF::ReplaceBlock(Win("u.dat"), "a", kBlockA, RF::MissingBlock::Append));
    EXPECT_EQ(Read("u.dat"), "!注释\r\nNAME b\r\nEND\r\n" + kBlockA);  // ANSI, no mark

    // A path into a folder that does not exist cannot be created, so the call fails.
    EXPECT_FALSE(RF::ReplaceBlock(Win("nofolder\\x.dat"), "a", kBlockA, RF::MissingBlock::Append));
}

// The cases show the order UpsertBlock keeps: the first file that holds the block has it replaced.
// Failing that, it is appended to qvxreg.dat wherever that stands in the list, or else to the last
// file, with a CR LF put in between where the file lacks one. A block without STARTUP still counts
// as present.
TEST_F(RegistrationEdits, UpsertReplacesWhereTheBlockIsOrAddsToTheOwnFile) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> before;  // file, content
        std::vector<std::pair<std::string, std::string>> after;
    };
    const std::string other = "NAME z\r\nEND";
    const Case cases[] = {
        {"replaced in the second file only",
         {{"one.dat", other}, {"two.dat", kBlockA}, {"qvxreg.dat", ""}},
         {{"one.dat", other}, {"two.dat", kNewA}, {"qvxreg.dat", ""}}},
        {"appended to qvxreg.dat in the middle of the list",
         {{"one.dat", other}, {"qvxreg.dat", ""}, {"two.dat", other}},
         {{"one.dat", other}, {"qvxreg.dat", kNewA}, {"two.dat", other}}},
        {"appended to the last file without qvxreg.dat",
         {{"one.dat", other}, {"two.dat", other}},
         {{"one.dat", other}, {"two.dat", other + "\r\n" + kNewA}}},
        {"a block without startup is still replaced",
         {{"one.dat", "NAME a\r\nEND"}, {"qvxreg.dat", ""}},
         {{"one.dat", kNewA}, {"qvxreg.dat", ""}}},
    };
    for (const Case& c : cases) {
        // The folder is emptied for each case, so no file from an earlier case can hold the block.
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directory(dir.path());
        Files files;
        for (const auto& [name, content] : c.before) {
            Write(name, content);
            files.push_back(Win(name));
        }
        EXPECT_TRUE(RF::UpsertBlock(kNewA, "a", files)) << c.what;
        for (const auto& [name, content] : c.after) EXPECT_EQ(Read(name), content) << c.what;
    }
    // An empty list offers no file to write, so the call fails.
    EXPECT_FALSE(RF::UpsertBlock(kNewA, "a", {}));

    // The own file listed but missing is created with exactly the block.
    std::filesystem::remove(dir / "qvxreg.dat");
    // The own file is recognised in this spelling as well, and because it is missing it is created
    // holding only the block, not two.dat.
    EXPECT_TRUE(RF::UpsertBlock(kNewA, "new", {Win("QvxReg.dat"), Win("two.dat")}));
    EXPECT_EQ(Read("QvxReg.dat"), kNewA);
}

TEST_F(RegistrationEdits, EnableAndDisableThroughDelayStart) {
    Write("r.dat", "NAME x\r\nSTARTUP dll\r\nEND\r\nNAME p\r\nSTARTUP dll\r\nEND");
    const Files files = {Win("missing.dat"), Win("r.dat")};
    // The missing file is skipped. The key is trimmed, and since the block has no DELAY_START
    // line, one is put in with a tab just before END.
    EXPECT_TRUE(RF::SetValueInFiles(files, "p", "DELAY_START ", "TRUE"));
    EXPECT_EQ(Read("r.dat"),
              "NAME x\r\nSTARTUP dll\r\nEND\r\nNAME p\r\nSTARTUP dll\r\nDELAY_START\tTRUE\r\nEND");
    RegistrationEntry entry;
    ASSERT_TRUE(RF::FindEntry(files, "p", entry));
    EXPECT_TRUE(entry.delay_start);

    // "P" finds the block named "p", and this time the existing line is replaced instead of a
    // second one being added.
    EXPECT_TRUE(RF::SetValueInFiles(files, "P", "DELAY_START ", "FALSE"));
    EXPECT_EQ(Read("r.dat"),
              "NAME x\r\nSTARTUP dll\r\nEND\r\nNAME p\r\nSTARTUP dll\r\nDELAY_START\tFALSE\r\nEND");
    ASSERT_TRUE(RF::FindEntry(files, "p", entry));
    EXPECT_FALSE(entry.delay_start);

    // Each call fails: no file has the name, the key is blank, the value is empty, or the list is
    // empty.
    EXPECT_FALSE(RF::SetValueInFiles(files, "missing", "DELAY_START", "TRUE"));
    EXPECT_FALSE(RF::SetBlockValue(Win("r.dat"), "p", " ", "TRUE"));
    EXPECT_FALSE(RF::SetBlockValue(Win("r.dat"), "p", "DELAY_START", ""));
    EXPECT_FALSE(RF::SetValueInFiles({}, "p", "DELAY_START", "TRUE"));
}

TEST_F(RegistrationEdits, SetBlockValueReplacesTheFirstLineBeginningWithTheKey) {
    Write("r.dat", "NAME p\r\ndelay_startx 1\r\nDELAY_START TRUE\r\nEND");
    // "delay_startx 1" is no DELAY_START line, because the key must be followed by a separator.
    // The first real match is replaced and written with the key spelled as the caller gave it.
    EXPECT_TRUE(RF::SetBlockValue(Win("r.dat"), "p", "Delay_Start", "FALSE"));
    EXPECT_EQ(Read("r.dat"), "NAME p\r\nDelay_Start\tFALSE\r\nDELAY_START TRUE\r\nEND");
}

TEST_F(RegistrationEdits, SetBlockValueFailsWhereNoLineCouldChange) {
    const std::string text = "NAME p\r\nSTARTUP dll";  // the block never ends
    Write("r.dat", text);
    // Without END there is no place to put a new line, so the call fails and the file keeps its
    // bytes.
    EXPECT_FALSE(RF::SetBlockValue(Win("r.dat"), "p", "DELAY_START", "TRUE"));
    EXPECT_EQ(Read("r.dat"), text);
}

TEST_F(RegistrationEdits, RemoveBlockTakesOnlyTheFirstBlockOfTheName) {
    Write("r.dat",
          "NAME one\r\nEND\r\n"
          "!about two\r\n"
          "NAME two\r\nSTARTUP dll\r\nEND\r\n"
          "\r\n"
          "NAME three\r\nEND\r\n"
          "NAME two\r\nEND");
    const Files files = {Win("other.dat"), Win("r.dat")};
    Write("other.dat", "NAME one\r\nEND");
    // other.dat has no block "two" and is left alone. In r.dat only the first "two" block goes,
    // from its name line through END and its line end, while the comment before it and the later
    // "two" block stay.
    EXPECT_TRUE(RF::RemoveBlockFromFiles(files, "TWO"));
    EXPECT_EQ(Read("r.dat"),
              "NAME one\r\nEND\r\n!about two\r\n\r\nNAME three\r\nEND\r\nNAME two\r\nEND");
    EXPECT_EQ(Read("other.dat"), "NAME one\r\nEND");
    // Each call fails: no file has "four", the file is missing, or the name is empty.
    EXPECT_FALSE(RF::RemoveBlockFromFiles(files, "four"));
    EXPECT_FALSE(RF::RemoveBlock(Win("missing.dat"), "one"));
    EXPECT_FALSE(RF::RemoveBlock(Win("r.dat"), ""));
}

TEST_F(RegistrationEdits, EditsMatchTheNameAsTheBlockTestDoes) {
    // The block test trims the name; an edit of the block it found changes it.
    Write("r.dat", "NAME p\r\nEND\r\nNAME q\r\nEND\r\nname \t r\r\nEND");
    EXPECT_TRUE(RF::SetBlockValue(Win("r.dat"), " p\t", "DELAY_START", "TRUE"));
    EXPECT_TRUE(RF::RemoveBlock(Win("r.dat"), " q "));
    EXPECT_TRUE(RF::ReplaceBlock(Win("r.dat"), "r", "NAME r\r\nSTARTUP dll\r\nEND",
                                 RF::MissingBlock::Refuse));
    // Each edit hit the block that HasBlock would find; the replaced block takes the name as the
    // new text spells it.
    EXPECT_EQ(Read("r.dat"), "NAME p\r\nDELAY_START\tTRUE\r\nEND\r\nNAME r\r\nSTARTUP dll\r\nEND");
}

// A lone LF ends a line as CR LF does, and no line is cut: an edit of a UTF
// file with LF line ends and a long line changes only what it edits.
TEST_F(RegistrationEdits, UtfFilesWithLfLineEndsKeepTheirLines) {
    // One value 3000 characters long, so the read value and the rewritten file show whether a long
    // line comes through whole.
    const std::string classpath(3000, 'c');
    const std::string before = "NAME a\nSTARTUP java\njava_app_classpath " + classpath +
                               "\nEND\nNAME b\nSTARTUP dll\nEND\n";
    // For each encoding the names and the long value must read as they do in ANSI. The edit then
    // rewrites the whole file in ANSI with CR LF and leaves the other lines as they were.
    for (FileEncoding encoding : kUnicodeEncodings) {
        const std::string what = std::to_string(static_cast<int>(encoding));
        Write("r.dat", testing::EncodeText(before, encoding));
        Files names;
        RF::ReadBlockNames(Win("r.dat"), names);
        EXPECT_EQ(names, (Files{"a", "b"})) << what;
        EXPECT_EQ(RF::ReadEntry(Win("r.dat"), "a").java_app_classpath, classpath) << what;
        EXPECT_TRUE(RF::SetBlockValue(Win("r.dat"), "b", "DELAY_START", "TRUE")) << what;
        EXPECT_EQ(Read("r.dat"), "NAME a\r\nSTARTUP java\r\njava_app_classpath " + classpath +
                                     "\r\nEND\r\nNAME b\r\nSTARTUP dll\r\nDELAY_START\tTRUE\r\nEND")
            << what;
    }
}

// A file holding characters GBK lacks keeps its encoding and mark through
// every edit; the lines an edit leaves alone keep their characters.
TEST_F(RegistrationEdits, UtfFilesWithCharactersGbkLacksKeepTheirEncoding) {
    // head and tail are the expected texts around an edit, in UTF-8 with CR LF. before is the same
    // file with LF ends, so each edit also shows the line ends being rewritten.
    const std::string head = U8(u8"! 한국어 주석\r\nNAME a\r\nSTARTUP dll\r\n");
    const std::string tail = U8(u8"END\r\n! Zażółć gęślą jaźń\r\nNAME b\r\nSTARTUP dll\r\nEND");
    const std::string before = U8(u8"! 한국어 주석\nNAME a\nSTARTUP dll\nEND\n") +
                               U8(u8"! Zażółć gęślą jaźń\nNAME b\nSTARTUP dll\nEND\n");
    struct Edit {
        const char* what;
        std::function<platform::files::Status()> run;
        std::string after;  // UTF-8
    };
    // Removing "b" also drops the line end before its block, so the file ends at the comment line.
    // The append comes from UpsertBlock, which adds CR LF and then the block at the end.
    const Edit edits[] = {
        {"set value", [&] { return RF::SetBlockValue(Win("r.dat"), "a", "DELAY_START", "TRUE"); },
         head + "DELAY_START\tTRUE\r\n" + tail},
        {"remove", [&] { return RF::RemoveBlock(Win("r.dat"), "b"); },
         head + U8(u8"END\r\n! Zażółć gęślą jaźń")},
        {"replace",
         [&] {
             return RF::ReplaceBlock(Win("r.dat"), "a", "NAME a\r\nSTARTUP spawn\r\nEND",
                                     RF::MissingBlock::Refuse);
         },
         U8(u8"! 한국어 주석\r\nNAME a\r\nSTARTUP spawn\r\n") + tail},
        {"append",
         [&] { return RF::UpsertBlock("NAME 插件\r\nSTARTUP dll\r\nEND", "插件", {Win("r.dat")}); },
         head + tail + U8(u8"\r\nNAME 插件\r\nSTARTUP dll\r\nEND")},
    };
    for (FileEncoding encoding : kUnicodeEncodings) {
        for (const Edit& edit : edits) {
            const std::string what =
                std::string(edit.what) + ", encoding " + std::to_string(static_cast<int>(encoding));
            // The expected bytes are encoded the same way as the input, so any change of mark or
            // encoding fails the comparison.
            Write("r.dat", testing::EncodeUtf8Text(before, encoding));
            EXPECT_TRUE(edit.run()) << what;
            EXPECT_EQ(Read("r.dat"), testing::EncodeUtf8Text(edit.after, encoding)) << what;
        }
    }
    // Bytes that are no UTF-8 at all are kept as they stand.
    Write("r.dat", "\xEF\xBB\xBF! \xFF\xC0\nNAME a\nEND");
    // The UTF-8 mark and the bytes after it come back unchanged; only the line ends and the new
    // line differ.
    EXPECT_TRUE(RF::SetBlockValue(Win("r.dat"), "a", "DELAY_START", "TRUE"));
    EXPECT_EQ(Read("r.dat"), "\xEF\xBB\xBF! \xFF\xC0\r\nNAME a\r\nDELAY_START\tTRUE\r\nEND");
    // Where GBK holds every character, the file is written in ANSI as ever.
    for (FileEncoding encoding : kUnicodeEncodings) {
        // The comment is in GBK, so the rewrite drops the UTF encoding and its mark.
        Write("r.dat", testing::EncodeText("!插件\nNAME a\nEND", encoding));
        EXPECT_TRUE(RF::SetBlockValue(Win("r.dat"), "a", "DELAY_START", "TRUE"));
        EXPECT_EQ(Read("r.dat"), "!插件\r\nNAME a\r\nDELAY_START\tTRUE\r\nEND");
    }
}

// A rewrite is ANSI without a mark, and ANSI has none: text whose first bytes
// are those of a mark (EF BB BF, FF FE, FE FF) would read back in that
// encoding and lose its lines. Such a file keeps a blank line in front, so it
// reads back as ANSI with every line it was written with.
TEST_F(RegistrationEdits, ARewrittenFileNeverBeginsWithTheBytesOfAByteOrderMark) {
    struct Case {
        const char* what;
        std::string before;
        std::function<platform::files::Status()> edit;
        std::string after;
        const char* block;  // a block the file holds afterwards
    };
    const auto append = [&] {
        return RF::ReplaceBlock(Win("r.dat"), "x", "NAME x\r\nEND", RF::MissingBlock::Append);
    };
    const auto disable = [&] {
        return RF::SetBlockValue(Win("r.dat"), "b", "DELAY_START ", "TRUE");
    };
    // Nine NUL bytes form a first line that is neither blank nor the start of a mark, so the
    // rewrite needs no blank line in front.
    const std::string nuls(9, '\0');
    // Leading blank lines are dropped as a rule, yet each case here expects exactly one CR LF
    // before the mark bytes; the NUL case expects none. The removal case shows that an edit which
    // would leave mark bytes first also gains that line.
    const Case cases[] = {
        {"a blank line, then FF FE", "\n\xFF\xFE", append, "\r\n\xFF\xFE\r\nNAME x\r\nEND", "x"},
        {"a blank line, then FE FF", "\r\n\xFE\xFF!", append, "\r\n\xFE\xFF!\r\nNAME x\r\nEND",
         "x"},
        {"blank lines, then EF BB BF", "\n\r\n\xEF\xBB\xBF\xA1\xA1", append,
         "\r\n\xEF\xBB\xBF\xA1\xA1\r\nNAME x\r\nEND", "x"},
        {"a line of NULs, then FF FE", nuls + "\r\n\xFF\xFE\r\nNAME b\r\nEND", disable,
         nuls + "\r\n\xFF\xFE\r\nNAME b\r\nDELAY_START\tTRUE\r\nEND", "b"},
        {"the first block removed before FF FE", "NAME a\r\nEND\r\n\xFF\xFE\r\nNAME b\r\nEND",
         [&] { return RF::RemoveBlock(Win("r.dat"), "a"); }, "\r\n\xFF\xFE\r\nNAME b\r\nEND", "b"},
        // 锘俊 is EF BB BF A1 in GBK (a UTF-8 mark misread), here the first
        // text of a UTF-8 file whose every character GBK holds: it becomes ANSI.
        {"UTF-8 whose first text is 锘俊", "\xEF\xBB\xBF" + U8(u8"锘俊\nNAME b\nEND"), disable,
         "\r\n锘俊\r\nNAME b\r\nDELAY_START\tTRUE\r\nEND", "b"},
        {"a block beginning with FF FE replacing the first one", "NAME x\r\nEND",
         [&] {
             return RF::ReplaceBlock(Win("r.dat"), "x", "\xFF\xFE\r\nNAME x\r\nEND",
                                     RF::MissingBlock::Refuse);
         },
         "\r\n\xFF\xFE\r\nNAME x\r\nEND", "x"},
        {"a new file", "",
         [&] {
             // The file is removed so that Append creates it; a new file whose block begins with
             // mark bytes gets the blank line too.
             std::filesystem::remove(dir / "r.dat");
             return RF::ReplaceBlock(Win("r.dat"), "x", "\xFF\xFE\r\nNAME x",
                                     RF::MissingBlock::Append);
         },
         "\r\n\xFF\xFE\r\nNAME x", "x"},
    };
    for (const Case& c : cases) {
        Write("r.dat", c.before);
        EXPECT_TRUE(c.edit()) << c.what;
        EXPECT_EQ(Read("r.dat"), c.after) << c.what;
        // Detection must see ANSI, and the block must still be found, so the written lines read
        // back as they were written.
        EXPECT_EQ(DetectFileEncoding(Win("r.dat")), FileEncoding::Ansi) << c.what;
        EXPECT_TRUE(RF::HasBlock(Win("r.dat"), c.block)) << c.what;
    }
}

TEST_F(RegistrationEdits, AFileThatCannotBeReadIsNeverReplaced) {
    // A registration file that exists but fails to read looks empty to the
    // readers; appending to it must not replace it by the block alone.
    const testsupport::UnreadableFile unreadable(dir / "r.dat");
    // Both the direct replace and the upsert must fail rather than write the block over content
    // they could not read.
    EXPECT_FALSE(RF::ReplaceBlock(Win("r.dat"), "a", kNewA, RF::MissingBlock::Append));
    EXPECT_FALSE(RF::UpsertBlock(kNewA, "a", {Win("r.dat")}));
    EXPECT_TRUE(unreadable.Untouched());
}

TEST_F(RewriteFailures, AReadOnlyFileIsNeverRewritten) {
    // Owner write permission is taken from r.dat inside the callback, just before the edit runs;
    // what counts as failing cleanly is left to ExpectEveryEditToFailCleanly.
    ExpectEveryEditToFailCleanly("read-only", [this](const std::function<bool()>& edit) {
        std::filesystem::permissions(dir / "r.dat", std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
        return edit();
    });
}

}  // namespace
}  // namespace registration
