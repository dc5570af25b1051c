/*
 * Installs a handler that records each message's text and kind and answers without showing
 * anything. It keeps the previous handler so that the destructor can put it back.
 */
#include "testsupport/message_recorder.h"

namespace testsupport {

MessageRecorder::MessageRecorder() {
    previous_ =
        support::SetMessageBoxHandler([this](const std::string& text, support::MessageKind kind) {
            texts.push_back(text);
            kinds.push_back(kind);
            return kind == support::MessageKind::Question ? support::MessageAnswer::No
                                                          : support::MessageAnswer::Ok;
        });
}

MessageRecorder::~MessageRecorder() { support::SetMessageBoxHandler(previous_); }

}  // namespace testsupport
