/*
 * Runs the file and folder choosers on the user-interface thread and returns the chosen path, or
 * nothing when there is none. An active automation answers first. Only when its answer sets
 * showReal is the real chooser shown. Otherwise its path is taken as the result.
 */
#include "ui/framework/pickers.h"

#include <string>
#include <utility>

#include "ui/framework/application.h"
#include "ui/framework/automation.h"
#include "ui/framework/backend.h"

namespace ui::framework {

std::optional<std::string> ChooseFileToOpen(std::string_view filter,
                                            std::string_view defaultExtension,
                                            std::string_view initialName) {
    std::optional<std::string> chosen;
    const std::string copy(filter), extension(defaultExtension), name(initialName);
    SendToUi([&] {
        // Initialize's result is not checked here, unlike in MessageBox, so the automation and the
        // chooser are reached even when it fails.
        Initialize();
        if (Automation* automation = CurrentAutomation()) {
            PickerAnswer answer = automation->ChooseFile(copy, name);
            if (!answer.showReal) {
                // The scripted path is the result as it stands, and no chooser is shown.
                chosen = std::move(answer.path);
                return;
            }
        }
        // Reached with no automation, or when the automation asked for the real chooser.
        chosen = backend::ShowFileChooser(copy, extension, name);
    });
    return chosen;
}

std::optional<std::string> ChooseFolder(std::string_view title) {
    std::optional<std::string> chosen;
    const std::string copy(title);
    SendToUi([&] {
        Initialize();
        if (Automation* automation = CurrentAutomation()) {
            PickerAnswer answer = automation->ChooseFolder(copy);
            if (!answer.showReal) {
                chosen = std::move(answer.path);
                return;
            }
        }
        chosen = backend::ShowFolderChooser(copy);
    });
    return chosen;
}

}  // namespace ui::framework
