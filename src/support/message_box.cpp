#include "support/message_box.h"

#include <mutex>
#include <utility>

#include "support/message_collector.h"

namespace support {
namespace {

std::mutex handlerMutex;

// Made on first use, so that a handler installed before this file's globals
// are initialised cannot be wiped by them.
MessageBoxHandler& CurrentHandler() {
    static MessageBoxHandler handler;
    return handler;
}

MessageAnswer Show(std::string_view text, MessageKind kind) {
    if (kind == MessageKind::Warning) {
        if (MessageCollector* collector = MessageCollector::OfThisThread()) {
            collector->Add(std::string(text));
            return MessageAnswer::Ok;
        }
    }
    MessageBoxHandler handler;
    {
        std::lock_guard lock(handlerMutex);
        handler = CurrentHandler();
    }
    if (!handler) return kind == MessageKind::Question ? MessageAnswer::No : MessageAnswer::Ok;
    return handler(std::string(text), kind);
}

}  // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    std::lock_guard lock(handlerMutex);
    return std::exchange(CurrentHandler(), std::move(handler));
}

void ShowMessage(std::string_view text) { Show(text, MessageKind::Warning); }

bool AskYesNo(std::string_view text) {
    return Show(text, MessageKind::Question) == MessageAnswer::Yes;
}

}  // namespace support
