// The encoded reader on files only Linux makes: a FIFO and a file whose
// reading fails after it opened.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "registration/stdio_file_ex.h"
#include "registration_test_support.h"
#include "testsupport/unreadable_file.h"

namespace registration {
namespace {

class UnusualReaderFiles : public testing::RegistrationFolder {};

TEST_F(UnusualReaderFiles, AFifoIsNeverWaitedForAndYieldsNothingSilently) {
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0666), 0);  // opening it would wait for a writer
    CStdioFileEx file;
    EXPECT_FALSE(file.Open(Win("fifo")));
    EXPECT_EQ(file.m_encoding, FileEncoding::Unreadable);
    std::string line = "old";
    EXPECT_FALSE(file.ReadString(line));
    EXPECT_EQ(line, "");
    EXPECT_TRUE(messages.empty());
}

TEST_F(UnusualReaderFiles, AReadErrorIsReportedAndEndsTheReading) {
    const testsupport::UnreadableFile unreadable(dir / "broken.txt");
    const std::string expected = "操作文件" + Win("broken.txt") + "时发生异常!";
    EXPECT_EQ(DetectFileEncoding(Win("broken.txt")), FileEncoding::Unreadable);
    EXPECT_EQ(messages, std::vector<std::string>{expected});

    CStdioFileEx file;
    EXPECT_FALSE(file.Open(Win("broken.txt")));
    EXPECT_TRUE(file.ReadFailed());
    std::string line;
    EXPECT_FALSE(file.ReadString(line));
    EXPECT_EQ(messages, (std::vector<std::string>{expected, expected}));
}

}  // namespace
}  // namespace registration
