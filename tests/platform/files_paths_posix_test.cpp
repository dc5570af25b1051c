/*
 * Tests how platform::files maps Windows-style paths onto the host filesystem. The PathMapping
 * fixture creates two files in a temporary folder, maps drive D to it before each test and unmaps
 * it after, so every test sees D: as that folder. The cases cover drive letters, case-insensitive
 * fallback, '.' and '..', GBK names turned into UTF-8, Z: as the host root, drive links in a
 * dosdevices folder beside the executable, and GBK characters whose second byte is 0x5C.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/module.h"
#include "testsupport/temp_dir.h"

namespace {

namespace files = platform::files;
using testsupport::TempDir;
using testsupport::U8;
using testsupport::WriteHostFile;

class PathMapping : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteHostFile(dir / "PTC/Work/config.pro", "x");
        WriteHostFile(dir / U8(u8"环境/插件.dat"), "y");
        // The mapping is undone in TearDown so that later tests don't see drive D.
        files::MapDrive('D', dir.path().string());
    }
    void TearDown() override { files::UnmapDrive('D'); }
    std::string Root() const { return dir.path().string(); }
    TempDir dir;
};

TEST_F(PathMapping, MapsDrivesRootedAndRelativePaths) {
    const std::string root = Root();
    struct Case {
        std::string windows, host;
    };
    // Expected host paths follow from the files made in SetUp: a mistyped case resolves to the
    // existing entry's case, a part that doesn't exist is kept as written, and an unmapped drive
    // or empty input yields an empty string.
    const Case cases[] = {
        {"D:\\PTC\\Work\\config.pro", root + "/PTC/Work/config.pro"},
        {"d:/PTC/Work/", root + "/PTC/Work/"},
        {"D:\\ptc\\WORK\\CONFIG.PRO", root + "/PTC/Work/config.pro"},  // case fallback
        {"D:\\ptc\\work\\new\\Sub\\", root + "/PTC/Work/new/Sub/"},    // missing tail kept
        {"D:\\PTC\\.\\x\\..\\Work\\config.pro", root + "/PTC/Work/config.pro"},
        {"D:\\环境\\插件.dat", root + U8(u8"/环境/插件.dat")},  // GBK -> UTF-8
        {"Z:\\tmp", "/tmp"},
        {"\\tmp\\", "/tmp/"},
        {"Q:\\anything", ""},  // unmapped drive
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(files::ToHostPath(c.windows), c.host) << c.windows;
}

TEST_F(PathMapping, RelativePathsStartAtTheCurrentFolder) {
    // getcwd with a null buffer allocates, hence the free at the end; the folder is restored so
    // later tests resolve relative paths as before.
    char* saved = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(Root().c_str()), 0);
    // A relative path resolves against the current folder and stays relative, with case corrected
    // to the existing entries.
    EXPECT_EQ(files::ToHostPath("ptc\\work\\Config.pro"), "PTC/Work/config.pro");
    EXPECT_TRUE(files::Exists("PTC\\Work\\config.pro"));
    EXPECT_EQ(chdir(saved), 0);
    free(saved);
}

TEST_F(PathMapping, WindowsFormOfHostPaths) {
    // Host paths become Z: paths with backslashes, and a trailing slash becomes a trailing
    // backslash.
    EXPECT_EQ(files::ToWindowsPath("/home/u/x"), "Z:\\home\\u\\x");
    EXPECT_EQ(files::ToWindowsPath(U8(u8"/tmp/环境/")), "Z:\\tmp\\环境\\");
    // The Windows form of a host path reads back the same file, so the two conversions round-trip.
    const std::string windows = files::ToWindowsPath(Root()) + "\\环境\\插件.dat";
    EXPECT_EQ(files::ReadFile(windows).value_or(""), "y");
}

TEST_F(PathMapping, DrivesFromLinksBesideTheExecutable) {
    TempDir module;
    std::filesystem::create_directories(module / "dosdevices");
    // A link named e: inside dosdevices beside the executable acts as drive E, here pointing at
    // the PTC folder.
    std::filesystem::create_directory_symlink(dir / "PTC", module / "dosdevices/e:");
    platform::SetExecutableFolderForTesting(module.path().string());
    EXPECT_EQ(files::ReadFile("E:\\Work\\config.pro").value_or(""), "x");
    // Clearing the executable folder drops that drive again, so E: no longer resolves.
    platform::SetExecutableFolderForTesting("");
    EXPECT_FALSE(files::Exists("E:\\Work\\config.pro"));
}

TEST_F(PathMapping, NamesWithBackslashTrailBytesStayWhole) {
    // 0x95 0x5C is one GBK character whose second byte is a backslash.
    const std::string name = "D:\\\x95\x5C.txt";
    // Written through D:, the file must list and read back under the same two-byte name, which
    // shows the 0x5C byte is not taken as a separator.
    ASSERT_TRUE(files::WriteFile(name, "z"));
    auto entries = files::ListDirectory("D:\\");
    ASSERT_TRUE(entries);
    bool found = false;
    for (const auto& e : *entries) found |= e.name == "\x95\x5C.txt";
    EXPECT_TRUE(found);
    EXPECT_EQ(files::ReadFile(name).value_or(""), "z");
}

TEST_F(PathMapping, FoldersEndingInABackslashTrailByte) {
    // 誠 is D5 5C: the path becomes UTF-8 before it is split, so the 5C stays in the name.
    ASSERT_TRUE(files::CreateDirectory("D:\\誠"));
    ASSERT_TRUE(files::WriteFile("D:\\誠\\a.txt", "a"));
    EXPECT_TRUE(files::IsDirectory("D:\\誠"));
    // The trailing 0x5C stays in the folder name; a slash is added only for an explicit trailing
    // backslash.
    EXPECT_EQ(files::ToHostPath("D:\\誠"), (dir / U8(u8"誠")).string());
    EXPECT_EQ(files::ToHostPath("D:\\誠\\"), (dir / U8(u8"誠")).string() + "/");
    const auto entries = files::ListDirectory("D:\\誠");
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_EQ(entries->front().name, "a.txt");
}

}  // namespace
