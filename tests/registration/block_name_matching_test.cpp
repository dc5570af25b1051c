// Every reader and every edit means the same block by a name: the first block
// whose name, trimmed once more and lowered, equals the trimmed, lowered name
// asked for.
#include <gtest/gtest.h>

#include "registration/registration_file.h"
#include "registration/registration_snapshot.h"
#include "registration_test_support.h"

namespace registration {
namespace {

namespace RF = RegistrationFile;

class BlockNameMatching : public testing::RegistrationFolder {
  protected:
    // A block opened by `nameLine` (revision 1), then a block "NAME x" (revision 2).
    void WriteTwoBlocks(const std::string& nameLine) {
        Write("r.dat", nameLine + "\r\nSTARTUP dll\r\nREVISION 1\r\nEND\r\n" +
                           "NAME x\r\nSTARTUP dll\r\nREVISION 2\r\nEND");
    }
    std::string File() const { return Win("r.dat"); }
    // Which of the two blocks the file still holds: "12", "1", "2" or "".
    std::string BlocksLeft() const {
        const std::string text = Read("r.dat");
        std::string left;
        for (const char* revision : {"1", "2"}) {
            if (text.find(std::string("REVISION ") + revision) != std::string::npos)
                left += revision;
        }
        return left;
    }
};

TEST_F(BlockNameMatching, ReadersAndEditsPickTheSameBlock) {
    struct Case {
        std::string nameLine, query;
        std::string meant;  // the revision of the block meant
    };
    const Case cases[] =
        {
            {"NAME x", "x", "1"},
            {"NAME \t x", "x", "1"},  // blank, tab, blank: the name read is " x"
            {"NAME\t x", "X", "1"},
            {"name \t x \t", " x\t", "1"},
            {"NAME  \t\t x", "x", "1"},
            {"Name\tX", "x", "1"},
            {"NAME \t \t x", "x", "2"},     // a blank stays even after a second trim
            {"NAME \t \t x", "\t x", "1"},  // and so does the name asked for
            {"  NAME x", "x", "2"},         // indented: no name line
            {"NAME x y", "x", "2"},
            {"NAMEx", "x", "2"},
        };
    const std::string other = "NAME x\r\nSTARTUP spawn\r\nREVISION 3\r\nEND";
    for (const Case& c : cases) {
        const std::string what = "'" + c.nameLine + "' asked as '" + c.query + "'";
        const std::string notMeant = c.meant == "1" ? "2" : "1";
        WriteTwoBlocks(c.nameLine);
        ASSERT_TRUE(RF::HasBlock(File(), c.query)) << what;
        EXPECT_EQ(RF::GetBlockValue(File(), c.query, "revision"), c.meant) << what;
        EXPECT_EQ(RF::ReadEntry(File(), c.query).revision, c.meant) << what;
        RegistrationEntry entry, fromSnapshot;
        EXPECT_TRUE(RF::FindEntry({File()}, c.query, entry)) << what;
        EXPECT_EQ(entry.revision, c.meant) << what;
        EXPECT_TRUE(RegistrationSnapshot({File()}).FindEntry(c.query, fromSnapshot)) << what;
        EXPECT_EQ(fromSnapshot.revision, c.meant) << what;

        EXPECT_TRUE(RF::SetBlockValue(File(), c.query, "DELAY_START", "TRUE")) << what;
        EXPECT_TRUE(RF::ReadEntry(File(), c.query).delay_start) << what << ": disabled";
        EXPECT_TRUE(RF::SetValueInFiles({File()}, c.query, "DELAY_START ", "FALSE")) << what;
        EXPECT_FALSE(RF::ReadEntry(File(), c.query).delay_start) << what << ": enabled";

        WriteTwoBlocks(c.nameLine);
        EXPECT_TRUE(RF::RemoveBlock(File(), c.query)) << what;
        EXPECT_EQ(BlocksLeft(), notMeant) << what << ": removed";

        WriteTwoBlocks(c.nameLine);
        EXPECT_TRUE(RF::ReplaceBlock(File(), c.query, other, RF::MissingBlock::Refuse)) << what;
        EXPECT_EQ(BlocksLeft(), notMeant) << what << ": replaced";

        WriteTwoBlocks(c.nameLine);
        EXPECT_TRUE(RF::UpsertBlock(other, c.query, {File()})) << what;
        EXPECT_EQ(BlocksLeft(), notMeant) << what << ": upserted";
    }
}

}  // namespace
}  // namespace registration
