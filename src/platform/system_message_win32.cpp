/*
 * Shows the GBK text in a modal system message box with a warning icon.
 */
#include "platform/system_message.h"
#include "platform/win32.h"

namespace platform {

void ShowSystemMessage(std::string_view text) {
    MessageBoxW(nullptr, win32::WideFromGbk(text).c_str(), L"qvx", MB_OK | MB_ICONWARNING);
}

}  // namespace platform
