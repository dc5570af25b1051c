/*
 * Tests the path helpers behind an install. InstallFolder joins the plug-in root, group and
 * plug-in names into a folder path ending in a backslash, and ArchiverCommandLine builds the
 * WinRAR call that unpacks a downloaded file there. IsSafeFolderName, IsUsableName and
 * CheckFolderName decide which names may become folders or path parts. The GBK cases matter
 * because a two-byte character can end in the byte 5C, which a byte-by-byte scan would read as a
 * backslash. The last test lies outside the anonymous namespace and covers reserved device names,
 * trailing dots and blanks, and the 255-character limit.
 */
#include "install/install_paths.h"

#include <gtest/gtest.h>

namespace {

TEST(InstallPaths, ArchiverCommandLineByteForByte) {
    // The root already ends in a backslash, so none is doubled.
    const std::string folder = install::InstallFolder("D:\\PTC\\Plugin\\", "tools", "measure");
    EXPECT_EQ(folder, "D:\\PTC\\Plugin\\tools\\measure\\");
    // The archiver path is the module folder plus WinRAR.exe. It and both file paths are quoted,
    // and the target keeps its trailing backslash.
    EXPECT_EQ(install::ArchiverCommandLine("D:\\Tools\\", "D:\\Tools\\temp\\a.tmp", folder),
              "\"D:\\Tools\\WinRAR.exe\" x -ibck -o+ -inul \"D:\\Tools\\temp\\a.tmp\" "
              "\"D:\\PTC\\Plugin\\tools\\measure\\\"");
}

TEST(InstallPaths, InstallFolderAddsAMissingBackslash) {
    // A root without a trailing backslash gets one before the group name.
    EXPECT_EQ(install::InstallFolder("D:\\P", "常用", "测量"), "D:\\P\\常用\\测量\\");
    // A trailing '/' counts as a separator, so the root is kept as given and only backslashes are
    // added after it.
    EXPECT_EQ(install::InstallFolder("D:/P/", "g", "p"), "D:/P/g\\p\\");
    // 誠 and 衆 end in the byte 5C, which is no backslash.
    EXPECT_EQ(install::InstallFolder("D:\\P\\誠", "g", "p"), "D:\\P\\誠\\g\\p\\");
    // Paired with the 誠 case: a real backslash after 衆 is not doubled, and none is taken to be
    // present after 誠. So the last-separator test must step through whole characters.
    EXPECT_EQ(install::InstallFolder("D:\\P\\衆\\", "g", "p"), "D:\\P\\衆\\g\\p\\");
}

TEST(InstallPaths, SafeFolderNames) {
    // Accepted: names with leading dots that are not all dots, inner blanks, and two-byte
    // characters whose second byte is 5C or 7C. Those bytes are not separators or '|' when they
    // trail a lead byte.
    for (const char* name : {"tools", "测量", "a.b", "..a", "v1.0 beta", "\x81\x5c", "\x81\x7c"}) {
        EXPECT_TRUE(install::IsSafeFolderName(name)) << name;
    }
    // Refused: empty names, names of only dots and blanks, separators, a drive colon, wildcard,
    // quote and redirection characters, control characters and DEL. Also refused is a lead byte
    // followed by '\', '/' or ':', which then stands alone.
    for (const char* name : {"",     ".",    "..",   "...",   " ",    ". .", "a\\b", "a/b",
                             "C:",   "a*",   "a?",   "a\"b",  "a<",   "a>",  "a|b",  "a\tb",
                             "a\rb", "\x7f", "测\\", "\x81/", "\x81:"}) {  // a lead byte without
                                                                           // its second byte
        EXPECT_FALSE(install::IsSafeFolderName(name)) << name;
    }
    // Bytes that are no GBK character read as '?', which no name may hold.
    for (const char* name : {"a\x81", "\xFF",
                             "a\xFF"
                             "b"})
        EXPECT_FALSE(install::IsSafeFolderName(name)) << name;
}

// The rule behind both the folder names and every name in a registration
// file's paths.
TEST(InstallPaths, UsableNamesInUtf16) {
    // The same rule on UTF-16 text. A character outside GBK, such as é, is usable here.
    for (const char16_t* name : {u"tools", u"测量", u"a.b", u"..a", u"v1.0 beta", u"\u00e9"})
        EXPECT_TRUE(install::IsUsableName(name));
    // " . " is refused because it holds only dots and blanks. Control characters below 0x20 and
    // DEL are refused as in the GBK form.
    for (const char16_t* name : {u"", u".", u"..", u" . ", u"a\\b", u"a/b", u"C:", u"a*", u"a?",
                                 u"a\"b", u"a<", u"a>", u"a|b", u"a\tb", u"\u007f", u"a\u001fb"})
        EXPECT_FALSE(install::IsUsableName(name));
}

}  // namespace

// Reserved device names are refused in any case and with any extension, even after a blank ("COM1
// .dll"). Longer names that only contain them (CONSOLE, COM10, CONOUT, xcon, .con) are accepted. A
// trailing dot or blank makes a name Unusable. Length is counted in characters, not bytes.
TEST(InstallPaths, CheckFolderNameRefusesNamesWindowsWouldNotKeep) {
    using Fault = install::FolderNameFault;
    // 255 two-byte characters give 510 bytes. This is over 255 bytes yet still within the
    // 255-character limit.
    const std::string gbk255 = [] {
        std::string text;
        for (int i = 0; i < 255; ++i) text += "测";
        return text;
    }();
    const std::pair<std::string, Fault> cases[] = {
        {"tools", Fault::None},
        {"测量", Fault::None},
        {"CONSOLE", Fault::None},
        {"COM10", Fault::None},
        {"CONOUT", Fault::None},
        {"xcon", Fault::None},
        {"con_x", Fault::None},
        {".con", Fault::None},
        {"a.b", Fault::None},
        {std::string(255, 'a'), Fault::None},
        {gbk255, Fault::None},  // 510 bytes, 255 characters
        {"", Fault::Unusable},
        {"a|b", Fault::Unusable},
        {"CON", Fault::Unusable},
        {"con", Fault::Unusable},
        {"Prn", Fault::Unusable},
        {"AUX", Fault::Unusable},
        {"nul", Fault::Unusable},
        {"COM1", Fault::Unusable},
        {"LPT0", Fault::Unusable},
        {"CONOUT$", Fault::Unusable},
        {"com9", Fault::Unusable},
        {"LPT1", Fault::Unusable},
        {"lpt9", Fault::Unusable},
        {"CON.txt", Fault::Unusable},
        {"nul.tar.gz", Fault::Unusable},
        {"COM1 .dll", Fault::Unusable},
        {"tools.", Fault::Unusable},
        {"tools ", Fault::Unusable},
        {"测量.", Fault::Unusable},
        {std::string(256, 'a'), Fault::TooLong},
        {gbk255 + "a", Fault::TooLong},
    };
    // Only the first 20 bytes and the size are streamed, so a failing 256-character name does not
    // flood the output.
    for (const auto& [name, fault] : cases)
        EXPECT_EQ(install::CheckFolderName(name), fault)
            << name.substr(0, 20) << " " << name.size();
}
