
/*
 * Forwards the framework's requests for a message box, a file chooser, a folder chooser or a web
 * address to Win32 helpers and the shell.
 */
#include "ui/framework/win32/message_box.h"
#include "ui/framework/win32/pickers.h"
#include "ui/framework/win32/win32_window.h"

#include <shellapi.h>

// The system's own windows: message boxes, choosers and the web browser.
namespace ui::framework::backend {

support::MessageAnswer ShowMessageBox(std::string_view caption, std::string_view text,
                                      support::MessageKind kind) {
    // The thread's active window, which may be null, is passed as the box's first argument.
    return win32::ShowMessageBox(GetActiveWindow(), caption, text, kind);
}

std::optional<std::string> ShowFileChooser(std::string_view filter,
                                           std::string_view defaultExtension,
                                           std::string_view initialName) {
    return win32::ChooseFileToOpen(filter, defaultExtension, initialName);
}

std::optional<std::string> ShowFolderChooser(std::string_view title) {
    return win32::ChooseFolder(title);
}

void OpenUrl(const std::string& url) {
    // The address is widened from GBK. The shell's result is not checked, so a failure is not
    // reported to the caller.
    ShellExecuteW(nullptr, L"open", platform::win32::WideFromGbk(url).c_str(), nullptr, nullptr,
                  SW_SHOWNORMAL);
}

}  // namespace ui::framework::backend
