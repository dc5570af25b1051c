// A run that was killed leaves its download in temp\; the next start removes
// it, also while the killed run's process, ended, is not yet reaped.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/module.h"
#include "platform/process_snapshot.h"
#include "support/temp_file_name.h"
#include "testsupport/ended_child.h"
#include "testsupport/temp_dir.h"

namespace {

TEST(StaleDownloads, GoWhileAnEndedRunIsNotYetReaped) {
    const testsupport::TempDir dir;
    platform::SetExecutableFolderForTesting(dir.path().string());
    const std::filesystem::path download = dir / "temp/20230504090703045012345.tmp";
    testsupport::WriteHostFile(download, "part of a download");
    platform::processes::LimitSnapshotToChildrenForTesting(true);
    {
        const testsupport::EndedChild killedRun;  // a fork of this program: its name
        support::RemoveStaleDownloads();
    }
    platform::processes::LimitSnapshotToChildrenForTesting(false);
    platform::SetExecutableFolderForTesting("");
    EXPECT_FALSE(std::filesystem::exists(download));
}

}  // namespace
