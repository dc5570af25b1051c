#include "ui/framework/application.h"
#include "ui/framework/automation.h"
#include "ui/framework/dialog.h"
#include "ui/framework/dialog_impl.h"

namespace ui::framework {

void Dialog::MapCommand(int id, std::function<void()> handler) {
    commands_[id] = std::move(handler);
}

void Dialog::MapNotify(int id, Notify code, std::function<void(const Notification&)> handler) {
    notifications_[{id, code}] = std::move(handler);
}

void Dialog::DispatchCommand(int id) {
    if (const auto it = commands_.find(id); it != commands_.end()) {
        it->second();
    } else if (id == IDOK) {
        OnOK();
    } else if (id == IDCANCEL) {
        OnCancel();
    } else {
        OnCommand(id);
    }
}

void Dialog::DispatchNotification(const Notification& notification) {
    if (const auto it = notifications_.find({notification.id, notification.code});
        it != notifications_.end()) {
        it->second(notification);
    } else {
        OnNotify(notification);
    }
}

bool Dialog::DispatchKey(Key key) {
    if (PreTranslateKey(key)) return true;
    if (key == Key::Escape) {
        DispatchCommand(IDCANCEL);
        return true;
    }
    // Enter: a focused push button is pressed, a focused link opened;
    // otherwise the default button.
    const int focused = FocusedControlId();
    if (const ControlTemplate* control = impl_->Find(focused)) {
        if (control->kind == ControlKind::PushButton) {
            DispatchCommand(focused);
            return true;
        }
        if (control->kind == ControlKind::Link) {
            impl_->OnLinkClicked(focused);
            return true;
        }
    }
    int target = IDOK;
    for (const ControlTemplate& c : template_.controls)
        if (c.kind == ControlKind::PushButton && (c.style & Style::Default)) target = c.id;
    // A disabled default button does nothing.
    if (impl_->window && impl_->Find(target) && !backend::IsItemEnabled(*impl_->window, target))
        return true;
    DispatchCommand(target);
    return true;
}

int Dialog::TrackPopupMenu(const MenuTemplate& menu, int popup, int screenX, int screenY) {
    if (popup < 0 || static_cast<size_t>(popup) >= menu.popups.size()) return 0;
    const MenuPopup& items = menu.popups[static_cast<size_t>(popup)];
    Automation* automation = CurrentAutomation();
    const int command = automation
                            ? automation->PopupMenu(*this, items, screenX, screenY)
                            : backend::TrackMenu(impl_->window.get(), items, screenX, screenY);
    if (command != 0) DispatchCommand(command);
    return command;
}

// ---- what the window reports ------------------------------------------------------------

void Dialog::Impl::OnCommand(int id) { owner.DispatchCommand(id); }

// What a control reports while the core changes it is no user's doing.
void Dialog::Impl::OnNotify(const Notification& notification) {
    if (quietChanges == 0) owner.DispatchNotification(notification);
}

bool Dialog::Impl::OnKey(Key key) { return owner.DispatchKey(key); }

// The close box is the cancel command; during a busy operation it waits.
void Dialog::Impl::OnCloseBox() {
    if (!IsBusy()) owner.DispatchCommand(IDCANCEL);
}

// A link opens its address in the system's web browser; one without an
// address opens nothing.
void Dialog::Impl::OnLinkClicked(int id) {
    if (const auto it = linkUrls.find(id); it != linkUrls.end() && !it->second.empty())
        OpenInBrowser(it->second);
}

// So does a page's new window: the page window shows one page only.
void Dialog::Impl::OnPageOpensWindow(const std::string& url) { OpenInBrowser(url); }

void Dialog::Impl::OnPainted() { painted = true; }

}  // namespace ui::framework
