/*
 * Tests install::CheckInstallRecord and install::InstallFaultMessage. CheckInstallRecord looks at
 * a catalogue record before any install step and returns one InstallFault. InstallFaultMessage
 * turns that fault into the text the user is shown. Two helpers build a record whose group and
 * plug-in folder names pass the checks, and wrap a single line of registration text between
 * STARTUP and END, so each case changes only that line. The cases cover which lines pass, which
 * control characters and paths are refused, which fault wins when folder names and text are both
 * bad, and how plugin_sha256 is judged.
 */
#include "install/install_checks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using install::InstallFault;

// The fixed names "tools" and "measure" pass the folder-name checks, so any fault these tests see
// comes from instance_protk or the hash.
catalog::PluginRecord Record(std::string protk) {
    catalog::PluginRecord record;
    record.qun_name = "tools";
    record.plugin_name = "measure";
    record.instance_protk = std::move(protk);
    return record;
}

// A registration text with one more line between STARTUP and END.
std::string TextWith(const std::string& line) {
    // Lines are joined with CR LF. For example, TextWith("TEXT_DIR text") gives "NAME
    // measure\r\nSTARTUP dll\r\nTEXT_DIR text\r\nEND".
    return "NAME measure\r\nSTARTUP dll\r\n" + line + "\r\nEND";
}

TEST(InstallChecks, AcceptsTextsWhosePathsStayInTheFolder) {
    // Accepted cases: the keyword in any case, a tab or several blanks as the separator, and a
    // '..' that climbs back only as far as the folder (x64\..\x86 stays inside). Also accepted are
    // an empty TEXT_DIR, trailing separators, and a DESCRIPTION whose '..' is not read as a path.
    // The 誠 case passes only if its trailing byte is not taken for a separator.
    for (const std::string& line :
         {std::string("EXEC_FILE x64\\measure.dll"), std::string("exec_file\tx64/measure.dll"),
          std::string("EXEC_FILE x64\\..\\x86\\measure.dll"), std::string("TEXT_DIR text"),
          std::string("TEXT_DIR .\\text\\"), std::string("TEXT_DIR"),
          std::string("EXEC_FILE 工具\\誠.dll"),  // 誠 ends in the byte of '\'
          std::string("DESCRIPTION ..\\..\\only a text"), std::string("REVISION 1.0\tb"),
          std::string("EXEC_FILE  \t a.dll \t")}) {
        EXPECT_EQ(install::CheckInstallRecord(Record(TextWith(line))), InstallFault::None) << line;
    }
    // Bare LF line endings and a final newline are accepted too, so the text need not use CR LF.
    EXPECT_EQ(install::CheckInstallRecord(Record("NAME m\nSTARTUP dll\nEXEC_FILE m.dll\nEND\n")),
              InstallFault::None);
}

TEST(InstallChecks, RefusesControlCharactersOtherThanTabCrAndLf) {
    // std::string(1, '\0') is needed because std::string("\0") would stop at the NUL and be empty.
    // The bytes tried are NUL, 0x01, ESC, form feed, vertical tab, 0x1F and DEL.
    for (const std::string& bad :
         {std::string(1, '\0'), std::string("\x01"), std::string("\x1b"), std::string("\x7f"),
          std::string("\f"), std::string("\v"), std::string("\x1f")}) {
        // The byte sits inside a DESCRIPTION, so it is refused even where no path is read. The int
        // is streamed because the byte itself may not print.
        EXPECT_EQ(install::CheckInstallRecord(Record(TextWith("DESCRIPTION a" + bad + "b"))),
                  InstallFault::ControlCharacter)
            << static_cast<int>(bad[0]);
    }
}

