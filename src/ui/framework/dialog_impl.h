#pragma once

// Internal to the framework and its robot: what the core keeps of a Dialog
// beside its backend window.

#include <map>
#include <string>
#include <vector>

#include "ui/framework/backend.h"
#include "ui/framework/control_kinds.h"
#include "ui/framework/dialog.h"

namespace ui::framework {

// A progress bar's range and step, kept by the core: stepping past the end
// wraps to the start, as a Windows progress bar does.
struct ProgressSteps {
    int low = 0, high = 100, step = 10;
};

struct Dialog::Impl final : backend::WindowEvents {
    explicit Impl(Dialog& owner) : owner(owner) {}

    Dialog& owner;
    backend::WindowPtr window;
    Dialog* ownerDialog = nullptr;  // the dialog whose window owns this one
    bool modal = false;
    bool inModalLoop = false;
    bool leaveModalLoop = false;  // the modal loop is to end (EndDialog, the quit request)
    bool ended = false;
    int result = 0;
    bool painted = false;                       // the window has been painted at least once
    int quietChanges = 0;                       // >0 while the core changes a control (see Quiet)
    std::map<int, std::string> linkUrls;        // link id -> the address it opens
    std::map<int, std::string> webUrls;         // web page id -> the address last asked for
    std::map<int, ProgressSteps> progressBars;  // bar id -> range and step

    // Makes the window (owned by `parent`, or by the dialog running modally)
    // and destroys it with the windows it owns (dialog.cpp).
    void Create(Dialog* parent);
    void Destroy();
    // Has the running modal loop end (dialog.cpp).
    void LeaveModalLoop();

    // ---- control checks (control_checks.cpp) ----
    // The template of control `id`, or nullptr.
    const ControlTemplate* Find(int id) const;
    // Whether the window exists and control `id` is one of `kinds`. Otherwise
    // false; a missing or other control is a problem told to the automation.
    bool Expect(int id, KindSet kinds, const char* operation) const;
    // Whether 0 <= index < count; otherwise a problem told to the automation.
    bool ExpectIndex(int id, const char* operation, const char* what, int index, int count) const;
    void ReportProblem(const std::string& problem) const;

    // ---- backend::WindowEvents (dialog_dispatch.cpp) ----
    void OnCommand(int id) override;
    void OnNotify(const Notification& notification) override;
    bool OnKey(Key key) override;
    void OnCloseBox() override;
    void OnLinkClicked(int id) override;
    void OnPageOpensWindow(const std::string& url) override;
    void OnPainted() override;
};

// The core changing a control: what the window reports meanwhile is the
// core's own doing, not the user's, and is dropped (dialog_dispatch.cpp).
class Quiet {
  public:
    explicit Quiet(Dialog::Impl& dialog) : dialog_(dialog) { ++dialog_.quietChanges; }
    ~Quiet() { --dialog_.quietChanges; }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

  private:
    Dialog::Impl& dialog_;
};

// Every dialog that exists, oldest first.
const std::vector<Dialog*>& LiveDialogs();
// The innermost dialog running modally that has a window, or nullptr. A
// window made without an owner belongs to it, as a Windows dialog belongs to
// the active window, so that a window manager keeps it above that window.
Dialog* ActiveModalDialog();
// Ends every running modal loop (the quit request).
void EndAllModalLoops();

}  // namespace ui::framework
