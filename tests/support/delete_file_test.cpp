// Deleting a file whatever its read-only attribute, the way every part of the
// tool deletes the files it no longer needs.
#include "support/delete_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.h"
#include "testsupport/links.h"
#include "testsupport/temp_dir.h"

namespace {

namespace files = platform::files;
namespace fs = std::filesystem;

// Each test gets its own TempDir, reached both through Windows paths for the code under test and
// through host paths for setup and checks.
class DeleteFile : public ::testing::Test {
  protected:
    // The Windows path of `name` (GBK, '\\' separated) inside the folder.
    std::string Win(const std::string& name) const {
        // Converts the host path of the folder to UTF-8 and then to Windows form, and appends
        // `name` as given: GBK with backslashes.
        return files::ToWindowsPath(testsupport::Utf8(dir.path())) + "\\" + name;
    }
    // Files and folders inside by their relative UTF-8 names, '/' separated.
    void Write(const std::string& relative, const std::string& bytes) const {
        testsupport::WriteHostFile(dir / relative, bytes);
    }
    std::string Read(const std::string& relative) const {
        return testsupport::ReadHostFile(dir / relative);
    }
    bool HostExists(const std::string& relative) const { return fs::exists(dir / relative); }
    // Turns a u8 literal into a std::string holding the same UTF-8 bytes, for use as a host file
    // name.
    static std::string Utf8Name(const char8_t* name) { return testsupport::U8(name); }

    testsupport::TempDir dir;
};

TEST_F(DeleteFile, AReadOnlyFileGoesAndAMissingOneCountsAsGone) {
    testsupport::WriteHostFile(dir / "plain.tmp", "a");
    testsupport::WriteHostFile(dir / "locked.tmp", "b");
    ASSERT_TRUE(files::SetReadOnly(Win("locked.tmp"), true));
    // Plain DeleteFile refuses the read-only file, so the later success of
    // DeleteFileEvenIfReadOnly shows that it deals with the attribute itself. A missing file also
    // counts as deleted.
    ASSERT_FALSE(files::DeleteFile(Win("locked.tmp"))) << "read-only is kept";

    for (const char* name : {"plain.tmp", "locked.tmp", "missing.tmp"}) {
        EXPECT_TRUE(support::DeleteFileEvenIfReadOnly(Win(name))) << name;
        EXPECT_FALSE(files::Exists(Win(name))) << name;
    }
}

TEST_F(DeleteFile, ALinkGoesAsALinkAndItsReadOnlyTargetStays) {
    testsupport::WriteHostFile(dir / "target.dat", "kept");
    ASSERT_TRUE(files::SetReadOnly(Win("target.dat"), true));
    if (!testsupport::CreateFileLink(dir / "target.dat", dir / "link.dat"))
        GTEST_SKIP() << "this system makes no symbolic links";

    EXPECT_TRUE(support::DeleteFileEvenIfReadOnly(Win("link.dat")));

    EXPECT_FALSE(files::Exists(Win("link.dat")));
    EXPECT_EQ(testsupport::ReadHostFile(dir / "target.dat"), "kept");
    EXPECT_TRUE(files::GetAttributes(Win("target.dat"))->readOnly);
    files::SetReadOnly(Win("target.dat"), false);
}

TEST_F(DeleteFile, FolderTreeWithReadOnlyFilesAndNestedFolders) {
    Write("plug/a.dll", "x");
    Write("plug/ro.txt", "r");
    Write("plug/sub/deeper/b.txt", "b");
    fs::create_directories(dir / "plug/empty");
    // Removing the write bits on the host makes ro.txt read-only there. The tree is then named
    // "PLUG" to show that letter case does not matter.
    fs::permissions(dir / "plug/ro.txt",
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_TRUE(support::DeleteFolderTree(Win("PLUG")));
    EXPECT_FALSE(HostExists("plug"));
    // Unlike DeleteFileEvenIfReadOnly, DeleteFolderTree answers false for a folder that is already
    // gone and for an empty path.
    EXPECT_FALSE(support::DeleteFolderTree(Win("plug")));  // no longer there
    EXPECT_FALSE(support::DeleteFolderTree(""));
}

// Links inside the tree and a top folder that is itself a link must go away as links, while the
// files outside they point at survive. A trailing backslash on the path is accepted.
TEST_F(DeleteFile, FolderTreeLinksGoButWhatTheyPointAtStays) {
    testsupport::TempDir outside;
    testsupport::WriteHostFile(outside / "precious/keep.txt", "p");
    Write("plug/a.txt", "a");
    if (!testsupport::CreateFolderLink(outside / "precious", dir / "plug/dirlink"))
        GTEST_SKIP() << "this system makes no symbolic links";
    ASSERT_TRUE(testsupport::CreateFileLink(outside / "precious/keep.txt", dir / "plug/filelink"));
    ASSERT_TRUE(testsupport::CreateFolderLink(outside / "precious", dir / "toplink"));

    EXPECT_TRUE(support::DeleteFolderTree(Win("plug\\")));
    EXPECT_FALSE(HostExists("plug"));
    EXPECT_TRUE(
        support::DeleteFolderTree(Win("toplink\\")));  // a folder that is a link: the link goes
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "toplink")));
    EXPECT_EQ(testsupport::ReadHostFile(outside / "precious/keep.txt"), "p");
}

// 誠 is D5 5C in GBK: its second byte is a backslash.
TEST_F(DeleteFile, FolderTreeNamesEndingInABackslashTrailByte) {
    // 誠 ends in the byte 5C, so walking the names byte by byte would see a separator inside the
    // character. 謀 nests a second such name.
    Write(Utf8Name(u8"plug/誠/a.txt"), "a");
    Write(Utf8Name(u8"plug/誠/謀/b.txt"), "b");
    EXPECT_TRUE(support::DeleteFolderTree(Win("plug")));
    EXPECT_FALSE(HostExists("plug"));

    Write(Utf8Name(u8"del/誠/a.txt"), "inside");
    Write(Utf8Name(u8"del/誠a.txt"), "beside");
    // Only the folder del\誠 goes; the file 誠a.txt beside it starts with the same bytes and stays.
    EXPECT_TRUE(support::DeleteFolderTree(Win("del\\誠")));
    EXPECT_FALSE(HostExists(Utf8Name(u8"del/誠")));
    EXPECT_EQ(Read(Utf8Name(u8"del/誠a.txt")), "beside");
}

// Twelve levels of 40 letters plus a separator add 492 bytes below the folder, well past 260.
TEST_F(DeleteFile, FolderTreeWithPathsLongerThan260Bytes) {
    std::string relative;
    for (int i = 0; i < 12; ++i) {
        relative += std::string(40, static_cast<char>('a' + i)) + "/";
    }
    Write(relative + "file.txt", "x");
    ASSERT_GT(Win(relative).size(), 500u);
    EXPECT_TRUE(support::DeleteFolderTree(Win(std::string(40, 'a'))));
    EXPECT_FALSE(HostExists(std::string(40, 'a')));
}

}  // namespace
