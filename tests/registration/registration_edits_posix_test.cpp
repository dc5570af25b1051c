// Edits of registration files where only Linux can set the scene: a full
// disk (a file size limit), a FIFO, and a file whose reading fails.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "registration/registration_file.h"
#include "rewrite_failures.h"
#include "testsupport/file_size_limit.h"
#include "testsupport/unreadable_file.h"

namespace registration {
namespace {

namespace RF = RegistrationFile;
using testing::RewriteFailures;

const std::string kNewA = "NAME a\r\nSTARTUP spawn\r\nREVISION 2\r\nEND";

class UnusualRegistrationFiles : public testing::RegistrationFolder {};

// A FIFO in place of a registration file is neither waited for nor replaced.
TEST_F(UnusualRegistrationFiles, AFifoIsNeverReplaced) {
    ASSERT_EQ(mkfifo((dir / "r.dat").c_str(), 0666), 0);
    EXPECT_FALSE(RF::HasBlock(Win("r.dat"), "a"));
    EXPECT_FALSE(RF::ReplaceBlock(Win("r.dat"), "a", kNewA, RF::MissingBlock::Append));
    EXPECT_FALSE(RF::UpsertBlock(kNewA, "a", {Win("r.dat")}));
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "r.dat"));
}

TEST_F(UnusualRegistrationFiles, AReadErrorBeforeARewriteIsReported) {
    const testsupport::UnreadableFile unreadable(dir / "r.dat");
    EXPECT_FALSE(RF::ReplaceBlock(Win("r.dat"), "a", kNewA, RF::MissingBlock::Append));
    EXPECT_FALSE(messages.empty());
}

TEST_F(RewriteFailures, NothingIsRewrittenOnAFullDisk) {
    ExpectEveryEditToFailCleanly("disk full", [](const std::function<bool()>& edit) {
        // No file of this process may grow past 8 bytes, even for root.
        testsupport::ScopedFileSizeLimit limit(8);
        return edit();
    });
}

}  // namespace
}  // namespace registration
