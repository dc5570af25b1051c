// qvxctl mirror, and install, upgrade and apply from the mirror it wrote,
// run as real processes on a seat of the test's own: while the seat installs
// from the mirror its proxy is a second demo catalogue, which must see no
// request at all.
#include <json/writer.h>

#include "catalog/catalog_api.h"
#include "cli/mirror_seat.h"
#include "install/folder_checksums.h"
#include "platform/sha256.h"

namespace clitest {
namespace {

using QvxctlMirror = MirrorSeat;

// Four offline runs share one mirror folder: install, re-mirror, upgrade, then apply. Every step
// must pass for the last check, that the offline proxy saw nothing, to cover the whole sequence.
TEST_F(QvxctlMirror, InstallUpgradeAndApplyFromAMirrorWithoutAnyRequest) {
    catalogtest::Misbehaviour older;
    older.target = "search";
    older.body = AnswerBeforeQvmeasure120();
    older.contentType = "text/html; charset=utf-8";
    // With times set to 1, only the first search gets the older answer. The first Mirror call
    // therefore mirrors 1.0.0, and the later Mirror call sees the current catalogue and brings in
    // 1.2.0.
    older.times = 1;
    server.Misbehave(older);
    testsupport::ProgramResult result = Mirror({"qvmeasure"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Each mirrored plug-in is reported as one line with its name and status separated by a tab.
    // Console turns the expected UTF-8 into the console's encoding and line ends.
    EXPECT_EQ(result.out, Console(u8"qvmeasure\t已镜像\n"));

    result = RunOffline({"install", "qvmeasure"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The file's only block, which ends without a line end.
    EXPECT_EQ(Qvxreg() + "\r\n", InstalledBlock(101, "1.0.0"));

    // 1.2.0 has come out: the mirror is brought up to date and gains a
    // group that is installed whole.
    result = Mirror({"qvmeasure", "moldbase"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, Console(u8"qvmeasure\t已镜像\nmoldbase\t已镜像\n"));

    result = RunOffline({"upgrade", "qvmeasure"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(Qvxreg() + "\r\n", InstalledBlock(101, "1.2.0"));

    // The seat file names only qvmeasure, pinned to 1.2.0, and ejector. moldbase and cooling are
    // still expected to be registered, because the group mirrored above is installed whole.
    WriteHostFile(dir / "seat.txt", "qvmeasure@1.2.0\nejector\n");
    result = RunOffline({"apply", WindowsFolder("") + "seat.txt"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    for (const char* name : {"qvmeasure", "moldbase", "ejector", "cooling"})
        EXPECT_TRUE(Registered(name)) << name;
    EXPECT_TRUE(fs::is_directory(dir / "Plugin/moldkit/cooling"));
    // This runs once, at the end, so it covers the install, upgrade and apply together.
    EXPECT_TRUE(offline.Requests().empty());
}

TEST_F(QvxctlMirror, ADamagedOrCutOffArchiveIsRefusedAndNothingChanges) {
    ASSERT_EQ(Mirror({"batchprint"}).exitCode, 0);
    const fs::path archive = MirrorHost() / "archives/13.zip";
    const std::string whole = ReadHostFile(archive);
    ASSERT_FALSE(whole.empty());
    std::string damaged = whole;
    // Flipping the lowest bit of the middle byte keeps the size and changes only the digest. The
    // truncated copy in the next line changes the size instead. Both cases must produce the same
    // message.
    damaged[damaged.size() / 2] ^= 0x01;
    for (const std::string& bytes : {damaged, whole.substr(0, whole.size() - 1)}) {
        WriteHostFile(archive, bytes);
        const testsupport::ProgramResult result = RunOffline({"install", "batchprint"});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(
            result.err.find(Console(u8"镜像文件夹中的文件与镜像索引记录的大小或SHA-256校验值不符")),
            std::string::npos)
            << result.err;
        // Each refusal must leave no registration, no plug-in folder and nothing in module/temp.
        // That shows the check happens before anything is unpacked.
        EXPECT_EQ(Qvxreg(), "");
        EXPECT_FALSE(fs::exists(dir / "Plugin/qvtools"));
        EXPECT_TRUE(installtest::Names(dir / "module/temp").empty());
    }
    // Mirrored again, the archive is whole once more.
    ASSERT_EQ(Mirror({"batchprint"}).exitCode, 0);
    // The mirror run replaces the damaged file with a byte-for-byte copy of the first one.
    EXPECT_EQ(ReadHostFile(archive), whole);
    EXPECT_EQ(RunOffline({"install", "batchprint"}).exitCode, 0);
    EXPECT_TRUE(offline.Requests().empty());
}

// Removing write permission from every entry and from the root makes any write into the mirror
// fail during the install.
TEST_F(QvxctlMirror, AReadOnlyMirrorIsOnlyRead) {
    ASSERT_EQ(Mirror({"qvmeasure", "paramedit"}).exitCode, 0);
    for (const auto& entry : fs::recursive_directory_iterator(MirrorHost()))
        fs::permissions(entry.path(),
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    fs::permissions(MirrorHost(),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // This checksum list is taken after the permissions change and before the install, so the
    // install itself must leave it unchanged.
    const auto before = installtest::ChecksumList(MirrorHost());

    const testsupport::ProgramResult result = RunOffline({"install", "qvmeasure", "paramedit"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(Registered("qvmeasure"));
    EXPECT_TRUE(Registered("paramedit"));
    EXPECT_EQ(installtest::ChecksumList(MirrorHost()), before);
    // Owner write is given back to the root first, then to each entry, because removing a
    // directory's entries needs write permission on that directory.
    fs::permissions(MirrorHost(), fs::perms::owner_write, fs::perm_options::add);
    for (const auto& entry : fs::recursive_directory_iterator(MirrorHost()))
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
}

// Each failing case must leave the offline proxy untouched, including the usage errors, which exit
// with 2.
TEST_F(QvxctlMirror, WhatAMirrorCannotServeFails) {
    ASSERT_EQ(Mirror({"qvmeasure"}).exitCode, 0);
    // A plug-in the mirror does not hold, and one the catalogue does not know.
    testsupport::ProgramResult result = RunOffline({"install", "batchprint"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find(Console(u8"没有检索到插件“batchprint”。")), std::string::npos)
        << result.err;
    result = Mirror({"nosuchtool"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find(Console(u8"没有检索到插件“nosuchtool”。")), std::string::npos);

    // A folder without an index, and a damaged index.
    fs::create_directories(dir / "empty");
    const std::string empty = WindowsFolder("empty");
    // The mirror folder is passed explicitly with --mirror, because RunOffline targets the seat's
    // own mirror.
    result = Run({"install", "qvmeasure", "--mirror", empty});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find(Console(u8"中没有可用的镜像索引。")), std::string::npos);
    // The index is cut off mid-array. Both installing from it and mirroring into it fail, and
    // nothing gets registered.
    WriteHostFile(MirrorHost() / "qvx-mirror.json", "{\"format\": 1, \"archives\": [");
    EXPECT_EQ(RunOffline({"install", "qvmeasure"}).exitCode, 1);
    EXPECT_EQ(Mirror({"qvmeasure"}).exitCode, 1);
    EXPECT_EQ(Qvxreg(), "");

    // Usage: a folder without plug-ins, a list with plug-ins too.
    EXPECT_EQ(Run({"mirror", MirrorFolder()}).exitCode, 2);
    EXPECT_EQ(Run({"mirror", MirrorFolder(), "qvmeasure", "--list", "x.txt"}).exitCode, 2);
    EXPECT_EQ(Run({"search", "x", "--mirror", MirrorFolder()}).exitCode, 2);
    EXPECT_TRUE(offline.Requests().empty());
}

// A leftover .part file from a cut-off run sits beside the archives before mirroring starts.
TEST_F(QvxctlMirror, AListFileNamesWhatIsMirroredAndLeftoversOfACutOffRunGo) {
    fs::create_directories(MirrorHost() / "archives");
    WriteHostFile(MirrorHost() / "archives/12.zip.part", "cut off");
    // The comment line is skipped, so exactly two results are expected, with autodim second.
    WriteHostFile(dir / "list.txt", "# the seat's tools\nqvmeasure@1.2.0\nautodim\n");
    const Json::Value json =
        RunJson({"mirror", MirrorFolder(), "--list", WindowsFolder("") + "list.txt"});
    EXPECT_TRUE(json["ok"].asBool());
    ASSERT_EQ(json["results"].size(), 2u);
    EXPECT_EQ(json["results"][1]["plugin"].asString(), "autodim");
    EXPECT_EQ(json["results"][1]["status"].asString(), U8(u8"已镜像"));
    // Only the two finished archives remain, so the .part leftover is gone.
    EXPECT_EQ(installtest::Names(MirrorHost() / "archives"),
              (std::set<std::string>{"12.zip", "31.tar.gz"}));
    const std::string index = ReadHostFile(MirrorHost() / "qvx-mirror.json");
    // The index records each archive's SHA-256 as hex text. This is checked for 12.zip.
    EXPECT_NE(
        index.find(platform::sha256::HexDigest(ReadHostFile(MirrorHost() / "archives/12.zip"))),
        std::string::npos);

    // A version the catalogue no longer offers is not mirrored.
    WriteHostFile(dir / "list.txt", "qvmeasure@1.0.0\n");
    const testsupport::ProgramResult result =
        Run({"mirror", MirrorFolder(), "--list", WindowsFolder("") + "list.txt"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find(Console(u8"没有检索到插件“qvmeasure”的版本1.0.0。")),
              std::string::npos);
}

}  // namespace
}  // namespace clitest
