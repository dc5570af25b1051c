#pragma once

#include <functional>
#include <string>
#include <string_view>

// The one way every layer tells the user something or asks a question. The
// windows install the real message boxes; tests install a recorder.
namespace support {

enum class MessageKind {
    Warning,   // OK button, the warning icon
    Question,  // Yes and No buttons, the question icon
};

enum class MessageAnswer { Ok, Yes, No };

using MessageBoxHandler = std::function<MessageAnswer(const std::string& text, MessageKind kind)>;

// Installs the handler and returns the one it replaces. Without a handler a
// warning answers Ok and a question answers No.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// A modal message with an OK button and the warning icon.
void ShowMessage(std::string_view text);

// A modal question with Yes and No; true when the user answered Yes.
bool AskYesNo(std::string_view text);

}  // namespace support
