#include "support/temp_file_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "platform/clock.h"
#include "platform/module.h"
#include "platform/process_snapshot.h"
#include "support/module_folder.h"
#include "testsupport/named_process.h"
#include "testsupport/temp_dir.h"

namespace {

class TempFileName : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::SetExecutableFolderForTesting(dir.path().string());
        // With the clock fixed, every name starts with the same 17 zero-padded time digits, down
        // to the milliseconds.
        platform::clock::SetNowForTesting(platform::clock::LocalTime{2023, 5, 4, 9, 7, 3, 45});
    }
    void TearDown() override {
        platform::clock::SetNowForTesting(std::nullopt);
        platform::SetExecutableFolderForTesting("");
    }
    // The file name after the module folder's temp\ folder.
    std::string NameIn(const std::string& path) {
        const std::string folder = support::GetModuleFolder() + "temp\\";
        EXPECT_EQ(path.substr(0, folder.size()), folder);
        // The test expects the path to begin with the folder, and what follows is the bare name.
        return path.substr(folder.size());
    }
    testsupport::TempDir dir;
};

TEST_F(TempFileName, IsTheTimeToTheMillisecondThenSixRandomDigits) {
    const std::string name = NameIn(support::MakeTempFileName());
    // The 17 time digits, 6 random digits and 4 characters of .tmp make 27.
    ASSERT_EQ(name.size(), 27u) << name;
    EXPECT_EQ(name.substr(0, 17), "20230504090703045");
    const std::string number = name.substr(17, 6);
    EXPECT_TRUE(std::all_of(number.begin(), number.end(), ::isdigit)) << name;
    // The random part is a zero-padded number no larger than 32767.
    EXPECT_LE(std::stoi(number), 32767);
    EXPECT_EQ(name.substr(23), ".tmp");
}

TEST_F(TempFileName, CreatesAMissingTempFolderButNotTheFile) {
    ASSERT_FALSE(std::filesystem::exists(dir / "temp"));
    const std::string name = NameIn(support::MakeTempFileName());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "temp"));
    EXPECT_FALSE(std::filesystem::exists(dir / "temp" / name));
}

TEST_F(TempFileName, DrawsAgainWhileTheNameIsTaken) {
    std::set<std::string> taken;
    for (int i = 0; i < 20; ++i) {
        const std::string name = NameIn(support::MakeTempFileName());
        // A file and a folder of that name both count as taken, so each draw must differ from
        // every earlier one.
        EXPECT_FALSE(taken.contains(name)) << name;
        taken.insert(name);
        // alternately a file and a folder of that name
        if (i % 2 == 0) {
            testsupport::WriteHostFile(dir / "temp" / name, "x");
        } else {
            std::filesystem::create_directory(dir / "temp" / name);
        }
    }
}

// Downloads that run side by side each take a name before they create
// their file, all within one millisecond.
TEST_F(TempFileName, NamesDrawnBeforeTheirFilesExistDiffer) {
    std::set<std::string> names;
    // Nothing is written between calls and the clock stands still, so the names must differ by
    // their random digits alone, with no file marking any of them as taken.
    for (int i = 0; i < 20; ++i) names.insert(NameIn(support::MakeTempFileName()));
    EXPECT_EQ(names.size(), 20u);
}

// Download files that a run cut off left behind go at the next start, unless
// another run of the program goes on; nothing else in temp\ is touched.
TEST_F(TempFileName, StaleDownloadsGoUnlessAnotherRunGoesOn) {
    namespace fs = std::filesystem;
    const fs::path download = dir / "temp/20230504090703045012345.tmp";
    testsupport::WriteHostFile(download, "part of a download");
    testsupport::WriteHostFile(dir / "temp/notes.txt", "the user's");
    // This name is one digit short of the 27-character form, so it is not treated as a download.
    testsupport::WriteHostFile(dir / "temp/2023050409070304501234.tmp", "one digit short");
    // This entry has the download form but is a folder, which must be left in place.
    fs::create_directories(dir / "temp/20230504090703045054321.tmp");
    // The process snapshot is limited to this process's children, so unrelated processes on the
    // machine cannot count as another run.
    platform::processes::LimitSnapshotToChildrenForTesting(true);
    {
        const testsupport::TempDir elsewhere;
        // A child process carrying this program's executable name, placed in another folder,
        // counts as another run going on.
        const testsupport::NamedProcess otherRun(
            elsewhere.path(), platform::processes::CurrentProcess().executableName);
        support::RemoveStaleDownloads();
        EXPECT_TRUE(fs::exists(download));
    }
    // Once that process is gone, the same call removes the download.
    support::RemoveStaleDownloads();
    platform::processes::LimitSnapshotToChildrenForTesting(false);

    EXPECT_FALSE(fs::exists(download));
    EXPECT_TRUE(fs::exists(dir / "temp/notes.txt"));
    EXPECT_TRUE(fs::exists(dir / "temp/2023050409070304501234.tmp"));
    EXPECT_TRUE(fs::is_directory(dir / "temp/20230504090703045054321.tmp"));
}

}  // namespace
