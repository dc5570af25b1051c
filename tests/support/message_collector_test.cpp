/*
 * Tests that a message collector holds back the messages shown on its own thread while it lives.
 * Messages from other threads and all questions still reach the message-box handler, and nested
 * collectors hand each message to the innermost one alive. A MessageRecorder takes the place of
 * the real message box, so whatever was not collected appears in its texts.
 */
#include "support/message_collector.h"

#include <gtest/gtest.h>

#include <thread>

#include "support/message_box.h"
#include "testsupport/message_recorder.h"

namespace {

using Strings = std::vector<std::string>;

TEST(MessageCollector, KeepsBackTheMessagesOfItsOwnThreadOnly) {
    testsupport::MessageRecorder shown;
    support::MessageCollector collector;
    support::ShowMessage("a");
    std::thread other([] { support::ShowMessage("from another thread"); });
    other.join();
    support::ShowMessage("b");
    EXPECT_EQ(collector.Messages(), (Strings{"a", "b"}));
    EXPECT_EQ(shown.texts, Strings{"from another thread"});
}

TEST(MessageCollector, LetsQuestionsThroughAndEndsWithItsLife) {
    testsupport::MessageRecorder shown;
    {
        support::MessageCollector collector;
        // The question reaches the recorder, which answers No, so AskYesNo gives false and the
        // collector keeps nothing.
        EXPECT_FALSE(support::AskYesNo("question"));
        EXPECT_TRUE(collector.Messages().empty());
    }
    support::ShowMessage("after");
    EXPECT_EQ(shown.texts, (Strings{"question", "after"}));
}

TEST(MessageCollector, TheInnermostCollectorRecords) {
    support::MessageCollector outer;
    {
        support::MessageCollector inner;
        support::ShowMessage("inner");
        EXPECT_EQ(inner.Messages(), Strings{"inner"});
    }
    support::ShowMessage("outer");
    EXPECT_EQ(outer.Messages(), Strings{"outer"});
}

TEST(DistinctMessages, KeepsEachTextOnceWhereItFirstAppears) {
    // Duplicates are dropped and first-appearance order is kept, so x, y, x, z, y gives x, y, z.
    EXPECT_EQ(support::DistinctMessages({"x", "y", "x", "z", "y"}), (Strings{"x", "y", "z"}));
    EXPECT_TRUE(support::DistinctMessages({}).empty());
}

}  // namespace
