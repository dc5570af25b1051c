#include "support/creo_process.h"

#include <gtest/gtest.h>

#include "platform/process_snapshot.h"
#include "testsupport/named_process.h"
#include "testsupport/temp_dir.h"

namespace {

// Only this test's own children are looked at, so that no other program on
// the machine (or another test running at the same time) takes part.
class CreoProcess : public ::testing::Test {
  protected:
    void SetUp() override { platform::processes::LimitSnapshotToChildrenForTesting(true); }
    void TearDown() override { platform::processes::LimitSnapshotToChildrenForTesting(false); }
    testsupport::TempDir dir;
};

TEST_F(CreoProcess, OnlyAnExecutableNamedExactlyXtopExeIsCreo) {
    struct Case {
        const char* name;
        bool creo;
    };
    const Case cases[] = {
        {"xtop.exe", true}, {"XTOP.EXE", false},     {"Xtop.exe", false},
        {"xtop", false},    {"xtop.exe.bak", false}, {"myxtop.exe", false},
    };
    for (const Case& c : cases) {
        testsupport::NamedProcess process(dir.path(), c.name);
        EXPECT_EQ(support::IsCreoRunning(), c.creo) << c.name;
    }
}

TEST_F(CreoProcess, EndsWhenTheProcessEnds) {
    testsupport::NamedProcess creo(dir.path(), "xtop.exe");
    EXPECT_TRUE(support::IsCreoRunning());
    creo.Stop();
    EXPECT_FALSE(support::IsCreoRunning());
}

}  // namespace
