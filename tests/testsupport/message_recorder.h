#pragma once

#include <string>
#include <vector>

#include "support/message_box.h"

namespace testsupport {

// While alive, every message shown through the message-box seam is recorded
// instead of shown: a warning answers OK, a question answers No.
class MessageRecorder {
  public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    std::vector<std::string> texts;
    std::vector<support::MessageKind> kinds;

  private:
    support::MessageBoxHandler previous_;
};

}  // namespace testsupport
