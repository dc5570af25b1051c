/*
 * Tests ReadProfileString on INI files written into a temporary folder: section and key lookup,
 * defaults, truncation to the buffer size and files with byte order marks. Each test writes
 * qvx.ini through the fixture and passes its Windows-style path, so the reader sees the path form
 * it gets in use.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "testsupport/temp_dir.h"

namespace {

using platform::profile::ReadProfileString;
using testsupport::U8;

class Profile : public ::testing::Test {
  protected:
    // Overwrites the same file on each call, so a test that writes twice reads only the latest
    // bytes.
    std::string Write(std::string_view bytes) {
        testsupport::WriteHostFile(dir / "qvx.ini", bytes);
        return platform::files::ToWindowsPath((dir / "qvx.ini").string());
    }
    testsupport::TempDir dir;
};

TEST_F(Profile, FindsTheKeyOfTheSectionWithoutCaseAndWithoutBlanks) {
    const std::string ini = Write(
        "; proxy settings\r\n[OTHER]\r\nADDR=wrong\r\n[ proxy ]\r\n  addr = 127.0.0.1  \r\n"
        "PORT=\"8080\"\r\nUSER='u'\r\nPASS=\r\n[NEXT]\r\nPASS=next\r\n");
    EXPECT_EQ(ReadProfileString(ini, "PROXY", "ADDR", "", 260), "127.0.0.1");
    EXPECT_EQ(ReadProfileString(ini, "PROXY", "PORT", "", 260), "8080");
    EXPECT_EQ(ReadProfileString(ini, "PROXY", "USER", "", 64), "u");
    // An empty value is still a value: the default is used only when the key or the section is
    // absent.
    EXPECT_EQ(ReadProfileString(ini, "PROXY", "PASS", "dflt", 64), "");
    EXPECT_EQ(ReadProfileString(ini, "PROXY", "MISSING", "dflt", 64), "dflt");
    EXPECT_EQ(ReadProfileString(ini, "NONE", "ADDR", "", 64), "");
}

TEST_F(Profile, AMissingFileGivesTheDefault) {
    EXPECT_EQ(ReadProfileString(platform::files::ToWindowsPath((dir / "none.ini").string()),
                                "PROXY", "ADDR", "x", 260),
              "x");
}

TEST_F(Profile, TheValueIsCutToTheBuffer) {
    const std::string ini = Write("[PROXY]\nUSER=" + std::string(100, 'a') + "\n");
    // A 64-byte buffer holds 63 characters, so the 100-character value comes back cut to 63, while
    // 260 leaves room for all of it.
    EXPECT_EQ(ReadProfileString(ini, "PROXY", "USER", "", 64), std::string(63, 'a'));
    EXPECT_EQ(ReadProfileString(ini, "PROXY", "USER", "", 260), std::string(100, 'a'));
}

TEST_F(Profile, UnicodeFilesWithAByteOrderMarkAreReadAsGbk) {
    EXPECT_EQ(ReadProfileString(Write("\xEF\xBB\xBF[PROXY]\nUSER=" + U8(u8"张三") + "\n"), "PROXY",
                                "USER", "", 64),
              "张三");
    // UTF-16 in either byte order, as Windows reads it: FF FE is little, FE FF
    // big endian.
    const std::u16string text = u"[PROXY]\r\nADDR=代理\r\nUSER=李四\r\n";
    for (const bool bigEndian : {false, true}) {
        std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (char16_t unit : text) {
            // Each UTF-16 unit splits into two bytes; for '[', which is 0x005B, little endian
            // writes 5B 00 and big endian writes 00 5B.
            const char high = static_cast<char>(unit >> 8);
            const char low = static_cast<char>(unit & 0xFF);
            bytes += bigEndian ? high : low;
            bytes += bigEndian ? low : high;
        }
        const std::string ini = Write(bytes);
        EXPECT_EQ(ReadProfileString(ini, "PROXY", "USER", "", 64), "李四") << bigEndian;
        EXPECT_EQ(ReadProfileString(ini, "PROXY", "ADDR", "", 260), "代理") << bigEndian;
    }
}

}  // namespace
