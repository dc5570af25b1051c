// The newest index time an environment accepted from each mirror folder:
// kept by folder, however the folder is spelt, and the folder names read
// by GBK characters.
#include "install/mirror_freshness.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "testsupport/temp_dir.h"
#include "testsupport/text.h"

namespace {

using testsupport::GbkFromUtf8;
using testsupport::U8;

catalog::ActiveMirror SignedMirror(std::string folder, std::int64_t made) {
    catalog::ActiveMirror mirror;
    mirror.folder = std::move(folder);
    mirror.index.made = made;
    mirror.isSigned = true;
    return mirror;
}

TEST(MirrorFreshness, KeepsTheNewestTimeByFolderAndRefusesAnOlderIndex) {
    testsupport::TempDir temp;
    const std::string start = platform::files::ToWindowsPath(temp.path().string());
    // 誠 ends in the byte of a backslash (D5 5C): it is no separator.
    const std::string folder = "\\\\server\\" + GbkFromUtf8(U8(u8"誠"));
    const std::string lead = "\\\\server\\" + GbkFromUtf8(U8(u8"誠")).substr(0, 1);

    EXPECT_EQ(install::AcceptMirrorIndex(start, SignedMirror(folder, 200)), "");
    EXPECT_EQ(install::LastAcceptedIndexTime(start, folder), 200);
    EXPECT_EQ(install::LastAcceptedIndexTime(start, folder + "\\"), 200);
    EXPECT_EQ(install::LastAcceptedIndexTime(start, "\\\\SERVER\\" + GbkFromUtf8(U8(u8"誠"))), 200);
    EXPECT_EQ(install::LastAcceptedIndexTime(start, lead), 0);

    EXPECT_NE(install::AcceptMirrorIndex(start, SignedMirror(folder + "\\", 100)), "");
    EXPECT_EQ(install::AcceptMirrorIndex(start, SignedMirror(lead, 100)), "");
    catalog::ActiveMirror notSigned = SignedMirror(folder, 50);
    notSigned.isSigned = false;
    EXPECT_EQ(install::AcceptMirrorIndex(start, notSigned), "");
    EXPECT_EQ(install::LastAcceptedIndexTime(start, folder), 200);
}

}  // namespace
