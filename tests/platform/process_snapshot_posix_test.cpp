// How a Windows program that Wine runs shows up in the Linux process list.
#include <gtest/gtest.h>

#include "platform/process_snapshot.h"
#include "testsupport/ended_child.h"
#include "testsupport/named_process.h"
#include "testsupport/temp_dir.h"

namespace {

using platform::processes::SnapshotProcesses;

std::string NameOf(int id) {
    for (const platform::processes::ProcessEntry& e : SnapshotProcesses())
        if (e.id == id) return e.executableName;
    return "<absent>";
}

TEST(LinuxProcessSnapshot, AWindowsProgramUnderWineIsListedByItsOwnName) {
    struct Case {
        std::string loader;
        std::string argument0;
        std::string name;
    };
    const Case cases[] = {
        {"wine64-preloader", "C:\\PTC\\Creo 2.0\\Parametric\\bin\\xtop.exe", "xtop.exe"},
        {"wine-preloader", "Z:/opt/creo/xtop.exe", "xtop.exe"},
        {"wine", "xtop.exe", "xtop.exe"},
        {"not-wine", "C:\\PTC\\xtop.exe", "not-wine"},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        testsupport::NamedProcess process(dir.path(), c.loader, c.argument0);
        EXPECT_EQ(NameOf(process.id()), c.name) << c.argument0;
    }
}

}  // namespace

namespace {

// A process that has ended runs no more, though its parent has not yet
// reaped it: its name (this program's) must not make a run seem to go on.
TEST(LinuxProcessSnapshot, AnEndedChildNotYetReapedIsNotListed) {
    const testsupport::EndedChild ended;
    EXPECT_EQ(NameOf(ended.id()), "<absent>");
    platform::processes::LimitSnapshotToChildrenForTesting(true);
    EXPECT_TRUE(SnapshotProcesses().empty());
    platform::processes::LimitSnapshotToChildrenForTesting(false);
}

}  // namespace
