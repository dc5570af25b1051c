#include "ui/framework/dialog.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <algorithm>

#include "ui/framework/application.h"
#include "ui/framework/automation.h"
#include "ui/framework/dialog_impl.h"
#include "ui/framework/qt_text.h"

namespace ui::framework {
namespace {

std::vector<Dialog*> liveDialogs;
std::vector<Dialog::Impl*> runningModals;

}  // namespace

const std::vector<Dialog*>& LiveDialogs() { return liveDialogs; }
void AddLiveDialog(Dialog* dialog) { liveDialogs.push_back(dialog); }
void RemoveLiveDialog(Dialog* dialog) { std::erase(liveDialogs, dialog); }
void AddRunningModal(Dialog::Impl* impl) { runningModals.push_back(impl); }
void RemoveRunningModal(Dialog::Impl* impl) { std::erase(runningModals, impl); }

QWidget* ActiveDialogWindow() {
    for (auto it = runningModals.rbegin(); it != runningModals.rend(); ++it)
        if ((*it)->window) return (*it)->window;
    return nullptr;
}

void EndAllModalLoops() {
    for (Dialog::Impl* d : runningModals)
        if (d->loop) d->loop->exit(0);
}

// ---- Dialog -----------------------------------------------------------------------

Dialog::Dialog(DialogTemplate dialogTemplate)
    : template_(std::move(dialogTemplate)), impl_(std::make_unique<Impl>(*this)) {
    AddLiveDialog(this);
}

Dialog::~Dialog() {
    if (impl_->window) impl_->Destroy();
    RemoveLiveDialog(this);
}

void Dialog::RunInitDialog() {
    if (!OnInitDialog()) return;
    // The default focus: the first visible, enabled control that takes it.
    for (const ControlTemplate& c : template_.controls) {
        QWidget* w = impl_->Control(c.id);
        if (w && !(c.style & (Style::Hidden | Style::Disabled)) &&
            w->focusPolicy() != Qt::NoFocus && c.kind != ControlKind::Static &&
            c.kind != ControlKind::Picture) {
            w->setFocus();
            break;
        }
    }
}

int Dialog::DoModal() {
    Initialize();
    if (IsQuitPending()) return -1;
    Impl& d = *impl_;
    d.Create(nullptr);
    d.modal = true;
    RunInitDialog();
    if (!d.ended && !IsQuitPending()) {
        d.window->setWindowModality(Qt::ApplicationModal);
        d.window->show();
        d.window->activateWindow();
        QEventLoop loop;
        d.loop = &loop;
        AddRunningModal(&d);
        if (Automation* automation = CurrentAutomation()) automation->DialogShown(*this);
        if (!d.ended) loop.exec();
        RemoveRunningModal(&d);
        d.loop = nullptr;
    }
    if (IsQuitPending() && !d.ended) d.result = -1;
    const int result = d.result;
    if (Automation* automation = CurrentAutomation()) automation->DialogClosed(*this);
    d.Destroy();
    d.modal = false;
    return result;
}

bool Dialog::Create(Dialog* parent) {
    return OnUiThread([&] {
        impl_->Create(parent);
        impl_->modal = false;
        RunInitDialog();
        return true;
    });
}

void Dialog::ShowWindow(bool show) {
    OnUiThread([&] {
        if (!impl_->window) return;
        impl_->window->setVisible(show);
        if (show && QGuiApplication::platformName() != "offscreen") impl_->window->raise();
    });
}

void Dialog::UpdateWindow() {
    OnUiThread([&] {
        if (!impl_->window || !impl_->window->isVisible()) return;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        impl_->window->repaint();
    });
}

void Dialog::DestroyWindow() {
    OnUiThread([&] {
        if (Automation* automation = CurrentAutomation(); automation && impl_->window)
            automation->DialogClosed(*this);
        impl_->Destroy();
    });
}

bool Dialog::IsWindowVisible() const {
    return OnUiThread([&] { return impl_->window && impl_->window->isVisible(); });
}

void Dialog::EndDialog(int result) {
    OnUiThread([&] {
        impl_->ended = true;
        impl_->result = result;
        if (impl_->loop) impl_->loop->exit(0);
    });
}

// ---- dispatch -------------------------------------------------------------------------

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
    // Enter: a focused push button is pressed; otherwise the default button.
    const int focused = FocusedControlId();
    if (focused > 0 && impl_->KindOf(focused) == ControlKind::PushButton) {
        DispatchCommand(focused);
        return true;
    }
    int target = IDOK;
    for (const ControlTemplate& c : template_.controls)
        if (c.kind == ControlKind::PushButton && (c.style & Style::Default)) target = c.id;
    if (QWidget* w = impl_->Control(target); w && !w->isEnabled()) return true;
    DispatchCommand(target);
    return true;
}

// ---- menus -------------------------------------------------------------------------------------

int Dialog::TrackPopupMenu(const MenuTemplate& menu, int popup, int screenX, int screenY) {
    if (popup < 0 || static_cast<size_t>(popup) >= menu.popups.size()) return 0;
    const MenuPopup& items = menu.popups[static_cast<size_t>(popup)];
    int command = 0;
    if (Automation* automation = CurrentAutomation()) {
        command = automation->PopupMenu(*this, items, screenX, screenY);
    } else {
        command = ExecMenu(items, QPoint(screenX, screenY), impl_->window);
    }
    if (command != 0) DispatchCommand(command);
    return command;
}

}  // namespace ui::framework
