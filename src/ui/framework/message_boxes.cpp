/*
 * Shows a message box on the user-interface thread and hands its answer back to the calling
 * thread. A scripted answer from the current automation is used in place of a real box when one is
 * given, and installing the handler routes the support library's message calls through here.
 */
#include "ui/framework/message_boxes.h"

#include <optional>
#include <string>

#include "ui/framework/application.h"
#include "ui/framework/automation.h"
#include "ui/framework/backend.h"

namespace ui::framework {

support::MessageAnswer MessageBox(std::string_view text, support::MessageKind kind) {
    support::MessageAnswer answer = support::MessageAnswer::Ok;
    const std::string copy(text);
    SendToUi([&] {
        if (!Initialize()) {
            // Without a display, Initialize fails and no box is shown: a question is answered No
            // and any other kind Ok, so callers go on without waiting.
            answer = kind == support::MessageKind::Question ? support::MessageAnswer::No
                                                            : support::MessageAnswer::Ok;
            return;
        }
        std::optional<support::MessageAnswer> scripted;
        if (Automation* automation = CurrentAutomation())
            scripted = automation->MessageBox(copy, kind);
        answer = scripted ? *scripted : backend::ShowMessageBox("qvx", copy, kind);
    });
    return answer;
}

void InstallMessageBoxes() {
    support::SetMessageBoxHandler(
        [](const std::string& text, support::MessageKind kind) { return MessageBox(text, kind); });
}

}  // namespace ui::framework
