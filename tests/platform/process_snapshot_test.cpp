/*
 * Tests platform::processes::SnapshotProcesses against helper processes started under chosen
 * executable names. Each helper must appear under its id with that exact name, case and blanks
 * kept, the calling process must be listed too, and a stopped helper must be gone from the next
 * snapshot. The ProcessSnapshot fixture switches children-only mode off in TearDown, so a failing
 * test cannot leave it on for later ones.
 */
#include "platform/process_snapshot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "testsupport/named_process.h"
#include "testsupport/temp_dir.h"

namespace {

using platform::processes::ProcessEntry;
using platform::processes::SnapshotProcesses;

std::string NameOf(const std::vector<ProcessEntry>& snapshot, int id) {
    auto it = std::find_if(snapshot.begin(), snapshot.end(),
                           [id](const ProcessEntry& e) { return e.id == id; });
    // Returns "<absent>" when the id is not in the snapshot, which lets tests check for a missing
    // process by name.
    return it == snapshot.end() ? "<absent>" : it->executableName;
}

class ProcessSnapshot : public ::testing::Test {
  protected:
    void TearDown() override { platform::processes::LimitSnapshotToChildrenForTesting(false); }
    testsupport::TempDir dir;
};

TEST_F(ProcessSnapshot, ListsEachProcessByItsExecutableFileName) {
    for (std::string name : {"xtop.exe", "XTOP.EXE", "plain", "with blank.exe"}) {
        testsupport::NamedProcess process(dir.path(), name);
        EXPECT_EQ(NameOf(SnapshotProcesses(), process.id()), name);
    }
}

TEST_F(ProcessSnapshot, ListsTheCallingProcessAndForgetsEndedOnes) {
    testsupport::NamedProcess process(dir.path(), "xtop.exe");
    const int id = process.id();
    const std::vector<ProcessEntry> running = SnapshotProcesses();
    EXPECT_EQ(NameOf(running, id), "xtop.exe");
    EXPECT_NE(NameOf(running, getpid()), "<absent>");
    // A snapshot taken after Stop must no longer hold the id.
    process.Stop();
    EXPECT_EQ(NameOf(SnapshotProcesses(), id), "<absent>");
}

TEST_F(ProcessSnapshot, ChildrenOnlyModeHidesEveryOtherProcess) {
    testsupport::NamedProcess child(dir.path(), "xtop.exe");
    platform::processes::LimitSnapshotToChildrenForTesting(true);
    const std::vector<ProcessEntry> snapshot = SnapshotProcesses();
    // With only children listed, the one helper is the whole snapshot, so this test process itself
    // is left out.
    ASSERT_EQ(snapshot.size(), 1u);
    EXPECT_EQ(snapshot[0].id, child.id());
    EXPECT_EQ(snapshot[0].executableName, "xtop.exe");
}

}  // namespace
