#pragma once

#include <optional>
#include <string>

#include "support/message_box.h"
#include "ui/framework/templates.h"

// The seam through which a test robot watches and drives the windows. When an
// automation is installed, the framework reports to it instead of waiting for
// a person: message boxes, popup menus and browser openings are answered by it.
namespace ui::framework {

class Dialog;

// An automation's answer to a file or folder chooser.
struct PickerAnswer {
    std::optional<std::string> path;  // the path picked; nothing for a cancel
    bool showReal = false;            // instead, the real chooser is shown
};

class Automation {
  public:
    virtual ~Automation() = default;
    // A dialog has been shown and its modal loop is running.
    virtual void DialogShown(Dialog& dialog) = 0;
    virtual void DialogClosed(Dialog& dialog) = 0;
    // The answer to a message box; nothing lets the real box be shown.
    virtual std::optional<support::MessageAnswer> MessageBox(const std::string& text,
                                                             support::MessageKind kind) = 0;
    // The command chosen from a popup menu, or 0 to dismiss it.
    virtual int PopupMenu(Dialog& owner, const MenuPopup& popup, int screenX, int screenY) = 0;
    virtual void OpenInBrowser(const std::string& url) = 0;
    // The user-interface thread is handling messages while a busy operation runs.
    virtual void WhileBusy() = 0;
    // The file or folder the user picks, or the real chooser to be shown.
    virtual PickerAnswer ChooseFile(const std::string& filter, const std::string& initialName) = 0;
    virtual PickerAnswer ChooseFolder(const std::string& title) = 0;
    // A control accessor was given a control id, row, column, item or tab the
    // dialog does not have.
    virtual void ControlProblem(const std::string& /*problem*/) {}
};

// Installs the automation (nullptr removes it); returns the previous one.
Automation* SetAutomation(Automation* automation);
Automation* CurrentAutomation();

}  // namespace ui::framework
