/*
 * Runs a dialog's life: creating and destroying its backend window, running a modal message loop
 * and ending it. Every constructed Dialog stays in liveDialogs until it is destroyed. Each dialog
 * inside a modal loop is also on runningModals, innermost last; that stack picks the default owner
 * of a new window and lets the quit request end every loop. The public Dialog methods move to the
 * user-interface thread through OnUiThread before touching Impl.
 */
#include "ui/framework/dialog.h"

#include <algorithm>
#include <vector>

#include "ui/framework/application.h"
#include "ui/framework/automation.h"
#include "ui/framework/dialog_impl.h"
#include "ui/framework/ui_thread.h"

namespace ui::framework {
namespace {

std::vector<Dialog*> liveDialogs;
std::vector<Dialog::Impl*> runningModals;  // innermost last

// Shows the dialog modally and handles messages until it ends (or the quit
// request ends every loop).
void RunModalLoop(Dialog::Impl& d) {
    runningModals.push_back(&d);
    d.inModalLoop = true;
    // Reset first, so a leave request left over from an earlier run does not end this loop at
    // once.
    d.leaveModalLoop = false;
    // The automation hears DialogShown from the backend's show callback; the loop stops once
    // LeaveModalLoop has set leaveModalLoop.
    backend::RunModal(
        *d.window,
        [&d] {
            if (Automation* automation = CurrentAutomation()) automation->DialogShown(d.owner);
        },
        [&d] { return d.leaveModalLoop; });
    d.inModalLoop = false;
    // Off the stack, ActiveModalDialog no longer offers this dialog as an owner.
    std::erase(runningModals, &d);
}

}  // namespace

const std::vector<Dialog*>& LiveDialogs() { return liveDialogs; }

Dialog* ActiveModalDialog() {
    // Walks from the innermost loop outward and skips entries whose window has already been
    // destroyed.
    for (auto it = runningModals.rbegin(); it != runningModals.rend(); ++it)
        if ((*it)->window) return &(*it)->owner;
    return nullptr;
}

void EndAllModalLoops() {
    // Entries leave runningModals only when their own RunModalLoop returns.
    for (Dialog::Impl* d : runningModals) d->LeaveModalLoop();
}

// ---- Impl ---------------------------------------------------------------------------------

void Dialog::Impl::Create(Dialog* parent) {
    Initialize();
    // Destroying first makes a second Create replace the earlier window and the windows it owns.
    Destroy();
    // A parent without a window counts as no parent, so the innermost modal dialog becomes the
    // owner.
    ownerDialog = parent && parent->impl().window ? parent : ActiveModalDialog();
    backend::Window* ownerWindow = ownerDialog ? ownerDialog->impl().window.get() : nullptr;
    painted = false;
    window = backend::CreateDialogWindow(owner.Template(), ownerWindow, *this);
    // Link URLs start as the template text and each progress bar gets default steps, so the
    // accessors find an entry for every such control.
    linkUrls.clear();
    webUrls.clear();
    progressBars.clear();
    for (const ControlTemplate& control : owner.Template().controls) {
        if (control.kind == ControlKind::Link) linkUrls[control.id] = control.text;
        if (control.kind == ControlKind::Progress) progressBars[control.id] = {};
    }
    // Cleared so a dialog can be run again after an earlier EndDialog.
    ended = false;
    result = 0;
}

void Dialog::Impl::Destroy() {
    // A second Destroy does nothing. Owned dialogs are found over a snapshot of liveDialogs, and
    // each one's DestroyWindow comes back here, so the most deeply owned windows go first.
    if (!window) return;
    // The windows it owns go first, as its window takes them along.
    for (Dialog* other : std::vector<Dialog*>(liveDialogs))
        if (other->impl().window && other->impl().ownerDialog == &owner) other->DestroyWindow();
    window.reset();
    ownerDialog = nullptr;
}

void Dialog::Impl::LeaveModalLoop() {
    // Outside a modal loop this does nothing, so EndDialog on a modeless dialog only records ended
    // and result.
    if (!inModalLoop || !window) return;
    leaveModalLoop = true;
    backend::EndModal(*window);
}

// ---- Dialog -----------------------------------------------------------------------------

Dialog::Dialog(DialogTemplate dialogTemplate)
    : template_(std::move(dialogTemplate)), impl_(std::make_unique<Impl>(*this)) {
    liveDialogs.push_back(this);
}

Dialog::~Dialog() {
    // Destroying the window also takes down every dialog this one owns.
    impl_->Destroy();
    std::erase(liveDialogs, this);
}

void Dialog::RunInitDialog() {
    // A false return from OnInitDialog leaves the focus as it is, as does a window that
    // OnInitDialog destroyed.
    if (!OnInitDialog() || !impl_->window) return;
    // The default focus: the first visible, enabled control that takes it.
    for (const ControlTemplate& c : template_.controls) {
        if (c.id != IDC_STATIC && IsOneOf(c.kind, Kinds::TakesFocus) &&
            !(c.style & (Style::Hidden | Style::Disabled))) {
            backend::FocusItem(*impl_->window, c.id);
            break;
        }
    }
}

int Dialog::DoModal() {
    Initialize();
    // A pending quit returns -1 before any window exists.
    if (IsQuitPending()) return -1;
    Impl& d = *impl_;
    d.Create(nullptr);
    d.modal = true;
    // OnInitDialog may already call EndDialog; ended is then set and the modal loop never runs.
    RunInitDialog();
    if (!d.ended && !IsQuitPending() && d.window) RunModalLoop(d);
    // A result given to EndDialog is kept; -1 replaces it only when the quit request ended the
    // loop.
    if (IsQuitPending() && !d.ended) d.result = -1;
    const int result = d.result;
    // DialogClosed is sent while the window still exists, before Destroy.
    if (Automation* automation = CurrentAutomation()) automation->DialogClosed(*this);
    d.Destroy();
    d.modal = false;
    return result;
}

bool Dialog::Create(Dialog* parent) {
    // Always returns true; the owner falls back to the innermost modal dialog as in Impl::Create.
    return OnUiThread([&] {
        impl_->Create(parent);
        impl_->modal = false;
        RunInitDialog();
        return true;
    });
}

void Dialog::ShowWindow(bool show) {
    OnUiThread([&] {
        if (impl_->window) backend::ShowDialogWindow(*impl_->window, show);
    });
}

void Dialog::UpdateWindow() {
    OnUiThread([&] {
        // A hidden window is left unpainted.
        if (impl_->window && backend::IsDialogWindowVisible(*impl_->window))
            backend::PaintNow(*impl_->window);
    });
}

void Dialog::DestroyWindow() {
    OnUiThread([&] {
        // Reported only when a window exists, so a second DestroyWindow reports nothing.
        if (Automation* automation = CurrentAutomation(); automation && impl_->window)
            automation->DialogClosed(*this);
        impl_->Destroy();
    });
}

bool Dialog::IsWindowVisible() const {
    return OnUiThread(
        [&] { return impl_->window && backend::IsDialogWindowVisible(*impl_->window); });
}

void Dialog::EndDialog(int result) {
    OnUiThread([&] {
        // ended and result are set even outside a modal loop, which lets DoModal see an EndDialog
        // made during OnInitDialog.
        impl_->ended = true;
        impl_->result = result;
        impl_->LeaveModalLoop();
    });
}

}  // namespace ui::framework
