#include "ui/framework/win32/message_box_answerer.h"

#include <utility>

namespace ui::framework::win32 {
namespace {

// The answerer of this thread that its hook serves.
thread_local MessageBoxAnswerer* current = nullptr;

}  // namespace

MessageBoxAnswerer::MessageBoxAnswerer(Choice choose) : choose_(std::move(choose)) {
    outer_ = current;
    current = this;
    hook_ = SetWindowsHookExW(WH_CBT, Hook, nullptr, GetCurrentThreadId());
}

MessageBoxAnswerer::~MessageBoxAnswerer() {
    if (hook_) UnhookWindowsHookEx(hook_);
    current = outer_;
}

LRESULT CALLBACK MessageBoxAnswerer::Hook(int code, WPARAM wParam, LPARAM lParam) {
    const auto window = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_ACTIVATE && current && IsMessageBox(window)) current->Answer(window);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The press is posted: the box takes it from its own message loop.
void MessageBoxAnswerer::Answer(HWND box) {
    if (box == answered_) return;
    answered_ = box;
    seen_.push_back(ReadMessageBox(box));
    const int id = choose_(seen_.back());
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, id)));
}

}  // namespace ui::framework::win32
