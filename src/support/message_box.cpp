#include "support/message_box.h"

#include <mutex>
#include <utility>

namespace support {
namespace {

std::mutex handlerMutex;
MessageBoxHandler currentHandler;

MessageAnswer Show(std::string_view text, MessageKind kind) {
    MessageBoxHandler handler;
    {
        std::lock_guard lock(handlerMutex);
        handler = currentHandler;
    }
    if (!handler) return kind == MessageKind::Question ? MessageAnswer::No : MessageAnswer::Ok;
    return handler(std::string(text), kind);
}

}  // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    std::lock_guard lock(handlerMutex);
    return std::exchange(currentHandler, std::move(handler));
}

void ShowMessage(std::string_view text) { Show(text, MessageKind::Warning); }

bool AskYesNo(std::string_view text) {
    return Show(text, MessageKind::Question) == MessageAnswer::Yes;
}

}  // namespace support
