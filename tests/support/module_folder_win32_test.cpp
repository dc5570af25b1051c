/*
 * Checks on Windows that the module folder is the executable's native folder with a trailing
 * backslash, with a non-ASCII folder name returned in GBK. Without the override, it must be the
 * folder that holds test_support.exe. TearDown resets the override after each test.
 */
#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/module.h"
#include "support/module_folder.h"
#include "testsupport/temp_dir.h"

namespace {

using testsupport::U8;

class ModuleFolder : public ::testing::Test {
  protected:
    void TearDown() override { platform::SetExecutableFolderForTesting(""); }
    testsupport::TempDir dir;
};

TEST_F(ModuleFolder, IsTheExecutablesNativeFolderInGbkWithTrailingBackslash) {
    const std::filesystem::path folder = dir.path() / std::u8string(u8"工具");
    std::filesystem::create_directory(folder);
    // The override is given in UTF-8, while the result is compared in the ANSI code page.
    platform::SetExecutableFolderForTesting(U8(folder.u8string()));
    const std::string expected = U8(dir.path().u8string()) + "\\工具\\";  // ASCII, then GBK
    EXPECT_EQ(support::GetModuleFolder(), expected);
}

TEST_F(ModuleFolder, WithoutOverrideIsTheFolderOfThisTestProgram) {
    const std::string folder = support::GetModuleFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '\\');
    EXPECT_TRUE(platform::files::Exists(folder + "test_support.exe"));
}

}  // namespace
