/*
 * Tests DeleteFolderTree on real folders under the fixture: read-only files, nested and empty
 * folders, symbolic links, names with double-byte characters, and paths longer than 260 bytes. It
 * returns true when the tree is gone and false for an empty or missing path.
 */
#include "registration/delete_folder_tree.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "registration_test_support.h"
#include "testsupport/links.h"

namespace registration {
namespace {

namespace fs = std::filesystem;

class FolderDelete : public testing::RegistrationFolder {};

TEST_F(FolderDelete, RemovesReadOnlyFilesAndNestedFolders) {
    Write("plug\\a.dll", "x");
    Write("plug/ro.txt", "r");
    Write("plug/sub/deeper/b.txt", "b");
    fs::create_directories(dir / "plug/empty");
    // Write permission is removed for every class so that the file is read-only; the deletion
    // still has to remove it.
    fs::permissions(dir / "plug/ro.txt",
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // The folder is named in capitals although it was created in lower case.
    EXPECT_TRUE(DeleteFolderTree(Win("PLUG")));
    EXPECT_FALSE(HostExists("plug"));
    EXPECT_FALSE(DeleteFolderTree(Win("plug")));  // no longer there
    EXPECT_FALSE(DeleteFolderTree(""));
}

TEST_F(FolderDelete, LinksGoButWhatTheyPointAtStays) {
    testsupport::TempDir outside;
    testsupport::WriteHostFile(outside / "precious/keep.txt", "p");
    Write("plug/a.txt", "a");
    if (!testsupport::CreateFolderLink(outside / "precious", dir / "plug/dirlink"))
        GTEST_SKIP() << "this system makes no symbolic links";
    ASSERT_TRUE(testsupport::CreateFileLink(outside / "precious/keep.txt", dir / "plug/filelink"));
    ASSERT_TRUE(testsupport::CreateFolderLink(outside / "precious", dir / "toplink"));

    // A trailing backslash is accepted, and links inside the tree are removed while the contents
    // of their targets stay untouched.
    EXPECT_TRUE(DeleteFolderTree(Win("plug\\")));
    EXPECT_FALSE(HostExists("plug"));
    EXPECT_TRUE(DeleteFolderTree(Win("toplink\\")));  // a folder that is a link: the link goes
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "toplink")));
    EXPECT_EQ(testsupport::ReadHostFile(outside / "precious/keep.txt"), "p");
}

// 誠 is D5 5C in GBK: its second byte is a backslash.
TEST_F(FolderDelete, NamesEndingInABackslashTrailByte) {
    using testsupport::U8;
    Write(U8(u8"plug/誠/a.txt"), "a");
    Write(U8(u8"plug/誠/謀/b.txt"), "b");
    EXPECT_TRUE(DeleteFolderTree(Win("plug")));
    EXPECT_FALSE(HostExists("plug"));

    Write(U8(u8"del/誠/a.txt"), "inside");
    Write(U8(u8"del/誠a.txt"), "beside");
    // Only the named folder goes; a sibling file whose name starts with the same characters must
    // remain.
    EXPECT_TRUE(DeleteFolderTree(Win("del\\誠")));
    EXPECT_FALSE(HostExists(U8(u8"del/誠")));
    EXPECT_EQ(Read(U8(u8"del/誠a.txt")), "beside");
}

TEST_F(FolderDelete, PathsLongerThan260Bytes) {
    std::string relative;
    for (int i = 0; i < 12; ++i) {
        relative += std::string(40, static_cast<char>('a' + i)) + "/";
    }
    Write(relative + "file.txt", "x");
    ASSERT_GT(Win(relative).size(), 500u);
    // Twelve levels of 40-character names, plus separators, push the file's path past 500 bytes.
    EXPECT_TRUE(DeleteFolderTree(Win(std::string(40, 'a'))));
    EXPECT_FALSE(HostExists(std::string(40, 'a')));
}

}  // namespace
}  // namespace registration
