/*
 * Tests DetectFileEncoding and CStdioFileEx on ANSI (GBK), UTF-8, UTF-16 LE and UTF-16 BE files.
 * The tests cover byte-order marks, line ends, long lines, reads split into tiny chunks, files
 * that cannot be opened, and the count of openings. Most tests go through ReadLines, which writes
 * the bytes to f.txt and checks that detection and Open agree on the encoding. It then collects
 * lines until ReadString fails. The read size is a process-wide setting changed through
 * SetReadChunkForTesting, so the test that changes it sets it back at its end.
 */
#include "registration/stdio_file_ex.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "registration/reader_open_count.h"
#include "registration_test_support.h"

namespace registration {
namespace {

using testing::EncodeText;
using Lines = std::vector<std::string>;

class EncodedReader : public testing::RegistrationFolder {
  protected:
    // Expects `bytes` to detect as `expected` both before and after opening. It reads until
    // ReadString answers false and returns the lines read before that.
    Lines ReadLines(std::string_view bytes, FileEncoding expected) {
        Write("f.txt", bytes);
        EXPECT_EQ(DetectFileEncoding(Win("f.txt")), expected);
        CStdioFileEx file;
        EXPECT_TRUE(file.Open(Win("f.txt")));
        EXPECT_EQ(file.m_encoding, expected);
        Lines lines;
        std::string line;
        while (file.ReadString(line)) lines.push_back(line);
        EXPECT_EQ(line, "");  // the last, failed call leaves the string empty
        // A further call after the end must still fail, so the reader never starts over.
        EXPECT_FALSE(file.ReadString(line));
        return lines;
    }
};

// Only a complete mark counts: a truncated or altered mark, a lone FF, or GBK lead bytes all read
// as Ansi. A UTF-32 LE mark begins with FF FE and is taken as UTF-16 LE.
TEST_F(EncodedReader, DetectsTheEncodingByItsMark) {
    struct Case {
        std::string bytes;
        FileEncoding encoding;
    };
    const Case cases[] = {
        {"", FileEncoding::Ansi},
        {"abc", FileEncoding::Ansi},
        {"\xEF\xBB\xBF", FileEncoding::Utf8},
        {"\xEF\xBB", FileEncoding::Ansi},  // shorter than the mark
        {"\xEF\xBB\xBE", FileEncoding::Ansi},
        {"\xFF\xFE", FileEncoding::Utf16LE},
        {std::string("\xFF\xFE\x00\x00", 4), FileEncoding::Utf16LE},  // UTF-32 LE mark
        {"\xFE\xFF", FileEncoding::Utf16BE},
        {"\xFF", FileEncoding::Ansi},
        {"\xFE\xFE", FileEncoding::Ansi},
        {"\xB2\xE5", FileEncoding::Ansi},  // GBK text
    };
    for (const Case& c : cases) {
        Write("f.txt", c.bytes);
        EXPECT_EQ(DetectFileEncoding(Win("f.txt")), c.encoding)
            << ::testing::PrintToString(c.bytes);
    }
    // A missing file is Unreadable but shows no message, unlike a read error.
    EXPECT_EQ(DetectFileEncoding(Win("missing.txt")), FileEncoding::Unreadable);
    EXPECT_TRUE(messages.empty());
}

TEST_F(EncodedReader, ReadsLinesOfEveryEncoding) {
    struct Case {
        const char* what;
        std::string bytes;
        FileEncoding encoding;
        Lines lines;
    };
    const std::string le = "\xFF\xFE";
    const std::string be = "\xFE\xFF";
    // CR LF and LF end a line, and any other CR is content: "a\rb\r\r\n" gives the one line
    // "a\rb\r". In UTF-8, a NUL drops the rest of its line ("ab\0c" gives "ab"). A character with
    // no GBK form becomes "?". A trailing odd byte of UTF-16 is dropped. A zero UTF-16 unit stays
    // as a NUL character, so after a UTF-32 mark "\0x" comes back.
    const Case cases[] = {
        {"empty", "", FileEncoding::Ansi, {}},
        {"ansi crlf", "a\r\nb\r\n", FileEncoding::Ansi, {"a", "b"}},
        {"ansi lf", "a\nb\n", FileEncoding::Ansi, {"a", "b"}},
        {"ansi last line without end", "a\n\nb", FileEncoding::Ansi, {"a", "", "b"}},
        {"ansi lone cr is content", "a\rb\r\r\n", FileEncoding::Ansi, {"a\rb\r"}},
        {"ansi gbk bytes", "插件\r\n", FileEncoding::Ansi, {"插件"}},
        {"utf8 mark only", "\xEF\xBB\xBF", FileEncoding::Utf8, {}},
        {"utf8 crlf",
         "\xEF\xBB\xBF"
         "abc\r\nd",
         FileEncoding::Utf8,
         {"abc", "d"}},
        {"utf8 crlf at odd offset",
         "\xEF\xBB\xBF"
         "ab\r\ncd\r\n",
         FileEncoding::Utf8,
         {"ab", "cd"}},
        {"utf8 lf only",
         "\xEF\xBB\xBF"
         "a\nb\n",
         FileEncoding::Utf8,
         {"a", "b"}},
        {"utf8 mixed line ends, lone cr is content",
         "\xEF\xBB\xBF"
         "a\rb\r\r\nc\nd",
         FileEncoding::Utf8,
         {"a\rb\r", "c", "d"}},
        {"utf8 blank lines", "\xEF\xBB\xBF\r\n\r\nx", FileEncoding::Utf8, {"", "", "x"}},
        {"utf8 stops at nul",
         std::string("\xEF\xBB\xBF"
                     "ab\0c\r\nd",
                     10),
         FileEncoding::Utf8,
         {"ab", "d"}},
        {"utf8 to gbk",
         EncodeText("插件\r\n环境", FileEncoding::Utf8),
         FileEncoding::Utf8,
         {"插件", "环境"}},
        {"utf8 without gbk character", "\xEF\xBB\xBF\xF0\x9F\x98\x80", FileEncoding::Utf8, {"?"}},
        {"utf16le", le + std::string("a\0b\0\r\0\n\0c\0", 10), FileEncoding::Utf16LE, {"ab", "c"}},
        {"utf16le odd units before crlf",
         le + std::string("a\0b\0c\0\r\0\n\0d\0", 12),
         FileEncoding::Utf16LE,
         {"abc", "d"}},
        {"utf16be", be + std::string("\0a\0b\0\r\0\n\0c", 10), FileEncoding::Utf16BE, {"ab", "c"}},
        {"utf16le lf only", le + std::string("a\0\n\0b\0", 6), FileEncoding::Utf16LE, {"a", "b"}},
        {"utf16be mixed line ends, lone cr is content",
         be + std::string("\0a\0\r\0b\0\r\0\r\0\n\0c\0\n\0d", 18),
         FileEncoding::Utf16BE,
         {"a\rb\r", "c", "d"}},
        {"utf16 stray last byte", le + std::string("a\0b", 3), FileEncoding::Utf16LE, {"a"}},
        {"utf32 mark reads as utf16",
         std::string("\xFF\xFE\0\0x\0", 6),
         FileEncoding::Utf16LE,
         {std::string("\0x", 2)}},
        {"utf16 gbk",
         EncodeText("名称\r\n", FileEncoding::Utf16BE),
         FileEncoding::Utf16BE,
         {"名称"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadLines(c.bytes, c.encoding), c.lines) << c.what;
    }
    EXPECT_TRUE(messages.empty());
}

// With 1023 'a's, in ANSI the CR sits at unit 1023 and the LF at 1024, and the first GBK
// character's two bytes do the same. The lines must still come back whole in every encoding.
TEST_F(EncodedReader, LongLinesComeWholeInEveryEncoding) {
    const std::string x3000(3000, 'x');
    struct Case {
        const char* what;
        std::string text;
        Lines lines;
    };
    const Case cases[] = {
        {"3000 units", x3000 + "\r\ny", {x3000, "y"}},
        {"3000 units, lf only", x3000 + "\ny\n", {x3000, "y"}},
        {"crlf across unit 1024", std::string(1023, 'a') + "\r\nb", {std::string(1023, 'a'), "b"}},
        {"a character across byte 1024",
         std::string(1023, 'a') + "插件\n",
         {std::string(1023, 'a') + "插件"}},
    };
    for (const Case& c : cases) {
        // EncodeText turns the same GBK text into each encoding with its mark, so one expected
        // list holds for all four.
        for (FileEncoding encoding : {FileEncoding::Ansi, FileEncoding::Utf8, FileEncoding::Utf16LE,
                                      FileEncoding::Utf16BE}) {
            EXPECT_EQ(ReadLines(EncodeText(c.text, encoding), encoding), c.lines)
                << c.what << ", encoding " << static_cast<int>(encoding);
        }
    }
}

TEST_F(EncodedReader, TheSameTextReadsAlikeInEveryEncoding) {
    const std::string text = "!注释\r\nNAME 插件\r\nSTARTUP\tdll\r\n\r\nEND\r\n";
    const Lines expected = {"!注释", "NAME 插件", "STARTUP\tdll", "", "END"};
    for (FileEncoding encoding :
         {FileEncoding::Ansi, FileEncoding::Utf8, FileEncoding::Utf16LE, FileEncoding::Utf16BE}) {
        EXPECT_EQ(ReadLines(EncodeText(text, encoding), encoding), expected)
            << static_cast<int>(encoding);
    }
}

// Lines, characters and CR LF pairs split between two reads of the file come
// back whole, however small the reads.
TEST_F(EncodedReader, EveryReadSizeGivesTheSameLines) {
    // "\r\r\n" ends a line that keeps one CR, the following "\n" gives an empty line, and "\rx"
    // stays inside its line. With one-unit reads, a CR arrives before its LF and must be held back
    // until the next read.
    const std::string text = "!注释\r\nNAME 插件\r\r\n\nSTARTUP\tdll\rx\r\nEND";
    const Lines expected = {"!注释", "NAME 插件\r", "", "STARTUP\tdll\rx", "END"};
    for (FileEncoding encoding :
         {FileEncoding::Ansi, FileEncoding::Utf8, FileEncoding::Utf16LE, FileEncoding::Utf16BE}) {
        for (const std::size_t chunk : {1, 2, 3, 4, 5, 7}) {
            SetReadChunkForTesting(chunk);
            EXPECT_EQ(ReadLines(EncodeText(text, encoding), encoding), expected)
                << static_cast<int>(encoding) << ", reads of " << chunk;
        }
    }
    // Puts the read size back with 0, so later tests do not inherit the last chunk size of 7.
    SetReadChunkForTesting(0);
}

TEST_F(EncodedReader, AFileThatCannotBeOpenedYieldsNothingSilently) {
    std::filesystem::create_directory(dir / "folder");
    // A folder fails to open just as a missing file does. After either, ReadString answers false
    // and clears the string it was given.
    for (const char* name : {"missing.txt", "folder"}) {
        CStdioFileEx file;
        EXPECT_FALSE(file.Open(Win(name)));
        EXPECT_EQ(file.m_encoding, FileEncoding::Unreadable);
        std::string line = "old";
        EXPECT_FALSE(file.ReadString(line));
        EXPECT_EQ(line, "");
    }
    EXPECT_TRUE(messages.empty());
}

// A change of one in ReaderOpenCount shows that detecting the mark and reading the lines shared a
// single opening. Opening "F.TXT" finds f.txt.
TEST_F(EncodedReader, OneOpeningReadsMarkAndLines) {
    Write("f.txt", EncodeText("a\r\nb", FileEncoding::Utf16LE));
    const auto before = ReaderOpenCount();
    CStdioFileEx file;
    ASSERT_TRUE(file.Open(Win("F.TXT")));  // the letter case of names does not matter
    std::string line;
    while (file.ReadString(line)) {
    }
    EXPECT_EQ(ReaderOpenCount() - before, 1u);
}

}  // namespace
}  // namespace registration
