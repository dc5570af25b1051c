#pragma once

#include <string_view>

#include "support/message_box.h"

// The framework's message boxes, with Chinese button texts.
namespace ui::framework {

// OK with the warning icon, or Yes/No with the question icon. Callable from
// any thread: the box is shown by the user-interface thread.
support::MessageAnswer MessageBox(std::string_view text, support::MessageKind kind);

// Makes support::ShowMessage / support::AskYesNo show these boxes.
void InstallMessageBoxes();

}  // namespace ui::framework