TEST(InstallChecks, RefusesPathsThatAreAbsoluteOrClimbOut) {
    // Refused cases: climbing above the folder, whether at once or after descending (x64\..\..).
    // Also refused are a drive letter with or without a separator (C:evil.dll), a root given by
    // either slash, a UNC share, a colon for a stream, a "... " segment, and the same forms under
    // TEXT_DIR, including after a GBK folder.
    for (const char* line : {
             "EXEC_FILE ..\\..\\evil.dll",
             "EXEC_FILE ..\\evil.dll",
             "exec_file   ../evil.dll",
             "EXEC_FILE x64\\..\\..\\evil.dll",
             "EXEC_FILE x64/../../evil.dll",
             "EXEC_FILE C:\\evil.dll",
             "EXEC_FILE C:evil.dll",
             "EXEC_FILE \\evil.dll",
             "EXEC_FILE /evil.dll",
             "EXEC_FILE \\\\server\\share\\evil.dll",
             "EXEC_FILE evil.dll:stream",
             "EXEC_FILE ... \\evil.dll",
             "TEXT_DIR ..",
             "TEXT_DIR\t..\\text",
             "TEXT_DIR text\\..\\..",
             "TEXT_DIR D:\\PTC\\text",
             "TEXT_DIR 工具\\..\\..\\x",
         }) {
        // Each of these is a path fault, never a control-character or other fault.
        EXPECT_EQ(install::CheckInstallRecord(Record(TextWith(line))),
                  InstallFault::PathOutsideFolder)
            << line;
    }
}

TEST(InstallChecks, FolderNamesComeFirstAndEachFaultHasItsMessage) {
    // The record starts with only a path fault. The next steps then show which fault wins when
    // several apply.
    catalog::PluginRecord record = Record(TextWith("EXEC_FILE ..\\evil.dll"));
    EXPECT_EQ(install::CheckInstallRecord(record), InstallFault::PathOutsideFolder);
    // 300 bytes is past the 255 that CheckFolderName allows, so the group-name fault replaces the
    // path fault.
    record.qun_name = std::string(300, 'q');
    EXPECT_EQ(install::CheckInstallRecord(record), InstallFault::FolderNameTooLong);
    // With the group name still overlong, a reserved plug-in name gives UnusableFolderName, so
    // that fault is reported ahead of FolderNameTooLong.
    record.plugin_name = "CON";
    EXPECT_EQ(install::CheckInstallRecord(record), InstallFault::UnusableFolderName);

    // No fault means no message at all.
    EXPECT_EQ(install::InstallFaultMessage(InstallFault::None, record), "");
    std::string previous;
    // Each fault's message must contain the stop phrase and must differ from the message checked
    // just before it. Only neighbours are compared.
    for (InstallFault fault : {InstallFault::UnusableFolderName, InstallFault::FolderNameTooLong,
                               InstallFault::ControlCharacter, InstallFault::PathOutsideFolder,
                               InstallFault::MalformedHash}) {
        const std::string message = install::InstallFaultMessage(fault, record);
        EXPECT_NE(message.find("安装已停止"), std::string::npos) << static_cast<int>(fault);
        EXPECT_NE(message, previous);
        previous = message;
    }
    // The too-long message must say so in its own words.
    EXPECT_NE(install::InstallFaultMessage(InstallFault::FolderNameTooLong, record).find("过长"),
              std::string::npos);
}

TEST(InstallChecks, AGivenHashMustBe64HexDigits) {
    // With a valid text, the hash alone decides the outcome.
    catalog::PluginRecord record = Record(TextWith("EXEC_FILE x64\\tool.dll"));
    const std::string digest(64, 'a');
    // An empty hash counts as none given. 64 hex digits pass in either letter case.
    for (const std::string& accepted : {std::string(), digest, std::string(64, 'F')}) {
        record.plugin_sha256 = accepted;
        EXPECT_EQ(install::CheckInstallRecord(record), InstallFault::None) << accepted;
    }
    // 63 digits, 65 digits, a non-hex first character and a "sha256:" prefix are each
    // MalformedHash.
    for (const std::string& refused : {digest.substr(1), digest + "a", "z" + digest.substr(1),
                                       std::string("sha256:") + digest}) {
        record.plugin_sha256 = refused;
        EXPECT_EQ(install::CheckInstallRecord(record), InstallFault::MalformedHash) << refused;
    }
    record.qun_name = "工具";
    record.plugin_name = "测量";
    // The message names the plug-in as group and plug-in joined by a backslash inside quotation
    // marks.
    EXPECT_EQ(install::InstallFaultMessage(InstallFault::MalformedHash, record),
              "插件“工具\\测量”的SHA-256校验值格式错误，安装已停止。");
}

}  // namespace
