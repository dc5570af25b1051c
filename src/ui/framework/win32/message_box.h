#pragma once

#include <string_view>

#include "platform/win32.h"
#include "support/message_box.h"

namespace ui::framework::win32 {

// A modal message box owned by `owner` (may be null) with a GBK caption and text: OK and
// the warning icon, or Yes and No with the question icon. The buttons read
// as on a Chinese Windows (确定, 是(&Y), 否(&N)) whatever the system's language.
support::MessageAnswer ShowMessageBox(HWND owner, std::string_view caption, std::string_view text,
                                      support::MessageKind kind);

}  // namespace ui::framework::win32
