// Deleting a file whatever its read-only attribute, the way every part of the
// tool deletes the files it no longer needs.
#include "support/delete_file.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "testsupport/links.h"
#include "testsupport/temp_dir.h"

namespace {

namespace files = platform::files;

class DeleteFile : public ::testing::Test {
  protected:
    std::string Win(const std::string& name) const {
        return files::ToWindowsPath(testsupport::Utf8(dir / name));
    }

    testsupport::TempDir dir;
};

TEST_F(DeleteFile, AReadOnlyFileGoesAndAMissingOneCountsAsGone) {
    testsupport::WriteHostFile(dir / "plain.tmp", "a");
    testsupport::WriteHostFile(dir / "locked.tmp", "b");
    ASSERT_TRUE(files::SetReadOnly(Win("locked.tmp"), true));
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

}  // namespace
