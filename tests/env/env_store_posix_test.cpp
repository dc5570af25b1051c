// Saving and loading config\env.json where only Linux can set the scene: a
// full disk (a file size limit) and a FIFO in place of the file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "env/env_store.h"
#include "env_file.h"
#include "testsupport/file_size_limit.h"

namespace {

using env::EnvEntry;
using env::EnvStore;
using env::testing::EnvFile;
using env::testing::Example;
using env::testing::kExampleFile;
using testsupport::ReadHostFile;

TEST_F(EnvFile, ASaveOnAFullDiskLeavesTheOldFileWhole) {
    testsupport::WriteHostFile(File(), kExampleFile);
    std::vector<EnvEntry> many(50, Example());
    {
        testsupport::ScopedFileSizeLimit fullDisk(kExampleFile.size() + 100);
        EXPECT_FALSE(EnvStore::Save(many));
    }
    EXPECT_EQ(ReadHostFile(File()), kExampleFile);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "config"),
                            std::filesystem::directory_iterator()),
              1);
}

// A FIFO in place of the file holds up neither loading nor saving.
TEST_F(EnvFile, AFileThatIsNoRegularFileIsNeitherReadNorReplaced) {
    ASSERT_EQ(mkfifo(File().c_str(), 0666), 0);
    EXPECT_TRUE(EnvStore::Load().empty());
    EXPECT_EQ(env::LoadCurrentEnvironment().name, "");
    EXPECT_FALSE(EnvStore::Save({Example()}));
    EXPECT_TRUE(std::filesystem::is_fifo(File()));
}

}  // namespace
