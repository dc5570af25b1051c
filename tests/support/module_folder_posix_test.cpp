/*
 * Checks on POSIX hosts that the module folder is reported as a Windows path with a trailing
 * backslash. The folder comes from the test override or from the running program. The drive Z: is
 * prefixed, slashes are turned into backslashes, and names stored on disk in UTF-8 come back in
 * GBK. TearDown clears the override so that later tests see the real folder.
 */
#include "support/module_folder.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/module.h"
#include "testsupport/temp_dir.h"

namespace {

using testsupport::U8;

std::string WindowsForm(const std::string& hostFolder) {
    // For example, /tmp/x becomes Z:\tmp\x.
    std::string path = "Z:" + hostFolder;
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

class ModuleFolder : public ::testing::Test {
  protected:
    void TearDown() override { platform::SetExecutableFolderForTesting(""); }
    testsupport::TempDir dir;
};

TEST_F(ModuleFolder, IsTheExecutablesFolderInWindowsFormWithTrailingBackslash) {
    platform::SetExecutableFolderForTesting(dir.path().string());
    EXPECT_EQ(support::GetModuleFolder(), WindowsForm(dir.path().string()) + "\\");
}

TEST_F(ModuleFolder, NamesOnDiskInUtf8ComeBackAsGbk) {
    const std::filesystem::path folder = dir / U8(u8"工具");
    std::filesystem::create_directory(folder);
    platform::SetExecutableFolderForTesting(folder.string());
    EXPECT_EQ(support::GetModuleFolder(), WindowsForm(dir.path().string()) + "\\工具\\");
}

TEST_F(ModuleFolder, WithoutOverrideIsTheFolderOfThisTestProgram) {
    const std::string folder = support::GetModuleFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '\\');
    // Mapping the reported folder back to a host path and appending the test binary's name must
    // give the path the kernel reports for this process.
    EXPECT_EQ(platform::files::ToHostPath(folder + "test_support"),
              std::filesystem::read_symlink("/proc/self/exe").string());
}

}  // namespace
