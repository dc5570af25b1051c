/*
 * Tests platform::files on paths given in Windows form. The Files fixture owns a temporary folder,
 * and Win builds backslash paths inside it through ToWindowsPath. The tests cover writing and
 * reading with case-insensitive lookup, folder creation and attributes, and the read-only flag
 * blocking writes, replaces, deletes and renames onto it. They also cover ReplaceFile creating
 * missing targets, streaming reads and writes, renames and directory listing. Host-side helpers
 * from testsupport check results independently of the code under test.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "testsupport/temp_dir.h"

namespace {

namespace files = platform::files;
using testsupport::ReadHostFile;
using testsupport::TempDir;
using testsupport::WriteHostFile;

class Files : public ::testing::Test {
  protected:
    // The Windows path of `relative` (GBK, '\\' separated) inside the folder.
    std::string Win(std::string_view relative) const {
        // The relative part is appended after a backslash, so Win("") names the folder itself with
        // a trailing separator.
        return files::ToWindowsPath(testsupport::U8(dir.path().u8string())) + "\\" +
               std::string(relative);
    }
    TempDir dir;
};

TEST_F(Files, WriteReadAndAttributes) {
    EXPECT_TRUE(files::WriteFile(Win("a.txt"), "one\r\ntwo"));
    // The upper-case name finds a.txt, and the CRLF comes back unchanged, so no text-mode
    // translation happens.
    EXPECT_EQ(files::ReadFile(Win("A.TXT")).value_or(""), "one\r\ntwo");
    EXPECT_TRUE(files::WriteFile(Win("a.txt"), "x"));  // truncates
    EXPECT_EQ(ReadHostFile(dir / "a.txt"), "x");

    EXPECT_TRUE(files::CreateDirectory(Win("sub")));
    // Creating a folder that already exists counts as success, with or without a trailing
    // backslash.
    EXPECT_TRUE(files::CreateDirectory(Win("sub\\")));  // already there
    EXPECT_TRUE(files::IsDirectory(Win("sub\\")));
    EXPECT_TRUE(files::IsDirectory(Win("SUB")));
    EXPECT_FALSE(files::IsDirectory(Win("a.txt")));
    EXPECT_FALSE(files::Exists(Win("missing")));
    // ReadFile returns an empty optional for a folder, just as for a missing file.
    EXPECT_FALSE(files::ReadFile(Win("sub")));  // a folder is no file
    EXPECT_FALSE(files::ReadFile(Win("missing")));
}

TEST_F(Files, ReadOnlyFilesAreNeitherWrittenNorDeleted) {
    WriteHostFile(dir / "r.dat", "keep");
    // Every later check depends on the flag being set, hence ASSERT; it is cleared again before
    // the delete.
    ASSERT_TRUE(files::SetReadOnly(Win("r.dat"), true));
    EXPECT_TRUE(files::GetAttributes(Win("r.dat"))->readOnly);
    EXPECT_FALSE(files::WriteFile(Win("r.dat"), "x"));
    EXPECT_FALSE(files::ReplaceFile(Win("r.dat"), "x"));
    EXPECT_FALSE(files::DeleteFile(Win("r.dat")));
    WriteHostFile(dir / "other", "o");
    // Renaming another file onto a read-only target is refused too, so the content stays "keep".
    EXPECT_FALSE(files::Rename(Win("other"), Win("r.dat")));
    EXPECT_EQ(ReadHostFile(dir / "r.dat"), "keep");

    ASSERT_TRUE(files::SetReadOnly(Win("r.dat"), false));
    EXPECT_TRUE(files::DeleteFile(Win("r.dat")));
    EXPECT_FALSE(files::Exists(Win("r.dat")));
}

TEST_F(Files, ReplaceIsAllOrNothing) {
    WriteHostFile(dir / "config.pro", "original");
    EXPECT_TRUE(files::ReplaceFile(Win("config.pro"), "new text"));
    EXPECT_EQ(ReadHostFile(dir / "config.pro"), "new text");
    EXPECT_TRUE(files::ReplaceFile(Win("fresh.dat"), "made"));  // a missing target is created
    EXPECT_EQ(ReadHostFile(dir / "fresh.dat"), "made");

    // A replace into a folder that doesn't exist fails rather than creating that folder.
    EXPECT_FALSE(files::ReplaceFile(Win("nofolder\\x.dat"), "x"));
}

TEST_F(Files, StreamsRenameAndListing) {
    auto out = files::CreateForWriting(Win("环境.bin"));
    ASSERT_TRUE(out);
    EXPECT_TRUE(out->Write("abc"));
    EXPECT_TRUE(out->Write("def"));
    EXPECT_TRUE(out->Close());
    auto in = files::OpenForReading(Win("环境.bin"));
    ASSERT_TRUE(in);
    char buffer[4];
    // Six bytes written in two calls read back as 4, then the remaining 2, then 0 at the end of
    // the file.
    EXPECT_EQ(in->Read(buffer, sizeof buffer), 4);
    EXPECT_EQ(in->Read(buffer, sizeof buffer), 2);
    EXPECT_EQ(in->Read(buffer, sizeof buffer), 0);

    EXPECT_TRUE(files::Rename(Win("环境.bin"), Win("moved.bin")));
    std::filesystem::create_directory(dir / "folder");
    auto entries = files::ListDirectory(Win("."));
    ASSERT_TRUE(entries);
    std::vector<std::string> names;
    // Folders get a trailing backslash to tell them apart from files; the expected list shows that
    // "." yields no "." or ".." entries.
    for (const auto& e : *entries) names.push_back(e.name + (e.attributes.directory ? "\\" : ""));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"folder\\", "moved.bin"}));
    EXPECT_TRUE(files::RemoveDirectory(Win("folder")));
    // Once the folder is removed, listing it fails instead of yielding an empty list.
    EXPECT_FALSE(files::ListDirectory(Win("folder")));
}

}  // namespace
