#pragma once

#include <string>
#include <vector>

// Messages of one thread kept back instead of shown, so that work split over
// several threads can tell the user once, afterwards, what went wrong.
namespace support {

// While alive, every ShowMessage made on the thread that created it is
// recorded here instead of shown. Questions still reach the user. Collectors
// nest: the innermost one of the thread records.
class MessageCollector {
  public:
    MessageCollector();
    ~MessageCollector();
    MessageCollector(const MessageCollector&) = delete;
    MessageCollector& operator=(const MessageCollector&) = delete;

    // The messages in the order they were made.
    const std::vector<std::string>& Messages() const { return messages_; }

    // Records `text`; used by the message seam.
    void Add(std::string text) { messages_.push_back(std::move(text)); }

    // The collector of the calling thread, or null.
    static MessageCollector* OfThisThread();

  private:
    std::vector<std::string> messages_;
    MessageCollector* outer_ = nullptr;
};

// `messages` without repetitions, each kept where it first appears.
std::vector<std::string> DistinctMessages(const std::vector<std::string>& messages);

}  // namespace support
